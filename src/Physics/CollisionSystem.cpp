#include "Physics/CollisionSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <chrono>
#include <typeinfo>
#include <limits>
#include <string>

#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Engine/ThreadPool.h"
#include "Physics/Collider.h"
#include "Physics/CollisionPolicy.h"
#include "Physics/CollisionTable.h"
#include "Physics/PhysicSystem.h"
#include "Physics/RigidBody.h"
#include "Physics/ShapeTests.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// How far (a share of its size) a walking collider may move before its candidates are found again.
constexpr float kQueryMargin = 0.4f;
constexpr uint32_t kCollidersPerHelper = 256;
// How far (a share of its size) a collider may move before it is filed again in the grid.
constexpr float kFilingMargin = 0.4f;
// The grid cell as a share of the mean filed size of a collider: most lie in one to four cells.
constexpr double kCellShare = 1.0;
constexpr uint32_t kNoNode = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kNoEntry = std::numeric_limits<uint32_t>::max();
// The islands give each collider room for what it may move in the frame along each axis: this
// share of its size, and its last step's move this many times over. Any split of the colliders
// gives the single-thread result (a shared iteration in which two islands came within reach of
// each other is undone); one that leaves that room is seldom undone.
constexpr float kIslandRoom = 0.005f;
constexpr float kIslandSpeed = 2.0f;
// How often one iteration is walked again in islands, joined where they met, before it runs on
// one thread.
constexpr int kMostIslandTries = 3;
// Frames the threaded setting runs the cheaper way, shared or on one thread, before the other is
// tried again: at first and at most when the chosen way's time has moved this far from what it
// was when chosen (the scene or the machine changed), and in any case.
constexpr uint32_t kShareRetry = 30;
constexpr uint32_t kMostShareRetry = 240;
constexpr double kShareDrift = 1.25;
// Frames a way is tried for, and how far the way not chosen loses in its first frame for its
// trial to end there.
constexpr uint32_t kTrialFrames = 3;
constexpr double kLostByFar = 1.2;
// A shared pass leaves the frame's objects in the workers' caches, and the frame's work after it
// pays for that: sharing is chosen when the pass takes at most this share of its one-thread time.
constexpr double kSharedAtMost = 0.9;
// World records are compared as bytes: they must have no padding.
static_assert(sizeof(TransformData) == 7 * sizeof(float), "TransformData is padded");

bool IsKnownShape(int32_t shape)
{
    return shape == AABB || shape == CIRCLE || shape == OBB;
}

bool Ended(const CollisionContact& c)
{
    return c.a == nullptr;
}

void End(CollisionContact& c)
{
    c.a = c.b = nullptr;
}

bool Names(const CollisionContact& c, const GameObject* object)
{
    return !Ended(c) && (c.a == object || c.b == object);
}

} // namespace

namespace
{
// Both orders of a pair give one key.
std::pair<GameObject*, GameObject*> KeyOf(GameObject* a, GameObject* b)
{
    return std::less<GameObject*>()(a, b) ? std::make_pair(a, b) : std::make_pair(b, a);
}
} // namespace

void CollisionSystem::PairTable::Reset(size_t expected)
{
    size_t capacity = 64;
    while (capacity < expected * 2)
        capacity <<= 1;
    mUsed = 0;
    // The same room again (the usual frame): the slots of older stamps are free.
    if (mSlots.size() == capacity && mStamp < std::numeric_limits<uint32_t>::max())
    {
        ++mStamp;
        return;
    }
    mSlots.assign(capacity, Slot());
    mStamp = 1;
}

// Asked for every pair a pass finds and every contact it announces: inline, and growing kept apart.
inline size_t CollisionSystem::PairTable::HomeOf(GameObject* a, GameObject* b) const
{
    const uint64_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    uint64_t h = x * 0x9E3779B97F4A7C15ull ^ (y + 0x7F4A7C159E3779B9ull + (x << 6) + (x >> 2));
    h ^= h >> 29;
    return static_cast<size_t>(h) & (mSlots.size() - 1);
}

inline size_t CollisionSystem::PairTable::SlotOf(GameObject* a, GameObject* b) const
{
    const size_t mask = mSlots.size() - 1;
    size_t i = HomeOf(a, b);
    while (mSlots[i].mStamp == mStamp && !(mSlots[i].mA == a && mSlots[i].mB == b))
        i = (i + 1) & mask;
    return i;
}

[[gnu::noinline]] void CollisionSystem::PairTable::Rehash(size_t expected)
{
    std::vector<Slot> old;
    old.swap(mSlots);
    const uint32_t stamp = mStamp;
    Reset(expected);
    for (const Slot& slot : old)
        if (slot.mStamp == stamp)
            Insert(slot.mA, slot.mB, slot.mValue);
}

bool CollisionSystem::PairTable::Insert(GameObject* a, GameObject* b, uint32_t value)
{
    if (mSlots.empty() || (mUsed + 1) * 2 > mSlots.size())
        Rehash(std::max<size_t>(mUsed + 1, mSlots.size()));
    const auto [first, second] = KeyOf(a, b);
    Slot& slot = mSlots[SlotOf(first, second)];
    if (slot.mStamp == mStamp)
        return false;
    slot = {first, second, value, mStamp};
    ++mUsed;
    return true;
}

void CollisionSystem::PairTable::Reserve(size_t more)
{
    if ((mUsed + more) * 2 > mSlots.size())
        Rehash(mUsed + more);
}

void CollisionSystem::PairTable::InsertNew(GameObject* a, GameObject* b, uint32_t value)
{
    // A slot is taken by whoever first gives it this table's stamp; only the taker writes the rest.
    const auto [first, second] = KeyOf(a, b);
    const size_t mask = mSlots.size() - 1;
    for (size_t i = HomeOf(first, second);; i = (i + 1) & mask)
    {
        Slot& slot = mSlots[i];
        uint32_t seen = __atomic_load_n(&slot.mStamp, __ATOMIC_RELAXED);
        if (seen != mStamp &&
            __atomic_compare_exchange_n(&slot.mStamp, &seen, mStamp, false, __ATOMIC_RELAXED, __ATOMIC_RELAXED))
        {
            slot.mA = first;
            slot.mB = second;
            slot.mValue = value;
            return;
        }
    }
}

inline void CollisionSystem::PairTable::Prefetch(GameObject* a, GameObject* b) const
{
    if (mSlots.empty())
        return;
    const auto [first, second] = KeyOf(a, b);
    __builtin_prefetch(&mSlots[HomeOf(first, second)]);
}

const uint32_t* CollisionSystem::PairTable::Find(GameObject* a, GameObject* b) const
{
    if (mSlots.empty())
        return nullptr;
    const auto [first, second] = KeyOf(a, b);
    const Slot& slot = mSlots[SlotOf(first, second)];
    return slot.mStamp == mStamp ? &slot.mValue : nullptr;
}

// --- lists -----------------------------------------------------------------------------------------

bool CollisionSystem::Initialize()
{
    mIterations = 3;
    mHandlers = {nullptr, BoxVsBox, CircleVsCircle, BoxVsCircle, OrientedBoxVsBox, OrientedBoxVsBox, OrientedBoxVsCircle};
    FillFromSpaces();
    mWasPartitioned = false;
    return true;
}

void CollisionSystem::FillFromSpaces()
{
    ClearLists();
    for (Space* space : Scene::Instance()->GetSpaces())
        mColliders[space->GetUID()] = &space->GetComponentsByType("Collider");
    for (auto& [uid, list] : mColliders)
        for (IComp* component : *list)
        {
            auto* collider = dynamic_cast<Collider*>(component);
            if (!collider || !collider->mRigidBody)
                continue;
            (collider->mRigidBody->InvMass != 0.0f ? mDynamicColliders : mStaticColliders).push_back(collider);
        }
}

void CollisionSystem::ClearLists()
{
    mColliders.clear();
    mAllColliders.clear();
    mDynamicColliders.clear();
    mStaticColliders.clear();
}

void CollisionSystem::Clear()
{
    mColliders.clear();
    mAllColliders.clear(); // it would point at the colliders of a level that is gone
    mDynamicColliders.clear();
    mStaticColliders.clear();
    mPreviousContacts.clear();
    mCurrentContacts.clear();
    mCurrentPairs.Reset(0);
    mGridKeepable = false;
    // Another level: both ways are measured again.
    mSharedTimes = mInPlaceTimes = FrameTimes{};
    mChosenSeconds = 0.0;
    mFramesSinceTried = 0;
    mRetryAfter = kShareRetry;
    mTrialLeft = 0;
    mTrying = false;
}

void CollisionSystem::RebuildLists()
{
    ClearLists();
    mActiveObjects.clear();
    for (Space* space : Scene::Instance()->GetSpaces())
        for (const auto& [uid, object] : space->GetActiveEntries())
            mActiveObjects.push_back(object);
    const uint32_t count = static_cast<uint32_t>(mActiveObjects.size());
    if (!Shares(count))
    {
        mOnlyColliders = GatherColliders(0, count, mAllColliders, mDynamicColliders, mStaticColliders);
        return;
    }
    // An object's lookup writes only what the object keeps: chunks of objects on the pool, their
    // lists joined in order.
    const uint32_t helpers = static_cast<uint32_t>(ThreadPool::Instance()->WorkerCount());
    const uint32_t chunks = 4 * (helpers + 1);
    if (mGatheredChunks.size() < chunks)
        mGatheredChunks.resize(chunks);
    auto gather = [this](uint32_t begin, uint32_t end, uint32_t chunk, uint32_t) {
        GatheredColliders& gathered = mGatheredChunks[chunk];
        gathered.mAll.clear();
        gathered.mDynamic.clear();
        gathered.mStatic.clear();
        gathered.mOnlyColliders = GatherColliders(begin, end, gathered.mAll, gathered.mDynamic, gathered.mStatic);
    };
    ThreadPool::Instance()->ShareChunks(count, chunks, helpers, gather);
    mOnlyColliders = true;
    for (uint32_t chunk = 0; chunk < std::min(chunks, count); ++chunk)
    {
        const GatheredColliders& gathered = mGatheredChunks[chunk];
        mAllColliders.insert(mAllColliders.end(), gathered.mAll.begin(), gathered.mAll.end());
        mDynamicColliders.insert(mDynamicColliders.end(), gathered.mDynamic.begin(), gathered.mDynamic.end());
        mStaticColliders.insert(mStaticColliders.end(), gathered.mStatic.begin(), gathered.mStatic.end());
        mOnlyColliders = mOnlyColliders && gathered.mOnlyColliders;
    }
}

