// The ways into the event world over the development server, as a player
// uses them: the lobby's entry icon shows once the admission record is in,
// its tap loads the event world's scene, whose top icon leads back to the
// lobby; after the finish the icon asks for the event's state once and
// stays only while a reward waits, and the close hides it. The world list's
// event row enters while the event is open (closing the list at once) and
// after the close sells the ticket through its confirmation: the server's
// refusal shows its code, a sale takes the diamonds and enters.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "client/ClientAssembly.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "rules/map/MapInfoParser.h"
#include "session/BrisaNet.h"
#include "stage/field/PuxsStageLink.h"
#include "support/DevGameServer.h"
#include "support/DevManagementServer.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/v2/SceneLoader.h"
#include "ui/v2/UIManager.h"
#include "world/event/EventListSlotView.h"
#include "world/event/PopupConfirmEventPurchase.h"
#include "world/event/astrine/AstrineEventEntryIconController.h"
#include "world/event/astrine/AstrineEventIconController.h"
#include "world/lobby/LobbyMenu.h"
#include "world/lobby/LobbyWorld.h"
#include "world/lobby/NaviWorldList.h"
#include "world/lobby/WorldListScrollerController.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/chapters/LobbyChapter.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;


// Drives a real client against the in-process server through the ways into the event world: the
// lobby's entry icon and the event row of the world list. Each test that needs other event times
// or a player state scripts the server before StartHost, so the login already sees them. The
// helpers look objects up afresh on every call, because scenes come and go while RunUntil polls
// them. Results are read from both sides: what the client's views show or log, and what the
// server's Stats counted.
class EventEntryRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        DevServerRoadFixture::SetUp();
        // The server's clock stands still at this moment, so scripted finish and close times are
        // plain offsets from it. The client's own server clock still moves on as frames run, which
        // ClientNowMs reads.
        server->Game()->SetClockMilliseconds([] { return kNewYear2026Ms; });
    }

    static AstrineEventEntryIconController* Icon() {
        return engine::FindObjectOfType<AstrineEventEntryIconController>();
    }
    // False also when there is no icon at all, so a wait for "not shown" proves a hide only if the
    // icon was seen before.
    static bool IconShown() { return Icon() != nullptr && Icon()->IsShown(); }
    static LobbyWorld* World() { return engine::FindObjectOfType<LobbyWorld>(); }
    static NaviWorldList* List() { return engine::FindObjectOfType<NaviWorldList>(); }
    // The icon can be shown before the lobby is ready for a tap, so tests wait for this as well:
    // the notice step is over, the current chapter is built and no indicator covers the screen.
    static bool TakesTaps() {
        LobbyChapter* chapter = World() && World()->worldMap ? World()->worldMap->CurrentChapter() : nullptr;
        return World() && World()->IsOpenedDrestleNotice() && chapter && chapter->IsInitComplete() &&
               !Global::Inst().Indicator().IsShow();
    }
    // Empty until the client has a server time. The tests dereference it directly, so call it only
    // after the lobby is reached.
    static std::optional<std::int64_t> ClientNowMs() {
        const auto now = Global::Inst().ServerClock();
        if (!now) return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(now->time_since_epoch()).count();
    }
    // The scene's name alone is not enough: the loader must have finished and the indicator must
    // be gone.
    static bool InEventWorld() {
        SceneLoader* loader = SceneLoader::GetInstance();
        return loader && loader->CurrentScene() == SceneLoader::SceneName(SCENE_TYPE_V2::AstrineEventWorld) &&
               !loader->IsLoading() && !Global::Inst().Indicator().IsShow();
    }
    // Opens the list the way a player does, through the menu's button. Returns false at the first
    // step that fails, so the caller's assertion can print the log.
    bool OpenWorldList() {
        auto* menu = engine::FindObjectOfType<LobbyMenu>();
        if (!menu) return false;
        engine::Button* navigation = nullptr;
        // Looks at direct children only; a missing or unclickable button makes the helper fail.
        for (engine::Transform* child : menu->transform().children())
            if (child->gameObject().name() == "Navigation") navigation = child->gameObject().GetComponent<engine::Button>();
        if (!navigation || !navigation->Click()) return false;
        if (!RunUntil([] { return List()->IsOpen() && List()->listController->scroller != nullptr; }, 200)) return false;
        // The list opens on the player's world; the event rows sit at its top.
        List()->listController->scroller->SetScrollPosition(0.0f);
        if (!RunUntil([] { return EventRow() != nullptr; }, 200)) return false;
        // The rows bind their taps when they start, the frame after.
        host->RunFrame(frameLength);
        return true;
    }
    // Finds the first data row of the event kind and returns the view at the same index. Null
    // means no list, no event row or no view for it yet, which is why OpenWorldList polls it after
    // scrolling.
    static EventListSlotView* EventRow() {
        WorldListScrollerController* list = List() ? List()->listController : nullptr;
        if (!list) return nullptr;
        for (int i = 0; i < static_cast<int>(list->_data.size()); ++i) {
            if (dynamic_cast<const EventWorldListScrollerData*>(list->_data[i].get())) return list->EventViewOfRow(i);
        }
        return nullptr;
    }
    // Plays event stage 6-1-0 to a three-star clear over the server (three
    // star pieces: the first main reward is reached).
    bool ClearFirstEventStage() {
        // Uses the client's own BrisaNet instance, so the clear is played over the running
        // client's session and not a second one.
        BrisaStageLink link(*BrisaNet::GetInstance());
        // Filled by the callback through a reference. An answer without a room leaves it empty, so
        // a refusal ends as a timeout of the wait below.
        std::optional<proto::StageReadyRes> room;
        link.ReadySingleStage("6-1-0", {},
                              [&](PuxsStageLink::CreateRoomResult, const std::string&,
                                  const std::optional<proto::StageReadyRes>& answer) { room = answer; });
        if (!RunUntil([&] { return room.has_value(); }, 400) || !room) return false;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(room->mapdata().data());
        // The span only points into the room's map data, so the room has to stay alive while the
        // map is parsed.
        const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(bytes, room->mapdata().size()));
        // The third goal is read below as index 2, so a map with only two goals must stop here.
        if (!map || map->rule.goalScore.size() < 3) return false;
        proto::GameEndSig end;
        end.set_gameendtype(proto::GAME_END_TYPE_CLEAR);
        // Exactly the third goal: the score reaches it without going over.
        end.set_totalscore(map->rule.goalScore[2]);
        // The end is sent before leaving the room, so the server hears of the clear while the
        // player is still in it.
        link.Requests().Send(end);
        bool left = false;
        link.LeaveRoom([&](PuxsStageLink::LeaveRoomResult) { left = true; });
        // Waits for both the leave callback and the server's count. The count must be exactly 1,
        // so this helper works once per server and only before any other event stage clear.
        return RunUntil([&] { return left && server->Game()->Stats().richStageClears == 1; }, 400);
    }
};

