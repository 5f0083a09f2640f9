/*
 * Spawns a group of birds around the owner's position and moves that position, with the birds,
 * according to where the player is. Initialize caches the centre and records home before the birds
 * are made, since both spawning and gliding read them. Update then works through the flags:
 * nothing until detection, an approach, a locked follow, and a glide home that clears them all.
 * Birds are moved by the centre's displacement, so their spread survives, and a diving bird is
 * left out. Birds and flock hold raw pointers to each other, so whichever goes first has to
 * unlink.
 */
#include "Game/Enemies/FlockComp.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/BrainComponent.h"
#include "Engine/Console.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Platform/Random.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "FlockComp";
constexpr const char* kBirdArchetype = "FlyingEnemy";
constexpr float kLerpScale = 9.1555529e-7f;
constexpr float kLerpBase = 0.01f;

// Depth is kept apart from the centre because the distance and overlap tests are flat, while the
// approach also needs the player's z.
struct PlayerBox
{
    glm::vec2 centre{0.0f};
    glm::vec2 size{0.0f};
    float depth = 0.0f;
};

// The player's collider: its centre and world size.
bool FindPlayerBox(PlayerBox& box, GameObject*& player)
{
    player = EnemyRules::FindPlayer();
    auto* collider = player ? player->GetComponent<Collider>() : nullptr;
    if (!collider)
        return false;
    box.centre = EnemyRules::Centre(*collider);
    box.size = EnemyRules::Size(*collider);
    box.depth = collider->GetTransform().GetWorldPosition().z;
    return true;
}

// The distance from the point to the nearest point of the box is within the radius.
bool WithinRadius(const glm::vec2& point, const PlayerBox& box, float radius)
{
    // The absolute value keeps the lower corner below the upper one for a negative size, which the
    // clamp needs.
    const glm::vec2 half = glm::abs(box.size) * 0.5f;
    // A point inside the box is its own nearest point, so the distance is 0. With a box of 20 by
    // 40 at the origin, the point (25, 0) clamps to (10, 0) and is 15 away.
    const glm::vec2 nearest = glm::clamp(point, box.centre - half, box.centre + half);
    return glm::distance(point, nearest) <= radius;
}

bool JumpStarted(GameObject* player)
{
    MovementMachine* movement = EnemyRules::PlayerMachine(player);
    return movement && movement->mHasJumped;
}

float DrawLerpFactor()
{
    // The base keeps the share above zero even when the draw is 0: that gives 0.01, and a draw of
    // 10000 gives about 0.019.
    return static_cast<float>(Random::Next()) * kLerpScale + kLerpBase;
}
} // namespace

FlockComp::~FlockComp()
{
    // Birds that outlive the flock would otherwise keep a dangling mFlock. After a Shutdown the
    // list is already empty and this does nothing.
    UnlinkBirds();
}

void FlockComp::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["width_range"] = static_cast<double>(mWidthRange);
    j["height_range"] = static_cast<double>(mHeightRange);
    j["number_of_birds"] = mNumberOfBirds;
    j["detect_radius"] = static_cast<double>(mDetectRadius);
    j["minimun_distance"] = static_cast<double>(mMinimunDistance);
    j["follow_range_height"] = static_cast<double>(mFollowRangeHeight);
    j["follow_range_width"] = static_cast<double>(mFollowRangeWidth);
    j["starting_pos"] = {{"Position", {static_cast<double>(mStartingPos.x), static_cast<double>(mStartingPos.y)}}};
}

void FlockComp::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadFloat(j, "width_range", mWidthRange, kName);
    JsonFields::ReadFloat(j, "height_range", mHeightRange, kName);
    JsonFields::ReadInt(j, "number_of_birds", mNumberOfBirds, kName);
    JsonFields::ReadFloat(j, "detect_radius", mDetectRadius, kName);
    JsonFields::ReadFloat(j, "minimun_distance", mMinimunDistance, kName);
    JsonFields::ReadFloat(j, "follow_range_height", mFollowRangeHeight, kName);
    JsonFields::ReadFloat(j, "follow_range_width", mFollowRangeWidth, kName);
    auto start = j.find("starting_pos");
    // A missing key keeps the default silently; only a value of the wrong type is reported.
    if (start == j.end())
        return;
    if (!start->is_object())
    {
        Console::Instance()->Print("%s: \"starting_pos\" is not an object; the default is kept.\n", kName);
        return;
    }
    JsonFields::ReadVec2(*start, "Position", mStartingPos, kName);
}

void FlockComp::Initialize()
{
    LogicComponent::Initialize();
    mCentre = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    if (!mCentre)
        return;
    // The return glide ends here, while straying is measured from mStartingPos, so the two points
    // can differ.
    mHome = mCentre->GetWorldPosition();
    SpawnBirds();
}

