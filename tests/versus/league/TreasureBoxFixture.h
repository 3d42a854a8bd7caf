/*
 * Runs the box view and the pick view together on a frame clock that the test moves by hand, so
 * requests, answers and waits happen at chosen moments. `SetUp` wires both views to the same play
 * info, player data, master data and request object; a test then runs frames, answers what was
 * sent and reads the views' objects. Callbacks for the reset confirmation and the key trails are
 * stored until the test calls them. Flags such as `sale` and `online` are read at each call, so a
 * test may change them at any time.
 */
#pragma once
// The league treasure box and its pick built by hand over a scripted game
// server: the box view with its groups, the pick with nine positions and a
// slot template, the box requests with the real player data, master data,
// purchase manager and recorded boxes, and every other service recorded.
// The server clock is `now` (epoch milliseconds) and moves with `Frames`.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/values/TextFormat.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"
#include "roles/Sounds.h"
#include "session/SessionUi.h"
#include "session/shop/PurchaseManager.h"
#include "support/FakeGameServer.h"
#include "versus/league/PuxmTreasureBox.h"
#include "versus/league/PuxmTreasureBoxReward.h"

namespace tavor::test {

// A fixed start makes end times and countdown texts the same on every run, whatever the machine's
// clock says.
inline constexpr std::int64_t kBoxNow = 1'700'000'000'000;
// A frame length a binary fraction holds exactly.
inline constexpr double kBoxFrame = 1.0 / 64.0;

// A key trail the box asked for. `arrived` is kept uncalled, so a test can land each key when it
// wants and look at the box in between.
struct BoxTrail {
    Effect_Particle_Type type;
    float wait;
    float flight;
    std::function<void()> arrived;
};

class TreasureBoxFixture : public ::testing::Test {
protected:
    using Reply = FakeGameServer::Reply;

    void SetUp() override {
        // The engine is one instance for the whole process, so anything an earlier test left in it
        // has to go before the first object is created.
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        // The store goes in before the play info is created, so code that runs from here on reads
        // and writes this test's own preferences.
        platform::SetPreferences(prefs);
        play = std::make_unique<GlobalPlayInfo>(server);
        play->InitData();
        auto& e = engine::Engine::Instance();
        root = e.CreateObject("Box");
        box = root->AddComponent<PuxmTreasureBox>();
        box->imgBox = engine::Ref<LeagueBox>(Child("imgBox")->AddComponent<LeagueBox>());
        box->imgKey = Img("imgKey");
        box->imgBoxGauge = Img("imgBoxGauge");
        box->textKeyCount = Txt("textKeyCount");
        box->objGuageRoot = Obj("objGuageRoot");
        box->objOpenState = Obj("objOpenState");
        box->objRunningState = Obj("objRunningState");
        box->btnOpenBox = Btn("btnOpenBox");
        box->trEffctTrailStart = engine::Ref<engine::Transform>(&Child("trail")->transform());
        box->objNoTouchPanel = Obj("objNoTouchPanel");
        box->animBox = engine::Ref<engine::Animator>(Child("anim")->AddComponent<engine::Animator>());
        box->btnBoxRewradInfo = Btn("btnInfo");
        box->objEventCooltime = Obj("objEventCooltime");
        box->txtEventCooltime = Txt("txtEventCooltime");
        box->objNormalCooltime = Obj("objNormalCooltime");
        box->txtNormalCooltime = Txt("txtNormalCooltime");
        box->objNormalCost = Obj("objNormalCost");
        box->btnNormalCost = Btn("btnNormalCost");
        box->txtNormalCost = Txt("txtNormalCost");
        box->objUnableCost = Obj("objUnableCost");
        box->txtUnableCost = Txt("txtUnableCost");
        box->objSaleCost = Obj("objSaleCost");
        box->btnSaleCost = Btn("btnSaleCost");
        box->txtSaleSaleCost = Txt("txtSaleSaleCost");
        box->objUnableSaleCost = Obj("objUnableSaleCost");
        // `BuildPick` sets `pick`, so it has to run before the box is given its reference to it.
        BuildPick();
        box->boxReward = engine::Ref<PuxmTreasureBoxReward>(pick);
        // These lambdas capture the fixture, not the values, so setting `sale` after `SetUp` still
        // changes the answer.
        LeagueBoxRequests::Services rs{.clock = serverClock};
        rs.resetDiscountOpen = [this] { return sale; };
        rs.trackResetDiamonds = [this](std::int32_t, std::int32_t) { ++resetsTracked; };
        rs.trackOpening = [this](std::int32_t keys) { openingsTracked.push_back(keys); };
        rs.trackRewards = [this](const std::vector<proto::RewardData>& rewards) {
            for (const auto& r : rewards) rewardsTracked.push_back(r.idx());
        };
        // The box has its turn with `rs` before the requests are built from it. After the next
        // line, later changes to this local have no sure way into the requests.
        box->BindRequestHooks(rs);
        box->SetRequests(std::make_unique<LeagueBoxRequests>(server, myInfo, master, purchases, boxes, rs));
        box->SetServices(BoxServices());
        // `PickServices` takes the request object from the box, so this has to come after
        // `SetRequests`; earlier, the pick would not get the object created above.
        pick->SetServices(PickServices());
    }
    void TearDown() override {
        // The views hold pointers to the fixture's members. `TearDown` runs before those members
        // are destroyed, so the engine is cleared while they still exist.
        engine::Engine::ResetForTests();
        platform::SetPreferences(nullptr);
    }

