/*
 * Reads a skeleton from JSON into SkeletonData. The text is parsed without exceptions, then a
 * Reader walks the tree in dependency order: bones, slots, skins, linked meshes, animations, with
 * names looked up in what has been read so far. Helpers record the first error and hand back a
 * fallback, so a step can read several fields and test the error once. A failed read drops the
 * half-filled data and leaves the message in mError. Lengths are scaled during reading, while
 * angles, scale factors and weights are not.
 */
#include "Platform/Spine/SkeletonJson.h"

#include <cmath>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "Platform/FileSystem.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/AttachmentTimeline.h"
#include "Platform/Spine/BoneData.h"
#include "Platform/Spine/BoneTimeline.h"
#include "Platform/Spine/ColorTimeline.h"
#include "Platform/Spine/DrawOrderTimeline.h"
#include "Platform/Spine/MeshAttachment.h"
#include "Platform/Spine/NameTable.h"
#include "Platform/Spine/OtherAttachment.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/Skin.h"
#include "Platform/Spine/SlotData.h"

namespace spine
{
namespace
{
// File order matters: the first animation and skin are the defaults callers pick.
using Json = nlohmann::ordered_json;

const std::pair<const char*, TransformMode> TransformModes[] = {
    {"normal", TransformMode::Normal}, {"onlyTranslation", TransformMode::OnlyTranslation},
    {"noRotationOrReflection", TransformMode::NoRotationOrReflection}, {"noScale", TransformMode::NoScale},
    {"noScaleOrReflection", TransformMode::NoScaleOrReflection}};
const std::pair<const char*, BlendMode> BlendModes[] = {{"normal", BlendMode::Normal}, {"additive", BlendMode::Additive},
                                                        {"multiply", BlendMode::Multiply}, {"screen", BlendMode::Screen}};
const std::pair<const char*, AttachmentType> InertAttachments[] = {{"boundingbox", AttachmentType::BoundingBox},
                                                                   {"path", AttachmentType::Path},
                                                                   {"point", AttachmentType::Point},
                                                                   {"clipping", AttachmentType::Clipping}};
const std::pair<const char*, BoneTimelineKind> BoneTimelines[] = {{"rotate", BoneTimelineKind::Rotate},
                                                                  {"translate", BoneTimelineKind::Translate},
                                                                  {"scale", BoneTimelineKind::Scale},
                                                                  {"shear", BoneTimelineKind::Shear}};

// A linked mesh waiting for its parent. The mesh belongs to its skin by the time this is used;
// moving the unique_ptr there does not move the mesh, so the pointer stays good. An empty skin
// name means the default skin.
struct LinkedMesh
{
    MeshAttachment* mesh;
    std::string skin;
    int slotIndex;
    std::string parent;
};

// One read. The first failure is kept; every step checks types before reading so nothing throws.
class Reader
{
public:
    Reader(Atlas* atlas, float scale, SkeletonData& data) : mAtlas(atlas), mScale(scale), mData(data) {}