bool CollisionSystem::GatherColliders(uint32_t begin, uint32_t end, std::vector<Collider*>& all,
                                      std::vector<Collider*>& dynamic, std::vector<Collider*>& statics) const
{
    // The first component named "Collider" of every active object, in the active set's order.
    static const std::string kColliderName = "Collider";
    bool onlyColliders = true;
    for (uint32_t i = begin; i < end; ++i)
    {
        // Objects lie all over memory: a hint a few objects ahead.
        if (i + 8 < end)
            mActiveObjects[i + 8]->PrefetchKeptLookups();
        IComp* component = mActiveObjects[i]->GetComponentByNameKept(kColliderName);
        if (!component)
            continue;
        // Nearly always exactly a Collider: that needs no search of the class hierarchy.
        const bool exact = typeid(*component) == typeid(Collider);
        onlyColliders = onlyColliders && exact;
        auto* collider = exact ? static_cast<Collider*>(component) : dynamic_cast<Collider*>(component);
        if (!collider)
            continue;
        all.push_back(collider);
        if (collider->mRigidBody)
            (collider->mRigidBody->InvMass != 0.0f ? dynamic : statics).push_back(collider);
    }
    return onlyColliders;
}

void CollisionSystem::AddCollider(Collider* collider)
{
    if (!collider || !collider->mRigidBody)
        return;
    std::vector<Collider*>& list = collider->mRigidBody->InvMass != 0.0f ? mDynamicColliders : mStaticColliders;
    if (std::find(list.begin(), list.end(), collider) == list.end())
        list.push_back(collider);
}

void CollisionSystem::RemoveCollider(Collider* collider)
{
    if (!collider)
        return;
    if (collider->mRigidBody)
        for (std::vector<Collider*>* list : {&mDynamicColliders, &mStaticColliders})
            if (auto it = std::find(list->begin(), list->end(), collider); it != list->end())
                list->erase(it);
    if (auto it = std::find(mAllColliders.begin(), mAllColliders.end(), collider); it != mAllColliders.end())
        *it = nullptr; // the partitioned list skips null entries
    EndContactsOf(collider->mOwner);
}

CollisionSystem::Handler CollisionSystem::GetHandler(const Collider* a, const Collider* b) const
{
    if (!a || !b || !IsKnownShape(a->Shape) || !IsKnownShape(b->Shape))
        return nullptr;
    return mHandlers[a->Shape | b->Shape];
}

// --- the frame ---------------------------------------------------------------------------------------

bool CollisionSystem::Shares(uint32_t count) const
{
    // Without a worker, or on one (it would wait for itself), or for too few (the hand-off costs
    // more than it saves): this thread alone, which gives the same result.
    const ThreadPool* pool = ThreadPool::Instance();
    return Settings::Instance()->mThreadedCollisions && mShareFrame && count > 0 && count >= mMinSharedColliders &&
           pool->WorkerCount() > 0 && pool->IsMainThread();
}

bool CollisionSystem::ShareThisFrame()
{
    // Each way measured first, then the cheaper, and the other tried again when the chosen way's
    // time has moved (the scene changes), and now and then: less often each time it loses again.
    // Either gives the same result. A way is tried for a few frames and judged by the least of
    // its last few: a frame that the machine slowed says little.
    if (mMinSharedColliders == 0)
        return true;
    const double shared = mSharedTimes.Least(), inPlace = mInPlaceTimes.Least();
    // A trial of the way not chosen ends at its first frame when that lost by far: a frame slowed
    // by the machine only brings the next trial sooner.
    const bool lostByFar = mTrying && shared > 0.0 && inPlace > 0.0 &&
                           (mTriedShared ? shared > kSharedAtMost * kLostByFar * inPlace
                                         : kLostByFar * shared < kSharedAtMost * inPlace);
    if (mTrialLeft > 0 && !lostByFar)
    {
        --mTrialLeft;
        return mTriedShared;
    }
    mTrialLeft = 0;
    if (shared == 0.0 || inPlace == 0.0)
        return StartTrial(shared == 0.0);
    const bool share = shared <= kSharedAtMost * inPlace;
    const double chosen = share ? shared : inPlace;
    if (mTrying)
    {
        mTrying = false;
        mRetryAfter = share == mTriedShared ? kShareRetry : std::min(2 * mRetryAfter, kMostShareRetry);
        mChosenSeconds = chosen;
    }
    else if (mChosenSeconds == 0.0)
        mChosenSeconds = chosen; // the first choice, after both ways were measured
    // A trial runs the slower way for a few frames: while the chosen way's time holds, it waits
    // for the longest spell.
    const bool drifted = chosen > kShareDrift * mChosenSeconds || chosen * kShareDrift < mChosenSeconds;
    ++mFramesSinceTried;
    if (mFramesSinceTried < kMostShareRetry && (mFramesSinceTried < mRetryAfter || !drifted))
        return share;
    mFramesSinceTried = 0;
    mTrying = true;
    return StartTrial(!share);
}

bool CollisionSystem::StartTrial(bool shared)
{
    mTriedShared = shared;
    mTrialLeft = kTrialFrames - 1;
    // Its times are this trial's alone.
    (shared ? mSharedTimes : mInPlaceTimes) = FrameTimes{};
    return shared;
}

double CollisionSystem::FrameTimes::Least() const
{
    double least = 0.0;
    for (double seconds : mSeconds)
        if (seconds > 0.0 && (least == 0.0 || seconds < least))
            least = seconds;
    return least;
}

void CollisionSystem::FrameTimes::Add(double seconds)
{
    mSeconds[mNext] = seconds;
    mNext = (mNext + 1) % mSeconds.size();
}

void CollisionSystem::Update()
{
    const bool threaded = Settings::Instance()->mThreadedCollisions;
    mShareFrame = threaded && ShareThisFrame();
    const auto start = std::chrono::steady_clock::now();
    if (Settings::Instance()->mSpacePartitioning)
    {
        mWasPartitioned = true;
        RebuildLists();
        auto refresh = [this](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
            {
                // A refresh reads the collider's transform and its parent's world values.
                if (i + 8 < end && mAllColliders[i + 8])
                    __builtin_prefetch(&mAllColliders[i + 8]->mTransform);
                if (i + 4 < end && mAllColliders[i + 4] && mAllColliders[i + 4]->mTransform.mParent)
                    __builtin_prefetch(&mAllColliders[i + 4]->mTransform.mParent->mWorld);
                if (Collider* collider = mAllColliders[i])
                    collider->Update();
            }
        };
        const uint32_t count = static_cast<uint32_t>(mAllColliders.size());
        // One collider an object: each refresh writes only its own collider and object, and the
        // moves are handed to the spaces in list order. Debug drawing, and a class's own update,
        // stay on this thread.
        if (Shares(count) && mOnlyColliders && !Settings::Instance()->mDebugDraw)
        {
            BeginLanes();
            Share(count, 0, kCollidersPerHelper, [this, &refresh](uint32_t begin, uint32_t end, Lane& lane) {
                TransformComponent::NoteMovesInto(&lane.mMoved);
                const uint32_t mark = static_cast<uint32_t>(lane.mMoved.size());
                refresh(begin, end);
                lane.mChunks.push_back({begin, static_cast<uint32_t>(&lane - mLanes.data()), mark,
                                        static_cast<uint32_t>(lane.mMoved.size())});
                TransformComponent::NoteMovesInto(nullptr);
            });
            mChunksAll.clear();
            for (const Lane& lane : mLanes)
                mChunksAll.insert(mChunksAll.end(), lane.mChunks.begin(), lane.mChunks.end());
            std::sort(mChunksAll.begin(), mChunksAll.end(),
                      [](const ChunkRun& x, const ChunkRun& y) { return x.mBegin < y.mBegin; });
            for (const ChunkRun& chunk : mChunksAll)
                TransformComponent::HandOverMoves(mLanes[chunk.mLane].mMoved, chunk.mMovedBegin, chunk.mMovedEnd);
        }
        else
            refresh(0, count);
    }
    else
    {
        // The partitioned frames emptied the space lists and left the last active set behind.
        if (mWasPartitioned)
        {
            FillFromSpaces();
            mWasPartitioned = false;
        }
        for (auto& [uid, list] : mColliders)
            for (IComp* collider : *list)
                if (collider->GetOwner() && collider->GetOwner()->IsEnabled() && collider->IsEnabled())
                    collider->Update();
    }
    DetectAndResolve();
    if (threaded)
        (mShareFrame ? mSharedTimes : mInPlaceTimes)
            .Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void CollisionSystem::DetectAndResolve()
{
    mPreviousContacts.swap(mCurrentContacts);
    mCurrentContacts.clear();
    std::swap(mPreviousPairs, mCurrentPairs);
    mCurrentPairs.Reset(mPreviousContacts.size());
    BuildPass();

    const bool threaded = Settings::Instance()->mThreadedCollisions;
    mIslandsFound = mIslands = false;
    for (int32_t iteration = 0; iteration < mIterations; ++iteration)
    {
        const bool first = iteration == 0;
        // Many filed again since the pass began: their stale nodes go.
        if (mRefiled > mEntries.size() / 4)
            FileEntries();
        if (threaded && mDynamicCount > 0)
            RunThreadedIteration(first);
        else
            RunInPlace(first);
    }
    KeepFacts();

    DispatchContactEvents();
    EndPreviousContacts();
    DropEndedContacts();
}

// --- the pair tests ------------------------------------------------------------------------------------

void CollisionSystem::BuildPass()
{
    const uint32_t dynamic = static_cast<uint32_t>(mDynamicColliders.size());
    const uint32_t entries = dynamic + static_cast<uint32_t>(mStaticColliders.size());
    // The same colliders as the last pass, with no collider listed twice: each entry is compared
    // with its last facts where it is filled, and its grid place checked there, so that a pass
    // that changes nothing but bounds keeps the grid without another walk of its entries.
    const bool asLast = mGridKeepable && !mLastDuplicates && mLastFacts.size() == entries &&
                        mLastListed.size() == entries && mGroupIds.size() == entries && mFiled.size() == entries;
    mDynamicCount = dynamic;
    mEntries.resize(entries);
    mBoxes.resize(entries);
    mWorlds.resize(entries);
    mGroupIds.resize(entries);
    auto colliderAt = [&](uint32_t i) { return i < dynamic ? mDynamicColliders[i] : mStaticColliders[i - dynamic]; };
    // Every entry and its bounds are its own collider's: chunks of them can be shared. The groups
    // are numbered afterwards, in entry order, unless they are the last pass's.
    auto fill = [&](uint32_t begin, uint32_t end, Lane& lane) {
        bool differs = false;
        for (uint32_t i = begin; i < end; ++i)
        {
            // What an entry reads lies in the collider, its transform and its owner.
            if (i + 8 < end)
            {
                const Collider* ahead = colliderAt(i + 8);
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->mTransform.mWorld);
            }
            if (i + 4 < end)
                if (const GameObject* owner = colliderAt(i + 4)->mOwner)
                {
                    __builtin_prefetch(owner);
                    __builtin_prefetch(&owner->GetComponents());
                }
            Collider* collider = colliderAt(i);
            Entry e{};
            e.mCollider = collider;
            e.mBody = collider->mRigidBody;
            e.mOwner = collider->mOwner;
            e.mSpaceId = e.mOwner ? e.mOwner->GetSpaceId() : 0;
            e.mShape = IsKnownShape(collider->Shape) ? collider->Shape : 0;
            e.mLive = e.mOwner && e.mOwner->IsEnabled() && collider->IsEnabled() && e.mShape != 0;
            e.mIgnored = collider->isignored;
            const int32_t group = collider->TypeOfObject;
            if (asLast)
            {
                // Kept as the last pass left them; a pass that files anew numbers its own.
                const Facts& f = mLastFacts[i];
                e.mGroup = f.mGroup;
                e.mLoose = f.mLoose;
                e.mFiling = f.mFiling;
                differs = differs || mLastListed[i] != collider || mGroupIds[i] != group || e.mSpaceId != f.mSpaceId ||
                          e.mShape != f.mShape || e.mLive != f.mLive;
            }
            mEntries[i] = e;
            mGroupIds[i] = group;
            UpdateBounds(i);
            if (asLast && !e.mLoose)
            {
                const Box& now = mBoxes[i];
                const Box& filed = mFiled[i];
                if (!(now.mMinX >= filed.mMinX && now.mMaxX <= filed.mMaxX && now.mMinY >= filed.mMinY &&
                      now.mMaxY <= filed.mMaxY))
                    lane.mRefile.push_back(i);
            }
        }
        lane.mDiffers = lane.mDiffers || differs;
    };
    BeginLanes();
    if (Shares(entries))
        Share(entries, 0, kCollidersPerHelper, fill);
    else
        fill(0, entries, mLanes[0]);
    bool same = asLast;
    for (const Lane& lane : mLanes)
        same = same && !lane.mDiffers;
    if (same)
    {
        mFiledAll = true;
        BuildPolicyTable();
        if (mLastPolicyTable == mPolicyTable)
        {
            // What left where it is filed, filed again in index order.
            std::vector<uint32_t>& refile = mLanes[0].mRefile;
            for (size_t k = 1; k < mLanes.size(); ++k)
                refile.insert(refile.end(), mLanes[k].mRefile.begin(), mLanes[k].mRefile.end());
            std::sort(refile.begin(), refile.end());
            for (uint32_t i : refile)
            {
                ++mRefiled;
                File(i);
            }
            return;
        }
    }

    // Few groups in a level: a short list beats a map.
    std::vector<int32_t>& groups = mGroups;
    groups.clear();
    uint32_t lastGroup = 0;
    auto groupOf = [&](int32_t id) {
        if (lastGroup < groups.size() && groups[lastGroup] == id)
            return lastGroup;
        for (uint32_t i = 0; i < groups.size(); ++i)
            if (groups[i] == id)
                return lastGroup = i;
        groups.push_back(id);
        return lastGroup = static_cast<uint32_t>(groups.size() - 1);
    };
    for (uint32_t i = 0; i < entries; ++i)
        mEntries[i].mGroup = groupOf(mGroupIds[i]);
    BuildPolicyTable();
    if (!KeepGrid(LinkDuplicates()))
        FileEntries();
}

