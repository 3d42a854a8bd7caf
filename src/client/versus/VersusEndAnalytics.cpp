/*
 * Turns a finished versus match into calls on the shared UlmeterWrapper instance. TrackVersusEnd
 * first works out the coins won and the skills used, sends the play-end event with them, then
 * reports coins, league keys and grade-up rewards only where there are some. The coin balance it
 * computes serves both the coin event and the profile update, and the flush comes after all of
 * them.
 */
#include "client/versus/VersusEndAnalytics.h"

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/player/SaturatingInt.h"
#include "sdk/analytics/UlmeterWrapper.h"

namespace tavor {

namespace {

using W = UlmeterWrapper;

// The first coin entry decides: coin 50 followed by coin 20 gives 50, and a record without coins
// gives 0.
std::int32_t CoinsWon(const proto::MatchingEndInfo& mine) {
    for (const proto::RewardData& reward : mine.rewarddata())
        if (reward.itemtype() == proto::ITEM_TYPE_COIN) return reward.quantity();
    return 0;
}

// My main skill, then the first equipped assistant of versus play with its
// own use count.
W::Json VersusUsedSkills(const GlobalPlayInfo& play, const GlobalMyInfo* me) {
    W::Json list = W::Json::array();
    list.push_back(W::GetUsedSkillInfo(play.User[0].characterInfo[0].characterCode.Value(),
                                       play.mainSkillActiveCount));
    const CharacterEquip* equip = me ? me->GetAllCharacter(proto::GAME_MODE_MULTI) : nullptr;
    if (!equip) return list;
    const proto::CharacterCode second = equip->code[1].Value();
    const proto::CharacterCode third = equip->code[2].Value();
    // At most one assistant is listed: slot 1 wins, and slot 2 counts only when slot 1 is NONE.
    // Each slot has its own counter, so code and count belong together.
    if (second != proto::CHARACTER_CODE_NONE) {
        list.push_back(W::GetUsedSkillInfo(second, play.subSkillActiveCount1));
    } else if (third != proto::CHARACTER_CODE_NONE) {
        list.push_back(W::GetUsedSkillInfo(third, play.subSkillActiveCount2));
    }
    return list;
}

}  // namespace

void TrackVersusEnd(const GlobalPlayInfo& play, const GlobalMyInfo* me, const proto::MatchingEndInfo& mine,
                    const proto::MatchingEndInfo* theirs, float playTime) {
    W& analytics = W::Inst();
    const std::int32_t coins = CoinsWon(mine);
    const W::Json skills = VersusUsedSkills(play, me);
    // Only LOSE is sent as a loss; every other result goes out as WIN. Without the opponent's
    // record, its grade and new rating are sent as 0.
    analytics.TrackMultiPlayEndEvent(play.isFriendBattle ? W::MultiPlayMode::MULTI_FB : W::MultiPlayMode::MULTI_RB,
                                     mine.resulttype() == proto::MULTI_RESULT_LOSE ? W::PlayResult::LOSE
                                                                                  : W::PlayResult::WIN,
                                     coins, playTime, play.User[0].characterInfo[0].characterCode.Value(),
                                     play.User[0].mmrPoints.Value(), mine.mmrpoints(),
                                     theirs ? theirs->beforleaguegrade() : 0, play.User[1].mmrPoints.Value(),
                                     theirs ? theirs->mmrpoints() : 0, &skills, false);
    // The winnings are added here, so me must still hold the coins from before them: 300 held and
    // 50 won give 350.
    const std::int32_t coinBalance = SaturatingAdd(coins, me ? me->coins.Value() : 0);
    if (coins > 0)
        analytics.TrackPropertyEvent(proto::COIN, W::PropertyChangeReason::G_GAME_PLAY, coins, coinBalance, "");
    if (mine.getkeycount() > 0) {
        analytics.TrackLeagueKeyEvent(W::LeagueKeyChangeReason::G_GAME_PLAY, mine.getkeycount(),
                                      SaturatingAdd(mine.getkeycount(), me ? me->multiBoxKey.Value() : 0));
    }
    if (mine.gradeuprewarddata_size() > 0) {
        const std::vector<proto::RewardData> rewards(mine.gradeuprewarddata().begin(), mine.gradeuprewarddata().end());
        analytics.GetItem(rewards, W::ItemReason::G_UP_LEAGUE, W::SinglePlayMode::NONE);
    }
    analytics.UpdateUserMultiInfo(coinBalance, play.User[0].mmrPoints.Value());
    analytics.FlushEvents();
}

}  // namespace tavor
