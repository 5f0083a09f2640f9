/*
 * Checks the numbers behind combat: how health moves under damage and healing, how a hitbox gets
 * its values from JSON or a template, what the player's hits send to the camera and the meter, and
 * how the player's health becomes a purification chance. Rules that need no scene run on bare
 * components through tables of cases. The rest start a level with PlayerRig and call the contact
 * handlers or write the health directly, without stepping frames in between.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/PurificationChance.h"
#include "Game/Player/ShotReceiver.h"
#include "Support/PlayerRig.h"

// Damage has no floor (10 - 15 gives -5), and a negative amount does not heal. Healing stops at
// 100 (90 + 30 gives 100) but never lowers a health that is already higher, so 120 stays 120. Only
// damage respects can_get_damaged.
TEST(HealthTest, DamageAndHealTable)
{
    struct Case
    {
        const char* what;
        float health;
        bool canBeDamaged;
        bool heal; // else damage
        float amount;
        float expected;
    };
    const std::vector<Case> cases = {
        {"damage", 50, true, false, 15, 35},
        {"below zero", 10, true, false, 15, -5},
        {"negative damage", 10, true, false, -5, 10},
        {"zero damage", 10, true, false, 0, 10},
        {"immune", 10, false, false, 15, 10},
        {"heal", 50, true, true, 30, 80},
        {"heal capped", 90, true, true, 30, 100},
        {"heal at 100", 100, true, true, 30, 100},
        {"heal above 100", 120, true, true, 30, 120},
        {"heal while immune", 50, false, true, 10, 60},
    };
    for (const Case& c : cases)
    {
        Health health;
        health.mHealth = c.health;
        health.can_get_damaged = c.canBeDamaged;
        if (c.heal)
            health.Heal(c.amount);
        else
            health.Damage(c.amount);
        EXPECT_FLOAT_EQ(health.GetHealth(), c.expected) << c.what;
    }
}

TEST(HealthTest, JsonHasOnlyItsKeysAndTheCloneCanBeDamaged)
{
    Factory::Instance()->RegisterAll();
    Health health;
    health.FromJson({{"mHealth", 42.5}, {"can_get_damaged", false}, {"name", "Renamed"}});
    EXPECT_FLOAT_EQ(health.mHealth, 42.5f);
    EXPECT_FALSE(health.can_get_damaged);
    EXPECT_EQ(health.GetName(), "Health") << "no base keys are read";
    nlohmann::json written;
    health.ToJson(written);
    // Compares the whole object, so an extra key such as a name would fail here as well as a wrong
    // value.
    EXPECT_EQ(written, nlohmann::json({{"mHealth", 42.5}, {"can_get_damaged", false}}));

    IComp* clone = health.CloneComponent();
    auto* copy = dynamic_cast<Health*>(clone);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->mHealth, 42.5f);
    // The source was set to false above, so this shows that a clone copies the amount of health
    // but starts with its own default for the immunity.
    EXPECT_TRUE(copy->can_get_damaged);
    delete clone;

    // A wrong type costs one line naming the component and the key; the rest is read.
    Health typed;
    typed.FromJson({{"mHealth", "lots"}, {"can_get_damaged", false}});
    // 10 is the default health, which a value of the wrong type leaves in place.
    EXPECT_FLOAT_EQ(typed.mHealth, 10.0f);
    EXPECT_FALSE(typed.can_get_damaged);
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("Health: \"mHealth\"").size(), 1u);
}

TEST(HitboxTest, JsonAndTemplates)
{
    struct Case
    {
        const char* what;
        nlohmann::json in;
        float damage;
        bool enemy;
        bool knockback;
        float time, speed;
        bool templated;
    };
    // Kinds 1 to 6 overwrite the damage read from the JSON: the charger row reads 5 and ends at
    // 20. Kinds 0 and 9 match no template and keep what was read, yet Enemy still becomes true, so
    // mTemplated alone sets it. In the last row 2.5 is refused as a kind, while Enemy, a valid key
    // beside two bad ones, is still read.
    const std::vector<Case> cases = {
        {"plain", {{"Damage", 5.0}, {"Knocback", true}, {"KnockbackTime", 0.5}, {"KnockbackSpeed", 30.0}}, 5, false, true, 0.5f, 30, false},
        {"charger template replaces the saved values", {{"mTemplated", true}, {"mTemplate", 3}, {"Damage", 5.0}}, 20, true, false, 0, 0, true},
        {"basic", {{"mTemplated", true}, {"mTemplate", 1}}, 19, true, false, 1.0f, 100, true},
        {"bullet", {{"mTemplated", true}, {"mTemplate", 2}}, 15, true, false, 0, 0, true},
        {"flying", {{"mTemplated", true}, {"mTemplate", 4}}, 10, true, false, 0, 0, true},
        {"gas enemy", {{"mTemplated", true}, {"mTemplate", 5}}, 10, true, false, 0, 0, true},
        {"gas cloud", {{"mTemplated", true}, {"mTemplate", 6}}, 25, true, false, 0, 0, true},
        {"kind 0 keeps its values", {{"mTemplated", true}, {"mTemplate", 0}, {"Damage", 7.0}, {"Knocback", true}}, 7, true, true, 0, 0, true},
        {"kind 9 keeps its values", {{"mTemplated", true}, {"mTemplate", 9}, {"Damage", 7.0}}, 7, true, false, 0, 0, true},
        {"not templated: the kind is only stored", {{"mTemplate", 3}, {"Damage", 7.0}}, 7, false, false, 0, 0, false},
        {"wrong type kept, rest read", {{"Damage", "high"}, {"Enemy", true}, {"mTemplate", 2.5}}, 0, true, false, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Hitbox hitbox;
        hitbox.FromJson(c.in);
        EXPECT_FLOAT_EQ(hitbox.Damage, c.damage);
        EXPECT_EQ(hitbox.Enemy, c.enemy);
        EXPECT_EQ(hitbox.Knocback, c.knockback);
        EXPECT_FLOAT_EQ(hitbox.KnockbackTime, c.time);
        EXPECT_FLOAT_EQ(hitbox.KnockbackSpeed, c.speed);
        EXPECT_EQ(hitbox.mTemplated, c.templated);
    }
    // Counted once after all the rows, so a row with valid values that logged a complaint about
    // these keys would raise the total above 1.
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("Hitbox: \"Damage\"").size(), 1u);
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("Hitbox: \"mTemplate\"").size(), 1u);

    Hitbox written;
    written.FromJson({{"mTemplated", true}, {"mTemplate", 3}, {"Damage", 5.0}});
    nlohmann::json j;
    written.ToJson(j);
    // Saving writes the values in effect, not those read: Damage was 5 in the input and comes out
    // as the template's 20.
    EXPECT_EQ(j, nlohmann::json({{"Damage", 20.0}, {"Knocback", false}, {"Enemy", true}, {"KnockbackTime", 0.0},
                                 {"KnockbackSpeed", 0.0}, {"mTemplated", true}, {"mTemplate", 3}}));
}

TEST(HitboxTest, EnablingClearsTheCutFlagsAndClonesCopyTheSavedFields)
{
    Factory::Instance()->RegisterAll();
    Hitbox hitbox;
    hitbox.FromJson({{"mTemplated", true}, {"mTemplate", 1}});
    for (bool value : {false, true})
    {
        // Set again on each pass, because the first pass clears two of the three. Disabling clears
        // the cut flags just as enabling does, and mGroundSlam survives both.
        hitbox.mDamageCut = hitbox.mNoDamageCut = hitbox.mGroundSlam = true;
        hitbox.SetEnabled(value);
        EXPECT_EQ(hitbox.IsEnabled(), value);
        EXPECT_FALSE(hitbox.mDamageCut);
        EXPECT_FALSE(hitbox.mNoDamageCut);
        EXPECT_TRUE(hitbox.mGroundSlam);
    }
    IComp* clone = hitbox.CloneComponent();
    auto* copy = dynamic_cast<Hitbox*>(clone);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->Damage, 19.0f);
    EXPECT_TRUE(copy->Enemy);
    EXPECT_FLOAT_EQ(copy->KnockbackTime, 1.0f);
    EXPECT_FLOAT_EQ(copy->KnockbackSpeed, 100.0f);
    EXPECT_TRUE(copy->mTemplated);
    EXPECT_EQ(copy->mTemplate, 1);
    // mGroundSlam is still true on the source here, so false shows that the clone leaves out state
    // that is not saved.
    EXPECT_FALSE(copy->mGroundSlam);
    delete clone;

    ShotReceiver receiver;
    EXPECT_FALSE(receiver.IsHit());
    receiver.SetHit(true);
    EXPECT_TRUE(receiver.IsHit());
}

// The player's attack hitbox touching enemies: one shake request and +1 on the meter each; an
// enemy hitbox or a touch of something else does nothing.
TEST(HitboxTest, PlayerHitboxOnAnEnemyShakesAndFeedsTheMeter)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    MovementMachine* machine = PlayerRig::Machine();
    ASSERT_NE(machine, nullptr);
    Hitbox* attack = machine->mAttackHitbox;
    ASSERT_NE(attack, nullptr);
    ASSERT_NE(attack->mCameraMachine, nullptr);
    GameObject* enemy = SteppedEngine::Find("Enemy");
    GameObject* wall = SteppedEngine::Find("Wall");
    CallBars* meter = PlayerRig::Meter();
    CameraMachine* camera = attack->mCameraMachine;

    // The 6.0f and 0.5f given here are the numbers expected below as the shake's intensity and
    // duration.
    machine->ActivateAttackHitbox({0, 0, 0}, {50, 15}, 6.0f, {10.0f, 0.5f});
    // The wall comes first, while the meter and the effect list are still untouched, so any
    // reaction to it would be visible.
    attack->OnCollisionStarted(wall);
    EXPECT_FLOAT_EQ(meter->GetTarget(), 0.0f);
    EXPECT_TRUE(camera->mEffects.empty());

    attack->OnCollisionStarted(enemy);
    ASSERT_EQ(camera->mEffects.size(), 1u);
    EXPECT_EQ(camera->mEffects[0].mType, 1);
    EXPECT_FLOAT_EQ(camera->mEffects[0].mDuration, 0.5f);
    EXPECT_FLOAT_EQ(camera->mEffects[0].mIntensity, 6.0f);
    EXPECT_FLOAT_EQ(meter->GetTarget(), 1.0f);
    // A second contact with the same enemy counts again, taking the meter from 1 to 2; the handler
    // keeps no list of enemies already hit.
    attack->OnCollisionStarted(enemy);
    EXPECT_FLOAT_EQ(meter->GetTarget(), 2.0f);

    Hitbox* enemyHitbox = enemy->GetComponent<Hitbox>();
    ASSERT_TRUE(enemyHitbox->Enemy);
    // Same touched object as before, but this hitbox has Enemy set, so the meter must stay at 2.
    enemyHitbox->OnCollisionStarted(enemy);
    EXPECT_FLOAT_EQ(meter->GetTarget(), 2.0f);
}

TEST(PurificationChanceTest, FromThePlayersHealth)
{
    struct Case
    {
        float health;
        int chance;
    };
    // The chance is 100 less the health without its fraction, and at most 90. Health 50.7 counts
    // as 50 and gives 50, where cutting the fraction after subtracting would give 49. Health -5
    // would give 105 and is held at 90.
    const std::vector<Case> cases = {{100, 0}, {50.7f, 50}, {11, 89}, {10.5f, 90}, {10, 90}, {0, 90}, {-5, 90}};
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    for (const Case& c : cases)
    {
        PlayerRig::PlayerHealth()->mHealth = c.health;
        EXPECT_EQ(GetPurificationChance(), c.chance) << c.health;
    }
}

TEST(PurificationChanceTest, WithoutPlayerOrHealth)
{
    // Covers both ways of having no health to read: no player at all, and a player without the
    // component. Both give 100, which is above the 90 that a living or dead player can reach.
    for (bool withPlayer : {false, true})
    {
        PlayerRig rig([&](nlohmann::json& level) {
            if (!withPlayer)
            {
                PlayerRig::RemoveObject(level, "Player");
                // Without this return the code below would search for the player just removed and
                // dereference the result.
                return;
            }
            nlohmann::json& components = (*PlayerRig::FindObject(level, "Player"))["components"];
            for (auto it = components.begin(); it != components.end(); ++it)
                if ((*it)["_type"] == "Health")
                {
                    components.erase(it);
                    // Erasing invalidates the iterator, so the loop has to end here and not
                    // advance.
                    break;
                }
        });
        ASSERT_TRUE(rig.Started());
        EXPECT_EQ(GetPurificationChance(), 100) << withPlayer;
    }
}