void CollisionSystem::BuildPolicyTable()
{
    // The policies of the groups in play; the workers read this table, never the table's map.
    mGroupCount = static_cast<uint32_t>(mGroups.size());
    mPolicyTable.assign(static_cast<size_t>(mGroupCount) * mGroupCount, CollisionPolicy::Resolve);
    const CollisionTable* table = CollisionTable::Instance();
    for (uint32_t i = 0; i < mGroupCount; ++i)
        for (uint32_t j = 0; j < mGroupCount; ++j)
            mPolicyTable[i * mGroupCount + j] = table->GetPolicy(mGroups[i], mGroups[j]);
}

bool CollisionSystem::KeepGrid(bool sameListed)
{
    // The last pass's grid and candidates hold when the same colliders are listed in the same
    // order with the same facts that decide which pairs may meet: what the candidates were found
    // by is then unchanged but the bounds, and whatever moved out of where it is filed is filed
    // again, as in a pass.
    const size_t count = mEntries.size();
    if (!sameListed || !mGridKeepable || !mFiledAll || mLastFacts.size() != count || mFiled.size() != count ||
        mLastPolicyTable != mPolicyTable)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        const Entry& e = mEntries[i];
        const Facts& f = mLastFacts[i];
        if (e.mSpaceId != f.mSpaceId || e.mShape != f.mShape || e.mGroup != f.mGroup || e.mLive != f.mLive)
            return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        Entry& e = mEntries[i];
        e.mLoose = mLastFacts[i].mLoose;
        e.mFiling = mLastFacts[i].mFiling;
        const Box& now = mBoxes[i];
        const Box& filed = mFiled[i];
        if (!e.mLoose && !(now.mMinX >= filed.mMinX && now.mMaxX <= filed.mMaxX && now.mMinY >= filed.mMinY &&
                           now.mMaxY <= filed.mMaxY))
        {
            ++mRefiled;
            File(i);
        }
    }
    return true;
}

void CollisionSystem::KeepFacts()
{
    const uint32_t count = static_cast<uint32_t>(mEntries.size());
    mLastFacts.resize(count);
    auto keep = [this](uint32_t begin, uint32_t end) {
        for (uint32_t i = begin; i < end; ++i)
        {
            const Entry& e = mEntries[i];
            mLastFacts[i] = {e.mSpaceId, e.mShape, e.mGroup, e.mFiling, e.mLive, e.mLoose};
        }
    };
    if (Shares(count))
        Share(count, 0, kCollidersPerHelper, [&keep](uint32_t begin, uint32_t end, Lane&) { keep(begin, end); });
    else
        keep(0, count);
    mLastPolicyTable = mPolicyTable;
    mGridKeepable = true;
}

bool CollisionSystem::LinkDuplicates()
{
    // A collider listed twice is one collider: its entries are linked in a ring so that a refresh
    // reaches them all, and the grid is not used (it assumes one entry moves at a time).
    const size_t count = mEntries.size();
    bool same = mLastListed.size() == count;
    for (size_t i = 0; same && i < count; ++i)
        same = mLastListed[i] == mEntries[i].mCollider;
    if (!same)
    {
        mLastListed.resize(count);
        for (size_t i = 0; i < count; ++i)
            mLastListed[i] = mEntries[i].mCollider;
        std::vector<std::pair<Collider*, int32_t>> byCollider;
        byCollider.reserve(count);
        for (int32_t i = 0; i < static_cast<int32_t>(count); ++i)
            byCollider.emplace_back(mEntries[i].mCollider, i);
        std::sort(byCollider.begin(), byCollider.end());
        mLastNextSame.assign(count, -1);
        mLastDuplicates = false;
        std::vector<std::pair<GameObject*, int32_t>> byOwner;
        byOwner.reserve(count);
        for (int32_t i = 0; i < static_cast<int32_t>(count); ++i)
            byOwner.emplace_back(mEntries[i].mOwner, i);
        std::sort(byOwner.begin(), byOwner.end());
        mSharedOwners = false;
        for (size_t k = 1; k < byOwner.size() && !mSharedOwners; ++k)
            mSharedOwners = byOwner[k].first == byOwner[k - 1].first && byOwner[k].first != nullptr &&
                            mEntries[byOwner[k].second].mCollider != mEntries[byOwner[k - 1].second].mCollider;
        for (size_t run = 0; run < byCollider.size();)
        {
            size_t end = run + 1;
            while (end < byCollider.size() && byCollider[end].first == byCollider[run].first)
                ++end;
            if (end - run > 1)
            {
                mLastDuplicates = true;
                for (size_t k = run; k < end; ++k)
                    mLastNextSame[byCollider[k].second] = byCollider[k + 1 < end ? k + 1 : run].second;
            }
            run = end;
        }
    }
    mFiledAll = !mLastDuplicates;
    if (mLastDuplicates)
        for (size_t i = 0; i < count; ++i)
            mEntries[i].mNextSame = mLastNextSame[i];
    return same;
}

void CollisionSystem::UpdateBounds(uint32_t index)
{
    const Entry& e = mEntries[index];
    Box& box = mBoxes[index];
    const TransformData& w = e.mCollider->mTransform.mWorld;
    mWorlds[index] = w;
    float ex = 0.0f, ey = 0.0f;
    if (e.mShape == CIRCLE)
        ex = ey = std::fabs(w.mScale.x);
    else
    {
        const float hx = std::fabs(w.mScale.x) * 0.5f, hy = std::fabs(w.mScale.y) * 0.5f;
        // Most boxes are not turned: no trigonometry for them (cos 0 and sin 0 are exact).
        const bool turned = w.mAngle != 0.0f;
        const float c = turned ? std::fabs(std::cos(w.mAngle)) : 1.0f, s = turned ? std::fabs(std::sin(w.mAngle)) : 0.0f;
        ex = hx * c + hy * s;
        ey = hx * s + hy * c;
        // A box's own test ignores its angle, but an oriented partner's reads it: hold both.
        if (e.mShape == AABB)
        {
            ex = std::max(ex, hx);
            ey = std::max(ey, hy);
        }
    }
    const float x = w.mPosition.x, y = w.mPosition.y;
    // Far wider than any rounding of the shape tests, so the pre-test never drops a touching pair.
    const float slack = 1e-3f + 1e-5f * (std::fabs(x) + std::fabs(y) + ex + ey);
    ex += slack;
    ey += slack;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(ex) || !std::isfinite(ey))
    {
        box = {-kInfinity, kInfinity, -kInfinity, kInfinity};
        return;
    }
    box = {x - ex, x + ex, y - ey, y + ey};
}

