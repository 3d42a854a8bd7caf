/*
 * Scripts the lessons of the single-player stage as queues of steps. LoadTutorialScenarios chooses
 * a builder from the tutorial type and event id; the builder queues its steps at once, but their
 * callbacks run later, as the steps are reached, so a value read in a builder's body can be older
 * than one read in a callback. The board is driven by the step builders of
 * GameLogicTutorialController. BeginTutorial and EndTutorial bracket the queue with the pause
 * message, the music and the reports on unlocked slots. Outside services go through _doors, which
 * may be unset and is tested before use.
 */
#include "AdventureTutorialController.h"

#include <memory>

#include "board/game/PuxGameBoard.h"
#include "engine/Engine.h"
#include "stage/field/PuxsGameField.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/items/PuxsGameActiveItemSlot.h"
#include "stage/items/UITutorial_ItemSlot.h"
#include "stage/missions/PuxsGameMission_Base.h"

namespace tavor {

namespace {

constexpr std::int32_t kItemReasonGamePlay = 2;  // the analytics' G_GAME_PLAY
constexpr std::int32_t kAutoBasicPlay = 10010;
constexpr std::int32_t kAutoBasicPlay2 = 10011;
constexpr std::int32_t kAutoBasicPlay3 = 10012;
constexpr std::int32_t kAutoBasicPlay5 = 10014;
constexpr std::int32_t kAutoPillPass2 = 10051;
constexpr std::int32_t kAutoPillPass2Pre = 10081;
constexpr std::int32_t kDemoRainbowPill = 20070;
constexpr std::int32_t kDemoSkillMax = 20050;

// Demo ids that unlock item slots. How many slots a lesson covers comes from the entry's
// needactionconditionlower, not from the id.
bool IsItemSlotLesson(std::int32_t id) {
    return id == 20200 || id == 20210 || id == 20240 || id == 20270 || id == 22000;
}

// BeginTutorial and EndTutorial both ask this, so a pause sent as true at the begin is matched by
// a false at the end.
bool Pauses(const TutorialInfo& info) {
    return info.baseData.eventconditiontype() == proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_PLAYING;
}

// Looked up anew on each call and null while there is no play panel, so callers test the result.
PuxsPanelPlay* Panel() { return engine::FindObjectOfType<PuxsPanelPlay>(); }

std::vector<PuxsGameActiveItemSlot*> ItemSlots() {
    std::vector<PuxsGameActiveItemSlot*> slots;
    if (PuxsPanelPlay* panel = Panel()) {
        // A slot of another type becomes a null entry instead of being dropped. The index in the
        // result therefore stays the slot's position on the panel, which
        // TutorialOpenIngameItemSlot counts by.
        for (PuxsPanelItemSlot* slot : panel->activeItemSlots) slots.push_back(dynamic_cast<PuxsGameActiveItemSlot*>(slot));
    }
    return slots;
}

}  // namespace

void StageTutorialDoors::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("sendGamePause", sendGamePause)
        .Need("isJoinedRoom", isJoinedRoom)
        .Need("stageReadyStartButton", stageReadyStartButton)
        .Need("openActiveItemPopup", openActiveItemPopup);
}

// ---- Effects ----

engine::GameObject* AdventureTutorialController::CopyOf(engine::Ref<engine::GameObject>& copy,
                                                        const engine::Ref<engine::GameObject>& from) {
    // The copy is made on first use under the controller's transform and then reused. Without a
    // template the result is null and nothing is stored, so a template set later still works.
    if (copy) return copy.Get();
    if (!from) return nullptr;
    copy = engine::Instantiate(*from, &transform());
    return copy.Get();
}

engine::GameObject* AdventureTutorialController::RemainingGridEffect() {
    return CopyOf(remainingGridEffect, remainingGridTemplate);
}
engine::GameObject* AdventureTutorialController::MissionGridEffect() {
    return CopyOf(missionGridEffect, missionGridTemplate);
}
engine::GameObject* AdventureTutorialController::ComboEffect() { return CopyOf(comboEffect, comboTemplate); }

void AdventureTutorialController::ClearEffect() {
    GameLogicTutorialController::ClearEffect();
    // These three copies are not in the base's _effects array, so the base does not hide them. The
    // members are read directly, since the accessor functions would instantiate a copy just to
    // hide it.
    for (engine::Ref<engine::GameObject>* copy : {&remainingGridEffect, &missionGridEffect, &comboEffect}) {
        if (*copy) (*copy)->SetActive(false);
    }
}

