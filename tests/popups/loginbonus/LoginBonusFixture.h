/*
 * Lets tests drive the login-bonus popup from its opening to the answer of a claim. SetUp prepares
 * the message boxes, texts, event, context and skin before a test opens anything. The popup
 * reaches the event, context and reset time through callbacks that read the fixture's fields at
 * each call, so a test may change those fields after the services were handed over. Claims go to
 * the scripted server, where a test counts them, answers them and then looks at the popup, the
 * badges and the closing result.
 */
#pragma once
// The popup stack over a fresh engine (frames of 0.1 s) with the message
// boxes, a scripted game server, a table text service, a login-bonus event
// of a chosen number of days with the player's progress, and a skin of both
// card layouts served by the scripted asset source as "login_bonus_normal"
// of "login.bonus". The server clock runs with the engine clock.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Event.pb.h"
#include "assets/text/FakeTextService.h"
#include "assets/text/TextService.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Text.h"
#include "popups/loginbonus/PopupLoginBonus.h"
#include "roles/Account.h"
#include "roles/NotificationBadges.h"
#include "roles/BusyIndicator.h"
#include "roles/Connection.h"
#include "roles/Sounds.h"
#include "proto/rules/PuxEvent.h"
#include "session/events/PuxEventContext.h"
#include "support/EngineTimeClock.h"
#include "support/FakeGameServer.h"
#include "ui/popup/PopupFixture.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor::test {

// A missing object counts as hidden, so a negative check passes for null as well.
inline bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

// The services point at the server and their callbacks capture the fixture, so it has to outlive
// every popup and skin that uses them.
class LoginBonusFixture : public PopupFixture {
protected:
    // Shared by the event, the context and the event lookup; with different ids the popup would
    // find no event for its context.
    static constexpr std::int32_t kEventId = 7;
    // 2024-01-01 00:00 UTC.
    static constexpr std::int64_t kStartMs = 1704067200000;

    void SetUp() override {
        // The base goes first because the calls below already need the engine and its resources.
        PopupFixture::SetUp();
        RegisterMessageBoxTemplates(engine().resources());
        texts = std::make_shared<FakeTextService>();
        SetTextService(texts);
        // The callback fills in the view transform, the close button's tween and the services on
        // the popup, which has none of them from its registration alone.
        RegisterPopup<PopupLoginBonus>({"exit"}, [this](PopupLoginBonus& popup) {
            popup.viewTrans = &engine::GameObject::Create("View", &popup.transform())->transform();
            popup.closeButtonScale = popup.exitButton->gameObject().AddComponent<engine::TweenScale>();
            popup.SetServices(Services());
        });
        MakeEvent(7);
        context = std::make_unique<PuxEventLoginBonusContext>();
        context->EventId = kEventId;
        // The context puts the next stamp two seconds later than the number given: the count-down
        // test passes 3661 - 2 and reads 01:01:01. So -2 makes the stamp due right now.
        context->SetRemainTimeToNextInSec(-2, Now());
        skin = &engine().resources().CreateDetachedPrototype("login_bonus_normal");
        BuildSkin(*skin, LoginBonusSkinPack::ESkinType::Normal);
        assets->Add(PopupLoginBonus::kSkinBundle, PopupLoginBonus::defaultSkin, TemplateAsset(skin));
    }
    void TearDown() override {
        // The text service is set globally, so it is cleared here to keep this table from reaching
        // the next test.
        SetTextService(nullptr);
        PopupFixture::TearDown();
    }

    // The result is optional because a test can leave the clock unsynchronised, and callers pass
    // it on as it is.
    std::optional<ServerTime> Now() const { return clock.ServerNow(); }

