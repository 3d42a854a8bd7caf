/*
 * Checks a reward hand-out from two sides: what the player data holds afterwards, and what the
 * reward event announced. The fixture fills the master tables, then the player's holdings, then
 * subscribes a recorder, so the tests start from the same numbers. Apply passes a list to the
 * helper, and the assertions read the results as soon as it returns. Each event appends one inner
 * list to raises, so the outer size counts events and the inner lists show which rewards got past
 * the limits.
 */
#include "stage/rewards/PuxRewardHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The default id of 0 is what the expected coin, heart and diamond announcements carry.
proto::RewardData Reward(proto::ItemType type, std::int32_t quantity, std::int32_t id = 0) {
    proto::RewardData r;
    r.set_itemtype(type);
    r.set_quantity(quantity);
    r.set_itemid(id);
    return r;
}

// Coins are fixed at 100, the base of the later sums, and diamonds stay unset, so a grant of 7
// gives a total of 7.
proto::UserPropertyData Wallet(int hearts, int unlimitedSeconds) {
    proto::UserPropertyData w;
    w.set_coins(100);
    w.mutable_heartsdata()->set_hearts(hearts);
    w.mutable_heartsdata()->set_unlimitedtime(unlimitedSeconds);
    return w;
}

// A flat copy of one event entry. The defaulted equality compares all four fields, so ElementsAre
// also catches a wrong new-character flag.
struct Announced {
    proto::ItemType type;
    std::int32_t id;
    std::int32_t quantity;
    bool isNewCharacter;
    friend bool operator==(const Announced&, const Announced&) = default;
    friend void PrintTo(const Announced& a, std::ostream* os) {
        *os << "{type " << a.type << ", id " << a.id << ", x" << a.quantity << (a.isNewCharacter ? ", new}" : "}");
    }
};

// The real player data: 95 hearts, 98 mushrooms, doctor 1 owned at rank 1,
// doctor 2 and assistant 1000 known but not owned; the navigation bar and
// every raise recorded.
class PuxRewardHelperTest : public ::testing::Test {
protected:
    // The tables must be saved before SetMasterDataCharacter, because the characters known to the
    // player data come from them. Doctor 1 is granted after that, so its entry already exists.
    void SetUp() override {
        proto::MasterDataRes part;
        for (const int code : {1, 2, 1000}) {
            auto& row = (*part.mutable_characterbasedata())[code];
            row.set_charactercode(static_cast<proto::CharacterCode>(code));
            // The number 7 ties these characters to the rank rows below, which carry the same
            // gauge number.
            row.set_rankupgaugeno(7);
        }
        for (int rank = 1; rank <= 5; ++rank) {
            // Indexing a protobuf map inserts a default row when the key is absent, so writing
            // through the reference fills the table in place.
            auto& row = (*part.mutable_characterrankbasedata())[rank];
            row.set_rankupgaugeno(7);
            row.set_rank(rank);
            // Rank 5 is the last row and has a gauge of 0; the character test ends at this rank
            // after 150 copies.
            row.set_gauge(rank < 5 ? 2 : 0);
        }
        master.SaveMaster(part);
        myInfo.OnAwake(nullptr);
        myInfo.SetMasterDataCharacter();
        myInfo.AddRewardCharacter(proto::CHARACTER_CODE_DR_01, 1);
        const auto wallet = Wallet(95, 0);
        myInfo.SetPropertyInfo(&wallet, false);
        proto::ItemData mushrooms;
        mushrooms.set_itemid(proto::ITEM_CODE_MUSHROOM);
        mushrooms.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
        // One below the limit of 99, so adding 1 still fits (99) and adding 2 does not (100).
        mushrooms.set_quantity(98);
        myInfo.AddItem(proto::ITEM_CODE_MUSHROOM, mushrooms);
        // The handle is kept in a member so that a test can dispose it and silence this recorder.
        subscription = helper.ApplyItemRewardEventHandler.Subscribe(
            [this](const void* sender, const ApplyItemRewardEventArgs& args) {
                senders.push_back(sender);
                // The inner list is added before the loop, so an event without entries still
                // leaves an empty list behind and is counted.
                std::vector<Announced>& raise = raises.emplace_back();
                for (const auto& data : args.applyItemRewardEventDataList) {
                    raise.push_back({data.rewardData.itemtype(), data.rewardData.itemid(),
                                     data.rewardData.quantity(), data.isNewCharacter});
                }
            });
    }

