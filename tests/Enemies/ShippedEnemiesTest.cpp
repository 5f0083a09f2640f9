#include <filesystem>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include "Core/GameObject.h"
#include "Engine/Window.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/SkeletonRenderable.h"
#include "Platform/FileSystem.h"
#include "Platform/Spine/Animation.h"
#include "Support/EnemyRig.h"
#include "Support/PlaythroughRig.h"

namespace fs = std::filesystem;

namespace
{
using json = nlohmann::json;

std::string GameFile(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(FileSystem::ReadFile(std::string(VORLUNE_SOURCE_DIR) + "/" + path, bytes)) << path;
    return bytes;
}

json GameJson(const std::string& path)
{
    return json::parse(GameFile(path));
}

// The shipped figures and particle files over the rig's own, the figures held from the start.
SteppedEngine::Extras ShippedFigures()
{
    SteppedEngine::Extras extras;
    const fs::path root(VORLUNE_SOURCE_DIR);
    for (const char* folder : {"data/Animations", "data/Particles"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            // The rig's player keeps its own figure.
            if (entry.is_regular_file() && entry.path().parent_path().filename() != "Tavik")
            {
                const std::string relative = fs::relative(entry.path(), root).generic_string();
                extras.files.push_back({relative, GameFile(relative)});
                if (entry.path().extension() == ".anim")
                    extras.resources.push_back("./" + relative);
            }
    return extras;
}

// Every "mUID" of the object renumbered from uid up, so that it joins a level beside others.
void Renumber(json& node, uint32_t& uid)
{
    if (node.is_object())
    {
        if (node.contains("mUID"))
            node["mUID"] = uid++;
        for (auto& [key, value] : node.items())
            if (key != "mUID")
                Renumber(value, uid);
    }
    else if (node.is_array())
        for (json& value : node)
            Renumber(value, uid);
}

// A shipped archetype as a level object named objectName at (x, y).
json FromArchetype(const std::string& archetype, const std::string& objectName, uint32_t uid, float x, float y)
{
    json object = GameJson("data/Archetypes/" + archetype + ".archetype");
    object.erase("ArchetypeName");
    object["name"] = objectName;
    object["spaceId"] = 1;
    Renumber(object, uid);
    for (json& component : object["components"])
        if (component["_type"] == "TransformComponent")
            component["world_transform"]["Position"] = {x, y, 0.0};
    return object;
}

// The training dummy as the tutorial places it, its feet at (x, y).
json TutorialDummy(uint32_t uid, float x, float y)
{
    const json level = GameJson("data/Levels/Tutorial.lvl");
    for (const json& space : level["spaces"])
        for (json object : space["objects"])
            if (object["name"] == "Dummy")
            {
                object["spaceId"] = 1;
                Renumber(object, uid);
                for (json& component : object["components"])
                    if (component["_type"] == "TransformComponent")
                        component["world_transform"]["Position"] = {x, y, 0.0};
                return object;
            }
    ADD_FAILURE() << "no Dummy in the tutorial";
    return json::object();
}

struct Kind
{
    const char* name;
    const char* archetype; // null: the tutorial's dummy
    float height;
    // The animations the kind's states play, in the order of a fight: idle, walk, wind-up or
    // strike, hurt, death.
    std::vector<const char*> animations;
};

const Kind kKinds[] = {
    {"Basic", "Basic_Enemy", 120, {"Basic_Idle01", "Basic_Walk", "Basic_Attack", "Basic_Damage", "Basic_Death"}},
    {"Ticketed", "BasicEnemyTicket", 120, {"Basic_Idle02", "Basic_Walk", "Basic_Attack", "Basic_Damage", "Basic_Death"}},
    {"Charger", "ChargerEnemy", 100,
     {"Charger_Idle_01", "Charger_Run", "Charger_Attack", "Charger_Damage_02", "Charger_Death"}},
    {"Turret", "Turret_Enemy", 80, {"Turret_Idle", "Turret_Idle", "Turret_Attack", "Turret_Damage", "Turret_Death_01"}},
    {"Flyer", "FlyingEnemy", 50,
     {"Flying_Idle", "Flying_Idle", "Flying_Attack_Anticipation", "Flying_Attack_Loop", "Flying_Attack_Loop"}},
    {"Toad", "GasEnemy", 50,
     {"Gas_Idle", "Gas_Jump/Gas_Jump_Up", "Gas_Attack", "Gas_Damage", "Gas_Death"}},
    {"Dummy", nullptr, 0, {"Decoy_Idle", "Decoy_Run_Loop", "Decoy_Idle", "Decoy_Damage", "Decoy_Death"}},
};

json KindObject(const Kind& kind, uint32_t uid, float x)
{
    if (!kind.archetype)
        return TutorialDummy(uid, x, EnemyRig::kFloorTop);
    return FromArchetype(kind.archetype, kind.name, uid, x, EnemyRig::kFloorTop + kind.height / 2 + 2);
}

// The rig's player (a plain test box as large as the view) stays out of the pictures.
void HidePlayer(json& level)
{
    if (json* player = PlayerRig::FindObject(level, "Player"))
        if (json* figure = PlayerRig::FindComponent(*player, "SkeletonRenderable"))
            (*figure)["enabled"] = false;
}

ParticleEmitter* EmitterOf(const std::string& objectName)
{
    GameObject* object = EnemyRig::Find(objectName);
    return object ? object->GetComponent<ParticleEmitter>() : nullptr;
}

// The window's last frame as a PNG in the test output folder.
std::string SaveFrame(const std::string& name)
{
    const int width = Window::Instance()->GetWidth(), height = Window::Instance()->GetHeight();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3), rows(pixels.size());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    const size_t stride = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(stride * (height - 1 - y)), stride,
                    rows.begin() + static_cast<std::ptrdiff_t>(stride * y));
    const fs::path folder = fs::path(PlaythroughRig::OutputFolder()) / "figures";
    fs::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    return stbi_write_png(path.c_str(), width, height, 3, rows.data(), static_cast<int>(stride)) ? path : std::string();
}
} // namespace

