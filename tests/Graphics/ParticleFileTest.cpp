/*
 * Pins how particle emitters and clusters of them are written to JSON and read back, from a single
 * file up to a component inside a level. The emitter tests share a pattern: take an emitter from
 * the fixture, move its settings away from the defaults, write or name a file in the temporary
 * data folder, load it, then compare settings, pool sizes and console lines. The cluster tests go
 * through component JSON, cloning and deletion instead, and check which object owns the emitters.
 * The factory, resource manager, console and scene are singletons that outlive a test, so
 * registration is guarded and console checks look only at what follows a known point.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Graphics/ParticleClustersOwner.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/Texture.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"
#include "Space/Scene.h"
#include "Support/ConsoleWatch.h"
#include "Support/LevelReaderCheck.h"
#include "Support/TempDataDir.h"

namespace
{
// Registered by SetUp and chosen by SetEverything, so a saved emitter names a texture other than
// the default one.
constexpr const char* kSpark = "./data/Textures/spark.png";

// The particle file keys, in the order a written file holds them.
const std::vector<std::string> kKeys = {
    "ActiveSystem", "BeginColors", "CircularRotX", "CircularRotY", "CurrentTex", "EllipseSizex", "EllipseSizey",
    "Emitter", "EndColors", "FillCircle", "InitialOffsetX", "InitialOffsetY", "LifeTime", "Looping", "Name",
    "NumberOfParticles", "Radius", "RectSizex", "RectSizey", "RotationSpeed", "Shape", "SizeBeginX", "SizeBeginY",
    "SizeEndX", "SizeEndY", "SizeVariationX", "SizeVariationY", "Text_Transform", "VelocityVarX", "VelocityVarY",
    "VelocityX", "VelocityY", "gravity_acceleration", "using_collisions", "using_physics",
};

// True when something was printed after the marker line.
bool PrintedSince(const std::string& marker)
{
    // Only the last line is looked at, so the marker has to be printed directly before the action
    // under test, and a message that itself contains the marker text counts as nothing printed. An
    // empty console also gives false.
    const std::vector<std::string> lines = Console::Instance()->Lines();
    return !lines.empty() && lines.back().find(marker) == std::string::npos;
}

// Owns what the tests allocate: emitters from NewEmitter are held as raw pointers in mEmitters and
// freed in TearDown, so a test must not delete them itself.
class ParticleFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration has to come before NewEmitter, which asks the factory for a
        // ParticleEmitter.
        Factory::Instance()->RegisterAll();
        // The resource manager keeps its entries from one test to the next, so the texture is
        // registered just by the first test that finds it absent.
        if (!ResourceManager::Instance()->Find(kSpark))
        {
            auto* spark = new Resource<Texture>(kSpark);
            spark->Set(new Texture(kSpark));
            ResourceManager::Instance()->Register(spark, kTextureResource, kSpark);
        }
        // An empty file is enough to make the particle folder exist before SaveToFile writes into
        // it.
        mDir.Write("data/Particles/.keep", "");
    }
    void TearDown() override
    {
        for (ParticleEmitter* emitter : mEmitters)
            delete emitter;
    }
    // The returned pointer stays valid until TearDown even when later calls grow the vector,
    // because the vector holds pointers and not the emitters themselves.
    ParticleEmitter* NewEmitter()
    {
        mEmitters.push_back(Factory::Instance()->Create<ParticleEmitter>());
        return mEmitters.back();
    }
    // Every key away from its default.
    static void SetEverything(ParticleEmitter& e)
    {
        // Fields are assigned directly, which does not rebuild the particle pools. A test that
        // needs live particles calls ResetPools after this, and then Update, so that the count of
        // 250 takes effect.
        EmitterSettings& s = e.mSettings;
        e.ActiveSystem = true;
        s.BeginColors = {0.25f, 0.5f, 0.75f, 1.0f};
        s.CircularRot = {1.5f, 0.5f};
        e.SetTexture(kSpark);
        s.EllipseSize = {12, 6};
        // The two line ends have no top-level key of their own; they lie inside the "Emitter"
        // object, for example as "EmitShapeLineEnd".
        s.LineEnd = {40, 8};
        s.LineStart = {-40, -8};
        s.EndColors = {1.0f, 0.5f, 0.0f, 0.0f};
        s.FillCircle = true;
        s.InitialOffset = {3, -2};
        s.LifeTime = 0.75f;
        e.Looping = true;
        e.NumberOfParticles = 250;
        s.Radius = 30.0f;
        s.RectSize = {64, 32};
        s.RotationSpeed = 2.5f;
        s.Shape = EmitterShape::ELLIPSE;
        s.SizeBegin = {16, 8};
        s.SizeEnd = {2, 1};
        s.SizeVariation = {0.5f, 0.25f};
        // Saved as the "Translation" array of "Text_Transform", with three numbers.
        e.mStoredPosition = {10, 20, 30};
        s.VelocityVariation = {50, 25};
        // The z part stays 0 because the file has keys for x and y only.
        s.Velocity = {-120, 240, 0};
        s.gravity_acceleration = 98.0f;
        s.using_collisions = true;
        s.using_physics = true;
    }

    // The code under test reaches this folder as "./data/...", while calls on mDir leave out the
    // "./"; both name the same file.
    TempDataDir mDir;
    std::vector<ParticleEmitter*> mEmitters;
};

TEST_F(ParticleFileTest, AllKeysRoundTripByteForByte)
{
    ParticleEmitter* source = NewEmitter();
    SetEverything(*source);
    // The component is renamed so that the "Name" check below can tell a fixed text from the
    // component's own name.
    source->name = "Renamed";
    ASSERT_TRUE(source->SaveToFile("./data/Particles/Everything.json"));
    const std::string written = mDir.Read("data/Particles/Everything.json");
    // The comparison with the stored fixture pins number formatting, spacing and key order, which
    // the parsed checks below cannot see.
    EXPECT_EQ(written, ReadFixture("particles/Everything.json"));

    nlohmann::json doc = nlohmann::json::parse(written);
    std::vector<std::string> keys;
    for (const auto& item : doc.items())
        keys.push_back(item.key());
    // nlohmann::json keeps object keys sorted by byte, so upper case comes first and
    // "gravity_acceleration" follows "VelocityY". After parsing, this therefore proves which keys
    // exist, while the byte comparison above covers their order in the text.
    EXPECT_EQ(keys, kKeys);
    EXPECT_EQ(doc["Name"], "ParticleEmitter") << "whatever the component's name";

    ParticleEmitter* read = NewEmitter();
    // Set to a value the file cannot supply; if the load reset the whole vector, the 5 would be
    // lost.
    read->mSettings.Velocity.z = 5.0f;
    LoadParticleSystem(read, "./data/Particles/Everything.json");
    EXPECT_EQ(read->GetName(), "ParticleEmitter");
    EXPECT_EQ(read->GetTexture(), source->GetTexture());
    EXPECT_EQ(read->mSettings.Velocity.z, 5.0f) << "z has no key";
    EXPECT_EQ(read->GetFreeCount(), 250) << "the pools are rebuilt";
    ASSERT_TRUE(read->SaveToFile("./data/Particles/Again.json"));
    // Saving what was just loaded must give the same bytes, so a key that is written but not read
    // back would show up here.
    EXPECT_EQ(mDir.Read("data/Particles/Again.json"), written);

    // The component JSON is the same keys after the base keys, and FromJson initialises.
    nlohmann::json component;
    source->ToJson(component);
    // The three extra keys are the base ones, "enabled", "mUID" and "name", which makes 35 + 3 =
    // 38. "Name" and "name" differ in case and so count as two keys.
    EXPECT_EQ(component.size(), kKeys.size() + 3);
    EXPECT_EQ(component["name"], "Renamed");
    ParticleEmitter* fromJson = NewEmitter();
    fromJson->FromJson(component);
    // The "Renamed" stored under the base key "name" is not taken over by the emitter that reads
    // it.
    EXPECT_EQ(fromJson->GetName(), "ParticleEmitter");
    EXPECT_EQ(fromJson->GetFreeCount(), 250);
    EXPECT_EQ(fromJson->GetLiveCount(), 0);
    EXPECT_EQ(fromJson->mSettings.Shape, EmitterShape::ELLIPSE);
}

TEST_F(ParticleFileTest, ReadingTakesOnlyThePresentKeysAndRebuildsThePools)
{
    struct Case
    {
        const char* what;
        const char* file;
        // A plain function pointer, so the lambdas in the table cannot capture and must get what
        // they check from the emitter passed in.
        void (*check)(const ParticleEmitter& e);
    };
    // Each file is loaded over an emitter filled by SetEverything, so an absent key should leave
    // that value standing. The texture is the exception: without "CurrentTex" the default texture
    // is expected, and with a path the resource manager does not hold the result is null.
    const std::vector<Case> cases = {
        {"one key: the rest stays, the texture falls back", R"({"LifeTime": 3.5})",
         [](const ParticleEmitter& e) {
             EXPECT_EQ(e.mSettings.LifeTime, 3.5f);
             EXPECT_EQ(e.mSettings.Shape, EmitterShape::ELLIPSE);
             EXPECT_EQ(e.NumberOfParticles, 250);
             EXPECT_EQ(e.GetTexture(), FindResource<Texture>(ResourceManager::kDefaultTexture));
         }},
        {"the file switches the emitter off", R"({"ActiveSystem": false})",
         [](const ParticleEmitter& e) { EXPECT_FALSE(e.ActiveSystem); }},
        {"short arrays are ignored", R"({"BeginColors": [0, 0, 0], "Text_Transform": {"Translation": [1, 2]}, "Emitter": {"EmitShapeLineEnd": [9, 9]}})",
         [](const ParticleEmitter& e) {
             // Three numbers are too few for a colour of four, so the old colour stays. The same
             // file gives a line end with both its numbers, which is taken, while the absent line
             // start keeps (-40, -8).
             EXPECT_EQ(e.mSettings.BeginColors, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
             EXPECT_EQ(e.mStoredPosition, glm::vec3(10, 20, 30));
             EXPECT_EQ(e.mSettings.LineEnd, glm::vec2(9, 9));
             EXPECT_EQ(e.mSettings.LineStart, glm::vec2(-40, -8));
         }},
        {"a texture not held: none", R"({"CurrentTex": "./data/Textures/nothing.png"})",
         [](const ParticleEmitter& e) { EXPECT_EQ(e.GetTexture(), nullptr); }},
        {"counts above the capacity are clamped", R"({"NumberOfParticles": 99999})",
         [](const ParticleEmitter& e) {
             // 99999 fits in 32 bits, so it is pulled down to the capacity of 5000 instead of
             // being rejected; -4 in the next case becomes 0 in the same way.
             EXPECT_EQ(e.NumberOfParticles, 5000);
             EXPECT_EQ(e.GetFreeCount(), 5000);
         }},
        {"negative counts are clamped", R"({"NumberOfParticles": -4})",
         [](const ParticleEmitter& e) {
             EXPECT_EQ(e.NumberOfParticles, 0);
             EXPECT_EQ(e.GetFreeCount(), 0);
         }},
    };
    for (const Case& c : cases)
    {
        ParticleEmitter* e = NewEmitter();
        SetEverything(*e);
        // ResetPools fills the free list with 250 particles, and Update then emits some because
        // ActiveSystem is true.
        e->ResetPools();
        e->Update();
        // Without live particles before the load, the final check that none are left would pass
        // without proving anything.
        ASSERT_GT(e->GetLiveCount(), 0);
        mDir.Write("data/Particles/Case.json", c.file);
        LoadParticleSystem(e, "./data/Particles/Case.json");
        SCOPED_TRACE(c.what);
        c.check(*e);
        EXPECT_EQ(e->GetLiveCount(), 0) << "particles alive before the load vanish";
    }
}

TEST_F(ParticleFileTest, MissingAndMalformedFilesLeaveTheEmitterAsItWas)
{
    struct Case
    {
        // Doubles as the console marker, so it has to be text that the loader's own message does
        // not contain.
        const char* what;
        const char* file; // nullptr: no file at all
        // An absent file is passed over silently, whereas a file that exists but cannot be used
        // must print a line.
        bool reported;
    };
    // Loading is all or nothing. Several entries pair a bad value with a good "LifeTime" of 3.5,
    // and the emitter must still hold the 0.75 from SetEverything afterwards, so values may not be
    // applied before the whole file has been checked.
    const std::vector<Case> cases = {
        {"missing", nullptr, false},
        {"truncated", R"({"LifeTime": 3.5, "Shape": )", true},
        {"empty", "", true},
        {"not an object", "[1, 2, 3]", true},
        {"a number for a flag", R"({"LifeTime": 3.5, "ActiveSystem": 1})", true},
        {"a string for a number", R"({"Shape": 1, "LifeTime": "long"})", true},
        {"a string for the texture", R"({"LifeTime": 3.5, "CurrentTex": 12})", true},
        {"an array for the line ends", R"({"LifeTime": 3.5, "Emitter": [1, 2]})", true},
        {"strings in a colour", R"({"BeginColors": ["r", "g", "b", "a"]})", true},
        {"a string for the position", R"({"LifeTime": 3.5, "Text_Transform": "here"})", true},
        {"a string for the count", R"({"NumberOfParticles": "many"})", true},
    };
    for (const Case& c : cases)
    {
        ParticleEmitter* e = NewEmitter();
        SetEverything(*e);
        e->ResetPools();
        e->Update();
        // Counted separately because the JSON compared below holds settings and not particles; a
        // load that failed but still rebuilt the pools would go unnoticed there.
        const int32_t live = e->GetLiveCount();
        nlohmann::json before;
        e->ToJson(before);
        // "Absent.json" is not written by this test, while "Bad.json" is overwritten for each case
        // that has text.
        const std::string path = std::string("./data/Particles/") + (c.file ? "Bad.json" : "Absent.json");
        if (c.file)
            mDir.Write("data/Particles/Bad.json", c.file);
        // Must stay directly before the load, since PrintedSince compares just the last console
        // line with this marker.
        Console::Instance()->Print("-- %s\n", c.what);
        LoadParticleSystem(e, path);
        nlohmann::json after;
        e->ToJson(after);
        EXPECT_EQ(after, before) << c.what;
        EXPECT_EQ(e->GetLiveCount(), live) << c.what << ": the particles go on";
        EXPECT_EQ(PrintedSince(c.what), c.reported) << c.what;
        if (c.reported)
        {
            // Safe to call back() here: the marker line was printed above, so the list is not
            // empty.
            EXPECT_NE(Console::Instance()->Lines().back().find("Bad.json"), std::string::npos) << c.what;
        }
    }
}

// An integer beyond 32 bits is one line naming the file and the key; that key keeps its value and
// the rest of the file is read.
TEST_F(ParticleFileTest, OutOfRangeIntegersKeepTheirValueWithOneLine)
{
    struct Case
    {
        const char* file;
        const char* key;
    };
    // The values sit at or far beyond the edges of the integer types. 4294967296 is 2^32 and would
    // turn into 0 if cut to 32 bits, 18446744073709551615 would turn into -1, and -2147483649 is
    // one below the lowest 32-bit value. The forms with an exponent are parsed as floating point,
    // so they take another path to the same refusal. Unlike 99999 in the earlier test, none of
    // these is clamped.
    const std::vector<Case> cases = {
        {R"({"LifeTime": 3.5, "NumberOfParticles": 1e40})", "NumberOfParticles"},
        {R"({"LifeTime": 3.5, "NumberOfParticles": -1e40})", "NumberOfParticles"},
        {R"({"LifeTime": 3.5, "NumberOfParticles": 18446744073709551615})", "NumberOfParticles"},
        {R"({"LifeTime": 3.5, "NumberOfParticles": 4294967296})", "NumberOfParticles"},
        {R"({"LifeTime": 3.5, "Shape": 1e40})", "Shape"},
        {R"({"LifeTime": 3.5, "Shape": -2147483649})", "Shape"},
        {R"({"LifeTime": 3.5, "Shape": 1e300})", "Shape"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        ParticleEmitter* e = NewEmitter();
        SetEverything(*e);
        mDir.Write("data/Particles/Huge.json", c.file);
        ConsoleWatch watch;
        // The first call uses up lines printed before the load, so that the second returns just
        // what the load added.
        watch.NewLines();
        LoadParticleSystem(e, "./data/Particles/Huge.json");
        const std::vector<std::string> lines = watch.NewLines();
        // An assertion rather than an expectation, because lines[0] is read right after it.
        ASSERT_EQ(lines.size(), 1u) << "one line";
        EXPECT_NE(lines[0].find("./data/Particles/Huge.json"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.key), std::string::npos) << lines[0];
        EXPECT_EQ(e->NumberOfParticles, 250);
        // This test does not call ResetPools, so the 250 free particles have to come from the load
        // itself.
        EXPECT_EQ(e->GetFreeCount(), 250) << "the pools are rebuilt at the kept count";
        EXPECT_EQ(e->mSettings.Shape, EmitterShape::ELLIPSE);
        EXPECT_EQ(e->mSettings.LifeTime, 3.5f) << "the rest of the file is read";
    }
}

TEST_F(ParticleFileTest, NamesThatWouldLeaveTheParticleFolderAreRefused)
{
    struct Case
    {
        std::string name;
        bool accepted;
    };
    // A dot inside a name is allowed, but "..", an empty name and both kinds of slash are refused.
    // The last entry passes its length, 4 + 1 + 4 = 9, because a string built from the literal
    // alone would end at the zero byte and become plain "Dust".
    const std::vector<Case> cases = {
        {"DustPart", true},
        {"Call.Load", true},
        {"", false},
        {"../Settings", false},
        {"..", false},
        {"sub/Dust", false},
        {"sub\\Dust", false},
        {"/etc/passwd", false},
        {std::string("Dust\0.txt", 9), false},
    };
    for (const Case& c : cases)
    {
        // Starts with a recognisable text to prove that a refused name leaves the output argument
        // untouched.
        std::string path = "unchanged";
        EXPECT_EQ(ParticleEmitter::ParticleFilePath(c.name, path), c.accepted) << c.name;
        EXPECT_EQ(path, c.accepted ? "./data/Particles/" + c.name + ".json" : "unchanged") << c.name;
    }
    // The texture picker keeps paths inside the data folder.
    const std::vector<std::pair<std::string, std::string>> textures = {
        {"/home/me/game/data/Textures/spark.png", "./data/Textures/spark.png"},
        {"C:\\Game\\data\\Textures\\ui\\a.png", "./data/Textures\\ui\\a.png"},
        {"/home/mydata/data/Textures/b.png", "./data/Textures/b.png"},
        {"/home/me/pictures/c.png", ""},
        {"/home/me/database/c.png", ""},
    };
    // The path is cut at a folder called exactly "data", so "mydata" and "database" do not match.
    // The separator after "data" becomes a forward slash and the rest is kept as chosen, which is
    // why the Windows path comes back with its later backslashes.
    for (const auto& [chosen, expected] : textures)
    {
        std::string path;
        EXPECT_EQ(ParticleEmitter::TexturePathInData(chosen, path), !expected.empty()) << chosen;
        EXPECT_EQ(path, expected) << chosen;
    }
}

TEST_F(ParticleFileTest, SavingReplacesTheFileWhole)
{
    ParticleEmitter* e = NewEmitter();
    // The old content is not JSON, so leftovers of it behind the new text would make the read
    // below fail.
    mDir.Write("data/Particles/Old.json", std::string(5000, 'x'));
    ASSERT_TRUE(e->SaveToFile("./data/Particles/Old.json"));
    nlohmann::json doc;
    ASSERT_TRUE(JsonFile::Read("./data/Particles/Old.json", doc));
    EXPECT_EQ(doc.size(), kKeys.size());
    // No texture was chosen for this emitter, and the file then names the default one instead of
    // leaving the key out.
    EXPECT_EQ(doc["CurrentTex"], ResourceManager::kDefaultTexture);
}

// Inherits the setup unchanged; the separate name just groups the cluster tests in the results.
class ParticleClusterTest : public ParticleFileTest
{
};

TEST_F(ParticleClusterTest, CountsAreExactAndMissingEntriesKeepDefaults)
{
    ParticleClustersOwner owner;
    GameObject object;
    owner.SetOwner(&object);
    // Entries are matched by index and not by position: with "Emitter_1" left out, "Emitter_2"
    // must still land in slot 2. The colon and trailing space belong to the count's key.
    const nlohmann::json j = nlohmann::json::parse(R"({
        "Total emitters: ": 3,
        "Emitter_0": {"LifeTime": 2.0, "NumberOfParticles": 10},
        "Emitter_2": {"LifeTime": 4.0, "NumberOfParticles": 20}})");
    owner.FromJson(j);
    ASSERT_EQ(owner.GetEmitters().size(), 3u);
    EXPECT_EQ(owner.GetEmitters()[0]->mSettings.LifeTime, 2.0f);
    EXPECT_EQ(owner.GetEmitters()[0]->GetFreeCount(), 10) << "read emitters are initialised";
    EXPECT_EQ(owner.GetEmitters()[1]->mSettings.LifeTime, 1.0f);
    EXPECT_EQ(owner.GetEmitters()[1]->GetFreeCount(), 0) << "no entry: defaults and empty lists";
    EXPECT_EQ(owner.GetEmitters()[2]->GetFreeCount(), 20);
    for (ParticleEmitter* emitter : owner.GetEmitters())
        EXPECT_EQ(emitter->GetOwner(), &object);

    // Read again (undo, reload): the same three, not six.
    owner.FromJson(j);
    EXPECT_EQ(owner.GetEmitters().size(), 3u);
    // Fewer: the extra emitters are deleted (the sanitiser sees any leak).
    owner.FromJson(nlohmann::json{{"Total emitters: ", 1}});
    EXPECT_EQ(owner.GetEmitters().size(), 1u);
    // A negative count is treated as zero and empties the list, in contrast to a count above the
    // maximum, which changes nothing.
    owner.FromJson(nlohmann::json{{"Total emitters: ", -2}});
    EXPECT_EQ(owner.GetEmitters().size(), 0u);

    // Above the maximum: refused with a line, the list kept.
    owner.FromJson(nlohmann::json{{"Total emitters: ", 2}});
    Console::Instance()->Print("-- cluster count\n");
    owner.FromJson(nlohmann::json{{"Total emitters: ", ParticleClustersOwner::kMaxEmitters + 1}});
    EXPECT_TRUE(PrintedSince("-- cluster count"));
    EXPECT_EQ(owner.GetEmitters().size(), 2u);
    // The maximum itself is still accepted, so the limit is inclusive.
    owner.FromJson(nlohmann::json{{"Total emitters: ", ParticleClustersOwner::kMaxEmitters}});
    EXPECT_EQ(owner.GetEmitters().size(), static_cast<size_t>(ParticleClustersOwner::kMaxEmitters));
    // The object was declared after the owner and is destroyed first, so the pointer to it is
    // cleared while both still exist.
    owner.SetOwner(nullptr);
}

TEST_F(ParticleClusterTest, WrittenKeysRunInByteOrder)
{
    ParticleClustersOwner empty;
    nlohmann::json none;
    empty.ToJson(none);
    EXPECT_EQ(none["Total emitters: "], 0u);
    EXPECT_EQ(none.size(), 4u) << "the base keys and the count, no emitter";

    ParticleClustersOwner owner;
    // Eleven is the smallest number that yields a two-digit index, and "Emitter_10" sorts between
    // "Emitter_1" and "Emitter_2". The life time equals the index, so a mix-up of slots would
    // show.
    for (int i = 0; i < 11; ++i)
        owner.AddEmitter()->mSettings.LifeTime = static_cast<float>(i);
    nlohmann::json j;
    owner.ToJson(j);
    std::vector<std::string> keys;
    for (const auto& item : j.items())
        keys.push_back(item.key());
    const std::vector<std::string> expected = {
        "Emitter_0", "Emitter_1", "Emitter_10", "Emitter_2", "Emitter_3", "Emitter_4", "Emitter_5", "Emitter_6",
        "Emitter_7", "Emitter_8", "Emitter_9", "Total emitters: ", "enabled", "mUID", "name",
    };
    EXPECT_EQ(keys, expected);
    ParticleClustersOwner read;
    read.FromJson(nlohmann::json::parse(JsonFile::Dump(j)));
    ASSERT_EQ(read.GetEmitters().size(), 11u);
    // Although "Emitter_10" is third in the text, it has to be read back into slot 10.
    EXPECT_EQ(read.GetEmitters()[10]->mSettings.LifeTime, 10.0f);
}

TEST_F(ParticleClusterTest, ClonesCarryTheEmittersAndDeleteRemovesOne)
{
    GameObject object;
    ParticleClustersOwner owner;
    owner.SetOwner(&object);
    for (int i = 0; i < 4; ++i)
    {
        // Life time and particle count differ per emitter, which lets the checks on the clone
        // detect a changed order.
        ParticleEmitter* emitter = owner.AddEmitter();
        emitter->mSettings.Shape = EmitterShape::RECT;
        emitter->mSettings.LifeTime = static_cast<float>(i + 1);
        emitter->NumberOfParticles = 10 + i;
        emitter->ActiveSystem = true;
    }
    IComp* made = owner.CloneComponent();
    auto* copy = dynamic_cast<ParticleClustersOwner*>(made);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetEmitters().size(), 4u) << "the player's states use emitters 0 to 3";
    for (int i = 0; i < 4; ++i)
    {
        const ParticleEmitter* emitter = copy->GetEmitters()[static_cast<size_t>(i)];
        EXPECT_NE(emitter, owner.GetEmitters()[static_cast<size_t>(i)]);
        EXPECT_EQ(emitter->mSettings.Shape, EmitterShape::RECT);
        EXPECT_EQ(emitter->mSettings.LifeTime, static_cast<float>(i + 1));
        // The sources are active, but their copies start switched off.
        EXPECT_FALSE(emitter->ActiveSystem);
        // The copies' pools are built to their own counts, here 10 to 13, although this test did
        // not call ResetPools.
        EXPECT_EQ(emitter->GetFreeCount(), 10 + i);
    }
    // The clone belongs to the caller. The source's emitters are used again after this delete,
    // which works because the two components share none.
    delete made;

    owner.DeleteEmitter(1);
    ASSERT_EQ(owner.GetEmitters().size(), 3u);
    // The life times were 1, 2, 3 and 4; removing index 1 takes out the 2, so the 3 moves into its
    // slot.
    EXPECT_EQ(owner.GetEmitters()[1]->mSettings.LifeTime, 3.0f) << "the later ones move up";
    // Shutdown keeps the emitters: the component still owns and deletes them.
    owner.Shutdown();
    EXPECT_EQ(owner.GetEmitters().size(), 3u);
    owner.SetOwner(nullptr);
}

TEST_F(ParticleClusterTest, ACopiedObjectsEmittersEmitFromTheCopy)
{
    GameObject source;
    auto* at = Factory::Instance()->Create<TransformComponent>();
    source.AddComponent(at);
    auto* cluster = Factory::Instance()->Create<ParticleClustersOwner>();
    source.AddComponent(cluster);
    cluster->AddEmitter()->NumberOfParticles = 4;
    GameObject* copy = source.Clone();
    ASSERT_NE(copy, nullptr);
    // Only the copy is moved, so a particle near x = 500 proves that the emitter follows the
    // copy's transform and not the source's.
    copy->GetComponent<TransformComponent>()->SetWorldPosition({500, 0, 0});
    auto* copied = copy->GetComponent<ParticleClustersOwner>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->GetEmitters().size(), 1u);
    ParticleEmitter* emitter = copied->GetEmitters()[0];
    // Random spread is turned off so that it cannot push the particle away from the expected
    // position.
    emitter->mSettings.VelocityVariation = {0, 0};
    emitter->ActiveSystem = true;
    copied->Update();
    EXPECT_EQ(emitter->GetOwner(), copy);
    ASSERT_EQ(emitter->GetLiveCount(), 4);
    EXPECT_NEAR(emitter->mLiveList[0]->mPosition.x, 500.0f, 1e-3f);
    // The clone is the test's to release, and it is shut down before it is deleted.
    copy->Shutdown();
    delete copy;
}

// A component value of the wrong type is one console line from the level reader naming the file;
// the level is not taken.
TEST_F(ParticleFileTest, AWrongTypeInALevelIsOneLineFromTheReader)
{
    // One value per entry has the wrong type, at different depths: directly in the component, in
    // an emitter's entry within a cluster, or in an array inside "Points".
    const std::vector<const char*> components = {
        R"({"_type": "ParticleEmitter", "LifeTime": "long"})",
        R"({"_type": "ParticleEmitter", "Emitter": 3})",
        R"({"_type": "ParticleClustersOwner", "Total emitters: ": "two"})",
        R"({"_type": "ParticleClustersOwner", "Total emitters: ": 1, "Emitter_0": {"Looping": 2}})",
        R"({"_type": "SplineComp", "Total Points: ": 1, "Points": {"Point": ["a", 0, 0], "Distance": [0]}})",
        R"({"_type": "SplineComp", "Total Length: ": [1]})",
        R"({"_type": "Path2D", "Total Points: ": 1, "Points": {"Point": [0, 0, 0], "time": ["soon"]}})",
    };
    for (const char* component : components)
    {
        ExpectLevelRefused(mDir, component);
    }
    // The scene is a singleton, so it is emptied here for the tests that run after this one.
    Scene::Instance()->Clear();
}

TEST_F(ParticleFileTest, TheShippedParticleFilesLoad)
{
    // A fixed list: a particle file added to the game is checked here once its name is added.
    const std::vector<std::string> files = {
        "DustPart", "DashPart", "BlasterPart", "GroundSlam", "DamagePart2", "CallWrong", "CallLoad",
        "CallEnd", "Purification_good", "HoverBoard", "Checkpoint_good", "EnemyDamage", "GroundSlam_03",
        "FlyingDamage", "GasDamage", "DummyDamage",
    };
    mDir.CopyGameFolder("data/Particles");
    for (const std::string& file : files)
    {
        const std::string path = "./data/Particles/" + file + ".json";
        nlohmann::json doc;
        ASSERT_TRUE(JsonFile::Read(path, doc)) << path;
        // Stricter than the loader, which accepts files with keys left out; the shipped files must
        // hold the full set.
        for (const std::string& key : kKeys)
            EXPECT_TRUE(doc.contains(key)) << path << " lacks " << key;
        ParticleEmitter* e = NewEmitter();
        Console::Instance()->Print("-- %s\n", file.c_str());
        LoadParticleSystem(e, path);
        EXPECT_FALSE(PrintedSince(file)) << path;
        // More than zero free particles means that the file asks for at least one and that the
        // load built the pools.
        EXPECT_GT(e->GetFreeCount(), 0) << path;
        EXPECT_GT(e->mSettings.LifeTime, 0.0f) << path;
    }
}
} // namespace
