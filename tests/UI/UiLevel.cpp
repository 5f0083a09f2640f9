/*
 * Builds level JSON in memory, so a test can describe a screen without a level file on disk, and
 * gathers the player's skeleton files from the fixtures. Values nest from the inside out:
 * components go into an object, objects into a space, and spaces into the text that Level returns.
 * One counter shared by the builders numbers components and objects, while spaces take the uid
 * their caller picks.
 */
#include "UiLevel.h"

#include <gtest/gtest.h>

#include "Graphics/SkeletonRenderable.h"
#include "Platform/FileSystem.h"

namespace UiLevel
{
namespace
{
// Never reset, so uids keep rising from test to test within one run. Space uids stay clear of this
// range as long as they are below 100.
uint32_t gUid = 100;
} // namespace

nlohmann::json Transform(float x, float y, float w, float h, float z)
{
    return {{"_type", "TransformComponent"},
            {"name", "TransformComponent"},
            {"enabled", true},
            {"mUID", gUid++},
            {"world_transform", {{"Position", {x, y, z}}, {"Scale", {w, h}}, {"Orientation", 0.0}}}};
}

nlohmann::json Component(const char* type, nlohmann::json extra)
{
    // Set after the caller's fields, so these four keys win over the same keys in extra.
    extra["_type"] = type;
    extra["name"] = type;
    extra["enabled"] = true;
    extra["mUID"] = gUid++;
    return extra;
}

nlohmann::json Object(const std::string& objectName, uint32_t spaceId, std::vector<nlohmann::json> components)
{
    return {{"_type", "GameObject"}, {"name", objectName},  {"enabled", true},
            {"mUID", gUid++},        {"spaceId", spaceId},  {"ArchetypeName", ""},
            {"deleted", false},      {"components", components}};
}

nlohmann::json CameraObject(uint32_t spaceId, float viewWidth, float viewHeight)
{
    return Object("Camera", spaceId,
                  {Transform(0, 0, 1, 1, 20),
                   Component("CameraComponent", {{"Camera",
                                                  {{"ClearColor", {0.0, 0.0, 0.0, 1.0}},
                                                   {"ShouldClear", spaceId == 1},
                                                   {"ViewRectangle", {viewWidth, viewHeight}},
                                                   {"Viewport", {1.0, 0.0, 0.0, 1.0}}}}})});
}

nlohmann::json Space(const std::string& spaceName, uint32_t uid, bool enabled, std::vector<nlohmann::json> objects)
{
    // Order is 0 for uid 1; uid 0 would wrap around to 4294967295.
    return {{"name", spaceName}, {"mUID", uid}, {"enabled", enabled}, {"Order", uid - 1}, {"objects", objects}};
}

std::string Level(std::vector<nlohmann::json> spaces)
{
    return nlohmann::json({{"name", ""}, {"enabled", true}, {"mUID", 4294967295u}, {"spaces", spaces}}).dump(4);
}
std::string Fixture(const std::string& path)
{
    std::string bytes;
    // A failed read is recorded but does not stop the caller, which goes on with whatever bytes
    // holds.
    EXPECT_TRUE(FileSystem::ReadFile(std::string(VORLUNE_FIXTURES_DIR) + "/" + path, bytes)) << path;
    return bytes;
}

void AddPlayerSkeleton(SteppedEngine::Extras& extras, void (*edit)(nlohmann::json&))
{
    nlohmann::json skeleton = nlohmann::json::parse(Fixture("spine/tavik.json"));
    if (edit)
        edit(skeleton);
    extras.files.push_back({"data/Animations/Tavik/tavik.json", skeleton.dump(2)});
    for (const char* file : {"tavik.atlas", "tavik.png"})
        extras.files.push_back({std::string("data/Animations/Tavik/") + file, Fixture(std::string("spine/") + file)});
    extras.files.push_back({"data/Animations/Tavik/Tavik.anim", Fixture("spine/tavik.anim")});
    extras.resources.push_back(SkeletonRenderable::kPlayerFile);
}
} // namespace UiLevel
