#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "Core/IComp.h"

class Renderable;
class Space;
class TransformComponent;

// Base of the menu widgets; the menu manager drives them through its two passes.
class MenuComponent : public IComp
{
public:
    explicit MenuComponent(const char* defaultName) : IComp(defaultName) {}
    ~MenuComponent() override = default;

    // Joins and leaves the menu manager's list; a widget that overrides them calls these too.
    void Initialize() override;
    void Shutdown() override;

    // The pointer rules every widget shares. A box is centred on the transform's world position,
    // sized by its computed world scale; bounds are inclusive.
    static bool PointInBox(const TransformComponent& box, const glm::vec2& point);
    static bool BoxesOverlap(const TransformComponent& a, const TransformComponent& b);
    // Mouse mode: the mouse (in the space's world) inside the box. Pad mode: the box overlaps the
    // cursor's box; nothing is hovered without a cursor.
    static bool IsHovered(const TransformComponent& box, const TransformComponent* cursor, Space* space);
    // Left mouse in mouse mode, pad A in pad mode, pressed this frame.
    static bool ClickPressed();
    static bool PadMode();

    // The inspectors' texture combo over every loaded texture; preview and selection are shared by
    // the inspectors of one widget class and start at startPath. True with picked set on a pick.
    struct TextureChoice
    {
        std::string mPreview;
        int mSelected = -1;
    };
    static bool TextureCombo(TextureChoice& choice, const std::string& startPath, std::string& picked);
    // A combo over names; true with value set on a pick.
    static bool NameCombo(const char* label, const char* id, const char* const* names, int count, int32_t& value);

protected:
    // The transform of the own space's "Cursor" object, else of the scene's first one, or null.
    TransformComponent* FindCursorTransform() const;
    // The owner's space, or null.
    Space* OwnSpace() const;
    // The owner's renderable's texture path; empty without one.
    std::string CurrentTexturePath() const;
};

// The mouse as the widgets of a space see it: through the space's "Camera" when it has one, the
// raw position (pixels from the window centre, y up) otherwise.
glm::vec2 MenuMouseWorldPosition(Space* space);