    GlobalMyInfo::Services Services() {
        GlobalMyInfo::Services s;
        s.unscaledTime = [] { return 10.0; };
        // Any counter other than Coin is recorded as "diamond", so the label is exact only for
        // calls that concern one of these two.
        s.addDisplayedValue = [this](ControllerType counter, std::int32_t value, bool immediate) {
            bar.push_back({counter == ControllerType::Coin ? "coin" : "diamond", value, immediate});
        };
        return s;
    }

    void Apply(std::vector<proto::RewardData> rewards, bool refresh = false) {
        helper.ApplyRewardItem(rewards, refresh);
    }

    struct BarCall {
        std::string counter;
        std::int32_t value;
        bool immediate;
        friend bool operator==(const BarCall&, const BarCall&) = default;
    };

    // Members are built from top to bottom: myInfo takes master and helper takes myInfo, so this
    // order must hold. Destruction runs the other way, which releases the subscription before the
    // helper it came from.
    GlobalMaster master{"/nonexistent/tavor-reward-helper-test", [] { return std::optional<std::string>(); }};
    std::vector<BarCall> bar;
    GlobalMyInfo myInfo{master, Services()};
    PuxRewardHelper helper{myInfo};
    engine::Subscription subscription;
    std::vector<std::vector<Announced>> raises;
    std::vector<const void*> senders;
};

// A reward that does not fit is dropped whole, not cut down to the space left: 95 + 5 = 100 is
// over 99 and leaves 95, while 95 + 4 = 99 is taken.
TEST_F(PuxRewardHelperTest, HeartsPastTheLimitAreSkippedSilentlyAndTheRestApplied) {
    Apply({Reward(proto::ITEM_TYPE_HEART, 5)});
    EXPECT_EQ(myInfo.hearts.Value(), 95);
    ASSERT_EQ(raises.size(), 1u) << "one raise, even with every reward skipped";
    EXPECT_THAT(raises[0], IsEmpty());

    Apply({Reward(proto::ITEM_TYPE_HEART, 4)});
    EXPECT_EQ(myInfo.hearts.Value(), 99);
    ASSERT_EQ(raises.size(), 2u);
    EXPECT_THAT(raises[1], ElementsAre(Announced{proto::ITEM_TYPE_HEART, 0, 4, false}));
    // Both events, the empty one included, arrive with a null sender.
    EXPECT_THAT(senders, ElementsAre(nullptr, nullptr));
}

// The limit is checked against the running quantity, and a skipped entry does not count towards
// it. Two mushrooms on 98 would make 100 and are dropped; the single one after them makes 99 and
// is taken.
TEST_F(PuxRewardHelperTest, AMixedListIsAppliedInOrderAroundTheSkippedRewards) {
    Apply({Reward(proto::ITEM_TYPE_COIN, 30), Reward(proto::ITEM_TYPE_HEART, 5),
           Reward(proto::ITEM_TYPE_GAME_ITEM, 2, proto::ITEM_CODE_MUSHROOM),
           Reward(proto::ITEM_TYPE_GAME_ITEM, 1, proto::ITEM_CODE_MUSHROOM), Reward(proto::ITEM_TYPE_DIAMOND, 7)},
          true);
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_THAT(raises[0], ElementsAre(Announced{proto::ITEM_TYPE_COIN, 0, 30, false},
                                       Announced{proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_MUSHROOM, 1, false},
                                       Announced{proto::ITEM_TYPE_DIAMOND, 0, 7, false}));
    // 100 from the wallet plus 30; the skipped hearts leave the coins before them and the diamonds
    // after them untouched.
    EXPECT_EQ(myInfo.coins.Value(), 130);
    EXPECT_EQ(myInfo.hearts.Value(), 95);
    EXPECT_EQ(myInfo.GetItemQuantity(proto::ITEM_CODE_MUSHROOM), 99);
    EXPECT_EQ(myInfo.diamonds.Value(), 7);
    EXPECT_EQ(myInfo.FreeDiamonds(), 7);
    // The refresh flag reaches the bar.
    EXPECT_THAT(bar, ElementsAre(BarCall{"coin", 30, true}, BarCall{"diamond", 7, true}));
    Apply({Reward(proto::ITEM_TYPE_COIN, 5)}, false);
    EXPECT_EQ(bar.back(), (BarCall{"coin", 5, false}));
}

