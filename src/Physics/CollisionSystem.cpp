#include "Physics/CollisionSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <atomic>
#include <chrono>
#include <thread>
#include <typeinfo>
#include <limits>
#include <memory>
#include <string>

#include "Core/GameObject.h"
#include "Engine/Settings.h"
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
// Passes an iteration runs the cheaper way before the other is tried again.
constexpr uint32_t kShareRetry = 30;
// How far (a share of its size) a collider may move before it is filed again in the grid.
constexpr float kFilingMargin = 0.4f;
// The grid cell as a share of the mean filed size of a collider: most lie in one to four cells.
constexpr double kCellShare = 1.0;
constexpr uint32_t kNoNode = std::numeric_limits<uint32_t>::max();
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
    mSlots.assign(capacity, Slot());
    mUsed = 0;
}

// Asked for every pair a pass finds and every contact it announces: inline, and growing kept apart.
inline size_t CollisionSystem::PairTable::SlotOf(GameObject* a, GameObject* b) const
{
    const uint64_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    uint64_t h = x * 0x9E3779B97F4A7C15ull ^ (y + 0x7F4A7C159E3779B9ull + (x << 6) + (x >> 2));
    h ^= h >> 29;
    const size_t mask = mSlots.size() - 1;
    size_t i = static_cast<size_t>(h) & mask;
    while (mSlots[i].mA && !(mSlots[i].mA == a && mSlots[i].mB == b))
        i = (i + 1) & mask;
    return i;
}

[[gnu::noinline]] void CollisionSystem::PairTable::Grow()
{
    std::vector<Slot> old;
    old.swap(mSlots);
    Reset(std::max<size_t>(mUsed + 1, old.size()));
    for (const Slot& slot : old)
        if (slot.mA)
            Insert(slot.mA, slot.mB, slot.mValue);
}

bool CollisionSystem::PairTable::Insert(GameObject* a, GameObject* b, uint32_t value)
{
    if (mSlots.empty() || (mUsed + 1) * 2 > mSlots.size())
        Grow();
    const auto [first, second] = KeyOf(a, b);
    Slot& slot = mSlots[SlotOf(first, second)];
    if (slot.mA)
        return false;
    slot = {first, second, value};
    ++mUsed;
    return true;
}

const uint32_t* CollisionSystem::PairTable::Find(GameObject* a, GameObject* b) const
{
    if (mSlots.empty())
        return nullptr;
    const auto [first, second] = KeyOf(a, b);
    const Slot& slot = mSlots[SlotOf(first, second)];
    return slot.mA ? &slot.mValue : nullptr;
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
}

