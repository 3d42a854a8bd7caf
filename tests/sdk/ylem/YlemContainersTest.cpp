#include "sdk/ylem/YlemContainers.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/native/YlemNativeStandIn.h"
#include "sdk/ylem/YlemPINVOKE.h"

namespace Ylem {
namespace {

std::string Message(const std::function<void()>& action, ExceptionKind* kind = nullptr, std::string* param = nullptr) {
    try {
        action();
    } catch (const YlemException& e) {
        if (kind) *kind = e.Kind();
        if (param) *param = e.ParamName();
        return e.what();
    }
    return "no error";
}

std::unique_ptr<Profile> MakeProfile(const std::string& id) {
    auto p = std::make_unique<Profile>();
    p->setIdentityId(id);
    p->setDisplayName("Name " + id);
    p->setPictureUrl("https://pic/" + id);
    return p;
}

std::vector<std::string> Ids(const ProfileList& list) {
    std::vector<std::string> out;
    for (auto steps = list.GetEnumerator(); steps.MoveNext();) out.push_back(steps.Current().getIdentityId());
    return out;
}

class YlemContainersTest : public ::testing::Test {
protected:
    void SetUp() override {
        YlemStandIn_Reset();
        liveAtStart = YlemStandIn_LiveObjects();
    }
    void TearDown() override {
        EXPECT_EQ(SWIGPendingException::NumExceptionsPending(), 0);
        EXPECT_EQ(YlemStandIn_LiveObjects(), liveAtStart);
    }
    int liveAtStart = 0;
};

TEST_F(YlemContainersTest, ProfileFieldsCopiesAndNativeEquality) {
    auto a = MakeProfile("a");
    Profile copy(*a);
    EXPECT_TRUE(copy.OwnsNative());
    EXPECT_EQ(copy.getDisplayName(), "Name a");
    EXPECT_TRUE(copy.Equals(*a));
    copy.setPictureUrl("other");
    EXPECT_TRUE(copy.OpNotEqual(*a));
    // CopyData gives a borrowed proxy of the target itself.
    auto same = copy.CopyData(*a);
    ASSERT_NE(same, nullptr);
    EXPECT_FALSE(same->OwnsNative());
    EXPECT_EQ(same->Handle(), copy.Handle());
    same->Dispose();
    EXPECT_EQ(copy.getPictureUrl(), "https://pic/a");
    // A missing argument reaches the native side as a null handle.
    Profile none(nullptr, false);
    ExceptionKind kind{};
    EXPECT_EQ(Message([&] { Profile p(none); }, &kind), "Profile const & is null");
    EXPECT_EQ(kind, ExceptionKind::ArgumentNull);
}

TEST_F(YlemContainersTest, ProfileListEditsThroughTheNativeVector) {
    ProfileList list;
    for (const char* id : {"a", "b", "c", "d"}) list.Add(*MakeProfile(id));
    EXPECT_EQ(list.Count(), 4);
    // getitem refers into the list; getitemcopy owns a copy.
    auto ref = list.getitem(1);
    auto copy = list.getitemcopy(1);
    EXPECT_FALSE(ref->OwnsNative());
    EXPECT_TRUE(copy->OwnsNative());
    ref->setDisplayName("renamed");
    EXPECT_EQ(list.getitem(1)->getDisplayName(), "renamed");
    EXPECT_EQ(copy->getDisplayName(), "Name b");
    ref->Dispose();  // deletes nothing
    EXPECT_EQ(list.Count(), 4);

    list.Reverse();
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"d", "c", "b", "a"}));
    list.Reverse(1, 2);
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"d", "b", "c", "a"}));
    list.Insert(4, *MakeProfile("e"));
    list.RemoveAt(0);
    list.RemoveRange(1, 2);
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"b", "e"}));
    auto range = list.GetRange(1, 1);
    ASSERT_NE(range, nullptr);
    EXPECT_TRUE(range->OwnsNative());
    list.InsertRange(0, *range);
    list.AddRange(*range);
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"e", "b", "e", "e"}));
    auto twice = ProfileList::Repeat(*MakeProfile("r"), 2);
    list.SetRange(1, *twice);
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"e", "r", "r", "e"}));
    list.setitem(3, *MakeProfile("z"));
    EXPECT_EQ(list.getitemcopy(3)->getIdentityId(), "z");
    ProfileList clone(list);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(clone.Count(), 4);

    std::vector<const Profile*> members{copy.get(), ref.get()};
    std::string param;
    EXPECT_EQ(Message([&] { ProfileList fromNull(static_cast<const std::vector<const Profile*>*>(nullptr)); },
                      nullptr, &param),
              "Value cannot be null.");
    EXPECT_EQ(param, "c");
    members.pop_back();
    ProfileList fromMembers(&members);
    EXPECT_EQ(Ids(fromMembers), (std::vector<std::string>{"b"}));
}