// Each kind as the game ships it (its archetype, or the tutorial's dummy): a counted hit from a
// player hitbox bursts the kind's damage particles (a frame of each goes to "figures").
TEST(ShippedEnemiesTest, EveryKindBurstsItsDamageParticlesWhenHit)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        json sword = EnemyRig::PlayerHitbox("Sword", 9000, 3000, 3000, 60, 60,
                                            {{"Damage", 1.0}, {"Knocback", true}, {"KnockbackTime", 0.2}});
        // Moving like the player's own hitboxes: two still bodies (the turret's) report no contact.
        sword["components"][1]["InvMass"] = 1.0;
        EnemyRig rig(std::vector<json>{KindObject(kind, 8000, 300), sword}, HidePlayer, ShippedFigures());
        ASSERT_TRUE(rig.Started());
        rig.HoldPlayerAt({-150.0f, EnemyRig::kFloorTop + 40.0f});
        rig.Step(3);
        ParticleEmitter* particles = EmitterOf(kind.name);
        ASSERT_NE(particles, nullptr) << "the shipped kind carries a particle emitter";
        EXPECT_EQ(particles->GetLiveCount(), 0) << "no particles before the hit";
        const glm::vec3 at = EnemyRig::PositionOf(kind.name);
        EnemyRig::Place("Sword", {at.x, at.y + (kind.archetype ? 0.0f : 80.0f)});
        int frames = 0;
        while (particles->GetLiveCount() == 0 && frames < 30)
        {
            rig.Step();
            ++frames;
        }
        EXPECT_GT(particles->GetLiveCount(), 0) << "waited 30 frames for the damage particles after the hit";
        // The sparks fade in over their life.
        rig.Step(12);
        EXPECT_FALSE(SaveFrame(std::string("hit-") + kind.name).empty());
    }
}

// Every kind's shipped figure holds every animation its states play, each moving something over
// a length of its own; the gallery of them, in each phase of a fight, goes to the test output
// folder ("figures") to be looked at.
TEST(ShippedEnemiesTest, EveryKindHasAFigureWithTheAnimationsItsStatesPlay)
{
    std::vector<json> objects;
    uint32_t uid = 8000;
    float x = -560.0f;
    std::vector<std::string> names;
    auto figureOnly = [](json object) {
        json kept = json::array();
        for (const json& component : object["components"])
            if (component["_type"] == "TransformComponent" || component["_type"] == "SkeletonRenderable")
                kept.push_back(component);
        object["components"] = kept;
        return object;
    };
    for (const Kind& kind : kKinds)
    {
        objects.push_back(figureOnly(KindObject(kind, uid, x)));
        names.push_back(kind.name);
        uid += 100;
        x += 160.0f;
    }
    // The turret under a ceiling and the purified forms, on a row above.
    json ceiling = figureOnly(FromArchetype("Turret_Enemy", "CeilingTurret", uid, -480, 140));
    for (json& component : ceiling["components"])
        if (component["_type"] == "SkeletonRenderable")
            component["mSpineData"] = "./data/Animations/TurretCeiling/TurretCeiling.anim";
    objects.push_back(ceiling);
    uid += 100;
    x = -280.0f;
    for (const char* purified : {"BasicPurified", "ChargerPurified", "TurretPurified", "GasPurified"})
    {
        objects.push_back(figureOnly(FromArchetype(purified, purified, uid, x, 100)));
        uid += 100;
        x += 180.0f;
    }
    EnemyRig rig(objects, HidePlayer, ShippedFigures());
    ASSERT_TRUE(rig.Started());
    rig.HoldPlayerAt({0.0f, -100.0f});
    rig.Step(2);
    for (size_t phase = 0; phase < 5; ++phase)
    {
        for (size_t i = 0; i < std::size(kKinds); ++i)
        {
            const Kind& kind = kKinds[i];
            auto* skeleton = EnemyRig::Find(names[i])->GetComponent<SkeletonRenderable>();
            ASSERT_NE(skeleton, nullptr);
            spine::Animation* animation = skeleton->FindAnimation(kind.animations[phase]);
            ASSERT_NE(animation, nullptr) << kind.name << " lacks " << kind.animations[phase];
            EXPECT_GT(animation->getDuration(), 0.0f) << kind.animations[phase];
            EXPECT_FALSE(animation->getTimelines().size() == 0) << kind.animations[phase] << " moves nothing";
            skeleton->SetAnimation(kind.animations[phase], phase < 2);
        }
        // Into the move: a wind-up shows before its strike, a death at its end.
        rig.Step(phase == 2 ? 13 : phase == 4 ? 50 : 8);
        EXPECT_FALSE(SaveFrame("phase-" + std::to_string(phase)).empty());
    }
}
