#pragma once
#include <string>

class GameObject;
class IComp;
class JsonWriter;
class Scene;
class Space;

// The scene as the text of its level file, written straight from the objects: the same bytes as
// JsonFile::Dump of Scene::ToJson, without the whole document in between (building that costs
// more than writing it). The most frequent components are written here directly; every other
// one goes through its own ToJson.
class LevelWriter
{
public:
    static std::string Write(const Scene& scene);

private:
    static void WriteSpace(const Space& space, JsonWriter& out);
    // root: a space's own object, which carries its "_type"; children do not.
    static void WriteObject(const GameObject& object, bool root, JsonWriter& out);
    static void WriteComponent(const IComp& component, JsonWriter& out);
};
