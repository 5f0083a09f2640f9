/*
 * Pins down how a property bag keeps typed values by name, writes them to JSON and reads them
 * back. Writing gives a "Properties" array with one single-key object per entry, each holding Data
 * and a Type number; reading updates the numeric names a bag already holds and may add text ones.
 * FindProperty looks without changing the bag, while GetProperty creates what is missing and says
 * so on the console. The last tests reach properties through the factory and through two
 * components. Console, factory and logic system are shared by the whole process.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/Property.h"
#include "Core/PropertyBag.h"
#include "Engine/Console.h"
#include "Engine/LogicSystem.h"
#include "Game/ArenaManager/TriggerArena.h"
#include "Game/Camera/CameraFollow.h"

namespace
{
// Counts exact matches, so the argument needs the trailing newline that the console keeps with
// each printed line.
size_t CountLines(const std::string& line)
{
    const std::vector<std::string> lines = Console::Instance()->Lines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// A bag as a component's constructor fills it, plus one of every other kind.
void FillBag(PropertyBag& bag)
{
    // Values start at zero here: the null-reading test finds mTopMargin at 0.0 straight after this
    // call.
    bag.AddProperty<float>("mTopMargin");
    bag.AddProperty<float>("mBotMargin");
    bag.AddProperty<int>("mCount");
    bag.AddProperty<bool>("mLocked");
    bag.AddProperty<std::string>("mLabel");
}

TEST(PropertyBag, RoundTripInNameOrder)
{
    PropertyBag bag;
    FillBag(bag);
    *bag.GetProperty<float>("mTopMargin") = 0.1f;
    *bag.GetProperty<float>("mBotMargin") = -2.5f;
    *bag.GetProperty<int>("mCount") = -7;
    *bag.GetProperty<bool>("mLocked") = true;
    *bag.GetProperty<std::string>("mLabel") = "gate";

    nlohmann::json j = nlohmann::json::object();
    bag.ToJson(j);
    // Type numbers as written: 0 int, 1 float, 2 text, 3 bool. The order is by name and not by
    // insertion: mTopMargin is added first and comes out last, at index 4.
    const nlohmann::json expected = {
        {"Properties",
         {{{"mBotMargin", {{"Data", -2.5}, {"Type", 1}}}},
          {{"mCount", {{"Data", -7}, {"Type", 0}}}},
          {{"mLabel", {{"Data", "gate"}, {"Type", 2}}}},
          {{"mLocked", {{"Data", true}, {"Type", 3}}}},
          {{"mTopMargin", {{"Data", static_cast<double>(0.1f)}, {"Type", 1}}}}}}};
    EXPECT_EQ(j, expected);
    // A float is widened to double on writing, so 0.1f is stored as roughly 0.10000000149, which
    // differs from the double 0.1. Comparing against a plain 0.1 above would fail.
    EXPECT_NE(j["Properties"][4]["mTopMargin"]["Data"].get<double>(), 0.1);

    // A fresh component bag holds the numeric names already; the text one comes from the file.
    PropertyBag read;
    read.AddProperty<float>("mTopMargin");
    read.AddProperty<float>("mBotMargin");
    read.AddProperty<int>("mCount");
    read.AddProperty<bool>("mLocked");
    // Going through text rather than handing over j also checks that the dumped digits survive
    // parsing.
    read.FromJson(nlohmann::json::parse(j.dump()));
    EXPECT_FLOAT_EQ(*read.FindProperty<float>("mTopMargin"), 0.1f);
    EXPECT_FLOAT_EQ(*read.FindProperty<float>("mBotMargin"), -2.5f);
    EXPECT_EQ(*read.FindProperty<int>("mCount"), -7);
    EXPECT_TRUE(*read.FindProperty<bool>("mLocked"));
    ASSERT_NE(read.FindProperty<std::string>("mLabel"), nullptr);
    EXPECT_EQ(*read.FindProperty<std::string>("mLabel"), "gate");
}

// With no entries the key is still written, holding null instead of an empty array. Reading that
// null, or an object without the key, must leave the five filled properties and their values
// alone.
TEST(PropertyBag, EmptyBagWritesNullAndNullReadsAsNothing)
{
    PropertyBag bag;
    nlohmann::json j = nlohmann::json::object();
    bag.ToJson(j);
    ASSERT_TRUE(j.contains("Properties"));
    EXPECT_TRUE(j["Properties"].is_null());
    FillBag(bag);
    bag.FromJson(j);
    bag.FromJson(nlohmann::json::object());
    EXPECT_EQ(bag.GetProperties().size(), 5u);
    EXPECT_FLOAT_EQ(*bag.FindProperty<float>("mTopMargin"), 0.0f);
}

// One row per read into a freshly filled bag. A numeric entry for a name not held, or a Type of 7,
// is skipped silently; a malformed entry, or one whose kind differs from the held property, is
// skipped with a console line. Text under a new name is added, which is why that row expects 6
// properties.
struct EntryCase
{
    const char* what;
    const char* properties; // the "Properties" value
    float margin;           // mTopMargin afterwards (held as a float, 1.0 before)
    size_t count;           // properties held afterwards (5 before)
    bool reported;          // a console line says why an entry was ignored
};

TEST(PropertyBag, ReadingEntries)
{
    const std::vector<EntryCase> cases = {
        {"held float", R"([{"mTopMargin": {"Data": 3.5, "Type": 1}}])", 3.5f, 5, false},
        {"integer data into a float", R"([{"mTopMargin": {"Data": 4, "Type": 1}}])", 4.0f, 5, false},
        {"float of a name not held", R"([{"mNew": {"Data": 3.5, "Type": 1}}])", 1.0f, 5, false},
        {"int and bool of names not held", R"([{"mNewI": {"Data": 3, "Type": 0}}, {"mNewB": {"Data": true, "Type": 3}}])",
         1.0f, 5, false},
        {"text of a name not held", R"([{"mNew": {"Data": "x", "Type": 2}}])", 1.0f, 6, false},
        {"unknown kind", R"([{"mTopMargin": {"Data": 3.5, "Type": 7}}])", 1.0f, 5, false},
        {"text stored over a float", R"([{"mTopMargin": {"Data": "3.5", "Type": 2}}])", 1.0f, 5, true},
        {"int stored over a float", R"([{"mTopMargin": {"Data": 3, "Type": 0}}])", 1.0f, 5, true},
        {"bool stored over a float", R"([{"mTopMargin": {"Data": true, "Type": 3}}])", 1.0f, 5, true},
        {"no Type", R"([{"mTopMargin": {"Data": 3.5}}])", 1.0f, 5, true},
        {"no Data", R"([{"mTopMargin": {"Type": 1}}])", 1.0f, 5, true},
        {"Data of the wrong JSON type", R"([{"mTopMargin": {"Data": "x", "Type": 1}}])", 1.0f, 5, true},
        {"record not an object", R"([{"mTopMargin": 3.5}])", 1.0f, 5, true},
        {"element not an object, later ones still read", R"([3, {"mTopMargin": {"Data": 2, "Type": 1}}])", 2.0f, 5,
         true},
        {"Properties not a list", R"({"mTopMargin": {"Data": 3.5, "Type": 1}})", 1.0f, 5, true},
    };
    for (const EntryCase& c : cases)
    {
        PropertyBag bag;
        FillBag(bag);
        *bag.GetProperty<float>("mTopMargin") = 1.0f;
        // The console outlives each case, so without this marker a message left by an earlier row
        // could be taken for one from this read.
        Console::Instance()->Print("-- %s\n", c.what);
        bag.FromJson(nlohmann::json{{"Properties", nlohmann::json::parse(c.properties)}});
        // A stored entry of another kind must not replace the held float, and the next line
        // dereferences the result.
        ASSERT_NE(bag.FindProperty<float>("mTopMargin"), nullptr) << c.what;
        EXPECT_FLOAT_EQ(*bag.FindProperty<float>("mTopMargin"), c.margin) << c.what;
        EXPECT_EQ(bag.GetProperties().size(), c.count) << c.what;
        // A marker line first, so any line after it came from this read.
        const bool reported = Console::Instance()->Lines().back() != std::string("-- ") + c.what + "\n";
        EXPECT_EQ(reported, c.reported) << c.what;
    }
}

// GetProperty inserts a zero float under the missing name and returns a pointer into the bag. The
// second call finds that same float, so the written 2.0 is still there and no second message
// appears.
TEST(PropertyBag, AMissingFloatIsReportedOnceAndCreated)
{
    PropertyBag bag;
    const std::string message = "Could not find mGhost property.\n";
    // The message may already be on the shared console, so the check is on the increase, which
    // must be exactly one.
    const size_t before = CountLines(message);
    float* value = bag.GetProperty<float>("mGhost");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, 0.0f);
    *value = 2.0f;
    EXPECT_EQ(bag.GetProperty<float>("mGhost"), value);
    EXPECT_EQ(*bag.GetProperty<float>("mGhost"), 2.0f);
    EXPECT_EQ(CountLines(message), before + 1);

    // Another kind under the name is never handed out as a float.
    bag.AddProperty<std::string>("mText");
    EXPECT_EQ(bag.FindProperty<float>("mText"), nullptr);
    // Asking for a float where text is held replaces the text with a new zero float. The old value
    // is lost, so the text lookup below finds nothing.
    float* replaced = bag.GetProperty<float>("mText");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(*replaced, 0.0f);
    EXPECT_EQ(bag.FindProperty<std::string>("mText"), nullptr);
}

// The text property is registered under ">", while the bool one keeps its full name. Code that
// creates properties by name has to use these exact keys.
TEST(PropertyBag, PropertiesByRegistryName)
{
    Factory::Instance()->RegisterAll();
    // Read before Create, because the new object takes this number as its UID.
    const uint32_t next = Factory::Instance()->mNextUID;
    std::unique_ptr<IBase> text(Factory::Instance()->Create(">"));
    ASSERT_NE(dynamic_cast<Property<std::string>*>(text.get()), nullptr);
    EXPECT_EQ(text->GetUID(), next);
    EXPECT_EQ(text->GetName(), "");
    EXPECT_EQ(TypeName<Property<std::string>>(), ">");
    EXPECT_EQ(TypeName<Property<bool>>(), "Property<bool>");

    // A property writes its record only, never its IBase keys, and never reads itself.
    auto* number = Factory::Instance()->Create<Property<int>>();
    number->mValue = 5;
    nlohmann::json j = nlohmann::json::object();
    number->ToJson(j);
    EXPECT_EQ(j, (nlohmann::json{{"Data", 5}, {"Type", 0}}));
    // FromJson on a property leaves the value at 5, so loading a value is the bag's job.
    number->FromJson(nlohmann::json{{"Data", 9}, {"Type", 0}});
    EXPECT_EQ(number->mValue, 5);
    delete number;
}

// The two components that keep their tuning in a bag.
TEST(PropertyBagUsers, TriggerArenaAndCameraFollowKeepTheirValuesInTheBag)
{
    LogicSystem::Instance()->Clear();
    CameraFollow camera;
    // The constructor alone fills the bag; nothing has been initialized yet.
    EXPECT_EQ(camera.GetProperties().GetProperties().size(), 11u);
    *camera.GetProperties().GetProperty<float>("mMaxVelocity") = 12.0f;
    nlohmann::json j = nlohmann::json::object();
    camera.ToJson(j);
    EXPECT_EQ(j["name"], "CameraFollow");
    EXPECT_EQ(j["Properties"].size(), 11u);

    CameraFollow read;
    // This works because the constructor of the second camera already holds mMaxVelocity: a float
    // under a name not held would be ignored.
    read.FromJson(j);
    EXPECT_EQ(*read.GetProperties().GetProperty<float>("mMaxVelocity"), 12.0f);

    // A bag emptied by hand is refilled, with a message each, when play starts.
    TriggerArena arena;
    arena.GetProperties().Clear();
    arena.Initialize();
    EXPECT_TRUE(LogicSystem::Instance()->IsRegistered(&arena));
    EXPECT_NE(arena.GetProperties().FindProperty<float>("mLeftLock"), nullptr);
    EXPECT_NE(arena.GetProperties().FindProperty<float>("mRightLock"), nullptr);
    // Initialize asks for the two lock names but not for this one, so it stays absent. GetProperty
    // would create it and spoil the check.
    EXPECT_EQ(arena.GetProperties().FindProperty<float>("YOffSet"), nullptr);
    const std::vector<std::string> lines = Console::Instance()->Lines();
    ASSERT_GE(lines.size(), 2u);
    // The left lock is requested before the right one, and Initialize prints nothing after them.
    EXPECT_EQ(lines[lines.size() - 2], "Could not find mLeftLock property.\n");
    EXPECT_EQ(lines.back(), "Could not find mRightLock property.\n");
    arena.Shutdown();
    EXPECT_FALSE(LogicSystem::Instance()->IsRegistered(&arena));
}
} // namespace
