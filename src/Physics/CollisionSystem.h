#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"
#include "Physics/CollisionContact.h"

class Collider;
class GameObject;
class IComp;
class RigidBody;
class Space;

// Once per game frame, after the physics step: refreshes every collider, tests every dynamic
// collider against the dynamic and the static ones for mIterations iterations, pushes bodies apart
// and bounces them by their groups' policy, and tells every component of both objects when a touch
// starts, persists and ends. Contacts are recorded and velocities changed in the first iteration
// only. With "threadedCollsions" the shape tests of each iteration run on the thread pool, and the
// result is exactly the single-thread one.
class CollisionSystem : public IBase, public Singleton<CollisionSystem>
{
    VORLUNE_TYPE(CollisionSystem, "IBase")
    friend Singleton<CollisionSystem>;

public:
    using Handler = bool (*)(Collider& a, Collider& b, CollisionContact& c);

    // Three iterations, the handler table, and the lists from every space of the scene.
    bool Initialize();
    // Refreshes the colliders (partitioned: those of the active sets, which also make the lists),
    // then DetectAndResolve.
    void Update();
    // The pair tests, the responses and the callbacks of one frame.
    void DetectAndResolve();
    // Files the collider as dynamic or static by its body's InvMass, once; nothing without a body.
    void AddCollider(Collider* collider);
    // Takes the collider out of both lists (its body's InvMass may have changed since). Every contact
    // of its object ends: the other object's components hear OnCollisionEnded now, while the object
    // still exists, and no later callback names it.
    void RemoveCollider(Collider* collider);
    // Forgets, without callbacks, every contact of the space's objects: the space is going.
    void ForgetSpace(const Space* space);
    void Clear();
    void ClearLists();
    // The partitioned list rebuild of Update, without the collider updates.
    void RebuildLists();
    // The handler for the two shapes; null when either is null or a shape is none of 1, 2 and 4.
    Handler GetHandler(const Collider* a, const Collider* b) const;

    int32_t mIterations = 10;
    std::array<Handler, 7> mHandlers{};
    // Chunks of dynamic colliders the threaded pass hands to the pool per iteration; 0: one chunk
    // per pool worker. The result does not depend on it.
    uint32_t mTaskCount = 0;
    // Fewer dynamic colliders than this in a pass: the threaded setting tests them in place (the
    // hand-off to the pool would cost more than it saves).
    uint32_t mMinSharedColliders = 1024;
    std::map<uint32_t, std::vector<IComp*>*> mColliders; // by space uid; the lists are the spaces'
    std::vector<Collider*> mDynamicColliders;
    std::vector<Collider*> mStaticColliders;
    std::vector<Collider*> mAllColliders; // partitioned: rebuilt every frame
    std::vector<CollisionContact> mPreviousContacts;
    std::vector<CollisionContact> mCurrentContacts;

private:
    // What the pair tests read of one listed collider, taken once a pass (none of it changes while
    // the pairs are tested), with bounds that hold whatever its shape test reads.
    struct Entry
    {
        Collider* mCollider;
        RigidBody* mBody;
        GameObject* mOwner;
        int32_t mSpaceId;
        int32_t mShape;
        uint32_t mGroup; // index into the pass's policy table
        bool mLive;      // owner and collider enabled
        bool mIgnored;
        uint32_t mRefreshed = 0; // the iteration that last refreshed its transform
        int32_t mNextSame = -1;  // next entry of the same collider (a collider listed twice)
        float mMinX = 0, mMaxX = 0, mMinY = 0, mMaxY = 0;
        float mKey = 0;         // its mMinX when the sweep order was last sorted
        uint32_t mSweepSlot = 0; // where it is in mSweep
    };
    // An entry in the sweep order, with a copy of its bounds so the scan stays in one array.
    struct Keyed
    {
        float mKey;
        uint32_t mIndex;
        float mMinX, mMaxX, mMinY, mMaxY;
    };
    // A touch found by a worker at the iteration's start.
    struct Answer
    {
        uint32_t mIndex;
        CollisionContact mContact;
    };
    using PairKey = std::pair<GameObject*, GameObject*>;
    // Pairs of objects (either order) to a number, open addressing: no allocation per pair, so
    // the per-frame sets of some thousand contacts stay cheap.
    struct PairTable
    {
        struct Slot
        {
            GameObject* mA = nullptr; // null: free
            GameObject* mB = nullptr;
            uint32_t mValue = 0;
        };
        void Reset(size_t expected);
        // False, changing nothing, when the pair is held.
        bool Insert(GameObject* a, GameObject* b, uint32_t value);
        const uint32_t* Find(GameObject* a, GameObject* b) const;

