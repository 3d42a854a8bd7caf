/*
 * Surrounds the counting popups with everything they need to run under a test. Data enters through
 * List and Progress, which push server signals that the listening registry turns into event
 * contexts. OpenPopup copies such a context into the popup's arguments and runs frames until the
 * stack shows the popup. A reward request travels from the popup through Services to
 * EventRequests, and its result lands in rewardPopups and closeRewardPopup. Tests then read the
 * outcome from the recorders, from States and from BoxCodes.
 */
#pragma once
// A counting event's popup laid out by hand over the real event registry
// and event requests, answered by a scripted game server; the reward popup
// is recorded (its close is called by the test).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "app/Error.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "events/counting/PopupEventCounting.h"
#include "events/counting/PopupEventCountingRewardTooltip.h"
#include "roles/Analytics.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "session/events/EventInfoRows.h"
#include "session/events/EventRequests.h"
#include "support/FakeGameServer.h"
#include "ui/popup/PopupHooks.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/TextFixture.h"

namespace tavor::test {

// Adds a RectTransform to the new object; BuildCountingPopup relies on that when it fetches the
// one of the gauge's Fill.
inline engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name, &parent.transform());
    go->AddComponent<engine::RectTransform>();
    return go;
}
inline engine::Text* Label(engine::GameObject& parent, const std::string& name) {
    return Child(parent, name)->AddComponent<engine::Text>();
}
// The button's object also carries an Image marked as a raycast target, the part that a pointer
// press would hit.
inline engine::Button* ButtonOf(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* go = Child(parent, name);
    go->AddComponent<engine::Image>()->raycastTarget = true;
    return go->AddComponent<engine::Button>();
}

inline EventRewardItemInfo* MakeItemInfo(engine::GameObject& parent, int images) {
    engine::GameObject* go = Child(parent, "Item");
    auto* info = go->AddComponent<EventRewardItemInfo>();
    // Image i and quantity i are added together, so both lists have the same length and pair up by
    // index.
    for (int i = 0; i < images; ++i) {
        info->_rewardImages.emplace_back(Child(*go, "Image" + std::to_string(i))->AddComponent<engine::Image>());
        info->_quantityTexts.emplace_back(Label(*go, "Quantity" + std::to_string(i)));
    }
    return info;
}

// The popup of `Popup` with `slots` rows, the gauge 600 wide.
template <class Popup, class Row>
engine::GameObject* BuildCountingPopup(engine::Transform* parent, int slots, const CountingEventServices& services) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<Popup>(), parent);
    // Kept inactive while it is wired, so that the popup first becomes active with its fields,
    // rows and services in place. Activating it earlier could run its code on empty references.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<Popup>();
    popup->exitButton = ButtonOf(*go, "Exit");
    popup->_description = Label(*go, "Description");
    popup->_ingObj = Child(*go, "Ing");
    popup->_endObj = Child(*go, "End");
    popup->_remainTime = Label(*popup->_ingObj, "RemainTime");
    popup->_rewardRemainTime = Label(*popup->_endObj, "RewardRemainTime");
    popup->_detailText1 = Label(*go, "Detail");
    engine::GameObject* bar = Child(*go, "Gauge");
    popup->_progressBar = bar->AddComponent<engine::Slider>();
    popup->_progressFill = Child(*bar, "Fill")->template GetComponent<engine::RectTransform>();
    popup->_progressFill->sizeDelta.x = 600;
    popup->_progressDesc = Label(*go, "Count");
    popup->_lastRewardEffect = Child(*go, "LastEffect");
    popup->_normalColor = engine::Color::white();
    popup->_completedColor = engine::Color::black();
    for (int u = 0; u < slots; ++u) {
        engine::GameObject* rowObj = Child(*go, "Row" + std::to_string(u));
        auto* row = rowObj->AddComponent<Row>();
        row->_rewards.emplace_back(MakeItemInfo(*rowObj, 1));
        row->_conditions.emplace_back(Label(*rowObj, "Condition"));
        // The eight state objects of a row are separate but share the name State, so they can be
        // told apart only through the row's fields.
        for (auto* ref : {&row->_effect, &row->_rewardNormal, &row->_rewardCompleted, &row->_rewardReceived,
                          &row->_rewardNormalText, &row->_rewardCompletedText, &row->_rewardReceivedText,
                          &row->_receiveEffect}) {
            *ref = Child(*rowObj, "State");
        }
        row->_requestRewardButton = ButtonOf(*rowObj, "Receive");
        row->_tooltipToggleButton = ButtonOf(*rowObj, "Tooltip");
        popup->_rewards.emplace_back(row);
        popup->_rewardSteps.emplace_back(Label(*bar, "Step" + std::to_string(u)));
        // Separators stand between rows, so there is one fewer of each kind than there are rows: 3
        // slots give 2 back and 2 front ones.
        if (u + 1 < slots) {
            popup->_backSeparators.emplace_back(Child(*bar, "Back" + std::to_string(u)));
            popup->_frontSeparators.emplace_back(Child(*bar, "Front" + std::to_string(u)));
        }
    }
    popup->SetServices(services);
    go->SetActive(true);
    return go;
}

