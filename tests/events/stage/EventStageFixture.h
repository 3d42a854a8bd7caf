/*
 * Runs the event-stage popups against an event registry and a set of recording services, so that a
 * test drives them through records, the clock and clicks, then reads what they asked of the
 * outside. SetUp registers the popups and their builders and then feeds the registry an event with
 * no records; a test replaces these through ListEvent and Records, opens with OpenPopup and runs
 * frames. The service callbacks read the fixture's members when called, so a value changed in the
 * middle of a test takes effect from the next call. Several members hold references to earlier
 * ones, which makes their order of declaration matter.
 */
#pragma once
// The popup stack over a fresh engine (frames of 0.1 s) with an event
// registry holding a three-round event-stage event (map groups 1 to 3,
// missions clear / three stars / three stars, two items and a badge of the
// round's grade per round) and the player's records, the event-stage
// popups built like the client's, and stand-ins for the stage-ready and
// badge popups that record what they were opened with. Every outside call
// of the screens is recorded.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Event.pb.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "events/stage/EventStageRoundInfoUI.h"
#include "events/stage/EventStageServices.h"
#include "events/stage/EventStageStageInfoUI.h"
#include "events/stage/MenuIconEventStage.h"
#include "events/stage/PopupEventEventStage.h"
#include "events/stage/PopupEventEventStageRoundRewardTooltip.h"
#include "events/stage/PopupEventStageRoundReward.h"
#include "roles/Analytics.h"
#include "roles/GameAssets.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "session/events/EventInfoRows.h"
#include "session/events/PuxEventManager.h"
#include "ui/popup/PopupFixture.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"
#include "ui/widgets/icons/BadgeGainHelper.h"

namespace tavor::test {

namespace standin {
// Named as the popups they stand for, so the stack finds them by name.
class PopupStageReady : public PopupBase {
public:
    // The map id it was opened with (none without a map), and when.
    static inline std::vector<std::pair<std::optional<std::string>, double>>* opened = nullptr;
    // An opening without usable arguments is recorded as well, with no map id, so a test can count
    // openings and see a missing map in the same list. The time is the engine's, which lets a test
    // measure the delay before the popup came up.
    void OnShow(const PopupParam& param) override {
        const auto* args = ParamAs<tavor::PopupStageReady::Args>(param);
        if (opened)
            opened->emplace_back(args && args->MapInfo ? std::optional(args->MapInfo->GetMapID()) : std::nullopt,
                                 engine::Engine::Instance().time().time());
    }
};
class PopupBadgeGainReward : public PopupBase {
public:
    // Static because the stack creates the popup itself and a test has no instance to hand the
    // list to. SetUp points it at the fixture's list and TearDown clears it.
    static inline std::vector<std::vector<proto::UserBadgeData>>* opened = nullptr;
    void OnShow(const PopupParam& param) override {
        const auto* args = ParamAs<BadgeGainHelper::GainPopupArgs>(param);
        if (opened && args) opened->push_back(args->BadgeList);
    }
};
}  // namespace standin

// All five stages of a map group with that many stars; maps merged.
inline std::map<std::string, int> RoundDone(int group, int stars) {
    // Ids have the form 5-group-stage, so RoundDone(2, 3) gives 5-2-1 to 5-2-5 with three stars
    // each, in the shape Records takes.
    std::map<std::string, int> done;
    for (int k = 1; k <= 5; ++k) done["5-" + std::to_string(group) + "-" + std::to_string(k)] = stars;
    return done;
}
// Where both maps hold an id the value from b wins, so a later state can be laid over an earlier
// one. The first map is taken by value and the caller's copy stays as it was.
inline std::map<std::string, int> Merge(std::map<std::string, int> a, const std::map<std::string, int>& b) {
    for (const auto& [id, n] : b) a[id] = n;
    return a;
}

// The effects with the engine time each played at, and the music asked
// for; an effect is played once and the music loops.
class TimedStageSounds final : public Sounds {
public:
    using Sounds::Play;
    // Music is split off first and returns early, so the effect list holds no music. The
    // expectations on type and play mode do not stop the test: a wrong mode is reported with its
    // key and the sound is still recorded.
    void Play(std::string_view key, SOUND_DATA_TYPE type, SOUND_PLAY_TYPE play) override {
        if (type == SOUND_DATA_TYPE::BGM) {
            EXPECT_EQ(play, SOUND_PLAY_TYPE::Loop) << key;
            bgms.emplace_back(key);
            return;
        }
        EXPECT_EQ(type, SOUND_DATA_TYPE::Effect) << key;
        EXPECT_EQ(play, SOUND_PLAY_TYPE::Once) << key;
        effects.emplace_back(std::string(key), engine::Engine::Instance().time().time());
    }
    // The code under test is expected never to stop a sound, so a call fails the test at once,
    // though without ending it.
    void Stop(SOUND_DATA_TYPE type) override { ADD_FAILURE() << "no sound is stopped here: " << static_cast<int>(type); }
    bool IsPlaying(std::string_view) const override { return false; }

