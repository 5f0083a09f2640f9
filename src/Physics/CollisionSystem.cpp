#include "Physics/CollisionSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <atomic>
#include <thread>
#include <limits>
#include <memory>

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
constexpr float kQueryMargin = 0.25f;
constexpr uint32_t kCollidersPerHelper = 256;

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

size_t CollisionSystem::PairTable::SlotOf(GameObject* a, GameObject* b) const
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

bool CollisionSystem::PairTable::Insert(GameObject* a, GameObject* b, uint32_t value)
{
    if (mSlots.empty() || (mUsed + 1) * 2 > mSlots.size())
    {
        std::vector<Slot> old;
        old.swap(mSlots);
        Reset(std::max<size_t>(mUsed + 1, old.size()));
        for (const Slot& slot : old)
            if (slot.mA)
                Insert(slot.mA, slot.mB, slot.mValue);
    }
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
}

void CollisionSystem::RebuildLists()
{
    ClearLists();
    // The first component named "Collider" of every active object, in the active set's order.
    for (Space* space : Scene::Instance()->GetSpaces())
        for (const auto& [uid, object] : space->GetActiveObjects())
            if (auto* collider = dynamic_cast<Collider*>(object->GetComponentByName("Collider")))
                mAllColliders.push_back(collider);
    for (Collider* collider : mAllColliders)
        if (collider && collider->mRigidBody)
            (collider->mRigidBody->InvMass != 0.0f ? mDynamicColliders : mStaticColliders).push_back(collider);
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
            if (Collider* collider = mAllColliders[i])
                collider->Update();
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
    mPreviousContacts = mCurrentContacts;
    mCurrentContacts.clear();
    mCurrentPairs.Reset(mPreviousContacts.size());
    BuildPass();

    const bool threaded = Settings::Instance()->mThreadedCollisions;
    for (int32_t iteration = 0; iteration < mIterations; ++iteration)
    {
        if (++mIteration == 0)
            mIteration = 1; // 0 is what a fresh entry holds
        const bool first = iteration == 0;
        SortSweep();
        if (threaded && mDynamicCount > 0)
            RunThreadedIteration(first);
        else
            for (uint32_t a = 0; a < mDynamicCount; ++a)
                TestPairs(a, first, nullptr);
    }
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
    std::unordered_map<int32_t, uint32_t> groupIndex;
    std::vector<int32_t> groups;
    auto add = [&](Collider* collider) {
        Entry e{};
        e.mCollider = collider;
        e.mBody = collider->mRigidBody;
        e.mOwner = collider->mOwner;
        e.mSpaceId = e.mOwner ? e.mOwner->GetSpaceId() : 0;
        e.mShape = IsKnownShape(collider->Shape) ? collider->Shape : 0;
        e.mLive = e.mOwner && e.mOwner->IsEnabled() && collider->IsEnabled() && e.mShape != 0;
        e.mIgnored = collider->isignored;
        auto [it, added] = groupIndex.emplace(collider->TypeOfObject, static_cast<uint32_t>(groups.size()));
        if (added)
            groups.push_back(collider->TypeOfObject);
        e.mGroup = it->second;
        UpdateBounds(e);
        mEntries.push_back(e);
    };
    for (Collider* collider : mDynamicColliders)
        add(collider);
    mDynamicCount = static_cast<uint32_t>(mEntries.size());
    for (Collider* collider : mStaticColliders)
        add(collider);

    // A collider listed twice is one collider: its entries are linked in a ring so that a refresh
    // reaches them all, and the sweep is not used (it assumes one entry moves at a time).
    std::vector<std::pair<Collider*, int32_t>> byCollider;
    byCollider.reserve(mEntries.size());
    for (int32_t i = 0; i < static_cast<int32_t>(mEntries.size()); ++i)
        byCollider.emplace_back(mEntries[i].mCollider, i);
    std::sort(byCollider.begin(), byCollider.end());
    mSwept = true;
    for (size_t run = 0; run < byCollider.size();)
    {
        size_t end = run + 1;
        while (end < byCollider.size() && byCollider[end].first == byCollider[run].first)
            ++end;
        if (end - run > 1)
        {
            mSwept = false;
            for (size_t k = run; k < end; ++k)
                mEntries[byCollider[k].second].mNextSame = byCollider[k + 1 < end ? k + 1 : run].second;
        }
        run = end;
    }
    mSweep.clear();
    mUnbounded.clear();
    if (mSwept)
    {
        for (uint32_t i = 0; i < mEntries.size(); ++i)
            mSweep.push_back({mEntries[i].mMinX, i, 0, 0, 0, 0});
        std::sort(mSweep.begin(), mSweep.end(), [](const Keyed& x, const Keyed& y) {
            // Unbounded entries (not finite) first; SortSweep takes them out.
            const bool fx = std::isfinite(x.mKey), fy = std::isfinite(y.mKey);
            return fx != fy ? !fx : (fx && x.mKey < y.mKey);
        });
        SortSweep();
    }

    // The policies of the groups in play; the workers read this table, never the table's map.
    mGroupCount = static_cast<uint32_t>(groups.size());
    mPolicyTable.assign(static_cast<size_t>(mGroupCount) * mGroupCount, CollisionPolicy::Resolve);
    const CollisionTable* table = CollisionTable::Instance();
    for (uint32_t i = 0; i < mGroupCount; ++i)
        for (uint32_t j = 0; j < mGroupCount; ++j)
            mPolicyTable[i * mGroupCount + j] = table->GetPolicy(groups[i], groups[j]);
}