// The engine, the error text lookup and the popup hooks are shared by the whole process, so SetUp
// puts them in place and TearDown takes them out again. The rest are members, built anew for each
// test.
class CountingEventFixture : public ::testing::Test {
protected:
    // A negative power of two, so frame times add up without rounding: Step(16) is exactly one
    // second.
    static constexpr double kFrame = 1.0 / 16.0;
    static constexpr int kSlots = 3;

    void SetUp() override {
        // Done before anything is registered with the engine below, so nothing left over from an
        // earlier test mixes in.
        engine::Engine::ResetForTests();
        texts.texts = {{"EventCommonRemainTime", "{0}d {1}:{2}:{3}"},
                       {"EventCommonRewardRemainTime", "reward {0}d {1}:{2}:{3}"}};
        Error::SetTextLookup(&texts);
        // The screens' labels of "Popup_Event" show as "[label {0}]"; one
        // asked in another file shows as "<file>.<label>".
        for (const char* label : {"Event_StarCount", "Event_VirusCount", "EventCollectStarsDesc", "EventComplete",
                                  "EventCollectStarsDetail1", "EventCollectStarsEndDesc1", "EventVirusRemovalDetail1",
                                  "EventVirusRemovalEndDesc1", "EventCollectStarsRewardTooltip",
                                  "EventVirusRemovalRewardTooltip"}) {
            // The key is the file, a dot and the label: "Event_StarCount" is found under
            // "Popup_Event.Event_StarCount" and reads "[Event_StarCount {0}]" until its argument
            // is filled in.
            eventTexts.table["Popup_Event." + std::string(label)] = "[" + std::string(label) + " {0}]";
        }
        // What Install returns is kept in hooks until TearDown clears them. With these answers the
        // bundle loader counts as ready and no tutorial as running.
        hooks.push_back(PopupHooks::bundleLoaderReady.Install([] { return true; }));
        hooks.push_back(PopupHooks::tutorialRunning.Install([] { return false; }));
        registry.StartListen(server);
        stack = PopupManager::Inst();
        ASSERT_NE(stack, nullptr);
        const std::string folder(PopupManager::BuiltInPopupFolder);
        auto& resources = Eng().resources();
        // The builder reads slots when it is called and not here, so a test can change slots after
        // SetUp as long as it does so before opening a popup.
        resources.RegisterTemplate(folder + "PopupEventCollectStars", [this](engine::Transform* p) {
            return BuildCountingPopup<PopupEventCollectStars, EventRewardCollectStars>(p, slots, Services());
        });
        resources.RegisterTemplate(folder + "PopupEventVirusRemoval", [this](engine::Transform* p) {
            return BuildCountingPopup<PopupEventVirusRemoval, EventRewardVirusRemoval>(p, slots, Services());
        });
        resources.RegisterTemplate(folder + "PopupEventCollectStarsRewardTooltip", [this](engine::Transform* p) {
            auto* go = engine::GameObject::Create("PopupEventCollectStarsRewardTooltip", p);
            go->SetActive(false);
            go->AddComponent<engine::RectTransform>();
            auto* popup = go->AddComponent<PopupEventCollectStarsRewardTooltip>();
            popup->exitButton = ButtonOf(*go, "Exit");
            engine::GameObject* bubble = Child(*go, "Bubble");
            popup->_contents = &bubble->transform();
            // The message is a child of the bubble, so moving the contents moves the text with it.
            popup->_message = Label(*bubble, "Message");
            // The tooltip's click sound is not under test here.
            popup->SetServices({.sounds = NoSounds(), .texts = eventTexts});
            go->SetActive(true);
            return go;
        });
        Step();
    }
    void TearDown() override {
        hooks.clear();
        // Error was given a pointer to the member texts, which dies with the fixture, so the
        // pointer has to be withdrawn here.
        Error::SetTextLookup(nullptr);
        engine::Engine::ResetForTests();
    }

    static engine::Engine& Eng() { return engine::Engine::Instance(); }
    void Step(int n = 1) { Eng().RunFrames(n, kFrame); }