    // An event of `days` days, each day one coin reward of 100 × day.
    void MakeEvent(int days, int maxStamps = -1, const std::string& skinName = "") {
        // Builds the JSON members by day number, counted from 1. For two days the text holds day 1
        // with an amount of 100 and day 2 with 200, separated by a comma.
        std::string rewards;
        for (int d = 1; d <= days; ++d) {
            if (!rewards.empty()) rewards += ",";
            rewards += "\"" + std::to_string(d) + "\": [{\"ItemId\": 0, \"ItemType\": \"Coin\", \"Amount\": " +
                       std::to_string(100 * d) + "}]";
        }
        proto::EventInfo info;
        info.set_eventid(kEventId);
        info.set_eventtype("LoginBonus");
        info.set_starttime(kStartMs);
        // The end is seven days after the start whatever the number of reward days, and the close
        // comes one day after that.
        info.set_endtime(kStartMs + 7LL * 24 * 3600 * 1000);
        info.set_closetime(kStartMs + 8LL * 24 * 3600 * 1000);
        // A negative maxStamps stands for as many stamps as there are days; any other value is
        // written as given, so the two numbers can differ.
        info.set_details("{\"MaxStampCount\": " + std::to_string(maxStamps < 0 ? days : maxStamps) +
                         ", \"TitleText\": \"LoginBonus_Title\", \"UiSkinName\": \"" + skinName +
                         "\", \"Rewards\": {" + rewards + "}}");
        Result<ParsedEvent> parsed = PuxEvent::Parse(info);
        ASSERT_TRUE(parsed);
        // Replacing the event destroys the former one, so a pointer taken from it before this call
        // must not be used afterwards.
        event = std::move(parsed).Value().event;
    }