// Index and range failures are the native side's, raised after the call.
TEST_F(YlemContainersTest, ProfileListNativeFailuresAreRaised) {
    ProfileList list;
    list.Add(*MakeProfile("a"));
    struct Case {
        const char* name;
        std::function<void()> action;
        ExceptionKind kind;
    };
    const Case cases[] = {
        {"getitem past the end", [&] { list.getitem(1); }, ExceptionKind::ArgumentOutOfRange},
        {"getitemcopy below zero", [&] { list.getitemcopy(-1); }, ExceptionKind::ArgumentOutOfRange},
        {"insert past the end", [&] { list.Insert(2, *MakeProfile("x")); }, ExceptionKind::ArgumentOutOfRange},
        {"range too long", [&] { list.GetRange(0, 2); }, ExceptionKind::Argument},
        {"remove range negative", [&] { list.RemoveRange(0, -1); }, ExceptionKind::ArgumentOutOfRange},
        {"negative capacity", [&] { ProfileList l(-1); }, ExceptionKind::ArgumentOutOfRange},
        {"repeat negative", [&] { ProfileList::Repeat(*MakeProfile("x"), -2); }, ExceptionKind::ArgumentOutOfRange},
    };
    for (const Case& c : cases) {
        ExceptionKind kind{};
        EXPECT_NE(Message(c.action, &kind), "no error") << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"a"}));
}

TEST_F(YlemContainersTest, CapacityBelowCountFailsNamingIt) {
    ProfileList list(2);
    EXPECT_GE(list.Capacity(), 2);
    for (int i = 0; i < 3; ++i) list.Add(*MakeProfile(std::to_string(i)));
    ExceptionKind kind{};
    std::string param;
    EXPECT_NE(Message([&] { list.Capacity(2); }, &kind, &param), "no error");
    EXPECT_EQ(kind, ExceptionKind::ArgumentOutOfRange);
    EXPECT_EQ(param, "Capacity");
    list.Capacity(3);
    list.Capacity(40);
    EXPECT_GE(list.Capacity(), 40);
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(YlemContainersTest, CopyToChecksBeforeCopyingAnything) {
    ProfileList list;
    for (const char* id : {"a", "b", "c"}) list.Add(*MakeProfile(id));
    std::vector<std::unique_ptr<Profile>> array(4);
    struct Case {
        const char* name;
        std::function<void()> action;
        ExceptionKind kind;
        const char* message;
        const char* param;
    };
    const Case cases[] = {
        {"no array", [&] { list.CopyTo(nullptr); }, ExceptionKind::ArgumentNull, "Value cannot be null.", "array"},
        {"negative index", [&] { list.CopyTo(-1, &array, 0, 1); }, ExceptionKind::ArgumentOutOfRange,
         "Value is less than zero", "index"},
        {"negative array index", [&] { list.CopyTo(0, &array, -1, 1); }, ExceptionKind::ArgumentOutOfRange,
         "Value is less than zero", "arrayIndex"},
        {"negative count", [&] { list.CopyTo(0, &array, 0, -1); }, ExceptionKind::ArgumentOutOfRange,
         "Value is less than zero", "count"},
        {"beyond the list", [&] { list.CopyTo(1, &array, 0, 3); }, ExceptionKind::Argument,
         "Number of elements to copy is too large.", ""},
        {"beyond the array", [&] { list.CopyTo(&array, 2); }, ExceptionKind::Argument,
         "Number of elements to copy is too large.", ""},
    };
    for (const Case& c : cases) {
        ExceptionKind kind{};
        std::string param;
        EXPECT_EQ(Message(c.action, &kind, &param), c.message) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(param, c.param) << c.name;
        for (const auto& slot : array) EXPECT_EQ(slot, nullptr) << c.name;
    }
    list.CopyTo(&array, 1);
    EXPECT_EQ(array[0], nullptr);
    ASSERT_NE(array[3], nullptr);
    EXPECT_TRUE(array[3]->OwnsNative());
    EXPECT_EQ(array[3]->getIdentityId(), "c");
    list.CopyTo(2, &array, 0, 1);
    EXPECT_EQ(array[0]->getIdentityId(), "c");
}

TEST_F(YlemContainersTest, StringListOperationsAndEnumeration) {
    std::vector<std::string> start{"x", "y", "x"};
    StringList list(&start);
    EXPECT_TRUE(list.Contains("y"));
    EXPECT_EQ(list.IndexOf("x"), 0);
    EXPECT_EQ(list.LastIndexOf("x"), 2);
    EXPECT_EQ(list.IndexOf("q"), -1);
    EXPECT_TRUE(list.Remove("x"));
    EXPECT_FALSE(list.Remove("q"));
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"y", "x"}));
    list.setitem(0, "w");
    EXPECT_EQ(list.getitem(0), "w");
    auto repeated = StringList::Repeat("r", 3);
    list.InsertRange(1, *repeated);
    list.RemoveRange(2, 2);
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"w", "r", "x"}));
    ExceptionKind kind{};
    EXPECT_NE(Message([&] { list.getitem(3); }, &kind), "no error");
    EXPECT_EQ(kind, ExceptionKind::ArgumentOutOfRange);

    StringListEnumerator steps = list.GetEnumerator();
    EXPECT_EQ(Message([&] { steps.Current(); }), "Enumeration not started.");
    ASSERT_TRUE(steps.MoveNext());
    EXPECT_EQ(steps.Current(), "w");
    list.Add("late");
    EXPECT_FALSE(steps.MoveNext());
    EXPECT_EQ(Message([&] { steps.Current(); }), "Collection modified.");
    EXPECT_EQ(Message([&] { steps.Reset(); }), "Collection modified.");

    StringListEnumerator all = list.GetEnumerator();
    int n = 0;
    while (all.MoveNext()) ++n;
    EXPECT_EQ(n, 4);
    EXPECT_EQ(Message([&] { all.Current(); }), "Enumeration finished.");
    all.Reset();
    ASSERT_TRUE(all.MoveNext());
    EXPECT_EQ(all.Current(), "w");
}

