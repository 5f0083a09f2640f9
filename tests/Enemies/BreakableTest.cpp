#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Game/Enemies/Breakable.h"
#include "Game/Player/ShotReceiver.h"
#include "Support/EnemyRig.h"

namespace
{
using json = nlohmann::json;

json Crate(bool withReceiver)
{
    json components = {EnemyRig::Transform(2001, 200.0f, -60.0f, 40.0f, 40.0f), EnemyRig::Component("Renderable", 2002),
                       EnemyRig::Component("Breakable", 2003)};
    if (withReceiver)
        components.push_back(EnemyRig::Component("ShotReceiver", 2004));
    return EnemyRig::Object("Crate", 2000, components, {"Shootable"});
}
} // namespace

// Shot: gone by the end of the frame; without a ShotReceiver it stays.
TEST(BreakableTest, ShotObjectIsGoneAfterAFrame)
{
    for (const bool withReceiver : {true, false})
    {
        SCOPED_TRACE(withReceiver);
        EnemyRig rig(std::vector<json>{Crate(withReceiver)});
        ASSERT_TRUE(rig.Started());
        GameObject* crate = EnemyRig::Find("Crate");
        ASSERT_NE(crate, nullptr);
        json written;
        crate->GetComponent<Breakable>()->ToJson(written);
        EXPECT_EQ(written.size(), 3u) << written.dump(); // name, enabled, mUID
        if (auto* receiver = crate->GetComponent<ShotReceiver>())
            receiver->SetHit(true);
        rig.Step();
        EXPECT_EQ(EnemyRig::Find("Crate") == nullptr, withReceiver);
        rig.Step(); // the flag stays set: nothing more happens
        EXPECT_EQ(EnemyRig::Find("Crate") == nullptr, withReceiver);
    }
}