TEST_F(EventEntryRoadTest, TheEntryIconsTapLoadsTheEventWorldAndItsTopIconLeadsBackToTheLobby) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil(IconShown, 400)) << All();
    EXPECT_TRUE(Logged("event entry icon: shown AstrineEvent")) << All();
    EXPECT_GE(server->Game()->Stats().richAdmissionRequests, 1);
    // Being shown is not enough for the tap below; the lobby may still be busy building its
    // chapter.
    ASSERT_TRUE(RunUntil(TakesTaps, 2000)) << All();

    // The icon of an open event asks for no state (the world does, once loaded).
    EXPECT_EQ(server->Game()->Stats().richInfoRequests, 0) << "an open event's icon asks for no state";
    ASSERT_TRUE(Icon()->_entryButton->Click());
    ASSERT_TRUE(RunUntil(InEventWorld, 400)) << All();
    EXPECT_TRUE(Logged("event world: loading AstrineEventWorld")) << All();

    // The world's scene shows its top icon: back to the lobby.
    UIManager* ui = UIManager::Inst();
    ASSERT_NE(ui, nullptr);
    auto* top = ui->GetUI<AstrineEventIconController>();
    ASSERT_NE(top, nullptr) << "the scene shows the top icon";
    EXPECT_TRUE(top->gameObject().activeInHierarchy());
    ASSERT_NE(top->_button.Get(), nullptr);
    ASSERT_TRUE(top->_button->Click());
    // The 2 asks for the second arrival, since this run has already been in the lobby once.
    ASSERT_TRUE(ReachTheLobby(2));
    ASSERT_TRUE(RunUntil(IconShown, 400)) << All();
    // Compared with an empty list instead of asking empty(), so a failure prints the names it
    // holds.
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

