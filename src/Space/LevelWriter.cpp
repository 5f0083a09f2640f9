/*
 * Turns a scene into level text by walking from the scene to its spaces, their root objects, and
 * the children and components of those, appending everything to one JsonWriter. An exact type
 * check at each level picks the direct writer; a derived class goes through its own ToJson
 * instead, as does a component of a type not handled here. A member added to a direct writer has
 * to go at its sorted position and match what the class's ToJson produces, or the two forms of the
 * file drift apart.
 */
#include "Space/LevelWriter.h"

#include <typeinfo>

#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Engine/TransformComponent.h"
#include "Engine/TransformData.h"
#include "Graphics/CameraComponent.h"
#include "Physics/Collider.h"
#include "Platform/JsonWriter.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
// Keys below are written in ascending byte order: upper case, then "_", then lower case.

void WriteVector(JsonWriter& out, std::initializer_list<float> values)
{
    out.BeginArray();
    // Widening a float to double is exact, so the writer receives 0.1f as about 0.1000000015, not
    // as 0.1.
    for (const float v : values)
        out.Double(static_cast<double>(v));
    out.EndArray();
}

// "Orientation", "Position" (x, y, z) and "Scale" (x, y), as the transform and collider save them.
void WriteTransformData(JsonWriter& out, const TransformData& data)
{
    out.BeginObject();
    out.Member("Orientation", data.mAngle);
    out.Key("Position");
    WriteVector(out, {data.mPosition.x, data.mPosition.y, data.mPosition.z});
    out.Key("Scale");
    WriteVector(out, {data.mScale.x, data.mScale.y});
    out.EndObject();
}

// Writes its three keys in a row, so it fits only where no other key of the caller sorts between
// "enabled" and "name". WriteCollider and WriteSpace have such keys and write the three
// themselves.
void WriteBase(JsonWriter& out, const IBase& base)
{
    out.Member("enabled", base.enabled);
    out.Member("mUID", base.mUID);
    out.Member("name", base.name);
}

void WriteTransform(JsonWriter& out, const TransformComponent& transform, const std::string& type)
{
    out.BeginObject();
    out.Member("_type", type);
    WriteBase(out, transform);
    out.Key("world_transform");
    WriteTransformData(out, transform.mWorld);
    out.EndObject();
}

void WriteCollider(JsonWriter& out, const Collider& collider, const std::string& type)
{
    out.BeginObject();
    out.Member("DrawInGame", collider.DrawInGame);
    // Saved as the enum's number, so reordering the enum's values would change the meaning of
    // levels already saved.
    out.Member("Shape", static_cast<int32_t>(collider.Shape));
    out.Member("TypeOfObject", collider.TypeOfObject);
    out.Member("_type", type);
    out.Member("enabled", collider.enabled);
    out.Member("isignored", collider.isignored);
    out.Key("local_transform");
    WriteTransformData(out, collider.mTransform.mLocal);
    out.Member("mUID", collider.mUID);
    out.Member("name", collider.name);
    out.Key("world_transform");
    WriteTransformData(out, collider.mTransform.mWorld);
    out.EndObject();
}

void WriteCamera(JsonWriter& out, const CameraComponent& component, const std::string& type)
{
    const Camera& camera = component.mCamera;
    const ViewportRect& v = camera.mViewport;
    const glm::vec4& c = camera.mClearColor;
    out.BeginObject();
    out.Key("Camera");
    out.BeginObject();
    out.Key("ClearColor");
    WriteVector(out, {c.r, c.g, c.b, c.a});
    out.Member("ShouldClear", camera.mShouldClear);
    // "ViewRectangle" goes before "Viewport" because the two first differ at 'R' (82) and 'p'
    // (112).
    out.Key("ViewRectangle");
    WriteVector(out, {camera.mViewRectangle.x, camera.mViewRectangle.y});
    out.Key("Viewport");
    // The array carries no names, so the order top, left, bottom, right is part of the format.
    WriteVector(out, {v.top, v.left, v.bottom, v.right});
    out.EndObject();
    out.Member("_type", type);
    WriteBase(out, component);
    out.EndObject();
}
} // namespace

