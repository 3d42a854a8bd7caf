/*
 * Follows a content reward from the finished asset download to the list of received indexes. The
 * manager looks up the reward index in the tutorial table and sends a claim through the shared
 * requests object; the index enters the list only when a successful reply comes back. That list
 * belongs to the requests object, so edits made through the manager and through the login check
 * meet in the same place. Tests step through this by answering the fake server by hand.
 */
#include "stage/rewards/PuxRewardManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "engine/Debug.h"
#include "session/SessionUi.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reply = test::FakeGameServer::Reply;

// The tutorial table needs a services object, but these tests only look entries up, so both calls
// do nothing.
class NoTutorialReports final : public TutorialTableServices {
public:
    void CompleteTutorial(const std::vector<std::int32_t>&, bool) override {}
    void ShowNotice(std::string_view, std::string_view, std::function<void()>) override {}
};

// The manager over the real content-reward requests and a tutorial table
// whose entry 20400 names reward 7; the server is a fake.
class PuxRewardManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by all tests in the process, so it is emptied before the last test
        // reads its final entry.
        engine::Debug::Clear();
        proto::MasterDataRes part;
        auto& row = (*part.mutable_tutorialbasedata())[1];
        row.set_idx(1);
        row.set_eventid(PuxRewardManager::ContentRewardTutorialId);
        row.set_eventconditiontype(proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_PLAYING);
        row.set_rewardidx(7);
        master.SaveMaster(part);
        // SetData takes the tables from the master, so it must follow SaveMaster.
        tutorials.SetData(master.Tables(), {}, 0);
    }

    // Requests are counted by payload type, so other traffic on the fake server would not disturb
    // the number.
    std::size_t Claims() const {
        std::size_t n = 0;
        for (const auto& request : server.Requests()) n += request.As<proto::ReceiveContentRewardReq>() ? 1 : 0;
        return n;
    }

    // The default error NONE makes a successful reply; passing another code makes a refusal.
    static proto::ReceiveContentRewardRes Claimed(std::int32_t idx, proto::ErrorCode error = proto::NONE) {
        proto::ReceiveContentRewardRes res;
        res.set_rewardidx(idx);
        res.set_error(error);
        return res;
    }

    test::FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-reward-manager-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo myInfo{master, {}};
    RecordingSessionUi boxes;
    RecordingNotificationBadges badges;
    TutorialRewardRequests requests{server, myInfo, boxes, {.badges = badges}};
    NoTutorialReports tutorialReports;
    TutorialTable tutorials{tutorialReports};
    // Declared last because it is built on requests and tutorials, which must outlive it.
    PuxRewardManager manager{requests, &tutorials};
};

TEST_F(PuxRewardManagerTest, ADownloadClaimsItsRewardOnceAndAReceivedIndexIsNotClaimedAgain) {
    EXPECT_EQ(manager.DownloadRewardIdx(), 7);
    ASSERT_TRUE(manager.OnAssetBundleDownloaded());
    ASSERT_EQ(Claims(), 1u);
    const auto sent = server.Requests().back();
    EXPECT_EQ(sent.As<proto::ReceiveContentRewardReq>()->rewardidx(), 7);
    EXPECT_TRUE(sent.blocking) << "with the input blocker";
    EXPECT_FALSE(manager.ContainsReceivedRewardList(7)) << "not before the reply";

    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(Claimed(7))));
    EXPECT_TRUE(manager.ContainsReceivedRewardList(7));
    EXPECT_EQ(badges.Count(proto::NOTIFICATION_TYPE_MAILBOX), 1);

    // With index 7 in the list the call returns false and sends nothing, so the count stays at
    // one.
    EXPECT_FALSE(manager.OnAssetBundleDownloaded());
    EXPECT_EQ(Claims(), 1u);
    EXPECT_THAT(boxes.OpenBoxes(), IsEmpty());

    // The list the login check edits is this one: after it removes the
    // index, the next download claims again.
    requests.CheckContentRewardReceived(7, [](proto::ErrorCode) {});
    EXPECT_FALSE(manager.ContainsReceivedRewardList(7));
    EXPECT_TRUE(manager.OnAssetBundleDownloaded());
}