TEST_F(EventEntryRoadTest, AfterTheFinishTheIconStaysWhileARewardWaitsAndTheCloseHidesIt) {
    test::DevGameServerScript script;
    // The finish comes 60 seconds after the server's fixed time and the close at 90, which leaves
    // a 30 second window in which only a waiting reward keeps the icon.
    script.richEventFinishAtMs = kNewYear2026Ms + 60'000;
    script.richEventCloseAtMs = kNewYear2026Ms + 90'000;
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil(IconShown, 400)) << All();
    ASSERT_TRUE(ClearFirstEventStage()) << All();
    // The stage has to be cleared while the event still runs. If this fails, the start took too
    // long and the checks below would mean nothing.
    ASSERT_LT(*ClientNowMs(), kNewYear2026Ms + 60'000) << "the road to the lobby took the whole event";

    // Half-second frames up to the finish: one ask, the reward waits.
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().richInfoRequests == 1 && Icon()->IsRewardExist(); },
                         400, 0.5))
        << All();
    // Asks for an answer that is present and true; testing an optional in a condition, as a wait
    // does, would also pass for one holding false.
    EXPECT_EQ(Icon()->IsRewardExist(), std::optional<bool>(true));
    EXPECT_TRUE(IconShown());
    EXPECT_TRUE(Icon()->_entryButton->interactable);
    EXPECT_GT(*ClientNowMs(), kNewYear2026Ms + 60'000);
    // The close, on the client's server clock.
    ASSERT_TRUE(RunUntil([] { return !IconShown(); }, 400, 0.5)) << All();
    // Past 90 seconds, so the icon went because of the close and not at the finish.
    EXPECT_GT(*ClientNowMs(), kNewYear2026Ms + 90'000);
    EXPECT_EQ(server->Game()->Stats().richInfoRequests, 1) << "the check runs once";
    EXPECT_TRUE(Logged("event entry icon: hidden AstrineEvent")) << All();
}

TEST_F(EventEntryRoadTest, AfterTheFinishWithNoRewardWaitingTheIconHides) {
    test::DevGameServerScript script;
    // Finished one millisecond after the server's fixed time, so the event is over almost as soon
    // as the client logs in.
    script.richEventFinishAtMs = kNewYear2026Ms + 1;
    // An hour away, so the close cannot be what hides the icon in this test.
    script.richEventCloseAtMs = kNewYear2026Ms + 3'600'000;
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    // Waits for the log line and not for IconShown to be false, which would already hold before
    // the icon exists.
    ASSERT_TRUE(RunUntil([&] { return Logged("event entry icon: hidden AstrineEvent"); }, 400)) << All();
    EXPECT_TRUE(Logged("event entry icon: shown AstrineEvent"));
    EXPECT_EQ(server->Game()->Stats().richInfoRequests, 1);
    EXPECT_FALSE(IconShown());
}

TEST_F(EventEntryRoadTest, AnOpenEventsRowClosesTheListAtOnceAndLoadsTheEventWorld) {
    test::DevGameServerScript script;
    script.editLogin = ClearedFirstStage;
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil(IconShown, 400)) << All();
    ASSERT_TRUE(RunUntil(TakesTaps, 2000)) << All();
    ASSERT_TRUE(OpenWorldList()) << All();
    EventListSlotView* row = EventRow();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->data, nullptr);
    EXPECT_EQ(row->data->eventId, kAstrineEventId);
    EXPECT_TRUE(row->btnPlay->activeSelf());
    EXPECT_FALSE(row->btnPurchase->activeSelf());
    // The price is filled in even though the purchase button is hidden while the event is open.
    EXPECT_EQ(row->textPrice->text, "300");

    // Kept from before the tap, so both checks below look at the list that was tapped. No frame
    // runs between the tap and them, so the closing must happen within the click itself.
    NaviWorldList* list = List();
    ASSERT_TRUE(row->worldButton->Click());
    EXPECT_FALSE(list->IsOpen());
    EXPECT_FALSE(list->IsClosing()) << "closed without its animation";
    ASSERT_TRUE(RunUntil(InEventWorld, 400)) << All();
    // Entering an open event must not go through the ticket sale.
    EXPECT_EQ(server->Game()->Stats().admissionPurchases, 0);
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

