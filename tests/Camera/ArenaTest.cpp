/*
 * Runs small arena levels frame by frame and checks how the trigger, its two locks, the manager
 * and the enemies act together. The level text is put together from JSON, with the manager
 * pointing at the trigger and the enemies by name and uid. A test then moves the player onto the
 * trigger or lowers a Health, steps a set number of frames and looks at the result. Frame counts
 * matter, since the arena ends over several frames, and the manager is looked up afresh because it
 * goes away at the end.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ArenaLevel.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/State.h"
#include "Engine/StateMachine.h"
#include "Engine/TransformComponent.h"
#include "Game/ArenaManager/ArenaManager.h"
#include "Game/ArenaManager/TriggerArena.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Player/Health.h"
#include "PropsLevel.h"
#include "Support/SteppedEngine.h"

namespace
{
using Json = nlohmann::json;
using A = ArenaLevel;
using P = PropsLevel;
// Far outside the 100 x 100 trigger box at the origin, so the player touches it only once a test
// moves it there.
constexpr glm::vec2 kAway{3000, 3000};

// Records what the assertion reporter is given while it lives.
class AssertionRecorder
{
public:
    // GetAssertionHandler gives a reference, so assigning to it swaps the handler; the old one is
    // kept for the destructor to put back. The list is emptied here, so a new recorder starts
    // without the expressions of an earlier one.
    AssertionRecorder() : mPrevious(GetAssertionHandler())
    {
        sExpressions.clear();
        GetAssertionHandler() = &Record;
    }
    ~AssertionRecorder() { GetAssertionHandler() = mPrevious; }
    // Static because the handler is called without an object. Recorders alive at the same time
    // would share this list.
    static std::vector<std::string> sExpressions;

private:
    static int Record(const char* expression, const char*, const char*, unsigned)
    {
        // A null expression is stored as empty text, since a std::string must not be built from a
        // null pointer.
        sExpressions.push_back(expression ? expression : "");
        return 1;
    }
    AssertionHandler mPrevious;
};
std::vector<std::string> AssertionRecorder::sExpressions;

// Fills a real TriggerArena and lets it write itself, so the keys are those the component uses.
// The two lock offsets are set through the property table by name, and the pointer is used
// unchecked, so a renamed property breaks this helper. The type tag is added by hand after
// writing.
Json TriggerJson(const glm::vec3& centre, float left, float right)
{
    TriggerArena trigger;
    trigger.mCenter = centre;
    trigger.mSize = {400, 225};
    *trigger.GetProperties().GetProperty<float>("mLeftLock") = left;
    *trigger.GetProperties().GetProperty<float>("mRightLock") = right;
    Json j;
    trigger.ToJson(j);
    j["_type"] = "TriggerArena";
    return j;
}

Json Trigger(const glm::vec3& centre, float left, float right, uint32_t uid = 900)
{
    // The object sits at the origin whatever the centre is: the centre places the locks, while the
    // transform and box decide where the player touches.
    return P::Object("Trigger", {P::Transform({0, 0, 0}, {100, 100}), P::Body(), P::Box(1, true),
                                 TriggerJson(centre, left, right)},
                     {}, uid);
}

// "Manager" listing the enemies by (name, uid), linked to the trigger by uid 900 unless told.
Json Manager(const std::vector<std::pair<std::string, uint32_t>>& enemies, bool withTriggerer = true)
{
    Json names = Json::array(), uids = Json::array();
    for (const auto& [name, uid] : enemies)
    {
        names.push_back(name);
        uids.push_back(uid);
    }
    // Count is written even for an empty list; the name and uid arrays appear only when there is
    // something in them.
    Json block = {{"Count", enemies.size()}};
    if (!enemies.empty())
    {
        block["EnemyName"] = names;
        block["EnemyUID"] = uids;
    }
    Json manager = {{"_type", "ArenaManager"}, {"Enemies", block}};
    if (withTriggerer)
        manager["Triggerer"] = {{"Name", "Trigger"}, {"UID", 900}};
    // The manager component must stay second, after the transform, because a test below looks for
    // "Triggerer" in components[1].
    return P::Object("Manager", {P::Transform({0, 0, 0}, {10, 10}), manager}, {}, 901);
}

std::string ArenaLevelText(std::vector<Json> extra, bool withCamera = true)
{
    // The player is put in first and always away from the trigger; the camera can be left out to
    // test an arena without one.
    std::vector<Json> objects = {A::Player(kAway)};
    if (withCamera)
        objects.push_back(A::Camera());
    objects.insert(objects.end(), extra.begin(), extra.end());
    return P::Level(objects);
}

TriggerArena* TriggerOf()
{
    GameObject* trigger = A::Find("Trigger");
    return trigger ? trigger->GetComponent<TriggerArena>() : nullptr;
}

// Gives null once the arena has ended and its object is gone, so call it again after stepping
// instead of keeping the pointer.
ArenaManager* ManagerOf()
{
    GameObject* manager = A::Find("Manager");
    return manager ? manager->GetComponent<ArenaManager>() : nullptr;
}

// Null counts as not enabled. A false result therefore does not prove that the object exists;
// where that matters the tests check the pointer first.
bool Enabled(const GameObject* object)
{
    return object && object->IsEnabled();
}
} // namespace

// The locks stand at the centre minus and plus their offsets, always at depth 0, open at start;
// the player's touch closes them.
TEST(Arena, LocksStandBesideTheCentreAndCloseOnTouch)
{
    struct Case
    {
        glm::vec3 centre;
        float left, right;
        glm::vec3 leftAt, rightAt;
    };
    // For the first case 10 - 300 = -290 and 10 + 200 = 210, with the centre's depth of 7 dropped
    // to 0. In the second, zero offsets put both locks on the centre itself.
    const std::vector<Case> cases = {
        {{10, 20, 7}, 300, 200, {-290, 20, 0}, {210, 20, 0}},
        {{-50, 5, 20}, 0, 0, {-50, 5, 0}, {-50, 5, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.left);
        // The living enemy E1 keeps the list from being empty; without it the arena would end in
        // its first frame, before the touch.
        SteppedEngine engine("Arena.lvl",
                             ArenaLevelText({Trigger(c.centre, c.left, c.right), Manager({{"E1", 501}}), A::Enemy("E1", 501)}),
                             A::Archetypes());
        ASSERT_TRUE(engine.Started());
        engine.Step(2);
        TriggerArena* trigger = TriggerOf();
        ASSERT_NE(trigger, nullptr);
        GameObject* left = trigger->GetLeftLock();
        GameObject* right = trigger->GetRightLock();
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(A::PositionOf(left), c.leftAt);
        EXPECT_EQ(A::PositionOf(right), c.rightAt);
        EXPECT_FALSE(Enabled(left));
        EXPECT_FALSE(Enabled(right));
        // The origin is the middle of the trigger box, also in the second case, where the centre
        // lies elsewhere.
        A::MoveTo("Player", {0, 0, 0});
        engine.Step(2);
        EXPECT_TRUE(Enabled(left));
        EXPECT_TRUE(Enabled(right));
    }
}

// Two enemies beaten in one frame leave the list in that frame, each logged once; the arena ends
// the frame after: locks open, the camera asked back to following, both objects gone, and a
// touch after that finds nothing to close.
TEST(Arena, EndsTheFrameAfterItsLastEnemyLeaves)
{
    SteppedEngine engine("Arena.lvl",
                         ArenaLevelText({Trigger({0, 0, 20}, 300, 300),
                                         Manager({{"E1", 501}, {"E2", 502}, {"E3", 503}}), A::Enemy("E1", 501),
                                         A::Enemy("E2", 502), A::Enemy("E3", 503)}),
                         A::Archetypes());
    ASSERT_TRUE(engine.Started());
    engine.Step(1);
    A::MoveTo("Player", {0, 0, 0});
    engine.Step(2);
    TriggerArena* trigger = TriggerOf();
    GameObject* left = trigger->GetLeftLock();
    GameObject* right = trigger->GetRightLock();
    // Both locks must be shut here, or the later checks that they open would pass without showing
    // anything.
    ASSERT_TRUE(Enabled(left) && Enabled(right));

    // One Health lands exactly on zero and the other below it, so both values have to count as
    // beaten.
    A::HealthOf(A::Find("E1"))->mHealth = 0.0f;
    A::HealthOf(A::Find("E3"))->mHealth = -4.0f;
    engine.Step(1);
    EXPECT_EQ(ManagerOf()->GetEnemies(), std::vector<GameObject*>{A::Find("E2")});
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("E1 Enemy died").size(), 1u);
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("E3 Enemy died").size(), 1u);
    // Further frames must not log the same deaths again, and the manager has to stay while E2 is
    // still listed.
    engine.Step(3);
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("E1 Enemy died").size(), 1u);
    ASSERT_NE(ManagerOf(), nullptr);

    // The end is followed one frame at a time: the first empties the list with the locks still
    // shut, the second opens them, and by the third the manager and trigger are gone.
    A::HealthOf(A::Find("E2"))->mHealth = 0.0f;
    engine.Step(1);
    EXPECT_EQ(ManagerOf()->GetEnemyCount(), 0u);
    EXPECT_TRUE(Enabled(left) && Enabled(right));
    engine.Step(1);
    EXPECT_FALSE(Enabled(left));
    EXPECT_FALSE(Enabled(right));
    engine.Step(1);
    EXPECT_EQ(A::Find("Manager"), nullptr);
    EXPECT_EQ(A::Find("Trigger"), nullptr);
    // Leaving the list does not remove the enemy: E2 can still be found after the arena has gone.
    ASSERT_NE(A::Find("E2"), nullptr);
    GameObject* camera = A::Find("Camera");
    auto* machine = FindCameraMachine(camera);
    ASSERT_NE(machine, nullptr);
    // A machine without a current state gives an empty name, so the check fails instead of reading
    // through null.
    EXPECT_EQ(machine->mCurrentState ? machine->mCurrentState->GetName() : "", "CameraFollowStateIdle");

    // The player was still standing at the origin, so it is moved off and back to make a new
    // contact.
    A::MoveTo("Player", {kAway, 0});
    engine.Step(2);
    A::MoveTo("Player", {0, 0, 0});
    engine.Step(2);
    EXPECT_FALSE(Enabled(left));
}

// An arena whose list is empty (or holds nothing that can be found) ends in its first frame,
// before the player arrives; what it lacks costs a console line, never a crash.
TEST(Arena, EndsAtOnceWithNothingToFightAndToleratesWhatIsMissing)
{
    struct Case
    {
        const char* name;
        // The trigger comes first and the manager second; the check on the triggerer reads
        // objects[1], so keep this order in new cases.
        std::vector<Json> objects;
        bool withCamera;
        bool withBlock;
        std::string line;            // a console line expected, when not empty
        std::string assertion;       // an assertion expected, when not empty
    };
    // The first two cases end quietly. "Ghost" with uid 777 matches no object in the level, so
    // that list has an entry but nobody to fight.
    const std::vector<Case> cases = {
        {"empty list", {Trigger({0, 0, 20}, 100, 100), Manager({})}, true, true, "", ""},
        {"unresolved enemy", {Trigger({0, 0, 20}, 100, 100), Manager({{"Ghost", 777}})}, true, true, "", ""},
        {"enemy without Health",
         {Trigger({0, 0, 20}, 100, 100), Manager({{"E1", 501}}), A::Enemy("E1", 501, std::nullopt)},
         true,
         true,
         "",
         "_Health != nullptr"},
        {"no camera", {Trigger({0, 0, 20}, 100, 100), Manager({})}, false, true, "no \"Camera\"", ""},
        {"no lock archetype", {Trigger({0, 0, 20}, 100, 100), Manager({})}, true, false, "\"ArenaBlock\"", ""},
        {"no triggerer", {Trigger({0, 0, 20}, 100, 100), Manager({}, false)}, true, true, "no trigger to open", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared before the engine so that assertions raised during start are caught too, and so
        // that it is destroyed after the engine.
        AssertionRecorder assertions;
        SteppedEngine engine("Arena.lvl", ArenaLevelText(c.objects, c.withCamera), A::Archetypes(c.withBlock));
        ASSERT_TRUE(engine.Started());
        TriggerArena* trigger = TriggerOf();
        ASSERT_NE(trigger, nullptr);
        // Read before stepping, as the trigger may be gone afterwards. Without the lock archetype
        // there may be no lock at all, which Enabled accepts.
        GameObject* left = trigger->GetLeftLock();
        // The player is never moved in this test, so the end cannot come from a touch.
        engine.Step(3);
        EXPECT_EQ(A::Find("Manager"), nullptr);
        const bool triggerGone = A::Find("Trigger") == nullptr;
        // The trigger goes together with the manager only when the two are linked. In the "no
        // triggerer" case the key is missing, so the trigger must still be there.
        EXPECT_EQ(triggerGone, c.objects[1]["components"][1].contains("Triggerer"));
        EXPECT_FALSE(Enabled(left));
        // An empty line or assertion means that nothing is checked for that case, not that none
        // may appear.
        if (!c.line.empty())
        {
            EXPECT_FALSE(SteppedEngine::ConsoleLinesWith(c.line).empty());
        }
        if (!c.assertion.empty())
        {
            // The whole list is compared, so the missing Health has to be reported exactly once
            // over the start and the three frames.
            EXPECT_EQ(assertions.sExpressions, std::vector<std::string>{c.assertion});
        }
    }
}

// What is written: no base keys, the live entries with their names and uids, the triggerer when
// linked; an empty list writes the count alone. A count above what the arrays hold reads only
// what they hold.
TEST(Arena, ManagerJson)
{
    SteppedEngine engine("Arena.lvl",
                         ArenaLevelText({Trigger({0, 0, 20}, 100, 100), Manager({{"E1", 501}, {"E2", 502}}),
                                         A::Enemy("E1", 501), A::Enemy("E2", 502)}),
                         A::Archetypes());
    ASSERT_TRUE(engine.Started());
    // No frame is stepped first, so the enemies must already be resolved from their names and uids
    // by the time the engine has started.
    Json j;
    ManagerOf()->ToJson(j);
    // Whole objects are compared, so an extra key fails as well. The JSON library reads a brace
    // list as an object only when its members are all pairs led by a string, so {"E1", "E2"} stays
    // an array.
    EXPECT_EQ(j, (Json{{"Enemies", {{"Count", 2}, {"EnemyName", {"E1", "E2"}}, {"EnemyUID", {501, 502}}}},
                       {"Triggerer", {{"Name", "Trigger"}, {"UID", 900}}}}));

    // This manager belongs to no object and has no trigger, which is why "Triggerer" is absent
    // from what it writes.
    ArenaManager empty;
    Json none;
    empty.ToJson(none);
    EXPECT_EQ(none, (Json{{"Enemies", {{"Count", 0}}}}));

    ArenaManager bounded;
    // The count is the largest 32-bit unsigned value while each array holds one entry, so one
    // enemy is read.
    bounded.FromJson({{"Enemies", {{"Count", 4294967295u}, {"EnemyName", {"A"}}, {"EnemyUID", {5}}}}});
    EXPECT_EQ(bounded.GetEnemyCount(), 1u);
    // Read into the same manager on purpose: with no arrays a count of 3 yields nothing, and the
    // entry from the previous read is dropped, not kept.
    bounded.FromJson({{"Enemies", {{"Count", 3}}}});
    EXPECT_EQ(bounded.GetEnemyCount(), 0u);
}

// Inspector-side calls: a null enemy is reported and not listed; RemoveEnemy takes the first
// occurrence out and ignores what is not listed; a basic enemy gets the arena link, which the
// arena's shutdown clears again.
TEST(Arena, AddAndRemoveEnemies)
{
    // E2 has a brain but is not in the manager's list, while E1 is listed and has none; the checks
    // on the link below use this difference.
    Json basic = A::Enemy("E2", 502);
    basic["components"].push_back(P::Brain({"BasicEnemyMachine"}));
    SteppedEngine engine("Arena.lvl",
                         ArenaLevelText({Trigger({0, 0, 20}, 100, 100), Manager({{"E1", 501}}), A::Enemy("E1", 501), basic}),
                         A::Archetypes());
    ASSERT_TRUE(engine.Started());
    // Created after the start, so it holds only what the calls below report.
    AssertionRecorder assertions;
    ArenaManager* manager = ManagerOf();
    GameObject* e1 = A::Find("E1");
    GameObject* e2 = A::Find("E2");
    manager->AddEnemy(nullptr);
    EXPECT_EQ(assertions.sExpressions, std::vector<std::string>{"newEnemy != nullptr"});
    manager->AddEnemy(e2);
    // E1 is already listed from the level, and adding it again makes a second entry: the list
    // becomes E1, E2, E1. Removing E1 once then leaves E2, E1.
    manager->AddEnemy(e1);
    EXPECT_EQ(manager->GetEnemies(), (std::vector<GameObject*>{e1, e2, e1}));
    manager->RemoveEnemy(e1);
    // The player was never listed, so this call must leave the list as it is.
    manager->RemoveEnemy(A::Find("Player"));
    EXPECT_EQ(manager->GetEnemies(), (std::vector<GameObject*>{e2, e1}));

    StateMachine* machine = ArenaManager::FindLinkedMachine(e2);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(ArenaManager::GetArenaLink(machine), manager);
    // E1 is still listed here, but without a brain it has no machine to carry a link.
    EXPECT_EQ(ArenaManager::FindLinkedMachine(e1), nullptr);
    // Called directly while the enemies are still alive, so the machine pointer can be read
    // afterwards to see the link cleared.
    manager->Shutdown();
    EXPECT_EQ(ArenaManager::GetArenaLink(machine), nullptr);
}

// Every enemy kind an arena counts gets the link, and the arena's shutdown clears each one.
TEST(Arena, EveryEnemyKindIsLinkedAndLetGo)
{
    const std::vector<std::string> kinds = {"BasicEnemyMachine", "ChargerEnemyMachine", "TurretEnemyMachine",
                                            "FlyingEnemyMachine", "GasEnemyMachine"};
    // Only K0 is listed in the level, with uid 600 matching the first enemy made below. The others
    // join through AddEnemy, and K0 is added a second time there.
    std::vector<Json> objects = {Trigger({0, 0, 20}, 100, 100), Manager({{"K0", 600}})};
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        // The uids run from 600 to 604, clear of the trigger's 900 and the manager's 901.
        Json enemy = A::Enemy("K" + std::to_string(i), 600 + static_cast<uint32_t>(i));
        enemy["components"].push_back(P::Brain({kinds[i]}));
        objects.push_back(enemy);
    }
    SteppedEngine engine("Arena.lvl", ArenaLevelText(objects), A::Archetypes());
    ASSERT_TRUE(engine.Started());
    ArenaManager* manager = ManagerOf();
    // Kept aside so that each link can be read again after the shutdown without asking the manager
    // for its list.
    std::vector<StateMachine*> machines;
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        GameObject* enemy = A::Find("K" + std::to_string(i));
        ASSERT_NE(enemy, nullptr) << kinds[i];
        manager->AddEnemy(enemy);
        StateMachine* machine = ArenaManager::FindLinkedMachine(enemy);
        ASSERT_NE(machine, nullptr) << kinds[i];
        EXPECT_EQ(ArenaManager::GetArenaLink(machine), manager) << kinds[i];
        machines.push_back(machine);
    }
    // A single call has to clear all the links; the loop after it names the kind whose link was
    // left.
    manager->Shutdown();
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(ArenaManager::GetArenaLink(machines[i]), nullptr) << kinds[i];
}
