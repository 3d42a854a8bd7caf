/*
 * Plays the bonus stage's result as counters that run up to the earned amounts. OnInit finishes
 * the base loading, zeroes both reward rows, takes over the mission count and books coins and
 * medals to the player's balance. ShowFullResult, called from the base OnShow, copies the rewards
 * into the rows and starts the animation, which replaces the base's stars and badges. Booking thus
 * happens before anything is counted on screen, and the counters only display.
 */
#include "popups/stage/results/PopupGameResultClear_BonusStage.h"

#include <algorithm>
#include <utility>

#include "app/play/GlobalPlayInfo.h"
#include "app/play/SingleGameInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/stores/GlobalBonusStage.h"
#include "assets/text/NumberExtensions.h"
#include "foundation/values/TextFormat.h"
#include "stage/result/PuxsPanelResult.h"

namespace tavor {

namespace {

using namespace result_popups;

void Replay(const engine::Ref<engine::TweenComponent>& tween) {
    if (engine::TweenComponent* t = tween.Get()) {
        // Rewinding first lets a tween that already ran play again from its start.
        t->ResetToBeginning();
        t->PlayForward();
    }
}

const proto::RewardData* FirstOfType(std::vector<proto::RewardData>& list, proto::ItemType type) {
    for (proto::RewardData& reward : list)
        if (reward.itemtype() == type) return &reward;
    return nullptr;
}

}  // namespace

void PopupGameResultClear_BonusStage::RewardUI::Init() {
    data = proto::RewardData();
    if (engine::Text* text = quantity.Get()) text->text = NumberExtensions::ToLocalizedString(0);
    if (engine::TweenComponent* t = textTweenScale.Get()) t->SetEnabled(false);
    if (engine::TweenComponent* t = effectTweenAlpha.Get()) t->SetEnabled(false);
    SetActive(hightlightEffect, false);
    SetActive(bonusTag, false);
}

void PopupGameResultClear_BonusStage::OnAwake() {
    const ResultPopupServices* s = Services();
    if (s && s->bonusStage) {
        // A true notification redraws the free and paid parts, which are otherwise drawn once in
        // OnInit.
        _subscriptions.push_back(s->bonusStage->OnNotifyBonusStage.SubscribeChanges([this](const bool& on) {
            if (on) RefreshUI();
        }));
    }
    if (engine::Button* button = startButton.Get()) {
        _subscriptions.push_back(button->onClick.Subscribe([this] { OnRetryButtonClicked(); }));
    }
}

engine::Task PopupGameResultClear_BonusStage::OnInit(const PopupParam& param) {
    engine::Task base = PopupGameResultClear::OnInit(param);
    // The base has to finish first: it stores the panel whose game field the mission display needs
    // below.
    co_await base;
    _coinUi.Init();
    _medalUi.Init();
    const ResultPopupServices* s = Services();
    if (s && s->showStageMissions) {
        PuxsPanelResult* panel = Panel();
        _mission = s->showStageMissions(missionHolder ? missionHolder.Get() : &transform(),
                                        panel ? panel->gameField() : nullptr);
    }
    if (_mission.firstBlockCount) {
        // The count is taken before the reset, so the animation can later run up to it.
        _clearedMissionCount = *_mission.firstBlockCount;
        if (_mission.resetFirstBlock) _mission.resetFirstBlock();
    }
    RefreshUI();
    SendUlmeterAndUpdateProperty();
}

void PopupGameResultClear_BonusStage::RefreshUI() {
    const bool paid = IsPaidPlay();
    SetActive(freeCoinObject, !paid);
    SetActive(paidCoinObject, paid);
    for (const auto& decoration : paidDecorations) SetActive(decoration, paid);
}

void PopupGameResultClear_BonusStage::SendUlmeterAndUpdateProperty() {
    const ResultPopupServices* s = Services();
    SingleGameInfo* progress = Progress();
    if (!s || !s->myInfo || !progress) return;
    GlobalMyInfo& me = *s->myInfo;
    if (progress->chapterClearGainCoin > 0) {
        const std::int32_t gain = progress->chapterClearGainCoin;
        // The balance is raised before it is reported: with 500 coins and a gain of 30, the event
        // carries 30 and the new balance 530.
        me.coins.SetValue(me.coins.Value() + gain);
        if (s->addCoinsToBar) s->addCoinsToBar(gain);
        if (s->trackPropertyEvent) s->trackPropertyEvent(proto::COIN, gain, me.coins.Value());
        Flush();
        // Zeroed once booked, so another call does not add the same coins again.
        progress->chapterClearGainCoin = 0;
    }
    for (const proto::RewardData& reward : progress->rewardsList) {
        // Books the first medal reward with a positive quantity and stops; later medal entries are
        // not added.
        if (reward.itemtype() != proto::ITEM_TYPE_DOCTOR_MEDAL || reward.quantity() <= 0) continue;
        me.doctorMedals.SetValue(me.doctorMedals.Value() + reward.quantity());
        if (s->trackPropertyEvent)
            s->trackPropertyEvent(proto::DOCTOR_MEDAL, reward.quantity(), me.doctorMedals.Value());
        Flush();
        break;
    }
}

void PopupGameResultClear_BonusStage::ShowFullResult() {
    SingleGameInfo* progress = Progress();
    const GlobalPlayInfo* play = PlayInfo();
    const std::int32_t skillCoins = play ? play->UserSkillRewardCoin : 0;
    if (progress && !progress->rewardsList.empty()) {
        // Skill coins are merged into the first coin entry of the list itself: a reward of 100 and
        // 20 skill coins become 120 there and in the row copied from it.
        for (proto::RewardData& reward : progress->rewardsList) {
            if (reward.itemtype() != proto::ITEM_TYPE_COIN) continue;
            reward.set_quantity(reward.quantity() + skillCoins);
            break;
        }
        const proto::RewardData* coin = FirstOfType(progress->rewardsList, proto::ITEM_TYPE_COIN);
        const proto::RewardData* medal = FirstOfType(progress->rewardsList, proto::ITEM_TYPE_DOCTOR_MEDAL);
        // A list without a coin or medal reward leaves that row at 0.
        _coinUi.data = coin ? std::optional<proto::RewardData>(*coin) : std::nullopt;
        _medalUi.data = medal ? std::optional<proto::RewardData>(*medal) : std::nullopt;
    } else if (skillCoins > 0) {
        // With no rewards at all, skill coins alone still fill the coin row, while the medal row
        // keeps the zero that OnInit gave it.
        proto::RewardData coin;
        coin.set_itemtype(proto::ITEM_TYPE_COIN);
        coin.set_quantity(skillCoins);
        _coinUi.data = coin;
    }
    if (IsPaidPlay()) {
        const ResultPopupServices* s = Services();
        const std::string ratio = s && s->bonusStage ? s->bonusStage->BonusRatio() : std::string("0");
        // Sets the text only; the tag itself stays hidden until its row is animated.
        for (RewardUI* row : {&_coinUi, &_medalUi}) {
            if (engine::Text* text = row->bonusTagText.Get()) text->text = FormatText("x{0}", ratio);
        }
    }
    StartResultAnimation();
}

engine::Task PopupGameResultClear_BonusStage::CoStartResultAnimation() {
    if (engine::Animator* a = resultAnimator.Get()) a->Play("AN_Result_Bonus");
    PlaySound(KeyText(SOUND_EVENT_STAGE::Event_Stage_BonusResult_in));
    co_await engine::WaitForSeconds(kAfterIn);
    if (_mission.firstBlockCount) {
        // Not awaited, so the mission count runs alongside the coin row.
        StartTask(CoCountingAnimation(_clearedMissionCount, kCountingSeconds, _mission.firstBlockText));
    }
    PlaySound(KeyText(SOUND_EVENT_STAGE::Event_Stage_BonusResult_Coin));
    // The rows run one after the other because they share the one counting effect, which each
    // moves to its own number.
    engine::Task coin = CoRewardAnimation(_coinUi);
    co_await coin;
    co_await engine::WaitForSeconds(kBetweenRows);
    PlaySound(KeyText(SOUND_EVENT_STAGE::Event_Stage_BonusResult_DrMedal));
    engine::Task medal = CoRewardAnimation(_medalUi);
    co_await medal;
    if (engine::Animator* a = resultAnimator.Get()) a->Play("AN_Result_Bonus_Btn");
    co_await engine::WaitForSeconds(kBeforeOut);
    PlaySound(KeyText(SOUND_EVENT_STAGE::Event_Stage_BonusResult_Out));
}

engine::Task PopupGameResultClear_BonusStage::CoRewardAnimation(RewardUI& row) {
    if (engine::GameObject* effect = countingEffect.Get()) {
        // Switched off for the move, so it comes on again at the row's number.
        effect->SetActive(false);
        if (engine::Text* text = row.quantity.Get()) {
            effect->transform().localPosition = text->gameObject().transform().localPosition;
        }
        effect->SetActive(true);
    }
    Replay(row.textTweenScale);
    SetActive(row.hightlightEffect, true);
    if (IsPaidPlay()) {
        SetActive(row.bonusTag, true);
        if (engine::GameObject* tag = row.bonusTag.Get()) {
            for (auto* tween : tag->GetComponentsInChildren<engine::TweenComponent>(true)) {
                tween->ResetToBeginning();
                tween->PlayForward();
            }
        }
    }
    // A row without data counts to 0: the counting loop is not entered and the text keeps its
    // earlier zero.
    const std::int32_t target = row.data ? row.data->quantity() : 0;
    engine::Task counting = CoCountingAnimation(target, kCountingSeconds, row.quantity);
    co_await counting;
    Replay(row.effectTweenAlpha);
    co_await engine::WaitForSeconds(kBetweenRows);
    SetActive(row.hightlightEffect, false);
}

engine::Task PopupGameResultClear_BonusStage::CoCountingAnimation(std::int32_t target, double duration,
                                                                  engine::Ref<engine::Text> text) {
    PlaySound(KeyText(SOUND_EVENT_STAGE::Event_Stage_BonusResult_Loop), SOUND_DATA_TYPE::EffectLoop,
              SOUND_PLAY_TYPE::Loop);
    std::int32_t value = 0;
    double elapsed = 0.0;
    while (elapsed < duration && value < target) {
        elapsed += kCountingStep;
        co_await engine::WaitForSeconds(kCountingStep);
        if (elapsed < duration) {
            // With a target of 5, a duration of 1 s and 0.1 s steps, the share lags (0 after the
            // first step), so the value rises by one each time and reaches 5 after 0.5 s. With a
            // target of 1000 the share leads, at about 100 a step.
            const auto share = static_cast<std::int32_t>(static_cast<double>(target) * elapsed / duration);
            value = std::max(share, value + 1);
        } else {
            // The last step lands on the target exactly, whatever rounding did to earlier shares.
            value = target;
        }
        if (engine::Text* t = text.Get()) t->text = NumberExtensions::ToLocalizedString(static_cast<int>(value));
    }
    const ResultPopupServices* s = Services();
    // Runs for a target of 0 as well, so the loop sound started above does not go on.
    if (s) s->sounds.Stop(SOUND_DATA_TYPE::EffectLoop);
}

void PopupGameResultClear_BonusStage::OnExitButtonClicked() {
    if (PuxsPanelResult* panel = Panel()) panel->OnClick_Lobby();
}

void PopupGameResultClear_BonusStage::OnOkButtonClicked() {
    if (PuxsPanelResult* panel = Panel()) panel->OnClick_Lobby();
    // The flag is set after the panel call and does not depend on there being a panel.
    if (SingleGameInfo* progress = Progress()) progress->isGotoShopFromBonusStage = true;
}

}  // namespace tavor