    // The server clock: the start plus the engine's time.
    std::int64_t Now() const {
        // After 64 frames the engine is at 1.0 seconds and the result is the start plus 1,000.
        // Fractions of a millisecond are cut: three frames are 46.875 ms and count as 46.
        return kBoxNow + static_cast<std::int64_t>(engine::Engine::Instance().time().time() * 1000.0);
    }
    static void Frames(int n) { engine::Engine::Instance().RunFrames(n, kBoxFrame); }
    // Adding 0.5 rounds to the nearest whole frame: 0.9 seconds are 57.6 frames and run as 58.
    // Without it the cast would cut to 57 and stop short of the time asked for.
    static void Seconds(double s) { Frames(static_cast<int>(s / kBoxFrame + 0.5)); }

    // An `end` of 0 stands for no cool-down. `pending` marks an opening whose reward is still
    // waiting, which lets the box open without full keys.
    static proto::LeagueBoxRewardTimeRes1_2 State(std::int64_t end, std::int32_t keys, std::int32_t max,
                                                  bool pending = false) {
        proto::LeagueBoxRewardTimeRes1_2 state;
        state.set_boxcooltimeendtime(end);
        state.set_currentleaguekey(keys);
        state.set_leagekeymax(max);
        state.set_openboxreward(pending);
        return state;
    }
    static proto::RewardData Reward(std::int32_t idx, proto::ItemType type, std::int32_t id, std::int32_t count = 1) {
        proto::RewardData reward;
        reward.set_idx(idx);
        reward.set_itemtype(type);
        reward.set_itemid(id);
        reward.set_quantity(count);
        return reward;
    }
    // A count other than one fails here, at the cause, and not in some later check of the view. An
    // ASSERT in a helper ends only the helper, so the calling test goes on after the failure.
    void Push(const proto::LeagueBoxRewardTimeRes1_2& state) { ASSERT_EQ(server.Push(state), 1u); }
    std::size_t StateAsks() const {
        std::size_t n = 0;
        // State asks are sent one way, so `PendingRequests` does not include them. The count
        // covers the whole test, so the ask from the start is part of it.
        for (const auto& sent : server.OneWay()) n += sent.As<proto::LeagueBoxRewardTimeReq>() ? 1 : 0;
        return n;
    }
    // Starts the views (the first frame) and answers the first state ask.
    void StartWith(const proto::LeagueBoxRewardTimeRes1_2& state) {
        // The argument was built before these three frames, so an end computed from `Now()` is
        // about 47 ms closer when the state arrives.
        Frames(3);
        ASSERT_EQ(StateAsks(), 1u);
        Push(state);
    }
    // The switch comes from the master data and not from the state, so tests call this before they
    // send a state with a reset offer.
    void EnableResets() {
        proto::MasterDataRes part;
        part.mutable_systembasedata()->set_leagueboxcooltimeresetenable(true);
        master.SaveMaster(part);
    }

    // Only the object's own flag counts: an object under a hidden parent still reads as shown. An
    // unset reference reads as hidden.
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
    static const std::string& TextOf(const engine::Ref<engine::Text>& text) { return text->text; }

    // Without a parent the object goes under `root`, so `root` has to exist by then. The engine
    // creates the object and callers get a plain pointer.
    engine::GameObject* Child(const char* name, engine::GameObject* parent = nullptr) {
        return engine::Engine::Instance().CreateObject(name, &(parent ? parent : root)->transform());
    }
    engine::Ref<engine::GameObject> Obj(const char* name, engine::GameObject* parent = nullptr) {
        return engine::Ref<engine::GameObject>(Child(name, parent));
    }
    engine::Ref<engine::Image> Img(const char* name, engine::GameObject* parent = nullptr) {
        return engine::Ref<engine::Image>(Child(name, parent)->AddComponent<engine::Image>());
    }
    engine::Ref<engine::Text> Txt(const char* name, engine::GameObject* parent = nullptr) {
        return engine::Ref<engine::Text>(Child(name, parent)->AddComponent<engine::Text>());
    }
    engine::Ref<engine::Button> Btn(const char* name, engine::GameObject* parent = nullptr) {
        return engine::Ref<engine::Button>(Child(name, parent)->AddComponent<engine::Button>());
    }