void FlockComp::SpawnBirds()
{
    // Zero passes this test and spawns nothing either. In both cases the list stays empty and the
    // first Update destroys the owner.
    if (mNumberOfBirds < 0)
    {
        Console::Instance()->Print("%s: \"number_of_birds\" is %d; no birds are spawned.\n", kName, mNumberOfBirds);
        return;
    }
    Space* space = mOwner->GetSpace();
    const glm::vec3 centre = mCentre->GetWorldPosition();
    for (int32_t i = 0; i < mNumberOfBirds; ++i)
    {
        GameObject* bird = InstantiateArchetype(kBirdArchetype, space, centre);
        FlyingEnemyMachine* machine = FlyingEnemyMachine::Of(bird);
        auto* transform = bird ? bird->GetComponent<TransformComponent>() : nullptr;
        // The incomplete bird is destroyed before it is listed or linked, so nothing has to be
        // undone; the birds listed earlier stay.
        if (!machine || !transform)
        {
            Console::Instance()->Print("%s: \"%s\" gave no bird with a transform and a %s; no more are spawned.\n",
                                       kName, kBirdArchetype, FlyingEnemyMachine::kName);
            if (bird && space)
                space->DestroyObject(bird);
            return;
        }
        if (auto* skeleton = bird->GetComponent<SkeletonRenderable>())
            skeleton->SetAnimation("Flying_Idle", true);
        machine->mFlock = this;

        glm::vec3 position = transform->GetWorldPosition();
        // The flag puts the bird on one edge and PickIdleTarget then reads it to aim at the other.
        // With a width of 200, a set flag starts the bird 100 to the left and its target lies 100
        // to the right of the centre.
        machine->mSide = Random::Next() % 2 == 0;
        position.x += machine->mSide ? -mWidthRange * 0.5f : mWidthRange * 0.5f;
        position.y += DrawHeightOffset();
        transform->SetWorldPosition(position);
        PickIdleTarget(*machine);
        // The first target lies on the far edge and the side is left clear whichever edge that
        // was: a bird that starts on the right draws the left edge once more when it gets there.
        machine->mSide = false;
        mBirds.push_back(bird);
    }
}

bool FlockComp::PickIdleTarget(FlyingEnemyMachine& bird) const
{
    const glm::vec3 centre = mCentre ? mCentre->GetWorldPosition() : glm::vec3(0.0f);
    const bool right = bird.mSide;
    bird.mIdleTarget.z = centre.z;
    // With the centre at x 50 and a width of 200, the target is at 150 or -50. The flag is flipped
    // right after, so successive calls alternate between the edges.
    bird.mIdleTarget.x = centre.x + (right ? mWidthRange * 0.5f : -mWidthRange * 0.5f);
    bird.mSide = !right;
    bird.mIdleTarget.y = centre.y + DrawHeightOffset();
    bird.mIdleLerp = DrawLerpFactor();
    return right;
}

float FlockComp::DrawHeightOffset() const
{
    // rand() % 0 has no value: an area less than a unit high gives no spread.
    const int height = static_cast<int>(mHeightRange);
    if (height < 1)
        return 0.0f;
    // A height of 100 and a nonnegative draw give -50 to 49. The remainder uses the truncated
    // height but the shift uses the full one, so 100.5 gives -50.25 to 48.75.
    return static_cast<float>(Random::Next() % height) - mHeightRange * 0.5f;
}

