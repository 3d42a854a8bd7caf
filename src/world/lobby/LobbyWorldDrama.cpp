// The lobby's post-game sequences: the flags a stage leaves, the choice of
// one sequence per visit, the sequences themselves, the chapter reveal pan
// and the first-visit path.
//
// Index:
//   flags and selection ........ ChangeState_FlowFlag, OnSetFocusAndDrama
//   stage and star sequences ... DramaBaseGetStar, OnStageClear, OnDramaGetMoreStar
//   hidden stage ............... OnHiddenStageOpen, OnHiddenStageClear
//   next stage, shop ........... OpenPopupNextStage, OpenPopupShopFromBonusStage
//   chapter clear .............. OnChapterClear, OnOpenNextWorld, DramaNextChapter,
//                                MoveToNextChapter
//   reveal pan, first visit .... Scroll, OnFirstStart
//   helpers
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/play/SingleGameInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalBonusStage.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/TweenComponents.h"
#include "popups/rewards/PopupChapterClearRewardCharacter.h"
#include "popups/rewards/PopupChapterClearRewardItem.h"
#include "popups/rewards/PopupCrosswayReward.h"
#include "popups/rewards/PopupOpenNotices.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/widgets/icons/BadgeGainHelper.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/LobbyWorldMapDragging.h"
#include "world/map/chapters/LobbyChapter.h"
#include "world/map/chapters/LobbyPipe.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"
#include "world/map/nodes/LobbyStageBase.h"
#include "world/map/nodes/QuestionBoxIcon.h"