    bool read(const Json& root);
    std::string error;

private:
    // The result is false in both cases, so a caller can return it directly.
    bool fail(const std::string& message)
    {
        if (error.empty())
            error = message;
        return false;
    }
    // Adds where the first failure happened.
    bool within(const std::string& where)
    {
        // Unlike fail this appends on each call, so nested steps build a trail: "parent bone not
        // found: hip (bone leg)". Call it after a failure, or it would create an error of its own.
        error += " (" + where + ")";
        return false;
    }
    // A bone or slot entry: an object whose name is new in its list; null after a failure.
    template <class T>
    std::unique_ptr<T> startEntry(const Json& map, const char* kind, size_t index, bool (Reader::*taken)(const std::string&) const)
    {
        // The comma records the failure and then yields null as the return value.
        if (!map.is_object())
            return fail(std::string("a ") + kind + " is not an object"), nullptr;
        auto entry = std::make_unique<T>();
        // Equals the entry's position once it is added, which Skeleton uses to index its bones and
        // slots.
        entry->index = static_cast<int>(index);
        entry->name = text(map, "name", "");
        if (entry->name.empty())
            return fail(std::string("a ") + kind + " has no name"), nullptr;
        if ((this->*taken)(entry->name))
            return fail(std::string("duplicate ") + kind + " " + entry->name), nullptr;
        return entry;
    }
    bool boneTaken(const std::string& name) const { return mData.findBone(name); }
    bool slotTaken(const std::string& name) const { return mData.findSlot(name); }
    // Absent and null both give the fallback without an error. A wrong type gives it too but
    // records a failure, so a caller must check error before using the value.
    float number(const Json& object, const char* key, float fallback)
    {
        auto it = object.find(key);
        if (it == object.end() || it->is_null())
            return fallback;
        if (!it->is_number())
        {
            fail(std::string("expected a number for \"") + key + "\"");
            return fallback;
        }
        return it->get<float>();
    }
    std::string text(const Json& object, const char* key, const std::string& fallback)
    {
        auto it = object.find(key);
        if (it == object.end() || it->is_null())
            return fallback;
        if (!it->is_string())
        {
            fail(std::string("expected a string for \"") + key + "\"");
            return fallback;
        }
        return it->get<std::string>();
    }
    // Null when absent; fails when present with the wrong kind.
    const Json* member(const Json& object, const char* key, bool wantArray)
    {
        // A caller must look at error to tell an absent member from one of the wrong kind.
        auto it = object.find(key);
        if (it == object.end() || it->is_null())
            return nullptr;
        if (wantArray ? !it->is_array() : !it->is_object())
        {
            fail(std::string("expected ") + (wantArray ? "an array" : "an object") + " for \"" + key + "\"");
            return nullptr;
        }
        return &*it;
    }
    bool color(const Json& object, const char* key, Color& out);
    bool floats(const Json& array, std::vector<float>& out, const char* what);
    bool readBones(const Json& root);
    bool readSlots(const Json& root);
    bool readSkins(const Json& root);
    bool readSkin(const std::string& name, const Json& slots);
    std::unique_ptr<Attachment> readAttachment(const Json& map, int slotIndex, const std::string& key);
    bool readMesh(const Json& map, MeshAttachment& mesh);
    bool resolveLinkedMeshes();
    bool readAnimation(const std::string& name, const Json& map);
    bool readFrames(const Json& frames, Timeline& timeline, float& duration, const char* what,
                    const std::function<bool(const Json&, size_t, float)>& setFrame);
    bool readCurve(const Json& frame, Timeline& timeline, size_t index);