    void BuildPick() {
        engine::GameObject* object = Child("Pick");
        pick = object->AddComponent<PuxmTreasureBoxReward>();
        // Both position lists grow together, so index i in each belongs to the same box.
        for (int i = 0; i < 9; ++i) {
            pick->trItem.emplace_back(&Child("item", object)->transform());
            pick->trBoxItem.emplace_back(&Child("boxItem", object)->transform());
        }
        pick->objBtn = Obj("objBtn", object);
        // OK hangs under `objBtn`, so hiding that group takes the button away with it.
        pick->btnOk = Btn("btnOk", pick->objBtn.Get());
        pick->textSelect = Txt("textSelect", object);
        pick->objNotouchPanel = Obj("objNotouchPanel", object);
        pick->animReward = engine::Ref<engine::Animator>(Child("animReward", object)->AddComponent<engine::Animator>());
        engine::GameObject* slotObject = Child("Slot", object);
        // The template is only a pattern for the boxes, so it starts hidden and does not show up
        // as a tenth one.
        slotObject->SetActive(false);
        auto* slot = slotObject->AddComponent<PuxmTreasureBoxRewardItem>();
        slot->objItem = Obj("objItem", slotObject);
        slot->imgItem = Img("imgItem", slot->objItem.Get());
        slot->imgCharacter = Img("imgCharacter", slot->objItem.Get());
        slot->textItemCount = Txt("textItemCount", slot->objItem.Get());
        slot->getItem = Obj("getItem", slot->objItem.Get());
        slot->getLosingItem = Obj("getLosingItem", slot->objItem.Get());
        // The icon button hangs directly under the slot, outside the face-up group and the box
        // group, so hiding either of them leaves it in place for a tap on a shown medal.
        slot->btnItemIcon = Btn("btnItemIcon", slotObject);
        slot->objBox = Obj("objBox", slotObject);
        // The box button, its picture and the reward marks all sit under `objBox` and disappear
        // with it, while `objReward` can be switched on its own.
        slot->btnBox = Btn("btnBox", slot->objBox.Get());
        slot->imgBox = engine::Ref<LeagueBox>(Child("imgBox", slot->objBox.Get())->AddComponent<LeagueBox>());
        slot->objReward = Obj("objReward", slot->objBox.Get());
        slot->imgBoxItem = Img("imgBoxItem", slot->objReward.Get());
        slot->imgBoxCharacter = Img("imgBoxCharacter", slot->objReward.Get());
        slot->textBoxItemCount = Txt("textBoxItemCount", slot->objReward.Get());
        slot->getItem_WithBox = Obj("getItem_WithBox", slot->objBox.Get());
        slot->getLosingItem_WithBox = Obj("getLosingItem_WithBox", slot->objBox.Get());
        PuxmTreasureBoxRewardItem::Services ss{.sounds = sounds};
        ss.myInfo = &myInfo;
        ss.master = &master;
        slot->SetServices(ss);
        pick->itemTemplate = engine::Ref<PuxmTreasureBoxRewardItem>(slot);
        // The pick is hidden last, once its parts are wired, and stays so until an opening is
        // answered.
        object->SetActive(false);
    }

    PuxmTreasureBox::Services BoxServices() {
        PuxmTreasureBox::Services s{.sounds = sounds, .indicator = boxIndicator, .relogin = reloginFlag};
        s.play = play.get();
        s.myInfo = &myInfo;
        s.master = &master;
        s.isOnline = [this] { return online; };
        // Only the newest callback is kept, so `closeConfirm` answers the last confirmation
        // opened, while `confirms` keeps the arguments of each one.
        s.openResetConfirm = [this](const PuxmTreasureBox::ResetConfirmArgs& args, std::function<void(bool)> closed) {
            confirms.push_back(args);
            closeConfirm = std::move(closed);
        };
        // Start, target and the last number are ignored; only the type and the timing are
        // recorded.
        s.showTrail = [this](Effect_Particle_Type type, engine::Vector3, engine::Vector3, float wait, float flight,
                             float, std::function<void()> arrived) {
            trails.push_back({type, wait, flight, std::move(arrived)});
        };
        s.showParticle = [this](Effect_Particle_Type type, engine::Vector3) { particles.push_back(type); };
        return s;
    }