namespace tavor {

namespace {

// The map character's pipe tweens: while the scale tween, then while the
// position tween runs; then 0.3 s.
engine::Task WaitForPipeTweens(engine::Ref<LobbyCharacter> characterRef) {
    // The character is looked up through the Ref on each check, so one that is gone, or that has
    // no such tween, ends the wait instead of being touched.
    auto scaling = engine::WaitWhile([characterRef] {
        const LobbyCharacter* c = characterRef.Get();
        return c && c->tweenScale && c->tweenScale->isActiveAndEnabled();
    });
    co_await scaling;
    auto moving = engine::WaitWhile([characterRef] {
        const LobbyCharacter* c = characterRef.Get();
        return c && c->tweenPos && c->tweenPos->isActiveAndEnabled();
    });
    co_await moving;
    co_await engine::WaitForSeconds(0.3);
}

// SetCondition hands these names to the tutorials. A clear sequence passes them in the order
// before, after, stay; OnChapterClear compares the current one with them to see how far the order
// has come.
constexpr std::string_view kStay = "WorldMapStay";
constexpr std::string_view kBeforeClear = "WorldBeforeStageClearDrama";
constexpr std::string_view kAfterClear = "WorldAfterStageClearDrama";
constexpr std::string_view kLobby = "SOUND_LOBBY";

// Analytics sequence values.
constexpr std::int32_t kMapVirusClearHalf = 21;
constexpr std::int32_t kMapVirusClearAll = 35;
constexpr std::int32_t kChapter2 = 38;

// Reward item types below this one are items; from it on, characters.
constexpr std::int32_t kCharacterItemType = 5;

using Stage = SingleGameInfo::StagePtr;
using Closed = std::shared_ptr<std::optional<POPUP_RESULT_ID>>;

// An empty cell means the popup has not reported a close yet. It is shared because the waiting
// sequence and the popup's close callback both hold it, and either may finish first.
Closed NewClosed() { return std::make_shared<std::optional<POPUP_RESULT_ID>>(); }

void LogSequence(std::string_view name) { engine::Debug::Log("lobby: sequence " + std::string(name)); }

// A missing stage counts as 0 stars, so the waits computed from the star count shrink to their
// fixed part.
std::int32_t StarOf(const SingleGameInfo::StageData* stage) { return stage ? stage->stage.star() : 0; }

}  // namespace

// ---- Flags and selection ----

void LobbyWorld::ChangeState_FlowFlag() {
    // Turns what a stage left in SingleGameInfo into this world's drama flags. It has to run
    // before OnSetFocusAndDrama, which reads dramaChapterClear and resets highestStageChanged.
    // Apart from isGoToNextStage it only sets flags; the sequences that play them take them back.
    SingleGameInfo* single = Single();
    if (!single) return;
    if (single->highestStageChanged && single->highestStage) {
        const SingleGameInfo::StageData& highest = *single->highestStage;
        const std::int32_t main = highest.mainIndex;
        // The test for main > 0 is needed because 0 is a multiple of any chapter length and would
        // count as a chapter clear.
        if (main > 0 && main % SingleGameInfo::kStagesPerChapter == 0) {
            dramaChapterClear = true;
            cleaningType = LobbyChapter::CleaningType::Normal;
        }
        const std::int32_t chapter = highest.mapInfo ? highest.mapInfo->chapterNumber : highest.stage.chapternumber();
        // Chapter 1 is cleaned in two halves: main stage 10 gives Half_Front, 20 gives Half_Back.
        // These tests come after the general one, so when both match, the half type replaces
        // Normal.
        if (chapter == 1 && main == 10) {
            dramaChapterClear = true;
            cleaningType = LobbyChapter::CleaningType::Half_Front;
        } else if (chapter == 1 && main == 20) {
            dramaChapterClear = true;
            cleaningType = LobbyChapter::CleaningType::Half_Back;
        }
        if (highest.mapInfo && SingleGameInfo::IsTwoWayStartPoint(*highest.mapInfo)) dramaUnlockTwoway = true;
    }
    if (single->clearedNewSubStage) dramaTwowayBoxOpen = true;
    // The hidden stage's opening takes the place of the next stage's popup.
    if (single->dramaHiddenStageOpen && single->isGoToNextStage) single->isGoToNextStage = false;
}

// Entry point of a visit: focuses the map, shows badge gains, then starts one sequence as its own
// task. The order of the branches is the priority, and a lower reason that also holds is left to
// the chosen sequence. OnStageClear, for instance, opens the next stage's popup itself when
// isGoToNextStage is set.
engine::Task LobbyWorld::OnSetFocusAndDrama() {
    if (worldMap) {
        co_await worldMap->SetMyFocus();
        worldMap->PlayWorldBGM(true);
    }
    if (_services) _services->indicator.Hide();
    // A missing hook counts as available. Only a hook that answers false stops here, and the
    // stage's flags are then still set.
    if (_services && _services->checkServiceAvailable && !_services->checkServiceAvailable()) {
        engine::Debug::Log("lobby: service not available, no sequence");
        co_return;
    }

    // Badges of the stage's blocks (types 100001-100016 and 300001-300002).
    {
        // Both bounds are exclusive: 100000 and 100017 enclose 100001 to 100016.
        std::vector<BadgeGainHelper::BadgeFilter> filters{
            BadgeGainHelper::BadgeFilter::Create(static_cast<proto::BadgeType>(100000),
                                                 static_cast<proto::BadgeType>(100017)),
            BadgeGainHelper::BadgeFilter::Create(static_cast<proto::BadgeType>(300000),
                                                 static_cast<proto::BadgeType>(300003))};
        co_await BadgeGainHelper::ProcessBadgeGain(BadgeGainHelper::EGainRoot::ETC,
                                                   BadgeGainHelper::BadgeReason::G_GAME_PLAY, {}, std::move(filters));
    }

    SingleGameInfo* single = Single();
    if (!single) co_return;
    // Copied before the branches because OnFirstStart clears the original, possibly before
    // StartTask returns, and the test after the branches needs the value from the start of the
    // visit.
    bCachedisFirstEnterWorldmapAfterLogin = single->isFirstEnterWorldmapAfterLogin;

    if (single->isFirstEnterWorldmapAfterLogin) {
        StartTask(OnFirstStart());
    } else if (single->stagePlayed && (single->highestStageChanged || single->clearedNewSubStage)) {
        // Reset before the sequence starts, so a later visit does not play the same clear again.
        // clearedNewSubStage stays set, because DramaBaseGetStar and OnStageClear still read it.
        single->highestStageChanged = false;
        if (dramaChapterClear) {
            StartTask(OnChapterClear());
        } else {
            StartTask(OnStageClear(single->clearedNewSubStage));
        }
    } else if (single->stagePlayed && single->dramaGetMoreStar) {
        StartTask(OnDramaGetMoreStar());
    } else if (single->stagePlayed && single->clearedNewHiddenStage) {
        StartTask(OnHiddenStageClear());
    } else if (single->stagePlayed && single->isGoToNextStage) {
        CreditStageCoins(true);
        StartTask(OpenPopupNextStage());
    } else if (single->stagePlayed && single->isGotoShopFromBonusStage) {
        CreditStageCoins(false);
        StartTask(OpenPopupShopFromBonusStage());
    } else if (single->stagePlayed) {
        // A stage was played but left nothing new, such as a replay without more stars: the coins
        // are credited and the lobby settles at once.
        CreditStageCoins(true);
        RefreshMyPosButton();
        QuietEnding();
    } else {
        QuietEnding();
    }
    // Only the first visit leaves the stage flag as it was.
    if (!bCachedisFirstEnterWorldmapAfterLogin) single->stagePlayed = false;

    // From here on the chosen sequence may be suspended halfway, so this code runs beside it and
    // must not rely on its results.
    if (QuestionBoxIcon* icon = LiveQuestionBox()) icon->Reactive();
    if (_services && _services->friendInviteToken && _services->inviteTokenFriendRequest) {
        StartTask(WatchFriendInviteToken());
    }
}

// Checks the token once a frame for as long as the hook exists and sends a request on each change.
// The tokens a, a, b give two requests.
engine::Task LobbyWorld::WatchFriendInviteToken() {
    std::optional<std::string> last;
    for (;;) {
        if (!_services || !_services->friendInviteToken) co_return;
        std::string token = _services->friendInviteToken();
        // The optional starts out empty and differs from any string, so the first token sends a
        // request even if it is an empty string.
        if (last != token) {
            last = std::move(token);
            if (_services && _services->inviteTokenFriendRequest) _services->inviteTokenFriendRequest();
        }
        co_await engine::NextFrame();
    }
}

// Moves the coins of the last stage into the balance. The gain is read before the reset, which
// would otherwise wipe it, and the reset keeps the next visit from crediting it again. Without the
// gain hook the amount is 0.
void LobbyWorld::CreditStageCoins(bool withBarAnimation) {
    const std::int32_t gain = _services && _services->clearGainCoins ? _services->clearGainCoins() : 0;
    if (_services && _services->addCoins) {
        _services->addCoins(gain, withBarAnimation ? CoinDisplay::AtOnce : CoinDisplay::None);
    }
    if (_services && _services->resetClearGainCoins) _services->resetClearGainCoins();
}

// Ending for visits without a sequence. It neither blocks input nor waits, so everything here
// happens in one go, and OnLobbyDramaEnd comes last as in the sequences.
void LobbyWorld::QuietEnding() {
    LogSequence("quiet");
    SetCondition(kStay);
    if (AnyAppReviewDue() && _services && _services->showRequestReview) _services->showRequestReview();
    CheckSpecialOffers();
    ShowPopupNicknameChangedByAdmin();
    OnLobbyDramaEnd();
}

// ---- Stage and star sequences ----

engine::Task LobbyWorld::DramaBaseGetStar(Stage stage) {
    // Shared by the stage clear, more-star and chapter-clear sequences. It relights the stage's
    // node and starts the stars, but returns while they are still running, so each caller adds its
    // own wait based on the star count.
    BlockInput(true, false);
    SingleGameInfo* single = Single();
    LobbyStageBase* node = NodeOf(stage.get());
    const bool moreStar = single && single->dramaGetMoreStar;
    const bool subStage = single && single->clearedNewSubStage;
    // A run with more stars on an already cleared stage is not a new clear, unless a sub stage was
    // newly cleared with it. The mode decides whether the node starts as Normal with 0 stars or as
    // Cleared with the previous ones.
    const bool newClear = !moreStar || subStage;
    // This comes out true when either moreStar or subStage is set, so only a plain first clear
    // hides the character.
    bool showCharacter = newClear ? subStage : true;
    const LobbyChapter* shown = worldMap ? worldMap->CurrentChapter() : nullptr;
    // The character belongs to the user's stage. When that stage lies in another chapter than the
    // one shown, it is hidden whatever the mode.
    if (single && single->userStage && single->userStage->mapInfo && shown &&
        single->userStage->mapInfo->chapterNumber != shown->ChapterNumber())
        showCharacter = false;
    ShowCharacter(showCharacter);
    // The stage may have no node in the shown chapter. Input was blocked above, so every early
    // return here has to release it.
    if (!node) {
        BlockInput(false, false);
        co_return;
    }
    // The waits below can outlast the node, so the raw pointer is fetched again from this Ref
    // after each of them.
    const engine::Ref<LobbyStageBase> nodeRef(node);
    std::int32_t oldStars = 0;
    if (!newClear) {
        oldStars = single ? single->prevStar : 0;
        // The node first goes back to its look before this run, so that the change can be seen.
        // With 1 star before and 3 now, it shows 1 star for 0.9 s.
        node->SetState(LobbyStageBase::State::Cleared);
        node->SetStar(oldStars);
        node->SetClearTextColor(oldStars);
        co_await engine::WaitForSeconds(0.9);
    } else {
        node->SetState(LobbyStageBase::State::Normal);
    }
    node = nodeRef.Get();
    if (!node) {
        BlockInput(false, false);
        co_return;
    }
    if (worldMap) worldMap->SetStageBaseEffect(node);
    node->ShowBaseDirecting(LobbyStageBase::BaseDirectingState::Change);
    Play(kLobby, "Base_Light");
    const std::int32_t star = StarOf(stage.get());
    if (newClear) {
        node->SetClearTextColor(star);
    } else {
        node->SetClearBase(star);
    }
    co_await engine::WaitForSeconds(0.8);
    if ((node = nodeRef.Get()) != nullptr && node->isActiveAndEnabled()) {
        const engine::Vector3 target =
            _services && _services->coinGetTarget ? _services->coinGetTarget() : engine::Vector3{};
        // Started on the node, not awaited, so the sequence goes on while the stars play. oldStars
        // tells the node how many were there before; it is 0 for a new clear.
        node->StartTask(node->ShowStarDirecting(target, oldStars));
    }
    BlockInput(false, false);
}

engine::Task LobbyWorld::DramaCoinVirusChange() {
    BlockInput(true, false);
    SingleGameInfo* single = Single();
    LobbyChapter* chapter = worldMap ? worldMap->CurrentChapter() : nullptr;
    if (single && chapter) {
        if (LobbyChapter::BaseData* base = chapter->GetBaseData(single->clearedStage.get())) {
            // Iterates over a copy, so the loop stays valid even if CoinVirusChange alters the
            // chapter's own list.
            const std::vector<LobbyCoinVirus*> viruses = base->coinVirus;
            for (LobbyCoinVirus* virus : viruses) chapter->CoinVirusChange(virus);
        }
    }
    // The pause and the release of input also happen when there was no chapter or no virus to
    // change.
    co_await engine::WaitForSeconds(0.4);
    BlockInput(false, false);
}

// The stage is taken by value, so the coroutine shares its ownership while it is suspended and the
// raw pointer given to the chapter stays valid.
engine::Task LobbyWorld::DramaUnlockTwoway(Stage startStage) {
    BlockInput(true, false);
    ShowDramaBlocker();
    if (LobbyChapter* chapter = worldMap ? worldMap->CurrentChapter() : nullptr)
        co_await chapter->DramaUnlockTwoway(startStage.get());
    // Cleared only after the chapter has finished. OnStageClear tests this flag to decide whether
    // the sequence is due.
    dramaUnlockTwoway = false;
    BlockInput(false, false);
    HideDramaBlocker();
}

// Plays the stars of the cleared stage, the crossway reward, the lighting of the next stage and
// the character's move there, then the popups that are due. It is started for a normal or sub
// stage clear, and awaited by OnChapterClear after the first half of chapter 1, where the stars
// are skipped.
engine::Task LobbyWorld::OnStageClear(bool isSubStage) {
    LogSequence("OnStageClear");
    SingleGameInfo* single = Single();
    if (!single) co_return;
    // A shared pointer of its own, so the stage stays valid over the many waits even if the game
    // info moves on to another one.
    const Stage cleared = single->clearedStage;
    const Stage next = NextStageOf(cleared.get());
    // Null when the shown chapter has no node for the next stage, or when there is no next stage
    // at all.
    engine::Ref<LobbyStageBase> nextNode(NodeOf(next.get()));
    // A next stage in a later chapter (a chapter whose stages the map does
    // not all list): the map moves there before lighting it, as after a
    // chapter clear.
    const bool nextElsewhere = !nextNode && LiesInALaterChapter(cleared.get(), next.get());
    const bool halfFront = cleaningType == LobbyChapter::CleaningType::Half_Front;
    ShowCharacter(false);
    // For Half_Front, OnChapterClear has already put the node into this state.
    if (!halfFront && nextNode) nextNode->SetState(LobbyStageBase::State::NotCleared);

    ShowDramaBlocker();
    co_await SetConditionAndWait(kBeforeClear);
    ShowCharacter(false);
    BlockInput(true, false);

    // In the first half of chapter 1 the chapter-clear sequence has played
    // the stars already.
    if (!halfFront) {
        co_await DramaBaseGetStar(cleared);
        // DramaBaseGetStar returns while the stars still play, so this gives them time: 3 stars
        // wait 1.1 s, none 0.2 s.
        co_await engine::WaitForSeconds(StarOf(cleared.get()) * 0.3 + 0.2);
        if (dramaCoinVirusChange) {
            co_await DramaCoinVirusChange();
            dramaCoinVirusChange = false;
        }
    }

    if (dramaTwowayBoxOpen) {
        PopupCrosswayReward::Args args{single->rewardsList};
        const Closed closed = NewClosed();
        OpenPopup(PopupNameOf<PopupCrosswayReward>(), std::move(args), closed);
        // Reset only now, because DramaBaseGetStar above reads this flag to choose its mode.
        single->clearedNewSubStage = false;
        // Either answer ends the wait. Without a popup stack the popup never counts as open, but
        // OpenPopup has already filled the cell, so waiting for the open state alone would hang.
        auto opened = engine::WaitUntil([this, closed] {
            return closed->has_value() || IsPopupOpen(PopupNameOf<PopupCrosswayReward>());
        });
        co_await opened;
        co_await engine::WaitForSeconds(0.3);
        // Input and blocker are released before the wait for the stack to empty, since the player
        // has to close the popup.
        BlockInput(false, false);
        HideDramaBlocker();
        co_await WaitForPopupStackEmpty();
        co_await engine::WaitForSeconds(0.3);
        if (_services && _services->playCoinAndDiamondGetDrama) _services->playCoinAndDiamondGetDrama();
        // With no next stage to light, the sequence ends here. OnHiddenStageOpen calls
        // OnLobbyDramaEnd itself, so only the other branch does so.
        if (!nextNode && !nextElsewhere) {
            if (single->dramaHiddenStageOpen) {
                co_await OnHiddenStageOpen(true);
            } else {
                OnLobbyDramaEnd();
            }
            co_return;
        }
    }
    // Needed again after the reward popup, where the blocker was taken down. In the other case it
    // is still up and the call does nothing.
    ShowDramaBlocker();

    if (isSubStage) co_await engine::WaitForSeconds(0.4);

    if (nextElsewhere) {
        // Chapter by chapter, while the map moves on.
        for (const LobbyChapter* shown = worldMap ? worldMap->CurrentChapter() : nullptr;
             shown && next->mapInfo && shown->ChapterNumber() < next->mapInfo->chapterNumber;) {
            // The number from before the move shows whether the map got anywhere. From chapter 3
            // to 5 the loop runs twice; if the map stays where it is, the break below prevents an
            // endless loop.
            const std::int32_t before = shown->ChapterNumber();
            co_await MoveToNextChapter();
            shown = worldMap ? worldMap->CurrentChapter() : nullptr;
            if (shown && shown->ChapterNumber() == before) break;
        }
        ShowDramaBlocker();
        // Looked up again because NodeOf searches only the shown chapter, which has just changed.
        nextNode = engine::Ref<LobbyStageBase>(NodeOf(next.get()));
        if (LobbyStageBase* node = nextNode.Get(); node && !halfFront) node->SetState(LobbyStageBase::State::NotCleared);
    }

    if (LobbyStageBase* node = nextNode.Get()) {
        if (worldMap) worldMap->SetStageBaseEffect(node);
        node->ShowBaseDirecting(LobbyStageBase::BaseDirectingState::Active);
        Play(kLobby, "Base_Light");
        // After a sub stage the character stays where it is; only a main stage moves it to the
        // next node.
        if (!isSubStage) {
            StartTask(AnchorAnim(node));
            co_await engine::WaitForSeconds(0.5);
            if (LobbyCharacter* character = Character()) {
                // next cannot be null here, because NodeOf returns a node only for an existing
                // stage.
                character->SetStageAndPos(next.get());
                character->PlayAnimation(LobbyCharacter::AnimationType::Out2, 1.2f);
                Play(kLobby, "Thumbnail_Appear");
                auto playing = engine::WaitWhile([this] { return CharacterAnimating(); });
                co_await playing;
            }
        }
    }

    // Two steps with a frame each, so the tutorials get to see the after-clear condition before
    // the stay condition replaces it.
    co_await SetConditionAndWait(kAfterClear);
    co_await SetConditionAndWait(kStay);

    ShowDramaBlocker();
    co_await engine::WaitForSeconds(0.1);
    // Input has to be free before the popups below, which the player closes.
    BlockInput(false, false);

    if (dramaUnlockTwoway) {
        Play(kLobby, "SFX_Item_Get01");
        const Closed closed = NewClosed();
        OpenPopup(PopupNameOf<PopupOpenCrossway>(), {}, closed);
        // Any close lets the sequence go on: a close by the stack (FORCE,
        // NONE) would otherwise leave the lobby blocked for good.
        auto shut = engine::WaitUntil([closed] { return closed->has_value(); });
        co_await shut;
        co_await DramaUnlockTwoway(cleared);
        ShowDramaBlocker();
        co_await engine::WaitForSeconds(1.2);
        HideDramaBlocker();
    } else if (single->clearedNewSubStage) {
        // Covers a sub stage clear whose reward popup did not run above and so did not reset the
        // flag.
        single->clearedNewSubStage = false;
    }

    HideDramaBlocker();
    if (FirstAppReviewDue()) co_await RequestReviewAndWait(true);

    // OnSetFocusAndDrama chose this sequence over OpenPopupNextStage, so a pending request for the
    // next stage is served here.
    if (single->isGoToNextStage && next && next->mapInfo) {
        OpenStageReadyPopup(*next->mapInfo, true);
        single->isGoToNextStage = false;
        const std::string ready = PopupNameOf<PopupStageReady>();
        // Waits until the popup is really open. Otherwise the wait for an empty stack further down
        // could pass before the popup arrives. Without the isPopupOpen hook the wait ends at once.
        auto opened = engine::WaitUntil(
            [this, ready] { return IsPopupOpen(ready) || !_services || !_services->isPopupOpen; });
        co_await opened;
    }

    ShowPopupNicknameChangedByAdmin();
    co_await WaitForPopupStackEmpty();
    OnLobbyDramaEnd();
}

// For a stage that was cleared before and now has more stars. The map does not move on; only the
// node is updated, then the hidden stage or the next stage's popup follows if due.
engine::Task LobbyWorld::OnDramaGetMoreStar() {
    LogSequence("OnDramaGetMoreStar");
    SingleGameInfo* single = Single();
    if (!single) co_return;
    const Stage cleared = single->clearedStage;
    BlockInput(true, false);
    ShowDramaBlocker();
    co_await DramaBaseGetStar(cleared);
    // Only the added stars take time: from 1 to 3 stars the wait is 2 * 0.3 + 1.2 = 1.8 s.
    co_await engine::WaitForSeconds((StarOf(cleared.get()) - single->prevStar) * 0.3 + 1.2);
    // Must not be reset before DramaBaseGetStar has run, which uses it to start from the previous
    // stars.
    single->dramaGetMoreStar = false;
    BlockInput(false, false);
    // Input is free by now because this sequence opens a popup and waits for it to close.
    if (single->dramaHiddenStageOpen) co_await OnHiddenStageOpen(true);
    HideDramaBlocker();
    if (single->isGoToNextStage && !single->dramaHiddenStageOpen) {
        const Stage next = NextStageOf(cleared.get());
        if (next && next->mapInfo) OpenStageReadyPopup(*next->mapInfo, true);
    }
    // Dropped even when no popup was opened, so the request does not carry over to a later visit.
    single->isGoToNextStage = false;
    RefreshMyPosButton();
    SetCondition(kStay);
    OnLobbyDramaEnd();
}

// ---- Hidden stage ----

engine::Task LobbyWorld::OnHiddenStageOpen(bool scrollToBase) {
    // Announces the hidden stage in a popup, then plays its unlocking on the map. Callers await it
    // in the middle of their own sequence. With scrollToBase the map pans to the hidden node once
    // the popup closes; OnChapterClear passes false and gets no pan.
    SingleGameInfo* single = Single();
    if (!single || !single->dramaHiddenStageOpen) {
        OnLobbyDramaEnd();
        co_return;
    }
    ShowDramaBlocker();
    Play(kLobby, "SFX_Item_Get01");
    const Closed closed = NewClosed();
    // The close callback may run when this world is gone, so it holds a Ref instead of using this.
    const engine::Ref<LobbyWorld> self(this);
    OpenPopup(PopupNameOf<PopupOpenHidden>(), {}, closed, [self, scrollToBase](POPUP_RESULT_ID result) {
        LobbyWorld* world = self.Get();
        if (!world || !scrollToBase) return;
        // Other results skip the pan, but they still fill the cell and so let the sequence go on.
        if (result != POPUP_RESULT_ID::EXIT && result != POPUP_RESULT_ID::OK) return;
        LobbyChapter* chapter = world->worldMap ? world->worldMap->CurrentChapter() : nullptr;
        LobbyHiddenStageBase* hidden = chapter ? chapter->HiddenStageBase() : nullptr;
        LobbyWorldMapDragging* dragging = world->worldMap ? world->worldMap->Dragging() : nullptr;
        if (hidden && dragging) world->StartTask(world->CoScrollToPos(dragging->GetFocusPos(&hidden->transform()), 1.0f));
    });
    auto shut = engine::WaitUntil([closed] { return closed->has_value(); });
    co_await shut;

    // Blocked only after the popup has closed, since the player needs input to close it.
    BlockInput(true, false);
    ShowDramaBlocker();
    // OpenPopup calls the close callback before it fills the cell, so a pan has already been
    // started when this wait begins. Without one it passes at once.
    auto moving = engine::WaitWhile([this] { return TweenRunning(); });
    co_await moving;
    ShowDramaBlocker();
    co_await engine::WaitForSeconds(0.1);

    if (LobbyChapter* chapter = worldMap ? worldMap->CurrentChapter() : nullptr)
        co_await chapter->DramaUnlockHiddenStage();

    BlockInput(false, false);
    HideDramaBlocker();
    // Fetched again because the game info may have gone during the waits. Clearing the flag makes
    // a repeated call take the early exit at the top.
    if ((single = Single()) != nullptr) single->dramaHiddenStageOpen = false;
    RefreshMyPosButton();
    OnLobbyDramaEnd();
}

// Plays the hidden node's own clear animation to its end. If the shown chapter has no hidden node,
// that step is skipped and the flags are still reset.
engine::Task LobbyWorld::OnHiddenStageClear() {
    LogSequence("OnHiddenStageClear");
    BlockInput(true, false);
    ShowDramaBlocker();
    LobbyChapter* chapter = worldMap ? worldMap->CurrentChapter() : nullptr;
    if (LobbyHiddenStageBase* hidden = chapter ? chapter->HiddenStageBase() : nullptr) co_await hidden->OnClear();
    if (SingleGameInfo* single = Single()) {
        // A pending next stage request is dropped here, so no stage popup follows a hidden stage
        // clear.
        single->isGoToNextStage = false;
        single->clearedNewHiddenStage = false;
    }
    BlockInput(false, false);
    HideDramaBlocker();
    RefreshMyPosButton();
    SetCondition(kStay);
    OnLobbyDramaEnd();
}

// ---- Next stage, shop ----

engine::Task LobbyWorld::OpenPopupNextStage() {
    // Opens the ready popup of the stage after the cleared one, without any star sequence. If
    // there is no next stage, the flag is still dropped and the lobby ends its drama normally.
    LogSequence("OpenPopupNextStage");
    BlockInput(true, false);
    ShowDramaBlocker();
    co_await engine::WaitForSeconds(0.7);
    SingleGameInfo* single = Single();
    if (single) {
        const Stage next = NextStageOf(single->clearedStage.get());
        if (next && next->mapInfo) OpenStageReadyPopup(*next->mapInfo, true);
        single->isGoToNextStage = false;
    }
    RefreshMyPosButton();
    SetCondition(kStay);
    // Released before the loop below, which lasts as long as the player keeps the popup open.
    BlockInput(false, false);
    HideDramaBlocker();
    // First the ready popup itself must close, then whatever else is on the stack. Only then does
    // the lobby count the drama as ended.
    const std::string ready = PopupNameOf<PopupStageReady>();
    while (IsPopupOpen(ready)) co_await engine::WaitForSeconds(0.1);
    co_await WaitForPopupStackEmpty();
    OnLobbyDramaEnd();
}

// Return from a bonus stage with the shop requested. The bonus stage info is refreshed before the
// shop opens, and the drama ends once the shop and all other popups are closed.
engine::Task LobbyWorld::OpenPopupShopFromBonusStage() {
    LogSequence("OpenPopupShopFromBonusStage");
    BlockInput(true, false);
    ShowDramaBlocker();
    co_await CoRefreshBonusStageInfo();
    co_await engine::WaitForSeconds(0.7);
    const std::string shop = PropertyInfoBar::ShopPopupName;
    // Becomes false when neither the bar nor the popup stack can open the shop, so the code does
    // not wait for a popup that will not come.
    bool opening = true;
    // The bar is asked first. Only if it did not open the shop is the popup put on the stack
    // directly, which avoids opening it twice.
    const bool byTheBar = _services && _services->shops.OpenFromBar(ShopType::Diamond);
    if (!byTheBar && _services && _services->openPopup) {
        OpenPopup(shop, PropertyInfoBar::ShopArgs{ShopType::Diamond}, NewClosed());
    } else if (!byTheBar) {
        opening = false;
    }
    // IsPopupOpen answers false when its hook is missing, so waiting for true would hang without
    // this test.
    if (opening && _services && _services->isPopupOpen) {
        auto opened = engine::WaitUntil([this, shop] { return IsPopupOpen(shop); });
        co_await opened;
    }
    if (SingleGameInfo* single = Single()) single->isGotoShopFromBonusStage = false;
    RefreshMyPosButton();
    SetCondition(kStay);
    BlockInput(false, false);
    HideDramaBlocker();
    while (IsPopupOpen(shop)) co_await engine::WaitForSeconds(0.1);
    co_await WaitForPopupStackEmpty();
    OnLobbyDramaEnd();
}

// ---- Chapter clear ----

engine::Task LobbyWorld::OnChapterClear() {
    // Plays the stars, the chapter reward and the cleaning of the map, then picks one of four ways
    // on: the next world, the second half of chapter 1, the end of the last chapter, or the next
    // chapter of the same world.
    LogSequence("OnChapterClear");
    SingleGameInfo* single = Single();
    if (!single) co_return;
    // Kept in a local so that all steps of this sequence use the same type, even if the member
    // changes during the waits.
    const LobbyChapter::CleaningType type = cleaningType;
    BlockInput(true, false);
    ShowDramaBlocker();
    if (type == LobbyChapter::CleaningType::Half_Front) {
        ShowCharacter(false);
        // After the first half the next stage lies in the same chapter. Its node is prepared here
        // because OnStageClear leaves this step out for Half_Front.
        if (LobbyStageBase* node = NodeOf(NextStageOf(single->clearedStage.get()).get()))
            node->SetState(LobbyStageBase::State::NotCleared);
    }
    co_await SetConditionAndWait(kBeforeClear);

    const Stage highest = single->highestStage;
    const GlobalMaster* master = worldMap ? worldMap->Master() : nullptr;
    std::shared_ptr<const MapInfo> nextMap;
    if (highest && highest->mapInfo && !highest->mapInfo->nextId.empty() && master)
        nextMap = master->GetMapInfo(highest->mapInfo->nextId.front());
    const std::int32_t highestWorld = highest && highest->mapInfo ? highest->mapInfo->worldIndex : 0;
    // A missing next map also counts as a new world. Whether anything follows at all is decided
    // further down by IsLastStageCleared.
    const bool nextWorld = !nextMap || nextMap->worldIndex != highestWorld;
    // Stores the new world's data before the map moves there.
    if (nextWorld) OnOpenNextWorld();

    co_await DramaBaseGetStar(highest);
    co_await engine::WaitForSeconds(StarOf(highest.get()) * 0.3 + 0.2);

    if (const std::optional<proto::RewardData> reward =
            _services && _services->chapterClearReward ? _services->chapterClearReward() : std::nullopt) {
        co_await engine::WaitForSeconds(0.5);
        const Closed closed = NewClosed();
        if (static_cast<std::int32_t>(reward->itemtype()) < kCharacterItemType) {
            OpenPopup(PopupNameOf<PopupChapterClearRewardItem>(), PopupChapterClearRewardItem::Args{*reward}, closed);
        } else {
            PopupChapterClearRewardCharacter::Args args;
            args.Reward = *reward;
            OpenPopup(PopupNameOf<PopupChapterClearRewardCharacter>(), std::move(args), closed);
        }
        // The cell is filled on any close, so the sequence also continues without a popup stack.
        auto shut = engine::WaitUntil([closed] { return closed->has_value(); });
        co_await shut;
        // Cleared only once the popup has closed, so the reward is not offered again by a later
        // chapter-clear sequence.
        if (_services && _services->clearChapterClearReward) _services->clearChapterClearReward();
    }

    if (dramaCoinVirusChange) {
        co_await DramaCoinVirusChange();
        dramaCoinVirusChange = false;
    }

    if (nextWorld) {
        // DramaBaseGetStar hides the character after a plain clear, so it is shown again before
        // its leaving animation.
        ShowCharacter(true);
        Play(kLobby, "Thumbnail_Out1");
        if (LobbyCharacter* character = Character()) {
            character->PlayAnimation(LobbyCharacter::AnimationType::Out1, 1.0f);
            auto playing = engine::WaitWhile([this] { return CharacterAnimating(); });
            co_await playing;
        }
    }
    co_await engine::WaitForSeconds(0.5);

    if (LobbyChapter* chapter = worldMap ? worldMap->CurrentChapter() : nullptr) {
        co_await chapter->DramaGetAllCoin(type);
        co_await engine::WaitForSeconds(0.5);
    }
    // The shown chapter is looked up anew, because the steps before it suspended.
    if (LobbyChapter* chapter = worldMap ? worldMap->CurrentChapter() : nullptr) co_await chapter->DramaCleaning();

    const LobbyChapter* current = worldMap ? worldMap->CurrentChapter() : nullptr;
    const std::int32_t currentNumber = current ? current->ChapterNumber() : 0;
    // Chapter 1 reports each half on its own: Half_Front sends 21, Half_Back sends 35.
    if (currentNumber == 1 && _services && _services->trackSequentialEvent) {
        if (type == LobbyChapter::CleaningType::Half_Front) _services->trackSequentialEvent(kMapVirusClearHalf);
        if (type == LobbyChapter::CleaningType::Half_Back) _services->trackSequentialEvent(kMapVirusClearAll);
    }

    // No pan to the hidden node here, as the map is about to move on by itself.
    if (single->dramaHiddenStageOpen) co_await OnHiddenStageOpen(false);

    bool lastStageCleared = false;
    const std::int32_t lastChapter = worldMap ? worldMap->LastChapterNumber() : 0;
    if (nextWorld) {
        BlockInput(false, false);
        HideDramaBlocker();
        // Nothing comes after the last stage, so the map stays and only the notice at the end may
        // follow.
        if (single->IsLastStageCleared()) {
            dramaChapterClear = false;
            lastStageCleared = true;
        } else {
            // Started as its own task, unlike the awaited call for a chapter of the same world
            // below, so this method goes on beside it.
            StartTask(DramaNextChapter(true));
        }
    } else if (currentNumber == 1 && type == LobbyChapter::CleaningType::Half_Front) {
        // Main stage 10 of chapter 1 arrives here. The map stays in the chapter, and OnStageClear
        // lights stage 11's node and moves the character without repeating the stars.
        dramaChapterClear = false;
        co_await OnStageClear(false);
        BlockInput(false, false);
        HideDramaBlocker();
    } else if (currentNumber >= lastChapter) {
        dramaChapterClear = false;
        lastStageCleared = true;
        BlockInput(false, false);
        HideDramaBlocker();
    } else {
        co_await DramaNextChapter(false);
        BlockInput(false, false);
        HideDramaBlocker();
    }

    // Catches up the conditions for the ways out that did not pass through another sequence.
    // OnStageClear and an awaited DramaNextChapter have already reached the stay condition, so
    // neither test holds for them.
    if (CurrentCondition() == kBeforeClear) co_await SetConditionAndWait(kAfterClear);
    if (CurrentCondition() == kAfterClear) co_await SetConditionAndWait(kStay);

    if (lastStageCleared && master && master->CheckLastChapterNumber() && worldMap) worldMap->OpenLastChapterNotice();
    OnLobbyDramaEnd();
}

// Copies both worlds and the new chapters from the game result into the cached info, replacing
// entries with the same number. Unless the result has the current and the next world, nothing is
// changed.
void LobbyWorld::OnOpenNextWorld() {
    SingleGameInfo* single = Single();
    if (!single || !single->resultMsg) return;
    const proto::GameResult& result = *single->resultMsg;
    if (!result.has_currentworld() || !result.has_nextworld()) return;
    single->worldInfo[result.currentworld().worldindex()] = result.currentworld();
    single->worldInfo[result.nextworld().worldindex()] = result.nextworld();
    for (const proto::Chapter& chapter : result.nextchapter()) single->chapterInfo[chapter.chapternumber()] = chapter;
}

// Moves the map to the next chapter and lights its stage. For a new world the character also
// travels: into the out gate of the old chapter and out of the in gate of the new one. Pipes and
// character are held by Ref, so a missing one only skips its own steps.
engine::Task LobbyWorld::DramaNextChapter(bool nextWorld) {
    BlockInput(true, false);
    ShowDramaBlocker();
    co_await SetConditionAndWait(kBeforeClear);

    LobbyChapter* chapter = worldMap ? worldMap->CurrentChapter() : nullptr;
    // Taken before the move, while the old chapter is still the shown one.
    const engine::Ref<LobbyPipe> outGate(chapter ? chapter->GetOutGate() : nullptr);
    co_await engine::WaitForSeconds(0.2);

    LobbyCharacter* character = Character();
    const engine::Ref<LobbyCharacter> characterRef(character);
    if (nextWorld && character) {
        // Marks the pipe journey; reset near the end, once the character has arrived.
        dramaWorldUnlock = true;
        Play(kLobby, "Thumbnail_In");
        character->PlayAnimation(LobbyCharacter::AnimationType::In, 1.0f);
        auto inPlaying = engine::WaitWhile([this] { return CharacterAnimating(); });
        co_await inPlaying;
        co_await engine::WaitForSeconds(0.2);
        if (LobbyPipe* pipe = outGate.Get(); pipe && pipe->characterParent && (character = characterRef.Get()))
            character->transform().SetParent(pipe->characterParent);
        if ((character = characterRef.Get()) != nullptr) {
            character->ResetPosition();
            Play(kLobby, "Thumbnail_Out1");
            character->PlayAnimation(LobbyCharacter::AnimationType::Out1, 1.0f);
        }
        auto outPlaying = engine::WaitWhile([this] { return CharacterAnimating(); });
        co_await outPlaying;
        co_await engine::WaitForSeconds(1.1);
        if ((character = characterRef.Get()) != nullptr) {
            // The same two tweens run forward here to enter the pipe and in reverse later to leave
            // the other one, so the two runs belong together.
            if (character->tweenScale) character->tweenScale->PlayForward();
            if (character->tweenPos) character->tweenPos->PlayForward();
        }
        Play(kLobby, "Pipe_InOut");
        co_await engine::WaitForSeconds(0.42);
        co_await WaitForPipeTweens(characterRef);
    }

    co_await MoveToNextChapter();
    SingleGameInfo* single = Single();
    // After the move the shown chapter is another one, and the old pointer must not be used for
    // it.
    chapter = worldMap ? worldMap->CurrentChapter() : nullptr;
    Stage target;
    // Normally the stage after the highest one. If the highest stage names no successor, the first
    // stage of the chapter now shown takes its place.
    if (single && single->highestStage && single->highestStage->mapInfo &&
        !single->highestStage->mapInfo->nextId.empty()) {
        target = NextStageOf(single->highestStage.get());
    } else if (chapter) {
        target = chapter->GetFirstStageData();
    }
    // Has to come after the move, since NodeOf finds only nodes of the shown chapter.
    const engine::Ref<LobbyStageBase> targetNode(NodeOf(target.get()));

    engine::Ref<LobbyPipe> inGate;
    if (nextWorld) {
        chapter = worldMap ? worldMap->CurrentChapter() : nullptr;
        LobbyPipe* pipe = chapter ? chapter->GetInGate() : nullptr;
        // A chapter without an in gate gets one made from this world's gate_in. It is stored in
        // the chapter and kept inactive until the creation animation starts below.
        if (!pipe && chapter && gate_in) {
            engine::GameObject* made = engine::Instantiate(gate_in->gameObject(), chapter->gateInDummy);
            pipe = made ? made->GetComponent<LobbyPipe>() : nullptr;
            if (made) made->SetActive(false);
            if (pipe) chapter->gate_in = pipe;
        }
        inGate = engine::Ref<LobbyPipe>(pipe);
        co_await engine::WaitForSeconds(0.2);
        if ((pipe = inGate.Get()) != nullptr) {
            pipe->gameObject().SetActive(true);
            pipe->PlayAnimation(LobbyPipe::AnimationType::Creation);
        }
        co_await engine::WaitForSeconds(0.8);
        if ((character = characterRef.Get()) != nullptr) {
            if ((pipe = inGate.Get()) != nullptr && pipe->characterParent)
                character->transform().SetParent(pipe->characterParent);
            // Position first, then visibility, so the character appears at the pipe and not at the
            // place it came from.
            character->ResetPosition();
            character->Show(true);
            if (character->tweenScale) character->tweenScale->PlayReverse();
            if (character->tweenPos) character->tweenPos->PlayReverse();
            Play(kLobby, "Pipe_InOut");
            co_await engine::WaitForSeconds(0.24);
            co_await WaitForPipeTweens(characterRef);
            Play(kLobby, "Thumbnail_In");
            if ((character = characterRef.Get()) != nullptr)
                character->PlayAnimation(LobbyCharacter::AnimationType::In, 1.0f);
            auto inPlaying = engine::WaitWhile([this] { return CharacterAnimating(); });
            co_await inPlaying;
            co_await engine::WaitForSeconds(0.2);
        }
    }

    if (LobbyStageBase* node = targetNode.Get()) {
        if (worldMap) worldMap->SetStageBaseEffect(node);
        node->ShowBaseDirecting(LobbyStageBase::BaseDirectingState::Active);
        Play(kLobby, "Base_Light");
        co_await engine::WaitForSeconds(0.8);
        if ((character = characterRef.Get()) != nullptr && worldMap) {
            // After the pipe journey the character still hangs under the gate. It returns to the
            // map at normal scale before it is placed on the stage; without a journey its parent
            // is normally the map already.
            if (character->transform().parent() != &worldMap->transform()) {
                character->transform().localScale = {1, 1, 1};
                character->transform().SetParent(&worldMap->transform());
            }
            character->SetStageAndPos(target.get());
            character->PlayAnimation(LobbyCharacter::AnimationType::Out2, 1.0f);
            Play(kLobby, "Thumbnail_Appear");
            auto playing = engine::WaitWhile([this] { return CharacterAnimating(); });
            co_await playing;
        }
    }

    // The chapter clear counts as played from here, before the popups that may follow.
    dramaChapterClear = false;
    if (nextWorld) {
        if (LobbyPipe* pipe = inGate.Get()) pipe->HideEffects();
        dramaWorldUnlock = false;
    }
    HideDramaBlocker();

    co_await SetConditionAndWait(kAfterClear);
    co_await SetConditionAndWait(kStay);

    // The conditions just set may have started a tutorial. Review request and popups wait until it
    // is over.
    auto tutorial = engine::WaitWhile([this] { return TutorialRunning(); });
    co_await tutorial;
    ShowDramaBlocker();
    co_await engine::WaitForSeconds(0.1);
    HideDramaBlocker();

    if (FirstAppReviewDue()) co_await RequestReviewAndWait(false);

    if ((single = Single()) != nullptr && single->isGoToNextStage) {
        // In a new world the ready popup is not opened, but the request is dropped all the same.
        if (!nextWorld && target && target->mapInfo) OpenStageReadyPopup(*target->mapInfo, true);
        single->isGoToNextStage = false;
    }

    BlockInput(false, false);
    CheckSpecialOffers();
    ShowPopupNicknameChangedByAdmin();
    OnLobbyDramaEnd();
}

// One step to the next chapter: the map drags over, the clouds lift, then Scroll reveals the
// stages. OnStageClear calls it repeatedly to cross several chapters.
engine::Task LobbyWorld::MoveToNextChapter() {
    Play(kLobby, "NewMap1");
    if (LobbyWorldMapDragging* dragging = worldMap ? worldMap->Dragging() : nullptr) co_await dragging->DragToNext();
    ShowDramaBlocker();
    co_await engine::WaitForSeconds(0.3);

    // Read after the drag, so this is the chapter just reached and not the one left behind.
    LobbyChapter* chapter = worldMap ? worldMap->CurrentChapter() : nullptr;
    if (engine::Animation* cloud = chapter ? chapter->CloudAnimation() : nullptr) {
        const engine::Ref<engine::Animation> cloudRef(cloud);
        Play(kLobby, "NewMap2");
        cloud->Play();
        auto lifting = engine::WaitWhile([cloudRef] { return cloudRef && cloudRef->isPlaying(); });
        co_await lifting;
        co_await engine::WaitForSeconds(0.2);
    }

    chapter = worldMap ? worldMap->CurrentChapter() : nullptr;
    if (chapter && chapter->ChapterNumber() == 2 && _services && _services->trackSequentialEvent)
        _services->trackSequentialEvent(kChapter2);

    co_await Scroll(false);
}

// ---- Reveal pan, first visit ----

engine::Task LobbyWorld::Scroll(bool onFirstLogin) {
    // Without a shown chapter there is nothing to reveal.
    const engine::Ref<LobbyChapter> chapterRef(worldMap ? worldMap->CurrentChapter() : nullptr);
    if (!chapterRef) co_return;
    // Switches all nodes off, pans over the chapter while lighting them one by one, then pans
    // back. It works on the shown chapter, so the map must have moved there first.
    BlockInput(true, false);
    if (LobbyChapter* chapter = chapterRef.Get()) {
        for (LobbyChapter::BaseData& base : chapter->baseData) {
            // An entry without a main node is skipped together with its sub nodes. The loop
            // further down turns only main nodes on again.
            if (!base.stageBase) continue;
            base.stageBase->SetState(LobbyStageBase::State::Disabled);
            for (LobbyChapter::BaseData& sub : base.subBase) {
                if (sub.stageBase) sub.stageBase->SetState(LobbyStageBase::State::Disabled);
            }
        }
    }
    co_await engine::WaitForSeconds(1.0);

    LobbyChapter* chapter = chapterRef.Get();
    if (!chapter || !worldMap) {
        BlockInput(false, false);
        co_return;
    }
    const float chapterX = chapter->transform().localPosition.x;
    engine::Vector3 start{chapterX + chapter->startXPos, 0, 0};
    engine::Vector3 end{chapterX + chapter->endXPos, 0, 0};
    // On a map shifted to negative x the range is mirrored: with start 100 and end 500 the pan
    // goes from -500 to -100.
    if (worldMap->transform().localPosition.x < 0) {
        const float oldStart = start.x;
        start.x = -end.x;
        end.x = -oldStart;
    }
    const engine::AnimationCurve easing = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    worldMap->PlayTweener(engine::TweenStyle::Once, start, end,
                          onFirstLogin ? worldMap->newChapterScrollFirst : worldMap->nextChapterScrollFirst, easing);

    // Each node is followed by a pause of (curve value + 1) * factor. A curve value of 0 gives
    // 0.05 s, or 0.075 s on the first login; a value of 1 doubles that.
    const double factor = onFirstLogin ? 0.075 : 0.05;
    const std::size_t count = chapter->baseData.size();
    for (std::size_t i = 0; i < count; ++i) {
        chapter = chapterRef.Get();
        // The chapter can vanish or its list can shrink during the pauses, so both are checked for
        // every step, while count stays fixed for the curve.
        if (!chapter || i >= chapter->baseData.size()) break;
        LobbyStageBase* node = chapter->baseData[i].stageBase;
        if (!node) continue;
        node->SetState(LobbyStageBase::State::NotCleared);
        node->ShowStartBaseAnim();
        // Runs up to 1 at the last entry: with 20 entries the first gives 0.05. Entries without a
        // node were skipped above and take no time.
        const float t = static_cast<float>(i + 1) / static_cast<float>(count);
        co_await engine::WaitForSeconds((static_cast<double>(worldMap->curve.Evaluate(t)) + 1.0) * factor);
    }

    // The nodes may all be lit before the pan arrives, and the way back must not start earlier.
    auto moving = engine::WaitWhile([this] { return TweenRunning(); });
    co_await moving;
    co_await engine::WaitForSeconds(0.15);
    if (worldMap) {
        worldMap->PlayTweener(engine::TweenStyle::Once, end, start,
                              onFirstLogin ? worldMap->newChapterScrollSecond : worldMap->nextChapterScrollSecond,
                              easing);
    }
    co_await engine::WaitForSeconds(1.0);
    BlockInput(false, false);
}

// First visit after a login. A player without a current stage sees the reveal pan of the chapter;
// others go straight to the stay condition.
engine::Task LobbyWorld::OnFirstStart() {
    LogSequence("OnFirstStart");
    SingleGameInfo* single = Single();
    ShowDramaBlocker();
    const bool hidden = _services && _services->tutorials.AreHidden();
    if (single && !single->userStage && !hidden) {
        ShowCharacter(false);
        co_await Scroll(true);
        ShowCharacter(true);
        // Gives the new player a current stage, so this branch does not apply again. It happens
        // before ShowNowBaseEffect.
        if ((single = Single()) != nullptr) single->userStage = single->GetStageData(1, 0, proto::GAME_MAP_TYPE_STAGE);
    }
    ShowNowBaseEffect();
    HideDramaBlocker();
    // Later visits now go by the stage's flags. OnSetFocusAndDrama works with the copy it took, so
    // clearing the flag here does not disturb it.
    if ((single = Single()) != nullptr) single->isFirstEnterWorldmapAfterLogin = false;
    co_await SetConditionAndWait(kStay);
    if (AnyAppReviewDue() && _services && _services->showRequestReview) _services->showRequestReview();
    if (_services && _services->isShowPopupRetryConnectSNS && _services->isShowPopupRetryConnectSNS() &&
        _services->openRetryConnectSns)
        _services->openRetryConnectSns();
    ShowPopupNicknameChangedByAdmin();
    OnLobbyDramaEnd();
}

// ---- Helpers ----

void LobbyWorld::SetCondition(std::string_view condition) {
    // Stored as a string of its own, and also when there are no services.
    _lastCondition = std::string(condition);
    if (_services) _services->tutorials.SetEventConditionByName(condition);
}

// The frame after setting keeps two conditions in a row from replacing each other within the same
// frame.
engine::Task LobbyWorld::SetConditionAndWait(std::string_view condition) {
    SetCondition(condition);
    co_await engine::NextFrame();
}

// Repeated calls are not counted: the flag lets only the first one through, and a single
// HideDramaBlocker undoes them all. That is why sequences call this again after awaiting another
// sequence that may have hidden the blocker.
void LobbyWorld::ShowDramaBlocker() {
    if (_dramaBlockerShown) return;
    _dramaBlockerShown = true;
    if (_services) _services->popups.ShowBlocker();
}

// Does nothing unless the blocker is up, so each ShowBlocker call is matched by one HideBlocker
// call.
void LobbyWorld::HideDramaBlocker() {
    if (!_dramaBlockerShown) return;
    _dramaBlockerShown = false;
    if (_services) _services->popups.HideBlocker();
}

bool LobbyWorld::TutorialRunning() const {
    return _services && _services->tutorials.IsRunning();
}

bool LobbyWorld::FirstAppReviewDue() const {
    return _services && _services->isShowFirstAppReview && _services->isShowFirstAppReview();
}

// Also covers a reserved review. The quiet ending and the first visit use this test, while the
// clear sequences ask only for the first review.
bool LobbyWorld::AnyAppReviewDue() const {
    return FirstAppReviewDue() ||
           (_services && _services->isShowReservedAppReview && _services->isShowReservedAppReview());
}

// With setWaiting the waiting mark is set before the request, so the wait below finds it. Without
// it, the wait lasts only if the mark is already set or the request sets it. If the
// waitForAppReview hook is missing, the method returns right after the request.
engine::Task LobbyWorld::RequestReviewAndWait(bool setWaiting) {
    if (setWaiting && _services && _services->setWaitForAppReview) _services->setWaitForAppReview(true);
    if (_services && _services->showRequestReview) _services->showRequestReview();
    if (!_services || !_services->waitForAppReview) co_return;
    auto waiting = engine::WaitWhile(
        [this] { return _services && _services->waitForAppReview && _services->waitForAppReview(); });
    co_await waiting;
}

// Follows only the first entry of nextId, even if the stage has several successors. Returns null
// for a null stage, one without map info, or the end of the line.
Stage LobbyWorld::NextStageOf(const SingleGameInfo::StageData* stage) const {
    const SingleGameInfo* single = Single();
    if (!single || !stage || !stage->mapInfo || stage->mapInfo->nextId.empty()) return nullptr;
    return single->GetStageData(stage->mapInfo->nextId.front());
}

// Searches only the shown chapter, so a stage of any other chapter gives null. Callers look the
// node up again after the map has moved.
LobbyStageBase* LobbyWorld::NodeOf(const SingleGameInfo::StageData* stage) const {
    LobbyChapter* chapter = worldMap ? worldMap->CurrentChapter() : nullptr;
    return chapter && stage ? chapter->GetStageBase(stage) : nullptr;
}

// True only for a later chapter of the same world. With chapter 3 shown, a next stage in chapter 4
// qualifies; one in another world does not, whatever its number.
bool LobbyWorld::LiesInALaterChapter(const SingleGameInfo::StageData* cleared,
                                     const SingleGameInfo::StageData* next) const {
    const LobbyChapter* shown = worldMap ? worldMap->CurrentChapter() : nullptr;
    return shown && cleared && cleared->mapInfo && next && next->mapInfo &&
           next->mapInfo->worldIndex == cleared->mapInfo->worldIndex &&
           next->mapInfo->chapterNumber > shown->ChapterNumber();
}

LobbyCharacter* LobbyWorld::Character() const { return worldMap ? worldMap->character : nullptr; }

// A missing character or animation counts as not playing, so the waits built on this end instead
// of hanging.
bool LobbyWorld::CharacterAnimating() const {
    const LobbyCharacter* character = Character();
    return character && character->anim && character->anim->isPlaying();
}

void LobbyWorld::RefreshMyPosButton() {
    if (worldMap) worldMap->RefreshMyPosButton();
}

// closed must not be null, as both paths write to it. Without a popup stack the popup counts as
// closed with NONE at once, so a waiting sequence goes on. In both cases onClosed runs before the
// cell is filled, which OnHiddenStageOpen relies on for its pan.
void LobbyWorld::OpenPopup(std::string_view popupName, PopupParam param, Closed closed,
                           std::function<void(POPUP_RESULT_ID)> onClosed) {
    if (!_services || !_services->openPopup) {
        engine::Debug::LogWarning("lobby: no popup stack for " + std::string(popupName));
        if (onClosed) onClosed(POPUP_RESULT_ID::NONE);
        *closed = POPUP_RESULT_ID::NONE;
        return;
    }
    _services->openPopup(popupName, std::move(param),
                        [closed, onClosed = std::move(onClosed)](POPUP_RESULT_ID result) {
                            if (onClosed) onClosed(result);
                            *closed = result;
                        });
}

// Without the hook the answer is false, so a wait for an open popup needs a second way out.
bool LobbyWorld::IsPopupOpen(std::string_view popupName) const {
    return _services && _services->isPopupOpen && _services->isPopupOpen(popupName);
}

// Without the hook the stack counts as empty, so waits for it end at once.
bool LobbyWorld::PopupStackEmpty() const {
    return !_services || !_services->isPopupStackEmpty || _services->isPopupStackEmpty();
}

// Passes immediately if nothing is open yet. Where a popup has just been requested, callers first
// wait until it shows as open.
engine::Task LobbyWorld::WaitForPopupStackEmpty() {
    auto empty = engine::WaitUntil([this] { return PopupStackEmpty(); });
    co_await empty;
}

}  // namespace tavor
