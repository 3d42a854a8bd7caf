/*
 * Pushes protobuf messages through a fake game server and checks where they end up: UserSignals
 * subscribes the player data and the notice store, and the tests read coins, nickname reason and
 * pending notices from those two. The fixture shares one server among all of them and catches
 * error reports in a vector. The tests call OnLoginRequested before OnGameLogin, and some
 * listeners outlive a logout. ForcedCloseErrorCode is tested without the fixture, on packet lists
 * built by hand, and the last test follows a stored nickname reason into a message box and back.
 */
#include "session/user/UserSignals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/master/GlobalMaster.h"
#include "foundation/logging/ErrorReport.h"
#include "session/user/NicknameChangeNotice.h"
#include "session/SessionUi.h"
#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The count is looked up by the protobuf full name from the static descriptor, so no message
// instance is needed.
template <class T>
std::size_t Listeners(const test::FakeGameServer& server) {
    return server.SubscriberCount(T::descriptor()->full_name());
}

class UserSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is global and this one captures the fixture, so TearDown has to put the
        // previous one back before the fixture is destroyed.
        previousSink = ErrorReport::SetSink(
            [this](int code, std::string_view message, std::string_view) { reports.emplace_back(code, message); });
    }
    void TearDown() override { ErrorReport::SetSink(previousSink); }

    GlobalMyInfo::Services MyInfoServices() {
        GlobalMyInfo::Services s;
        s.unscaledTime = [] { return 10.0; };
        s.userAgent = [this]() -> GameServerRequests* { return &server; };
        return s;
    }

    ErrorReport::Sink previousSink;
    std::vector<std::pair<int, std::string>> reports;
    test::FakeGameServer server;
    // Members are built from top to bottom, and each of the objects below is handed ones declared
    // above it: keep master before myInfo, contents before notices, and both myInfo and notices
    // before signals.
    GlobalMaster master{"/nonexistent/tavor-user-signals-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo myInfo{master, MyInfoServices()};
    ContentManagement contents;
    SCENE_TYPE scene = SCENE_TYPE::LobbyScene;
    RecordingSessionUi boxes;
    int serviceChecks = 0;
    // The scene is read through the callback at the time of the question, so a test can change the
    // member and the notices see the new value.
    GlobalServerNotification notices{contents, {[this] { return scene; }, [this] { ++serviceChecks; }}};
    UserSignals signals{myInfo, notices};
};

TEST_F(UserSignalsTest, TwoLoginsLeaveOneListenerEachAndTheLogoutEndsTheNicknameOne) {
    // There is no logout between the two logins, so a login that merely added its listeners would
    // leave two of each here.
    for (int login = 0; login < 2; ++login) {
        signals.OnLoginRequested(server);
        signals.OnGameLogin(server);
    }
    EXPECT_EQ(Listeners<proto::SyncPropertySig>(server), 1u);
    EXPECT_EQ(Listeners<proto::NickChangedByAdminSig>(server), 1u);
    EXPECT_EQ(Listeners<proto::NoticeSigS>(server), 1u);

    // Logout drops the nickname listener alone; the property and notice listeners stay at one.
    signals.OnLogout();
    EXPECT_EQ(Listeners<proto::SyncPropertySig>(server), 1u);
    EXPECT_EQ(Listeners<proto::NickChangedByAdminSig>(server), 0u);
    EXPECT_EQ(Listeners<proto::NoticeSigS>(server), 1u);
}

TEST_F(UserSignalsTest, TheHandledSignalsReachThePlayerDataAndTheNotices) {
    signals.OnLoginRequested(server);
    signals.OnGameLogin(server);

    proto::SyncPropertySig wallet;
    wallet.mutable_propertydata()->set_coins(120);
    wallet.mutable_propertydata()->set_diamonds(50);
    wallet.mutable_propertydata()->set_freediamonds(20);
    server.Push(wallet);
    EXPECT_EQ(myInfo.coins.Value(), 120);
    // Paid diamonds are the total less the free ones: 50 - 20 = 30.
    EXPECT_EQ(myInfo.PaidDiamonds(), 30);
    // A message without its property data is reported as INVALID_RESPONSE and leaves the coins at
    // 120. It is also the first report, so the valid push before it raised none.
    server.Push(proto::SyncPropertySig());
    EXPECT_EQ(myInfo.coins.Value(), 120);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, proto::INVALID_RESPONSE);

    proto::NickChangedByAdminSig nick;
    nick.set_reason("NickName_Changed_1");
    server.Push(nick);
    // One reason is kept, not a queue: the second push replaces the first.
    nick.set_reason("NickName_Changed_2");
    server.Push(nick);
    EXPECT_EQ(myInfo.nicknameChangedReason.Value(), "NickName_Changed_2");

    proto::NoticeSigS notice;
    notice.add_notimsg(proto::NOTI_SKILL_DATA);
    server.Push(notice);
    EXPECT_THAT(notices.Pending(), ElementsAre(proto::NOTI_SKILL_DATA));
    EXPECT_EQ(serviceChecks, 1) << "outside a game the notice runs the service check";
    // The next login starts with no pending notice.
    signals.OnGameLogin(server);
    EXPECT_THAT(notices.Pending(), IsEmpty());

    // Pushes the client does not use change nothing.
    proto::SyncSpotDiamondPurchaseSigS spot;
    spot.set_productid("p");
    EXPECT_EQ(server.Push(spot), 0u);
    EXPECT_EQ(server.Push(proto::KestraPurchaseCallbackSigS()), 0u);
}

