#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"
#include "Engine/TransformData.h"
#include "Physics/CollisionContact.h"

class Collider;
class GameObject;
class IComp;
class RigidBody;
class Space;
class TransformComponent;

// Once per game frame, after the physics step: refreshes every collider, tests every dynamic
// collider against the dynamic and the static ones for mIterations iterations, pushes bodies apart
// and bounces them by their groups' policy, and tells every component of both objects when a touch
// starts, persists and ends. Contacts are recorded and velocities changed in the first iteration
// only. With "threadedCollsions" each iteration's islands (colliders that may touch in the frame,
// found at its start) are walked on the thread pool side by side, and the result is exactly the
// single-thread one: an iteration in which two islands came within reach of each other is undone
// and walked again with them joined.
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
    // The rebuild's lists of the active objects [begin, end), appended; false when one of the
    // colliders found is of a class derived from Collider.
    bool GatherColliders(uint32_t begin, uint32_t end, std::vector<Collider*>& all, std::vector<Collider*>& dynamic,
                         std::vector<Collider*>& statics) const;
    // Whether work on count colliders is shared with the pool this frame. The bodies' step, which
    // runs before the pass, asks it too: it follows the choice of the pass before.
    bool Shares(uint32_t count) const;
    // The handler for the two shapes; null when either is null or a shape is none of 1, 2 and 4.
    Handler GetHandler(const Collider* a, const Collider* b) const;

    int32_t mIterations = 10;
    std::array<Handler, 7> mHandlers{};
    // Chunks of islands the threaded pass hands to the pool per iteration; 0: a few per pool
    // thread. The result does not depend on it.
    uint32_t mTaskCount = 0;
    // Fewer colliders than this in a pass: the threaded setting does its work on the calling
    // thread (the hand-off to the pool would cost more than it saves). Above it, each frame is
    // shared or not by which took less; 0: always shared.
    uint32_t mMinSharedColliders = 1024;
    std::map<uint32_t, std::vector<IComp*>*> mColliders; // by space uid; the lists are the spaces'
    std::vector<Collider*> mDynamicColliders;
    std::vector<Collider*> mStaticColliders;
    std::vector<Collider*> mAllColliders; // partitioned: rebuilt every frame
    std::vector<CollisionContact> mPreviousContacts;
    std::vector<CollisionContact> mCurrentContacts;

