#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Core/IBase.h"

// A rectangle of the window in fractions of its width and height, origin at the bottom-left corner.
struct ViewportRect
{
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 1.0f;
    float top = 1.0f;
};

// What a view shows: where in the window (viewport), how large a piece of the world (view
// rectangle, world units) and the clear settings that levels store.
class Camera : public IBase
{
    VORLUNE_TYPE(Camera, "IBase")

public:
    Camera();

    ViewportRect& GetViewport() { return mViewport; }
    const ViewportRect& GetViewport() const { return mViewport; }
    const glm::vec2& GetSize() const { return mViewRectangle; }
    void SetSize(const glm::vec2& size) { mViewRectangle = size; }
    // (-w/2, w/2, -h/2, h/2): left, right, bottom, top.
    glm::vec4 GetOrthoBounds() const;
    // Orthographic projection of the view rectangle, depth 0.01 to 1000.
    glm::mat4 GetProjection() const;
    // Recomputes sizeToWindow from the view rectangle and the window's current size.
    void MeasureSizeToWindow();

    ViewportRect mViewport;
    bool mShouldClear = true;
    glm::vec4 mClearColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 mViewRectangle{1280.0f, 720.0f};
    // View rectangle over the window size at construction; rescales the editor view on a resize.
    glm::vec2 mSizeToWindow{1.0f, 1.0f};
};
