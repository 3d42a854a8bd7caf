/*
 * Builds a lobby whose entry checks run against real stores while the clock, the server and the
 * notice SDK are in the test's hands. SetUp() creates the stores on that clock and server and then
 * passes them to the world through EntryServices(). A test changes the plain fields, lets time
 * pass with Step() or StepUntil(), and reads the outcome from the log, the popup stack and the
 * recorded calls. Most of the callbacks read those fields when they are called, so a change made
 * after SetUp() still counts. The stores are handed over as raw pointers, so they have to exist
 * before SetServices() is called.
 */
#pragma once
// The lobby controller over the real popup stack and the real notice,
// bonus-stage, red-dot and player-data stores: a recording notice-SDK
// binding, a scripted game server, a login-bonus popup stand-in that reports
// a reward, a bare stage-ready popup and the error box.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "GameBase.pb.h"
#include "Single.pb.h"
#include "app/player/GlobalMyInfo.h"
#include "app/stores/GlobalBonusStage.h"
#include "app/stores/GlobalDrestle.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "app/time/TimeHelper.h"
#include "engine/Debug.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "popups/loginbonus/LoginBonusResult.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "proto/rules/PuxEvent.h"
#include "rules/map/MapInfo.h"
#include "session/events/PuxEventContext.h"
#include "support/FakeGameServer.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/TextFixture.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "world/lobby/LobbyFixture.h"

namespace tavor::test {

// Stands in for the login-bonus popup, known to the stack by its name.
class PopupLoginBonus final : public PopupBase, public ILoginBonusResult {
public:
    // RewardSucceeded() reports whatever the test puts here; it stays false until then.
    bool rewarded = false;
    bool RewardSucceeded() const override { return rewarded; }
};
// Any shop: the background re-check waits while one is open.
class PopupShop final : public PopupBase {};

// Without further set-up a test gets highest stage 20, one free play left, a working network, a
// logged-in server and no login bonus.
class LobbyEntryChecksFixture : public LobbyFixture {
protected:
    // 2024-05-01 16:00:00 UTC; the daily reset is at 15:00 UTC.
    static constexpr std::int32_t kResetSecondOfDay = 15 * 3600;
    // Lower than the highest stage of 20 set in SetUp(); SetHighest(11) puts a test just under it.
    static constexpr std::int32_t kBonusMinLevel = 12;
    // Days are days of May 2024 in UTC. At(1, 16) is one hour past the daily reset, so the next
    // one falls on At(2, 15).
    static ServerTime At(int day, int hour, int minute = 0) {
        return ServerTime(std::chrono::sys_days{std::chrono::year{2024} / 5 / day}.time_since_epoch() +
                          std::chrono::hours(hour) + std::chrono::minutes(minute));
    }

    // The callback is kept here so that a test can let the SDK answer at a later moment, through
    // Answer().
    struct Channel {
        std::string placement;
        std::shared_ptr<GlobalDrestle::TriggerCallbackImpl> callback;
    };