    Atlas* mAtlas;
    float mScale;
    SkeletonData& mData;
    std::vector<LinkedMesh> mLinkedMeshes;
};

// Accepts six or eight hex digits. A missing or empty string leaves out as it was, and six digits
// give an opaque colour.
bool Reader::color(const Json& object, const char* key, Color& out)
{
    std::string hex = text(object, key, "");
    // Empty may also mean that text found the wrong type, so the error decides the result.
    if (hex.empty())
        return error.empty();
    if (hex.size() != 6 && hex.size() != 8)
        return fail("bad colour \"" + hex + "\"");
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i)
    {
        unsigned value = 0;
        for (size_t k = 0; k < 2; ++k)
        {
            char ch = hex[i * 2 + k];
            int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                      : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (digit < 0)
                return fail("bad colour \"" + hex + "\"");
            // Two digits build one byte: "80" gives 8 * 16 + 0 = 128, stored as 128 / 255, about
            // 0.5.
            value = value * 16 + static_cast<unsigned>(digit);
        }
        channels[i] = value / 255.0f;
    }
    out.set(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// On failure out holds the numbers before the bad one, so its content must not be used.
bool Reader::floats(const Json& array, std::vector<float>& out, const char* what)
{
    out.clear();
    out.reserve(array.size());
    for (const Json& value : array)
    {
        if (!value.is_number())
            return fail(std::string("non-number in ") + what);
        out.push_back(value.get<float>());
    }
    return true;
}

bool Reader::read(const Json& root)
{
    if (!root.is_object())
        return fail("the skeleton file is not a JSON object");
    if (const Json* skeleton = member(root, "skeleton", false))
    {
        std::string version = text(*skeleton, "spine", "");
        mData.setVersion(version);
        // An rfind from position 0 is a prefix test: "3.8" passes, "4.0" does not, and a file
        // without a version is let through.
        if (!version.empty() && version.rfind("3.", 0) != 0)
            return fail("unsupported skeleton version " + version);
    }
    // The order is fixed: slots name bones, skins name slots, weighted meshes check the bone
    // count, and a linked mesh may point into a later skin, so links are resolved once the skins
    // are complete.
    if (!error.empty() || !readBones(root) || !readSlots(root) || !readSkins(root) || !resolveLinkedMeshes())
        return false;
    if (const Json* animations = member(root, "animations", false))
        for (auto it = animations->begin(); it != animations->end(); ++it)
            if (!readAnimation(it.key(), it.value()))
                return false;
    // "events" and the constraint lists are not used by this layer.
    return error.empty();
}

bool Reader::readBones(const Json& root)
{
    const Json* bones = member(root, "bones", true);
    // A missing list is accepted as an empty skeleton, but a slot would then fail for lack of a
    // bone.
    if (!bones)
        return error.empty();
    for (const Json& map : *bones)
    {
        auto bone = startEntry<BoneData>(map, "bone", mData.getBones().size(), &Reader::boneTaken);
        if (!bone)
            return false;
        std::string parent = text(map, "parent", "");
        if (!parent.empty())
        {
            // Parents must come first, which also keeps the bone list free of cycles.
            bone->parent = mData.findBone(parent);
            if (!bone->parent)
                return fail("parent bone not found: " + parent), within("bone " + bone->name);
        }
        bone->length = number(map, "length", 0) * mScale;
        bone->x = number(map, "x", 0) * mScale;
        bone->y = number(map, "y", 0) * mScale;
        bone->rotation = number(map, "rotation", 0);
        bone->scaleX = number(map, "scaleX", 1);
        bone->scaleY = number(map, "scaleY", 1);
        bone->shearX = number(map, "shearX", 0);
        bone->shearY = number(map, "shearY", 0);
        std::string mode = text(map, "transform", "normal");
        // The mode keeps its default when the name is unknown, and the failure is picked up by the
        // check below.
        if (!FindByName(TransformModes, mode, bone->transformMode))
            fail("unknown transform mode " + mode);
        if (!error.empty())
            return within("bone " + bone->name);
        mData.addBone(std::move(bone));
    }
    return true;
}

bool Reader::readSlots(const Json& root)
{
    const Json* slots = member(root, "slots", true);
    if (!slots)
        return error.empty();
    for (const Json& map : *slots)
    {
        auto slot = startEntry<SlotData>(map, "slot", mData.getSlots().size(), &Reader::slotTaken);
        if (!slot)
            return false;
        std::string bone = text(map, "bone", "");
        // A missing "bone" gives an empty name, which no bone can have, so it fails here as well.
        slot->boneData = mData.findBone(bone);
        if (!slot->boneData)
            return fail("slot bone not found: " + bone), within("slot " + slot->name);
        // The result is ignored because the error check below catches a bad colour along with the
        // other fields.
        color(map, "color", slot->color);
        slot->attachmentName = text(map, "attachment", "");
        std::string blend = text(map, "blend", "normal");
        if (!FindByName(BlendModes, blend, slot->blendMode))
            fail("unknown blend mode " + blend);
        if (!error.empty())
            return within("slot " + slot->name);
        mData.addSlot(std::move(slot));
    }
    return true;
}

bool Reader::readSkins(const Json& root)
{
    // Read without member, as both an array and an object are valid here.
    auto it = root.find("skins");
    if (it == root.end() || it->is_null())
        return true;
    if (it->is_array())
    {
        for (const Json& skin : *it)
        {
            if (!skin.is_object())
                return fail("a skin is not an object");
            std::string name = text(skin, "name", "");
            if (name.empty())
                return fail("a skin has no name");
            const Json* attachments = member(skin, "attachments", false);
            // A skin without attachments is still registered, through an empty object, so that it
            // can be found and set by name.
            if (!error.empty() || !readSkin(name, attachments ? *attachments : Json::object()))
                return false;
        }
        return true;
    }
    if (!it->is_object())
        return fail("\"skins\" is neither an array nor an object");
    // The older form: skin name to slots.
    for (auto skin = it->begin(); skin != it->end(); ++skin)
    {
        if (!skin.value().is_object())
            return fail("skin " + skin.key() + " is not an object");
        if (!readSkin(skin.key(), skin.value()))
            return false;
    }
    return true;
}

bool Reader::readSkin(const std::string& name, const Json& slots)
{
    if (mData.findSkin(name))
        return fail("duplicate skin " + name);
    // The data owns the skin from here on. A failure further down leaves it half filled, and
    // readSkeletonData then drops the whole data.
    Skin& skin = *mData.addSkin(std::make_unique<Skin>(name));
    for (auto slot = slots.begin(); slot != slots.end(); ++slot)
    {
        SlotData* slotData = mData.findSlot(slot.key());
        if (!slotData)
            return fail("skin slot not found: " + slot.key() + " (skin " + name + ")");
        if (!slot.value().is_object())
            return fail("skin slot " + slot.key() + " is not an object");
        for (auto entry = slot.value().begin(); entry != slot.value().end(); ++entry)
        {
            if (!entry.value().is_object())
                return fail("attachment " + entry.key() + " is not an object");
            std::unique_ptr<Attachment> attachment = readAttachment(entry.value(), slotData->index, entry.key());
            if (!attachment)
                return within("attachment " + entry.key() + ", skin " + name);
            // Filed under the entry's key, not under the attachment's name, which the file may set
            // separately.
            skin.setAttachment(slotData->index, entry.key(), std::move(attachment));
        }
    }
    return true;
}

std::unique_ptr<Attachment> Reader::readAttachment(const Json& map, int slotIndex, const std::string& key)
{
    // The name falls back to the key and the path to the name: a key "head" with the name "a/head"
    // and no path looks for the region "a/head".
    std::string type = text(map, "type", "region");
    std::string name = text(map, "name", key);
    std::string path = text(map, "path", name);
    if (!error.empty())
        return nullptr;
    // Called for the textured types alone, so the inert ones load without an atlas, while with a
    // null atlas a region or mesh fails.
    auto findRegion = [&]() -> AtlasRegion* {
        AtlasRegion* region = mAtlas ? mAtlas->findRegion(path) : nullptr;
        if (!region)
            fail("region not found in atlas: " + path);
        return region;
    };
    if (type == "region")
    {
        AtlasRegion* region = findRegion();
        if (!region)
            return nullptr;
        auto attachment = std::make_unique<RegionAttachment>(name, region);
        attachment->path = path;
        attachment->x = number(map, "x", 0) * mScale;
        attachment->y = number(map, "y", 0) * mScale;
        attachment->scaleX = number(map, "scaleX", 1);
        attachment->scaleY = number(map, "scaleY", 1);
        attachment->rotation = number(map, "rotation", 0);
        // The default of 32 is in file units, so it is scaled like a given width.
        attachment->width = number(map, "width", 32) * mScale;
        attachment->height = number(map, "height", 32) * mScale;
        color(map, "color", attachment->color);
        if (!error.empty())
            return nullptr;
        // Runs last because the corners are computed from the fields set above.
        attachment->updateOffset();
        return attachment;
    }
    if (type == "mesh" || type == "linkedmesh")
    {
        AtlasRegion* region = findRegion();
        if (!region)
            return nullptr;
        auto mesh = std::make_unique<MeshAttachment>(name, region);
        mesh->path = path;
        color(map, "color", mesh->color);
        mesh->width = number(map, "width", 0) * mScale;
        mesh->height = number(map, "height", 0) * mScale;
        if (type == "linkedmesh")
        {
            // The geometry comes later from the parent, whose width and height then replace those
            // just read. Until resolveLinkedMeshes has run, the mesh has no vertices or
            // coordinates.
            std::string parent = text(map, "parent", "");
            if (parent.empty())
                fail("linked mesh without a parent");
            if (!error.empty())
                return nullptr;
            mLinkedMeshes.push_back({mesh.get(), text(map, "skin", ""), slotIndex, parent});
            return mesh;
        }
        if (!readMesh(map, *mesh))
            return nullptr;
        mesh->updateUVs();
        return mesh;
    }
    AttachmentType inert;
    if (FindByName(InertAttachments, type, inert))
        return std::make_unique<OtherAttachment>(name, inert);
    fail("unknown attachment type " + type);
    return nullptr;
}

// Fills the geometry of a mesh that has its own. Vertices come plain, as x, y pairs, or weighted,
// and are told apart by length alone: plain data has as many numbers as the uvs. Bones must have
// been read, since weighted vertices refer to them by index.
bool Reader::readMesh(const Json& map, MeshAttachment& mesh)
{
    const Json* uvs = member(map, "uvs", true);
    const Json* vertices = member(map, "vertices", true);
    const Json* triangles = member(map, "triangles", true);
    if (!error.empty())
        return false;
    if (!uvs || !vertices || !triangles)
        return fail("mesh needs uvs, vertices and triangles");
    if (!floats(*uvs, mesh.regionUVs, "uvs"))
        return false;
    // The cap keeps vertex indices within the unsigned short that triangles are stored in.
    if (mesh.regionUVs.empty() || mesh.regionUVs.size() % 2 != 0 || mesh.regionUVs.size() / 2 > 65535)
        return fail("mesh uvs must be x, y pairs");
    size_t vertexCount = mesh.regionUVs.size() / 2;
    mesh.worldVerticesLength = vertexCount * 2;
    std::vector<float> values;
    if (!floats(*vertices, values, "vertices"))
        return false;
    // A weighted vertex with one bone takes five numbers (count, bone, x, y, weight) against two
    // for a plain one, so equal lengths are read as plain.
    if (values.size() == mesh.regionUVs.size())
    {
        for (float& v : values)
            v *= mScale;
        mesh.vertices = std::move(values);
    }
    else
    {
        // Weighted: per vertex a bone count, then bone index, x, y, weight for each.
        size_t i = 0, parsed = 0;
        const size_t boneCount = mData.getBones().size();
        while (i < values.size())
        {
            // A vertex on bones 0 and 1 reads as 2, 0, x, y, w, 1, x, y, w. It adds 2, 0, 1 to
            // bones and two x, y, weight triples to vertices. For the first vertex i is 1 after
            // the count, so 1 + 2 * 4 = 9 numbers must be there.
            float count = values[i++];
            // Range first: casting an out-of-range float is undefined.
            if (count < 0 || i + count * 4 > values.size() || count != std::floor(count))
                return fail("weighted mesh vertices are malformed");
            int n = static_cast<int>(count);
            mesh.bones.push_back(n);
            for (int k = 0; k < n; ++k, i += 4)
            {
                float bone = values[i];
                // Checked as a float before the cast, so a fraction or an index past the bone list
                // is turned down.
                if (bone < 0 || bone >= boneCount || bone != std::floor(bone))
                    return fail("weighted mesh vertex names a missing bone");
                mesh.bones.push_back(static_cast<int>(bone));
                mesh.vertices.push_back(values[i + 1] * mScale);
                mesh.vertices.push_back(values[i + 2] * mScale);
                mesh.vertices.push_back(values[i + 3]);
            }
            ++parsed;
        }
        // The loop is bounded by the numbers, not by the vertices, so the two counts are compared
        // here.
        if (parsed != vertexCount)
            return fail("mesh has " + std::to_string(parsed) + " weighted vertices for " + std::to_string(vertexCount) +
                        " uvs");
    }
    if (triangles->size() % 3 != 0)
        return fail("mesh triangles are not in threes");
    for (const Json& index : *triangles)
    {
        // The integer test comes first because get would convert a fraction or throw on a string;
        // the range is tested on the wide type, before the narrowing below.
        if (!index.is_number_integer() || index.get<long long>() < 0 || index.get<long long>() >= (long long)vertexCount)
            return fail("mesh triangle index out of range");
        mesh.triangles.push_back(static_cast<unsigned short>(index.get<long long>()));
    }
    // Given in vertices and kept in floats: a hull of 4 becomes a length of 8.
    float hull = number(map, "hull", 0);
    if (hull < 0 || hull > vertexCount)
        fail("mesh hull larger than the mesh");
    mesh.hullLength = static_cast<int>(hull) * 2;
    return error.empty();
}

// Gives linked meshes their parents' geometry. Suppose C links to B and B to A, which has its own
// vertices: the first pass fills B and puts C off, the second fills C from B. Filling C at once
// could copy empty lists.
bool Reader::resolveLinkedMeshes()
{
    // A linked mesh may name another linked mesh: resolve in passes, parents first.
    std::vector<LinkedMesh> pending = std::move(mLinkedMeshes);
    while (!pending.empty())
    {
        std::vector<LinkedMesh> waiting;
        for (const LinkedMesh& link : pending)
        {
            Skin* skin = link.skin.empty() ? mData.getDefaultSkin() : mData.findSkin(link.skin);
            if (!skin)
                return fail("linked mesh skin not found: " + (link.skin.empty() ? std::string("default") : link.skin));
            // The parent must be in the same slot, and its type is checked before the cast below.
            Attachment* parent = skin->getAttachment(link.slotIndex, link.parent);
            if (!parent || parent->getType() != AttachmentType::Mesh)
                return fail("linked mesh parent not found: " + link.parent);
            auto* parentMesh = static_cast<MeshAttachment*>(parent);
            bool parentPending = false;
            // Pending stays unchanged during a pass, so a parent filled moments ago still counts
            // as waiting. That costs a pass but does not change the result.
            for (const LinkedMesh& other : pending)
                parentPending = parentPending || other.mesh == parentMesh;
            if (parentPending)
            {
                waiting.push_back(link);
                continue;
            }
            // The geometry comes first: updateUVs sizes and computes its output from the copied
            // regionUVs.
            link.mesh->setParentMesh(parentMesh);
            link.mesh->updateUVs();
        }
        // A pass that resolves nothing would repeat itself unchanged. Two meshes naming each
        // other, or one naming itself, end here instead of looping.
        if (waiting.size() == pending.size())
            return fail("linked meshes form a cycle");
        // Resolved ones are no longer pending for the next pass.
        pending = std::move(waiting);
    }
    return true;
}

bool Reader::readCurve(const Json& frame, Timeline& timeline, size_t index)
{
    // Without a curve the key keeps what the timeline was built with.
    auto it = frame.find("curve");
    if (it == frame.end() || it->is_null())
        return true;
    if (it->is_string())
    {
        if (*it == "stepped")
            timeline.setStepped(index);
        else if (*it != "linear")
            return fail("unknown curve " + it->get<std::string>());
        return true;
    }
    if (it->is_number())
    {
        // In this form "curve" holds the first control value and the others are separate keys,
        // each with its own default.
        timeline.setBezier(index, it->get<float>(), number(frame, "c2", 0), number(frame, "c3", 1), number(frame, "c4", 1));
        return error.empty();
    }
    if (it->is_array() && it->size() == 4)
    {
        std::vector<float> c;
        if (!floats(*it, c, "curve"))
            return false;
        timeline.setBezier(index, c[0], c[1], c[2], c[3]);
        return true;
    }
    return fail("bad curve");
}

// Walks the keys of one timeline: checks the times, lets setFrame store the values, then sets the
// curve. The caller's duration is raised to the last key's time and never lowered, so after
// several timelines it holds the latest key of the animation.
bool Reader::readFrames(const Json& frames, Timeline& timeline, float& duration, const char* what,
                        const std::function<bool(const Json&, size_t, float)>& setFrame)
{
    // Below any valid time, so the first key may be at 0.
    float last = -1;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const Json& frame = frames[i];
        if (!frame.is_object())
            return fail(std::string("a ") + what + " key is not an object");
        float time = number(frame, "time", 0);
        // Equal times are allowed: 0, 0.5, 0.5 passes, while 0.5, 0.2 fails.
        if (time < last || time < 0)
            return fail(std::string(what) + " keys are not in time order");
        last = time;
        if (!setFrame(frame, i, time) || !readCurve(frame, timeline, i) || !error.empty())
            return false;
    }
    if (last > duration)
        duration = last;
    return true;
}

bool Reader::readAnimation(const std::string& name, const Json& map)
{
    if (!map.is_object())
        return fail("animation " + name + " is not an object");
    std::vector<std::unique_ptr<Timeline>> timelines;
    float duration = 0;
    // Also called with error itself: fail then keeps the message as it is, and the animation's
    // name is added to it.
    auto failIn = [&](const std::string& what) {
        fail(what);
        return within("animation " + name);
    };

    if (const Json* bones = member(map, "bones", false))
        for (auto bone = bones->begin(); bone != bones->end(); ++bone)
        {
            BoneData* boneData = mData.findBone(bone.key());
            if (!boneData)
                return failIn("animation bone not found: " + bone.key());
            if (!bone.value().is_object())
                return failIn("bone timelines of " + bone.key() + " are not an object");
            for (auto entry = bone.value().begin(); entry != bone.value().end(); ++entry)
            {
                BoneTimelineKind found;
                if (!FindByName(BoneTimelines, entry.key(), found))
                    continue; // other bone timelines are not played by this layer
                const BoneTimelineKind* kind = &found;
                if (!entry.value().is_array())
                    return failIn(entry.key() + " timeline is not an array");
                // An empty list makes no timeline, so this animation leaves that part of the
                // bone's pose alone.
                if (entry.value().empty())
                    continue;
                auto timeline = std::make_unique<BoneTimeline>(*kind, boneData->index, entry.value().size());
                // A scale key multiplies the setup scale, so a missing axis must read as 1; for
                // the additive kinds it is 0.
                float fallback = *kind == BoneTimelineKind::Scale ? 1.0f : 0.0f;
                float scale = *kind == BoneTimelineKind::Translate ? mScale : 1.0f;
                bool ok = readFrames(entry.value(), *timeline, duration, entry.key().c_str(),
                                     [&](const Json& frame, size_t i, float time) {
                                         float v[2];
                                         // A rotate timeline has one value per frame, so v[1] is
                                         // left unset here.
                                         if (*kind == BoneTimelineKind::Rotate)
                                             v[0] = number(frame, "angle", 0);
                                         else
                                         {
                                             v[0] = number(frame, "x", fallback) * scale;
                                             v[1] = number(frame, "y", fallback) * scale;
                                         }
                                         timeline->setFrame(i, time, v);
                                         return error.empty();
                                     });
                if (!ok)
                    return failIn(error);
                timelines.push_back(std::move(timeline));
            }
        }

    if (const Json* slots = member(map, "slots", false))
        for (auto slot = slots->begin(); slot != slots->end(); ++slot)
        {
            SlotData* slotData = mData.findSlot(slot.key());
            if (!slotData)
                return failIn("animation slot not found: " + slot.key());
            if (!slot.value().is_object())
                return failIn("slot timelines of " + slot.key() + " are not an object");
            // Null can also mean the wrong kind; the check after both blocks reports that.
            if (const Json* frames = member(slot.value(), "attachment", true); frames && !frames->empty())
            {
                auto timeline = std::make_unique<AttachmentTimeline>(slotData->index, frames->size());
                if (!readFrames(*frames, *timeline, duration, "attachment", [&](const Json& frame, size_t i, float time) {
                        timeline->setFrame(i, time, text(frame, "name", ""));
                        return error.empty();
                    }))
                    return failIn(error);
                timelines.push_back(std::move(timeline));
            }
            if (const Json* frames = member(slot.value(), "color", true); frames && !frames->empty())
            {
                auto timeline = std::make_unique<ColorTimeline>(slotData->index, frames->size());
                if (!readFrames(*frames, *timeline, duration, "color", [&](const Json& frame, size_t i, float time) {
                        // Starts opaque white, which is what a key without a colour stores.
                        Color c;
                        if (!color(frame, "color", c))
                            return false;
                        const float v[4] = {c.r, c.g, c.b, c.a};
                        timeline->setFrame(i, time, v);
                        return true;
                    }))
                    return failIn(error);
                timelines.push_back(std::move(timeline));
            }
            if (!error.empty())
                return failIn(error);
        }

    const Json* drawOrder = member(map, "drawOrder", true);
    // Both spellings of the key are accepted, the capitalised one first.
    if (!drawOrder)
        drawOrder = member(map, "draworder", true);
    if (drawOrder && !drawOrder->empty())
    {
        const int slotCount = static_cast<int>(mData.getSlots().size());
        auto timeline = std::make_unique<DrawOrderTimeline>(drawOrder->size());
        bool ok = readFrames(*drawOrder, *timeline, duration, "draw order", [&](const Json& frame, size_t i, float time) {
            const Json* offsets = member(frame, "offsets", true);
            if (!error.empty())
                return false;
            std::vector<int> order;
            // Without offsets the order stays empty, which DrawOrderTimeline takes as the setup
            // order.
            if (offsets)
            {
                // Each listed slot moves by its offset; the others keep their relative order around them.
                order.assign(slotCount, -1);
                // With four slots and slot 1 moved by 2, slot 1 goes to position 3 and unchanged
                // collects 0, 2, 3. Filling the gaps from the back puts 3 at position 2, 2 at 1
                // and 0 at 0, so the order is 0, 2, 3, 1.
                std::vector<int> unchanged;
                int original = 0;
                for (const Json& entry : *offsets)
                {
                    if (!entry.is_object())
                        return fail("a draw order offset is not an object");
                    std::string slotName = text(entry, "slot", "");
                    SlotData* slotData = mData.findSlot(slotName);
                    if (!slotData)
                        return fail("draw order slot not found: " + slotName);
                    float offset = number(entry, "offset", 0);
                    // Original has passed the slots dealt with, so this also turns down a slot
                    // listed twice; without it the loop below would start beyond the index and not
                    // meet it.
                    if (slotData->index < original)
                        return fail("draw order offsets are not in slot order");
                    while (original != slotData->index)
                        unchanged.push_back(original++);
                    float target = original + offset;
                    // The range is tested before target is used as an index, and -1 marks a free
                    // position, so two listed slots cannot claim the same one.
                    if (target < 0 || target >= slotCount || order[static_cast<int>(target)] != -1)
                        return fail("draw order offset out of range for slot " + slotName);
                    order[static_cast<int>(target)] = original++;
                }
                while (original < slotCount)
                    unchanged.push_back(original++);
                // Goes backwards because unchanged gives up its last entry first, which keeps the
                // remaining slots in ascending order.
                for (int k = slotCount - 1; k >= 0; --k)
                    if (order[k] == -1)
                    {
                        if (unchanged.empty())
                            return fail("draw order offsets do not fit the slots");
                        order[k] = unchanged.back();
                        unchanged.pop_back();
                    }
            }
            timeline->setFrame(i, time, order);
            return error.empty();
        });
        if (!ok)
            return failIn(error);
        timelines.push_back(std::move(timeline));
    }
    // Catches a section of the wrong kind, for which member gave null and the blocks above were
    // skipped.
    if (!error.empty())
        return failIn(error);
    // Reached with the timelines complete, so a failed animation is not added.
    mData.addAnimation(std::make_unique<Animation>(name, std::move(timelines), duration));
    return true;
}
} // namespace

// Puts the path in front of the message readSkeletonData left, so an error names its file.
std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonDataFile(const std::string& path)
{
    std::string text;
    if (!FileSystem::ReadFile(path, text))
    {
        mError = "cannot read skeleton file " + path;
        return nullptr;
    }
    auto data = readSkeletonData(text);
    if (!data)
        mError = path + ": " + mError;
    return data;
}

// Returns null on failure with the reason in mError, which is cleared on entry so that it does not
// carry over from an earlier read.
std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(const std::string& json)
{
    mError.clear();
    try
    {
        // The false turns parse exceptions off, so bad text gives a discarded value instead of
        // throwing.
        Json root = Json::parse(json, nullptr, false);
        if (root.is_discarded())
        {
            mError = "not valid JSON";
            return nullptr;
        }
        auto data = std::make_unique<SkeletonData>();
        // The reader keeps a reference to the data and fills it in place, so data must outlive it.
        Reader reader(mAtlas, mScale, *data);
        if (!reader.read(root))
        {
            mError = reader.error.empty() ? std::string("unreadable skeleton") : reader.error;
            return nullptr;
        }
        return data;
    }
    catch (const std::exception& e)
    {
        // Only allocation can get here; the reader checks every type before it reads.
        mError = std::string("cannot read skeleton: ") + e.what();
        return nullptr;
    }
}
} // namespace spine