    std::vector<std::pair<std::string, double>> effects;
    std::vector<std::string> bgms;
};

// A text as "<file>.<label>", a rich text with "@<font size>" after it.
class SizedTexts final : public Texts {
public:
    using Texts::RichText;
    // Returns the file and label instead of a real translation, so a test can check which text was
    // asked for without loading any text data.
    std::string Text(MS_FILE_TYPE file, std::string_view label) const override {
        return std::string(MsFileTypeName(file)) + "." + std::string(label);
    }
    std::string RichText(std::string_view fileName, std::string_view label, int fontSize) const override {
        return std::string(fileName) + "." + std::string(label) + "@" + std::to_string(fontSize);
    }
};

class EventStageFixture : public PopupFixture {
protected:
    using Ctx = PuxEventEventStageContext;
    static constexpr std::int32_t kEventId = 3;
    // Counts the item slots alone. SetUp builds one slot more for the tooltip, four in all.
    static constexpr std::size_t kTooltipItemSlots = 3;
    static constexpr std::size_t kRewardSlots = 4;

    // The event is listed before the records, since the records belong to an event by its id. The
    // empty record list means that a test starts with no stage cleared.
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterMessageBoxTemplates(engine().resources());
        standin::PopupStageReady::opened = &stageReadys;
        standin::PopupBadgeGainReward::opened = &badgePopups;
        RegisterPopup<standin::PopupStageReady>({"exit", "ok"});
        RegisterPopup<standin::PopupBadgeGainReward>({"ok"});
        // Built here and not in a member initializer, when all members it refers to exist. The
        // same instance goes to each popup and widget.
        services = std::make_shared<EventStageServices>(Services());
        RegisterPopup<PopupEventEventStage>({"exit"}, [this](PopupEventEventStage& popup) { BuildPopup(popup); });
        RegisterPopup<PopupEventStageRoundReward>({"ok"}, [this](PopupEventStageRoundReward& popup) {
            popup._description = Child(popup.gameObject(), "Description")->AddComponent<engine::Text>();
            popup._virus = Child(popup.gameObject(), "Virus");
            popup._characterHolder = Child(popup.gameObject(), "Character");
            for (std::size_t i = 0; i < kRewardSlots; ++i) popup._rewards.push_back(Slot(popup.gameObject(), i));
            popup.SetServices(services);
        });
        RegisterPopup<PopupEventEventStageRoundRewardTooltip>(
            {"exit"}, [this](PopupEventEventStageRoundRewardTooltip& popup) {
                engine::GameObject* body = Child(popup.gameObject(), "Contents");
                popup._contents = body->AddComponent<engine::RectTransform>();
                popup._contents->sizeDelta = {10, 90};
                // The bound is inclusive on purpose of the extra slot: indexes 0 to 3 give four
                // slots for three items.
                for (std::size_t i = 0; i <= kTooltipItemSlots; ++i) popup._rewards.push_back(Slot(*body, i));
                popup.SetServices(services);
            });
        // The names have to fit the event that ListEvent builds, whose EventName is Murbel and
        // whose UiSkinName is Spring. The second bundle name is the one downloadableBundleOf
        // returns.
        for (const char* name : {"BackgroundHospital", "BackgroundClean", "MenuIconPollution", "MenuIconClean"})
            AddAsset("event.eventstage.skin.spring", name);
        for (const char* name : {"Murbel_Lobby_0", "Murbel_Lobby_1", "Murbel_Result_2", "Murbel_Result_3"})
            AddAsset("popup.bundle", name);
        ListEvent(kStart + kDay);
        Records({});
    }
    void TearDown() override {
        Ctx::IsGoToNextStage = false;
        Ctx::RoundClearBadgeReward.clear();
        Ctx::LastPlayedContext.reset();
        standin::PopupStageReady::opened = nullptr;
        standin::PopupBadgeGainReward::opened = nullptr;
        PopupFixture::TearDown();
    }

