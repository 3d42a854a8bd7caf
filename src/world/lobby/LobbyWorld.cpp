/*
 * Drives the lobby's map from the moment the scene awaits OnStart, which wires drag input and the
 * offer flag and then starts the entry sequence as a task of its own. Scrolls and chapter switches
 * are coroutines that hold an input blocker or the loading indicator while they run, and drags are
 * ignored while the map's tween is active. Server requests change the shared progress record, and
 * their replies reach the world through an engine::Ref that is tested first, since the lobby may
 * be gone by then. Services and the map are optional almost everywhere: a missing one turns the
 * step into a no-op. OnDisable clears the progress record's hand-over flags, so OnStart copies the
 * one that is needed later.
 */
#include "world/lobby/LobbyWorld.h"

#include <memory>
#include <string>
#include <utility>

#include "app/play/SingleGameInfo.h"
#include "app/time/TimeHelper.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/events/PointerEventSource.h"
#include "world/lobby/LobbyMenu.h"
#include "world/lobby/LobbyScene.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/LobbyWorldMapDragging.h"
#include "world/map/nodes/LobbyStageBase.h"
#include "world/map/nodes/QuestionBoxIcon.h"

namespace tavor {

namespace {

// Analytics reason of a map coin.
constexpr std::int32_t kWorldRewardReason = 13;
// The coin mask has one bit per coin id 1..32.
constexpr std::int32_t kMaxMaskCoinId = 32;
constexpr float kCharacterScrollSeconds = 1.0f;
constexpr float kAnchorAnimSeconds = 0.3f;
// Waited with the loading indicator already up, before the map is asked to change chapter.
constexpr double kChapterSwitchWaitSeconds = 1.0;
constexpr double kCoinDramaSeconds = 0.5;
const engine::Vector3 kQuestionBoxOffset{0, 100, 0};

// Id 1 gives bit 0 (value 1), id 3 gives 4 and id 32 the top bit, which is why the shift is
// unsigned. Callers must keep the id within 1..32, because other shift counts are undefined.
std::uint32_t CoinBit(std::int32_t coinId) { return 1u << static_cast<std::uint32_t>(coinId - 1); }

// Passes a flag on only when it differs from the last value seen.
bool Changed(std::optional<bool>& last, bool value) {
    // An empty optional equals neither true nor false, so the first value seen counts as a change,
    // even when it is false.
    if (last == value) return false;
    last = value;
    return true;
}

}  // namespace

engine::Task LobbyWorld::OnStart(LobbyScene* scene) {
    // Set before the first wait, because BlockInput and ShowMyPosButton reach the scene through
    // this pointer and do nothing while it is null.
    lobbyScene = scene;
    isOpenedDrestleNotice = false;
    if (_services && _services->refreshHeartDisplay) _services->refreshHeartDisplay();
    WatchBackgroundRecheck();
    if (worldMap) co_await worldMap->OnStart(this);
    co_await engine::NextFrame();

    // Copied because OnDisable resets the flag in the progress record; the copy is used up when
    // the stage-ready popup closes with EXIT.
    if (Single()) bCachedGoToNextStage = Single()->isGoToNextStage;
    if (_services && _services->initEffect) _services->initEffect(trEffectPool);
    auto* pointer = gameObject().GetComponent<engine::PointerEventSource>();
    // A source already on the object is reused, so a component set in the layout is not doubled.
    if (!pointer) pointer = gameObject().AddComponent<engine::PointerEventSource>();
    // The subscriptions end with lifetime(), which is what allows the handlers to capture a bare
    // this.
    pointer->beginDrag.Subscribe([this](const engine::PointerEventData& e) { OnBeginDrag(e.position); })
        .AddTo(lifetime());
    co_await engine::NextFrame();
    pointer->drag.Subscribe([this](const engine::PointerEventData& e) { OnDragEvent(e.position); }).AddTo(lifetime());
    co_await engine::NextFrame();
    pointer->endDrag.Subscribe([this](const engine::PointerEventData&) { OnDragEnd(); }).AddTo(lifetime());
    co_await engine::NextFrame();

    if (_services && _services->newSpecialOffer) {
        _services->newSpecialOffer
            ->Subscribe([this](const bool& value) {
                // Changed comes first so that a false is remembered too; otherwise the next true
                // would look like a repeat and be dropped.
                if (Changed(_lastNewOffer, value) && value) CheckSpecialOffers();
            })
            .AddTo(lifetime());
    }
    co_await engine::NextFrame();
    // Must come before OnSetFocusAndDrama, which picks its sequence from the flags set here.
    ChangeState_FlowFlag();
    co_await engine::NextFrame();
    // Started, not awaited: the badges and the question box below are refreshed while the sequence
    // may still be running.
    StartTask(OnSetFocusAndDrama());
    co_await engine::NextFrame();
    if (_services) _services->badges.RefreshAll();
    co_await engine::NextFrame();
    RefreshStageEvent();
    co_await engine::NextFrame();
}

void LobbyWorld::OpenStageReadyPopup(const MapInfo& mapInfo, bool playOpenSound) {
    // Event stages and event worlds leave the progress record's selection as it was; they are
    // noted in this world's own selectedMapInfo alone.
    if (SingleGameInfo* single = Single(); single && !mapInfo.IsEventStage() && !mapInfo.IsEventWorld())
        single->selectedMapInfo = std::make_shared<const MapInfo>(mapInfo);
    selectedMapInfo = mapInfo;
    engine::Debug::Log("lobby: stage " + mapInfo.id + " tapped");
    if (playOpenSound) Play("SOUND_COMMON", "SFX_Button_in01");
    if (!_services || !_services->openStageReadyPopup) return;
    const engine::Ref<LobbyWorld> self(this);
    _services->openStageReadyPopup(mapInfo, [self](POPUP_RESULT_ID result) {
        LobbyWorld* world = self.Get();
        // Results other than EXIT leave bCachedGoToNextStage set and start no entry checks.
        if (!world || result != POPUP_RESULT_ID::EXIT) return;
        if (world->_services) world->_services->tutorials.SetEventConditionByName("WorldMapStay");
        if (world->bCachedGoToNextStage) {
            // Cleared before the hand-over, so that a later EXIT does not restart the entry checks
            // for the same stage.
            world->bCachedGoToNextStage = false;
            world->OnLobbyDramaEnd();
        }
    });
}

// ---- Scrolling and focus ----

SingleGameInfo* LobbyWorld::Single() const {
    if (!_services) return nullptr;
    // Once the live hook is installed its null is final, with no fallback to the stored pointer,
    // so callers test the result each time.
    return _services->liveSingleGameInfo ? _services->liveSingleGameInfo() : _services->singleGameInfo;
}

bool LobbyWorld::TweenRunning() const {
    // No map or no tweener counts as not running, so the loops that wait on this end at once.
    const engine::TweenPosition* tween = worldMap ? worldMap->Tweener() : nullptr;
    return tween && tween->isActiveAndEnabled();
}

void LobbyWorld::ScrollToCharacterPos() {
    if (!worldMap || !worldMap->character) return;
    LobbyWorldMapDragging* dragging = worldMap->Dragging();
    if (!dragging) return;
    // The target is worked out once, here; the scroll does not follow a character that moves
    // meanwhile.
    StartTask(CoScrollToPos(dragging->GetFocusPos(&worldMap->character->transform()), kCharacterScrollSeconds));
}

void LobbyWorld::ScrollToStagePos(LobbyStageBase* stageBase, float duration) {
    if (!stageBase || !worldMap || !worldMap->Dragging()) return;
    StartTask(CoScrollToPos(worldMap->Dragging()->GetFocusPos(&stageBase->transform()), duration));
}

void LobbyWorld::ScrollToPos(engine::RectTransform* target, float duration) {
    if (!target || !worldMap || !worldMap->Dragging()) return;
    StartTask(CoScrollToPos(worldMap->Dragging()->GetFocusPos(&target->transform()), duration));
}

engine::Task LobbyWorld::CoScrollToPos(engine::Vector3 targetPos, float duration) {
    // Counted, so it must be paired with the release below. Two overlapping scrolls take the count
    // 1, 2, 1, 0, and touches return after the later one ends.
    BlockInput(true, false);
    if (_services) _services->popups.ShowBlocker();
    if (worldMap) {
        worldMap->PlayTweener(engine::TweenStyle::Once, worldMap->transform().localPosition, targetPos, duration,
                              engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
        while (TweenRunning()) co_await engine::NextFrame();
    }
    // Outside the map test, so both blockers are lifted even when there was no map to move.
    BlockInput(false, false);
    if (_services) _services->popups.HideBlocker();
}

// Takes no input block, unlike CoScrollToPos; a caller that needs touches held off must block them
// itself. Drags are still refused while the tween runs.
engine::Task LobbyWorld::AnchorAnim(LobbyStageBase* stageBase) {
    if (!stageBase || !worldMap || !worldMap->Dragging()) co_return;
    worldMap->PlayTweener(engine::TweenStyle::Once, worldMap->transform().localPosition,
                          worldMap->Dragging()->GetFocusPos(&stageBase->transform()), kAnchorAnimSeconds,
                          engine::AnimationCurve::Linear(0, 0, 1, 1));
    while (TweenRunning()) co_await engine::NextFrame();
}

void LobbyWorld::ShowUserChapter() { StartTask(CoShowUserChapter()); }

engine::Task LobbyWorld::CoShowUserChapter() {
    if (!worldMap) co_return;
    // Held as a Ref because the chapter may be destroyed during the waits below; Get then yields
    // null and the hiding is skipped.
    const engine::Ref<LobbyChapter> before(worldMap->CurrentChapter());
    if (_services) _services->indicator.Show(INDICATOR_TYPE::FULL);
    co_await engine::WaitForSeconds(kChapterSwitchWaitSeconds);
    co_await worldMap->SetMyFocus();
    // The chapter left behind goes; the player's own chapter stays when it
    // was the one shown.
    LobbyChapter* old = before.Get();
    if (old && old != worldMap->CurrentChapter() && old->IsShow()) old->Show(false);
    ShowMyPosButton(false, true);
    if (_services) _services->indicator.Hide();
}

void LobbyWorld::GoToChapter(std::int32_t chapterNumber) {
    if (!worldMap) return;
    if (const LobbyChapter* current = worldMap->CurrentChapter(); current && current->ChapterNumber() == chapterNumber)
        return;
    StartTask(CoGoToChapter(chapterNumber));
}

engine::Task LobbyWorld::CoGoToChapter(std::int32_t chapterNumber) {
    if (!worldMap) co_return;
    const LobbyChapter* current = worldMap->CurrentChapter();
    // Tested again because this task is public and can be started without going through
    // GoToChapter.
    if (current && current->ChapterNumber() == chapterNumber) co_return;
    const engine::Ref<LobbyChapter> before(worldMap->CurrentChapter());
    if (_services) _services->indicator.Show(INDICATOR_TYPE::MINI);
    co_await engine::WaitForSeconds(kChapterSwitchWaitSeconds);
    // Read after the wait, so a chapter change during that second is not mistaken for the effect
    // of SetChapter. 0 stands for no chapter.
    const std::int32_t numberBefore = worldMap->CurrentChapter() ? worldMap->CurrentChapter()->ChapterNumber() : 0;
    co_await worldMap->SetChapter(chapterNumber);
    co_await engine::NextFrame();
    LobbyChapter* now = worldMap->CurrentChapter();
    // When SetChapter leaves the number as it was, the old chapter stays visible and the map keeps
    // its position.
    if (now && now->ChapterNumber() != numberBefore) {
        LobbyChapter* old = before.Get();
        if (old && old != now && old->IsShow()) old->Show(false);
        // Shifts the map against the chapter's own offset: with startXPos 100 and a chapter at
        // local x 800, the map goes to x -700.
        worldMap->transform().localPosition = {now->startXPos - now->transform().localPosition.x, 0, 0};
    }
    worldMap->RefreshMyPosButton();
    if (_services) _services->indicator.Hide();
}

// ---- Drag input ----

engine::Vector2 LobbyWorld::ToWorld(engine::Vector2 screenPos) const {
    // Without a camera the screen point is used as it is, so drag distances are then in screen
    // units.
    if (!worldCam) return screenPos;
    const engine::Vector3 world = worldCam->ScreenToWorldPoint({screenPos.x, screenPos.y, 0});
    return {world.x, world.y};
}

void LobbyWorld::OnBeginDrag(engine::Vector2 screenPos) {
    // A drag begun during a tween leaves dragStart unset, so its later moves are ignored too, even
    // once the tween has ended.
    if (TweenRunning()) return;
    dragPos = ToWorld(screenPos);
    dragStart = true;
    if (worldMap && worldMap->Dragging()) worldMap->Dragging()->OnDragStart();
}

void LobbyWorld::OnDragEvent(engine::Vector2 screenPos) {
    if (TweenRunning() || !dragStart) return;
    const engine::Vector2 pos = ToWorld(screenPos);
    LobbyWorldMapDragging* dragging = worldMap ? worldMap->Dragging() : nullptr;
    // The map gets the distance since the last event, not since the start: from x 2.0 to 2.5 it is
    // passed 0.5. A false answer ends the drag until the next begin.
    dragStart = dragging ? dragging->OnDragEvent(pos.x - dragPos.x) : false;
    dragPos = pos;
}

void LobbyWorld::OnDragEnd() {
    dragStart = false;
    if (worldMap && worldMap->Dragging()) worldMap->Dragging()->OnDragEnd();
}

// ---- Question box ----

void LobbyWorld::RefreshStageEvent() {
    if (!_services || !_services->sendRefreshStageEventInfo) return;
    const engine::Ref<LobbyWorld> self(this);
    _services->sendRefreshStageEventInfo([self](std::optional<proto::RefreshStageEventInfoRes> res) {
        LobbyWorld* world = self.Get();
        SingleGameInfo* single = world ? world->Single() : nullptr;
        // A failed or missing reply keeps the previous box data.
        if (!single || !res || res->error() != 0) return;
        // Kept before it is overwritten, because the chapter's refresh needs the stage that had
        // the box until now.
        const std::string previous = single->questionBoxStageId;
        single->questionBoxStageId = res->questionboxstage().mapid();
        single->questionBoxEndTime = TimeHelper::ConverToDateTime(res->questionboxendtime());
        LobbyChapter* chapter = world->worldMap ? world->worldMap->CurrentChapter() : nullptr;
        if (chapter && chapter->IsShow()) chapter->RefreshQuestionBox(previous);
    });
}

QuestionBoxIcon* LobbyWorld::LiveQuestionBox() {
    // Brings the public pointer back in line with the Ref; it becomes null here once the icon has
    // been destroyed, so use this method rather than the field.
    questionBox = _questionBox.Get();
    return questionBox;
}

void LobbyWorld::SetQuestionBox(engine::Transform* parent, engine::Transform* stageBase) {
    QuestionBoxIcon* icon = LiveQuestionBox();
    if (!icon) {
        if (!questionBoxTemplate) return;
        // The parent matters only on this first creation; later calls reuse the icon under the
        // parent it has.
        engine::GameObject* made = engine::Instantiate(*questionBoxTemplate, parent);
        icon = made ? made->GetComponent<QuestionBoxIcon>() : nullptr;
        if (!icon) {
            engine::Debug::LogError("lobby: the question-box template has no icon");
            if (made) engine::Engine::Instance().Destroy(made);
            return;
        }
        // Switched off so that the active test below does not take a new icon for one already
        // shown and skip its set-up.
        made->SetActive(false);
        _questionBox = engine::Ref<QuestionBoxIcon>(icon);
        questionBox = icon;
    }
    // A visible icon is neither moved nor given a new timer; to place it at another stage, call
    // HideQuestionBox first.
    if (icon->gameObject().activeSelf()) return;
    // Remembered as shown, so the re-show after the entry sequences keeps it.
    icon->SetActive(true);
    icon->SetTimer();
    // World position plus the offset: a stage at (10, 20, 0) puts the icon at (10, 120, 0).
    if (stageBase) icon->transform().SetPosition(stageBase->position() + kQuestionBoxOffset);
    Play("SOUND_LOBBY", "QuestionBox_Active");
}

void LobbyWorld::HideQuestionBox() {
    if (QuestionBoxIcon* icon = LiveQuestionBox()) icon->SetActive(false);
}

// ---- Map coins ----

void LobbyWorld::SendGetCoin(std::int32_t coinId, std::int32_t coinValue) {
    if (coinId <= 0) return;
    SingleGameInfo* single = Single();
    if (!single || !_services || !_services->sendCollectWorldMapReward) return;
    // Refused before anything changes: no mask update, no request and no animation.
    if (coinId > kMaxMaskCoinId) {
        engine::Debug::LogError("lobby: coin id " + std::to_string(coinId) + " has no bit in the coin mask");
        return;
    }
    // The bit is set before the server answers and taken back on failure. A mask of 5 (coins 1 and
    // 3) becomes 7 with coin 2; coin 32 makes the stored number negative.
    single->worldCoin = static_cast<std::int32_t>(static_cast<std::uint32_t>(single->worldCoin) | CoinBit(coinId));
    const LobbyChapter* chapter = worldMap ? worldMap->CurrentChapter() : nullptr;
    // Remembered now, since another chapter may be on screen when the reply comes.
    const std::int32_t chapterNumber = chapter ? chapter->ChapterNumber() : 0;
    const engine::Ref<LobbyWorld> self(this);
    _services->sendCollectWorldMapReward(coinValue, single->worldCoin, true,
                                        [self, coinId, chapterNumber](std::optional<proto::CollectWorldMapRewardRes> res) {
                                            if (LobbyWorld* world = self.Get())
                                                world->OnCollectWorldMapReward(res, coinId, chapterNumber);
                                        });
    // Does not wait for the reply. While the world is inactive only the animation is skipped; the
    // request has gone out.
    if (isActiveAndEnabled()) StartTask(DramaGetCoin(coinId));
}

void LobbyWorld::SendGetCoin(std::int32_t coinValue) {
    SingleGameInfo* single = Single();
    if (!single || !_services || !_services->sendCollectWorldMapReward) return;
    const engine::Ref<LobbyWorld> self(this);
    _services->sendCollectWorldMapReward(coinValue, single->worldCoin, false,
                                        [self](std::optional<proto::CollectWorldMapRewardRes> res) {
                                            // Id 0 marks a request without a single coin, so a
                                            // failure has no bit to take back.
                                            if (LobbyWorld* world = self.Get()) world->OnCollectWorldMapReward(res, 0, 0);
                                        });
}

engine::Task LobbyWorld::DramaGetCoin(std::int32_t coinId) {
    // Input is held for a fixed half second, whatever the length of the chapter's own coin
    // animation.
    BlockInput(true, false);
    LobbyChapter* chapter = worldMap ? worldMap->CurrentChapter() : nullptr;
    // The chapter's own task: it ends with the chapter.
    if (chapter && chapter->isActiveAndEnabled()) chapter->StartTask(chapter->DramaGetLobbyCoin(coinId));
    co_await engine::WaitForSeconds(kCoinDramaSeconds);
    BlockInput(false, false);
}

void LobbyWorld::OnCollectWorldMapReward(const std::optional<proto::CollectWorldMapRewardRes>& res,
                                         std::int32_t coinId, std::int32_t chapterNumber) {
    SingleGameInfo* single = Single();
    if (!single) return;
    if (!res || res->error() != 0) {
        // The server did not take the coin: it is the player's to collect
        // again.
        if (coinId <= 0) return;
        // Clears this coin's bit alone, so coins tapped since then keep theirs: 7 without coin 2
        // is 5 again.
        single->worldCoin =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(single->worldCoin) & ~CoinBit(coinId));
        if (!worldMap) return;
        // The chapter the coin was tapped in, if it is still held.
        if (auto it = worldMap->dicChapter.find(chapterNumber); it != worldMap->dicChapter.end() && it->second)
            it->second->PutCoinBack(coinId);
        return;
    }
    if (!res->has_propertydata()) return;
    // Must be read before applyPropertyData, which sets the new balance; read afterwards, the
    // change would come out as 0. With 120 before and 150 in the reply, analytics gets 30 and 150.
    const std::int32_t before = _services ? _services->player.Coins() : 0;
    const std::int32_t after = res->propertydata().coins();
    if (_services && _services->applyPropertyData) _services->applyPropertyData(res->propertydata());
    if (_services && _services->sendAnalytics) _services->sendAnalytics(kWorldRewardReason, after - before, after);
}

// ---- Menus, notices, hand-over ----

void LobbyWorld::ShowMyPosButton(bool show, bool isLeftButton) {
    if (lobbyScene && lobbyScene->menu) lobbyScene->menu->ShowMyPosButton(show, isLeftButton);
}

void LobbyWorld::ShowNowBaseEffect() {
    SingleGameInfo* single = Single();
    if (!single || !worldMap || !worldMap->character) return;
    LobbyChapter* chapter = worldMap->character->Chapter();
    if (!chapter) return;
    // Without a user stage the lookup falls back to chapter 1, main index 1, sub index 0.
    std::int32_t chapterNumber = 1;
    std::int32_t mainIndex = 1;
    std::int32_t subIndex = 0;
    if (const SingleGameInfo::StagePtr& stage = single->userStage) {
        // A stage already cleared is not marked as the current one.
        if (stage->stage.clear()) return;
        chapterNumber = stage->stage.chapternumber();
        mainIndex = stage->mainIndex;
        subIndex = stage->subIndex;
    }
    LobbyChapter::BaseData* base = chapter->GetBaseData(chapterNumber, mainIndex, subIndex);
    if (!base || !base->stageBase) return;
    worldMap->SetStageBaseEffect(base->stageBase);
    base->stageBase->SetState(LobbyStageBase::State::Current);
    base->stageBase->ShowBaseDirecting(LobbyStageBase::BaseDirectingState::Now);
}

void LobbyWorld::RefreshCharacterImage() {
    if (worldMap && worldMap->character) worldMap->character->RefreshCharacterImage();
    if (lobbyScene && lobbyScene->menu && lobbyScene->menu->myPos) lobbyScene->menu->myPos->RefreshCharacterImage();
}

void LobbyWorld::BlockInput(bool value, bool force) {
    // Dropped while no scene is set, that is, before OnStart.
    if (lobbyScene) lobbyScene->BlockInput(value, force);
}

void LobbyWorld::CheckSpecialOffers() {
    if (_services && _services->checkSpecialOffers) _services->checkSpecialOffers();
}

void LobbyWorld::ShowPopupNicknameChangedByAdmin() {
    if (_services && _services->showNicknameChangedByAdmin) _services->showNicknameChangedByAdmin();
}

void LobbyWorld::ShowCharacter(bool show) {
    if (worldMap && worldMap->character) worldMap->character->Show(show);
}

void LobbyWorld::Play(std::string_view group, std::string_view key) const {
    if (_services) _services->sounds.Effect(group, key);
}

void LobbyWorld::OnDisable() {
    // The stage's hand-over flags end with this visit.
    SingleGameInfo* single = Single();
    if (!single) return;
    // OnStart has taken its own copy of this flag, so resetting it here does not affect the
    // popup's close handler.
    single->isGoToNextStage = false;
    single->isGotoShopFromBonusStage = false;
    single->clearedStage = nullptr;
    single->resultMsg.reset();
    single->dramaHiddenStageOpen = false;
}

void LobbyWorld::OnDestroy() {
    // Drops the pointers only; the templates themselves are not destroyed here.
    worldResources.clear();
    bWaitForRunningEvent = false;
    // A sequence cut short must not leave the stack's blocker up.
    HideDramaBlocker();
    // A default handle means no task was started, so there is nothing to stop.
    if (coWaitForRunningEvent != engine::TaskHandle{}) StopTask(coWaitForRunningEvent);
    if (loginBonusRecheck != engine::TaskHandle{}) StopTask(loginBonusRecheck);
    coWaitForRunningEvent = {};
    loginBonusRecheck = {};
}

}  // namespace tavor
