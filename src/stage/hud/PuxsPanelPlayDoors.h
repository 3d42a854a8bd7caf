#pragma once
// What the single-player play panel reaches of the widgets and services
// other parts of the stage own: the mission, score, play-limit and liquid
// widgets, the characters and regeneration arrows beside the board, the item
// slots, the hidden-stage reward, the tutorial engine and the stage popups.
// Each is a narrow door with a quiet base (a widget that does nothing) and,
// where tests need to see the calls, a recording form.
//
// Threading: main thread only. No call here calls back before it returns,
// except the recording tutorial's `SetOnTutorial`, which delivers to its
// subscribers, and the recording speech bubble's `CloseBubble`.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "engine/GameObject.h"
#include "engine/tasks/Observable.h"
#include "rules/map/MapInfo.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PuxGameField;
class PuxsPanelPlay;

// The mission widget (`gameMission`): the mission panel of the stage.
class PuxsPanelMission {
public:
    virtual ~PuxsPanelMission() = default;
    // The widget's own object (re-parented under `mission`, destroyed when a
    // loaded widget replaces it); none for a widget without one.
    virtual engine::GameObject* MissionObject() const { return nullptr; }
    virtual void OnInit(PuxGameField& field) { (void)field; }
    virtual bool IsMissionAllClear() const { return false; }
    // The objects of the mission blocks, in order; a hidden one is skipped
    // by the start directing's marks (its wait still happens).
    virtual std::vector<engine::GameObject*> CurMissionBlocks() const { return {}; }
};

class RecordingPanelMission final : public PuxsPanelMission {
public:
    engine::GameObject* MissionObject() const override { return object; }
    void OnInit(PuxGameField& field) override { inits.push_back(&field); }
    bool IsMissionAllClear() const override { return allClear; }
    std::vector<engine::GameObject*> CurMissionBlocks() const override { return blocks; }

    engine::GameObject* object = nullptr;
    bool allClear = false;
    std::vector<engine::GameObject*> blocks;
    std::vector<PuxGameField*> inits;
};

// The score widget (`gameScore`).
class PuxsPanelScore {
public:
    virtual ~PuxsPanelScore() = default;
    virtual void AddScore(std::int32_t score) { (void)score; }
    virtual void OnInit(std::int32_t gaugeLength) { (void)gaugeLength; }
};

class RecordingPanelScore final : public PuxsPanelScore {
public:
    void AddScore(std::int32_t score) override { scores.push_back(score); }
    void OnInit(std::int32_t gaugeLength) override { gaugeLengths.push_back(gaugeLength); }
    std::vector<std::int32_t> scores;
    std::vector<std::int32_t> gaugeLengths;
};

// The time or pill limit widget (`playLimit`).
class PuxsPanelPlayLimit {
public:
    virtual ~PuxsPanelPlayLimit() = default;
    virtual void OnStart(PuxsPanelPlay& panel) { (void)panel; }
    virtual void OnGameReady(PuxGameField& field) { (void)field; }
    virtual void ShowExtraCountOrTimeEffect() {}
};

class RecordingPanelPlayLimit final : public PuxsPanelPlayLimit {
public:
    void OnStart(PuxsPanelPlay& panel) override { starts.push_back(&panel); }
    void OnGameReady(PuxGameField& field) override { readies.push_back(&field); }
    void ShowExtraCountOrTimeEffect() override { ++extraEffects; }
    std::vector<PuxsPanelPlay*> starts;
    std::vector<PuxGameField*> readies;
    int extraEffects = 0;
};

// The liquid background (`liquidEffectBG`): its game-ready reset and the
// object of its liquid animation (states "AN_Liquid_BG_Creation" and
// "AN_Liquid_BG_Destroy").
class PuxsPanelLiquidBG {
public:
    virtual ~PuxsPanelLiquidBG() = default;
    virtual void OnGameReady() {}
    virtual engine::GameObject* LiquidAnimationObject() const { return nullptr; }
};

// The characters beside the board (`gameCharacter`).
class PuxsPanelCharacters {
public:
    virtual ~PuxsPanelCharacters() = default;
    virtual void OnGameReady() {}
    virtual void OnGameResult() {}
};

// The regeneration arrows (`regenInfo`).
class PuxsPanelRegenInfo {
public:
    virtual ~PuxsPanelRegenInfo() = default;
    virtual void InitRegenArrow() {}
    virtual void StartRegenArrow() {}
};

class RecordingPanelRegenInfo final : public PuxsPanelRegenInfo {
public:
    void InitRegenArrow() override { ++inits; }
    void StartRegenArrow() override { ++starts; }
    int inits = 0;
    int starts = 0;
};

// One in-game item slot (`activeItemSlots`).
class PuxsPanelItemSlot {
public:
    virtual ~PuxsPanelItemSlot() = default;
    virtual void Init(PuxGameField& field) { (void)field; }
    virtual void SetData(proto::ItemCode code, std::int32_t count) {
        (void)code;
        (void)count;
    }
    virtual void SetLock(bool lock) { (void)lock; }
};

class RecordingPanelItemSlot final : public PuxsPanelItemSlot {
public:
    void Init(PuxGameField& field) override { inits.push_back(&field); }
    void SetData(proto::ItemCode c, std::int32_t n) override {
        code = c;
        count = n;
        ++sets;
    }
    void SetLock(bool lock) override { locked = lock; }
    std::vector<PuxGameField*> inits;
    proto::ItemCode code = proto::ITEM_CODE_NONE;
    std::int32_t count = -1;
    int sets = 0;
    bool locked = false;
};

// The hidden-stage reward display (`hiddenStageReward`).
class PuxsPanelHiddenReward {
public:
    virtual ~PuxsPanelHiddenReward() = default;
    virtual void OnInit(PuxGameField& field) { (void)field; }
};

