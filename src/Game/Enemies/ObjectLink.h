#pragma once
#include <cstdint>

class GameObject;
class Space;

// A link to an object that another system may destroy: it answers the object only while the
// space it was linked in still exists and still holds it, alive, under the same uid. The stale
// pointer itself is only ever compared, never followed.
class ObjectLink
{
public:
    ObjectLink() = default;
    explicit ObjectLink(GameObject* object) { Set(object); }

    // Null unlinks; an object in no space is never found again.
    void Set(GameObject* object);
    void Clear() { Set(nullptr); }
    // The object, or null once it is gone or marked for destruction.
    GameObject* Get() const;
    // What was linked last, gone or not: for comparison only.
    const GameObject* Raw() const { return mObject; }

private:
    GameObject* mObject = nullptr;
    Space* mSpace = nullptr;
    uint32_t mUid = 0;
};