// ---- The forced close ----

TEST(ForcedCloseErrorCodeTest, TheCodeOfAForcedCloseComesFromItsNetworkSignal) {
    proto::NetworkSigS maintenance;
    maintenance.set_error(proto::UNDER_MAINTENANCE);
    // Each call builds a new payload, so the second case does not depend on what the first call
    // did to its argument. The 13, 5 packet in front shows that the search goes on past packets
    // that are not the signal.
    const auto withSignal = [&] {
        return Skarn::Payload({Skarn::Packet(13, 5, "x"), Skarn::Packet(13, 61, maintenance.SerializeAsString())});
    };
    Skarn::Payload forced = withSignal();
    EXPECT_EQ(ForcedCloseErrorCode(true, forced), proto::UNDER_MAINTENANCE);
    Skarn::Payload notForced = withSignal();
    EXPECT_EQ(ForcedCloseErrorCode(false, notForced), proto::NETWORK_ERROR);

    // The body is the same as above, but under 12, 61 it is not taken as the signal, so the first
    // number has to match too.
    Skarn::Payload none({Skarn::Packet(12, 61, maintenance.SerializeAsString())});
    EXPECT_EQ(ForcedCloseErrorCode(true, none), proto::NETWORK_ERROR);
    // A lone 0x08 is a protobuf field tag with no value after it, so parsing fails and the result
    // falls back to NETWORK_ERROR.
    Skarn::Payload broken({Skarn::Packet(13, 61, std::string("\x08", 1))});
    EXPECT_EQ(ForcedCloseErrorCode(true, broken), proto::NETWORK_ERROR);
    // An error 0 is taken as sent.
    Skarn::Payload zero({Skarn::Packet(13, 61, "")});
    // An empty body is a valid message with the error at its default, which is why this gives NONE
    // and not the fallback of the broken body.
    EXPECT_EQ(ForcedCloseErrorCode(true, zero), proto::NONE);
    Skarn::Payload empty;
    EXPECT_EQ(ForcedCloseErrorCode(true, empty), proto::NETWORK_ERROR);
}

}  // namespace
}  // namespace tavor

namespace tavor {
namespace {

TEST_F(UserSignalsTest, TheNicknameReasonShowsOnceTheLobbyRestsUntilOk) {
    NicknameChangeNotice notice(myInfo, boxes);
    EXPECT_FALSE(notice.ShowIfPending());  // no reason: no box

    // The player data subscribes directly here, without the two login calls of UserSignals.
    myInfo.StartListen();
    proto::NickChangedByAdminSig sig;
    sig.set_reason("Nick_Reason_A");
    server.Push(sig);
    sig.set_reason("Nick_Reason_B");
    server.Push(sig);
    EXPECT_TRUE(notice.ShowIfPending());
    EXPECT_FALSE(notice.ShowIfPending());  // one box at a time
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->message.messageLabel, "Nick_Reason_B");
    EXPECT_EQ(boxes.OpenBoxes()[0]->message.messageFile, MS_FILE_TYPE::Base_Error);
    EXPECT_EQ(boxes.OpenBoxes()[0]->message.titleLabel, "");
    EXPECT_EQ(boxes.OpenBoxes()[0]->depth, kPopupDepthDefault);

    boxes.CloseFirst(false);  // not with OK: shown again at the next rest
    EXPECT_TRUE(notice.ShowIfPending());
    boxes.CloseFirst(true);
    // Only OK clears the stored reason. The close without OK left it in place, which is why the
    // box could open a second time.
    EXPECT_EQ(myInfo.nicknameChangedReason.Value(), "");
    EXPECT_FALSE(notice.ShowIfPending());
}

}  // namespace
}  // namespace tavor