    CountingEventServices Services() {
        CountingEventServices s{.sounds = sounds, .texts = eventTexts, .clock = clock, .analytics = analytics};
        // Sends the popup's request to the real EventRequests and passes both callbacks on. It
        // captures the fixture, so it may be called only while the fixture lives.
        s.requestReward = [this](std::int32_t id, std::int32_t condition, std::function<void()> onReceived,
                                 std::function<void()> onClosed) {
            events.RequestEventReward(id, condition, std::move(onReceived), std::move(onClosed));
        };
        return s;
    }
    // Called from the initializer of events, so its body may read only members declared before
    // that one, as clock is. The reward lambda touches members declared later, but not until a
    // reward popup opens.
    EventRequests::Services RequestServices() {
        EventRequests::Services s{.indicator = NoBusyIndicator(), .clock = clock, .badges = NoNotificationBadges()};
        s.isLoggedIn = [] { return true; };
        s.openRewardPopup = [this](const std::vector<PuxEventRewardItem>& items, std::function<void()> onClosed) {
            rewardPopups.push_back(items);
            // Holds the callback of the latest reward popup only, while the items of every one are
            // kept in rewardPopups.
            closeRewardPopup = std::move(onClosed);
        };
        return s;
    }
    // A CollectStars event (or `type`) with the steps' conditions, each
    // worth `condition` coins.
    void List(std::int32_t id, const std::vector<int>& conditions, const char* type = "CollectStars") {
        // The condition is both the key and the amount: 5 and 10 give {"Rewards": {"5":
        // [{"ItemType": "Coin", "Amount": 5}], "10": [{"ItemType": "Coin", "Amount": 10}]}}. An
        // empty list gives an empty Rewards object.
        std::string details = R"({"Rewards": {)";
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            if (i) details += ", ";
            const std::string c = std::to_string(conditions[i]);
            details += "\"" + c + "\": [{\"ItemType\": \"Coin\", \"Amount\": " + c + "}]";
        }
        details += "}}";
        proto::OnGoingEventSig sig;
        *sig.add_eventinfos() = Info(id, type, details);
        server.Push(sig);
    }
    // received maps a step's condition to whether its reward was taken. A condition left out is
    // not written to the signal at all, which differs from sending false.
    void Progress(std::int32_t id, std::int32_t count, std::map<std::int32_t, bool> received = {}) {
        proto::EventProgressSig sig;
        auto* info = sig.add_eventinfos();
        info->set_eventid(id);
        info->set_progress(count);
        for (const auto& [c, taken] : received) (*info->mutable_rewardreceivedmap())[c] = taken;
        server.Push(sig);
    }
    // Opens the popup with a copy of the registry's context of class C.
    template <class Popup, class C>
    Popup* OpenPopup() {
        const C* context = registry.GetEventContext<C>();
        typename Popup::Args args;
        // With no such event in the registry the context stays unset and the popup is opened
        // without one. Otherwise the popup gets its own object, apart from the one the registry
        // holds.
        if (context != nullptr) args.Context = std::make_shared<C>(*context);
        stack->Open<Popup>(std::move(args), [this](PopupHandle&) { ++closes; }, true, POPUP_DEPTH::DEFAULT);
        // Opening may take several frames, so this steps until the popup is active, at most 20
        // times. The check below is not fatal, so after a failure the caller receives null.
        for (int i = 0; i < 20 && stack->GetActivePopup(PopupNameOf<Popup>()) == nullptr; ++i) Step();
        auto* popup = dynamic_cast<Popup*>(stack->GetActivePopup(PopupNameOf<Popup>()));
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    PopupEventCollectStars* OpenCollectStars() {
        return OpenPopup<PopupEventCollectStars, PuxEventCollectStarsContext>();
    }
    std::vector<int> BoxCodes() const {
        std::vector<int> codes;
        for (const auto& box : boxes.OpenBoxes()) codes.push_back(box->code);
        return codes;
    }
    // One character per row lets a test compare all rows at once: rows received, normal and hidden
    // give "RN-". Being hidden is looked at first, so such a row shows '-' whatever its state.
    static std::string States(const PopupEventCounting& popup) {
        std::string out;
        for (const auto& row : popup._rewards) {
            if (!row->gameObject().activeSelf()) {
                out += '-';
                continue;
            }
            switch (row->RewardState()) {
                case PuxEventRewardState::Normal: out += 'N'; break;
                case PuxEventRewardState::Completed: out += 'C'; break;
                case PuxEventRewardState::Received: out += 'R'; break;
                case PuxEventRewardState::None: out += '0'; break;
            }
        }
        return out;
    }

    // Declaration order matters from here on. master goes into myInfo, clock into registry, and
    // server, registry, myInfo and boxes into events, so each has to stand above its user;
    // destruction then runs the other way round.
    FakeGameServer server;
    RecordingClock clock{ServerTimeFromEpochMilliseconds(kStart + 1000)};
    GlobalMaster master{"/nonexistent/tavor-counting-event-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo myInfo{master, GlobalMyInfo::Services{}};
    RecordingSessionUi boxes;
    PuxEventManager registry{{.clock = clock}};
    EventRequests events{server, registry, myInfo, boxes, engine::Engine::Instance().tasks(), RequestServices()};
    MapErrorTexts texts;
    PopupManager* stack = nullptr;
    std::vector<engine::Subscription> hooks;
    RecordingSounds sounds;
    RecordingTexts eventTexts;
    std::vector<std::vector<PuxEventRewardItem>> rewardPopups;
    std::function<void()> closeRewardPopup;
    // Counts the close callbacks of popups opened through OpenPopup, so a test can tell one close
    // from two.
    int closes = 0;
    // (category, result, event, progress); all -1: a flush.
    RecordingAnalytics analytics;
    int slots = kSlots;
};

}  // namespace tavor::test