template <bool Shared>
void CollisionSystem::MarkRefreshed(uint32_t index, Lane& lane)
{
    int32_t i = static_cast<int32_t>(index);
    do
    {
        Entry& e = mEntries[i];
        // A refresh that changed nothing (a static body's, mostly) leaves its bounds, which lie
        // where it is filed.
        if (std::memcmp(&e.mCollider->mTransform.mWorld, &mWorlds[i], sizeof(TransformData)) == 0)
        {
            i = e.mNextSame;
            continue;
        }
        UpdateBounds(static_cast<uint32_t>(i));
        const Box& now = mBoxes[i];
        const Box& filed = mFiled[i];
        if constexpr (Shared)
        {
            // Where it has been in the iteration: nothing of another island may have come there.
            if (mChangedIn[i] != mAttempt)
            {
                mChangedIn[i] = mAttempt;
                lane.mChanged.push_back(static_cast<uint32_t>(i));
            }
            Box& swept = mSwept[i];
            swept = {std::min(swept.mMinX, now.mMinX), std::max(swept.mMaxX, now.mMaxX),
                     std::min(swept.mMinY, now.mMinY), std::max(swept.mMaxY, now.mMaxY)};
        }
        // Out of where it is filed (NaN bounds fail every comparison): filed again where it is.
        if (!e.mLoose && !(now.mMinX >= filed.mMinX && now.mMaxX <= filed.mMaxX && now.mMinY >= filed.mMinY &&
                           now.mMaxY <= filed.mMaxY))
        {
            if constexpr (!Shared)
            {
                ++mRefiled;
                File(static_cast<uint32_t>(i));
            }
            else if (mOutIn[i] != mAttempt)
            {
                mOutIn[i] = mAttempt;
                lane.mOutOfPlace.push_back(static_cast<uint32_t>(i));
            }
        }
        i = e.mNextSame;
    } while (i >= 0 && i != static_cast<int32_t>(index));
}

void CollisionSystem::File(uint32_t index)
{
    Entry& e = mEntries[index];
    ++e.mFiling; // its older nodes are stale
    Box box = mBoxes[index];
    if (mGridColumns == 0 || !std::isfinite(box.mMinX) || !std::isfinite(box.mMaxX) || !std::isfinite(box.mMinY) ||
        !std::isfinite(box.mMaxY))
    {
        mFiled[index] = box;
        e.mLoose = true;
        mLoose.push_back(index);
        return;
    }
    // Room to move a share of its size each way before it leaves where it is filed.
    const float mx = kFilingMargin * (box.mMaxX - box.mMinX), my = kFilingMargin * (box.mMaxY - box.mMinY);
    box = {box.mMinX - mx, box.mMaxX + mx, box.mMinY - my, box.mMaxY + my};
    mFiled[index] = box;
    const CellRange range{ColumnOf(box.mMinX), RowOf(box.mMinY), ColumnOf(box.mMaxX), RowOf(box.mMaxY)};
    mCells[index] = range;
    // A floor across the whole level would sit in hundreds of cells: it is checked by every query
    // instead.
    constexpr int32_t kMostCellsPerEntry = 128;
    if ((range.mX1 - range.mX0 + 1) * (range.mY1 - range.mY0 + 1) > kMostCellsPerEntry)
    {
        e.mLoose = true;
        mLoose.push_back(index);
        return;
    }
    e.mLoose = false;
    for (int32_t y = range.mY0; y <= range.mY1; ++y)
        for (int32_t x = range.mX0; x <= range.mX1; ++x)
        {
            uint32_t& head = mCellHead[static_cast<size_t>(y) * mGridColumns + x];
            mNodes.push_back({index, e.mFiling, head});
            head = static_cast<uint32_t>(mNodes.size() - 1);
        }
}

void CollisionSystem::FileEntries()
{
    const uint32_t count = static_cast<uint32_t>(mEntries.size());
    mFiled.resize(count);
    mCells.resize(count);
    mLoose.clear();
    mNodes.clear();
    mRefiled = 0;
    mPlannedValid = false;
    mGridColumns = mGridRows = 0;
    float minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
    double extent = 0.0;
    uint32_t finite = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const Box& box = mBoxes[i];
        if (!std::isfinite(box.mMinX) || !std::isfinite(box.mMaxX) || !std::isfinite(box.mMinY) ||
            !std::isfinite(box.mMaxY))
            continue;
        const float mx = kFilingMargin * (box.mMaxX - box.mMinX), my = kFilingMargin * (box.mMaxY - box.mMinY);
        minX = std::min(minX, box.mMinX - mx);
        minY = std::min(minY, box.mMinY - my);
        maxX = std::max(maxX, box.mMaxX + mx);
        maxY = std::max(maxY, box.mMaxY + my);
        extent += std::max(box.mMaxX - box.mMinX + 2.0f * mx, box.mMaxY - box.mMinY + 2.0f * my);
        ++finite;
    }
    // Bounds so far apart that their span overflows leave every entry loose.
    if (finite > 0 && std::isfinite(maxX - minX) && std::isfinite(maxY - minY) && std::isfinite(extent))
    {
        double cell = std::max(kCellShare * extent / finite, 1e-3);
        const double width = static_cast<double>(maxX) - minX, height = static_cast<double>(maxY) - minY;
        // Not many more cells than colliders: a sparse level gets larger cells.
        const double most = 4.0 * finite + 1024.0;
        while ((width / cell + 1.0) * (height / cell + 1.0) > most)
            cell *= 1.5;
        mGridX = minX;
        mGridY = minY;
        mCellInverse = static_cast<float>(1.0 / cell);
        mGridColumns = static_cast<int32_t>(width / cell) + 1;
        mGridRows = static_cast<int32_t>(height / cell) + 1;
    }
    mCellHead.assign(static_cast<size_t>(mGridColumns) * mGridRows, kNoNode);
    mNodes.reserve(count * 4);
    for (uint32_t i = 0; i < count; ++i)
        File(i);
}

int32_t CollisionSystem::ColumnOf(float x) const
{
    const float c = (x - mGridX) * mCellInverse;
    // NaN and anything left of the grid clamp to the first column.
    return c >= static_cast<float>(mGridColumns - 1) ? mGridColumns - 1 : (c > 0.0f ? static_cast<int32_t>(c) : 0);
}

int32_t CollisionSystem::RowOf(float y) const
{
    const float r = (y - mGridY) * mCellInverse;
    return r >= static_cast<float>(mGridRows - 1) ? mGridRows - 1 : (r > 0.0f ? static_cast<int32_t>(r) : 0);
}

namespace
{
bool Meet(const float* a, const float* b)
{
    // minX, maxX, minY, maxY
    return !(a[1] < b[0] || b[1] < a[0] || a[3] < b[2] || b[3] < a[2]);
}

// Short lists, nearly in order already.
void SortIndices(std::vector<uint32_t>& v)
{
    for (size_t i = 1; i < v.size(); ++i)
    {
        const uint32_t moving = v[i];
        size_t j = i;
        for (; j > 0 && v[j - 1] > moving; --j)
            v[j] = v[j - 1];
        v[j] = moving;
    }
}
} // namespace

void CollisionSystem::Query(uint32_t a, uint32_t after, float margin, std::vector<uint32_t>& out, Box& around,
                            bool filed, const Lane* lane) const
{
    const uint32_t island = lane ? mIslandOf[a] : 0;
    out.clear();
    const Box& A = mBoxes[a];
    const float mx = margin * (A.mMaxX - A.mMinX), my = margin * (A.mMaxY - A.mMinY);
    around = {A.mMinX - mx, A.mMaxX + mx, A.mMinY - my, A.mMaxY + my};
    const uint32_t count = static_cast<uint32_t>(mEntries.size());
    if (!mFiledAll || !std::isfinite(around.mMinX) || !std::isfinite(around.mMaxX) ||
        !std::isfinite(around.mMinY) || !std::isfinite(around.mMaxY))
    {
        for (uint32_t b = after; b < count; ++b)
            if (!lane || mIslandOf[b] == island)
                out.push_back(b);
        return;
    }
    const float* box = &around.mMinX;
    if (mGridColumns > 0)
    {
        const int32_t x0 = ColumnOf(around.mMinX), x1 = ColumnOf(around.mMaxX);
        const int32_t y0 = RowOf(around.mMinY), y1 = RowOf(around.mMaxY);
        const std::vector<Box>& bounds = filed ? mFiled : mBoxes;
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                for (uint32_t n = mCellHead[static_cast<size_t>(y) * mGridColumns + x]; n != kNoNode;)
                {
                    const Node& node = mNodes[n];
                    n = node.mNext;
                    const uint32_t b = node.mEntry;
                    if (b < after || node.mFiling != mEntries[b].mFiling || (lane && mIslandOf[b] != island))
                        continue;
                    // An entry in several of these cells is taken in the first of them only.
                    const CellRange& r = mCells[b];
                    if (std::max(r.mX0, x0) != x || std::max(r.mY0, y0) != y)
                        continue;
                    if (Meet(box, &bounds[b].mMinX))
                        out.push_back(b);
                }
    }
    for (uint32_t b : mLoose)
        if (b >= after && (!lane || mIslandOf[b] == island) && Meet(box, &mBoxes[b].mMinX))
            out.push_back(b);
    const bool outOfPlace = lane && !lane->mOutOfPlace.empty();
    if (outOfPlace)
        for (uint32_t b : lane->mOutOfPlace)
            if (b >= after && mIslandOf[b] == island && Meet(box, &mBoxes[b].mMinX))
                out.push_back(b);
    SortIndices(out);
    // Out of place, an entry may be found both where it is filed and in the lane's list.
    if (outOfPlace)
        out.erase(std::unique(out.begin(), out.end()), out.end());
}