    // ---- The event and the player's records ----

    void ListEvent(std::int64_t endMs, std::int32_t id = kEventId) {
        // Rounds 1 to 3 use the map group of the same number, the first with mission code 1 and
        // the others with 2. The end time is a parameter so that a test can list the event as
        // ending earlier; the close follows one day after the end.
        proto::EventInfo info = Info(id, "EventStage", R"({"EventName": "Murbel", "UiSkinName": "Spring",
            "GameEventRoundRewardInfos": [)" + Round(1, 1) + "," + Round(2, 2) + "," + Round(3, 2) + "]}");
        info.set_endtime(endMs);
        info.set_closetime(endMs + kDay);
        proto::OnGoingEventSig sig;
        *sig.add_eventinfos() = info;
        registry.OnReceiveEventList(sig);
    }
    // The round number feeds the map group, the badge grade and the amounts, so each round's
    // reward can be told apart: Round(3, 2) gives group 3, mission code 2, a badge of grade 3, 300
    // coins and 3 diamonds.
    static std::string Round(int round, int mission) {
        const std::string n = std::to_string(round);
        return R"({"Round": )" + n + R"(, "MapGroupId": )" + n + R"(, "MissionCode": )" + std::to_string(mission) +
               R"(, "BadgeReward": {"BadgeType": 200000, "BadgeGradeType": )" + n + R"(, "BadgeId": 1},
               "ClearReward": [{"ItemId": 0, "ItemType": "Coin", "Amount": )" + std::to_string(100 * round) +
               R"(}, {"ItemId": 0, "ItemType": "Diamond", "Amount": )" + std::to_string(round) + "}]}";
    }
    // Stage records by id with their stars; a record with stars is cleared,
    // one listed with -1 is cleared without stars.
    void Records(const std::map<std::string, int>& stars, std::int32_t id = kEventId) {
        // Builds the signal the server would send and passes it to the registry, so the popups see
        // the records by the same way as in play.
        proto::GetEventStageProgressSig sig;
        proto::EventStageProgressStateInfo& info = *sig.mutable_eventstageprogressstateinfo();
        info.set_eventid(id);
        // The loop's id is a map id and hides the parameter of the same name, so the event id has
        // to be set before this point.
        for (const auto& [id, n] : stars) {
            proto::Stage& stage = (*info.mutable_stagemap())[id];
            stage.set_mapid(id);
            // A value of 3 gives three stars and cleared, -1 gives no stars but cleared, and 0
            // gives a record that is neither.
            stage.set_star(n < 0 ? 0 : n);
            stage.set_clear(n != 0);
        }
        registry.OnReceiveEventStageProgress(sig);
    }
    const Ctx* Current() const { return registry.GetEventContext<Ctx>(); }
    // A copy of the context as it stands now, so a popup can be opened on an older state after the
    // registry has moved on. Null when the registry has no such event.
    std::shared_ptr<const Ctx> Snapshot() const {
        const Ctx* current = Current();
        return current ? std::make_shared<const Ctx>(*current) : nullptr;
    }

    // ---- The popup ----

    PopupEventEventStage* OpenPopup(std::shared_ptr<const Ctx> context = nullptr, PopupManager::CloseCallback onClose = {}) {
        // Without a context the popup gets the registry's present state. One frame is run before
        // the popup is looked up, since opening is left to the stack.
        PopupEventEventStage::Args args;
        args.Context = context ? std::move(context) : Snapshot();
        stack->Open<PopupEventEventStage>(std::move(args), std::move(onClose));
        Frame();
        return Active<PopupEventEventStage>();
    }
    // Runs frames until the opening clip (1.5 s) has played.
    void FinishOpening() { Frame(17); }
    // Rounds count from 1 as in the event data, while the list starts at 0; Base does the same for
    // stages 1 to 5. The indexes are not checked, so a number of 0 would read outside the list.
    static EventStageStageInfoUI& Panel(PopupEventEventStage& popup, int round) {
        return *popup._stageInfos[static_cast<std::size_t>(round - 1)].Get();
    }
    static EventStageBase& Base(PopupEventEventStage& popup, int round, int stage) {
        return *Panel(popup, round)._bases[static_cast<std::size_t>(stage - 1)].Get();
    }
    // An unset reference counts as not shown. The object's own flag is read, so a hidden parent
    // does not change the answer.
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
    // Adds the result of the comparison, 1 or 0, for each effect played. Music is kept in another
    // list and is not counted.
    int Count(const std::string& sound) const {
        int n = 0;
        for (const auto& [name, at] : sounds) n += name == sound;
        return n;
    }

    std::vector<std::pair<std::optional<std::string>, double>> stageReadys;
    std::vector<std::vector<proto::UserBadgeData>> badgePopups;
    TimedStageSounds recordedSounds;
    SizedTexts texts;
    // An alias into the recorder, declared after it so that the object it leads into already
    // exists. The bgms, locations, conditions and locationRestores aliases follow the same rule.
    std::vector<std::pair<std::string, double>>& sounds = recordedSounds.effects;
    std::vector<std::string>& bgms = recordedSounds.bgms;
    RecordingAssets loader;
    // The assets asked for, in order.
    std::vector<std::string> Loads() const {
        std::vector<std::string> names;
        for (const RecordingAssets::Asked& asked : loader.loads) names.push_back(asked.asset);
        return names;
    }
    RecordingPlayerData player;
    std::vector<proto::UserLocationCode>& locations = player.locations;
    // In the stage-ready condition (7) before the event.
    RecordingTutorials tutorials = [] {
        RecordingTutorials t;
        t.condition = t.previous = 7;
        return t;
    }();
    std::vector<std::int32_t>& conditions = tutorials.conditions;
    std::vector<std::int32_t> needConditions;
    std::vector<PuxEventRewardItem> applied;
    std::vector<proto::UserBadgeData> badgesAdded;
    RecordingAnalytics analytics;
    int& locationRestores = player.restores;
    // In the lobby until a test leaves it.
    RecordingScenes scenes{SCENE_TYPE::LobbyScene};
    int dramas = 0;
    bool inLobby = true;
    std::int32_t playedSub = 1;
    // An item counts as too much for the inventory when its amount is above this. The event's
    // largest reward is 300 coins, so nothing is full at first; set to 150, the 200 coins of round
    // 2 would be full and the 100 of round 1 would not.
    std::int32_t fullAbove = 1000;
    std::string user = "baas-1";
    RecordingClock clock{ServerTimeFromEpochMilliseconds(kStart + 1000)};
    // The registry's clock: the server time of `clock`, the engine's
    // unscaled seconds.
    struct RegistryClock final : Clock {
        // Keeps a reference to the fixture's clock and not a copy of the time, so a change to
        // clock.now reaches the registry too. The unscaled seconds come from the engine and move
        // as frames run.
        explicit RegistryClock(const RecordingClock& server) : server(server) {}
        std::optional<ServerTime> ServerNow() const override { return server.now; }
        double UnscaledSeconds() const override { return engine::Engine::Instance().time().unscaledTime(); }
        std::chrono::seconds LocalUtcOffset() const override { return server.offset; }
        const RecordingClock& server;
    } registryClock{clock};
    // Has to stay below registryClock: members are set up in order of declaration, and
    // RegistryServices, called here, hands that clock over by reference.
    PuxEventManager registry{RegistryServices()};
    std::shared_ptr<EventStageServices> services;

private:
    PuxEventManager::Services RegistryServices() {
        PuxEventManager::Services s{.clock = registryClock};
        s.tasks = &engine::Engine::Instance().tasks();
        // Hearts play no part in these tests, so the due time is a constant zero and a new one is
        // dropped.
        s.heartDueTime = [] { return std::int64_t{0}; };
        s.setHeartDueTime = [](std::int64_t) {};
        return s;
    }
    // The recorders are passed by reference and the callbacks capture this, so the result must not
    // be used after the fixture is gone.
    EventStageServices Services() {
        EventStageServices s{
            .sounds = recordedSounds,
            .texts = texts,
            .scenes = scenes,
            .player = player,
            .clock = clock,
            .analytics = analytics,
            .assets = loader,
            .tutorials = tutorials};
        // Whole seconds with the fraction cut off, so 90.9 s remaining reads "90s".
        s.remainTimeText = [](Ticks remain) {
            return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(remain).count()) + "s";
        };
        s.currentContext = [this] { return registry.GetEventContext<Ctx>(); };
        // The cast gives null for an id that belongs to another kind of event, the same answer as
        // for an id without an event.
        s.eventOf = [this](std::int32_t id) { return dynamic_cast<const PuxEventEventStage*>(registry.GetEvent(id)); };
        s.downloadableBundleOf = [](const std::string&) { return std::string("popup.bundle"); };
        // Reads single digits out of the id: 5-2-4 gives main index 2 from the third character and
        // sub index 4 from the last. A group or stage of 10 or more would be read wrongly.
        s.mapInfo = [](const std::string& id) -> std::optional<MapInfo> {
            // One stage of the third round has no map, so tests can follow what happens when the
            // lookup comes back empty.
            if (id == "5-3-5") return std::nullopt;
            MapInfo map;
            map.mapType = proto::GAME_MAP_TYPE_EVENT_STAGE;
            map.mainIndex = id[2] - '0';
            map.subIndex = id.back() - '0';
            return map;
        };
        s.playedSubIndex = [this] { return playedSub; };
        s.mainSceneIsLobby = [this] { return inLobby; };
        s.setNeedConditionData = [this](std::int32_t kind, bool) { needConditions.push_back(kind); };
        s.isFullInventory = [this](const PuxEventRewardItem& item) { return item.Amount > fullAbove; };
        s.applyReward = [this](const PuxEventRewardItem& item) { applied.push_back(item); };
        s.addBadge = [this](const proto::UserBadgeData& badge) { badgesAdded.push_back(badge); };
        s.playCoinAndDiamondGetDrama = [this] { ++dramas; };
        s.baasUserId = [this] { return user; };
        return s;
    }

    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name, &parent.transform());
        object->AddComponent<engine::RectTransform>();
        return object;
    }
    // The amount label hangs under the same root as the icon, so hiding the root hides the whole
    // slot.
    EventStageRewardSlot Slot(engine::GameObject& parent, std::size_t i) {
        EventStageRewardSlot slot;
        engine::GameObject* root = Child(parent, "Reward" + std::to_string(i));
        slot.root = root;
        slot.icon = root->AddComponent<engine::Image>();
        slot.amount = Child(*root, "Amount")->AddComponent<engine::Text>();
        return slot;
    }
    // The prototype is detached, so it is not part of the scene while the loader keeps it ready as
    // the asset for this bundle and name.
    void AddAsset(const std::string& bundle, const std::string& name) {
        engine::GameObject& asset = engine().resources().CreateDetachedPrototype(name);
        loader.Register(bundle, name, TemplateAsset(&asset));
    }
    void BuildPopup(PopupEventEventStage& popup) {
        engine::GameObject& root = popup.gameObject();
        popup._remainTime = Child(root, "RemainTime")->AddComponent<engine::Text>();
        popup._backgroundParent = Child(root, "Background");
        popup._characterHolder = Child(root, "Character");
        auto* clips = root.AddComponent<engine::Animation>();
        // Off so that no clip starts by itself when the popup becomes active; a clip runs when the
        // popup plays it. FinishOpening relies on the opening clip's 1.5 s: its 17 frames of 0.1 s
        // make 1.7 s.
        clips->playAutomatically = false;
        clips->AddClip({PopupEventEventStage::kOpenClip, 1.5, false});
        clips->AddClip({PopupEventEventStage::kChangeClip, 1.0, false});
        popup._animations = clips;
        for (int r = 1; r <= 3; ++r) {
            engine::GameObject* slotObj = Child(root, "Round" + std::to_string(r));
            auto* slot = slotObj->AddComponent<EventStageRoundInfoUI>();
            slot->_roundNumTexts.push_back(Child(*slotObj, "Num")->AddComponent<engine::Text>());
            auto* desc = Child(*slotObj, "Desc")->AddComponent<engine::Text>();
            // A size that can be recognized: a rich text asked for with this label's font size
            // ends in "@22".
            desc->fontSize = 22;
            slot->_roundDescTexts.push_back(desc);
            slot->_lockObj = Child(*slotObj, "Lock");
            slot->_ingObj = Child(*slotObj, "Ing");
            slot->_completionObj = Child(*slotObj, "Complete");
            slot->_tooltipButton = Child(*slotObj, "Tooltip")->AddComponent<engine::Button>();
            // Goes over the addresses of the two fields so that one body can build both animations
            // and store each in its own field; comparing the address picks the child's name.
            for (auto* anim : {&slot->_unlockAni, &slot->_clearAni}) {
                auto* a = Child(*slotObj, anim == &slot->_unlockAni ? "Unlock" : "Clear")->AddComponent<engine::Animation>();
                a->playAutomatically = false;
                a->SetClip({"Default", 0.5, false});
                *anim = a;
            }
            slot->SetServices(services);
            popup._roundInfos.push_back(slot);

            engine::GameObject* panelObj = Child(root, "Stages" + std::to_string(r));
            auto* panel = panelObj->AddComponent<EventStageStageInfoUI>();
            for (int k = 1; k <= 5; ++k) {
                engine::GameObject* baseObj = Child(*panelObj, "Stage" + std::to_string(k));
                auto* base = baseObj->AddComponent<EventStageBase>();
                base->_idleEffect = Child(*baseObj, "Idle");
                base->_activeEffect = Child(*baseObj, "Active");
                base->_changeEffect = Child(*baseObj, "Change");
                base->_stageReadyButton = baseObj->AddComponent<engine::Button>();
                auto* grade = Child(*baseObj, "Grade")->AddComponent<EventStageClearGrade>();
                // Four frames but three stars, since a grade from 0 to 3 stars has four possible
                // values.
                for (int s = 0; s <= 3; ++s) grade->_bases.push_back(Child(grade->gameObject(), "Frame" + std::to_string(s)));
                for (int s = 0; s < 3; ++s) {
                    grade->_stars.push_back(Child(grade->gameObject(), "Star" + std::to_string(s)));
                    grade->_starCreations.push_back(Child(grade->gameObject(), "Creation" + std::to_string(s)));
                }
                grade->_stageNumTexts.push_back(Child(grade->gameObject(), "Num")->AddComponent<engine::Text>());
                grade->SetServices(services);
                base->_clearGrade = grade;
                base->SetServices(services);
                // Added in stage order, which Base relies on when it turns a stage number into an
                // index. The rounds and their panels are added in round order for the same reason.
                panel->_bases.push_back(base);
            }
            panel->SetServices(services);
            popup._stageInfos.push_back(panel);
        }
        // Given last, when all the parts above are in place, as is done for each widget.
        popup.SetServices(services);
    }
};

}  // namespace tavor::test