    void SetUp() override {
        // Set before the base set-up, so that whatever is built from here on already sees the
        // fixed time.
        clock.now = At(1, 16);
        LobbyFixture::SetUp();
        platform::SetPreferences(prefs);
        Localization::Destroy();
        InstallBuiltInTextSet();
        // Only the address is handed over, so TearDown() takes it back before this member is gone.
        Error::SetTextLookup(&errorTexts);
        auto& resources = engine::Engine::Instance().resources();
        RegisterBoxTemplate<PopupMsgErrorBox>(resources);
        RegisterBare<PopupLoginBonus>();
        RegisterBare<PopupShop>();
        RegisterBare<PopupStageReady>();
        stack = PopupManager::Inst();
        ASSERT_NE(stack, nullptr);

        proto::MasterDataRes part;
        part.mutable_systembasedata()->set_countresetbasetime(kResetSecondOfDay);
        part.mutable_systembasedata()->set_bonusstageminlevel(kBonusMinLevel);
        master.SaveMaster(part);

        // Initialization succeeds within the call, so Init() below needs no frames. Opening a
        // channel only records it; nothing answers until the test does.
        GlobalDrestle::Services d;
        d.initialize = [](const std::string&, const std::string&, const std::string&, std::int32_t,
                          GlobalDrestle::InitCallback callback) { callback.onInitializeSuccess(); };
        d.openChannel = [this](const std::string& placement, const std::string&,
                               std::shared_ptr<GlobalDrestle::TriggerCallbackImpl> callback) {
            channels.push_back({placement, std::move(callback)});
        };
        d.gameLanguage = [] { return std::string("en"); };
        d.serverClock = [this] { return clock.now; };
        drestle = std::make_unique<GlobalDrestle>(std::move(d));
        drestle->Init(7);

        badges = std::make_unique<GlobalNotificationBadge>(server, [this](GlobalNotificationBadge::InquiryAnswer) {
            ++inquiryChecks;
        });
        GlobalBonusStage::Services b;
        // The stage is looked up at each call, so SetHighest() takes effect without rebuilding the
        // store.
        b.highestStageMainIndex = [this] { return std::optional<std::int32_t>(single.GetHighestStageMainIndex()); };
        bonusStage = std::make_unique<GlobalBonusStage>(server, master, std::move(b));
        GlobalMyInfo::Services m;
        m.serverClock = [this] { return clock.now; };
        myInfo = std::make_unique<GlobalMyInfo>(master, std::move(m));

        // Free plays left unless a test says otherwise.
        server.SetHandler([this](const FakeGameServer::SentMessage& request) {
            // Requests are told apart by their full type name, and whatever is not the bonus-stage
            // progress gets an empty badge answer. freeLimit is read when answering: with 0 plays
            // used, 1 leaves one free play and 0 leaves none.
            if (request.type == proto::BonusStageDailyProgressReq::descriptor()->full_name()) {
                proto::BonusStageDailyProgressRes res;
                res.mutable_admissioninfo()->set_systemfreelimit(freeLimit);
                res.mutable_admissioninfo()->set_currentfreecount(0);
                return FakeGameServer::Reply::Of(res);
            }
            return FakeGameServer::Reply::Of(proto::NotificationBadgeRes());
        });

        SetHighest(20);
        // EntryServices() copies the stores' raw pointers, so this has to follow their creation.
        world->SetServices(EntryServices());
        Frames(1);
    }
    void TearDown() override {
        // The stores go in reverse order of creation, while the server and master data they were
        // built on still exist.
        myInfo.reset();
        bonusStage.reset();
        badges.reset();
        drestle.reset();
        LobbyFixture::TearDown();
        // The text lookup, the texts and the preferences are shared beyond this fixture, so they
        // are cleared to keep them from reaching the next test.
        Error::SetTextLookup(nullptr);
        Localization::Destroy();
        platform::SetPreferences(nullptr);
    }

    // Registers a template that holds nothing but the component T, under the built-in popup folder
    // plus the popup's name. The stack finds it by that path, so it must be registered before the
    // popup is opened.
    template <class T>
    void RegisterBare() {
        engine::Engine::Instance().resources().RegisterTemplate(
            std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<T>(), [](engine::Transform* parent) {
                engine::GameObject* go = engine::GameObject::Create(PopupNameOf<T>(), parent);
                // The component is added while the object is inactive, so T is already in place
                // when the object becomes active.
                go->SetActive(false);
                go->AddComponent<T>();
                go->SetActive(true);
                return go;
            });
    }

