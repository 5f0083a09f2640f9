#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

class Space;
class StateMachine;
class TransformComponent;

// The spawn points of an enemy group with the count the inspector keeps them at. A count read from
// a file that differs from the list stays as read; the list decides what is spawned.
class TicketPositions
{
public:
    static constexpr int kMaxEnemies = 10;

    // "positions": [{"X": x, "Y": y}, ...]; null when the list is empty and nullWhenEmpty is set.
    void WritePositions(nlohmann::json& j, bool nullWhenEmpty) const;
    // The list becomes the array's entries in order; an entry without numeric "X" and "Y" is
    // skipped with one console line naming the owner. A null or absent key keeps an empty list.
    void ReadPositions(const nlohmann::json& j, const char* owner);
    // "Scape Range", "Deactivation Time" (when given), "Number Of Enemies" (the list resized on
    // release, new points at the group's own position) and the "My Enemies:" tree; true when the
    // count's edit ended.
    // countedOnly: the boxes drawn are those of Draw with it.
    bool Edit(float& scapeRange, float* deactivationTime, const TransformComponent* own, Space* space,
              bool countedOnly = false);
    // Orange 50 x 50 boxes at the points and the two yellow escape lines, while debug drawing is on
    // (always, when forced: the inspector's view). countedOnly: only the first mNumberOfEnemies
    // points (never past the list), for a group that shows the points its count names.
    void Draw(Space* space, const TransformComponent* own, float scapeRange, bool forced,
              bool countedOnly = false) const;
    // A member from the archetype at one point (z 0): its brain's machine of that name, or null
    // when the archetype is not held or has no such machine.
    static StateMachine* SpawnMember(const char* archetype, const char* machineName, Space* space,
                                     const glm::vec2& position);
    // Cut from the end, or grown with the point, to the count clamped to 0..10.
    void Resize(int count, const glm::vec2& grownWith);

    std::vector<glm::vec2> mPositions;
    int mNumberOfEnemies = 0;
};