void CollisionSystem::UpdateBounds(Entry& e) const
{
    const TransformData& w = e.mCollider->mTransform.mWorld;
    float ex = 0.0f, ey = 0.0f;
    if (e.mShape == CIRCLE)
        ex = ey = std::fabs(w.mScale.x);
    else
    {
        const float hx = std::fabs(w.mScale.x) * 0.5f, hy = std::fabs(w.mScale.y) * 0.5f;
        const float c = std::fabs(std::cos(w.mAngle)), s = std::fabs(std::sin(w.mAngle));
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
    const float slack = 1e-3f + 1e-4f * (std::fabs(x) + std::fabs(y) + ex + ey);
    ex += slack;
    ey += slack;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(ex) || !std::isfinite(ey))
    {
        e.mMinX = e.mMinY = -kInfinity;
        e.mMaxX = e.mMaxY = kInfinity;
        return;
    }
    e.mMinX = x - ex;
    e.mMaxX = x + ex;
    e.mMinY = y - ey;
    e.mMaxY = y + ey;
}

void CollisionSystem::MarkRefreshed(uint32_t index)
{
    int32_t i = static_cast<int32_t>(index);
    do
    {
        Entry& e = mEntries[i];
        e.mRefreshed = mIteration;
        UpdateBounds(e);
        if (std::isfinite(e.mMinX) && std::isfinite(e.mMaxX))
        {
            mDrift = std::max(mDrift, std::fabs(e.mMinX - e.mKey));
            mWidest = std::max(mWidest, e.mMaxX - e.mMinX);
            if (mSwept && e.mSweepSlot < mSweep.size() && mSweep[e.mSweepSlot].mIndex == static_cast<uint32_t>(i))
            {
                Keyed& k = mSweep[e.mSweepSlot];
                k.mMinX = e.mMinX;
                k.mMaxX = e.mMaxX;
                k.mMinY = e.mMinY;
                k.mMaxY = e.mMaxY;
            }
        }
        else
            mUnbounded.push_back(static_cast<uint32_t>(i));
        i = e.mNextSame;
    } while (i >= 0 && i != static_cast<int32_t>(index));
}

void CollisionSystem::SortSweep()
{
    if (!mSwept)
        return;
    mDrift = 0.0f;
    mWidest = 0.0f;
    size_t kept = 0;
    for (const Keyed& k : mSweep)
    {
        Entry& e = mEntries[k.mIndex];
        if (!std::isfinite(e.mMinX) || !std::isfinite(e.mMaxX))
        {
            if (std::find(mUnbounded.begin(), mUnbounded.end(), k.mIndex) == mUnbounded.end())
                mUnbounded.push_back(k.mIndex);
            continue;
        }
        e.mKey = e.mMinX;
        mWidest = std::max(mWidest, e.mMaxX - e.mMinX);
        mSweep[kept++] = {e.mKey, k.mIndex, e.mMinX, e.mMaxX, e.mMinY, e.mMaxY};
    }
    mSweep.resize(kept);
    // Nearly sorted after the first time: an insertion sort is all it takes.
    for (size_t i = 1; i < mSweep.size(); ++i)
    {
        const Keyed moving = mSweep[i];
        size_t j = i;
        for (; j > 0 && mSweep[j - 1].mKey > moving.mKey; --j)
            mSweep[j] = mSweep[j - 1];
        mSweep[j] = moving;
    }
    for (uint32_t slot = 0; slot < mSweep.size(); ++slot)
        mEntries[mSweep[slot].mIndex].mSweepSlot = slot;
}

