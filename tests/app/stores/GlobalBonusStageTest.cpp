#include "app/stores/GlobalBonusStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/PubSubSystem.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using Reply = test::FakeGameServer::Reply;
using Status = BonusStageSatus;

proto::BonusStageAdmissionInfo Figures(int freeUsed, int freeMax, int paidUsed, int paidMax) {
    proto::BonusStageAdmissionInfo info;
    info.set_currentfreecount(freeUsed);
    info.set_systemfreelimit(freeMax);
    info.set_currentpaidcount(paidUsed);
    info.set_systempaidlimit(paidMax);
    info.set_admissionprice(30);
    info.set_admissionpaymenttype(proto::ITEM_TYPE_DIAMOND);
    return info;
}

TEST(BonusStageInfoTest, StatusRemainingPlaysAndThePaidStart) {
    struct Case {
        const char* name;
        bool received;
        int freeUsed, freeMax, paidUsed, paidMax;
        Status status;
        int remainPaid;
        bool paidPlay;
    } cases[] = {
        {"free left", true, 0, 1, 0, 3, Status::Free, 3, false},
        {"only paid left", true, 1, 1, 0, 3, Status::Paid, 3, true},
        {"paid partly used", true, 1, 1, 2, 3, Status::Paid, 1, true},
        {"none left", true, 1, 1, 3, 3, Status::Inactive, 0, false},
        {"over the limits", true, 2, 1, 5, 3, Status::Inactive, 0, false},
        {"no figures", false, 1, 1, 0, 3, Status::Invalid, 0, false},
    };
    for (const auto& c : cases) {
        GlobalBonusStage::BonusStageInfo info;
        const auto figures = Figures(c.freeUsed, c.freeMax, c.paidUsed, c.paidMax);
        info.Update(c.received ? &figures : nullptr);
        info.IsPaidPlay = !c.paidPlay;  // the start decides afresh
        EXPECT_EQ(info.BonusStageStatus(), c.status) << c.name;
        if (c.received) {
            EXPECT_EQ(info.RemainPaidCount(), c.remainPaid) << c.name;
        }
        info.OnClickStartBonusStage();
        EXPECT_EQ(info.IsPaidPlay, c.paidPlay) << c.name;
    }
    EXPECT_EQ(GlobalBonusStage::BonusStageInfo::MapId(), "7-10001-0");
}

class GlobalBonusStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        proto::MasterDataRes part;
        auto* system = part.mutable_systembasedata();
        system->set_bonusstageminlevel(30);
        system->set_bonusstagepaidratiotomedal(6);
        system->set_bonusstagepaidvirusbasemedal(2);
        system->set_bonusstagefreeratiotomedal(3);
        system->set_bonusstagefreevirusbasemedal(2);
        master.SaveMaster(part);
        pulseWatch = store->OnNotifyBonusStage.SubscribeChanges([this](const bool& v) { pulses += v; });
    }
    void TearDown() override { PubSubSystem::RemoveAllListeners(); }

    std::vector<int> Answers() const { return answers; }
    GlobalBonusStage::ProgressCallback Record() {
        return [this](proto::ErrorCode code) { answers.push_back(code); };
    }

    test::FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-bonus-stage-test", [] { return std::optional<std::string>(); }};
    std::optional<std::int32_t> highest = 40;
    std::unique_ptr<GlobalBonusStage> store = std::make_unique<GlobalBonusStage>(
        server, master, GlobalBonusStage::Services{[this] { return highest; }});
    std::vector<int> answers;
    int pulses = 0;
    engine::Subscription pulseWatch;
};

TEST_F(GlobalBonusStageTest, AdmissionIsCheckedBeforeAnyRequest) {
    highest = 29;
    store->RequestBonusStageDailyProgress(Record());
    highest = std::nullopt;
    store->RequestBonusStageDailyProgress(Record());
    store->RequestBonusStageDailyProgress({});  // no callback
    GlobalMaster empty{"/nonexistent/tavor-bonus-stage-test", [] { return std::optional<std::string>(); }};
    GlobalBonusStage noMaster(server, empty, {[] { return std::optional<std::int32_t>(50); }});
    noMaster.RequestBonusStageDailyProgress(Record());
    EXPECT_THAT(Answers(), ElementsAre(proto::BONUS_STAGE_BELOW_MIN_LEVEL, proto::INVALID_BASE_DATA,
                                       proto::INVALID_BASE_DATA));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(GlobalBonusStageTest, RepliesUpdateTheFiguresAndFailuresKeepThem) {
    store->RequestBonusStageDailyProgress(Record());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(server.Requests()[0].blocking);
    EXPECT_TRUE(server.Requests()[0].As<proto::BonusStageDailyProgressReq>());
    proto::BonusStageDailyProgressRes good;
    *good.mutable_admissioninfo() = Figures(1, 1, 2, 3);
    server.ScriptReply(Reply::Of(good));
    server.AnswerAll();
    EXPECT_THAT(Answers(), ElementsAre(proto::NONE));
    EXPECT_EQ(pulses, 1);
    EXPECT_EQ(store->StageInfo().BonusStageStatus(), Status::Paid);
    EXPECT_EQ(store->StageInfo().Price, 30);
    EXPECT_EQ(store->StageInfo().PaymentType, proto::ITEM_TYPE_DIAMOND);

    proto::BonusStageDailyProgressRes failed;
    failed.set_error(proto::INVALID_RESPONSE);
    *failed.mutable_admissioninfo() = Figures(0, 9, 0, 9);
    store->RequestBonusStageDailyProgress(Record());
    store->RequestBonusStageDailyProgress(Record());
    server.ScriptReply(Reply::Of(failed));
    server.ScriptReply(Reply::None());
    server.AnswerAll();
    EXPECT_THAT(Answers(), ElementsAre(proto::NONE, proto::INVALID_RESPONSE, proto::NETWORK_ERROR));
    EXPECT_EQ(pulses, 1);
    EXPECT_EQ(store->StageInfo().curPaidCount, 2);

    // A reply after the store is gone is dropped.
    store->RequestBonusStageDailyProgress(Record());
    pulseWatch.Dispose();
    store.reset();
    server.ScriptReply(Reply::Of(good));
    server.AnswerAll();
    EXPECT_EQ(Answers().size(), 3u);
}

TEST_F(GlobalBonusStageTest, TheDailyResetZeroesTheCountsWhileListening) {
    GlobalBonusStage::BonusStageInfo& info = store->StageInfo();
    const auto figures = Figures(1, 1, 2, 3);
    info.Update(&figures);
    store->StartListen();
    PubSubSystem::Publish(EventDailyLimitResetMessage{});
    EXPECT_EQ(info.curFreeCount, 0);
    EXPECT_EQ(info.curPaidCount, 0);
    EXPECT_EQ(info.freeMax, 1);
    EXPECT_EQ(info.paidMax, 3);
    EXPECT_EQ(info.BonusStageStatus(), Status::Free);
    EXPECT_EQ(pulses, 1);

    store->EndListen();
    info.Update(&figures);
    PubSubSystem::Publish(EventDailyLimitResetMessage{});
    EXPECT_EQ(info.curFreeCount, 1);
    EXPECT_EQ(pulses, 1);
}

TEST_F(GlobalBonusStageTest, TheRatioIsPaidOverFreeInShortestForm) {
    EXPECT_EQ(store->BonusRatio(), "2");
    GlobalMaster empty{"/nonexistent/tavor-bonus-stage-test", [] { return std::optional<std::string>(); }};
    EXPECT_EQ(GlobalBonusStage(server, empty, {}).BonusRatio(), "0");
}

}  // namespace
}  // namespace tavor