TEST_F(YlemContainersTest, StringMapKeysValuesPairsAndEnumeration) {
    StringStringMap map;
    EXPECT_TRUE(map.empty());
    map.Add("b", "2");
    map.Add({"a", "1"});
    map.setitem("c", "3");
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(map.Values(), (std::vector<std::string>{"1", "2", "3"}));
    std::string value;
    EXPECT_TRUE(map.TryGetValue("b", value));
    EXPECT_EQ(value, "2");
    EXPECT_FALSE(map.TryGetValue("q", value));
    EXPECT_TRUE(map.Contains({"a", "1"}));
    EXPECT_FALSE(map.Contains({"a", "9"}));
    EXPECT_FALSE(map.Remove(StringPair{"a", "9"}));
    EXPECT_TRUE(map.Remove(StringPair{"a", "1"}));
    EXPECT_FALSE(map.ContainsKey("a"));
    // A missing key and a repeated key are the native side's failures.
    EXPECT_EQ(Message([&] { map.getitem("a"); }), "key not found");
    EXPECT_EQ(Message([&] { map.Add("b", "again"); }), "key already exists");

    std::vector<StringPair> array(3);
    EXPECT_EQ(Message([&] { map.CopyTo(&array, 2); }), "Number of elements to copy is too large.");
    map.CopyTo(&array, 1);
    EXPECT_EQ(array, (std::vector<StringPair>{{"", ""}, {"b", "2"}, {"c", "3"}}));

    StringStringMap copy(map);
    StringStringMapEnumerator steps = copy.GetEnumerator();
    EXPECT_EQ(Message([&] { steps.Current(); }), "Enumeration not started.");
    ASSERT_TRUE(steps.MoveNext());
    EXPECT_EQ(steps.Current(), (StringPair{"b", "2"}));
    copy.Remove("c");
    EXPECT_FALSE(steps.MoveNext());
    EXPECT_EQ(Message([&] { steps.Current(); }), "Collection modified.");
    map.Clear();
    EXPECT_TRUE(map.empty());
}

}  // namespace
}  // namespace Ylem