    private:
        size_t SlotOf(GameObject* a, GameObject* b) const;
        std::vector<Slot> mSlots;
        size_t mUsed = 0;
    };

    CollisionSystem() = default;

    void FillFromSpaces();
    void BuildPass();
    void UpdateBounds(Entry& entry) const;
    void MarkRefreshed(uint32_t index);
    // The sweep order: entries by their left bound, to find the ones whose bounds meet a given
    // entry's without walking all of them. Sorted again at every iteration's start.
    void SortSweep();
    // The indices above after of the entries whose current bounds meet A's, in index order: a
    // superset of the pairs the bounds test lets through. Every entry when the pass lists a
    // collider twice (a refresh would move two entries at once).
    // margin widens A's bounds on each side by that share of their size, so the list still holds
    // while A moves less than that; the box queried is left in around.
    void Query(const Entry& a, uint32_t after, float margin, std::vector<uint32_t>& out, Entry& around) const;
    // The tests that need no shape test: self, space, enabled flags, shapes, bounds and policy.
    bool IsCandidate(const Entry& a, const Entry& b, int32_t& policy) const;
    // Every listed collider against A (entry index a), in list order, the dynamic list first.
    // answers: the workers' touches for A at the iteration's start, used for the pairs whose two
    // colliders have not moved since.
    void TestPairs(uint32_t a, bool firstIteration, const std::vector<Answer>* answers);
    // The shape tests of the dynamic entries [begin, end) into mAnswers, on the current values.
    void FindAnswers(uint32_t begin, uint32_t end);
    void RunThreadedIteration(bool firstIteration);
    void DispatchContactEvents();
    void EndPreviousContacts();
    // Calls every component of target still held by it, stopping once the contact at index of the
    // list has ended.
    // list null: no contact to watch.
    void Notify(GameObject* target, GameObject* other, void (IComp::*callback)(GameObject*),
                const std::vector<CollisionContact>* list, size_t index);
    void EndContactsOf(GameObject* gone);
    void DropEndedContacts();

    std::vector<Entry> mEntries; // the dynamic colliders, then the static ones
    std::vector<Keyed> mSweep;
    std::vector<uint32_t> mUnbounded; // entries that ever had infinite bounds: always candidates
    bool mSwept = false;               // false: Query gives every entry
    float mDrift = 0.0f;               // how far any left bound moved from its key since the sort
    float mWidest = 0.0f;              // the widest bounds of any entry
    std::vector<uint32_t> mCandidates;
    uint32_t mDynamicCount = 0;
    std::vector<int32_t> mPolicyTable; // by group index pair
    uint32_t mGroupCount = 0;
    uint32_t mIteration = 0; // stamp of the running iteration; never 0 in a pass
    CollisionContact mScratch;
    std::vector<std::vector<Answer>> mAnswers;
    PairTable mCurrentPairs;
    PairTable mPreviousPairs;
    // The component lists Notify walks, one a nesting depth (callbacks may end contacts).
    std::vector<std::vector<IComp*>> mNotifyLists;
    size_t mNotifyDepth = 0;
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // While the callbacks run: the current contact being announced and the previous one being ended.
    bool mDispatching = false;
    size_t mDispatchIndex = 0;
    size_t mEndingIndex = kNone;
    bool mWasPartitioned = false;
};