// Tutorial ids and conditions the panel names.
enum class PanelTutorialEvent : std::int32_t {
    None = 0,
    IngamePlaying = 1,
    IngameAfterReadyGo = 2,
    IngameBeforeReadyGo = 3,
};
inline constexpr std::int32_t kTutorialImageHint = 30190;
inline constexpr std::int32_t kTutorialDemoOneBlockDelItem = 20200;
inline constexpr std::int32_t kTutorialDemoBombItem = 20210;
inline constexpr std::int32_t kTutorialDemoPotionItem = 20240;
inline constexpr std::int32_t kTutorialDemoBombAndPotionItem = 20270;
inline constexpr std::int32_t kTutorialDemoBoomerang = 22000;
inline constexpr std::int32_t kActionClickIngameHintButton = 12;
inline constexpr std::int32_t kNeedOpenedIngameItemCount = 10;

// The tutorial engine as the panel uses it, with the fail-bonus speech
// bubble. The base: no tutorial runs, none is cleared, the bubble never
// shows (so the wait for its close ends at once).
class PuxsPanelTutorial {
public:
    virtual ~PuxsPanelTutorial() = default;
    virtual bool OnTutorial() const { return false; }
    // Distinct changes of whether a tutorial runs, current value first.
    virtual engine::Subscription SubscribeOnTutorial(std::function<void(bool)> onValue) {
        onValue(false);
        return {};
    }
    virtual PanelTutorialEvent CurEventConditionType() const { return PanelTutorialEvent::None; }
    virtual void SetCurEventConditionType(PanelTutorialEvent type) { (void)type; }
    virtual void ResetClearValueOfTutorial(std::int32_t tutorialId, std::int32_t clearCount) {
        (void)tutorialId;
        (void)clearCount;
    }
    virtual void SetNeedActionData(std::int32_t action) { (void)action; }
    virtual void SetNeedConditionData(std::int32_t kind, bool on, std::int32_t count) {
        (void)kind;
        (void)on;
        (void)count;
    }
    virtual bool IsClearTutorial(std::int32_t tutorialId) const {
        (void)tutorialId;
        return false;
    }
    // The speech bubble: Init, show a text (talk-clap emoticon, normal
    // bubble, NPC left, tap mark, dimmed), and whether its bubble is shown.
    virtual void InitSpeechBubble() {}
    virtual void ShowSpeechBubble(const std::string& text) { (void)text; }
    virtual bool IsSpeechBubbleActive() const { return false; }
};

class RecordingPanelTutorial final : public PuxsPanelTutorial {
public:
    bool OnTutorial() const override { return onTutorial.Value(); }
    engine::Subscription SubscribeOnTutorial(std::function<void(bool)> onValue) override {
        return onTutorial.Subscribe(std::move(onValue));
    }
    PanelTutorialEvent CurEventConditionType() const override { return condition; }
    void SetCurEventConditionType(PanelTutorialEvent type) override {
        condition = type;
        conditions.push_back(type);
    }
    void ResetClearValueOfTutorial(std::int32_t id, std::int32_t count) override { resets.push_back({id, count}); }
    void SetNeedActionData(std::int32_t action) override { actions.push_back(action); }
    void SetNeedConditionData(std::int32_t kind, bool on, std::int32_t count) override {
        needConditions.push_back({kind, on ? 1 : 0, count});
    }
    bool IsClearTutorial(std::int32_t id) const override {
        for (auto c : cleared)
            if (c == id) return true;
        return false;
    }
    void ShowSpeechBubble(const std::string& text) override {
        bubbleTexts.push_back(text);
        bubbleShown = true;
    }
    bool IsSpeechBubbleActive() const override { return bubbleShown; }
    void CloseBubble() { bubbleShown = false; }

    engine::ReactiveProperty<bool> onTutorial{false};
    PanelTutorialEvent condition = PanelTutorialEvent::None;
    std::vector<PanelTutorialEvent> conditions;
    std::vector<std::pair<std::int32_t, std::int32_t>> resets;
    std::vector<std::int32_t> actions;
    struct NeedCondition {
        std::int32_t kind = 0;
        std::int32_t on = 0;
        std::int32_t count = 0;
    };
    std::vector<NeedCondition> needConditions;
    std::vector<std::int32_t> cleared;
    std::vector<std::string> bubbleTexts;
    bool bubbleShown = false;
};

// The stage popups the panel opens (mission notice, pause menu) and the
// active-item popup it hides at the game result.
class PuxsPanelPopups {
public:
    virtual ~PuxsPanelPopups() = default;
    virtual void OpenMissionNotice(const MapInfo& map) { (void)map; }
    virtual void CloseMissionNotice(const MapInfo& map) { (void)map; }
    virtual void OpenPauseMenu(PuxGameField* field, const MapInfo* map) {
        (void)field;
        (void)map;
    }
    // When the active-item popup is open: its HideActionScreen.
    virtual void HideActiveItemActionScreen(bool playEndAni) { (void)playEndAni; }
};

class RecordingPanelPopups final : public PuxsPanelPopups {
public:
    void OpenMissionNotice(const MapInfo& map) override { notices.push_back("open " + map.id); }
    void CloseMissionNotice(const MapInfo& map) override { notices.push_back("close " + map.id); }
    void OpenPauseMenu(PuxGameField* field, const MapInfo* map) override {
        (void)map;
        pauseMenus.push_back(field);
    }
    void HideActiveItemActionScreen(bool playEndAni) override { hiddenActionScreens.push_back(playEndAni); }
    std::vector<std::string> notices;
    std::vector<PuxGameField*> pauseMenus;
    std::vector<bool> hiddenActionScreens;
};

}  // namespace tavor
