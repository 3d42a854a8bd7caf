/*
 * Draws a stage node on the map and handles its taps, along with the bubble that announces a
 * reward. OnStart hooks the button; Init binds a stage, picks the normal or the crossroad objects
 * and works out the first state; SetState hides everything and turns on what the state needs. The
 * base effect and the current marker are shared between nodes: SetBaseEffectObject lends them,
 * ShowBaseDirecting plays on them and the OnReturn methods give them up. ShowStarDirecting is the
 * timed sequence for newly won stars.
 */
#include "world/map/nodes/LobbyStageBase.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Debug.h"
#include "rules/map/MapInfo.h"
#include "ui/util/UIUtilities.h"
#include "world/lobby/LobbyWorld.h"

namespace tavor {

namespace {

constexpr std::string_view kBaseActive = "AN_WorldMap_Base_Active";
constexpr std::string_view kBaseChange = "AN_WorldMap_Base_Change";
constexpr std::string_view kBaseNow = "AN_WorldMap_Base_Now";
constexpr std::array<std::string_view, 3> kAchieveSounds = {"Achieve_Bronze", "Achieve_Silver", "Achieve_Gold"};

}  // namespace

// ---- ChapterClearRewardBubble ----

void ChapterClearRewardBubble::Init(MS_FILE_TYPE messageType, std::string_view messageKey) {
    _messageType = messageType;
    _messageKey = std::string(messageKey);
}

void ChapterClearRewardBubble::OnTooltipButtonClicked() {
    if (!_services.openTooltip) return;
    // The position is read at the tap, so the tooltip follows a bubble that has moved since Init.
    // A bubble at y 400 asks for a tooltip at y 518.
    _services.openTooltip(transform().position() + engine::Vector3{0, 118, 0}, _messageType, _messageKey, 3.0f);
}

void ChapterClearRewardBubble::Awake() {
    if (_tooltipButton) _tooltipButton->onClick.Subscribe([this] { OnTooltipButtonClicked(); }).AddTo(lifetime());
}

void ChapterClearRewardBubble::OnCopied(const engine::CopyMap& map) { _tooltipButton = Remap(map, _tooltipButton); }

// ---- LobbyStageBase ----

std::string_view LobbyStageBase::StateName(State state) {
    switch (state) {
        case State::Disabled: return "Disabled";
        case State::NotCleared: return "NotCleared";
        case State::Cleared: return "Cleared";
        case State::Current: return "Current";
        case State::Normal: return "Normal";
    }
    return "Unknown";
}

void LobbyStageBase::Awake() {
    _animHash_BaseActive = engine::Animator::StringToHash(kBaseActive);
    _animHash_BaseChange = engine::Animator::StringToHash(kBaseChange);
    _animHash_BaseNow = engine::Animator::StringToHash(kBaseNow);
    // Kept because SetStar and SetClearBase overwrite the image's sprite; SetState puts this one
    // back for Current. It comes from the normal image and serves crossroad nodes too.
    if (clearBaseImg) _currentBaseSprite = clearBaseImg->sprite;
}

void LobbyStageBase::OnCopied(const engine::CopyMap& map) {
    // Tap subscriptions are not copied: the copy takes its own button in OnStart.
    StageButton = nullptr;
    deactiveObj = Remap(map, deactiveObj);
    activeObj = Remap(map, activeObj);
    unlockObj = Remap(map, unlockObj);
    normalObj = Remap(map, normalObj);
    text_normal = Remap(map, text_normal);
    crossroadObj = Remap(map, crossroadObj);
    text_crossroad = Remap(map, text_crossroad);
    // This and the other underscored aliases point into the normal or crossroad set. They are
    // remapped as well, or the copy would draw on the original's objects until its own Init.
    _normalObj = Remap(map, _normalObj);
    _normalText = Remap(map, _normalText);
    currentObjPos_Normal = Remap(map, currentObjPos_Normal);
    effectPos_Normal = Remap(map, effectPos_Normal);
    effectPos_Crossroad = Remap(map, effectPos_Crossroad);
    for (auto*& o : starObj) o = Remap(map, o);
    clearBaseImg = Remap(map, clearBaseImg);
    clearBaseImg_Crossroad = Remap(map, clearBaseImg_Crossroad);
    _clearBaseImg = Remap(map, _clearBaseImg);
    for (auto*& a : clearStarAnimation) a = Remap(map, a);
    for (auto*& t : labelStageNum) t = Remap(map, t);
    startBaseAnim = Remap(map, startBaseAnim);
    friendIconParent = Remap(map, friendIconParent);
    _rewardBubble = Remap(map, _rewardBubble);
    // Shared objects and the stage stay with the original.
    friendIcon = nullptr;
    _currentObj = nullptr;
    _animBase = nullptr;
    stageData.reset();
    directingUpdateDisposable = {};
    _world = nullptr;
    _state = State::Disabled;
}

const SingleGameInfo* LobbyStageBase::Info() const {
    return _world ? _world->InstalledSingleGameInfo() : nullptr;
}

bool LobbyStageBase::IsCrossway() const {
    return stageData && stageData->mapInfo && SingleGameInfo::IsSubStage(*stageData->mapInfo);
}

void LobbyStageBase::ShowLabels(bool show) {
    for (engine::Text* label : labelStageNum) UIHelper::ShowComponent(label, show);
}

void LobbyStageBase::OnStart(LobbyWorld* world) {
    // Disabled, NotCleared, Cleared and Current draw their base only when StageButton is set, so
    // on a copy, where it starts null, OnStart has to run before Init.
    if (!StageButton) StageButton = GetComponent<engine::Button>();
    if (!StageButton) return;
    StageButton->onClick.Subscribe([this, world] { OnStageButtonClick(world); }).AddTo(lifetime());
}

void LobbyStageBase::Init(SingleGameInfo::StagePtr stage, LobbyWorld* world, bool twowayUnlocked) {
    stageData = std::move(stage);
    _world = world;
    if (!stageData || !stageData->mapInfo) {
        engine::Debug::LogWarning("lobby node: no stage to show");
        // Disabled is set even without a stage, so a reused node doesn't keep the look of the one
        // before.
        SetState(State::Disabled);
        return;
    }
    const std::string label = SingleGameInfo::GetStageName(*stageData->mapInfo);
    for (engine::Text* text : labelStageNum) {
        if (text) text->text = label;
    }

    const bool isCrossway = IsCrossway();
    // SetState and the star methods draw through these aliases, so they have to be chosen before
    // the state is set below.
    _normalObj = isCrossway ? crossroadObj : normalObj;
    _normalText = isCrossway ? text_crossroad : text_normal;
    _clearBaseImg = isCrossway ? clearBaseImg_Crossroad : clearBaseImg;
    _normalTextColor = isCrossway ? textColor_crossroad : textColor_normal;
    if (_normalText) _normalText->color = _normalTextColor;

    const SingleGameInfo* info = Info();
    bool chapterShown = true;
    if (world && world->dramaChapterClear) {
        // With dramaChapterClear set, an uncleared stage opens only if its chapter is cleared or
        // the cleaning type is Half_Front; otherwise it stays Disabled even when unlocked.
        chapterShown = (info && info->IsClearedChapter(stageData->mapInfo->chapterNumber)) ||
                       world->CleaningType() == LobbyChapter::CleaningType::Half_Front;
    }

    // Current is not among the results here; it takes a separate SetState call.
    State state = State::Disabled;
    // A cleared stage skips the gates below, so it shows as Cleared whatever the chapter or path
    // says.
    if (stageData->stage.clear()) {
        state = State::Cleared;
    } else {
        // A crossway needs twowayUnlocked and also stays shut while the world's dramaUnlockTwoway
        // is set. Other stages pass this test at once.
        const bool pathOpen = !isCrossway || (twowayUnlocked && !(world && world->dramaUnlockTwoway));
        if (chapterShown && pathOpen && info && info->IsUnlockChapter(stageData.get())) {
            if (!stageData->preStageIndex) {
                state = State::NotCleared;
            } else {
                const auto pre = info->GetStageData(stageData->preStageIndex->First, stageData->preStageIndex->Second,
                                                    proto::GAME_MAP_TYPE_STAGE);
                // Only a cleared predecessor makes the node Normal and tappable. One that is
                // uncleared or can't be found leaves it NotCleared, with the button off.
                state = pre && pre->stage.clear() ? State::Normal : State::NotCleared;
            }
        }
    }
    SetState(state);
}

void LobbyStageBase::SetState(State state) {
    _state = state;
    engine::Debug::Log("lobby node " + (stageData ? stageData->stage.mapid() : std::string("?")) + ": " +
                       std::string(StateName(state)));
    // Everything goes off first, so each case only turns on what it needs. The bubble goes off
    // too, and NotCleared is the one state that may bring it back.
    AllBaseHide();
    UIHelper::ShowComponent(_rewardBubble, false);
    switch (state) {
        case State::Disabled:
            ShowLabels(false);
            if (StageButton) {
                StageButton->interactable = false;
                SetObjectActive(deactiveObj, true);
            }
            break;
        case State::NotCleared:
            ShowLabels(true);
            if (StageButton) {
                StageButton->interactable = false;
                SetObjectActive(unlockObj, true);
            }
            InitRewardBubble();
            break;
        case State::Cleared:
            ShowLabels(true);
            if (StageButton) {
                StageButton->interactable = true;
                SetObjectActive(_normalObj, true);
                const std::int32_t stars = stageData ? stageData->stage.star() : 0;
                SetStar(stars);
                SetClearTextColor(stars);
            }
            break;
        case State::Current:
            ShowLabels(true);
            if (StageButton) {
                StageButton->interactable = true;
                // Undoes the sprite a star count may have left. This case doesn't turn on
                // _normalObj, which ShowBaseDirecting does, and the marker shows only if
                // SetBaseEffectObject has lent it before.
                if (_clearBaseImg) _clearBaseImg->sprite = _currentBaseSprite;
                if (_normalText) _normalText->color = _normalTextColor;
                if (_currentObj && !_currentObj->activeSelf()) _currentObj->SetActive(true);
            }
            break;
        case State::Normal:
            ShowLabels(true);
            if (StageButton) StageButton->interactable = true;
            SetObjectActive(_normalObj, true);
            // The node may have been Cleared before, with its text in a star colour, so the plain
            // colour is put back.
            if (_normalText) _normalText->color = _normalTextColor;
            break;
    }
}

void LobbyStageBase::OnStageButtonClick(LobbyWorld* world) {
    if (world && !world->IsOpenedDrestleNotice()) return;
    if (!stageData || !stageData->mapInfo) return;
    engine::Debug::Log("lobby node " + stageData->stage.mapid() + ": tap");
    if (!world) return;
    // Held separately so that the tutorial's callback opens the stage that was tapped, even if
    // Init has given the node another one by then.
    const auto map = stageData->mapInfo;
    // A true result means the tutorial took the tap: the popup is left to the callback and the
    // click sound plays here. Otherwise the popup opens at once.
    if (_services && _services->openReplayTutorial &&
        _services->openReplayTutorial(map->mainIndex, [world, map] { world->OpenStageReadyPopup(*map, false); })) {
        _services->sounds.Effect("SOUND_COMMON", "Click_1");
        return;
    }
    world->OpenStageReadyPopup(*map, true);
}

namespace {

// Clamps a star count to 1..count (1 when there is nothing to index).
std::int32_t ClampStars(std::int32_t star, std::size_t count) {
    // The lower limit of 1 keeps the range valid for std::clamp when there are no star objects.
    // With three objects, 0 becomes 1, 2 stays 2 and 5 becomes 3.
    const auto high = std::max<std::int32_t>(1, static_cast<std::int32_t>(count));
    return std::clamp(star, 1, high);
}

}  // namespace

void LobbyStageBase::SetStar(std::int32_t starCount) {
    const std::int32_t star = ClampStars(starCount, starObj.size());
    if (!stageData) return;
    const auto index = static_cast<std::size_t>(star);
    // Sprites are indexed by the star count itself, so three stars need four entries and entry 0
    // goes unused. With no entry for the count, the sprite stays as it is.
    if (_clearBaseImg && index < clearBaseSprite.size()) _clearBaseImg->sprite = clearBaseSprite[index];
    // Counts from zero, unlike the sprites: 2 stars light objects 0 and 1 and turn object 2 off.
    for (std::size_t i = 0; i < starObj.size(); ++i) SetObjectActive(starObj[i], static_cast<std::int32_t>(i) < star);
}

void LobbyStageBase::SetClearTextColor(std::int32_t starCount) {
    if (textColors_Clear.size() < 2 || !_normalText) return;
    // The size test above keeps the upper limit at 1 or more. With four colours, a count of 0
    // takes entry 1 and a count of 5 takes entry 3.
    const std::int32_t star = std::clamp(starCount, 1, static_cast<std::int32_t>(textColors_Clear.size()) - 1);
    _normalText->color = textColors_Clear[static_cast<std::size_t>(star)];
}

void LobbyStageBase::SetClearBase(std::int32_t starCount) {
    // Unlike SetStar, this leaves the star objects alone, since ShowStarDirecting has already lit
    // them one by one.
    const std::int32_t star = ClampStars(starCount, starObj.size());
    const auto index = static_cast<std::size_t>(star);
    if (_clearBaseImg && index < clearBaseSprite.size()) _clearBaseImg->sprite = clearBaseSprite[index];
    SetClearTextColor(starCount);
}

void LobbyStageBase::ShowStartBaseAnim() {
    if (startBaseAnim) startBaseAnim->Play();
}

void LobbyStageBase::ShowBaseDirecting(BaseDirectingState state) {
    // Nothing plays until SetBaseEffectObject has lent the effect to this node.
    if (!_animBase) return;
    SetObjectActive(_normalObj, true);
    if (StageButton && !StageButton->interactable) StageButton->interactable = true;
    SetObjectActive(&_animBase->gameObject(), true);
    // An earlier directing may still be waiting for the animator; left running, it would play its
    // clip over the new one.
    if (directingUpdateDisposable.valid()) StopTask(directingUpdateDisposable);
    directingUpdateDisposable = StartTask([](LobbyStageBase* self, BaseDirectingState s) -> engine::Task {
        // The effect was just turned on, but a parent may still be inactive, so the clip waits
        // until the animator can run. If the effect is given back meanwhile, the task goes on
        // waiting until one is lent again or the task is stopped.
        auto ready = engine::WaitUntil([self] { return self->_animBase && self->_animBase->isActiveAndEnabled(); });
        co_await ready;
        engine::Animator* anim = self->_animBase;
        switch (s) {
            case BaseDirectingState::Now: anim->Play(self->_animHash_BaseNow, -1, 0.0f); break;
            case BaseDirectingState::Active:
                SetObjectActive(self->_currentObj, true);
                anim->Play(self->_animHash_BaseActive, -1, 0.0f);
                break;
            case BaseDirectingState::Change:
                SetObjectActive(self->_currentObj, false);
                anim->Play(self->_animHash_BaseChange, -1, 0.0f);
                break;
        }
    }(this, state));
}

engine::Task LobbyStageBase::ShowStarDirecting(engine::Vector3 coinEffectPos, std::int32_t startCount) {
    // This method is not a coroutine itself, so the labels and the base show at the call, while
    // the stars belong to the returned task.
    ShowLabels(true);
    SetObjectActive(_normalObj, true);
    // The values go in as parameters, not captures: the closure is gone once this method returns,
    // but the coroutine's frame keeps its parameters.
    return [](LobbyStageBase* self, engine::Vector3 effectPos, std::int32_t from) -> engine::Task {
        const std::int32_t star = self->stageData ? self->stageData->stage.star() : 0;
        // Read once, so the coin effects and the amount collected after the loop rest on the same
        // figure.
        const std::int32_t gain =
            self->_services && self->_services->clearGainCoins ? self->_services->clearGainCoins() : 0;
        const bool showCoin = gain > 0;
        // startCount is the number of stars already on show: from 1 to a total of 3, entries 1 and
        // 2 light up, 0.3 s apart. With no new stars the loop is skipped, yet the steps after it
        // still run.
        for (std::int32_t i = std::max(0, from); i < star; ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (index < self->starObj.size()) SetObjectActive(self->starObj[index], true);
            if (index < self->clearStarAnimation.size()) UIHelper::ShowComponent(self->clearStarAnimation[index], true);
            if (self->_services) {
                self->_services->sounds.Effect("SOUND_LOBBY", kAchieveSounds[std::min<std::size_t>(index, 2)]);
            }
            if (showCoin && self->_services && self->_services->showCoinEffects) {
                self->_services->showCoinEffects(effectPos, self->transform().position() + engine::Vector3{0, 60, 0});
            }
            co_await engine::WaitForSeconds(0.3);
        }
        // Each new star sends its own coin effect, but the whole gain is collected once, after the
        // last of them.
        if (showCoin && self->_services && self->_services->collectClearGainCoins) {
            self->_services->collectClearGainCoins(gain);
        }
        if (self->_services && self->_services->playCoinAndDiamondGetDrama) {
            self->_services->playCoinAndDiamondGetDrama();
        }
        self->SetClearBase(star);
    }(this, coinEffectPos, startCount);
}

void LobbyStageBase::SetBaseEffectObject(engine::Animator* animBase, engine::GameObject* stageBaseCurrentImage) {
    if (!stageData || !animBase) return;
    const bool crossway = IsCrossway();
    // A crossway can do without the current marker, a normal stage can't; in that case the call
    // changes nothing.
    if (!crossway && !stageBaseCurrentImage) return;
    _animBase = animBase;
    engine::GameObject* anchor = crossway ? effectPos_Crossroad : effectPos_Normal;
    engine::Transform& effect = animBase->transform();
    if (anchor) effect.SetParent(&anchor->transform());
    // Set after SetParent, so the zero offset is measured from the new anchor and the effect sits
    // right on it.
    effect.localPosition = {};
    effect.localScale = {1, 1, 1};
    // The effect stays off until ShowBaseDirecting turns it on.
    animBase->gameObject().SetActive(false);
    _currentObj = stageBaseCurrentImage;
    if (_currentObj) {
        if (currentObjPos_Normal) _currentObj->transform().SetParent(&currentObjPos_Normal->transform());
        _currentObj->transform().localPosition = {};
        _currentObj->transform().localScale = {1, 1, 1};
    }
}

bool LobbyStageBase::HasCurrentEffect() const {
    if (!_animBase) return false;
    // Holding the pointer is not enough: another node may have moved the shared effect under its
    // own anchor, so the parent decides who has it.
    const engine::Transform* parent = _animBase->transform().parent();
    return parent && ((effectPos_Normal && parent == &effectPos_Normal->transform()) ||
                      (effectPos_Crossroad && parent == &effectPos_Crossroad->transform()));
}

bool LobbyStageBase::HasCurrentObject() const {
    if (!_currentObj || !currentObjPos_Normal) return false;
    return _currentObj->transform().parent() == &currentObjPos_Normal->transform();
}

// Only the pointer is dropped. The effect keeps its parent and its active state, which are left to
// the caller.
engine::Animator* LobbyStageBase::OnReturnCurrentEffect() { return std::exchange(_animBase, nullptr); }

engine::GameObject* LobbyStageBase::OnReturnCurrentObject() { return std::exchange(_currentObj, nullptr); }

void LobbyStageBase::AllBaseHide() {
    for (engine::GameObject* star : starObj) SetObjectActive(star, false);
    for (engine::Animation* anim : clearStarAnimation) UIHelper::ShowComponent(anim, false);
    // This works through the node's own pointer even if the marker now stands on another node, so
    // it should be taken back with OnReturnCurrentObject before it is lent on.
    SetObjectActive(_currentObj, false);
    // Both sets go off, not just the chosen one, because a reused node may have changed from a
    // normal stage to a crossroad.
    SetObjectActive(normalObj, false);
    SetObjectActive(crossroadObj, false);
    SetObjectActive(deactiveObj, false);
    SetObjectActive(unlockObj, false);
}

void LobbyStageBase::InitRewardBubble() {
    if (!stageData) return;
    const std::int32_t main = stageData->mainIndex;
    const std::int32_t sub = stageData->subIndex;
    const bool isFlagStage = _services && _services->isFlagStage && _services->isFlagStage(main, sub);
    // isFlagStage can only be true with _services set, so the access after it needs no test of its
    // own.
    const bool flagPending = isFlagStage && _services->isFlagRewardPending && _services->isFlagRewardPending();
    const bool hasReward = _services && _services->hasChapterClearReward &&
                           _services->hasChapterClearReward(stageData->stage.mapid());

    bool show = false;
    if (stageData->preStageIndex) {
        const SingleGameInfo* info = Info();
        const auto pre = info ? info->GetStageData(stageData->preStageIndex->First, stageData->preStageIndex->Second,
                                                   proto::GAME_MAP_TYPE_STAGE)
                              : nullptr;
        const bool preCleared = pre && pre->stage.clear();
        // The condition groups as (hasReward || preCleared). A cleared predecessor hides the
        // bubble, a reward behind an uncleared one shows it, and with neither the pending flag
        // reward decides.
        show = hasReward || preCleared ? !preCleared : isFlagStage && flagPending;
    } else {
        show = hasReward || (isFlagStage && flagPending);
    }
    if (!_rewardBubble) return;
    if (show) {
        // A stage that is both a flag stage and a reward stage gets the flag message.
        const std::string_view key = isFlagStage ? "Tooltip_Msg_5_Stage" : hasReward ? "Tooltip_Msg_StageReward" : "";
        _rewardBubble->Init(MS_FILE_TYPE::Tutorial_Explain, key);
    }
    SetObjectActive(&_rewardBubble->gameObject(), show);
}

void LobbyStageBase::SetActiveBase(bool active) {
    // Changes these two objects only, not _state or the button. The next SetState turns
    // deactiveObj off again but leaves activeObj as set here.
    SetObjectActive(activeObj, active);
    SetObjectActive(deactiveObj, !active);
}

}  // namespace tavor