void FlockComp::Update()
{
    // The flock lives only as long as it has birds: once the last one is removed, its object goes
    // too. Returning here also guarantees a nonempty list for the random pick further down.
    if (mBirds.empty())
    {
        if (Space* space = mOwner ? mOwner->GetSpace() : nullptr)
            space->DestroyObject(mOwner);
        return;
    }
    if (Settings::Instance()->mDebugDraw)
        DrawDebug();
    PlayerBox box;
    GameObject* player = nullptr;
    // Without a player the centre stays where it is and the flags keep their values, so the flock
    // resumes in the same phase later.
    if (!mCentre || !FindPlayerBox(box, player))
        return;
    const glm::vec3 centre = mCentre->GetWorldPosition();

    if (!mDetected)
    {
        // Detection only sets the flags; the first movement comes with the next Update.
        if (WithinRadius(glm::vec2(centre), box, mDetectRadius))
            mDetected = mApproaching = true;
        return;
    }

    // Measured from the middle of the follow area, so half of each range counts. A width of 400
    // lets the centre go 230 units sideways before it turns back.
    const bool strayed = std::abs(mStartingPos.x - centre.x) > mFollowRangeWidth * 0.5f + kStrayMargin ||
                         std::abs(mStartingPos.y - centre.y) > mFollowRangeHeight * 0.5f + kStrayMargin;
    // mReturning keeps the glide going after the centre has come back inside the margin, where
    // strayed alone would drop it.
    if (strayed || mReturning)
    {
        // Each frame covers 3 percent of what is left, so the glide slows down: from 100 units
        // away, the distance becomes 97, then 94.09.
        const glm::vec3 next = centre * (1.0f - kBlend) + mHome * kBlend;
        CarryBirds(next - centre);
        mCentre->SetWorldPosition(next);
        // Both axes must be within kArrival to count as home. Then all four flags fall, and the
        // player has to be detected afresh.
        if (std::abs(next.x - mHome.x) >= kArrival || std::abs(next.y - mHome.y) >= kArrival)
        {
            // Two boxes overlap on an axis when their centres are no further apart than half the
            // sum of their sizes: a player 20 wide and an area 400 wide touch up to 210 units.
            const bool overlapsFollowArea =
                std::abs(mStartingPos.x - box.centre.x) <= (box.size.x + mFollowRangeWidth) * 0.5f &&
                std::abs(mStartingPos.y - box.centre.y) <= (box.size.y + mFollowRangeHeight) * 0.5f;
            if (WithinRadius(glm::vec2(next), box, mDetectRadius) && overlapsFollowArea)
            {
                // The chase is taken up again, but while the centre is still beyond the margin,
                // strayed leads the next Update back into this branch.
                mApproaching = true;
                mReturning = false;
            }
            else
                mReturning = true;
        }
        else
            mDetected = mReturning = mApproaching = mFollowing = false;
        return;
    }

    if (!mApproaching && !mFollowing)
        return;
    glm::vec3 current = centre;
    if (!mFollowing)
    {
        // The approach includes the player's depth, so the centre's z closes in on it as well; the
        // follow step below keeps the z reached here.
        const glm::vec3 target(box.centre.x, box.centre.y + mMinimunDistance, box.depth);
        const glm::vec3 next = target * kBlend + current * (1.0f - kBlend);
        CarryBirds(next - current);
        mCentre->SetWorldPosition(next);
        if (std::abs(next.x - target.x) >= kArrival || std::abs(next.y - target.y) >= kArrival)
            return;
        // Following starts in the same frame, from the place just reached. Without updating
        // current, the step below would include the approach movement again.
        mFollowing = true;
        current = next;
    }

    // Sideways the centre closes a tenth of the gap per frame, from 0 to 10 for a player at 100,
    // while its height is locked to the player's.
    const glm::vec3 next(current.x * 0.9f + box.centre.x * 0.1f, box.centre.y + mMinimunDistance, current.z);
    const float dx = next.x - current.x;
    const float dy = next.y - current.y;
    // Under a jump, birds far from the player follow it up less; a flock without width is not
    // spread out, so nothing is lessened.
    const bool attenuate = mWidthRange > 0.0f && JumpStarted(player);
    for (GameObject* bird : mBirds)
    {
        FlyingEnemyMachine* machine = FlyingEnemyMachine::Of(bird);
        auto* transform = bird->GetComponent<TransformComponent>();
        // A diving bird is placed by its own state, so a group step would pull it off its circle.
        if (!machine || !transform || machine->mAttacker)
            continue;
        glm::vec3 position = transform->GetWorldPosition();
        // With a width of 200 and a rise of 8, a bird 50 units from the player rises 4, one right
        // at the player the full 8, and one 100 units away not at all.
        const float step = attenuate ? dy * (1.0f - std::abs(box.centre.x - position.x) * 2.0f / mWidthRange) : dy;
        transform->SetWorldPosition({position.x + dx, position.y + step, current.z});
        // The idle target takes the same step as the bird; otherwise the bird would drift back
        // toward where the flock used to be.
        machine->mIdleTarget = {machine->mIdleTarget.x + dx, machine->mIdleTarget.y + step, current.z};
    }
    mCentre->SetWorldPosition(next);

    // The token is handed out only while following, after the birds were moved, so the chosen bird
    // still took part in this frame's step.
    if (mAttackToken)
    {
        const size_t pick = static_cast<size_t>(Random::Next()) % mBirds.size();
        if (FlyingEnemyMachine* machine = FlyingEnemyMachine::Of(mBirds[pick]))
            machine->mAttacker = true;
        // Clearing the token keeps later frames from picking a second attacker until it is set
        // again.
        mAttackToken = false;
    }
}

// Callers pass the displacement of the centre and move the centre themselves.
void FlockComp::CarryBirds(const glm::vec3& step)
{
    for (GameObject* bird : mBirds)
    {
        FlyingEnemyMachine* machine = FlyingEnemyMachine::Of(bird);
        auto* transform = bird->GetComponent<TransformComponent>();
        if (!machine || !transform || machine->mAttacker)
            continue;
        transform->SetWorldPosition(transform->GetWorldPosition() + step);
        // Shifting both by the same amount leaves the bird's remaining way to its target
        // unchanged.
        machine->mIdleTarget += step;
    }
}

