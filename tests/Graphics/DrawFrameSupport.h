#pragma once
#include <string>
#include <vector>

#include <GL/glew.h>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/gtc/type_precision.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/Menus.h"
#include "Engine/ResourceManager.h"
#include "Engine/Resource.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/RenderManager.h"
#include "Graphics/SpineData.h"
#include "Physics/LineScene.h"
#include "Platform/FileSystem.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/GLTestContext.h"
#include "Support/TempDataDir.h"

// A real 1280 x 720 GL window, the game's shaders, an initialised render manager and one space
// whose camera sees one world unit per pixel: world (x, y) is window pixel (640 + x, 360 + y).
class DrawFrameTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    void SetUp() override
    {
        ASSERT_TRUE(mGL.Ok());
        mData.CopyGameFolder("data/shaders");
        BeforeRendererStarts();
        Factory::Instance()->RegisterAll();
        ASSERT_TRUE(RenderManager::Instance()->Initialize());
        glViewport(0, 0, kWidth, kHeight);
        mSpace = Factory::Instance()->Create<Space>();
        Scene::Instance()->mSpaces.push_back(mSpace);
        AddOriginCamera(*mSpace);
    }
    void TearDown() override
    {
        mSpace->Shutdown();
        delete mSpace;
        Scene::Instance()->mSpaces.clear();
        Scene::Instance()->mGLWorkAllowed = true;
        Menus::Instance()->mGLWorkAllowed = true;
        RenderManager::Instance()->Shutdown();
    }
    // For fixtures that put files in place before the font is baked.
    virtual void BeforeRendererStarts() {}

    GameObject* AddObject(const std::string& objectName, const glm::vec3& position, float scale = 1.0f)
    {
        GameObject* object = mSpace->CreateObject(objectName);
        auto* transform = Factory::Instance()->Create<TransformComponent>();
        object->AddComponent(transform);
        transform->SetWorldPosition(position);
        transform->SetWorldScale({scale, scale});
        return object;
    }

    static void RenderFrame()
    {
        RenderManager::Instance()->Update();
        RenderManager::Instance()->RenderGame();
    }

    glm::u8vec4 Pixel(int x, int y) const
    {
        auto px = mGL.ReadPixels(kWidth / 2 + x, kHeight / 2 + y, 1, 1);
        return {px[0], px[1], px[2], px[3]};
    }

    // The world box (left, bottom, right, top) of the pixels within the square of half size around
    // the centre that are not black; all -1 when there are none.
    glm::ivec4 LitBox(int half = 300) const
    {
        const int side = 2 * half;
        auto px = mGL.ReadPixels(kWidth / 2 - half, kHeight / 2 - half, side, side);
        glm::ivec4 box(-1);
        bool any = false;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const uint8_t* p = &px[(static_cast<size_t>(y) * side + x) * 4];
                if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                    continue;
                const int wx = x - half, wy = y - half;
                if (!any)
                    box = {wx, wy, wx, wy};
                any = true;
                box = {std::min(box.x, wx), std::min(box.y, wy), std::max(box.z, wx), std::max(box.w, wy)};
            }
        return box;
    }

    // Writes a page image of solid rectangles {x, y, w, h} in colours, rows counted from the top.
    void WritePage(const std::string& path, int w, int h, const std::vector<std::pair<glm::ivec4, glm::u8vec4>>& fills) const
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
        for (const auto& [rect, colour] : fills)
            for (int y = rect.y; y < rect.y + rect.w; ++y)
                for (int x = rect.x; x < rect.x + rect.z; ++x)
                    for (int c = 0; c < 4; ++c)
                        pixels[(static_cast<size_t>(y) * w + x) * 4 + c] = colour[c];
        std::string bytes;
        stbi_write_png_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
                               &bytes, w, h, 4, pixels.data(), w * 4);
        mData.Write(path, bytes);
    }

    // Writes "data/Animations/<name>/<name>.{json,atlas,anim}" and loads the ".anim" resource.
    Resource<SpineData>* LoadSkeleton(const std::string& skeletonName, const std::string& atlas, const std::string& json,
                                      const std::string& animPath = "")
    {
        const std::string folder = "data/Animations/" + skeletonName + "/";
        mData.Write(folder + skeletonName + ".atlas", atlas);
        mData.Write(folder + skeletonName + ".json", json);
        const std::string anim = animPath.empty() ? "./" + folder + skeletonName + ".anim" : animPath;
        mData.Write(anim, "./" + folder + skeletonName + ".json\n./" + folder + skeletonName + ".atlas\n");
        ResourceManager::Instance()->Load(anim);
        return FindResource<SpineData>(anim);
    }

    GLTestContext mGL{kWidth, kHeight};
    TempDataDir mData;
    Space* mSpace = nullptr;
};

// Counts the triangles the GL draws while it runs.
class PrimitiveCounter
{
public:
    PrimitiveCounter()
    {
        glGenQueries(1, &mQuery);
        glBeginQuery(GL_PRIMITIVES_GENERATED, mQuery);
    }
    ~PrimitiveCounter() { glDeleteQueries(1, &mQuery); }
    GLuint Stop()
    {
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint count = 0;
        glGetQueryObjectuiv(mQuery, GL_QUERY_RESULT, &count);
        return count;
    }

private:
    GLuint mQuery = 0;
};

// Live GL buffer names among the first ones handed out.
inline int LiveBuffers()
{
    int live = 0;
    for (GLuint name = 1; name < 20000; ++name)
        live += glIsBuffer(name) ? 1 : 0;
    return live;
}