// A claim leaves no mark until it succeeds, so each download may try again: one refused, one
// unanswered and one more make three requests.
TEST_F(PuxRewardManagerTest, ARefusedClaimShowsItsErrorAndTheNextDownloadClaimsAgain) {
    ASSERT_TRUE(manager.OnAssetBundleDownloaded());
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(Claimed(7, proto::UNKNOWN))));
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_TRUE(boxes.OpenBoxes()[0]->error);
    EXPECT_EQ(boxes.OpenBoxes()[0]->code, proto::UNKNOWN);
    EXPECT_EQ(boxes.OpenBoxes()[0]->depth, kPopupDepthDefault);
    EXPECT_FALSE(manager.ContainsReceivedRewardList(7));
    EXPECT_EQ(badges.Count(proto::NOTIFICATION_TYPE_MAILBOX), 0);

    // No reply at all changes nothing either.
    ASSERT_TRUE(manager.OnAssetBundleDownloaded());
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    // A null reply given directly must behave like no reply: no index is stored and no second box
    // opens.
    manager.OnReceiveContentRewardRes(nullptr);
    EXPECT_FALSE(manager.ContainsReceivedRewardList(7));
    EXPECT_EQ(boxes.OpenBoxes().size(), 1u);

    ASSERT_TRUE(manager.OnAssetBundleDownloaded());
    EXPECT_EQ(Claims(), 3u);
}

// The list rejects duplicates, but the mailbox badge does not depend on that: two successful
// replies for index 7 leave one entry and a badge count of 2. Adding an index directly leaves the
// badge alone.
TEST_F(PuxRewardManagerTest, TheReceivedListHoldsEachIndexOnce) {
    // Two successful replies for one index, and adds of a held index.
    const auto claimed = Claimed(7);
    manager.OnReceiveContentRewardRes(&claimed);
    manager.OnReceiveContentRewardRes(&claimed);
    manager.AddReceivedRewardList(7);
    manager.AddReceivedRewardList(3);
    EXPECT_THAT(requests.ReceivedContentRewards(), ElementsAre(7, 3));
    EXPECT_EQ(badges.Count(proto::NOTIFICATION_TYPE_MAILBOX), 2);

    manager.RemoveReceivedRewardList(7);
    manager.RemoveReceivedRewardList(9);  // not there: nothing happens
    EXPECT_THAT(requests.ReceivedContentRewards(), ElementsAre(3));
    EXPECT_TRUE(manager.ContainsReceivedRewardList(3));
    manager.ClearReceivedRewardList();
    EXPECT_THAT(requests.ReceivedContentRewards(), IsEmpty());
    EXPECT_FALSE(manager.ContainsReceivedRewardList(3));
}

// Covers two ways of having no download entry: no table at all, and a table that lacks it. Both
// return false and send no claim, and no box is opened.
TEST_F(PuxRewardManagerTest, WithoutTheDownloadTutorialNothingIsClaimed) {
    PuxRewardManager noTable(requests, nullptr);
    EXPECT_FALSE(noTable.DownloadRewardIdx());
    EXPECT_FALSE(noTable.OnAssetBundleDownloaded());

    // A table built from master data without entry 20400.
    NoTutorialReports reports;
    TutorialTable empty(reports);
    // SaveMaster is not called on this master, so its tables hold no tutorial row.
    GlobalMaster bare{"/nonexistent/tavor-reward-manager-bare", [] { return std::optional<std::string>(); }};
    empty.SetData(bare.Tables(), {}, 0);
    PuxRewardManager noEntry(requests, &empty);
    EXPECT_FALSE(noEntry.OnAssetBundleDownloaded());

    EXPECT_EQ(Claims(), 0u);
    EXPECT_THAT(boxes.OpenBoxes(), IsEmpty());
    const auto logs = engine::Debug::Entries();
    ASSERT_FALSE(logs.empty());
    // The missing entry is reported as a warning that names the id looked for, and it is the
    // latest log entry because that lookup ran last.
    EXPECT_EQ(logs.back().kind, engine::LogKind::Warning);
    EXPECT_NE(logs.back().text.find("20400"), std::string::npos) << logs.back().text;
}

}  // namespace
}  // namespace tavor