// One reward against the fixture's holdings (95 hearts, 98 mushrooms).
struct SkipCase {
    std::string name;
    proto::RewardData reward;
    bool announced;
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
};

// Takes the holdings from the fixture and the case from WithParamInterface, so SetUp runs afresh
// for each case.
class PuxRewardHelperSkipTest : public PuxRewardHelperTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(PuxRewardHelperSkipTest, OnlyWhatTheInventoryCanTakeIsAnnounced) {
    const SkipCase& c = GetParam();
    Apply({c.reward});
    // The event is raised for a skipped reward too, so the inner list's size is what tells the two
    // outcomes apart.
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_EQ(raises[0].size(), c.announced ? 1u : 0u);
    if (!c.announced) {
        EXPECT_EQ(myInfo.hearts.Value(), 95) << "a skipped reward is not applied either";
        EXPECT_EQ(myInfo.GetItemQuantity(proto::ITEM_CODE_MUSHROOM), 98);
        EXPECT_EQ(myInfo.GetItemQuantity(proto::ITEM_CODE_SHELL), 0);
    }
}

// The cases sit on both sides of 99. Shells start at 0, so 99 of them just fit, while 100 pieces
// do not. Time hearts pass with 500 because the heart limit applies to the counted type, and coins
// and medals pass with amounts far over 99. The case names become part of the test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Limits, PuxRewardHelperSkipTest,
    ::testing::Values(SkipCase{"CountHeartsPast99", Reward(proto::ITEM_TYPE_HEART, 5), false},
                      SkipCase{"CountHeartsTo99", Reward(proto::ITEM_TYPE_HEART, 4), true},
                      SkipCase{"TimeHeartsNeverCount", Reward(proto::ITEM_TYPE_HEART, 500, proto::HEART_TYPE_TIME),
                               true},
                      SkipCase{"ItemPast99", Reward(proto::ITEM_TYPE_GAME_ITEM, 2, proto::ITEM_CODE_MUSHROOM), false},
                      SkipCase{"OtherItemCode", Reward(proto::ITEM_TYPE_GAME_ITEM, 99, proto::ITEM_CODE_SHELL), true},
                      SkipCase{"PiecePast99", Reward(proto::ITEM_TYPE_GAME_ITEM_PIECE, 100, 11001), false},
                      SkipCase{"ManyCoins", Reward(proto::ITEM_TYPE_COIN, 100000), true},
                      SkipCase{"ManyMedals", Reward(proto::ITEM_TYPE_DOCTOR_MEDAL, 1000), true}),
    [](const auto& info) { return info.param.name; });

// Newness is judged entry by entry, after the earlier entries have been applied. Doctor 2 appears
// twice in one list: the first entry makes the player an owner and is new, the second finds it
// owned and is not.
TEST_F(PuxRewardHelperTest, CharactersAreNeverSkippedAndTellWhetherTheyAreNew) {
    Apply({Reward(proto::ITEM_TYPE_CHARACTER, 1, proto::CHARACTER_CODE_DR_01),
           Reward(proto::ITEM_TYPE_CHARACTER, 1, proto::CHARACTER_CODE_DR_02),
           Reward(proto::ITEM_TYPE_CHARACTER, 150, proto::CHARACTER_CODE_SUB_01),
           Reward(proto::ITEM_TYPE_CHARACTER, 1, proto::CHARACTER_CODE_DR_02)});
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_THAT(raises[0], ElementsAre(Announced{proto::ITEM_TYPE_CHARACTER, proto::CHARACTER_CODE_DR_01, 1, false},
                                       Announced{proto::ITEM_TYPE_CHARACTER, proto::CHARACTER_CODE_DR_02, 1, true},
                                       Announced{proto::ITEM_TYPE_CHARACTER, proto::CHARACTER_CODE_SUB_01, 150, true},
                                       Announced{proto::ITEM_TYPE_CHARACTER, proto::CHARACTER_CODE_DR_02, 1, false}));
    EXPECT_TRUE(myInfo.HasCharacter(proto::CHARACTER_CODE_DR_02));
    EXPECT_EQ(myInfo.GetCharacterRank(proto::CHARACTER_CODE_SUB_01), 5) << "150 copies, past the limit of 99";

    // A reward that makes nobody an owner (no entry, no copies) is announced
    // but is no new character.
    Apply({Reward(proto::ITEM_TYPE_CHARACTER, 1, proto::CHARACTER_CODE_DR_03)});
    // Loading the characters again shows that the grant left no ownership behind that would
    // surface later.
    myInfo.SetMasterDataCharacter();
    ASSERT_FALSE(myInfo.HasCharacter(proto::CHARACTER_CODE_DR_03));
    EXPECT_THAT(raises[1], ElementsAre(Announced{proto::ITEM_TYPE_CHARACTER, proto::CHARACTER_CODE_DR_03, 1, false}));
}

