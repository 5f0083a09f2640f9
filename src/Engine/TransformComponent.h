#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "Core/IComp.h"
#include "Engine/TransformData.h"

// Where an object is, relative to its parent's transform (local) and in the world (a cache that
// only the setters, JSON, re-parenting and the editor's refresh change).
class Space;

class TransformComponent : public IComp
{
    VORLUNE_TYPE(TransformComponent, "IComp")

public:
    TransformComponent() : IComp("TransformComponent") {}
    ~TransformComponent() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Update() override;
    IComp* CloneComponent() const override;
    bool Edit() override;

    // World side. The local values are derived against the parent.
    void SetWorldPosition(const glm::vec3& position);
    // Negative components are ignored per axis.
    void SetWorldScale(const glm::vec2& scale);
    void SetWorldAngle(float angle);
    const glm::vec3& GetWorldPosition() const { return mWorld.mPosition; }
    glm::vec3 GetWorldScale() const { return {mWorld.mScale.x, mWorld.mScale.y, 1.0f}; }
    float GetWorldAngle() const { return mWorld.mAngle; }
    glm::vec3 GetComputedWorldScale() const;
    float GetComputedWorldAngle() const;

    // Local side; world values are not touched. Offsets and scales are in world units.
    void SetLocalPosition(const glm::vec3& offset);
    glm::vec3 GetScaledLocalPosition() const;
    void SetLocalScaleFromWorld(const glm::vec2& scale);
    void SetLocalAngle(float angle) { mLocal.mAngle = angle; }
    const TransformData& GetLocal() const { return mLocal; }
    const TransformData& GetWorld() const { return mWorld; }

    // Changes the parent keeping the world values.
    void SetParent(TransformComponent* parent);
    void SetParentPointer(TransformComponent* parent) { mParent = parent; }
    TransformComponent* GetParent() const { return mParent; }
    // World from parent and local, then the same for the owner's collider.
    void RefreshWorldTransform();

    // Takes the other's world scale and angle; never its position.
    void CopyFrom(const TransformComponent& other);

    // The grid part of Update; false when it could not run yet (no space with partitioning on, no
    // cells, deleted), so the transform stays listed as moved.
    bool UpdateGridPlace();
    // UpdateGridPlace in two steps: what it would do, found by reading only, then done.
    struct GridPlace
    {
        GameObject* mOwner = nullptr;
        int32_t mX = 0, mY = 0;
        bool mPlaced = false;  // false: UpdateGridPlace would do nothing and give false
        bool mOutside = false; // out of its cells: filed anew
    };
    GridPlace FindGridPlace() const;
    static bool TakeGridPlace(const GridPlace& place);

    // The editor's gizmo on this transform (the right button in the editor view): the rectangle
    // and its handles; the grab on a press (none while the button is up); the drag while held,
    // true when it changed the transform. EditGizmo runs the three in that order.
    void DrawGizmo();
    void PickGizmoHandle();
    bool DragGizmo();
    bool EditGizmo();

    // A gizmo drag changed the transform since the right button went down.
    bool mGizmoChanged = false;
    TransformComponent* mParent = nullptr;
    TransformData mLocal;
    TransformData mWorld;
    // The space whose list of moved transforms holds this one, or null (Space keeps it).
    Space* mListedAsMovedIn = nullptr;
    // While a list is set on a thread, the transforms it moves that are not listed yet are marked
    // listed with their space but go to this list, for the caller to hand to the space (or unmark)
    // itself: a shared collision iteration knows only at its end whether its moves stand.
    static void NoteMovesInto(std::vector<TransformComponent*>* list);
    // The moves [begin, end) of such a list, to their spaces' lists, in the list's order.
    static void HandOverMoves(const std::vector<TransformComponent*>& moved, size_t begin, size_t end);

private:
    void RecomputeWorld();
    // Lists this transform with its object's space, which looks at it in its next update (once:
    // most calls find it listed).
    void NoteMoved()
    {
        if (!mListedAsMovedIn)
            NoteFirstMove();
    }
    void NoteFirstMove();
};
