/*
 * Pins down how the base object reads, writes and copies its three fields, and how the type
 * registry links parents and children. The registry is shared by the whole process and keeps its
 * entries, so its test uses type names of its own and depends on the order in which they are
 * registered.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/IBase.h"
#include "Core/TypeInfo.h"

namespace
{
TEST(IBase, NewObjectWritesItsDefaults)
{
    IBase b;
    nlohmann::json j;
    b.ToJson(j);
    // An object without a uid holds 4294967295, which is -1 in 32 unsigned bits. The keys come out
    // in alphabetical order because the JSON library sorts them.
    EXPECT_EQ(j.dump(), R"({"enabled":true,"mUID":4294967295,"name":""})");
}

struct UidCase
{
    const char* json;
    uint32_t uid;
};

TEST(IBase, ReadsTheUidAsUnsigned32Bits)
{
    // An absent key keeps 42. Fractions are cut toward zero and the result wraps at 2^32: -7.9
    // becomes -7 and then 4294967289, while 4294967297 becomes 1.
    const UidCase cases[] = {
        {R"({})", 42u},          {R"({"mUID": -1})", 4294967295u}, {R"({"mUID": 7.9})", 7u},
        {R"({"mUID": -7.9})", 4294967289u}, {R"({"mUID": true})", 1u}, {R"({"mUID": false})", 0u},
        {R"({"mUID": 4294967296})", 0u},    {R"({"mUID": 4294967297})", 1u}, {R"({"mUID": 12})", 12u},
    };
    for (const UidCase& c : cases)
    {
        IBase b;
        b.mUID = 42;
        b.FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(b.mUID, c.uid) << c.json;
    }
}

TEST(IBase, AbsentKeysKeepTheFieldsAndWrongTypesThrow)
{
    IBase b;
    b.SetName("keep");
    b.enabled = false;
    b.FromJson(nlohmann::json::parse("{}"));
    // An array has no keys to look up, so it counts as empty input and does not throw.
    b.FromJson(nlohmann::json::parse("[1]"));
    EXPECT_EQ(b.GetName(), "keep");
    EXPECT_FALSE(b.IsEnabled());

    // The flag takes no numbers, although the uid accepts true and false. Text is refused for the
    // uid even when it spells a number.
    EXPECT_THROW(b.FromJson(nlohmann::json::parse(R"({"enabled": 1})")), nlohmann::json::type_error);
    EXPECT_THROW(b.FromJson(nlohmann::json::parse(R"({"name": 3})")), nlohmann::json::type_error);
    EXPECT_THROW(b.FromJson(nlohmann::json::parse(R"({"mUID": "3"})")), nlohmann::json::type_error);
}

TEST(IBase, CloneIsAPlainCopyOfTheThreeFields)
{
    IBase b;
    b.mUID = 9;
    b.SetName("n");
    b.enabled = false;
    std::unique_ptr<IBase> copy(b.Clone());
    EXPECT_EQ(copy->mUID, 9u);
    EXPECT_EQ(copy->GetName(), "n");
    EXPECT_FALSE(copy->IsEnabled());
    EXPECT_EQ(copy->GetType()->name, "IBase");
}

TEST(TypeRegistry, ParentMadeFirstNeverEntersTheRootList)
{
    auto inRoots = [](const std::string& name) {
        for (TypeInfo* t : RootTypes())
            if (t->name == name)
                return true;
        return false;
    };
    // A child registers first: its parent is made as a parent only.
    TypeInfo* child = RegisterType("TestChildA", "TestParentA");
    // Returns the entry that the child's registration made. Since it already exists, it is not
    // added to the roots either.
    TypeInfo* parent = RegisterType("TestParentA", nullptr);
    EXPECT_EQ(child->parent, parent);
    EXPECT_EQ(parent->children.at("TestChildA"), child);
    EXPECT_FALSE(inRoots("TestParentA"));

    // The parent registers first: it is a root.
    RegisterType("TestParentB", nullptr);
    RegisterType("TestChildB", "TestParentB");
    EXPECT_TRUE(inRoots("TestParentB"));

    // Registering again changes nothing.
    size_t roots = RootTypes().size();
    // The same pointer comes back, so pointers held by children and callers remain valid.
    EXPECT_EQ(RegisterType("TestParentB", nullptr), FindType("TestParentB"));
    EXPECT_EQ(RootTypes().size(), roots);
    // A lookup returns null for an unknown name and does not create an entry, unlike naming it as
    // a parent.
    EXPECT_EQ(FindType("TestNeverRegistered"), nullptr);
}
} // namespace
