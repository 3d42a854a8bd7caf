/*
 * Builds a missions popup by hand and connects it to recording services, so that a test can open
 * it, script the server's answers and read back what the popup did. `SetUp` registers the popup
 * with a callback that builds its objects and hands over the services when an instance is made. A
 * test then opens it with its list request left unanswered, or has that request answered straight
 * away. Replies are applied during the frames that follow, so the helpers run a frame after
 * answering. The services point at members of the fixture, which therefore have to outlive the
 * popups.
 */
#pragma once
// The popup stack over a fresh engine (frames of 0.1 s) with the message
// boxes, a scripted game server, the player data and a missions popup whose
// row template and services are the test's. The server clock runs with the
// engine clock from 2024-01-01 00:00 UTC, plus `clock.shiftSeconds`.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mission.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/text/FakeTextService.h"
#include "assets/text/TextService.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "popups/missions/PopupMission.h"
#include "roles/Analytics.h"
#include "roles/NotificationBadges.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "support/EngineTimeClock.h"
#include "support/FakeGameServer.h"
#include "ui/popup/PopupFixture.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor::test {

// Popups that only show, for the screens the shortcuts open (in a namespace
// of their own: other suites of this program have popups of these names).
namespace mission_screens {
// Empty on purpose. The shortcut tests look these up in the stack by their class names, so a
// renamed class needs the same change in the table of cases.
class PopupFriend : public PopupBase {};
class ScoutPopup : public PopupBase {};
class BuddyPopup : public PopupBase {};
}  // namespace mission_screens

class MissionFixture : public PopupFixture {
protected:
    // 2024-01-01 00:00 UTC.
    static constexpr std::int64_t kStartMs = 1704067200000;

