/*
 * Shows the progress panel through the real UI manager and drives it from outside. SetUp resets
 * the engine, builds the request object, registers the root canvas and the panel as prototypes,
 * and then fetches the manager. The panel's services record calls and keep callbacks for the test,
 * except collecting a main reward, which runs through EventRequests to the fake server and ends in
 * a recorded reward popup. ShowWith carries the usual path: show, a frame, the world's answer, two
 * more frames.
 */
#pragma once
// A fresh engine with the UI manager's root canvas and the event world's
// progress panel as its overlay template (bars, effect rectangles, an icon
// template with its three looks, detail canvas and item template), the
// panel's services over a scripted world and admission lookup, and main
// rewards collected through the real event requests over a fake server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "roles/Sounds.h"
#include "session/SessionUi.h"
#include "session/events/EventRequests.h"
#include "session/events/PuxEventManager.h"
#include "support/FakeGameServer.h"
#include "ui/v2/UIManager.h"
#include "world/event/astrine/AstrineEventProgressInfo.h"

namespace tavor::test {

inline constexpr std::int64_t kPanelNowMs = 1'700'000'000'000;

class ProgressPanelFixture : public ::testing::Test {
public:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        // Takes the engine's task runner, so it is built after the reset above and released in
        // TearDown before the next one.
        events = std::make_unique<EventRequests>(server, registry, myInfo, boxes, engine::Engine::Instance().tasks(),
                                                 EventServices());
        auto& resources = engine::Engine::Instance().resources();
        auto& root = resources.CreatePrototype("UI.V2/UIRootCanvas");
        root.AddComponent<engine::Canvas>()->sortingOrder = 70;
        auto* canvas = root.AddComponent<UIRootCanvas>();
        canvas->_uiCamera = engine::GameObject::Create("Camera", &root.transform())->AddComponent<engine::Camera>();
        canvas->_blocker = engine::GameObject::Create("Blocker", &root.transform());
        // Registered before the manager is fetched, so that the canvas and the panel can be found
        // when it looks for them.
        BuildPanel(resources.CreatePrototype("UI.V2/AstrineEventProgressInfo"));
        manager = UIManager::Inst();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        events.reset();
        engine::Engine::ResetForTests();
    }

    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
        return engine::GameObject::Create(name, &parent.transform());
    }
    template <class T>
    static T* Part(engine::GameObject& parent, const std::string& name) {
        engine::GameObject* go = Child(parent, name);
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<T>();
    }

    void BuildPanel(engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        auto* panel = root.AddComponent<AstrineEventProgressInfo>();
        panel->_eventRemainings = Part<engine::Text>(root, "Remaining");
        panel->_progressMainStarPiece = Part<engine::Image>(root, "MainBar");
        // Bar and effect get the same size, 400 by 20, so positions on them can be worked out in a
        // test without a layout pass.
        panel->_progressMainStarPiece->gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {400, 20};
        panel->_progressBonusStarPiece = Part<engine::Image>(root, "BonusBar");
        panel->_progressEffectBar = Part<engine::RectTransform>(root, "EffectBar");
        // Child of the main bar rather than of the root, so its position is relative to the bar.
        panel->_progressEffect = Part<engine::RectTransform>(panel->_progressMainStarPiece->gameObject(), "Effect");
        panel->_progressEffect->sizeDelta = {400, 20};
        panel->_informationButton = Part<engine::Button>(root, "Information");
        panel->_bonusRewardButton = Part<engine::Button>(root, "BonusReward");
        panel->_rewardIconContainer = &Child(root, "Icons")->transform();

        // Hangs beside the icon container, not in it, so the template is not among the container's
        // children.
        engine::GameObject* iconObj = Child(root, "RewardIcon");
        iconObj->AddComponent<engine::RectTransform>();
        auto* icon = iconObj->AddComponent<MainStarPieceRewardIconController>();
        icon->_button = iconObj->AddComponent<engine::Button>();
        icon->_countForReward = Part<engine::Text>(*iconObj, "Count");
        icon->_off = Child(*iconObj, "Off");
        icon->_on = Child(*iconObj, "On");
        icon->_checked = Child(*iconObj, "Checked");
        engine::GameObject* detail = Child(*iconObj, "Detail");
        icon->_detail = detail->AddComponent<engine::Canvas>();
        icon->_openDetailAnimation = detail->AddComponent<engine::Animation>();
        // Off before the clip is set, so the detail does not open by itself.
        icon->_openDetailAnimation->playAutomatically = false;
        icon->_openDetailAnimation->SetClip({"Open", 0.3, false});
        icon->_rewardItemContainer = &Child(*detail, "Items")->transform();
        engine::GameObject* itemObj = Child(*detail, "Item");
        itemObj->AddComponent<engine::RectTransform>();
        auto* item = itemObj->AddComponent<MainStarPieceRewardItemController>();
        item->_itemIcon = Part<engine::Image>(*itemObj, "Icon");
        item->_count = Part<engine::Text>(*itemObj, "Count");
        item->_countBg = Part<engine::RectTransform>(*itemObj, "CountBg");
        item->_tween = itemObj->AddComponent<engine::TweenScale>();
        // The item does not scale until code enables this.
        item->_tween->SetEnabled(false);
        item->_itemSprites = {engine::Sprite::Create("ITEM_CODE_ONE_BLOCK_DEL"), engine::Sprite::Create("ITEM_CODE_SHELL")};
        // This is the origin for copies, inactive so that it is not drawn itself.
        itemObj->SetActive(false);
        icon->_itemOrigin = item;
        panel->_rewardIconOrigin = icon;
        panel->SetServices(Services());
    }

    AstrineEventProgressInfo::Services Services() {
        AstrineEventProgressInfo::Services s{.sounds = sounds, .clock = clock};
        s.getEventInfo = [this](AstrineEventProgressInfo::EventInfoCallback onInfo) {
            // False means that there is no world to ask: the callback is dropped and no ask is
            // recorded.
            if (!worldUp) return false;
            infoAsks.push_back(std::move(onInfo));
            return true;
        };
        s.getAdmissionInfo = [this](const std::string& id,
                                    std::function<void(const AstrineEventProgressInfo::AdmissionRecord&)> onRecord) {
            admissionIds.push_back(id);
            // A match is answered inside the call. Another id gets no answer and leaves
            // `admissionRequesting` true until the test sets it back. `record` must not be null,
            // as its id is read first.
            if (id == record->eventid()) {
                onRecord(record);
            } else {
                admissionRequesting = true;
            }
        };
        s.isAdmissionRequesting = [this] { return admissionRequesting; };
        // Captures the fixture and reads `events` at call time, so it must not run after TearDown
        // has released it.
        s.receiveMainReward = [this](const proto::StarPieceReward& reward, std::function<void()> onReceived) {
            events->ReceiveMainStarPieceReward(reward, std::move(onReceived));
        };
        s.worldId = [this] { return worldId; };
        s.openHint = [this](const std::string& id) { hints.push_back(id); };
        // The popup is not opened; calling closeBonus later plays its closing and hands the panel
        // new progress by pointer.
        s.openBonusReward = [this](const AstrineEventProgressInfo::BonusRewardArgs& args,
                                   std::function<void(const proto::RichEventInfoRes*)> onClosed) {
            bonusOpened.push_back(args);
            closeBonus = std::move(onClosed);
        };
        return s;
    }

    EventRequests::Services EventServices() {
        EventRequests::Services s{.indicator = NoBusyIndicator(), .clock = clock, .badges = NoNotificationBadges()};
        s.isLoggedIn = [] { return true; };
        // Items shown are noted per popup; closeRewardPopup holds the callback of the latest one.
        s.openRewardPopup = [this](const std::vector<PuxEventRewardItem>& items, std::function<void()> onClosed) {
            rewardPopups.push_back(items);
            closeRewardPopup = std::move(onClosed);
        };
        return s;
    }
    GlobalMyInfo::Services MyInfoServices() {
        GlobalMyInfo::Services s;
        // A fixed value: time does not pass for myInfo, however many frames run.
        s.unscaledTime = [] { return 10.0; };
        return s;
    }

    // Closes one hour after it finishes. The default of 6'311'000 ms leaves 1 hour, 45 minutes and
    // 11 seconds.
    static std::shared_ptr<const proto::RichEventAdmissionInfo> Record(std::int64_t finishAfterMs) {
        auto r = std::make_shared<proto::RichEventAdmissionInfo>();
        r->set_eventid("AstrineEvent");
        r->set_finishat(kPanelNowMs + finishAfterMs);
        r->set_closeat(kPanelNowMs + finishAfterMs + 3'600'000);
        return r;
    }

    // Main rewards at 10, 30 and 50 (the first received), 30 pieces, bonus
    // 3 of 5 with a next reward at 8.
    static proto::RichEventInfoRes Info(const std::string& eventId = "AstrineEvent") {
        // With 30 pieces the three main rewards cover the cases: 10 reached and received, 30 just
        // reached but not received, 50 out of reach. Quantities are ten times the condition, 100,
        // 300 and 500, so a reward can be told by its count.
        proto::RichEventInfoRes info;
        info.set_eventid(eventId);
        info.set_currentusermainstarpiece(30);
        for (int condition : {10, 30, 50}) {
            auto* reward = info.add_mainstarpiecerewardlist();
            reward->set_rewardcondition(condition);
            reward->set_received(condition == 10);
            auto* coins = reward->add_itemdatalist();
            coins->set_itemtype(proto::ITEM_TYPE_COIN);
            coins->set_itemid(proto::ITEM_CODE_MONEY);
            coins->set_quantity(condition * 10);
        }
        info.set_currentuserbonusstarpiece(3);
        info.add_bonusstarpiecerewardlist()->set_rewardcondition(5);
        info.add_bonusstarpiecerewardlist()->set_rewardcondition(8);
        return info;
    }

    static void Frame(double dt = 1.0 / 60) { engine::Engine::Instance().RunFrames(1, dt); }
    static void Frames(int n, double dt = 1.0 / 60) { engine::Engine::Instance().RunFrames(n, dt); }

    // Shows the panel and answers the world's event-info ask with `info`.
    AstrineEventProgressInfo* ShowWith(const proto::RichEventInfoRes& info) {
        // Returns early with the panel unfilled when nothing was asked, as with `worldUp` false.
        // Answers the latest ask, which stays in the list, so the list's size keeps counting asks.
        manager->ShowUI<AstrineEventProgressInfo>();
        AstrineEventProgressInfo* panel = Panel();
        if (panel == nullptr) return nullptr;
        Frame();
        if (infoAsks.empty()) return panel;
        infoAsks.back()(info);
        Frames(2);
        return panel;
    }
    AstrineEventProgressInfo* Panel() const { return manager->GetUI<AstrineEventProgressInfo>(); }
    // Skips icons that are gone or inactive, so states line up with the icons in view and not with
    // RewardIcons() by index. Needs the panel to be up.
    std::vector<MainStarPieceRewardIconController::State> States() const {
        std::vector<MainStarPieceRewardIconController::State> out;
        for (const auto& icon : Panel()->RewardIcons()) {
            if (icon && icon->gameObject().activeSelf()) out.push_back(icon->state());
        }
        return out;
    }

    UIManager* manager = nullptr;
    RecordingClock clock{ServerTimeFromEpochMilliseconds(kPanelNowMs)};
    std::shared_ptr<const proto::RichEventAdmissionInfo> record = Record(6'311'000);
    bool worldUp = true;
    bool admissionRequesting = false;
    std::string worldId = "AstrineEventWorld";
    std::vector<AstrineEventProgressInfo::EventInfoCallback> infoAsks;
    std::vector<std::string> admissionIds;
    std::vector<std::string> hints;
    std::vector<AstrineEventProgressInfo::BonusRewardArgs> bonusOpened;
    std::function<void(const proto::RichEventInfoRes*)> closeBonus;
    RecordingSounds sounds;
    std::vector<std::vector<PuxEventRewardItem>> rewardPopups;
    std::function<void()> closeRewardPopup;

    // From here the order matters: members are built top down and destroyed bottom up. myInfo
    // takes master, and `events` takes server, registry, myInfo and boxes, so what is used is
    // declared before its user.
    FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-progress-panel", [] { return std::optional<std::string>(); }};
    GlobalMyInfo myInfo{master, MyInfoServices()};
    RecordingSessionUi boxes;
    PuxEventManager registry{{.clock = clock}};
    std::unique_ptr<EventRequests> events;
};

}  // namespace tavor::test
