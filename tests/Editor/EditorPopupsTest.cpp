/*
 * Checks what the editor's popups show and store for camera speeds, window resolutions and
 * collision policies. The camera fields are drawn in ImGui frames and typed into, while the
 * resolution and policy helpers are called directly. Settings and the collision table are
 * singletons, so the fixture deletes them after each test to keep values from leaking into the
 * next.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Core/Singleton.h"
#include "Editor/EditorPopups.h"
#include "Engine/Settings.h"
#include "Physics/CollisionPolicy.h"
#include "Physics/CollisionTable.h"
#include "Support/InspectorFrames.h"

namespace
{
class EditorPopupsTest : public ::testing::Test
{
protected:
    void TearDown() override { DeleteAllSingletons(); }
};

// What a designer types into the camera menu's speed fields is held to their ranges; the rotate
// speed is shown 333.33 times larger than it is stored.
TEST_F(EditorPopupsTest, CameraSpeedFieldsClampWhatIsTyped)
{
    struct Case
    {
        const char* field;
        std::function<bool()> draw;
        // A pointer to member lets one loop body check either speed.
        float Settings::*stored;
        const char* typed;
        // In stored units, unlike the typed text, which is in shown units.
        float expected;
    };
    // Each field gets a value above its range, one below and one inside. For rotation, 50 is cut
    // to about 20 shown, stored as 0.06; 0.5 is raised to about 1, stored as 0.003; 10 passes as
    // 0.03.
    const Case cases[] = {
        {"move", CameraMoveVelocityField, &Settings::mCameraMoveSpeed, "500", 150.0f},
        {"move", CameraMoveVelocityField, &Settings::mCameraMoveSpeed, "0", 1.0f},
        {"move", CameraMoveVelocityField, &Settings::mCameraMoveSpeed, "42", 42.0f},
        {"rotate", CameraRotateVelocityField, &Settings::mCameraRotateSpeed, "50", 0.06f},
        {"rotate", CameraRotateVelocityField, &Settings::mCameraRotateSpeed, "0.5", 0.003f},
        {"rotate", CameraRotateVelocityField, &Settings::mCameraRotateSpeed, "10", 0.03f},
    };
    for (const Case& c : cases)
    {
        Settings* settings = Settings::Instance();
        // Both speeds are reset for every row, since the previous row left its typed value in the
        // same singleton.
        settings->mCameraMoveSpeed = 5.0f;
        settings->mCameraRotateSpeed = 0.03f;
        InspectorFrames frames(c.draw);
        frames.Frame();
        EXPECT_FLOAT_EQ(settings->*c.stored, c.field == std::string("move") ? 5.0f : 0.03f)
            << "drawing alone keeps the value";
        frames.TypeIntoLastItem(c.typed);
        EXPECT_NEAR(settings->*c.stored, c.expected, 1e-6f) << c.field << " " << c.typed;
    }
    EXPECT_FLOAT_EQ(ShownRotateSpeed(0.03f), 10.0f);
}

TEST_F(EditorPopupsTest, ResolutionsPreviewTheStoredSizeWhenItIsNotListed)
{
    struct Case
    {
        glm::vec2 size;
        // Position in the resolution list, or -1 for a size that is not in it; the preview then
        // falls back to the size itself, even for 0x0.
        int32_t index;
        const char* preview;
    };
    for (const Case& c : {Case{{1280, 720}, 0, "1280x720"}, Case{{1920, 1080}, 2, "1920x1080"},
                          Case{{1366, 768}, -1, "1366x768"}, Case{{0, 0}, -1, "0x0"}})
    {
        EXPECT_EQ(ResolutionIndex(c.size), c.index) << c.preview;
        EXPECT_EQ(ResolutionPreview(ResolutionIndex(c.size), c.size), c.preview);
    }
}

// A | B is B | A: the two cells of a pair show one policy. A pair without a stored policy, or with
// a value the collision pass treats as Resolve, previews "Resolve".
TEST_F(EditorPopupsTest, CollisionCellsOfAPairShareTheirPolicy)
{
    CollisionTable* table = CollisionTable::Instance();
    table->CreateGroup("A");
    table->CreateGroup("B");
    const int32_t a = table->FindGroupId("A"), b = table->FindGroupId("B");
    // Both ids must be positive before they are combined into a key below.
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    ChoosePolicy(a, b, CollisionPolicy::Ignore);
    EXPECT_STREQ(PolicyName(table->GetPolicy(b, a)), "Ignore");
    ChoosePolicy(b, a, CollisionPolicy::DetectButNotResolve);
    EXPECT_STREQ(PolicyName(table->GetPolicy(a, b)), "DetectButNotResolve");
    // The key is the bitwise OR of the ids, so both orders reach one entry: ids 1 and 2 would give
    // 3 either way.
    EXPECT_EQ(table->mPolicies.count(a | b), 1u);

    // A group paired with itself has its own id as key. Erasing that entry sets up the case of a
    // pair without a stored policy.
    table->mPolicies.erase(a | a);
    EXPECT_STREQ(PolicyName(table->GetPolicy(a, a)), "Resolve");
    for (int32_t odd : {0, 4, -1})
        EXPECT_STREQ(PolicyName(odd), "Resolve") << odd;
}
} // namespace
