/*
 * Turns a league grade into a filled row: Fill looks the grade up in the master tables, keeps a
 * copy of the league row, and writes the emblem, box, texts, reward icons and promotion state from
 * it. Both public setters go through Fill; the promotion one then adds what the server said about
 * the reward. The best-reward cells are reset and rebuilt on each fill, and their tooltip opens
 * and closes from the info button. Services must be installed before filling, or the lookup finds
 * nothing and the row stays unchanged.
 */
#include "versus/league/PuxmLeagueInfoItem.h"

#include <string>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/sound/SoundKeys.h"
#include "assets/text/NumberExtensions.h"
#include "foundation/values/TextFormat.h"
#include "ui/widgets/icons/RewardItemInfo.h"

namespace tavor {

bool PuxmLeagueInfoItem::TooltipShown() const {
    const engine::TweenScale* tooltip = tsTooltip.Get();
    return tooltip && tooltip->gameObject().activeSelf();
}

void PuxmLeagueInfoItem::SetTooltipShown(bool shown) {
    if (engine::TweenScale* tooltip = tsTooltip.Get()) SetObjectActive(&tooltip->gameObject(), shown);
}

void PuxmLeagueInfoItem::RefreshData() { SetTooltipShown(false); }

// Clears what an earlier fill left, so a reused row does not show the best rewards of another
// league. The info button stays hidden until SetBestReward finds at least one reward.
void PuxmLeagueInfoItem::InitBestRewardInfo() {
    SetTooltipShown(false);
    if (engine::Button* info = btnInfo.Get()) SetObjectActive(&info->gameObject(), false);
    for (const auto& cell : rewardItemInfo) {
        if (RewardItemInfo* c = cell.Get()) SetObjectActive(&c->gameObject(), false);
    }
}

void PuxmLeagueInfoItem::SetBestReward(const gameproto::LeagueBaseData& league) {
    InitBestRewardInfo();
    for (int i = 0; i < league.leagueboxbestrewardid_size(); ++i) {
        const gameproto::RewardBaseData* reward =
            _services && _services->master ? _services->master->Tables().Find<MasterTable::rewardBaseData>(league.leagueboxbestrewardid(i))
                             : nullptr;
        // An id without a reward row is skipped but keeps its place: with ids A, B, C and B
        // unknown, cells 0 and 2 are filled and cell 1 stays hidden. Ids beyond the last cell are
        // not drawn.
        if (reward == nullptr) continue;
        const auto index = static_cast<std::size_t>(i);
        if (index < rewardItemInfo.size()) {
            if (RewardItemInfo* cell = rewardItemInfo[index].Get()) cell->SetData(*reward);
        }
        if (engine::Button* info = btnInfo.Get()) SetObjectActive(&info->gameObject(), true);
    }
    // The old subscription goes first, because a row can be filled many times. Two handlers on one
    // button would open the tooltip and close it again in the same tap.
    _infoTap.Dispose();
    if (engine::Button* info = btnInfo.Get()) _infoTap = info->onClick.Subscribe([this] { OnInfoTap(); });
}

// The tap toggles the tooltip; closing makes no sound. The tween is rewound before playing so that
// a second opening animates from the start too.
void PuxmLeagueInfoItem::OnInfoTap() {
    if (TooltipShown()) {
        SetTooltipShown(false);
        return;
    }
    if (_services) _services->sounds.Effect(SOUND_COMMON::Click_1);
    SetTooltipShown(true);
    if (engine::TweenScale* tooltip = tsTooltip.Get()) {
        tooltip->ResetToBeginning();
        tooltip->PlayForward();
    }
}

// Without an image, reward or services nothing is written, so the image keeps the picture it had.
void PuxmLeagueInfoItem::SetRewardIcon(const engine::Ref<engine::Image>& image,
                                       const gameproto::RewardBaseData* reward) const {
    engine::Image* target = image.Get();
    if (target == nullptr || reward == nullptr || !_services) return;
    target->sprite = _services->items.Icon(reward->rewardid(), static_cast<proto::ItemType>(reward->itemtype()));
}

void PuxmLeagueInfoItem::SetLeagueInfoItem(std::int32_t grade) { (void)Fill(grade); }

bool PuxmLeagueInfoItem::Fill(std::int32_t grade) {
    const gameproto::LeagueBaseData* row =
        _services && _services->master ? _services->master->GetLeagueInfoFromGrade(grade) : nullptr;
    if (row == nullptr) return false;
    // A copy, so LeagueData stays valid independently of the master tables.
    _leagueData = *row;
    _hasData = true;
    SetBestReward(_leagueData);
    // A row was found, so the services and the master are known to be present from here on.
    const gameproto::RewardBaseData* upReward = _services->master->GetRewardData(_leagueData.leagueuprewardid());
    const gameproto::RewardBaseData* winReward = _services->master->GetRewardData(_leagueData.leaguewinrewardid());

    GlobalMyInfo* me = _services->me;
    // Without a player the grade counts as 0, so a row for grade 1 or higher shows as not
    // selected.
    const std::int32_t myGrade = me ? me->leagueGrade.Value() : 0;
    SetObjectActive(objNormal, grade != myGrade);
    SetObjectActive(objSelect, grade == myGrade);

    if (engine::Text* t = textLeagueGrade.Get()) t->text = std::to_string(_leagueData.leaguegrade());
    if (engine::Text* t = textPromotionLeague.Get()) t->text = FormatText(LeagueText(Installed(), MS_FILE_TYPE::Popup_Multi, "Multi_League"), grade);
    if (engine::Text* t = textLeaguePoint.Get()) {
        t->text = FormatText("{0}+", NumberExtensions::ToLocalizedString(_leagueData.mmrmin()));
    }
    if (LeagueEmblem* emblem = imgLeagueIcon.Get()) emblem->SetEmblem(grade);
    if (LeagueBox* box = imgLeagueBox.Get()) box->SetBox(grade);

    SetRewardIcon(imgWinReward, winReward);
    if (engine::Text* t = textWinRewardValue.Get()) {
        t->text = NumberExtensions::ToLocalizedString(winReward ? winReward->amountmax() : 0);
    }

    // A missing reward row and a reward of amount 0 are treated alike. SetLeagueInfoItem_Promotion
    // reads this flag after Fill.
    _isNotPromotionReward = upReward == nullptr || upReward->amountmax() == 0;
    if (engine::Text* t = textLeagueUpReward.Get()) t->text = LeagueText(Installed(), MS_FILE_TYPE::Scene_Game_Multi, "Promotion_Reward_Big");
    SetObjectActive(objReward, !_isNotPromotionReward);
    SetObjectActive(objNotReward, _isNotPromotionReward);
    if (engine::Text* t = textPromotionRewardDesc.Get()) {
        t->text = itemType == LeagueInfoItemType::LeagueInfo
                      ? LeagueText(Installed(), MS_FILE_TYPE::Scene_Game_Multi, "Promotion_Not_Reward_Slot")
                      : LeagueText(Installed(), MS_FILE_TYPE::Scene_Game_Multi, "Promotion_Not_Reward");
    }
    SetRewardIcon(imgPromotionReward, upReward);
    if (engine::Text* t = textPromotionRewardValue.Get()) {
        t->text = FormatText("x{0}", NumberExtensions::ToLocalizedString(upReward ? upReward->amountmax() : 0));
    }

    if (me == nullptr) return true;
    // The best grade is read before it is raised below. With best 3 and current grade 4, filling
    // row 4 still shows its reward as open; the best then becomes 4, and a later fill of row 4
    // shows it as received.
    const std::int32_t best = me->maxLeagueGrade.Value();
    if (grade != 1 && best >= grade && best != 1) PromotionReceivedReward();
    if (best < myGrade) me->maxLeagueGrade.SetValue(myGrade);
    return true;
}

void PuxmLeagueInfoItem::SetLeagueInfoItem_Promotion(std::int32_t grade, std::int32_t promotionReward) {
    if (!Fill(grade)) return;
    // A promotion reward of 0 from the caller means received here, but only for a league that has
    // a reward. Grade 1 is left out, as in Fill.
    if (grade != 1 && promotionReward == 0 && !_isNotPromotionReward) PromotionReceivedReward();
}

// Swaps the reward view for the text view and overwrites the description written by Fill, so it
// must run after that text is set.
void PuxmLeagueInfoItem::PromotionReceivedReward() {
    SetObjectActive(objReward, false);
    SetObjectActive(objNotReward, true);
    engine::Text* t = textPromotionRewardDesc.Get();
    if (t == nullptr) return;
    switch (itemType) {
        case LeagueInfoItemType::Promotion_Cur:
            t->text = LeagueText(Installed(), MS_FILE_TYPE::Scene_Game_Multi, "Promotion_Received_Reward_Big");
            break;
        case LeagueInfoItemType::Promotion_Before:
            t->text = LeagueText(Installed(), MS_FILE_TYPE::Scene_Game_Multi, "Promotion_Received_Reward");
            break;
        default: t->text = LeagueText(Installed(), MS_FILE_TYPE::Scene_Game_Multi, "Promotion_Received_Reward_Slot");
    }
}

}  // namespace tavor