std::string LevelWriter::Write(const Scene& scene)
{
    JsonWriter out;
    // typeid on the reference gives the object's dynamic type. A class derived from Scene
    // therefore takes the document path, where its own ToJson decides what is saved.
    if (typeid(scene) != typeid(Scene))
    {
        nlohmann::json doc = nlohmann::json::object();
        scene.ToJson(doc);
        out.Value(doc);
        return std::move(out.Text());
    }
    out.BeginObject();
    const std::vector<std::string>& tags = scene.GetAllTags();
    // An empty tag list leaves its key out altogether, as an empty space list does below; neither
    // is written as an empty array.
    if (!tags.empty())
    {
        out.Key("AllTags");
        out.BeginArray();
        for (const std::string& tag : tags)
            out.String(tag);
        out.EndArray();
    }
    WriteBase(out, scene);
    if (!scene.mSpaces.empty())
    {
        out.Key("spaces");
        out.BeginArray();
        for (const Space* space : scene.mSpaces)
            WriteSpace(*space, out);
        out.EndArray();
    }
    out.EndObject();
    return std::move(out.Text());
}

void LevelWriter::WriteSpace(const Space& space, JsonWriter& out)
{
    // The same exact check as for the scene. The finished entry is inserted as one value into the
    // array that Write has open.
    if (typeid(space) != typeid(Space))
    {
        nlohmann::json entry = nlohmann::json::object();
        space.ToJson(entry);
        out.Value(entry);
        return;
    }
    out.BeginObject();
    out.Member("Order", space.Order);
    out.Member("enabled", space.enabled);
    out.Member("mCustomGridSize", space.mCustomGridSize);
    out.Member("mGridX", space.mGridX);
    out.Member("mGridY", space.mGridY);
    out.Member("mSpacePartitioningEnabled", space.mSpacePartitioningEnabled);
    out.Member("mUID", space.mUID);
    out.Member("name", space.name);
    // The test looks at every object of the space while the loop takes only the roots. A space
    // without objects has no "objects" key; one whose roots are all unserializable has the key
    // with null.
    if (!space.GetObjects().empty())
    {
        out.Key("objects");
        // No object to save leaves the list null, as an empty document list is.
        bool any = false;
        for (const GameObject* object : space.GetRootObjects())
        {
            if (!object->mSerializable)
                continue;
            // The array is opened at the first root that is saved. Opening it before the loop
            // would give [] instead of null when every root is skipped.
            if (!any)
                out.BeginArray();
            any = true;
            WriteObject(*object, true, out);
        }
        if (any)
            out.EndArray();
        else
            out.Null();
    }
    out.EndObject();
}

// Children are written inside their parent by recursion, so the nesting of the text is the object
// hierarchy. mSerializable is tested only for roots, in WriteSpace; a child is written whatever
// its flag says.
void LevelWriter::WriteObject(const GameObject& object, bool root, JsonWriter& out)
{
    if (typeid(object) != typeid(GameObject))
    {
        nlohmann::json entry = nlohmann::json::object();
        object.ToJson(entry);
        // A default nlohmann object keeps its keys sorted, so adding "_type" after ToJson does not
        // put it last in the text. It also replaces any "_type" that ToJson stored.
        if (root)
            entry["_type"] = object.GetType()->name;
        out.Value(entry);
        return;
    }
    out.BeginObject();
    out.Member("ArchetypeName", object.ArchetypeName);
    if (root)
        out.Member("_type", object.GetType()->name);
    if (!object.mChildren.empty())
    {
        out.Key("children");
        out.BeginArray();
        for (const GameObject* child : object.mChildren)
            WriteObject(*child, false, out);
        out.EndArray();
    }
    if (!object.mComponents.empty())
    {
        out.Key("components");
        out.BeginArray();
        for (const IComp* component : object.mComponents)
            WriteComponent(*component, out);
        out.EndArray();
    }
    out.Member("deleted", object.mDeleted);
    WriteBase(out, object);
    out.Member("spaceId", object.mSpaceId);
    if (!object.mTags.empty())
    {
        out.Key("tags");
        out.BeginArray();
        for (const std::string& tag : object.mTags)
            out.String(tag);
        out.EndArray();
    }
    out.EndObject();
}

void LevelWriter::WriteComponent(const IComp& component, JsonWriter& out)
{
    const std::string& type = component.GetType()->name;
    const std::type_info& kind = typeid(component);
    // The exact match is what makes the static_cast valid. A class derived from one of these three
    // matches none of the tests and reaches the general path below, so its own ToJson is used.
    if (kind == typeid(TransformComponent))
        return WriteTransform(out, static_cast<const TransformComponent&>(component), type);
    if (kind == typeid(Collider))
        return WriteCollider(out, static_cast<const Collider&>(component), type);
    if (kind == typeid(CameraComponent))
        return WriteCamera(out, static_cast<const CameraComponent&>(component), type);
    nlohmann::json entry = nlohmann::json::object();
    entry["_type"] = type;
    component.ToJson(entry);
    out.Value(entry);
}