void CollisionSystem::RebuildLists()
{
    ClearLists();
    // The first component named "Collider" of every active object, in the active set's order.
    static const std::string kColliderName = "Collider";
    mActiveObjects.clear();
    for (Space* space : Scene::Instance()->GetSpaces())
        for (const auto& [uid, object] : space->GetActiveObjects())
            mActiveObjects.push_back(object);
    mFound.clear();
    PhysicSystem::FirstComponentsNamed(mActiveObjects, kColliderName, mFound);
    for (IComp* component : mFound)
    {
        // Nearly always exactly a Collider: that needs no search of the class hierarchy.
        auto* collider = typeid(*component) == typeid(Collider) ? static_cast<Collider*>(component)
                                                                 : dynamic_cast<Collider*>(component);
        if (collider)
            mAllColliders.push_back(collider);
    }
    for (size_t i = 0; i < mAllColliders.size(); ++i)
    {
        if (i + 8 < mAllColliders.size())
            __builtin_prefetch(&mAllColliders[i + 8]->mRigidBody);
        if (i + 4 < mAllColliders.size() && mAllColliders[i + 4]->mRigidBody)
            __builtin_prefetch(&mAllColliders[i + 4]->mRigidBody->InvMass);
        Collider* collider = mAllColliders[i];
        if (collider && collider->mRigidBody)
            (collider->mRigidBody->InvMass != 0.0f ? mDynamicColliders : mStaticColliders).push_back(collider);
    }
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

void CollisionSystem::Update()
{
    if (Settings::Instance()->mSpacePartitioning)
    {
        mWasPartitioned = true;
        RebuildLists();
        for (size_t i = 0; i < mAllColliders.size(); ++i)
        {
            // A refresh reads the collider's transform and its parent's world values.
            if (i + 8 < mAllColliders.size() && mAllColliders[i + 8])
                __builtin_prefetch(&mAllColliders[i + 8]->mTransform);
            if (i + 4 < mAllColliders.size() && mAllColliders[i + 4] && mAllColliders[i + 4]->mTransform.mParent)
                __builtin_prefetch(&mAllColliders[i + 4]->mTransform.mParent->mWorld);
            if (Collider* collider = mAllColliders[i])
                collider->Update();
        }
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
}

void CollisionSystem::DetectAndResolve()
{
    mPreviousContacts.swap(mCurrentContacts);
    mCurrentContacts.clear();
    mCurrentPairs.Reset(mPreviousContacts.size());
    BuildPass();

    const bool threaded = Settings::Instance()->mThreadedCollisions;
    for (int32_t iteration = 0; iteration < mIterations; ++iteration)
    {
        if (++mIteration == 0)
            mIteration = 1; // 0 is what a fresh entry holds
        const bool first = iteration == 0;
        // Many filed again since the pass began: their stale nodes go.
        if (mRefiled > mEntries.size() / 4)
            FileEntries();
        const size_t slot = std::min<size_t>(static_cast<size_t>(iteration), kShareSlots - 1);
        bool share = threaded && mDynamicCount > 0;
        if (share && mMinSharedColliders > 0)
        {
            // The cheaper way, each measured first and tried again now and then (the scene
            // changes). Either gives the same result.
            const double shared = mSharedSeconds[slot], inPlace = mInPlaceSeconds[slot];
            if (shared == 0.0 || inPlace == 0.0)
                share = shared == 0.0;
            else if (++mPassesSinceTried[slot] >= kShareRetry)
            {
                share = shared > inPlace;
                mPassesSinceTried[slot] = 0;
            }
            else
                share = shared <= inPlace;
        }
        const auto start = std::chrono::steady_clock::now();
        if (share)
        {
            RunThreadedIteration(first);
            mSharedSeconds[slot] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        else
        {
            // The candidates found once serve every iteration while the grid stands.
            if (!mPlannedValid)
                Plan();
            for (uint32_t a = 0; a < mDynamicCount; ++a)
            {
                PrefetchResponses(a);
                TestPairs(a, first, nullptr, &mPlanned[a], &mPlannedAround[a]);
            }
            if (threaded)
                mInPlaceSeconds[slot] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    KeepFacts();
    mEntries.clear();

    DispatchContactEvents();
    EndPreviousContacts();
    DropEndedContacts();
}

// --- the pair tests ------------------------------------------------------------------------------------

void CollisionSystem::BuildPass()
{
    mEntries.clear();
    mEntries.reserve(mDynamicColliders.size() + mStaticColliders.size());
    // Few groups in a level: a short list beats a map.
    std::vector<int32_t> groups;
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
    auto add = [&](Collider* collider) {
        Entry e{};
        e.mCollider = collider;
        e.mBody = collider->mRigidBody;
        e.mOwner = collider->mOwner;
        e.mSpaceId = e.mOwner ? e.mOwner->GetSpaceId() : 0;
        e.mShape = IsKnownShape(collider->Shape) ? collider->Shape : 0;
        e.mLive = e.mOwner && e.mOwner->IsEnabled() && collider->IsEnabled() && e.mShape != 0;
        e.mIgnored = collider->isignored;
        e.mGroup = groupOf(collider->TypeOfObject);
        mEntries.push_back(e);
    };
    auto addAll = [&](const std::vector<Collider*>& list) {
        for (size_t i = 0; i < list.size(); ++i)
        {
            // What an entry reads lies in the collider, its transform and its owner.
            if (i + 8 < list.size())
            {
                __builtin_prefetch(list[i + 8]);
                __builtin_prefetch(&list[i + 8]->mTransform.mWorld);
            }
            if (i + 4 < list.size() && list[i + 4]->mOwner)
            {
                __builtin_prefetch(list[i + 4]->mOwner);
                __builtin_prefetch(&list[i + 4]->mOwner->GetComponents());
            }
            add(list[i]);
        }
    };
    addAll(mDynamicColliders);
    mDynamicCount = static_cast<uint32_t>(mEntries.size());
    addAll(mStaticColliders);
    mBoxes.resize(mEntries.size());
    mWorlds.resize(mEntries.size());
    for (uint32_t i = 0; i < mEntries.size(); ++i)
        UpdateBounds(i);

    // The policies of the groups in play; the workers read this table, never the table's map.
    mGroupCount = static_cast<uint32_t>(groups.size());
    mPolicyTable.assign(static_cast<size_t>(mGroupCount) * mGroupCount, CollisionPolicy::Resolve);
    const CollisionTable* table = CollisionTable::Instance();
    for (uint32_t i = 0; i < mGroupCount; ++i)
        for (uint32_t j = 0; j < mGroupCount; ++j)
            mPolicyTable[i * mGroupCount + j] = table->GetPolicy(groups[i], groups[j]);

    if (!KeepGrid(LinkDuplicates()))
        FileEntries();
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
    mLastFacts.resize(mEntries.size());
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        const Entry& e = mEntries[i];
        mLastFacts[i] = {e.mSpaceId, e.mShape, e.mGroup, e.mFiling, e.mLive, e.mLoose};
    }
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

void CollisionSystem::MarkRefreshed(uint32_t index)
{
    int32_t i = static_cast<int32_t>(index);
    do
    {
        Entry& e = mEntries[i];
        e.mRefreshed = mIteration;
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
        // Out of where it is filed (NaN bounds fail every comparison): filed again where it is.
        if (!e.mLoose && !(now.mMinX >= filed.mMinX && now.mMaxX <= filed.mMaxX && now.mMinY >= filed.mMinY &&
                           now.mMaxY <= filed.mMaxY))
        {
            ++mRefiled;
            File(static_cast<uint32_t>(i));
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
                            bool filed) const
{
    out.clear();
    const Box& A = mBoxes[a];
    const float mx = margin * (A.mMaxX - A.mMinX), my = margin * (A.mMaxY - A.mMinY);
    around = {A.mMinX - mx, A.mMaxX + mx, A.mMinY - my, A.mMaxY + my};
    const uint32_t count = static_cast<uint32_t>(mEntries.size());
    if (!mFiledAll || !std::isfinite(around.mMinX) || !std::isfinite(around.mMaxX) ||
        !std::isfinite(around.mMinY) || !std::isfinite(around.mMaxY))
    {
        for (uint32_t b = after; b < count; ++b)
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
                    if (b < after || node.mFiling != mEntries[b].mFiling)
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
        if (b >= after && Meet(box, &mBoxes[b].mMinX))
            out.push_back(b);
    SortIndices(out);
}

bool CollisionSystem::MayMeet(const Entry& a, const Entry& b) const
{
    return a.mCollider != b.mCollider && a.mSpaceId == b.mSpaceId && a.mLive && b.mLive &&
           mPolicyTable[a.mGroup * mGroupCount + b.mGroup] != CollisionPolicy::Ignore;
}

bool CollisionSystem::IsCandidate(uint32_t a, uint32_t b, int32_t& policy) const
{
    const Entry& A = mEntries[a];
    const Entry& B = mEntries[b];
    if (A.mCollider == B.mCollider || A.mSpaceId != B.mSpaceId || !A.mLive || !B.mLive)
        return false;
    const Box& p = mBoxes[a];
    const Box& q = mBoxes[b];
    if (p.mMaxX < q.mMinX || q.mMaxX < p.mMinX || p.mMaxY < q.mMinY || q.mMaxY < p.mMinY)
        return false;
    policy = mPolicyTable[A.mGroup * mGroupCount + B.mGroup];
    return policy != CollisionPolicy::Ignore;
}

void CollisionSystem::TestPairs(uint32_t a, bool firstIteration, const std::vector<Answer>* answers,
                                const std::vector<uint32_t>* planned, const Box* plannedAround)
{
    Entry& A = mEntries[a];
    size_t cursor = 0;
    // The planned list itself while nothing is to be added to it, else mCandidates.
    const std::vector<uint32_t>* list = &mCandidates;
    Box around{};
    const Box* now = &mBoxes[a];
    if (planned && now->mMinX >= plannedAround->mMinX && now->mMaxX <= plannedAround->mMaxX &&
        now->mMinY >= plannedAround->mMinY && now->mMaxY <= plannedAround->mMaxY)
    {
        // The workers' list still holds for where A is; what has moved out of where it was filed
        // since is added.
        around = *plannedAround;
        std::vector<uint32_t>& added = mCandidates;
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
                        if (mNodes[n].mFiling == mEntries[b].mFiling && Meet(&around.mMinX, &mBoxes[b].mMinX) &&
                            MayMeet(A, mEntries[b]))
                            added.push_back(b);
                    }
        }
        for (uint32_t b : mLoose)
            if (Meet(&around.mMinX, &mBoxes[b].mMinX) && MayMeet(A, mEntries[b]))
                added.push_back(b);
        if (added.empty())
            list = planned;
        else
        {
            // Few, maybe found in several cells: sorted and merged into the sorted plan.
            SortIndices(added);
            added.erase(std::unique(added.begin(), added.end()), added.end());
            mMerged.clear();
            std::set_union(planned->begin(), planned->end(), added.begin(), added.end(), std::back_inserter(mMerged));
            list = &mMerged;
        }
    }
    else
        QueryMayMeet(a, 0, mCandidates, around);
    // Every candidate may meet A by the pass's facts: what is left to test is the bounds.
    const Box* boxes = mBoxes.data();
    const int32_t* policies = &mPolicyTable[static_cast<size_t>(A.mGroup) * mGroupCount];
    for (size_t k = 0; k < list->size(); ++k)
    {
        const uint32_t b = (*list)[k];
        const Box& p = boxes[a];
        const Box& q = boxes[b];
        if (p.mMaxX < q.mMinX || q.mMaxX < p.mMinX || p.mMaxY < q.mMinY || q.mMaxY < p.mMinY)
            continue;
        Entry& B = mEntries[b];
        const int32_t policy = policies[B.mGroup];
        bool touching = false;
        if (answers && A.mRefreshed != mIteration && B.mRefreshed != mIteration)
        {
            // Neither moved since the iteration began: the worker's answer is this test's.
            while (cursor < answers->size() && (*answers)[cursor].mIndex < b)
                ++cursor;
            touching = cursor < answers->size() && (*answers)[cursor].mIndex == b;
            if (touching)
            {
                const CollisionContact& found = (*answers)[cursor].mContact;
                mScratch.point = found.point;
                mScratch.normal = found.normal;
                mScratch.depth = found.depth;
            }
        }
        else
            touching = ShapesContact(A.mShape, mWorlds[a], B.mShape, mWorlds[b], mScratch);
        if (!touching)
            continue;

        if (firstIteration)
        {
            mScratch.a = A.mOwner;
            mScratch.b = B.mOwner;
            if (mCurrentPairs.Insert(A.mOwner, B.mOwner, 0))
                mCurrentContacts.push_back(mScratch);
        }
        if (A.mIgnored || B.mIgnored || policy == CollisionPolicy::DetectButNotResolve || !A.mBody || !B.mBody)
            continue;
        PhysicSystem::ResolveContactPenetration(*A.mBody, *B.mBody, mScratch);
        // The colliders follow their moved owners for the next tests.
        A.mCollider->mTransform.RefreshWorldTransform();
        B.mCollider->mTransform.RefreshWorldTransform();
        MarkRefreshed(a);
        MarkRefreshed(b);
        if (firstIteration)
            PhysicSystem::ResolveContactVelocity(*A.mBody, *B.mBody, mScratch);
        // A moved out of the box its list was found for: the rest is found around where it is now.
        now = &mBoxes[a];
        if (around.mMinX > now->mMinX || now->mMaxX > around.mMaxX || around.mMinY > now->mMinY ||
            now->mMaxY > around.mMaxY || !mFiledAll)
        {
            QueryMayMeet(a, b + 1, mCandidates, around);
            list = &mCandidates;
            k = static_cast<size_t>(-1);
        }
    }
}

void CollisionSystem::QueryMayMeet(uint32_t a, uint32_t after, std::vector<uint32_t>& out, Box& around,
                                   bool filed) const
{
    Query(a, after, kQueryMargin, out, around, filed);
    const Entry& A = mEntries[a];
    size_t kept = 0;
    for (uint32_t b : out)
        if (MayMeet(A, mEntries[b]))
            out[kept++] = b;
    out.resize(kept);
}

void CollisionSystem::PrefetchResponses(uint32_t a) const
{
    // The responses of A's pairs move its body's transform and refresh its own: asked for a few
    // colliders ahead.
    if (a + 4 < mDynamicCount)
    {
        __builtin_prefetch(mEntries[a + 4].mBody);
        __builtin_prefetch(&mEntries[a + 4].mCollider->mTransform.mWorld);
    }
    if (a + 2 < mDynamicCount && mEntries[a + 2].mBody && mEntries[a + 2].mBody->mTransform)
        __builtin_prefetch(&mEntries[a + 2].mBody->mTransform->mWorld);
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

void CollisionSystem::FindAnswers(uint32_t begin, uint32_t end)
{
    CollisionContact contact;
    for (uint32_t a = begin; a < end; ++a)
    {
        std::vector<Answer>& answers = mAnswers[a];
        std::vector<uint32_t>& planned = mPlanned[a];
        answers.clear();
        Query(a, 0, kQueryMargin, planned, mPlannedAround[a], true);
        const Entry& A = mEntries[a];
        size_t kept = 0;
        for (uint32_t b : planned)
        {
            // Only what may change in the pass stays for the responses' walk.
            if (!MayMeet(A, mEntries[b]))
                continue;
            planned[kept++] = b;
            int32_t policy = CollisionPolicy::Resolve;
            if (IsCandidate(a, b, policy) && ShapesContact(A.mShape, mWorlds[a], mEntries[b].mShape, mWorlds[b], contact))
                answers.push_back({b, contact});
        }
        planned.resize(kept);
    }
}

void CollisionSystem::RunThreadedIteration(bool firstIteration)
{
    const uint32_t count = mDynamicCount;
    ThreadPool* pool = ThreadPool::Instance();
    const uint32_t workers = static_cast<uint32_t>(pool->WorkerCount());
    const bool inPlace = workers == 0 || !pool->IsMainThread();
    if (!inPlace && count < mMinSharedColliders)
    {
        // Too little to share: the single-thread walk, which gives the same result.
        if (!mPlannedValid)
            Plan();
        for (uint32_t a = 0; a < count; ++a)
        {
            PrefetchResponses(a);
            TestPairs(a, firstIteration, nullptr, &mPlanned[a], &mPlannedAround[a]);
        }
        return;
    }
    if (mAnswers.size() < count)
        mAnswers.resize(count);
    if (mPlanned.size() < count)
        mPlanned.resize(count);
    mPlannedAround.resize(count);
    mNodesAtPlanning = mNodes.size();
    mPlannedValid = true;
    // Without a worker, or on one (it would wait for itself), the tests run here.
    if (inPlace)
        FindAnswers(0, count);
    else
    {
        // Chunks are claimed from a counter by the posted tasks and by this thread, which never
        // waits for a task that has not started: a task that starts late finds nothing left and
        // touches nothing but the shared counters, which it keeps alive.
        struct Work
        {
            std::atomic<uint32_t> mNext{0};
            std::atomic<uint32_t> mFinished{0};
            uint32_t mChunks = 0;
        };
        auto work = std::make_shared<Work>();
        // About one helper a few hundred colliders: the hand-off costs more than small chunks gain.
        const uint32_t helpers = std::max(1u, std::min(workers, count / kCollidersPerHelper));
        work->mChunks = std::max(1u, std::min(count, mTaskCount ? mTaskCount : 4 * (helpers + 1)));
        auto run = [this, count](Work& w) {
            for (uint32_t k = w.mNext.fetch_add(1, std::memory_order_acq_rel); k < w.mChunks;
                 k = w.mNext.fetch_add(1, std::memory_order_acq_rel))
            {
                FindAnswers(static_cast<uint32_t>(static_cast<uint64_t>(count) * k / w.mChunks),
                            static_cast<uint32_t>(static_cast<uint64_t>(count) * (k + 1) / w.mChunks));
                w.mFinished.fetch_add(1, std::memory_order_acq_rel);
            }
        };
        for (uint32_t i = 0; i < std::min(helpers, work->mChunks - 1); ++i)
            pool->PostTask([run, work] { run(*work); });
        run(*work);
        // Every chunk is claimed; wait for the ones still being tested.
        while (work->mFinished.load(std::memory_order_acquire) < work->mChunks)
            std::this_thread::yield();
    }
    // The responses in single-thread order, here on the calling thread.
    for (uint32_t a = 0; a < count; ++a)
    {
        PrefetchResponses(a);
        TestPairs(a, firstIteration, &mAnswers[a], &mPlanned[a], &mPlannedAround[a]);
    }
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
void PrefetchCallees(const std::vector<CollisionContact>& list, size_t i)
{
    constexpr size_t kHeard = 16, kObjects = 12, kLists = 8, kComponents = 4;
    if (i + kHeard < list.size() && !Ended(list[i + kHeard]))
        for (GameObject* object : {list[i + kHeard].a, list[i + kHeard].b})
            object->PrefetchCollisionCallbacksHeard();
    if (i + kObjects < list.size() && !Ended(list[i + kObjects]))
        for (GameObject* object : {list[i + kObjects].a, list[i + kObjects].b})
            if (object->MayHearCollisions())
                __builtin_prefetch(&object->GetComponents());
    if (i + kLists < list.size() && !Ended(list[i + kLists]))
        for (GameObject* object : {list[i + kLists].a, list[i + kLists].b})
            if (object->MayHearCollisions())
                __builtin_prefetch(object->GetComponents().data());
    if (i + kComponents < list.size() && !Ended(list[i + kComponents]))
        for (GameObject* object : {list[i + kComponents].a, list[i + kComponents].b})
            if (object->MayHearCollisions())
                for (IComp* component : object->GetComponents())
                    __builtin_prefetch(component);
}
} // namespace

void CollisionSystem::DispatchContactEvents()
{
    mDispatching = true;
    mPreviousPairs.Reset(mPreviousContacts.size());
    for (size_t k = 0; k < mPreviousContacts.size(); ++k)
        if (!Ended(mPreviousContacts[k]))
            mPreviousPairs.Insert(mPreviousContacts[k].a, mPreviousContacts[k].b, static_cast<uint32_t>(k));

    for (size_t i = 0; i < mCurrentContacts.size(); ++i)
    {
        mDispatchIndex = i;
        PrefetchCallees(mCurrentContacts, i);
        if (Ended(mCurrentContacts[i]))
            continue;
        GameObject* a = mCurrentContacts[i].a;
        GameObject* b = mCurrentContacts[i].b;
        const uint32_t* held = mPreviousPairs.Find(a, b);
        if (held && *held < mPreviousContacts.size() && !Ended(mPreviousContacts[*held]))
        {
            End(mPreviousContacts[*held]); // persisting: it does not end
            Notify(a, b, &IComp::OnCollisionPersisted, &mCurrentContacts, i);
            Notify(b, a, &IComp::OnCollisionPersisted, &mCurrentContacts, i);
        }
        else
        {
            Notify(a, b, &IComp::OnCollisionStarted, &mCurrentContacts, i);
            Notify(b, a, &IComp::OnCollisionStarted, &mCurrentContacts, i);
        }
    }
    mDispatchIndex = mCurrentContacts.size();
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
