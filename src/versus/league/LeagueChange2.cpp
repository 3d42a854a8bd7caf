/*
 * Runs the popup as two chained tasks: OnShow copies the arguments and starts CoInClip, which
 * waits for the in-clip and then starts CoCoinCounting. The count moves both texts frame by frame,
 * ends on the exact figures and only then shows the OK button. The _countEnded flag tells
 * OnDestroy whether the loop sound may still be running.
 */
#include "versus/league/LeagueChange2.h"

#include <cmath>
#include <string>

#include "assets/sound/SoundKeys.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "versus/lobby/PuxmMainScene.h"

namespace tavor {

void LeagueChange2::OnShow(const PopupParam& param) {
    PopupBase::OnShow(param);
    PlaySound(SoundKeyText(SOUND_MAIN_PUXM::MultiLeagueReset_in01));
    // Without matching arguments the figures already in the fields are used.
    if (const Args* args = ParamAs<Args>(param)) {
        mainScene = args->mainScene;
        oldMmrPoints = args->oldMmrPoints;
        adjustmentMmrPoints = args->adjustmentMmrPoints;
        rewardGold = args->rewardGold;
        coinPerMmrPoint = args->coinPerMmrPoint;
    }
    coinUpDuration = 1.0f;
    coinParticleDuration = coinUpDuration;
    if (engine::Button* ok = okButton.Get()) SetObjectActive(&ok->gameObject(), false);
    if (_services && _services->showCharacter) _services->showCharacter();
    if (mainScene != nullptr) mainScene->objLeagueChange = engine::Ref<LeagueChange2>(this);
    // The event's balance is the stored coins plus the reward: 500 held and 120 paid are reported
    // as 120 and 620.
    const std::int64_t coins = _services ? _services->player.Coins() : 0;
    if (_services && _services->trackPropertyEvent) {
        _services->trackPropertyEvent(PropertyCoin, PropertyReasonMmrReset, static_cast<std::int32_t>(rewardGold),
                                     static_cast<std::int32_t>(coins + rewardGold), "");
    }
    _countEnded = false;
    SetTexts(oldMmrPoints, 0);
    if (engine::Text* notice = noticeTxt.Get(); notice && _services && _services->noticeText) {
        notice->text = _services->noticeText(coinPerMmrPoint);
    }
    if (_services) _services->indicator.Hide();
    if (engine::Animation* anim = leagueChangeAnim.Get()) anim->Play();
    // Showing the popup again must not leave an older wait running, as it would start the count a
    // second time.
    StopTask(_inClip);
    _inClip = StartTask(CoInClip());
}

// Where the in-clip's two events fall: once it has played.
engine::Task LeagueChange2::CoInClip() {
    engine::Animation* anim = leagueChangeAnim.Get();
    if (anim != nullptr && anim->clip() != nullptr) {
        const std::string name = anim->clip()->name;
        // The animation is looked up on each check, so its destruction ends the wait instead of
        // leaving a stale pointer.
        auto played = engine::WaitUntil([this, name] {
            engine::Animation* a = leagueChangeAnim.Get();
            return a == nullptr || !a->IsPlaying(name);
        });
        co_await played;
    }
    OnPlayTrophyAnimation(ANINAME_LEAGUE_CHANGE_TROPHY_ACTIVE);
    OnEventStartMmrToCoin();
}

void LeagueChange2::OnEventStartMmrToCoin() {
    // Two counts at once would write different figures into the same texts.
    StopTask(_counting);
    _counting = StartTask(CoCoinCounting(coinUpDuration, oldMmrPoints, adjustmentMmrPoints, 0, rewardGold));
}

// Each frame adds its share of the rate to an accumulator, moves the whole part into the figure
// and keeps the fraction. From 1500 to 1200 MMR over 1 s the rate is 300: a 0.016 s frame adds
// 4.8, so 4 are taken off and 0.8 waits for the next frame.
engine::Task LeagueChange2::CoCoinCounting(float duration, std::int32_t fromMmr, std::int32_t toMmr,
                                           std::int64_t fromCoins, std::int64_t toCoins) {
    // A duration of 0 or less counts as 1 s, which also keeps the divisions below away from zero.
    const double span = duration > 0.0f ? duration : 1.0;
    // When the target is above the old figure the rate is negative, the accumulator never reaches
    // 1, and the text holds the old figure until the final SetTexts.
    const auto mmrRate = static_cast<std::int64_t>(static_cast<double>(fromMmr - toMmr) / span);
    const auto coinRate = static_cast<std::int64_t>(static_cast<double>(toCoins - fromCoins) / span);
    PlaySound(SoundKeyText(SOUND_MAIN_PUXM::MultiLeagueReset_Coin_Loop01));
    if (_services && _services->setCharacterJump) _services->setCharacterJump();
    double mmrAcc = 0.0;
    double coinAcc = 0.0;
    std::int64_t mmr = fromMmr;
    std::int64_t coins = fromCoins;
    double elapsed = 0.0;
    // The fractions carry over, so the count lasts `duration` whatever the
    // figures; it never runs past it.
    while (coins < toCoins && elapsed < span) {
        co_await engine::NextFrame();
        const double dt = engine::Engine::Instance().time().deltaTime();
        elapsed += dt;
        mmrAcc += dt * static_cast<double>(mmrRate);
        coinAcc += dt * static_cast<double>(coinRate);
        if (mmrAcc >= 1.0) {
            const double whole = std::floor(mmrAcc);
            mmr -= static_cast<std::int64_t>(whole);
            mmrAcc -= whole;
        }
        if (coinAcc >= 1.0) {
            const double whole = std::floor(coinAcc);
            coins += static_cast<std::int64_t>(whole);
            coinAcc -= whole;
        }
        // The last frame can overshoot, so both figures are capped: at 590 of 600 coins, a 0.05 s
        // frame adds 30, yet 600 is shown.
        SetTexts(static_cast<std::int32_t>(mmr < toMmr && mmrRate > 0 ? toMmr : mmr), coins < toCoins ? coins : toCoins);
    }
    if (_services) _services->sounds.Stop(SOUND_DATA_TYPE::EffectLoop);
    // Rates cut to whole numbers and leftover fractions can leave the loop short of the targets,
    // so the exact figures are set here.
    SetTexts(toMmr, toCoins);
    _countEnded = true;
    if (engine::Button* ok = okButton.Get()) SetObjectActive(&ok->gameObject(), true);
    PlaySound(SoundKeyText(SOUND_MAIN_PUXM::MultiLeagueReset_Coin_End01));
    OnPlayTrophyAnimation(ANINAME_LEAGUE_CHANGE_TROPHY_IDLE);
    engine::Debug::Log("league change: counted " + std::to_string(toMmr) + " mmr, " + std::to_string(toCoins) +
                       " coins");
}

void LeagueChange2::SetTexts(std::int32_t mmr, std::int64_t coins) {
    _shownMmr = mmr;
    _shownCoins = coins;
    if (engine::Text* text = mmrTxt.Get()) text->text = std::to_string(mmr);
    if (engine::Text* text = coinTxt.Get()) text->text = std::to_string(coins);
}

void LeagueChange2::OnPlayTrophyAnimation(const std::string& clipName) {
    engine::Animation* trophy = leagueChangeTrophyActiveAnim.Get();
    if (trophy == nullptr || clipName.empty()) return;
    trophy->Play(clipName);
    if (clipName == ANINAME_LEAGUE_CHANGE_TROPHY_ACTIVE) {
        PlaySound(SoundKeyText(SOUND_MAIN_PUXM::MultiLeagueReset_Coin_Start01));
    }
}

void LeagueChange2::PlaySound(const std::string& key) {
    if (!_services) return;
    // Looping keys need the EffectLoop type because the Stop calls at the count's end and in
    // OnDestroy address that type.
    const bool loop = key == SoundKeyText(SOUND_MAIN_PUXM::MultiLeagueReset_PointDown01) ||
                      key == SoundKeyText(SOUND_MAIN_PUXM::MultiLeagueReset_Coin_Loop01);
    _services->sounds.Play(key, loop ? SOUND_DATA_TYPE::EffectLoop : SOUND_DATA_TYPE::Effect,
                           loop ? SOUND_PLAY_TYPE::Loop : SOUND_PLAY_TYPE::Once);
}

void LeagueChange2::OnOkButtonClicked() {
    if (mainScene != nullptr) mainScene->objLeagueChange = engine::Ref<LeagueChange2>();
    if (_services && _services->restoreCharacter) _services->restoreCharacter();
    PopupBase::OnOkButtonClicked();
}

void LeagueChange2::OnDestroy() {
    // A popup destroyed in mid-count never reaches the Stop at the end of CoCoinCounting, so the
    // loop sound is ended here.
    if (_counting.valid() && _services && !_countEnded) _services->sounds.Stop(SOUND_DATA_TYPE::EffectLoop);
    PopupBase::OnDestroy();
}

}  // namespace tavor