void AdventureTutorialController::ShowEffectByNeedConditionType(
    proto::TutorialNeedActionConditionType needCondition) {
    GameLogicTutorialController::ShowEffectByNeedConditionType(needCondition);
    // The base has no case for this condition and shows nothing for it; the remaining-grid effect
    // belongs to this class.
    if (needCondition == proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_SHORT_PILL_COUNT) {
        SetActive(true, RemainingGridEffect());
    }
}

void AdventureTutorialController::OnDestroy() {
    GameLogicTutorialController::OnDestroy();
    for (engine::Ref<engine::GameObject>* copy : {&remainingGridEffect, &missionGridEffect, &comboEffect}) {
        if (*copy) engine::Destroy(copy->Get());
        *copy = {};
    }
}

UITutorial_ItemSlot* AdventureTutorialController::GetItemSlot(engine::Transform* parent, proto::ItemCode itemCode) {
    UITutorial_ItemSlot* picture = nullptr;
    // The first free picture is taken again, so the pool grows only when no pooled picture is
    // free. The parent matters for a new copy alone; a reused picture is not moved here.
    for (const engine::Ref<UITutorial_ItemSlot>& pooled : uiItemSlotPool) {
        if (pooled && pooled->IsNotUsed()) {
            picture = pooled.Get();
            break;
        }
    }
    if (!picture) {
        if (!itemSlotTemplate) return nullptr;
        engine::GameObject* copy = engine::Instantiate(itemSlotTemplate->gameObject(), parent);
        picture = copy ? copy->GetComponent<UITutorial_ItemSlot>() : nullptr;
        // Only a copy that carries the component enters the pool, so later searches never meet one
        // that cannot be initialised.
        if (!picture) return nullptr;
        uiItemSlotPool.emplace_back(picture);
    }
    picture->Init(itemCode);
    return picture;
}

// ---- Life ----

void AdventureTutorialController::Init(engine::GameObject* handler) {
    GameLogicTutorialController::Init(handler);
    // The base has already looked up the field as PuxGameField; this second handle gives access to
    // the stage's own members, such as OnGameEndRes.
    _gameField = handler ? handler->GetComponent<PuxsGameField>() : nullptr;
    ContentType = TutorialContentType::SingleGameTutorial;
    PuxsPanelPlay* panel = Panel();
    // Taken once, here, so the panel must exist by now. Otherwise the handle is empty and
    // BeginScenario and EndScenario leave the skill button alone.
    skillButton = panel && panel->characterSkill ? panel->characterSkill->btnSkill : engine::Ref<engine::Button>{};
}