    // The base comes first because the templates are registered with its engine. The player data
    // must exist before a popup is opened, since the services take a plain pointer to it.
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterMessageBoxTemplates(engine().resources());
        RegisterPopup<mission_screens::PopupFriend>({"exit"});
        RegisterPopup<mission_screens::ScoutPopup>({"exit"});
        RegisterPopup<mission_screens::BuddyPopup>({"exit"});
        texts = std::make_shared<FakeTextService>();
        SetTextService(texts);
        GlobalMyInfo::Services bar;
        // A fixed time, so the player data sees no time pass on this clock while frames run.
        bar.unscaledTime = [] { return 10.0; };
        my = std::make_unique<GlobalMyInfo>(master, bar);
        my->OnAwake(nullptr);
        // The starting balance the tests count from: the default reward of 50 coins takes it to
        // 150.
        my->coins.SetValue(100);
        // The callback runs for a popup being opened, not here, so a test may still change the
        // fixture's members before it calls `Open`.
        RegisterPopup<PopupMission>({"exit"}, [this](PopupMission& popup) { SetUpPopup(popup); });
    }
    // The player data goes last, because popups that the base closes still hold a plain pointer to
    // it.
    void TearDown() override {
        SetTextService(nullptr);
        PopupFixture::TearDown();
        my.reset();
    }

    ServerTime Now() const { return *clock.ServerNow(); }
    // Whole seconds only: a fraction is cut off, so the text can name a moment up to a second
    // before `at`. Tests that compare a count-down have to allow for that second.
    static std::string ClockText(ServerTime at) {
        const std::time_t seconds = static_cast<std::time_t>(
            std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count());
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        // The text takes 20 characters and a terminator, as in 2024-01-01T01:30:00Z, so 32 bytes
        // are enough.
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
        return text;
    }

    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
        return engine::GameObject::Create(name, &parent.transform());
    }
    static engine::Text* Label(engine::GameObject& parent, const std::string& name) {
        return Child(parent, name)->AddComponent<engine::Text>();
    }
    static engine::Button* ButtonOf(engine::GameObject& parent, const std::string& name) {
        return Child(parent, name)->AddComponent<engine::Button>();
    }
    // Automatic play is off so that a playing clip proves the row asked for it. The clip names
    // must equal the `animIn` and `animOut` set on the row.
    static engine::Animation* Anim(engine::GameObject& panel) {
        auto* a = panel.AddComponent<engine::Animation>();
        a->playAutomatically = false;
        a->AddClip({"In", 0.3, false});
        a->AddClip({"Out", 0.3, false});
        return a;
    }

    // Stands in for the prefab: it fills the references that the popup and its row template read.
    // A new field that the row uses has to be set here as well.
    void SetUpPopup(PopupMission& popup) {
        engine::GameObject& go = popup.gameObject();
        auto* list = Child(go, "Scroll")->AddComponent<RecyclingList>();
        // Rows are 140 high, so 700 / 140 = 5 of them are in view at the top of the list.
        list->viewportSize = 700;
        popup.scroller = list;
        engine::GameObject* row = Child(go, "Row");
        auto* view = row->AddComponent<NormalMissionSlotView>();
        engine::GameObject* open = Child(*row, "Open");
        engine::GameObject* closed = Child(*row, "Closed");
        view->openPanel = open;
        view->closedPanel = closed;
        view->openPanelAnim = Anim(*open);
        view->closedPanelAnim = Anim(*closed);
        view->animIn = "In";
        view->animOut = "Out";
        view->remainTimeText = Label(*closed, "Remain");
        view->btnDelete = ButtonOf(*open, "Delete");
        view->btnReceive = ButtonOf(*open, "Receive");
        view->btnGo = ButtonOf(*open, "Go");
        view->progressBar = Child(*open, "Bar")->AddComponent<engine::Image>();
        view->progressText = Label(*open, "Progress");
        engine::GameObject* iconObject = Child(*open, "Reward");
        auto* icon = iconObject->AddComponent<GameItemIcon>();
        icon->imgBackground = Child(*iconObject, "Background")->AddComponent<engine::Image>();
        icon->imgIcon = Child(*iconObject, "Icon")->AddComponent<engine::Image>();
        icon->colStateReceive = kReceiveFrame;
        icon->colStateNormal = kNormalFrame;
        view->rewardIcon = icon;
        view->missionTypeText = Label(*open, "Type");
        view->missionText = Label(*open, "Mission");
        engine::GameObject* tip = Child(*open, "Tooltip");
        view->tooltip = tip;
        view->tooltipText = Label(*tip, "Text");
        // Starts hidden, so that a visible tooltip can only come from the go button.
        tip->SetActive(false);
        view->colStageMode = kStageColour;
        view->colMulti = kMultiColour;
        view->colCommon = kCommonColour;
        // The template itself must not show up as a row; it is what the list's views are made
        // from.
        row->SetActive(false);
        popup.missionSlotPrefab = row;
        popup.SetServices(Services());
    }

    // The recorders passed here are the fixture's own, which is how a test sees the popup's calls.
    // A test may alter the returned value and set it again to replace the services.
    PopupMission::Services Services() {
        PopupMission::Services s{
            .sounds = sounds,
            .indicator = indicator,
            .connection = connection,
            .clock = clock,
            .scenes = scenes,
            .analytics = analytics,
            .shops = shops,
            .badges = badgeStore};
        s.server = &server;
        s.myInfo = my.get();

        // Keeps the placeholder in the text, so a test can see whether it gets filled: "Desc1"
        // with a condition of 5 ends up as "Desc1 5". The prefix marks the texts that were asked
        // for in English.
        s.missionText = [](std::string_view label, bool english) {
            return std::string(english ? "en:" : "") + std::string(label) + " {0}";
        };
        s.pressOption = [this] { ++options; };
        // Runs the continuation at once or drops it for good; it is not kept for later when the
        // flag changes.
        s.updateCharacterDataIfAvailable = [this](std::function<void()> then) {
            if (charactersAvailable) then();
        };
        s.stack = stack;
        return s;
    }

    // With the defaults this is an unlocked mission of the normal category with a reward of 50
    // coins. Progress equal to the condition makes it ready to receive.
    static proto::MissionData Mission(std::int32_t id, std::int32_t progress, std::int32_t condition,
                                      std::int32_t type = 0, std::int32_t shortcut = 1) {
        proto::MissionData m;
        m.set_missionid(id);
        m.set_missiontype(type);
        m.set_description("Desc" + std::to_string(id));
        m.set_condition(condition);
        m.set_progress(progress);
        m.set_shortcuttype(shortcut);
        auto& reward = *m.mutable_rewarddata();
        reward.set_itemtype(proto::ITEM_TYPE_COIN);
        reward.set_quantity(50);
        return m;
    }
    // The missions are added even when an error is set, which lets a test prove that a refused
    // list is ignored.
    static FakeGameServer::Reply List(const std::vector<proto::MissionData>& missions,
                                      proto::ErrorCode error = proto::NONE) {
        proto::MissionListRes res;
        res.set_error(error);
        for (const auto& m : missions) *res.add_missionlist() = m;
        return FakeGameServer::Reply::Of(res);
    }

    // Opens the popup as the lobby's button does and runs frames until it shows.
    PopupMission* Open() {
        PopupMission::Args args;
        // The result is not cleared by a new opening, so after a second one it may still hold the
        // first popup's result.
        stack->Open<PopupMission>(args, [this](PopupHandle& h) { closedWith = h.ResultId(); });
        // Gives up after 20 frames and then returns null, so callers check the pointer before
        // using it.
        for (int i = 0; i < 20 && !Active<PopupMission>(); ++i) Frame();
        return Active<PopupMission>();
    }
    // Opens the popup and answers its list request with `missions`.
    PopupMission* OpenWith(const std::vector<proto::MissionData>& missions) {
        PopupMission* popup = Open();
        if (!popup) return nullptr;
        // An expectation and not an assertion, because gtest's fatal assertions need a function
        // that returns void.
        EXPECT_TRUE(server.AnswerNextWith(List(missions)));
        Frame();
        return popup;
    }
    void Answer(FakeGameServer::Reply reply) {
        // A failed assertion leaves this helper but not the test that called it. The reply goes to
        // the next request still waiting.
        ASSERT_TRUE(server.AnswerNextWith(std::move(reply)));
        Frame();
    }
    template <class T>
    std::vector<T> SentOf() const {
        // Searches the server's whole record, answered requests included, so counts grow over a
        // test.
        std::vector<T> out;
        for (const auto& m : server.Sent()) {
            if (auto body = m.template As<T>()) out.push_back(*body);
        }
        return out;
    }
    template <class F>
    bool FramesUntil(F done, int frames = 50) {
        // The condition is checked before the first frame, and once more for the result. It
        // therefore has to bear being called repeatedly, and no frame runs if it already holds.
        for (int i = 0; i < frames && !done(); ++i) Frame();
        return done();
    }
    // Looks at the object's own flag and not at its parents, so a button inside a hidden panel can
    // still count as shown.
    static bool Shown(const engine::GameObject* object) { return object && object->activeSelf(); }
    static bool Shown(const engine::Button* button) { return button && button->gameObject().activeSelf(); }

    static constexpr engine::Color kStageColour{0, 0, 1, 1};
    static constexpr engine::Color kMultiColour{1, 0, 0, 1};
    static constexpr engine::Color kCommonColour{0, 1, 0, 1};
    static constexpr engine::Color kReceiveFrame{0.2f, 0.9f, 0.2f, 1};
    static constexpr engine::Color kNormalFrame{0.2f, 0.2f, 0.9f, 1};

    // The loader yields nothing, so the tests do not depend on master data. Declared before `my`,
    // which is built on it and has to be destroyed first.
    GlobalMaster master{"/nonexistent/tavor-mission-popup-test", [] { return std::optional<std::string>(); }};
    std::unique_ptr<GlobalMyInfo> my;
    FakeGameServer server;
    std::shared_ptr<FakeTextService> texts;
    RecordingConnection connection;
    EngineTimeClock clock{ServerTimeFromEpochMilliseconds(kStartMs)};
    bool charactersAvailable = true;
    RecordingScenes scenes;
    RecordingShopDoor shops;
    int options = 0;
    RecordingNotificationBadges badgeStore;
    // A second name for the recorder's list, so it must stay declared after `badgeStore`.
    std::vector<std::vector<proto::NotificationType>>& badges = badgeStore.refreshes;
    RecordingBusyIndicator indicator;
    RecordingSounds sounds;
    RecordingAnalytics analytics;
    std::optional<POPUP_RESULT_ID> closedWith;
};

}  // namespace tavor::test