    PuxmTreasureBoxReward::Services PickServices() {
        PuxmTreasureBoxReward::Services s{.sounds = sounds, .indicator = pickIndicator, .player = player};
        s.play = play.get();
        s.myInfo = &myInfo;
        s.master = &master;
        s.requests = box->Requests();
        // No shuffle: previews and slots keep their order.
        s.shuffleRewards = [](std::vector<proto::RewardData>*) {};
        // Reversing gives an order that differs from the original yet is known beforehand, so a
        // test can name the box a granted reward lands on.
        s.shuffleSlots = [this](std::vector<std::int32_t>* slots) {
            if (reverseSlots) std::reverse(slots->begin(), slots->end());
        };
        // The label and the count are joined in a plain form, so "SelectBoxes" with 2 reads
        // "SelectBoxes 2" without any text tables.
        s.selectText = [](const std::string& label, std::int32_t count) { return FormatText(label + " {0}", count); };
        s.medalTipOpen = [this] { return medalTipOpen; };
        // The time is recorded for checks of the delay. The tip then counts as open until the test
        // clears the flag.
        s.openMedalTip = [this] {
            medalTipAt.push_back(engine::Engine::Instance().time().time());
            medalTipOpen = true;
        };
        return s;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
    // Members are created in this order and destroyed in reverse, and later ones take references
    // to earlier ones: `myInfo` needs `master`, `purchases` needs `server` and `myInfo`. Keep that
    // order when adding members.
    FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-box-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo myInfo{master, [] {
                            GlobalMyInfo::Services s;
                            s.unscaledTime = [] { return 10.0; };
                            return s;
                        }()};
    PurchaseManager purchases{server, myInfo};
    RecordingSessionUi boxes;
    // Created in `SetUp`, after the engine reset, and not together with the other members. It uses
    // `server`, which is declared above it and so is destroyed after it.
    std::unique_ptr<GlobalPlayInfo> play;
    engine::GameObject* root = nullptr;
    PuxmTreasureBox* box = nullptr;
    PuxmTreasureBoxReward* pick = nullptr;

    bool clockKnown = true;
    // `Now()` while `clockKnown`, else unset.
    struct FixtureServerClock final : Clock {
        explicit FixtureServerClock(const TreasureBoxFixture& fixture) : fixture(fixture) {}
        std::optional<ServerTime> ServerNow() const override {
            // An empty result stands for a server time that is not known yet, so a test can check
            // code that has to cope without one.
            if (!fixture.clockKnown) return std::nullopt;
            return ServerTimeFromEpochMilliseconds(fixture.Now());
        }
        double UnscaledSeconds() const override { return 0.0; }
        std::chrono::seconds LocalUtcOffset() const override { return std::chrono::seconds(0); }
        const TreasureBoxFixture& fixture;
    } serverClock{*this};
    bool sale = false;
    bool online = true;
    bool reverseSlots = false;
    bool medalTipOpen = false;
    engine::ReactiveProperty<bool> reloggedIn{false};
    // The box sees the relogin only through this wrapper, so a test sets `reloggedIn` and the box
    // picks up the change.
    PropertyFlag reloginFlag{reloggedIn};
    // The box's indicator, and the pick's (its input blocker too).
    RecordingBusyIndicator boxIndicator;
    RecordingBusyIndicator pickIndicator;
    // Counts the shows of one type only, because the pick's indicator records both the small
    // spinner and the input blocker.
    static int Shows(const RecordingBusyIndicator& indicator, INDICATOR_TYPE type) {
        return static_cast<int>(std::count(indicator.shows.begin(), indicator.shows.end(), type));
    }
    int IndicatorShows() const {
        // Both indicators are added up, so the result does not tell which view asked for the
        // spinner.
        return Shows(boxIndicator, INDICATOR_TYPE::MINI) + Shows(pickIndicator, INDICATOR_TYPE::MINI);
    }
    int BlockerShows() const { return Shows(pickIndicator, INDICATOR_TYPE::Blocker); }
    int resetsTracked = 0;
    RecordingPlayerData player;
    // This is a reference to the counter inside `player`, not a copy, so it follows each restore.
    // It has to be declared after `player`.
    int& locationRestores = player.restores;
    std::vector<std::int32_t> openingsTracked;
    std::vector<std::int32_t> rewardsTracked;
    RecordingSounds sounds;
    std::vector<PuxmTreasureBox::ResetConfirmArgs> confirms;
    std::function<void(bool)> closeConfirm;
    std::vector<BoxTrail> trails;
    std::vector<Effect_Particle_Type> particles;
    std::vector<double> medalTipAt;
};

}  // namespace tavor::test