void CollisionSystem::Query(const Entry& a, uint32_t after, float margin, std::vector<uint32_t>& out,
                            Entry& around) const
{
    out.clear();
    const float mx = margin * (a.mMaxX - a.mMinX), my = margin * (a.mMaxY - a.mMinY);
    around.mMinX = a.mMinX - mx;
    around.mMaxX = a.mMaxX + mx;
    around.mMinY = a.mMinY - my;
    around.mMaxY = a.mMaxY + my;
    const uint32_t count = static_cast<uint32_t>(mEntries.size());
    if (!mSwept)
    {
        for (uint32_t b = after; b < count; ++b)
            out.push_back(b);
        return;
    }
    auto meets = [&around](const Keyed& b) {
        return !(around.mMaxX < b.mMinX || b.mMaxX < around.mMinX || around.mMaxY < b.mMinY ||
                 b.mMaxY < around.mMinY);
    };
    // An entry whose bounds meet the box has its left bound in [box min - widest, box max], and
    // its key lies within the drift of that.
    const float low = around.mMinX - mWidest - mDrift, high = around.mMaxX + mDrift;
    auto it = std::lower_bound(mSweep.begin(), mSweep.end(), low,
                               [](const Keyed& k, float value) { return k.mKey < value; });
    for (; it != mSweep.end() && !(it->mKey > high); ++it)
        if (it->mIndex >= after && meets(*it))
            out.push_back(it->mIndex);
    for (uint32_t b : mUnbounded)
        if (b >= after)
            out.push_back(b);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

bool CollisionSystem::IsCandidate(const Entry& a, const Entry& b, int32_t& policy) const
{
    if (a.mCollider == b.mCollider || a.mSpaceId != b.mSpaceId || !a.mLive || !b.mLive)
        return false;
    if (a.mMaxX < b.mMinX || b.mMaxX < a.mMinX || a.mMaxY < b.mMinY || b.mMaxY < a.mMinY)
        return false;
    policy = mPolicyTable[a.mGroup * mGroupCount + b.mGroup];
    return policy != CollisionPolicy::Ignore;
}

void CollisionSystem::TestPairs(uint32_t a, bool firstIteration, const std::vector<Answer>* answers)
{
    Entry& A = mEntries[a];
    size_t cursor = 0;
    std::vector<uint32_t>& candidates = mCandidates;
    Entry around{};
    Query(A, 0, kQueryMargin, candidates, around);
    for (size_t k = 0; k < candidates.size(); ++k)
    {
        const uint32_t b = candidates[k];
        Entry& B = mEntries[b];
        int32_t policy = CollisionPolicy::Resolve;
        if (!IsCandidate(A, B, policy))
            continue;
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
            touching = mHandlers[A.mShape | B.mShape](*A.mCollider, *B.mCollider, mScratch);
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
        if (around.mMinX > A.mMinX || A.mMaxX > around.mMaxX || around.mMinY > A.mMinY || A.mMaxY > around.mMaxY ||
            !mSwept)
        {
            Query(A, b + 1, kQueryMargin, candidates, around);
            k = static_cast<size_t>(-1);
        }
    }
}

void CollisionSystem::FindAnswers(uint32_t begin, uint32_t end)
{
    CollisionContact contact;
    std::vector<uint32_t> candidates;
    for (uint32_t a = begin; a < end; ++a)
    {
        std::vector<Answer>& answers = mAnswers[a];
        answers.clear();
        const Entry& A = mEntries[a];
        Entry around{};
        Query(A, 0, 0.0f, candidates, around);
        for (uint32_t b : candidates)
        {
            const Entry& B = mEntries[b];
            int32_t policy = CollisionPolicy::Resolve;
            if (IsCandidate(A, B, policy) && mHandlers[A.mShape | B.mShape](*A.mCollider, *B.mCollider, contact))
                answers.push_back({b, contact});
        }
    }
}

void CollisionSystem::RunThreadedIteration(bool firstIteration)
{
    const uint32_t count = mDynamicCount;
    if (mAnswers.size() < count)
        mAnswers.resize(count);
    ThreadPool* pool = ThreadPool::Instance();
    const uint32_t workers = static_cast<uint32_t>(pool->WorkerCount());
    // Without a worker, or on one (it would wait for itself), the tests run here.
    if (workers == 0 || !pool->IsMainThread())
        FindAnswers(0, count);
    else if (count < mMinSharedColliders)
    {
        // Too little to share: the single-thread walk, which gives the same result.
        for (uint32_t a = 0; a < count; ++a)
            TestPairs(a, firstIteration, nullptr);
        return;
    }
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
        TestPairs(a, firstIteration, &mAnswers[a]);
}

// --- callbacks -------------------------------------------------------------------------------------------

void CollisionSystem::Notify(GameObject* target, GameObject* other, void (IComp::*callback)(GameObject*),
                             const std::vector<CollisionContact>* list, size_t index)
{
    auto ended = [&] { return list && (index >= list->size() || Ended((*list)[index])); };
    if (ended())
        return;
    // A copy: callbacks may remove components (which are then skipped) or add them. One list a
    // nesting depth, kept between frames.
    const size_t depth = mNotifyDepth++;
    if (mNotifyLists.size() <= depth)
        mNotifyLists.resize(depth + 1);
    mNotifyLists[depth] = target->GetComponents();
    // By index: a nested call may grow mNotifyLists.
    for (size_t i = 0; i < mNotifyLists[depth].size(); ++i)
    {
        if (ended())
            break;
        IComp* component = mNotifyLists[depth][i];
        const std::vector<IComp*>& held = target->GetComponents();
        if (std::find(held.begin(), held.end(), component) == held.end())
            continue;
        (component->*callback)(other);
    }
    --mNotifyDepth;
}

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