engine::Task AdventureTutorialController::BeginTutorial(TutorialInfo& info) {
    // Sent before the base begins, because the base may spend several frames letting go of a held
    // piece and draining the board.
    if (Pauses(info) && _doors && _doors->sendGamePause) _doors->sendGamePause(true);
    // The loop is started for auto-play entries except 10014, which plays at the stage-ready popup
    // and not on the board.
    if (info.baseData.tutorialtype() == proto::TUTORIAL_TYPE_AUTO_PLAY && info.baseData.eventid() != kAutoBasicPlay5 &&
        _doors) {
        _doors->sounds.Play(SOUND_COMMON::Tutorial_AutoPlay_BGM, SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    }
    auto base = GameLogicTutorialController::BeginTutorial(info);
    co_await base;
}

engine::Task AdventureTutorialController::EndTutorial(TutorialInfo& info) {
    if (Pauses(info) && _doors && _doors->sendGamePause) _doors->sendGamePause(false);
    const PuxGameBoard* board = Board();
    const MapInfo* map = board ? board->gameLogic.MapData().get() : nullptr;
    // TutorialOpenIngameItemSlot filled this list while building its steps. Each slot is reported
    // with a count of 1; without a board or map the two indices go out as 0 and the type as NONE.
    for (PuxsGameActiveItemSlot* slot : justUnlockedActItemSlotList) {
        if (!slot || !_doors) continue;
        _doors->analytics.TrackStageItem(kItemReasonGamePlay, slot->ItemCode(), 1, map ? map->worldIndex : 0,
                                         map ? map->chapterIndex : 0, map ? map->mapType : proto::GAME_MAP_TYPE_NONE);
        _doors->analytics.Flush();
    }
    // Emptied after the report so that the next tutorial to end does not report the same slots
    // again.
    justUnlockedActItemSlotList.clear();
    const bool autoPlay = info.baseData.tutorialtype() == proto::TUTORIAL_TYPE_AUTO_PLAY;
    auto base = GameLogicTutorialController::EndTutorial(info);
    co_await base;
    PuxsPanelPlay* panel = Panel();
    // A missing panel or mission counts as still open, so the stage music comes back. It stays
    // away after an auto-play entry or once the missions are known to be all clear.
    const bool missionsOpen = !panel || !panel->gameMission || !panel->gameMission->IsMissionAllClear();
    if (missionsOpen && !autoPlay && gameField) gameField->PlayIngameBGM();
}

// ---- Scenario choice ----

void AdventureTutorialController::LoadTutorialScenarios(TutorialInfo& info) {
    const std::int32_t id = info.baseData.eventid();
    // Tracked when the steps of 10011 are built, before the first of them is shown.
    if (id == kAutoBasicPlay2 && _doors) _doors->analytics.TrackFunnelStep(kAutoPlayFunnelStep);
    switch (info.baseData.tutorialtype()) {
        case proto::TUTORIAL_TYPE_AUTO_PLAY:
            // Auto-play ids other than the five tested here, such as 10010, get no steps. An
            // unlisted demo id, by contrast, falls back to the default scenario.
            if (id == kAutoBasicPlay2) TutorialBasicRule_1(info);
            if (id == kAutoBasicPlay3) TutorialBasicRule_2(info);
            if (id == kAutoBasicPlay5) TutorialAfterBasicRuleTutorial(info);
            if (id == kAutoPillPass2 || id == kAutoPillPass2Pre) TutorialPassRule(info);
            return;
        case proto::TUTORIAL_TYPE_DEMO:
            if (id == kDemoRainbowPill) {
                TutorialFirstRainbowPill(info);
            } else if (id == kDemoSkillMax) {
                TutorialSkillMax(info);
            } else if (IsItemSlotLesson(id)) {
                TutorialOpenIngameItemSlot(info, info.baseData.needactionconditionlower());
            } else {
                LoadDefaultScenario(info);
            }
            return;
        case proto::TUTORIAL_TYPE_POPUP_IMAGE:
            LoadDefaultScenario(info);
            return;
        default:
            return;
    }
}

// ---- Step helpers ----

int AdventureTutorialController::Mark(Point from, Point to, float scaleX, float scaleY) {
    // The step itself waits 0 s while the mark is set to last 2 s, so it is still visible during
    // the UpdateCellArea(2) that follows. TutorialBase is named because
    // GameLogicTutorialController::WaitFor(float) hides the overload with callbacks.
    return TutorialBase::WaitFor(
        0, [this, from, to, scaleX, scaleY] { SetActiveGuidePosEffect(from, to, 2.0f, scaleX, scaleY); }, nullptr);
}

int AdventureTutorialController::ShowBackdrop(bool show) {
    return AddScenarioData(
        0,
        [this, show] {
            if (autoPlayingBG) autoPlayingBG->SetActive(show);
        },
        nullptr, nullptr, nullptr);
}

int AdventureTutorialController::Speech(TutorialInfo& info, int& next, std::function<void()> before, std::function<void()> after) {
    return ShowSpeechBubbleGuide(info, next, std::move(before), std::move(after));
}

void AdventureTutorialController::AllSpeech(TutorialInfo& info, int& next) {
    // Adds one step for each line still left and stops at the negative result. It uses up the
    // cursor, so lines that need their own callbacks must be taken with Speech before it.
    while (Speech(info, next) >= 0) {
    }
}

// ---- Scenarios ----

void AdventureTutorialController::TutorialBasicRule_1(TutorialInfo& info) {
    // No EndScenario follows: the backdrop stays up for TutorialBasicRule_2, which starts without
    // a BeginScenario and hides it near its end.
    int next = 0;
    BeginScenario(false);
    ShowBackdrop(true);
    AllSpeech(info, next);
}

void AdventureTutorialController::TutorialBasicRule_2(TutorialInfo& info) {
    using R = proto::RotationType;
    // Speech lines are taken by position: 3, 1, 3 and then 5, twelve in all. A line added to or
    // removed from the entry shifts the later texts against the board's moves.
    int next = 0;
    SpawnPill();
    WaitFor(0.3f);
    RotatePill({R::ROTATION_TYPE_180}, 0, true);
    DragPillTo({{5, 4}}, 0, 2, true, true, true, 0);
    for (int i = 0; i < 3; ++i) Speech(info, next);
    // The pill was let go at {5, 4} and is expected to come to rest at {5, 5}, the first cell of
    // the run marked next, {5, 5} to {5, 7}. A changed start cell needs the wait and the mark
    // changed with it.
    WaitPillToMove({5, 5}, true);
    WaitFor(0.5f);
    Mark({5, 5}, {5, 7}, 1, 1);
    UpdateCellArea(2);
    WaitPillToMove({6, 6}, true);
    Mark({6, 6}, {6, 8}, 1, 1);
    UpdateCellArea(2);
    Speech(info, next);
    SpawnPill();
    WaitFor(1.0f);
    for (int i = 0; i < 3; ++i) Speech(info, next);
    DragPillTo({{3, 7}}, 0, 2, true, true, true, 0);
    // The second pill is turned halfway, at {3, 7}, and then taken on to {3, 10}, where the marked
    // run {1, 10} to {3, 10} ends.
    RotatePill({R::ROTATION_TYPE_270}, 0, true);
    DragPillTo({{3, 10}}, 0, 2, true, true, true, 0);
    WaitFor(0.5f);
    Mark({1, 10}, {3, 10}, 1, 1);
    UpdateCellArea(2);
    Speech(info, next);
    // Each highlight is switched off by the begin of the following line, so it stays up for as
    // long as its own line is shown.
    Speech(info, next, [this] { SetActive(true, RemainingGridEffect()); });
    Speech(info, next, [this] {
        SetActive(false, RemainingGridEffect());
        SetActive(true, MissionGridEffect());
    });
    Speech(info, next, [this] { SetActive(false, MissionGridEffect()); });
    Speech(info, next);
    AddScenarioData(
        0,
        [this] {
            if (autoPlayingBG) autoPlayingBG->SetActive(false);
            // All five ids from 10010 to 10014 are reported together, including 10014, whose own
            // lesson comes later at the stage-ready popup.
            CompleteTutorialReq(std::vector<std::int32_t>{kAutoBasicPlay, 10011, 10012, 10013, 10014});
            if (PuxGameLogic* logic = Logic()) logic->EnableClearMission = true;
        },
        nullptr, nullptr, nullptr);

    // Skipped, the lesson clears the stage itself; either way it waits for
    // the end's answer and for the room to be left.
    ScenarioData end;
    // The step has to survive a skip, because its begin does its work only when onSkip is set.
    end.unskippable = true;
    end.beforeEvent = [this] {
        if (!onSkip) return;
        ClearEffect();
        // Input stays blocked from the game-end message until its answer has come; afterEvent
        // lifts the block under the same onSkip test.
        SetBlocker(true);
        if (gameField && gameField->PlayInfo()) gameField->PlayInfo()->gameEndType.SetValue(proto::GAME_END_TYPE_CLEAR);
        if (PuxGameBoard* board = Board()) board->SendGameEnd(proto::GAME_END_TYPE_CLEAR);
    };
    end.waitForEvent = [this](bool& success) {
        success = true;
        return _gameField && _gameField->OnGameEndRes();
    };
    end.afterEvent = [this] {
        if (onSkip) SetBlocker(false);
    };
    AddScenarioData(end);
    ScenarioData left;
    left.unskippable = true;
    left.waitForEvent = [this](bool& success) {
        success = true;
        // Without doors or without the hook the room counts as left, so the step cannot wait
        // forever for an answer nobody gives.
        return !_doors || !_doors->isJoinedRoom || !_doors->isJoinedRoom();
    };
    left.afterEvent = [this] {
        // The full-screen indicator covers the change of screen. TutorialAfterBasicRuleTutorial
        // hides it after its first 3 s.
        if (_doors) _doors->indicator.Show(INDICATOR_TYPE::FULL);
    };
    AddScenarioData(left);
    EndScenario(false);
}

void AdventureTutorialController::TutorialAfterBasicRuleTutorial(TutorialInfo& info) {
    int next = 0;
    TutorialBase::WaitFor(3.0f, nullptr, [this] {
        if (_doors) _doors->indicator.Hide();
    });
    Speech(info, next);
    // Asked for while the steps are being built, so the popup must already be open at that time.
    // The callback below runs later and tests the Ref before it reads the button's position.
    engine::Button* start = _doors && _doors->stageReadyStartButton ? _doors->stageReadyStartButton() : nullptr;
    engine::Ref<engine::Button> button(start);
    WaitButtonToClick(
        start, 0, 2.0f,
        [this, button] {
            if (button) SetActive(true, ClickHandEffect.Get(), button->transform().position());
        },
        [this] { SetActive(false, ClickHandEffect.Get()); }, true);
}

void AdventureTutorialController::TutorialPassRule(TutorialInfo& info) {
    using R = proto::RotationType;
    int next = 0;
    BeginScenario(true);
    ShowBackdrop(true);
    SpawnPill();
    RotatePill({R::ROTATION_TYPE_90}, 0, true);
    DragPillTo({{4, 3}}, 0, 2, true, true, true, 0);
    Mark({4, 2}, {4, 11}, 1, 0.9f);
    UpdateCellArea(2);
    // This plain wait leaves the switches as UpdateCellArea left them, with the fixed update on,
    // so the logic keeps running for the 3 s. The WaitFor that takes only a time would stop it.
    TutorialBase::WaitFor(3.0f, nullptr, [this] {
        AllSwitchesOff();
        if (PuxGameLogic* logic = Logic()) logic->EnableOnLogicFixedUpdate = true;
    });
    Speech(info, next);
    Speech(info, next);
    SpawnPill();
    // The repeated last cell makes DragCheck start one more leg from the block's own position, so
    // the drag goes on if the block has lagged behind the computed point. The fixed update is off
    // during the drag, and the step lingers 0.5 s after arrival.
    DragPillTo({{0, 3}, {0, 5}, {0, 5}}, 0, 2, true, true, false, 0.5f);
    Mark({0, 5}, {1, 7}, 1, 1);
    UpdateCellArea(2);
    SpawnPill();
    DragPillTo({{5, 4}, {7, 7}, {7, 7}}, 0, 2, true, true, false, 0.5f);
    Mark({7, 5}, {8, 7}, 1, 1);
    UpdateCellArea(2);
    AllSpeech(info, next);
    AddScenarioData(
        0,
        [this] {
            if (autoPlayingBG) autoPlayingBG->SetActive(false);
            // Both 10051 and 10081 run this lesson, so the ids of both series are completed
            // whichever one was played.
            CompleteTutorialReq(std::vector<std::int32_t>{10050, 10051, 10052, 10053, 10080, 10081, 10082, 10083});
        },
        nullptr, nullptr, nullptr);
    EndScenario(false);
}

void AdventureTutorialController::TutorialFirstRainbowPill(TutorialInfo& info) {
    int next = 0;
    BeginScenario(true);
    // This is the template object itself and not the copy that Effect() makes and ClearEffect
    // hides, so the second line's end switches it off explicitly.
    engine::Ref<engine::GameObject> guide = effectTemplates[static_cast<std::size_t>(GuideEffect::PillOnePosGuide)];
    Speech(info, next, [this, guide] {
        constexpr auto slot = static_cast<std::size_t>(proto::TUTORIAL_NEED_ACTION_CONDITION_TYPE_SPAWN_RAINBOW_PILL);
        TutorialManager* manager = TutorialManager::Inst();
        if (guide && manager) SetActive(true, guide.Get(), manager->PointActionConditions()[slot]);
    });
    Speech(info, next, nullptr, [this, guide] { SetActive(false, guide.Get()); });
    // No later line hides the combo effect; it stays up through the two lines that follow, and
    // ClearEffect is what takes it down.
    Speech(info, next, [this] { SetActive(true, ComboEffect()); });
    Speech(info, next);
    Speech(info, next);
    EndScenario(true);
}

void AdventureTutorialController::TutorialSkillMax(TutorialInfo& info) {
    int next = 0;
    const auto need = static_cast<proto::TutorialNeedActionConditionType>(info.baseData.needactioncondition());
    BeginScenario(true);
    while (Speech(info, next, [this, need] { ShowEffectByNeedConditionType(need); }, [this] { ClearEffect(); }) >= 0) {
    }
    WaitButtonToClick(skillButton.Get(), 0, 2.0f, nullptr, nullptr, true);
    EndScenario(true);
}

void AdventureTutorialController::TutorialOpenIngameItemSlot(TutorialInfo& info, std::int32_t unlockedSlotNum) {
    int next = 0;
    const std::vector<PuxsGameActiveItemSlot*> slots = ItemSlots();
    PuxsGameActiveItemSlot* chosen = nullptr;
    // The first locked slot is picked before anything is unlocked. The popup step would find a
    // different slot, or none, if it searched after the locks had been lifted.
    for (PuxsGameActiveItemSlot* slot : slots) {
        if (slot && slot->IsLocked()) {
            chosen = slot;
            break;
        }
    }
    lockSlots.clear();
    justUnlockedActItemSlotList.clear();
    // The number counts panel positions, not slots to open. With 3, and slots 0 and 1 already
    // open, only slot 2 is unlocked; a number above the panel's size stops at the last slot.
    for (std::int32_t i = 0; i < unlockedSlotNum && i < static_cast<std::int32_t>(slots.size()); ++i) {
        PuxsGameActiveItemSlot* slot = slots[static_cast<std::size_t>(i)];
        if (!slot || !slot->IsLocked()) continue;
        // A slot is listed only together with its picture, so equal indices in the two lists
        // belong together. A slot without a picture is neither unlocked nor reported.
        if (UITutorial_ItemSlot* picture = GetItemSlot(&transform(), slot->ItemCode())) {
            lockSlots.push_back(picture);
            justUnlockedActItemSlotList.push_back(slot);
        }
    }
    const auto framePos = [](PuxsGameActiveItemSlot* slot) {
        return slot->lockFrame ? slot->lockFrame->transform().position() : slot->transform().position();
    };
    BeginScenario(true);
    TutorialBase::WaitFor(
        1.5f,
        [this, framePos] {
            for (std::size_t i = 0; i < lockSlots.size() && i < justUnlockedActItemSlotList.size(); ++i) {
                const engine::Vector3 at = framePos(justUnlockedActItemSlotList[i]);
                lockSlots[i]->PlayUnlockEvent(at.x, at.y, at.z);
                if (_doors) _doors->sounds.Effect(SOUND_COMMON::SFX_Item_Button_Unlock);
            }
        },
        [this] {
            // The real locks go only after the 1.5 s in which the pictures play the unlocking
            // above them.
            for (PuxsGameActiveItemSlot* slot : justUnlockedActItemSlotList) slot->SetLock(false);
        });
    Speech(info, next, [this, framePos] {
        for (std::size_t i = 0; i < lockSlots.size() && i < justUnlockedActItemSlotList.size(); ++i) {
            const engine::Vector3 at = framePos(justUnlockedActItemSlotList[i]);
            lockSlots[i]->PlaySlotHighlightEvent(at.x, at.y, at.z, justUnlockedActItemSlotList[i]->imgIcon.Get());
        }
    });
    Speech(info, next, nullptr, [this] {
        // The pictures go back to the pool for GetItemSlot to reuse. justUnlockedActItemSlotList
        // is kept, because EndTutorial still has to report it.
        for (UITutorial_ItemSlot* picture : lockSlots) picture->SetNotUsed();
        lockSlots.clear();
    });
    // Shared by the begin, the popup's callback and the wait, and kept alive by their copies. When
    // no popup opens it is true, so the wait passes at its first check.
    auto closed = std::make_shared<bool>(true);
    engine::Ref<PuxsGameActiveItemSlot> slotRef(chosen);
    AddScenarioData(
        0,
        [this, slotRef, closed] {
            PuxsGameActiveItemSlot* slot = slotRef.Get();
            const bool opens = slot && slot->ItemCode() != proto::ITEM_CODE_CAPSULE_DEL &&
                               slot->ItemCode() != proto::ITEM_CODE_SKILL_FULL && _doors &&
                               _doors->openActiveItemPopup;
            *closed = !opens;
            if (!opens) return;
            // BeginScenario switched the logic off; it has to run again for the board to go on
            // while the popup is in use.
            SetGameLogicEnableFlags(true);
            _doors->openActiveItemPopup(*slot, [closed] { *closed = true; });
        },
        nullptr,
        [closed](bool& success) {
            success = true;
            return *closed;
        },
        nullptr);
    EndScenario(true);
}

}  // namespace tavor