bool CollisionSystem::MayMeet(const Entry& a, const Entry& b) const
{
    return a.mCollider != b.mCollider && a.mSpaceId == b.mSpaceId && a.mLive && b.mLive &&
           mPolicyTable[a.mGroup * mGroupCount + b.mGroup] != CollisionPolicy::Ignore;
}

template <bool Shared>
void CollisionSystem::TestPairs(uint32_t a, bool firstIteration, Lane& lane, const std::vector<uint32_t>* planned,
                                const Box* plannedAround)
{
    Entry& A = mEntries[a];
    // A shared lane reads nothing of another island's entries: their bounds change under it.
    constexpr bool shared = Shared;
    const Lane* sharedLane = shared ? &lane : nullptr;
    const uint32_t island = shared ? mIslandOf[a] : 0;
    auto ours = [&](uint32_t b) { return !shared || mIslandOf[b] == island; };
    CollisionContact& scratch = lane.mScratch;
    // The planned list itself while nothing is to be added to it, else the lane's candidates.
    const std::vector<uint32_t>* list = &lane.mCandidates;
    Box around{};
    const Box* now = &mBoxes[a];
    if (planned && now->mMinX >= plannedAround->mMinX && now->mMaxX <= plannedAround->mMaxX &&
        now->mMinY >= plannedAround->mMinY && now->mMaxY <= plannedAround->mMaxY)
    {
        // The workers' list still holds for where A is; what has moved out of where it was filed
        // since is added.
        around = *plannedAround;
        std::vector<uint32_t>& added = lane.mCandidates;
        added.clear();
        // Filed again since: their newest nodes lead their cells' lists.
        if (mNodes.size() > mNodesAtPlanning && mGridColumns > 0)
        {
            const int32_t x0 = ColumnOf(around.mMinX), x1 = ColumnOf(around.mMaxX);
            const int32_t y0 = RowOf(around.mMinY), y1 = RowOf(around.mMaxY);
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t x = x0; x <= x1; ++x)
                    for (uint32_t n = mCellHead[static_cast<size_t>(y) * mGridColumns + x];
                         n != kNoNode && n >= mNodesAtPlanning; n = mNodes[n].mNext)
                    {
                        const uint32_t b = mNodes[n].mEntry;
                        if (mNodes[n].mFiling == mEntries[b].mFiling && ours(b) &&
                            Meet(&around.mMinX, &mBoxes[b].mMinX) && MayMeet(A, mEntries[b]))
                            added.push_back(b);
                    }
        }
        for (uint32_t b : mLoose)
            if (ours(b) && Meet(&around.mMinX, &mBoxes[b].mMinX) && MayMeet(A, mEntries[b]))
                added.push_back(b);
        if (shared)
            for (uint32_t b : lane.mOutOfPlace)
                if (ours(b) && Meet(&around.mMinX, &mBoxes[b].mMinX) && MayMeet(A, mEntries[b]))
                    added.push_back(b);
        if (added.empty())
            list = planned;
        else
        {
            // Few, maybe found in several cells: sorted and merged into the sorted plan.
            SortIndices(added);
            added.erase(std::unique(added.begin(), added.end()), added.end());
            lane.mMerged.clear();
            std::set_union(planned->begin(), planned->end(), added.begin(), added.end(),
                           std::back_inserter(lane.mMerged));
            list = &lane.mMerged;
        }
    }
    else
        QueryMayMeet(a, 0, lane.mCandidates, around, false, sharedLane);
    // Every candidate may meet A by the pass's facts: what is left to test is the bounds.
    const Box* boxes = mBoxes.data();
    const int32_t* policies = &mPolicyTable[static_cast<size_t>(A.mGroup) * mGroupCount];
    for (size_t k = 0; k < list->size(); ++k)
    {
        const uint32_t b = (*list)[k];
        // Another island's entry: its bounds change under this lane. FindCrossings finds out
        // whether the single-thread walk would have met it.
        if (!ours(b))
            continue;
        const Box& p = boxes[a];
        const Box& q = boxes[b];
        if (p.mMaxX < q.mMinX || q.mMaxX < p.mMinX || p.mMaxY < q.mMinY || q.mMaxY < p.mMinY)
            continue;
        Entry& B = mEntries[b];
        const int32_t policy = policies[B.mGroup];
        // The pair's slot is fetched while the shapes are tested.
        if (!shared && firstIteration)
            mCurrentPairs.Prefetch(A.mOwner, B.mOwner);
        if (!ShapesContact(A.mShape, mWorlds[a], B.mShape, mWorlds[b], scratch))
            continue;

        if (firstIteration)
        {
            scratch.a = A.mOwner;
            scratch.b = B.mOwner;
            if (shared)
            {
                lane.mFound.push_back(scratch);
                lane.mFoundWith.push_back(b);
            }
            else if (mCurrentPairs.Insert(A.mOwner, B.mOwner, static_cast<uint32_t>(mCurrentContacts.size())))
                mCurrentContacts.push_back(scratch);
        }
        if (A.mIgnored || B.mIgnored || policy == CollisionPolicy::DetectButNotResolve || !A.mBody || !B.mBody)
            continue;
        if (shared)
        {
            Save(a, lane);
            Save(b, lane);
        }
        PhysicSystem::ResolveContactPenetration(*A.mBody, *B.mBody, scratch);
        // The colliders follow their moved owners for the next tests. A body without mass to move
        // (a static one) stays where it is, and so does its collider.
        const bool movesA = A.mBody->InvMass != 0.0f, movesB = B.mBody->InvMass != 0.0f;
        if (movesA)
            A.mCollider->mTransform.RefreshWorldTransform();
        if (movesB)
            B.mCollider->mTransform.RefreshWorldTransform();
        if (movesA)
            MarkRefreshed<Shared>(a, lane);
        if (movesB)
            MarkRefreshed<Shared>(b, lane);
        if (firstIteration)
            PhysicSystem::ResolveContactVelocity(*A.mBody, *B.mBody, scratch);
        // A moved out of the box its list was found for: the rest is found around where it is now.
        now = &mBoxes[a];
        if (around.mMinX > now->mMinX || now->mMaxX > around.mMaxX || around.mMinY > now->mMinY ||
            now->mMaxY > around.mMaxY || !mFiledAll)
        {
            QueryMayMeet(a, b + 1, lane.mCandidates, around, false, sharedLane);
            list = &lane.mCandidates;
            k = static_cast<size_t>(-1);
        }
    }
}

void CollisionSystem::QueryMayMeet(uint32_t a, uint32_t after, std::vector<uint32_t>& out, Box& around,
                                   bool filed, const Lane* lane) const
{
    Query(a, after, kQueryMargin, out, around, filed, lane);
    const Entry& A = mEntries[a];
    size_t kept = 0;
    for (uint32_t b : out)
        if (MayMeet(A, mEntries[b]))
            out[kept++] = b;
    out.resize(kept);
}

void CollisionSystem::PrefetchResponses(uint32_t far, uint32_t near) const
{
    // The responses of an entry's pairs move its body's transform and refresh the collider's own:
    // asked for a few entries ahead, the body's transform once the body is in.
    if (far != kNoEntry)
    {
        __builtin_prefetch(mEntries[far].mBody);
        __builtin_prefetch(&mEntries[far].mCollider->mTransform.mWorld);
    }
    if (near != kNoEntry)
        if (const RigidBody* body = mEntries[near].mBody; body && body->mTransform)
            __builtin_prefetch(&body->mTransform->mWorld);
}

void CollisionSystem::Plan()
{
    const uint32_t count = mDynamicCount;
    if (mPlanned.size() < count)
        mPlanned.resize(count);
    mPlannedAround.resize(count);
    for (uint32_t a = 0; a < count; ++a)
    {
        QueryMayMeet(a, 0, mPlanned[a], mPlannedAround[a], true);
    }
    mNodesAtPlanning = mNodes.size();
    mPlannedValid = true;
}

void CollisionSystem::Lane::Begin()
{
    mOutOfPlace.clear();
    mChanged.clear();
    mIslandRuns.clear();
    mChunks.clear();
    mDiffers = false;
    mRefile.clear();
    mFound.clear();
    mFoundWith.clear();
    mMoved.clear();
    mSaved.clear();
}

void CollisionSystem::BeginLanes()
{
    const size_t lanes = ThreadPool::Instance()->WorkerCount() + 1;
    if (mLanes.size() < lanes)
        mLanes.resize(lanes);
    for (Lane& lane : mLanes)
        lane.Begin();
}

void CollisionSystem::Save(uint32_t index, Lane& lane)
{
    if (mSavedIn[index] == mAttempt)
        return;
    mSavedIn[index] = mAttempt;
    const Entry& e = mEntries[index];
    Saved s{};
    s.mEntry = index;
    const TransformComponent& own = e.mCollider->mTransform;
    s.mOwnLocal = own.mLocal;
    s.mOwnWorld = own.mWorld;
    s.mOwnParent = own.mParent;
    if (const TransformComponent* body = e.mBody->mTransform)
    {
        s.mBodyLocal = body->mLocal;
        s.mBodyWorld = body->mWorld;
    }
    s.mVelocityX = e.mBody->Velocity.x;
    s.mVelocityY = e.mBody->Velocity.y;
    s.mTorque = e.mBody->GetTorque();
    s.mBox = mBoxes[index];
    s.mWorld = mWorlds[index];
    lane.mSaved.push_back(s);
    mSwept[index] = mBoxes[index];
}

void CollisionSystem::FindRoom(uint32_t begin, uint32_t end, Lane& lane)
{
    const float dt = static_cast<float>(FRC::Instance()->GetDeltaTime());
    for (uint32_t i = begin; i < end; ++i)
    {
        const Entry& e = mEntries[i];
        // A body under a parent moves with it, in another island maybe: no islands then.
        if (e.mBody && e.mBody->mTransform && e.mBody->mTransform->mParent)
            lane.mNoIslands = true;
        const Box& box = mBoxes[i];
        const float w = box.mMaxX - box.mMinX, h = box.mMaxY - box.mMinY;
        if (!std::isfinite(w) || !std::isfinite(h))
            lane.mNoIslands = true;
        if (i >= mDynamicCount || !e.mBody)
        {
            mRoomX[i] = mRoomY[i] = 0.0f;
            continue;
        }
        const float size = std::min(w, h);
        mRoomX[i] = kIslandRoom * size + kIslandSpeed * std::fabs(e.mBody->Velocity.x * dt);
        mRoomY[i] = kIslandRoom * size + kIslandSpeed * std::fabs(e.mBody->Velocity.y * dt);
    }
}