    // Starts from the base fixture's services and replaces only what the entry checks need, so the
    // other services behave as in the plain lobby fixture.
    LobbyWorld::Services EntryServices() {
        LobbyWorld::Services s = WorldServices();

        s.targetResetTime = [this](ServerTime time) { return myInfo->GetTargetResetTime(time); };
        // Only the flag-5 stage can have a beginning here, and only once flag5Begin is set; other
        // ids get no value.
        s.tutorialBeginMainIndex = [this](std::int32_t id) -> std::optional<std::int32_t> {
            if (id == LobbyWorld::kFlag5Stage) return flag5Begin;
            return std::nullopt;
        };
        // Without an offer both pointers keep their defaults. With one they point at the fixture's
        // own members, so later edits to loginEvent or loginContext are seen through them.
        s.loginBonusContext = [this] {
            LobbyWorld::LoginBonusEvent e;
            if (hasLoginBonus) {
                e.context = &loginContext;
                e.event = &loginEvent;
            }
            return e;
        };
        s.showMailBoxTrail = [this](float waitTime, float animTime) { trails.emplace_back(waitTime, animTime); };
        // Counts the questions, whatever the answer, so a test can tell that a re-check took place
        // even while the server is logged out.
        s.isServerLoggedIn = [this] {
            ++backgroundRechecks;
            return serverLoggedIn;
        };
        s.isNetworkAvailable = [this] { return networkAvailable; };
        s.drestle = drestle.get();
        s.bonusStage = bonusStage.get();
        s.notificationBadge = badges.get();
        s.master = &master;
        return s;
    }

    // Puts a new stage object in place instead of changing the old one; apart from mainIndex its
    // fields keep their defaults.
    void SetHighest(std::int32_t mainIndex) {
        auto stage = std::make_shared<SingleGameInfo::StageData>();
        stage->mainIndex = mainIndex;
        single.highestStage = stage;
    }
    // A login-bonus event open around `now`, with `stamps` of 7 taken.
    void OfferLoginBonus(std::int32_t stamps = 2) {
        hasLoginBonus = true;
        flag5Begin = 5;
        // This replaces the whole list, so a test that wants other cleared tutorials has to add
        // them after this call.
        clearedTutorials = {LobbyWorld::kDemoMultiOpen, LobbyWorld::kDemoBonusStage};
        loginEvent.EventId = 31;
        loginEvent.MaxStampCount = 7;
        // The times are milliseconds since the epoch. The event runs from 1 to 20 May and closes
        // on the 21st, so the fixture's clock, 1 May 16:00, lies inside it.
        loginEvent.StartTime(std::chrono::duration_cast<std::chrono::milliseconds>(At(1, 0).time_since_epoch()).count());
        loginEvent.EndTime(std::chrono::duration_cast<std::chrono::milliseconds>(At(20, 0).time_since_epoch()).count());
        loginEvent.CloseTime(std::chrono::duration_cast<std::chrono::milliseconds>(At(21, 0).time_since_epoch()).count());
        // The id matches the event's. With the default of 2 stamps five of the seven are still
        // open; passing 7 gives a full card.
        loginContext.EventId = 31;
        loginContext.Progress = stamps;
    }
    // The bonus stage's map known to the master data.
    void AddBonusStageMap() {
        auto map = std::make_shared<MapInfo>();
        map->id = GlobalBonusStage::kMapId;
        map->mapType = proto::GAME_MAP_TYPE_BONUS_STAGE;
        bonusMap = map;
        // The reader ignores the bytes and returns this one map, so the content of mapdata does
        // not matter. It is installed before the part is saved so that it is there whenever the
        // entry is read.
        master.SetStageMapReader([map](std::span<const std::uint8_t>) -> std::shared_ptr<const MapInfo> { return map; });
        proto::MasterDataRes part;
        (*part.mutable_mapbasedata())[GlobalBonusStage::kMapId].set_mapdata(GlobalBonusStage::kMapId);
        master.SaveMaster(part);
    }

    // Frames of 0.1 s; the server answers what came in before each.
    void Step(int frames = 1) {
        // Answers come before the frame, so a request sent during one step is answered at the
        // start of the next. Step(10) covers one second.
        for (int i = 0; i < frames; ++i) {
            server.AnswerAll();
            Frames(1, 0.1);
        }
    }
    // Steps until `done` holds; fails at the bound.
    void StepUntil(const std::function<bool()>& done, int maxFrames = 300) {
        // The condition is tested before each step, so one that already holds costs no frame; the
        // default bound is 30 s of game time. A failed ASSERT leaves only this helper, and the
        // calling test runs on.
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        ASSERT_TRUE(done()) << "not reached within " << maxFrames << " frames";
    }