// With 10 hearts held, 3 more stay well under 99, so the limit does not skip the reward and it is
// announced. The count stays at 10 because unlimited time is running.
TEST_F(PuxRewardHelperTest, AHeartDuringUnlimitedHeartsIsAnnouncedButAddsNothing) {
    const auto unlimited = Wallet(10, 600);
    myInfo.SetPropertyInfo(&unlimited, false);
    Apply({Reward(proto::ITEM_TYPE_HEART, 3)});
    EXPECT_EQ(myInfo.hearts.Value(), 10);
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_THAT(raises[0], ElementsAre(Announced{proto::ITEM_TYPE_HEART, 0, 3, false}));
}

TEST_F(PuxRewardHelperTest, EachCallRaisesOnceForEverySubscriberInOrder) {
    std::vector<std::string> calls;
    // The name is captured by copy because the returned lambda outlives this call's parameter;
    // calls outlives both subscribers and is captured by reference.
    const auto recordAs = [&](std::string name) {
        return [&calls, name](const void*, const ApplyItemRewardEventArgs& a) {
            calls.push_back(name + " " + std::to_string(a.applyItemRewardEventDataList.size()));
        };
    };
    auto first = helper.ApplyItemRewardEventHandler.Subscribe(recordAs("first"));
    auto second = helper.ApplyItemRewardEventHandler.Subscribe(recordAs("second"));

    // An empty list raises the event through either overload, which accounts for the two rounds of
    // "0" entries.
    Apply({});
    helper.ApplyRewardItem(google::protobuf::RepeatedPtrField<proto::RewardData>(), false);
    google::protobuf::RepeatedPtrField<proto::RewardData> fromReply;
    *fromReply.Add() = Reward(proto::ITEM_TYPE_COIN, 1);
    *fromReply.Add() = Reward(proto::ITEM_TYPE_COIN, 2);
    helper.ApplyRewardItem(fromReply, false);
    EXPECT_THAT(calls, ElementsAre("first 0", "second 0", "first 0", "second 0", "first 2", "second 2"));
    EXPECT_EQ(raises.size(), 3u);
    // 100 + 1 + 2: both rewards from the repeated field are applied under a single event.
    EXPECT_EQ(myInfo.coins.Value(), 103);

    // A disposed handle is not called again; without subscribers the rewards
    // still apply.
    first.Dispose();
    // This silences the fixture's recorder, so raises stays at 3 although rewards go on being
    // applied.
    subscription.Dispose();
    Apply({Reward(proto::ITEM_TYPE_COIN, 4)});
    EXPECT_THAT(calls, ElementsAre("first 0", "second 0", "first 0", "second 0", "first 2", "second 2", "second 1"));
    second.Dispose();
    EXPECT_EQ(helper.ApplyItemRewardEventHandler.SubscriberCount(), 0u);
    Apply({Reward(proto::ITEM_TYPE_COIN, 5)});
    // 103 + 4 + 5: the last 5 coins arrive with no subscriber left.
    EXPECT_EQ(myInfo.coins.Value(), 112);
    EXPECT_EQ(raises.size(), 3u);
}

}  // namespace
}  // namespace tavor