void CollisionSystem::FindNear(uint32_t a)
{
    // Two candidates share an island unless either axis leaves more room between them than both
    // moves need (NaN room joins them; so do bounds that touch, as the tests count them met).
    std::vector<uint32_t>& near = mNear[a];
    near.clear();
    const Box& p = mBoxes[a];
    for (uint32_t b : mPlanned[a])
    {
        const Box& q = mBoxes[b];
        const float apartX = std::max(q.mMinX - p.mMaxX, p.mMinX - q.mMaxX);
        const float apartY = std::max(q.mMinY - p.mMaxY, p.mMinY - q.mMaxY);
        if (!(apartX > mRoomX[a] + mRoomX[b] || apartY > mRoomY[a] + mRoomY[b]))
            near.push_back(b);
    }
}

bool CollisionSystem::FindIslands()
{
    const uint32_t count = static_cast<uint32_t>(mEntries.size()), dynamic = mDynamicCount;
    // A collider listed twice or two on one object move more than their own entry: no islands.
    if (!mFiledAll || mSharedOwners || dynamic == 0)
        return false;
    for (const Lane& lane : mLanes)
        if (lane.mNoIslands)
            return false;
    std::vector<uint32_t>& parent = mIslandOf;
    parent.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        parent[i] = i;
    for (uint32_t a = 0; a < dynamic; ++a)
        for (uint32_t b : mNear[a])
            Join(a, b);
    return GroupIslands();
}

