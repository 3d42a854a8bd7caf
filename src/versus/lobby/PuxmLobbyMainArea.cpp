/*
 * Wires the lobby's buttons once and runs its opening steps in a fixed order. OnStart takes the
 * scene, fills the panel and starts CoEventPopups, which waits out the review request and the
 * offer before the keys and coins of the last match are released. Button taps go to the scene or
 * open popups through the installed services. Hooks and doors are tested before use, so the lobby
 * still starts when one is missing.
 */
#include "versus/lobby/PuxmLobbyMainArea.h"

#include <memory>

#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Debug.h"
#include "versus/lobby/PuxmMainScene.h"

namespace tavor {

namespace {

std::string Click() { return SoundKeyText(SOUND_COMMON::Click_1); }

}  // namespace

void PuxmLobbyMainArea::Start() { WireButtons(); }

void PuxmLobbyMainArea::OnDestroy() {
    // These callbacks capture this, so they must be cut before the panel goes away.
    _rankWatch.Dispose();
    _battleTap.Dispose();
    _rankingTap.Dispose();
    _rankingLockTap.Dispose();
    _friendTap.Dispose();
    _tutorialTap.Dispose();
}

void PuxmLobbyMainArea::WireButtons() {
    // Start and OnStart both call this, and whichever comes first does the wiring. The session has
    // to be installed by then, as the rank watch is taken only here.
    if (_wired) return;
    _wired = true;
    // Without the contentCheck hook the action runs at once; with it, the hook decides when and
    // whether it runs.
    const auto checked = [this](std::function<void()> action) {
        if (_services && _services->contentCheck) {
            _services->contentCheck(std::move(action));
        } else {
            action();
        }
    };
    if (engine::Button* battle = btnBattle.Get()) {
        _battleTap = battle->onClick.Subscribe([this, checked] {
            checked([this] { OnClickStart(); });
            // The click sounds even if the check holds the action back, unlike friend battle,
            // whose sound is part of the checked action.
            if (_services) _services->sounds.Effect(Click());
        });
    }
    if (GlobalPlayInfo* play = PlayInfo()) {
        _rankWatch = play->hideLeagueRankDisplay.Subscribe([this](const bool& hidden) { ShowRankingLock(hidden); });
        // Applied by hand as well, so the two buttons are right before the flag first changes.
        ShowRankingLock(play->hideLeagueRankDisplay.Value());
    }
    if (engine::Button* ranking = btnRanking.Get()) {
        _rankingTap = ranking->onClick.Subscribe([this, checked] {
            checked([this] {
                if (mainScene != nullptr) mainScene->OpenPopupMultiRanking();
            });
        });
    }
    if (engine::Button* friendBattle = btnFriendBattle.Get()) {
        _friendTap = friendBattle->onClick.Subscribe([this, checked] {
            checked([this] {
                if (_services) _services->sounds.Effect(Click());
                if (_services && _services->openPopup) _services->openPopup(FriendBattlePopupName, {}, {});
            });
        });
    }
    if (engine::Button* lock = btnRankingLock.Get()) {
        _rankingLockTap = lock->onClick.Subscribe([this] {
            TooltipText* tooltip = ttRankingLock.Get();
            // A tap while the tooltip is showing does nothing, so it isn't started again.
            if (tooltip != nullptr && !tooltip->gameObject().activeSelf()) {
                tooltip->gameObject().SetActive(true);
                tooltip->Show();
            }
        });
    }
    if (engine::Button* tutorial = btnTutorial.Get()) {
        _tutorialTap = tutorial->onClick.Subscribe([this] {
            if (_services && _services->openReplayTutorial) _services->openReplayTutorial(MultiTutorialEventId);
        });
    }
}

void PuxmLobbyMainArea::ShowRankingLock(bool hidden) {
    if (engine::Button* lock = btnRankingLock.Get()) SetObjectActive(&lock->gameObject(), hidden);
    if (engine::Button* ranking = btnRanking.Get()) SetObjectActive(&ranking->gameObject(), !hidden);
}

void PuxmLobbyMainArea::OnStart(PuxmMainScene* scene) {
    WireButtons();
    mainScene = scene;
    if (_services && _services->initEffect) _services->initEffect(trEffectPool);
    if (engine::Button* battle = btnBattle.Get()) battle->interactable = true;
    if (_doors.setTreasureBox) _doors.setTreasureBox(scene);
    if (_doors.setLeague) _doors.setLeague();
    if (PuxmMainCharacterInfo* info = characterInfo.Get()) info->SetCharacterInfo();
    // Cleared before the task starts, so a true set by the task can't be overwritten.
    _eventPopupsDone = false;
    StartTask(CoEventPopups());
    if (TooltipText* tooltip = ttRankingLock.Get()) SetObjectActive(&tooltip->gameObject(), false);
    // Without services or the hook the grade is 0, which hides the tutorial button; only grade 1
    // shows it.
    const std::int32_t grade = _services && _services->leagueGrade ? _services->leagueGrade() : 0;
    if (engine::Button* tutorial = btnTutorial.Get()) SetObjectActive(&tutorial->gameObject(), grade == 1);
}

void PuxmLobbyMainArea::OnClickStart() {
    if (mainScene != nullptr) mainScene->OnStartMatching();
}

void PuxmLobbyMainArea::CharacterRefresh() {
    if (PuxmMainCharacterInfo* info = characterInfo.Get()) info->SetCharacterInfo();
}

engine::Task PuxmLobbyMainArea::CoEventPopups() {
    if (_services && _services->appReviewDue && _services->appReviewDue()) {
        if (_services && _services->showRequestReview) _services->showRequestReview();
        if (_services && _services->waitingForAppReview) {
            auto reviewed = engine::WaitWhile([this] { return _services->waitingForAppReview(); });
            co_await reviewed;
        }
    }
    const std::optional<Offer> offer = _services && _services->lobbyOffer ? _services->lobbyOffer() : std::nullopt;
    if (offer && _services->openOfferPopup) {
        const std::string name = offer->specialoffertype() == proto::SPECIAL_OFFER_TYPE_SPOT_DIAMOND
                                     ? SpotDiamondPopupName
                                     : SpecialOffersPopupName;
        // Shared with the popup's callback, which may outlive this task. It stays empty until the
        // popup closes, so a NONE result can be told from not closed yet.
        auto closed = std::make_shared<std::optional<POPUP_RESULT_ID>>();
        // Waits only if the popup opened; otherwise no result could be counted on, and the keys
        // and coins below would be held back.
        if (_services->openOfferPopup(name, *offer, [closed](POPUP_RESULT_ID result) { *closed = result; })) {
            auto waited = engine::WaitUntil([closed] { return closed->has_value(); });
            co_await waited;
            if (**closed != POPUP_RESULT_ID::NONE && _services->deleteLobbyOffer) _services->deleteLobbyOffer();
        }
    }
    _eventPopupsDone = true;
    if (_doors.getBoxKey) _doors.getBoxKey();
    CoinFlyIn();
    co_await engine::NextFrame();
}

void PuxmLobbyMainArea::CoinFlyIn() {
    GlobalPlayInfo* play = PlayInfo();
    if (play == nullptr || play->multiGetCoin == 0 || !_services || !_services->showTrailCoin) return;
    if (_doors.setNoTouchPanel) _doors.setNoTouchPanel(true);
    const engine::Vector3 from = _doors.trailStart ? _doors.trailStart() : engine::Vector3{};
    const engine::Vector3 to = _services && _services->coinTarget ? _services->coinTarget() : engine::Vector3{};
    // The coins stay in multiGetCoin until the trail arrives and are zeroed once credited, so a
    // panel destroyed in mid-flight leaves them there.
    _services->showTrailCoin(from, to, 0.0f, CoinFlightSeconds, [this, alive = engine::Ref<PuxmLobbyMainArea>(this)] {
        if (!alive.Get()) return;
        GlobalPlayInfo* p = PlayInfo();
        if (p == nullptr) return;
        const std::int32_t coins = p->multiGetCoin;
        if (_services && _services->addCoins) _services->addCoins(coins);
        p->multiGetCoin = 0;
        engine::Debug::Log("versus lobby: coins flown " + std::to_string(coins));
    });
    // An earlier hold would lift the panel too soon for this flight. The new one runs 1.2 s
    // against a 0.8 s flight, leaving about 0.4 s of margin, and ends whether or not the coins
    // have arrived.
    StopTask(_coTimeCheck);
    _coTimeCheck = StartTask(CoHideNoTouchLater());
}

engine::Task PuxmLobbyMainArea::CoHideNoTouchLater() {
    co_await engine::WaitForSeconds(NoTouchHoldSeconds);
    if (_doors.setNoTouchPanel) _doors.setNoTouchPanel(false);
}

void PuxmLobbyMainArea::PlayGNBDrama() { StartTask(CoPlayGNBDrama()); }

engine::Task PuxmLobbyMainArea::CoPlayGNBDrama() {
    co_await engine::WaitForSeconds(GNBDramaDelaySeconds);
    if (_services && _services->playGNBDrama) _services->playGNBDrama();
}

}  // namespace tavor