private:
    // What the pair tests read of one listed collider, taken once a pass (none of it changes while
    // the pairs are tested).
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
        bool mLoose = false;     // not in the grid: checked by every query
        uint32_t mFiling = 0;    // how often it was filed: its grid nodes of older filings are stale
        int32_t mNextSame = -1;  // next entry of the same collider (a collider listed twice)
    };
    // Bounds that hold whatever a collider's shape test reads.
    struct Box
    {
        float mMinX, mMaxX, mMinY, mMaxY;
    };
    // The grid cells an entry was filed in, inclusive.
    struct CellRange
    {
        int32_t mX0, mY0, mX1, mY1;
    };
    // One entry in one grid cell's list.
    struct Node
    {
        uint32_t mEntry;
        uint32_t mFiling;
        uint32_t mNext;
    };
    // What a response may change of an entry's collider, body and transforms, taken before the
    // first response of a shared iteration touches it.
    struct Saved
    {
        uint32_t mEntry;
        TransformData mOwnLocal, mOwnWorld, mBodyLocal, mBodyWorld, mWorld;
        TransformComponent* mOwnParent;
        float mVelocityX, mVelocityY, mTorque;
        Box mBox;
    };
    // What one dynamic entry's walk in a shared iteration noted: in its lane, the moves
    // [mMovedBegin, mMovedEnd) and the touches [mFoundBegin, mFoundEnd).
    struct WalkRecord
    {
        uint32_t mLane, mMovedBegin, mMovedEnd, mFoundBegin, mFoundEnd;
    };
    // A chunk of a shared refresh: the first of its colliders, its lane and its moves there.
    struct ChunkRun
    {
        uint32_t mBegin, mLane, mMovedBegin, mMovedEnd;
    };
    // An island's entries whose bounds a lane changed, [mBegin, mEnd) of its mChanged, and the
    // box of where they have been.
    struct IslandRun
    {
        uint32_t mBegin, mEnd;
        Box mBox;
    };
    // What one thread of an iteration keeps to itself (the single-thread walk has one too).
    struct alignas(64) Lane
    {
        std::vector<uint32_t> mCandidates;
        std::vector<uint32_t> mMerged; // a plan with what was added to it
        CollisionContact mScratch;
        bool mNoIslands = false; // FindRoom: an entry the islands can't hold
        // BuildPass, when the colliders are the last pass's: a chunk's entry differs from its last
        // facts, and the entries that left where they are filed.
        bool mDiffers = false;
        std::vector<uint32_t> mRefile;
        std::vector<std::pair<uint32_t, uint32_t>> mCrossings; // entries of two islands that met
        // Shared iterations only. The grid is not changed while they run: what moves out of
        // where it is filed is queried from here and filed when the iteration is kept.
        std::vector<uint32_t> mOutOfPlace;
        std::vector<uint32_t> mChanged; // entries whose bounds the walk changed
        std::vector<IslandRun> mIslandRuns;
        std::vector<ChunkRun> mChunks;
        std::vector<CollisionContact> mFound; // first iteration: in walk order
        std::vector<uint32_t> mFoundWith;     // the other entry of each of mFound
        std::vector<TransformComponent*> mMoved;
        std::vector<Saved> mSaved;
        void Begin();
    };
    using PairKey = std::pair<GameObject*, GameObject*>;
    // Pairs of objects (either order) to a number, open addressing: no allocation per pair, so
    // the per-frame sets of some thousand contacts stay cheap.
    struct PairTable
    {
        struct Slot
        {
            GameObject* mA = nullptr;
            GameObject* mB = nullptr;
            uint32_t mValue = 0;
            uint32_t mStamp = 0; // held while it is the table's stamp: a reset frees every slot at once
        };
        void Reset(size_t expected);
        // False, changing nothing, when the pair is held.
        bool Insert(GameObject* a, GameObject* b, uint32_t value);
        const uint32_t* Find(GameObject* a, GameObject* b) const;
        // Asks for the pair's first slot ahead of an Insert or Find (a hint only).
        void Prefetch(GameObject* a, GameObject* b) const;
        size_t Size() const { return mUsed; }
        // Room for more pairs without growing.
        void Reserve(size_t more);
        // A pair not held, from any thread while others do the same and nothing else touches the
        // table; room reserved first, and the count added after.
        void InsertNew(GameObject* a, GameObject* b, uint32_t value);
        void AddUsed(size_t count) { mUsed += count; }

    private:
        // Where the search for the ordered pair (a, b) starts.
        size_t HomeOf(GameObject* a, GameObject* b) const;
        size_t SlotOf(GameObject* a, GameObject* b) const;
        // Room for expected pairs, the pairs held kept.
        void Rehash(size_t expected);
        std::vector<Slot> mSlots;
        size_t mUsed = 0;
        uint32_t mStamp = 1;
    };

    CollisionSystem() = default;

    void FillFromSpaces();
    void BuildPass();
    // mPolicyTable from mGroups.
    void BuildPolicyTable();
    // Links the entries of a collider listed twice; the links of the last pass when the lists
    // have not changed since. True when they have not.
    bool LinkDuplicates();
    // Keeps the last pass's grid and candidates when they hold for this one; false: file anew.
    bool KeepGrid(bool sameListed);
    // What KeepGrid compares, from the pass that ends.
    void KeepFacts();
    void UpdateBounds(uint32_t index);
    // Shared: by a lane of a shared iteration, which notes where the entry has been.
    template <bool Shared>
    void MarkRefreshed(uint32_t index, Lane& lane);
    // Files every entry in a uniform grid by its bounds widened a little, so that small moves keep
    // it where it is filed; an entry that moves out of them is filed again (new nodes at the head
    // of its cells' lists, the old ones stale). Entries without finite bounds, or too large for
    // the grid, are loose: every query checks them.
    void FileEntries();
    // Files the entry where its bounds are now (or makes it loose).
    void File(uint32_t index);
    // The grid cell of a coordinate, clamped to the grid.
    int32_t ColumnOf(float x) const;
    int32_t RowOf(float y) const;
    // The indices from after on of the entries whose bounds meet A's (entry a), in index order: a
    // superset of the pairs the bounds test lets through. Every entry when the pass lists a
    // collider twice (a refresh would move two entries at once).
    // margin widens A's bounds on each side by that share of their size, so the list still holds
    // while A moves less than that; the box queried is left in around. filed: filed entries are
    // matched by the bounds they are filed under (wider than their own while they are not loose).
    // lane: a shared iteration's, whose query leaves out other islands' entries (their bounds
    // change under it) and adds its own that moved out of where they are filed.
    void Query(uint32_t a, uint32_t after, float margin, std::vector<uint32_t>& out, Box& around,
               bool filed, const Lane* lane) const;
    // The tests that hold for the whole pass: self, space, enabled flags and shapes, and policy.
    bool MayMeet(const Entry& a, const Entry& b) const;
    // Every listed collider against A (entry index a), in list order, the dynamic list first.
    // planned: A's candidates found for the box plannedAround (what was filed again since is
    // added), or null to search now. Shared: walked by a lane of a shared iteration, which leaves
    // out other islands' entries.
    template <bool Shared>
    void TestPairs(uint32_t a, bool firstIteration, Lane& lane, const std::vector<uint32_t>* planned,
                   const Box* plannedAround);
    // Before a shared iteration's response moves the entry: what it changes, once an iteration.
    void Save(uint32_t index, Lane& lane);
    void PrefetchResponses(uint32_t far, uint32_t near) const;
    // Query with A's own bounds widened by the walk's margin, and only the entries that may meet A.
    void QueryMayMeet(uint32_t a, uint32_t after, std::vector<uint32_t>& out, Box& around,
                      bool filed = false, const Lane* lane = nullptr) const;
    // Finds the candidates of every dynamic entry into mPlanned, for the grid as filed now.
    void Plan();
    // Of the entries [begin, end): the room each leaves for its moves in the frame, per axis.
    void FindRoom(uint32_t begin, uint32_t end, Lane& lane);
    // The islands of the frame from the planned candidates: false when there are none worth
    // sharing (or the colliders can't be split), and the frame runs on one thread.
    bool FindIslands();
    // Of A's planned candidates, those too close to it to lie in another island, into mNear[a].
    void FindNear(uint32_t a);
    uint32_t IslandRoot(uint32_t i);
    void Join(uint32_t a, uint32_t b);
    // The dynamic entries island by island from mIslandOf; false as FindIslands.
    bool GroupIslands();
    // Whether the threaded setting shares the frame's work, by which way took less.
    bool ShareThisFrame();
    // Begins a few frames of one way, shared or not; returns it.
    bool StartTrial(bool shared);
    // A lane for every thread of the pool and this one, each begun afresh.
    void BeginLanes();
    // Runs job(begin, end) over [0, count) in chunks on the pool and this thread.
    // chunks 0: a few per participant; perHelper: the least of count worth a helper's hand-off.
    template <class Job>
    void Share(uint32_t count, uint32_t chunks, uint32_t perHelper, const Job& job);
    // One iteration walked island by island on the pool; false, with nothing changed, when two
    // islands came within reach of each other.
    bool RunIslands(bool firstIteration);
    // Of a shared iteration: the pairs of entries of two islands whose bounds met at some time
    // in it, into the lanes' mCrossings. CheckSwept: those of the moved entry a.
    bool FindCrossings();
    void CheckSwept(uint32_t a, Lane& lane) const;
    // Whether something of another island lies, or has been in the iteration, within box.
    bool NearOtherIsland(const Box& box, uint32_t island) const;
    // Whether hit(b) holds for an entry b filed where box meets its filed bounds, or loose, of
    // those skip(b) leaves (asked first: it is the cheaper test).
    template <class Skip, class Hit>
    bool AnyFiledWithin(const Box& box, const Skip& skip, const Hit& hit) const;
    // Joins the islands that met; false when there is no sharing left.
    bool JoinCrossings();
    // Puts back every entry a failed shared iteration's lanes moved.
    void Undo();
    // The lanes' contacts, moves and refilings, in the single-thread order.
    void Commit(bool firstIteration);
    // The first iteration's contacts listed and keyed on the pool; false (nothing done) when an
    // object holds more than one entry, which leaves it to Commit's walk.
    bool CommitFoundShared();
    void RunThreadedIteration(bool firstIteration);
    void RunInPlace(bool firstIteration);
    void DispatchContactEvents();
    // On the pool, when the frame shares its work: each current contact's index in the previous
    // table (kNotHeld: none) into mHeld, and into mQuiet whether neither object hears a contact
    // (as their lists stand now). The number looked up; 0 when not shared.
    size_t LookUpHeld();
    void EndPreviousContacts();
    // Calls every component of target still held by it whose class overrides callback, stopping
    // once the contact at index of the list has ended.
    // list null: no contact to watch.
    void Notify(GameObject* target, GameObject* other, void (IComp::*callback)(GameObject*),
                const std::vector<CollisionContact>* list, size_t index);
    // Notify's walk over the components whose class overrides the callback (its IComp::kHears bit).
    void NotifyComponents(GameObject* target, GameObject* other, void (IComp::*callback)(GameObject*), uint8_t heard,
                          const std::vector<CollisionContact>* list, size_t index);
    void EndContactsOf(GameObject* gone);
    void DropEndedContacts();

    std::vector<GameObject*> mActiveObjects; // scratch of the partitioned rebuild
    // A shared rebuild's lists of one chunk of the active objects (a cache line each, as lanes).
    struct alignas(64) GatheredColliders
    {
        std::vector<Collider*> mAll, mDynamic, mStatic;
        bool mOnlyColliders = true;
    };
    std::vector<GatheredColliders> mGatheredChunks;
    std::vector<Entry> mEntries; // the dynamic colliders, then the static ones
    std::vector<int32_t> mGroupIds; // by entry, its collider's group id (the last pass's until filled)
    std::vector<int32_t> mGroups;   // the group ids in play, by their number in the pass
    std::vector<Box> mBoxes;     // by entry: its bounds now
    // By entry: its collider's world values as the shape tests read them, taken with its bounds
    // (a collider's world values change in the pass only by the refreshes that renew both).
    std::vector<TransformData> mWorlds;
    std::vector<Box> mFiled;     // by entry: the bounds it is filed under
    std::vector<CellRange> mCells;
    std::vector<uint32_t> mCellHead; // by grid cell: its newest node
    std::vector<Node> mNodes;
    size_t mNodesAtPlanning = 0; // the nodes when the planned candidates were found
    bool mPlannedValid = false;
    size_t mRefiled = 0;         // entries filed again since the grid was made
    float mGridX = 0.0f, mGridY = 0.0f, mCellInverse = 0.0f;
    int32_t mGridColumns = 0, mGridRows = 0;
    std::vector<uint32_t> mLoose;
    bool mFiledAll = false; // false: Query gives every entry
    // Islands of the frame: by entry, its island's root; the dynamic entries island by island
    // (each in index order) and where each island starts. By entry: the room it leaves for its
    // moves, the shared attempt that last saved it, found it out of where it is filed and changed
    // its bounds, and the bounds it has had since it was saved.
    bool mIslandsFound = false; // for the iterations to come
    bool mIslands = false;
    uint32_t mAttempt = 0; // stamp of the running shared iteration; never 0 in one
    std::vector<float> mRoomX, mRoomY;
    std::vector<std::vector<uint32_t>> mNear; // by dynamic entry
    std::vector<uint32_t> mIslandNumber, mIslandNext; // scratch of GroupIslands
    std::vector<WalkRecord> mWalked; // by dynamic entry
    std::vector<ChunkRun> mChunksAll; // scratch of Update
    std::vector<std::pair<const Lane*, const IslandRun*>> mIslandRunsAll; // scratch of FindCrossings
    std::vector<uint32_t> mIslandOf;
    std::vector<uint32_t> mIslandMembers;
    std::vector<uint32_t> mIslandStart;
    std::vector<uint32_t> mSavedIn;
    std::vector<uint32_t> mOutIn;
    std::vector<uint32_t> mChangedIn;
    std::vector<Box> mSwept;
    bool mSharedOwners = false; // an object holds two listed colliders
    bool mOnlyColliders = false; // the partitioned lists hold no class derived from Collider
    // What the last few frames one way took (seconds, 0: not measured).
    struct FrameTimes
    {
        std::array<double, 3> mSeconds{};
        uint32_t mNext = 0;
        double Least() const; // 0 when none was measured
        void Add(double seconds);
    };
    // The threaded setting: whether this frame is shared, what the last shared and unshared
    // frames took, the frames since the slower way was tried and till it is tried again, the
    // frames left of a trial, whether one just ended and which way it tried, and what the chosen
    // way took when it was chosen.
    bool mShareFrame = true;
    FrameTimes mSharedTimes, mInPlaceTimes;
    double mChosenSeconds = 0.0;
    uint32_t mFramesSinceTried = 0, mRetryAfter = 30, mTrialLeft = 0;
    bool mTrying = false, mTriedShared = false;
    std::vector<Lane> mLanes = std::vector<Lane>(1); // [0] walks the single-thread iterations
    std::vector<uint32_t> mOutOfPlaceAll; // of a shared iteration, from FindCrossings for Commit
    std::vector<uint32_t> mKeptBefore;    // CommitFoundShared: contacts kept by the walks before each
    // Of each entry of the last pass: what decided its pairs, and how it was filed.
    struct Facts
    {
        int32_t mSpaceId;
        int32_t mShape;
        uint32_t mGroup;
        uint32_t mFiling;
        bool mLive;
        bool mLoose;
    };
    std::vector<Facts> mLastFacts;
    std::vector<int32_t> mLastPolicyTable;
    bool mGridKeepable = false; // false: the grid is not the last pass's (or there was none)
    std::vector<Collider*> mLastListed; // the dynamic and static lists of the last pass
    std::vector<int32_t> mLastNextSame;
    bool mLastDuplicates = false;
    uint32_t mDynamicCount = 0;
    std::vector<int32_t> mPolicyTable; // by group index pair
    uint32_t mGroupCount = 0;
    std::vector<std::vector<uint32_t>> mPlanned;
    std::vector<Box> mPlannedAround;
    // The pass's pairs, each to its contact's index in mCurrentContacts, and last frame's: they
    // serve the next frame's dispatch as its previous pairs while the indices hold (no contact
    // was dropped from the list since).
    PairTable mCurrentPairs;
    PairTable mPreviousPairs;
    static constexpr uint32_t kNotHeld = UINT32_MAX;
    std::vector<uint32_t> mHeld;
    std::vector<uint8_t> mQuiet;
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // While the callbacks run: the current contact being announced and the previous one being ended.
    bool mDispatching = false;
    size_t mDispatchIndex = 0;
    size_t mEndingIndex = kNone;
    bool mWasPartitioned = false;
};
