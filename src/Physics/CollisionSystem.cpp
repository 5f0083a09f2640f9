#include "Physics/CollisionSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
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

size_t CollisionSystem::PairHash::operator()(const PairKey& p) const
{
    const auto x = reinterpret_cast<uintptr_t>(p.first), y = reinterpret_cast<uintptr_t>(p.second);
    return std::hash<uintptr_t>()(x * 0x9E3779B97F4A7C15ull ^ (y + 0x7F4A7C159E3779B9ull + (x << 6) + (x >> 2)));
}

namespace
{
// Both orders of a pair give one key.
std::pair<GameObject*, GameObject*> KeyOf(GameObject* a, GameObject* b)
{
    return std::less<GameObject*>()(a, b) ? std::make_pair(a, b) : std::make_pair(b, a);
}
} // namespace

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
    mDynamicColliders.clear();
    mStaticColliders.clear();
    mPreviousContacts.clear();
    mCurrentContacts.clear();
    mCurrentPairs.clear();
}

void CollisionSystem::RebuildLists()
{
    ClearLists();
    for (Space* space : Scene::Instance()->GetSpaces())
        Space::CollectActiveColliders(*space, mAllColliders);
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
    mCurrentPairs.clear();
    BuildPass();

    const bool threaded = Settings::Instance()->mThreadedCollisions;
    for (int32_t iteration = 0; iteration < mIterations; ++iteration)
    {
        if (++mIteration == 0)
            mIteration = 1; // 0 is what a fresh entry holds
        const bool first = iteration == 0;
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
    // reaches them all.
    std::unordered_map<Collider*, int32_t> last;
    std::unordered_map<Collider*, int32_t> first;
    for (int32_t i = 0; i < static_cast<int32_t>(mEntries.size()); ++i)
    {
        Collider* collider = mEntries[i].mCollider;
        auto [it, added] = last.emplace(collider, i);
        if (added)
        {
            first.emplace(collider, i);
            continue;
        }
        mEntries[it->second].mNextSame = i;
        it->second = i;
    }
    for (auto& [collider, index] : last)
        if (first[collider] != index)
            mEntries[index].mNextSame = first[collider];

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
        i = e.mNextSame;
    } while (i >= 0 && i != static_cast<int32_t>(index));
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
    const uint32_t count = static_cast<uint32_t>(mEntries.size());
    for (uint32_t b = 0; b < count; ++b)
    {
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
            if (mCurrentPairs.insert(KeyOf(A.mOwner, B.mOwner)).second)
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
    }
}

void CollisionSystem::FindAnswers(uint32_t begin, uint32_t end)
{
    const uint32_t count = static_cast<uint32_t>(mEntries.size());
    CollisionContact contact;
    for (uint32_t a = begin; a < end; ++a)
    {
        std::vector<Answer>& answers = mAnswers[a];
        answers.clear();
        const Entry& A = mEntries[a];
        for (uint32_t b = 0; b < count; ++b)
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
    else
    {
        const uint32_t chunks = std::min(count, mTaskCount ? mTaskCount : workers);
        // Futures, not a latch on this stack: a task may still be inside its signal when the
        // wait returns, and the shared state outlives both sides.
        std::vector<std::future<void>> done;
        done.reserve(chunks);
        for (uint32_t k = 0; k < chunks; ++k)
        {
            const uint32_t begin = static_cast<uint32_t>(static_cast<uint64_t>(count) * k / chunks);
            const uint32_t end = static_cast<uint32_t>(static_cast<uint64_t>(count) * (k + 1) / chunks);
            auto task = std::make_shared<std::packaged_task<void()>>([this, begin, end] { FindAnswers(begin, end); });
            done.push_back(task->get_future());
            pool->PostTask([task] { (*task)(); });
        }
        for (std::future<void>& chunk : done)
            chunk.get();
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
    // A copy: callbacks may remove components (which are then skipped) or add them.
    const std::vector<IComp*> components = target->GetComponents();
    for (IComp* component : components)
    {
        if (ended())
            return;
        const std::vector<IComp*>& held = target->GetComponents();
        if (std::find(held.begin(), held.end(), component) == held.end())
            continue;
        (component->*callback)(other);
    }
}

void CollisionSystem::DispatchContactEvents()
{
    mDispatching = true;
    std::unordered_map<PairKey, size_t, PairHash> previous;
    previous.reserve(mPreviousContacts.size());
    for (size_t k = 0; k < mPreviousContacts.size(); ++k)
        previous.emplace(KeyOf(mPreviousContacts[k].a, mPreviousContacts[k].b), k);

    for (size_t i = 0; i < mCurrentContacts.size(); ++i)
    {
        mDispatchIndex = i;
        if (Ended(mCurrentContacts[i]))
            continue;
        GameObject* a = mCurrentContacts[i].a;
        GameObject* b = mCurrentContacts[i].b;
        auto it = previous.find(KeyOf(a, b));
        if (it != previous.end() && it->second < mPreviousContacts.size() && !Ended(mPreviousContacts[it->second]))
        {
            End(mPreviousContacts[it->second]); // persisting: it does not end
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