    // Compares the whole text, so a part of a line does not count as a match.
    bool Logged(const std::string& text) const {
        for (const auto& entry : engine::Debug::Entries())
            if (entry.text == text) return true;
        return false;
    }
    // The lobby's own log lines, in order.
    std::vector<std::string> LobbyLog() const {
        // The prefix also fits "lobby: entry checks done", so that closing line is part of the
        // list. rfind() from position 0 matches only at the start of the text.
        std::vector<std::string> out;
        for (const auto& entry : engine::Debug::Entries())
            if (entry.text.rfind("lobby: entry check", 0) == 0) out.push_back(entry.text);
        return out;
    }
    // Stays true for as long as the line is in the log, so it cannot tell a second run from the
    // first.
    bool ChecksDone() const { return Logged("lobby: entry checks done"); }
    PopupLoginBonus* LoginPopup() const { return stack->GetActivePopup<PopupLoginBonus>(); }
    void CloseTop(std::any result) {
        auto handle = stack->GetCurrentPopupHandle();
        ASSERT_NE(handle, nullptr);
        // The result travels as std::any, which is read back by its exact type: an int passed in
        // place of an enum value would not be recognized.
        stack->Close(handle->Popup.Get(), std::move(result));
    }
    std::vector<std::string> Placements() const {
        std::vector<std::string> out;
        for (const auto& c : channels) out.push_back(c.placement);
        return out;
    }
    // The SDK answers the last opened channel.
    void Answer(GlobalDrestle::EResultCode result) {
        // Stops before back() is called on an empty list when no channel has been opened.
        ASSERT_FALSE(channels.empty());
        auto& callback = *channels.back().callback;
        // A failure goes through the error callback, the rest through the message callback: Shown
        // with its own code, other results with 2. The channel stays in the list, so it can be
        // answered again.
        if (result == GlobalDrestle::EResultCode::Failed) {
            callback.onTriggerError(1, "failed");
        } else {
            callback.onTriggerMessage(result == GlobalDrestle::EResultCode::Shown ? GlobalDrestle::ShownMessageCode : 2,
                                      "");
        }
    }
    // One inner list for each badge request, in sending order; other messages are skipped, and a
    // request without types gives an empty list.
    std::vector<std::vector<int>> BadgeRequests() const {
        std::vector<std::vector<int>> out;
        for (const auto& sent : server.Sent()) {
            if (auto req = sent.As<proto::NotificationBadgeReq>()) {
                std::vector<int> types;
                for (int t : req->notificationtype()) types.push_back(t);
                out.push_back(types);
            }
        }
        return out;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
    MapErrorTexts errorTexts;
    PopupManager* stack = nullptr;
    FakeGameServer server;
    std::unique_ptr<GlobalDrestle> drestle;
    std::unique_ptr<GlobalNotificationBadge> badges;
    std::unique_ptr<GlobalBonusStage> bonusStage;
    std::unique_ptr<GlobalMyInfo> myInfo;
    std::shared_ptr<MapInfo> bonusMap;


    std::vector<Channel> channels;
    // An alias of the base fixture's list, not a copy, so changes made here are what the lobby's
    // tutorial queries work with.
    std::vector<std::int32_t>& clearedTutorials = tutorials.clearedInLoginTable;
    std::optional<std::int32_t> flag5Begin;
    bool hasLoginBonus = false;
    PuxEventLoginBonus loginEvent;
    PuxEventLoginBonusContext loginContext;
    // Each entry is the wait time followed by the animation time of one mailbox trail.
    std::vector<std::pair<float, float>> trails;
    bool serverLoggedIn = true;
    bool networkAvailable = true;
    int inquiryChecks = 0;
    std::int32_t freeLimit = 1;
};

}  // namespace tavor::test