TEST_F(EventEntryRoadTest, AfterTheCloseTheRowSellsTheTicketAtItsPriceAndTheServersRefusalShowsItsCode) {
    test::DevGameServerScript script;
    script.editLogin = ClearedFirstStage;
    // Finish and close lie two minutes and one minute before the server's time, so the event is
    // already closed at login.
    script.richEventFinishAtMs = kNewYear2026Ms - 120'000;
    script.richEventCloseAtMs = kNewYear2026Ms - 60'000;
    server->Game()->SetScript(script);
    devgame::UserPropertyData wallet;
    wallet.set_coins(100);
    wallet.set_diamonds(120);
    wallet.set_freediamonds(20);
    wallet.mutable_heartsdata()->set_hearts(5);
    server->Game()->SetWallets(wallet);
    // Takes the current script, changes one field and puts it back, so the other management
    // settings stay as they were. The region decides the confirmation's button label checked
    // below.
    test::DevManagementScript management = server->Management()->Script();
    management.eulaRegion = "European";
    server->Management()->SetScript(management);
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return Logged("event entry icon: hidden AstrineEvent"); }, 400))
        << "closed: the entry icon hides\n" << All();
    ASSERT_TRUE(RunUntil(TakesTaps, 2000)) << All();
    ASSERT_TRUE(OpenWorldList()) << All();
    EventListSlotView* row = EventRow();
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->data->unlock);
    EXPECT_TRUE(row->eventImage_Dimmed->activeSelf());
    EXPECT_TRUE(row->btnPurchase->activeSelf());

    // Used for both attempts. It taps the same row again, which works because a refusal leaves the
    // list open. Null means the tap was not taken or the popup never came.
    const auto confirm = [&]() -> PopupConfirmEventPurchase* {
        if (!row->worldButton->Click()) return nullptr;
        if (!RunUntil([] { return Top<PopupConfirmEventPurchase>() != nullptr; }, 200)) return nullptr;
        return Top<PopupConfirmEventPurchase>();
    };
    // 120 diamonds of 300: the server refuses, its code shows.
    PopupConfirmEventPurchase* popup = confirm();
    ASSERT_NE(popup, nullptr) << All();
    EXPECT_EQ(popup->txtPrice->text, "300");
    EXPECT_EQ(popup->txtOk->text, "Buy now") << "the European region's label";
    EXPECT_FALSE(popup->txtDesc->text.empty());
    ASSERT_TRUE(popup->okButton->Click());
    ASSERT_TRUE(RunUntil([] { return Top<PopupMsgErrorBox>() != nullptr; }, 400)) << All();
    // Searches for the number within the text, since the label may hold more than the bare code.
    EXPECT_NE(Top<PopupMsgErrorBox>()->errorCodeText->text.find(
                  std::to_string(static_cast<int>(proto::RICH_EVENT_ADMISSION_LACK_FEE))),
              std::string::npos)
        << Top<PopupMsgErrorBox>()->errorCodeText->text;
    // A refused purchase still counts as a request; only admissionsSold tells a sale.
    EXPECT_EQ(server->Game()->Stats().admissionPurchases, 1);
    EXPECT_TRUE(List()->IsOpen()) << "a refusal stays in the list";
    ASSERT_TRUE(Top<PopupMsgErrorBox>()->okButton->Click());
    // All popups must be gone before the second attempt, or confirm could find the old
    // confirmation instead of a new one.
    ASSERT_TRUE(RunUntil([] { return OpenPopups() == 0; }, 200)) << All();

    // Enough diamonds: sold, the wallet the answer's, the event world loads.
    wallet.set_diamonds(450);
    wallet.set_freediamonds(50);
    server->Game()->SetWallets(wallet);
    popup = confirm();
    ASSERT_NE(popup, nullptr) << All();
    ASSERT_TRUE(popup->okButton->Click());
    ASSERT_TRUE(RunUntil(InEventWorld, 400)) << All();
    const auto stats = server->Game()->Stats();
    // Two requests, the refused one and this one, but a single sale.
    EXPECT_EQ(stats.admissionPurchases, 2);
    EXPECT_EQ(stats.admissionsSold, 1);
    auto* myInfo = dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo());
    ASSERT_NE(myInfo, nullptr);
    // 450 diamonds less the price of 300 leaves 150; the 50 free diamonds are not added to this
    // number.
    EXPECT_EQ(myInfo->diamonds.Value(), 150);
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

}  // namespace
}  // namespace tavor