    PopupLoginBonus::Services Services() {
        PopupLoginBonus::Services s{
            .indicator = indicator, .connection = connection, .badges = badges, .skin = {.sounds = sounds, .clock = clock, .account = account}};
        // The flag is read at each call, so clearing it makes the context vanish even for a popup
        // that is already open.
        s.loginBonusContext = [this] { return withContext ? context.get() : nullptr; };
        // Yields null for a foreign id as well as when there is no event.
        s.eventOf = [this](std::int32_t id) -> const PuxEvent* {
            return event && event->EventId == id ? event.get() : nullptr;
        };
        s.server = &server;
        s.skin.countResetBaseTime = [this] { return resetBase; };

        s.stack = stack;
        return s;
    }

    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
        return engine::GameObject::Create(name, &parent.transform());
    }
    // Works on any object, which lets it build both the prototype served as an asset and skins
    // placed straight in a scene.
    static void BuildSkin(engine::GameObject& object, LoginBonusSkinPack::ESkinType type) {
        auto* pack = object.AddComponent<LoginBonusSkinPack>();
        pack->skinType = type;
        pack->titleText = Child(object, "Title")->AddComponent<engine::Text>();
        pack->eventPeriodText = Child(object, "Period")->AddComponent<engine::Text>();
        pack->informationText = Child(object, "Information")->AddComponent<engine::Text>();
        // The size becomes part of the text lookup; a test expects the key to end in @24.
        pack->informationText->fontSize = 24;
        // Both layouts are always present, so the skin has to choose between them by the event's
        // days.
        pack->transDays_7 = Layout(object, "Days_7", 7);
        pack->transDays_14 = Layout(object, "Days_14", 14);
    }
    // The views in reverse order, so that only the stamp indices order the card.
    static engine::GameObject* Layout(engine::GameObject& skin, const std::string& name, int days) {
        engine::GameObject* layout = Child(skin, name);
        for (int i = days - 1; i >= 0; --i) {
            engine::GameObject* o = Child(*layout, "Stamp" + std::to_string(i));
            auto* view = o->AddComponent<LoginBonusStampView>();
            view->stampIndex = i;
            view->quantityText = Child(*o, "Quantity")->AddComponent<engine::Text>();
            view->checkMark = Child(*o, "Check");
            view->footprint = Child(*o, "Footprint");
            view->footprintBack = Child(*o, "FootprintBack");
            view->checkEffect = Child(*o, "CheckEffect");
            view->footprintEffect = Child(*o, "FootprintEffect");
            engine::GameObject* next = Child(*o, "Next");
            auto* animation = next->AddComponent<engine::Animation>();
            // Keeps the marker's clip still until the view starts it; otherwise a check for
            // playing would prove nothing.
            animation->playAutomatically = false;
            animation->AddClip({"OpenNext", 1.0, true});
            view->goOpenNextReward = next;
            // Must equal the name of the clip added above, since the view starts the clip by this
            // name.
            view->openNextRewardClip = "OpenNext";
        }
        return layout;
    }

    // Opens the popup, as the lobby does, and runs frames until it shows.
    PopupLoginBonus* Open() {
        stack->Open<PopupLoginBonus>({}, [this](PopupHandle& h) { closedWith = h.ResultId(); }, true,
                                     POPUP_DEPTH::OVER_THE_TUTORIAL);
        // Opening takes some frames, so up to 20 are run, or 2 s. The result is null if the popup
        // has not shown by then.
        for (int i = 0; i < 20 && !Active<PopupLoginBonus>(); ++i) Frame();
        return Active<PopupLoginBonus>();
    }
    // Frames until `done` (bounded by `seconds` of game time).
    template <class F>
    bool FramesUntil(F done, double seconds = 5.0) {
        // The condition is tested before each frame and once more after the loop, so one met by
        // the last frame still counts. The default of 5.0 allows 50 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.1) && !done(); ++i) Frame();
        return done();
    }

    std::size_t Claims() const {
        std::size_t n = 0;
        // Counts all claims since the fixture was made, so a test compares totals.
        for (const auto& m : server.Sent()) n += m.As<proto::ReceiveDailyLoginBonusEventReq>() ? 1 : 0;
        return n;
    }
    static FakeGameServer::Reply Stamp(std::int32_t index, std::int32_t remain,
                                       proto::ErrorCode error = proto::NONE) {
        proto::ReceiveDailyLoginBonusEventRes res;
        res.set_error(error);
        res.set_receivedstampindex(index);
        res.set_remaintimetonextinsec(remain);
        return FakeGameServer::Reply::Of(res);
    }
    void Answer(FakeGameServer::Reply reply) {
        // A failed assertion returns here without running the frame, which otherwise lets the
        // popup act on the answer.
        ASSERT_TRUE(server.AnswerNextWith(std::move(reply)));
        Frame();
    }

    PopupMsgErrorBox* ErrorBox() const { return Active<PopupMsgErrorBox>(); }
    // The popup must still be on the stack, as its handle is used directly.
    POPUP_DEPTH DepthOf(const PopupBase* popup) const { return stack->GetPopupHandle(popup)->SortingOrder; }

    FakeGameServer server;
    std::unique_ptr<PuxEvent> event;
    std::unique_ptr<PuxEventLoginBonusContext> context;
    engine::GameObject* skin = nullptr;
    std::shared_ptr<FakeTextService> texts;
    // False simulates a player without a login-bonus context.
    bool withContext = true;
    RecordingConnection connection;
    // The server clock runs with the engine clock from kStartMs.
    EngineTimeClock clock{ServerTimeFromEpochMilliseconds(kStartMs)};
    // Seconds from midnight UTC to the daily reset, so 6 × 3600 is 06:00. It starts at midnight
    // and may be emptied.
    std::optional<std::int32_t> resetBase = 0;
    // Built by a lambda called on the spot because the language has to be set on a finished
    // object. With ja-JP the reset hour reads on the 24-hour clock unless a test changes it.
    RecordingAccount account = [] {
        RecordingAccount a;
        a.language = "ja-JP";
        return a;
    }();
    RecordingNotificationBadges badges;
    // The mailbox badge's refreshes; a refresh of anything else fails.
    int MailboxRefreshes() const {
        EXPECT_EQ(badges.allRefreshes, 0);
        for (const auto& types : badges.refreshes) {
            EXPECT_EQ(types, std::vector<proto::NotificationType>{proto::NOTIFICATION_TYPE_MAILBOX});
        }
        return static_cast<int>(badges.refreshes.size());
    }
    RecordingBusyIndicator indicator;
    RecordingSounds sounds;
    // Empty until the popup's closing callback has run, which tells an open popup from one closed
    // with any result.
    std::optional<POPUP_RESULT_ID> closedWith;
};

}  // namespace tavor::test
