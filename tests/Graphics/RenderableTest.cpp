/*
 * Tests the sprite component by drawing it and reading pixels back, and by checking its shader
 * choice, JSON form, cloning, sorting, texture paths and resource dump. The drawing tests follow
 * one path: make a texture, add a drawable to a space, change it, run a frame, then compare pixels
 * at world positions. The fixture's base supplies those steps and the data folder. Textures must
 * be loaded before a component can find them by path, so tests create them first. Components made
 * without an owner are deleted by the test itself.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Graphics/Mesh.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Renderable.h"
#include "Graphics/Shader.h"
#include "Graphics/Texture.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "SpriteScene.h"

namespace
{
using Rgba = glm::u8vec4;
// Opaque colours that differ by whole channels, so a sampled pixel tells without doubt which
// quadrant it came from.
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

class RenderableTest : public SpriteScene
{
protected:
    // 64 x 64: red top-left, green top-right, blue bottom-left, white bottom-right.
    std::string MakeQuadrants()
    {
        // Image rows count from the top, so y below 32 is the upper half, while world y grows
        // upwards. The tests depend on the loader keeping the image upright.
        return MakeTexture("quadrants", 64, 64, [](int x, int y) {
            if (y < 32)
                return x < 32 ? kRed : kGreen;
            return x < 32 ? kBlue : kWhite;
        });
    }
};

// Draws each case and samples points inside and outside the sprite. Because the four quadrants
// differ, a wrong flip, turn or offset shows up as the wrong colour rather than as a missing
// sprite.
TEST_F(RenderableTest, SpritesDrawAtTheirTransformWithFlipsAndTint)
{
    const std::string quadrants = MakeQuadrants();
    Space* space = AddSpace(0);
    struct Probe
    {
        // A world position, not a pixel index: y grows upwards, and the cases rely on the origin
        // lying in view.
        glm::vec2 at;
        Rgba colour;
    };
    struct Case
    {
        const char* label;
        glm::vec3 position;
        glm::vec2 scale;
        float angle;
        // A plain function pointer, so the lambdas below cannot capture anything and must reach
        // the owner through the sprite itself.
        void (*setUp)(Renderable&);
        std::vector<Probe> probes;
    };
    // Pi / 2 in radians, counterclockwise. The 200 x 100 sprite then covers 100 x 200, so (75, 0)
    // is outside. Turning (-25, 50) back gives (50, 25), the sprite's upper right, hence green.
    const float quarterTurn = 1.5707964f;
    // The first sprite is centred on (100, 50) with size 200 x 100, so it spans x 0 to 200 and y 0
    // to 100; (50, 75) is its upper left and (-10, 50) lies outside. Half tint and half alpha both
    // give 255 * 0.5 = 127.5, written as 128. The hidden, disabled, transformless and shaderless
    // rows expect plain background.
    const std::vector<Case> cases = {
        {"placed and scaled", {100, 50, 0}, {200, 100}, 0, [](Renderable&) {},
         {{{50, 75}, kRed}, {{150, 75}, kGreen}, {{50, 25}, kBlue}, {{150, 25}, kWhite},
          {{-10, 50}, kBackground}, {{100, 110}, kBackground}}},
        {"flipped in x", {0, 0, 0}, {100, 100}, 0, [](Renderable& r) { r.SetFlipX(true); },
         {{{-25, 25}, kGreen}, {{25, -25}, kBlue}}},
        {"flipped in y", {0, 0, 0}, {100, 100}, 0, [](Renderable& r) { r.mFlipY = true; },
         {{{-25, 25}, kBlue}, {{25, -25}, kGreen}}},
        {"flipped both ways", {0, 0, 0}, {100, 100}, 0,
         [](Renderable& r) {
             // With both flips the upper left shows what was at the lower right, so white is
             // expected there; a single flip would give green or blue.
             r.SetFlipX(true);
             r.mFlipY = true;
         },
         {{{-25, 25}, kWhite}}},
        {"a quarter turn", {0, 0, 0}, {200, 100}, quarterTurn, [](Renderable&) {},
         {{{-25, 50}, kGreen}, {{25, -50}, kBlue}, {{75, 0}, kBackground}}},
        {"half tint", {0, 0, 0}, {100, 100}, 0, [](Renderable& r) { r.SetColor({0.5f, 0.5f, 0.5f, 1}); },
         {{{-25, 25}, {128, 0, 0, 255}}, {{25, -25}, {128, 128, 128, 255}}}},
        {"half alpha over nothing", {0, 0, 0}, {100, 100}, 0, [](Renderable& r) { r.SetColor({1, 1, 1, 0.5f}); },
         {{{-25, 25}, {128, 0, 0, 255}}}},
        {"hidden", {0, 0, 0}, {100, 100}, 0, [](Renderable& r) { r.SetVisible(false); },
         {{{-25, 25}, kBackground}}},
        {"component disabled", {0, 0, 0}, {100, 100}, 0, [](Renderable& r) { r.SetEnabled(false); },
         {{{-25, 25}, kBackground}}},
        {"owner disabled", {0, 0, 0}, {100, 100}, 0, [](Renderable& r) { r.GetOwner()->SetEnabled(false); },
         {{{-25, 25}, kBackground}}},
        {"owner without a transform", {0, 0, 0}, {100, 100}, 0,
         [](Renderable& r) { r.GetOwner()->RemoveComponent(r.GetOwner()->GetComponent<TransformComponent>()); },
         {{{-25, 25}, kBackground}, {{0, 0}, kBackground}}},
        {"no shader", {0, 0, 0}, {100, 100}, 0, [](Renderable& r) { r.SetShader(nullptr); },
         {{{-25, 25}, kBackground}}},
    };
    for (const Case& c : cases)
    {
        // All cases draw into the same space around the same spot, which is why each sprite is
        // hidden after its probes.
        Renderable* sprite = AddDrawable<Renderable>(space, c.label, c.position, c.scale, c.angle);
        sprite->SetTexture(quadrants);
        // Runs after the texture is set and before the frame, so a case can still remove the
        // transform or the shader that drawing needs.
        c.setUp(*sprite);
        Frame();
        for (const Probe& probe : c.probes)
            EXPECT_TRUE(Near(Pixel(probe.at.x, probe.at.y), probe.colour))
                << c.label << " at " << probe.at.x << ", " << probe.at.y;
        // Out of the next cases' way.
        sprite->SetVisible(false);
    }
}

// Ties the flags to a shader in two ways: by the shader pointer the sprite ends up with, and by
// the light it really produces. The second part would catch a texture bound to the wrong sampler
// name, which the pointer cannot show.
TEST_F(RenderableTest, FlagsChooseTheShaderAndItsSampler)
{
    const std::string grey = MakeSolidTexture("grey", {64, 64, 64, 255});
    Space* space = AddSpace(0);
    struct Case
    {
        const char* label;
        bool bloom, hdr;
        float exposure;
        const char* shader;
        // -1 marks the bloom rows, where the glow adds to the centre; there the value only has to
        // exceed the texture's own 64.
        int centre; // red channel at the sprite's centre
        bool glows; // light beyond the sprite's edge
    };
    // The texture's red is 64. Plain drawing ignores the exposure of 4 and stays at 64, while HDR
    // with exposure 2 gives 64 * 2 = 128. With both flags set, bloom decides the shader.
    const std::vector<Case> cases = {
        {"plain", false, false, 4.0f, "gpu_basic.shader", 64, false},
        {"HDR: hdrBuffer and exposure", false, true, 2.0f, "HDR.shader", 128, false},
        {"bloom: texture1", true, false, 4.0f, "gpu_basic_hdr.shader", -1, true},
        {"bloom wins over HDR", true, true, 4.0f, "gpu_basic_hdr.shader", -1, true},
    };
    for (const Case& c : cases)
    {
        Renderable* sprite = AddDrawable<Renderable>(space, c.label, {0, 0, 0}, {60, 60});
        sprite->SetTexture(grey);
        sprite->mBloom = c.bloom;
        sprite->mHDR = c.hdr;
        sprite->mExposure = c.exposure;
        // The flags were written straight to the fields, which does not change the shader;
        // Initialize picks it from them, so it has to come after.
        sprite->Initialize();
        EXPECT_EQ(sprite->GetShader(), RenderManager::Instance()->GetShader(c.shader)) << c.label;
        EXPECT_STREQ(Renderable::ShaderNameFor(c.bloom, c.hdr), c.shader) << c.label;
        Frame();
        if (c.centre >= 0)
            EXPECT_NEAR(Pixel(0, 0).r, c.centre, 2) << c.label;
        else
            EXPECT_GT(Pixel(0, 0).r, 64) << c.label << ": its glow adds to it";
        // The sprite is 60 wide and centred on 0, so its edge is at x = 30. Red at 33 can only be
        // light spread beyond the sprite.
        EXPECT_EQ(Pixel(33, 0).r > 0, c.glows) << c.label;
        sprite->SetVisible(false);
    }
}

// Shows that flags and shader can differ for a while: DisableBloom goes straight to the basic
// shader even with HDR set, and Initialize brings the shader back in line with the flags.
TEST_F(RenderableTest, BloomSwitchesTheShaderAndInitializeFollowsTheFlags)
{
    Space* space = AddSpace(0, false);
    Renderable* sprite = AddDrawable<Renderable>(space, "Logo", {0, 0, 0}, {10, 10});
    RenderManager* renderer = RenderManager::Instance();
    sprite->mHDR = true;
    sprite->EnableBloom();
    EXPECT_TRUE(sprite->IsBloom());
    EXPECT_TRUE(sprite->mHDR) << "the HDR flag is left alone";
    EXPECT_EQ(sprite->GetShader(), renderer->GetShader("gpu_basic_hdr.shader"));
    sprite->DisableBloom();
    EXPECT_EQ(sprite->GetShader(), renderer->GetShader("gpu_basic.shader")) << "until the next Initialize";
    sprite->Initialize();
    EXPECT_EQ(sprite->GetShader(), renderer->GetShader("HDR.shader"));
}

TEST_F(RenderableTest, DefaultsComeFromTheRegistriesWithoutLoading)
{
    // Created before the default texture exists in the registry. The constructor only looks the
    // texture up, so the result is null rather than a file read.
    Renderable* before = Factory::Instance()->Create<Renderable>();
    EXPECT_EQ(before->GetTexture(), nullptr) << "the default texture was never loaded";
    // Registers a texture under the name that new sprites look for. Only components created from
    // here on pick it up.
    const std::string fallBack = MakeSolidTexture("bakugo", kWhite);
    Renderable* after = Factory::Instance()->Create<Renderable>();
    ASSERT_NE(after->GetTexture(), nullptr);
    EXPECT_EQ(after->GetTexture()->GetPath(), fallBack);
    EXPECT_EQ(after->mMesh, RenderManager::Instance()->GetMesh("quad.mesh"));
    EXPECT_EQ(after->GetShader(), RenderManager::Instance()->GetShader("gpu_basic.shader"));
    EXPECT_EQ(after->GetName(), "Renderable");
    EXPECT_EQ(after->GetColor(), glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(after->mExposure, 1.0f);
    EXPECT_TRUE(after->IsVisible());
    EXPECT_FALSE(after->IsTranslucent() || after->IsBloom() || after->mHDR || after->GetFlipX() || after->mFlipY);
    // Neither component was added to an object, so nothing else would free them.
    delete before;
    delete after;
}

// Reads each stored form into a sprite with known values, then writes it out and reads that into a
// fresh sprite. The two must agree in everything that is stored.
TEST_F(RenderableTest, JsonRoundTripsAndBadValues)
{
    const std::string grey = MakeSolidTexture("grey", {64, 64, 64, 255});
    struct Case
    {
        const char* label;
        nlohmann::json stored;
        void (*check)(const Renderable&);
    };
    // The sprite holds the grey texture, colour (0.1, 0.2, 0.3, 0.4) and a y flip before reading.
    // None of these is a default, so a row that keeps its values can be told from one that fell
    // back to defaults.
    const std::vector<Case> cases = {
        {"every key",
         {{"IsVisible", false}, {"HDRenabled", true}, {"Bloom", true}, {"CurrentTex", "./data/Textures/grey.png"},
          {"Color_Modulation", {{"Color", {0.25, 0.5, 0.75, 0.5}}}}, {"FlipX", true}, {"FlipY", true},
          {"Translucent", true}},
         [](const Renderable& r) {
             EXPECT_FALSE(r.IsVisible());
             EXPECT_TRUE(r.mHDR && r.IsBloom() && r.GetFlipX() && r.mFlipY && r.IsTranslucent());
             EXPECT_EQ(r.GetTexturePath(), "./data/Textures/grey.png");
             EXPECT_EQ(r.GetColor(), glm::vec4(0.25f, 0.5f, 0.75f, 0.5f));
         }},
        {"three colour values keep the colour", {{"Color_Modulation", {{"Color", {0.5, 0.5, 0.5}}}}},
         [](const Renderable& r) { EXPECT_EQ(r.GetColor(), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f)); }},
        {"a colour that is no array keeps the colour", {{"Color_Modulation", {{"Color", "red"}}}},
         [](const Renderable& r) { EXPECT_EQ(r.GetColor(), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f)); }},
        {"a texture never loaded is none, saved as empty", {{"CurrentTex", "./data/Textures/missing.png"}},
         [](const Renderable& r) {
             EXPECT_EQ(r.GetTexture(), nullptr);
             nlohmann::json written;
             // A sprite without a texture still writes the key, with an empty string, so the list
             // of keys checked below holds for this row as well.
             r.ToJson(written);
             EXPECT_EQ(written["CurrentTex"], "");
         }},
        {"absent keys keep their values", nlohmann::json::object(),
         [](const Renderable& r) {
             EXPECT_EQ(r.GetTexturePath(), "./data/Textures/grey.png");
             EXPECT_TRUE(r.mFlipY);
         }},
    };
    for (const Case& c : cases)
    {
        // SetTexture comes before FromJson, so a missing CurrentTex key has something to keep.
        // Setting the grey texture works because it was loaded at the top of the test.
        Renderable* original = Factory::Instance()->Create<Renderable>();
        original->SetTexture(grey);
        original->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
        original->mFlipY = true;
        original->FromJson(c.stored);
        // Set after reading, so that the copy's exposure of 1 below can only mean that the 3 was
        // never written.
        original->mExposure = 3.0f;
        c.check(*original);

        // Written and read back into a fresh one: the same, but exposure is not stored.
        nlohmann::json written;
        // All keys must be present whichever ones the row supplied, since writing does not depend
        // on what was read.
        original->ToJson(written);
        for (const char* key : {"IsVisible", "HDRenabled", "Bloom", "CurrentTex", "Color_Modulation", "FlipX", "FlipY",
                                "Translucent", "name", "enabled", "mUID"})
            EXPECT_TRUE(written.contains(key)) << c.label << ": " << key;
        EXPECT_FALSE(written.contains("Exposure")) << c.label;
        Renderable* copy = Factory::Instance()->Create<Renderable>();
        copy->FromJson(written);
        EXPECT_FLOAT_EQ(copy->mExposure, 1.0f) << c.label;
        EXPECT_EQ(copy->GetColor(), original->GetColor()) << c.label;
        EXPECT_EQ(copy->GetTexture(), original->GetTexture()) << c.label;
        EXPECT_EQ(copy->IsVisible(), original->IsVisible()) << c.label;
        EXPECT_EQ(copy->mHDR, original->mHDR) << c.label;
        EXPECT_EQ(copy->IsBloom(), original->IsBloom()) << c.label;
        EXPECT_EQ(copy->GetFlipX(), original->GetFlipX()) << c.label;
        EXPECT_EQ(copy->mFlipY, original->mFlipY) << c.label;
        EXPECT_EQ(copy->IsTranslucent(), original->IsTranslucent()) << c.label;
        delete original;
        delete copy;
    }

    // Wrong types are the JSON library's error, which the level reader turns into a failed load.
    for (const nlohmann::json& bad : {nlohmann::json{{"IsVisible", 1}}, nlohmann::json{{"CurrentTex", 3}},
                                      nlohmann::json{{"Color_Modulation", 5}},
                                      nlohmann::json{{"Color_Modulation", {{"Color", {1, 1, "x", 1}}}}}})
    {
        // Differs from the lenient rows above: a colour that is no array, or has three values, is
        // ignored, but four values with a string among them throw. A number for a bool, a number
        // for a path and a number in place of the colour object throw as well.
        Renderable sprite;
        EXPECT_ANY_THROW(sprite.FromJson(bad)) << bad.dump();
    }
}

// Follows a wrong type through the whole level reader: the load must return false, and nothing
// from the level may reach the scene.
TEST_F(RenderableTest, AWrongTypeFailsTheLevelLoadAndKeepsTheScene)
{
    Scene* scene = Scene::Instance();
    // The level names this same space, so objects read before the error would turn up here if they
    // were added directly.
    scene->GetOrCreateSpace("Main");
    // The nested braces build JSON: a list of pairs that start with a string becomes an object,
    // other lists become arrays. The one wrong value is FlipX, a string where a bool belongs.
    const nlohmann::json level = {
        {"spaces",
         {{{"name", "Main"},
           {"objects",
            {{{"_type", "GameObject"},
              {"name", "Sprite"},
              {"components", {{{"_type", "Renderable"}, {"name", "Renderable"}, {"FlipX", "yes"}}}}}}}}}}};
    mData.Write("data/Levels/Bad.lvl", level.dump());
    EXPECT_FALSE(scene->LoadLevel("./data/Levels/Bad.lvl"));
    // The count rules out a second space left by the failed load, and the search rules out its
    // object in the old one.
    ASSERT_EQ(scene->GetSpaces().size(), 1u);
    EXPECT_EQ(scene->GetSpaces().front()->FindObjectByName("Sprite"), nullptr);
}

// Moves every copied property off its default first, so a property the clone missed would show its
// default value and fail.
TEST_F(RenderableTest, ClonesCopyTheLookButNotTheIdentity)
{
    const std::string grey = MakeSolidTexture("grey", {64, 64, 64, 255});
    Renderable* source = Factory::Instance()->Create<Renderable>();
    source->SetTexture(grey);
    source->SetColor({0.5f, 0.25f, 1, 0.75f});
    source->SetFlipX(true);
    source->mFlipY = true;
    // EnableBloom switches the shader at once, while the HDR flag set next does not. The clone
    // must carry the bloom shader over along with both flags.
    source->EnableBloom();
    source->mHDR = true;
    source->SetTranslucent();
    source->mExposure = 4.0f;
    source->SetVisible(false);
    source->SetEnabled(false);
    // Name and mesh are the two changes that must not carry over: the clone is called Renderable
    // again and has the default quad although the source's mesh is null.
    source->name = "Glow";
    source->mMesh = nullptr;

    // CloneComponent returns a base pointer; the cast is valid because the source is a plain
    // Renderable. The clone has no owner and is deleted below.
    Renderable* clone = static_cast<Renderable*>(source->CloneComponent());
    EXPECT_NE(clone->mUID, source->mUID);
    EXPECT_EQ(clone->GetName(), "Renderable");
    EXPECT_EQ(clone->mMesh, RenderManager::Instance()->GetMesh("quad.mesh")) << "its own default mesh";
    EXPECT_EQ(clone->GetColor(), source->GetColor());
    EXPECT_TRUE(clone->GetFlipX() && clone->mFlipY && clone->IsBloom() && clone->mHDR && clone->IsTranslucent());
    EXPECT_FALSE(clone->IsVisible() || clone->IsEnabled());
    EXPECT_EQ(clone->GetTexture(), source->GetTexture());
    EXPECT_EQ(clone->GetShader(), source->GetShader());
    EXPECT_FLOAT_EQ(clone->mExposure, 4.0f);
    delete source;
    delete clone;
}

// NaN compares false with every number, so a plain less-than on z would not be a consistent
// ordering, which the standard sort algorithms require. The sort therefore needs fixed places for
// NaN and for missing transforms.
TEST_F(RenderableTest, BackToFrontSortIsAnOrderingWithMissingTransformsAndNaN)
{
    Space* space = AddSpace(0, false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Entry
    {
        bool transform;
        float z;
    };
    struct Case
    {
        const char* label;
        std::vector<Entry> entries;
        std::vector<int> order; // indices of entries, back to front
    };
    // Lower z is farther back, so 10, 5, -3 gives indices 2, 1, 0. In the NaN row, entry 2 has no
    // transform and comes first, then the NaN entries 1 and 4 in their old order, then -100 (entry
    // 3) and 2 (entry 0).
    const std::vector<Case> cases = {
        {"by z", {{true, 10}, {true, 5}, {true, -3}}, {2, 1, 0}},
        {"equal z keep their order", {{true, 5}, {true, 1}, {true, 5}}, {1, 0, 2}},
        {"no transform first", {{true, 5}, {false, 0}, {true, 1}, {false, 0}}, {1, 3, 2, 0}},
        {"NaN after them, before numbers", {{true, 2}, {true, nan}, {false, 0}, {true, -100}, {true, nan}},
         {2, 1, 4, 3, 0}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<Renderable*> queue;
        for (size_t i = 0; i < c.entries.size(); ++i)
        {
            GameObject* object = space->CreateObject(std::to_string(i));
            // An entry without a transform leaves its z unused; the 0 in the table is only filler.
            if (c.entries[i].transform)
            {
                auto* transform = Factory::Instance()->Create<TransformComponent>();
                object->AddComponent(transform);
                transform->SetWorldPosition({0, 0, c.entries[i].z});
            }
            auto* drawable = Factory::Instance()->Create<Renderable>();
            object->AddComponent(drawable);
            queue.push_back(drawable);
        }
        // The sort reorders the queue in place, so this copy keeps the creation order that the
        // expected indices refer to.
        const std::vector<Renderable*> made = queue;
        Renderable::SortBackToFront(queue);
        ASSERT_EQ(queue.size(), c.order.size()) << c.label;
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(queue[i], made[static_cast<size_t>(c.order[i])]) << c.label << " at " << i;
    }

    // The pairwise test of the translucent sort.
    auto make = [&](bool transform, float z) {
        // Unlike the queue above, these drawables are compared directly with IsBehind, each on an
        // object of its own.
        GameObject* object = space->CreateObject("pair");
        if (transform)
        {
            auto* t = Factory::Instance()->Create<TransformComponent>();
            object->AddComponent(t);
            t->SetWorldPosition({0, 0, z});
        }
        auto* drawable = Factory::Instance()->Create<Renderable>();
        object->AddComponent(drawable);
        return drawable;
    };
    Renderable *five = make(true, 5), *ten = make(true, 10), *none = make(false, 0), *notANumber = make(true, nan);
    // 5 is behind 10 because its z is lower. With a missing transform or NaN on either side the
    // answer is false in both directions, whereas SortBackToFront places such drawables first.
    EXPECT_TRUE(five->IsBehind(*ten));
    EXPECT_FALSE(ten->IsBehind(*five));
    EXPECT_FALSE(five->IsBehind(*none));
    EXPECT_FALSE(none->IsBehind(*five));
    EXPECT_FALSE(notANumber->IsBehind(*five));
    EXPECT_FALSE(five->IsBehind(*notANumber));
}

// What follows "Textures" and one separator is put behind "./data/Textures/". The part in front is
// dropped, so a path chosen on one machine works on another.
TEST_F(RenderableTest, AddTextureRewritesTheChosenPathIntoTheDataFolder)
{
    struct Case
    {
        const char* chosen;
        const char* path; // nullptr: ignored
    };
    // Either kind of slash may follow "Textures", but separators further on are kept as they are:
    // ui\icon.png stays with its backslash. A single character after the separator is enough, as
    // in "/x/Textures/a".
    const std::vector<Case> cases = {
        {"/home/ana/game/data/Textures/ui/button.png", "./data/Textures/ui/button.png"},
        {"C:\\Game\\data\\Textures\\ui\\icon.png", "./data/Textures/ui\\icon.png"},
        {"/x/Textures/a", "./data/Textures/a"},
        {"/x/Textures/", nullptr},  // nothing after the separator
        {"Textures", nullptr},      // 8 characters, nothing after
        {"/T/a.png", nullptr},      // no "Textures"
        {"Texture", nullptr},       // 7 characters
        {"/data/Images/a.png", nullptr},
    };
    for (const Case& c : cases)
    {
        // Starts with a marker text, so a rejected path can be seen to leave the caller's string
        // untouched, not just to return false.
        std::string path = "unchanged";
        const bool taken = Renderable::TexturePathFromDialog(c.chosen, path);
        EXPECT_EQ(taken, c.path != nullptr) << c.chosen;
        EXPECT_EQ(path, c.path ? c.path : "unchanged") << c.chosen;
    }
}

// The dump goes to the resource manager's list of used resources, which skips a path it already
// holds and gets nothing from a sprite without a texture.
TEST_F(RenderableTest, DumpResourceNamesTheTextureOnce)
{
    const std::string grey = MakeSolidTexture("grey", {64, 64, 64, 255});
    Renderable sprite;
    sprite.SetTexture(grey);
    // The list is shared by the process and may hold entries from other tests, so the check is on
    // growth by one, not on an absolute size.
    const size_t before = ResourceManager::Instance()->UsedResources().size();
    sprite.OnDumpResource(nullptr);
    sprite.OnDumpResource(nullptr);
    Renderable untextured;
    // The path was never loaded, so the sprite ends up without a texture; its dump must add
    // neither that path nor an empty one.
    untextured.SetTexture("./data/Textures/missing.png");
    untextured.OnDumpResource(nullptr);
    const std::vector<std::string>& used = ResourceManager::Instance()->UsedResources();
    // Three dumps, one new entry: the repeat and the untextured sprite add nothing. This has to be
    // an ASSERT, since reading the last entry of an empty list would be undefined.
    ASSERT_EQ(used.size(), before + 1);
    EXPECT_EQ(used.back(), grey);
}
} // namespace