uint32_t CollisionSystem::IslandRoot(uint32_t i)
{
    std::vector<uint32_t>& parent = mIslandOf;
    while (parent[i] != i)
    {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

void CollisionSystem::Join(uint32_t a, uint32_t b)
{
    const uint32_t ra = IslandRoot(a), rb = IslandRoot(b);
    if (ra != rb)
        mIslandOf[std::max(ra, rb)] = std::min(ra, rb);
}

bool CollisionSystem::GroupIslands()
{
    const uint32_t count = static_cast<uint32_t>(mEntries.size()), dynamic = mDynamicCount;
    for (uint32_t i = 0; i < count; ++i)
        mIslandOf[i] = IslandRoot(i);
    // The dynamic entries island by island, each island in index order.
    std::vector<uint32_t>& number = mIslandNumber;
    number.assign(count, kNoNode);
    mIslandStart.clear();
    for (uint32_t a = 0; a < dynamic; ++a)
    {
        uint32_t& n = number[mIslandOf[a]];
        if (n == kNoNode)
        {
            n = static_cast<uint32_t>(mIslandStart.size());
            mIslandStart.push_back(0);
        }
        ++mIslandStart[n];
    }
    const uint32_t islands = static_cast<uint32_t>(mIslandStart.size());
    uint32_t largest = 0, sum = 0;
    for (uint32_t& start : mIslandStart)
    {
        largest = std::max(largest, start);
        const uint32_t size = start;
        start = sum;
        sum += size;
    }
    // Little to share: one thread does it without the bookkeeping.
    if (islands < 2 || largest > dynamic / 2)
        return false;
    mIslandStart.push_back(sum);
    mIslandMembers.resize(dynamic);
    std::vector<uint32_t>& next = mIslandNext;
    next.assign(mIslandStart.begin(), mIslandStart.end() - 1);
    for (uint32_t a = 0; a < dynamic; ++a)
        mIslandMembers[next[number[mIslandOf[a]]]++] = a;
    return true;
}

template <class Job>
void CollisionSystem::Share(uint32_t count, uint32_t chunks, uint32_t perHelper, const Job& job)
{
    ThreadPool* pool = ThreadPool::Instance();
    const uint32_t workers = static_cast<uint32_t>(pool->WorkerCount());
    // About one helper a few hundred colliders: the hand-off costs more than small chunks gain.
    const uint32_t helpers = std::max(1u, std::min(workers, count / std::max(1u, perHelper)));
    if (mLanes.size() < helpers + 1)
        mLanes.resize(helpers + 1);
    auto inLane = [this, &job](uint32_t begin, uint32_t end, uint32_t, uint32_t slot) {
        job(begin, end, mLanes[slot]);
    };
    pool->ShareChunks(count, chunks ? chunks : 4 * (helpers + 1), helpers, inLane);
}

bool CollisionSystem::RunIslands(bool firstIteration)
{
    if (++mAttempt == 0)
        mAttempt = 1; // 0 is what a fresh entry holds
    const uint32_t islands = static_cast<uint32_t>(mIslandStart.size() - 1);
    mWalked.resize(mDynamicCount);
    BeginLanes();
    Share(islands, mTaskCount, kCollidersPerHelper * islands / std::max(1u, mDynamicCount),
          [this, firstIteration](uint32_t begin, uint32_t end, Lane& lane) {
              TransformComponent::NoteMovesInto(&lane.mMoved);
              // The members of these islands are walked one after another, on this thread.
              const uint32_t last = mIslandStart[end];
              for (uint32_t island = begin; island < end; ++island)
              {
                  const uint32_t changed = static_cast<uint32_t>(lane.mChanged.size());
                  for (uint32_t m = mIslandStart[island]; m < mIslandStart[island + 1]; ++m)
                  {
                      const uint32_t a = mIslandMembers[m];
                      PrefetchResponses(m + 4 < last ? mIslandMembers[m + 4] : kNoEntry,
                                        m + 2 < last ? mIslandMembers[m + 2] : kNoEntry);
                      WalkRecord& record = mWalked[a];
                      record.mLane = static_cast<uint32_t>(&lane - mLanes.data());
                      record.mMovedBegin = static_cast<uint32_t>(lane.mMoved.size());
                      record.mFoundBegin = static_cast<uint32_t>(lane.mFound.size());
                      TestPairs<true>(a, firstIteration, lane, &mPlanned[a], &mPlannedAround[a]);
                      record.mMovedEnd = static_cast<uint32_t>(lane.mMoved.size());
                      record.mFoundEnd = static_cast<uint32_t>(lane.mFound.size());
                  }
                  // Where the island's changed entries have been, for FindCrossings.
                  const uint32_t end = static_cast<uint32_t>(lane.mChanged.size());
                  if (end > changed)
                  {
                      Box box{kInfinity, -kInfinity, kInfinity, -kInfinity};
                      for (uint32_t k = changed; k < end; ++k)
                      {
                          const Box& swept = mSwept[lane.mChanged[k]];
                          box = {std::min(box.mMinX, swept.mMinX), std::max(box.mMaxX, swept.mMaxX),
                                 std::min(box.mMinY, swept.mMinY), std::max(box.mMaxY, swept.mMaxY)};
                      }
                      lane.mIslandRuns.push_back({changed, end, box});
                  }
              }
              TransformComponent::NoteMovesInto(nullptr);
          });
    const bool crossed = FindCrossings();
    if (crossed)
        Undo();
    else
        Commit(firstIteration);
    return !crossed;
}

void CollisionSystem::CheckSwept(uint32_t a, Lane& lane) const
{
    const Box& swept = mSwept[a];
    const uint32_t island = mIslandOf[a];
    const Entry& A = mEntries[a];
    const float* box = &swept.mMinX;
    // Only pairs with a dynamic side are ever tested.
    const uint32_t last = a < mDynamicCount ? static_cast<uint32_t>(mEntries.size()) : mDynamicCount;
    auto skip = [&](uint32_t b) { return b >= last || mIslandOf[b] == island; };
    auto crosses = [&](uint32_t b) {
        if (!MayMeet(A, mEntries[b]))
            return false;
        const Box& other = mChangedIn[b] == mAttempt ? mSwept[b] : mBoxes[b];
        if (!Meet(box, &other.mMinX))
            return false;
        lane.mCrossings.emplace_back(a, b);
        return true;
    };
    if (!std::isfinite(swept.mMinX) || !std::isfinite(swept.mMaxX) || !std::isfinite(swept.mMinY) ||
        !std::isfinite(swept.mMaxY) || mGridColumns == 0)
    {
        lane.mCrossings.emplace_back(a, kNoNode);
        return;
    }
    AnyFiledWithin(swept, skip, crosses);
}

template <class Skip, class Hit>
bool CollisionSystem::AnyFiledWithin(const Box& box, const Skip& skip, const Hit& hit) const
{
    // The grid as it stood when the iteration began: what did not move lies where it is filed.
    const int32_t x0 = ColumnOf(box.mMinX), x1 = ColumnOf(box.mMaxX);
    const int32_t y0 = RowOf(box.mMinY), y1 = RowOf(box.mMaxY);
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            for (uint32_t n = mCellHead[static_cast<size_t>(y) * mGridColumns + x]; n != kNoNode;)
            {
                const Node& node = mNodes[n];
                n = node.mNext;
                // Cheapest first: the compact arrays, then the entry (for a stale node).
                if (!skip(node.mEntry) && Meet(&box.mMinX, &mFiled[node.mEntry].mMinX) &&
                    node.mFiling == mEntries[node.mEntry].mFiling && hit(node.mEntry))
                    return true;
            }
    for (uint32_t b : mLoose)
        if (!skip(b) && hit(b))
            return true;
    return false;
}

bool CollisionSystem::NearOtherIsland(const Box& box, uint32_t island) const
{
    auto skip = [&](uint32_t b) { return mIslandOf[b] == island; };
    auto near = [&](uint32_t b) {
        const Box& other = mChangedIn[b] == mAttempt ? mSwept[b] : mBoxes[b];
        return Meet(&box.mMinX, &other.mMinX);
    };
    if (!std::isfinite(box.mMinX) || !std::isfinite(box.mMaxX) || !std::isfinite(box.mMinY) ||
        !std::isfinite(box.mMaxY) || mGridColumns == 0)
        return true;
    return AnyFiledWithin(box, skip, near);
}

bool CollisionSystem::FindCrossings()
{
    // The islands' runs of changed entries, and the entries that left where they are filed.
    std::vector<std::pair<const Lane*, const IslandRun*>>& runs = mIslandRunsAll;
    std::vector<uint32_t>& out = mOutOfPlaceAll;
    runs.clear();
    out.clear();
    for (Lane& lane : mLanes)
    {
        lane.mCrossings.clear();
        for (const IslandRun& run : lane.mIslandRuns)
            runs.emplace_back(&lane, &run);
        out.insert(out.end(), lane.mOutOfPlace.begin(), lane.mOutOfPlace.end());
    }
    // The walks were those of one thread unless two islands came within reach of each other:
    // something of one where something of the other was at some time in the iteration. A moved
    // entry still where it is filed is found by the other's search of the grid; two that both
    // left are compared here. Most islands stay clear of all others as a whole.
    if (!runs.empty())
        Share(static_cast<uint32_t>(runs.size()), 0, kCollidersPerHelper / 8,
              [this, &runs](uint32_t begin, uint32_t end, Lane& lane) {
                  for (uint32_t k = begin; k < end; ++k)
                  {
                      const auto& [walked, run] = runs[k];
                      const uint32_t island = mIslandOf[walked->mChanged[run->mBegin]];
                      if (NearOtherIsland(run->mBox, island))
                          for (uint32_t i = run->mBegin; i < run->mEnd; ++i)
                              CheckSwept(walked->mChanged[i], lane);
                  }
              });
    std::sort(out.begin(), out.end(), [this](uint32_t x, uint32_t y) { return mSwept[x].mMinX < mSwept[y].mMinX; });
    Lane& first = mLanes[0];
    for (size_t i = 0; i < out.size(); ++i)
    {
        const Box& p = mSwept[out[i]];
        for (size_t j = i + 1; j < out.size() && mSwept[out[j]].mMinX <= p.mMaxX; ++j)
            if (mIslandOf[out[i]] != mIslandOf[out[j]] && std::min(out[i], out[j]) < mDynamicCount && Meet(&p.mMinX, &mSwept[out[j]].mMinX) &&
                MayMeet(mEntries[out[i]], mEntries[out[j]]))
                first.mCrossings.emplace_back(out[i], out[j]);
    }
    for (const Lane& lane : mLanes)
        if (!lane.mCrossings.empty())
            return true;
    return false;
}

bool CollisionSystem::JoinCrossings()
{
    for (const Lane& lane : mLanes)
        for (const auto& [a, b] : lane.mCrossings)
        {
            if (b == kNoNode)
                return false;
            Join(a, b);
        }
    return GroupIslands();
}

void CollisionSystem::Undo()
{
    for (Lane& lane : mLanes)
    {
        for (auto it = lane.mSaved.rbegin(); it != lane.mSaved.rend(); ++it)
        {
            const Saved& s = *it;
            const Entry& e = mEntries[s.mEntry];
            TransformComponent& own = e.mCollider->mTransform;
            own.mLocal = s.mOwnLocal;
            own.mWorld = s.mOwnWorld;
            own.mParent = s.mOwnParent;
            if (TransformComponent* body = e.mBody->mTransform)
            {
                body->mLocal = s.mBodyLocal;
                body->mWorld = s.mBodyWorld;
            }
            e.mBody->Velocity = {s.mVelocityX, s.mVelocityY};
            e.mBody->SetTorque(s.mTorque);
            mBoxes[s.mEntry] = s.mBox;
            mWorlds[s.mEntry] = s.mWorld;
        }
        for (TransformComponent* moved : lane.mMoved)
            moved->mListedAsMovedIn = nullptr;
    }
}

bool CollisionSystem::CommitFoundShared()
{
    // With one entry an object, a pair of objects is a pair of entries. A walk meets an entry at
    // most once (its candidates in index order), so a pair is found again only by the walk of its
    // other entry, when that one is dynamic too: the later walk's finding is the one dropped.
    if (mSharedOwners || mLastDuplicates || !mCurrentContacts.empty())
        return false;
    const uint32_t count = mDynamicCount;
    auto first = [this](uint32_t a, uint32_t b) {
        if (b >= a)
            return true;
        const WalkRecord& earlier = mWalked[b];
        const std::vector<uint32_t>& with = mLanes[earlier.mLane].mFoundWith;
        for (uint32_t i = earlier.mFoundBegin; i < earlier.mFoundEnd; ++i)
            if (with[i] == a)
                return false;
        return true;
    };
    mKeptBefore.resize(count + 1);
    Share(count, 0, kCollidersPerHelper, [this, &first](uint32_t begin, uint32_t end, Lane&) {
        for (uint32_t a = begin; a < end; ++a)
        {
            const WalkRecord& record = mWalked[a];
            const std::vector<uint32_t>& with = mLanes[record.mLane].mFoundWith;
            uint32_t kept = 0;
            for (uint32_t i = record.mFoundBegin; i < record.mFoundEnd; ++i)
                kept += first(a, with[i]) ? 1 : 0;
            mKeptBefore[a + 1] = kept;
        }
    });
    mKeptBefore[0] = 0;
    for (uint32_t a = 0; a < count; ++a)
        mKeptBefore[a + 1] += mKeptBefore[a];
    const uint32_t kept = mKeptBefore[count];
    mCurrentContacts.resize(kept);
    mCurrentPairs.Reserve(kept);
    // Each kept contact has its own place in the list, and a pair no other one holds.
    Share(count, 0, kCollidersPerHelper, [this, &first](uint32_t begin, uint32_t end, Lane&) {
        for (uint32_t a = begin; a < end; ++a)
        {
            const WalkRecord& record = mWalked[a];
            const Lane& lane = mLanes[record.mLane];
            uint32_t at = mKeptBefore[a];
            for (uint32_t i = record.mFoundBegin; i < record.mFoundEnd; ++i)
                if (first(a, lane.mFoundWith[i]))
                {
                    const CollisionContact& contact = lane.mFound[i];
                    mCurrentContacts[at] = contact;
                    mCurrentPairs.InsertNew(contact.a, contact.b, at);
                    ++at;
                }
        }
    });
    mCurrentPairs.AddUsed(kept);
    return true;
}

void CollisionSystem::Commit(bool firstIteration)
{
    // Each dynamic entry was walked by one lane: by entry, their records are the single-thread
    // walk's, in its order.
    const bool found = firstIteration && CommitFoundShared();
    constexpr uint32_t kAhead = 4; // records whose pairs' slots are asked for ahead
    for (uint32_t a = 0; a < mDynamicCount; ++a)
    {
        const WalkRecord& record = mWalked[a];
        const Lane& lane = mLanes[record.mLane];
        TransformComponent::HandOverMoves(lane.mMoved, record.mMovedBegin, record.mMovedEnd);
        if (!firstIteration || found)
            continue;
        if (a + kAhead < mDynamicCount)
        {
            const WalkRecord& ahead = mWalked[a + kAhead];
            const Lane& aheadLane = mLanes[ahead.mLane];
            for (uint32_t i = ahead.mFoundBegin; i < ahead.mFoundEnd; ++i)
                mCurrentPairs.Prefetch(aheadLane.mFound[i].a, aheadLane.mFound[i].b);
        }
        for (uint32_t i = record.mFoundBegin; i < record.mFoundEnd; ++i)
        {
            const CollisionContact& contact = lane.mFound[i];
            if (mCurrentPairs.Insert(contact.a, contact.b, static_cast<uint32_t>(mCurrentContacts.size())))
                mCurrentContacts.push_back(contact);
        }
    }

    // What FindCrossings gathered, filed again in index order (the same whichever lane found it).
    std::vector<uint32_t>& out = mOutOfPlaceAll;
    std::sort(out.begin(), out.end());
    for (uint32_t i : out)
    {
        ++mRefiled;
        File(i);
    }
}

void CollisionSystem::RunInPlace(bool firstIteration)
{
    // The candidates found once serve every iteration while the grid stands.
    if (!mPlannedValid)
        Plan();
    Lane& lane = mLanes[0];
    for (uint32_t a = 0; a < mDynamicCount; ++a)
    {
        PrefetchResponses(a + 4 < mDynamicCount ? a + 4 : kNoEntry, a + 2 < mDynamicCount ? a + 2 : kNoEntry);
        TestPairs<false>(a, firstIteration, lane, &mPlanned[a], &mPlannedAround[a]);
    }
}

void CollisionSystem::RunThreadedIteration(bool firstIteration)
{
    const uint32_t count = mDynamicCount;
    if (!Shares(count))
    {
        RunInPlace(firstIteration);
        return;
    }
    // The candidates for the grid as it stands (at the frame's start, or filed anew since), found
    // on the pool, and from the first of them the frame's islands.
    if (!mIslandsFound || !mPlannedValid)
    {
        if (mPlanned.size() < count)
            mPlanned.resize(count);
        mPlannedAround.resize(count);
        const uint32_t entries = static_cast<uint32_t>(mEntries.size());
        const bool room = !mIslandsFound;
        if (room)
        {
            mSavedIn.resize(entries, 0);
            mChangedIn.resize(entries, 0);
            mOutIn.resize(entries, 0);
            mSwept.resize(entries);
            mRoomX.resize(entries);
            mRoomY.resize(entries);
            if (mNear.size() < count)
                mNear.resize(count);
            for (Lane& lane : mLanes)
                lane.mNoIslands = false;
            Share(entries, 0, kCollidersPerHelper,
                  [this](uint32_t begin, uint32_t end, Lane& lane) { FindRoom(begin, end, lane); });
        }
        // While the grid stands, a list still serves a collider inside the box it was found for,
        // as in the single-thread walk (which adds what was filed since).
        const bool all = !mPlannedValid;
        Share(count, 0, kCollidersPerHelper, [this, room, all](uint32_t begin, uint32_t end, Lane&) {
            for (uint32_t a = begin; a < end; ++a)
            {
                const Box& now = mBoxes[a];
                const Box& around = mPlannedAround[a];
                if (all || !(now.mMinX >= around.mMinX && now.mMaxX <= around.mMaxX && now.mMinY >= around.mMinY &&
                             now.mMaxY <= around.mMaxY))
                    QueryMayMeet(a, 0, mPlanned[a], mPlannedAround[a], true);
                if (room)
                    FindNear(a);
            }
        });
        if (all)
            mNodesAtPlanning = mNodes.size();
        mPlannedValid = true;
    }
    if (!mIslandsFound)
    {
        mIslandsFound = true;
        mIslands = FindIslands();
    }
    // Islands that came within reach of each other are joined, and the iteration walked again.
    for (int tries = 0; mIslands && tries < kMostIslandTries; ++tries)
    {
        if (RunIslands(firstIteration))
            return;
        mIslands = JoinCrossings();
    }
    RunInPlace(firstIteration);
}

// --- callbacks -------------------------------------------------------------------------------------------

// Called for every side of every contact: inline, so that the usual way out (nothing on the
// object hears it) costs a few instructions.
inline void CollisionSystem::Notify(GameObject* target, GameObject* other, void (IComp::*callback)(GameObject*),
                                    const std::vector<CollisionContact>* list, size_t index)
{
    auto ended = [&] { return list && (index >= list->size() || Ended((*list)[index])); };
    if (ended())
        return;
    // A component that does not override the callback would do nothing: it is not called, and an
    // object with none that does is not walked at all.
    const uint8_t heard = callback == &IComp::OnCollisionStarted     ? IComp::kHearsStarted
                          : callback == &IComp::OnCollisionPersisted ? IComp::kHearsPersisted
                          : callback == &IComp::OnCollisionEnded     ? IComp::kHearsEnded
                                                                     : IComp::kHearsAll;
    if (target->CollisionCallbacksHeard() & heard)
        NotifyComponents(target, other, callback, heard, list, index);
}

// Kept out of Notify, which stays small.
[[gnu::noinline]] void CollisionSystem::NotifyComponents(GameObject* target, GameObject* other,
                                                         void (IComp::*callback)(GameObject*), uint8_t heard,
                                                         const std::vector<CollisionContact>* list, size_t index)
{
    auto ended = [&] { return list && (index >= list->size() || Ended((*list)[index])); };
    // As the list stood when the calls began: callbacks may remove components (which are then
    // skipped) or add them (which are not called).
    GameObject::ComponentWalk walk(*target);
    for (size_t i = 0; i < walk.Components().size(); ++i)
    {
        if (ended())
            break;
        IComp* component = walk.Components()[i];
        if (!(component->CollisionCallbacksOverridden() & heard))
            continue;
        if (walk.Changed())
        {
            const std::vector<IComp*>& held = target->GetComponents();
            if (std::find(held.begin(), held.end(), component) == held.end())
                continue;
        }
        (component->*callback)(other);
    }
}

namespace
{
// The callbacks chase pointers from contacts to objects to component lists to components, spread
// over memory: each step is asked for a few contacts ahead (a hint only; nothing is read early
// that could change, and nothing is read for a contact that has ended). Most objects hear no
// contact: their lists are never read, so they are not fetched either.
void PrefetchCallees(const std::vector<CollisionContact>& list, size_t i, const uint8_t* quiet = nullptr,
                     size_t looked = 0)
{
    constexpr size_t kHeard = 16, kObjects = 12, kLists = 8, kComponents = 4;
    // Nothing is asked for a contact whose objects were found to hear none.
    auto wanted = [&](size_t j) { return j < list.size() && !Ended(list[j]) && !(j < looked && quiet[j]); };
    if (wanted(i + kHeard))
        for (GameObject* object : {list[i + kHeard].a, list[i + kHeard].b})
            object->PrefetchCollisionCallbacksHeard();
    if (wanted(i + kObjects))
        for (GameObject* object : {list[i + kObjects].a, list[i + kObjects].b})
            if (object->MayHearCollisions())
                __builtin_prefetch(&object->GetComponents());
    if (wanted(i + kLists))
        for (GameObject* object : {list[i + kLists].a, list[i + kLists].b})
            if (object->MayHearCollisions())
                __builtin_prefetch(object->GetComponents().data());
    if (wanted(i + kComponents))
        for (GameObject* object : {list[i + kComponents].a, list[i + kComponents].b})
            if (object->MayHearCollisions())
                for (IComp* component : object->GetComponents())
                    __builtin_prefetch(component);
}
} // namespace

void CollisionSystem::DispatchContactEvents()
{
    mDispatching = true;
    // Last pass's table names every previous contact by its index. The list only loses contacts
    // after the pass (or is emptied with the table): while its size is the table's, none went.
    // The ended ones it still names are told apart below.
    if (mPreviousPairs.Size() != mPreviousContacts.size())
    {
        mPreviousPairs.Reset(mPreviousContacts.size());
        for (size_t k = 0; k < mPreviousContacts.size(); ++k)
            if (!Ended(mPreviousContacts[k]))
                mPreviousPairs.Insert(mPreviousContacts[k].a, mPreviousContacts[k].b, static_cast<uint32_t>(k));
    }

    // Nothing writes the table until the next pass, and the contacts only end meanwhile: what was
    // looked up ahead stays what a lookup here would give.
    const size_t looked = LookUpHeld();
    // Whether the objects hear holds until some list of components changes.
    const uint64_t lists = GameObject::ListChanges();
    constexpr size_t kPairsAhead = 8;
    for (size_t i = 0; i < mCurrentContacts.size(); ++i)
    {
        mDispatchIndex = i;
        PrefetchCallees(mCurrentContacts, i, mQuiet.data(), looked);
        if (i + kPairsAhead >= looked && i + kPairsAhead < mCurrentContacts.size() &&
            !Ended(mCurrentContacts[i + kPairsAhead]))
            mPreviousPairs.Prefetch(mCurrentContacts[i + kPairsAhead].a, mCurrentContacts[i + kPairsAhead].b);
        if (Ended(mCurrentContacts[i]))
            continue;
        GameObject* a = mCurrentContacts[i].a;
        GameObject* b = mCurrentContacts[i].b;
        const uint32_t* held = i >= looked ? mPreviousPairs.Find(a, b) : mHeld[i] != kNotHeld ? &mHeld[i] : nullptr;
        const bool quiet = i < looked && mQuiet[i] && GameObject::ListChanges() == lists;
        if (held && *held < mPreviousContacts.size() && !Ended(mPreviousContacts[*held]))
        {
            End(mPreviousContacts[*held]); // persisting: it does not end
            if (quiet)
                continue;
            Notify(a, b, &IComp::OnCollisionPersisted, &mCurrentContacts, i);
            Notify(b, a, &IComp::OnCollisionPersisted, &mCurrentContacts, i);
        }
        else if (!quiet)
        {
            Notify(a, b, &IComp::OnCollisionStarted, &mCurrentContacts, i);
            Notify(b, a, &IComp::OnCollisionStarted, &mCurrentContacts, i);
        }
    }
    mDispatchIndex = mCurrentContacts.size();
}

size_t CollisionSystem::LookUpHeld()
{
    const uint32_t count = static_cast<uint32_t>(mCurrentContacts.size());
    if (!Shares(count))
        return 0;
    mHeld.resize(count);
    mQuiet.resize(count);
    // Reads only: the table, and what each object keeps of what it hears (not found again here).
    Share(count, 0, kCollidersPerHelper, [this](uint32_t begin, uint32_t end, Lane&) {
        constexpr uint32_t kAhead = 8;
        for (uint32_t i = begin; i < end; ++i)
        {
            if (i + kAhead < end && !Ended(mCurrentContacts[i + kAhead]))
            {
                const CollisionContact& ahead = mCurrentContacts[i + kAhead];
                mPreviousPairs.Prefetch(ahead.a, ahead.b);
                ahead.a->PrefetchCollisionCallbacksHeard();
                ahead.b->PrefetchCollisionCallbacksHeard();
            }
            const CollisionContact& c = mCurrentContacts[i];
            const bool ended = Ended(c);
            const uint32_t* held = ended ? nullptr : mPreviousPairs.Find(c.a, c.b);
            mHeld[i] = held ? *held : kNotHeld;
            mQuiet[i] = !ended && !c.a->MayHearCollisions() && !c.b->MayHearCollisions();
        }
    });
    return count;
}

void CollisionSystem::EndPreviousContacts()
{
    for (size_t k = 0; k < mPreviousContacts.size(); ++k)
    {
        PrefetchCallees(mPreviousContacts, k);
        if (Ended(mPreviousContacts[k]))
            continue;
        mEndingIndex = k;
        GameObject* a = mPreviousContacts[k].a;
        GameObject* b = mPreviousContacts[k].b;
        Notify(a, b, &IComp::OnCollisionEnded, &mPreviousContacts, k);
        Notify(b, a, &IComp::OnCollisionEnded, &mPreviousContacts, k);
        if (k < mPreviousContacts.size())
            End(mPreviousContacts[k]);
    }
    mEndingIndex = kNone;
    // Every one of them has been told; none may be named again.
    mPreviousContacts.clear();
    mDispatching = false;
}

void CollisionSystem::EndContactsOf(GameObject* gone)
{
    if (!gone)
        return;
    std::vector<GameObject*> tell;
    auto told = [&](GameObject* other) {
        if (other != gone && std::find(tell.begin(), tell.end(), other) == tell.end())
            tell.push_back(other);
    };
    for (size_t i = 0; i < mCurrentContacts.size(); ++i)
    {
        CollisionContact& c = mCurrentContacts[i];
        if (!Names(c, gone))
            continue;
        // A touch first found this frame and not yet announced simply never happened.
        if (!mDispatching || i <= mDispatchIndex)
            told(c.a == gone ? c.b : c.a);
        End(c);
    }
    for (size_t k = 0; k < mPreviousContacts.size(); ++k)
    {
        CollisionContact& c = mPreviousContacts[k];
        if (!Names(c, gone))
            continue;
        // The one being ended right now is being told already.
        if (k != mEndingIndex)
            told(c.a == gone ? c.b : c.a);
        End(c);
    }
    if (!mDispatching)
        DropEndedContacts();
    for (GameObject* other : tell)
        Notify(other, gone, &IComp::OnCollisionEnded, nullptr, 0);
}

void CollisionSystem::ForgetSpace(const Space* space)
{
    if (!space)
        return;
    EraseListsOfSpace(mColliders, *space, "Collider");
    for (std::vector<CollisionContact>* list : {&mCurrentContacts, &mPreviousContacts})
        for (CollisionContact& c : *list)
            if (!Ended(c) && (c.a->GetSpace() == space || c.b->GetSpace() == space))
                End(c);
    if (!mDispatching)
        DropEndedContacts();
}

void CollisionSystem::DropEndedContacts()
{
    mCurrentContacts.erase(std::remove_if(mCurrentContacts.begin(), mCurrentContacts.end(), Ended),
                           mCurrentContacts.end());
}