void FlockComp::DrawDebug() const
{
    Space* first = Scene::Instance()->GetFirstSpace();
    if (!first || !mCentre)
        return;
    const glm::vec4 cyan(0.0f, 1.0f, 1.0f, 1.0f);
    const glm::vec3 centre = mCentre->GetWorldPosition();
    first->DrawDebugBox(centre, static_cast<int32_t>(mWidthRange), static_cast<int32_t>(mHeightRange), cyan);
    first->DrawDebugBox(glm::vec3(mStartingPos, 0.0f), static_cast<int32_t>(mFollowRangeWidth),
                        static_cast<int32_t>(mFollowRangeHeight), cyan);
    first->DrawDebugCircle(centre, mDetectRadius, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    first->DrawDebugCircle(glm::vec3(mStartingPos, 0.0f), 5.0f, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    for (GameObject* bird : mBirds)
        if (FlyingEnemyMachine* machine = FlyingEnemyMachine::Of(bird))
            first->DrawDebugCircle(glm::vec3(glm::vec2(machine->mIdleTarget), 0.0f), 10.0f,
                                   glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
}

void FlockComp::Shutdown()
{
    LogicComponent::Shutdown();
    UnlinkBirds();
}

void FlockComp::UnlinkBirds()
{
    // Each bird forgets the flock before the list is cleared, so its own later shutdown does not
    // call back into this object.
    for (GameObject* bird : mBirds)
        if (FlyingEnemyMachine* machine = FlyingEnemyMachine::Of(bird))
            machine->ForgetFlock();
    mBirds.clear();
}

// The count falls along with the list, so saving or cloning afterwards sees the reduced number.
// The token returns whichever listed bird left, attacker or not, so the next follow step can pick
// again.
bool FlockComp::RemoveBird(GameObject* bird)
{
    auto it = std::find(mBirds.begin(), mBirds.end(), bird);
    if (it == mBirds.end())
        return false;
    mBirds.erase(it);
    --mNumberOfBirds;
    mAttackToken = true;
    return true;
}

bool FlockComp::HasBird(const GameObject* bird) const
{
    return std::find(mBirds.begin(), mBirds.end(), bird) != mBirds.end();
}

IComp* FlockComp::CloneComponent() const
{
    // The bird list, centre, home and phase flags are not copied: the copy gets its own from
    // Initialize, and sharing the list would have two flocks unlinking the same birds.
    auto* copy = Factory::Instance()->Create<FlockComp>();
    copy->mWidthRange = mWidthRange;
    copy->mHeightRange = mHeightRange;
    copy->mNumberOfBirds = mNumberOfBirds;
    copy->mDetectRadius = mDetectRadius;
    copy->mMinimunDistance = mMinimunDistance;
    copy->mFollowRangeHeight = mFollowRangeHeight;
    copy->mFollowRangeWidth = mFollowRangeWidth;
    copy->mStartingPos = mStartingPos;
    copy->mAttackToken = mAttackToken;
    return copy;
}

bool FlockComp::Edit()
{
    DrawDebug();
    bool ended = false;
    ImGui::DragInt("Number of birds", &mNumberOfBirds, 1.0f, 1, 10);
    // ImGui answers this for the last widget submitted, so it has to be asked before the next one
    // is drawn.
    const bool countEnded = ImGui::IsItemDeactivatedAfterEdit();
    auto drag = [&ended](const char* label, float* value, float low, float high) {
        ImGui::DragFloat(label, value, 1.0f, low, high);
        ended |= ImGui::IsItemDeactivatedAfterEdit();
    };
    drag("Width range", &mWidthRange, 1.0f, 1000.0f);
    // Equal limits of 0 mean no limits to ImGui.
    drag("Height range", &mHeightRange, 0.0f, 0.0f);
    drag("Detect radius", &mDetectRadius, 0.0f, 0.0f);
    drag("Minimun distance", &mMinimunDistance, 0.0f, 0.0f);
    drag("Follow range height", &mFollowRangeHeight, 0.0f, 0.0f);
    drag("Follow range width", &mFollowRangeWidth, 0.0f, 0.0f);
    ImGui::Columns(2);
    drag("X", &mStartingPos.x, 0.0f, 0.0f);
    ImGui::NextColumn();
    drag("Y", &mStartingPos.y, 0.0f, 0.0f);
    ImGui::Columns(1);
    // True only in the frame an edit is finished, not during the drag, so one drag counts as one
    // change.
    return ended || countEnded;
}
