// A services struct that holds roles cannot be built without them: the
// compiler refuses it, so no component of the client runs with a role left
// out.
#include <gtest/gtest.h>

#include "client/ClientRoles.h"
#include "stage/rewards/PuxGiftBox.h"
#include "stage/missions/PuxsGameMission_BonusStage.h"
#include "stage/characters/PuxGameStillCut.h"
#include "shop/screens/PopupConfirmSendHeart.h"
#include "settings/review/PopupAppReview.h"
#include "shop/products/PopupDiamondBalance.h"
#include "popups/events/PopupEventReward.h"
#include "events/world/PopupEventWorldBonusReward.h"
#include "social/popups/battle/PopupFriendBattle.h"
#include "social/popups/battle/PopupFriendBattleReq.h"
#include "social/popups/friends/FriendPanels.h"
#include "social/popups/friends/FriendRankingList.h"
#include "social/popups/friends/PopupFriend.h"
#include "social/popups/friends/PopupFriendLoginSns.h"
#include "social/popups/profile/PopupUserProfile.h"
#include "social/popups/ranking/PopupFriendRankingList.h"
#include "social/popups/ranking/PopupMultiRanking.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "events/counting/CountingEventServices.h"
#include "events/counting/PopupEventCountingRewardTooltip.h"
#include "world/lobby/LobbyMenu.h"
#include "popups/mail/MailServices.h"
#include "popups/missions/MissionServices.h"
#include "popups/rewards/RewardPopupServices.h"
#include "popups/loginbonus/PopupLoginBonus.h"
#include "popups/loginbonus/LoginBonusSkinPack.h"
#include "world/map/LobbyCastle.h"
#include "world/map/LobbyHiddenStageBase.h"
#include "world/map/LobbyBonusStageIcon.h"
#include "events/stage/EventStageServices.h"
#include "world/map/LobbyStageBase.h"
#include "world/lobby/NaviWorldList.h"
#include "world/lobby/LobbyScene.h"

namespace tavor {
namespace {

template <class Services>
concept BuildsWithoutItsRoles = requires { Services{}; };

static_assert(!BuildsWithoutItsRoles<PopupDiamondBalance::Services>);
static_assert(!BuildsWithoutItsRoles<PopupEventReward::Services>);
static_assert(!BuildsWithoutItsRoles<PopupEventWorldBonusReward::Services>);
static_assert(!BuildsWithoutItsRoles<AppReviewServices>);
static_assert(!BuildsWithoutItsRoles<FriendBattleReqServices>);
static_assert(!BuildsWithoutItsRoles<FriendBattleServices>);
static_assert(!BuildsWithoutItsRoles<FriendLoginSnsServices>);
static_assert(!BuildsWithoutItsRoles<FriendControlSnsServices>);
static_assert(!BuildsWithoutItsRoles<FriendPlayerInfoServices>);
static_assert(!BuildsWithoutItsRoles<MultiRankingServices>);
static_assert(!BuildsWithoutItsRoles<UserProfileServices>);
static_assert(!BuildsWithoutItsRoles<FriendRankingListServices>);
static_assert(!BuildsWithoutItsRoles<FriendRankingPopupServices>);
static_assert(!BuildsWithoutItsRoles<PopupFriendServices>);
static_assert(!BuildsWithoutItsRoles<LobbyBottomMenu::Services>);
static_assert(!BuildsWithoutItsRoles<CountingEventServices>);
static_assert(!BuildsWithoutItsRoles<PopupEventCountingRewardTooltip::Services>);
static_assert(!BuildsWithoutItsRoles<SendHeartServices>);
static_assert(!BuildsWithoutItsRoles<LobbyMenu::Services>);
static_assert(!BuildsWithoutItsRoles<MailServices>);
static_assert(!BuildsWithoutItsRoles<MissionServices>);
static_assert(!BuildsWithoutItsRoles<RewardPopupServices>);
static_assert(!BuildsWithoutItsRoles<PuxGameStillCut::Services>);
static_assert(!BuildsWithoutItsRoles<PuxsGameMissionBonusServices>);
static_assert(!BuildsWithoutItsRoles<PopupLoginBonus::Services>);
static_assert(!BuildsWithoutItsRoles<LoginBonusSkinPack::Services>);
static_assert(!BuildsWithoutItsRoles<LobbyCastle::Services>);
static_assert(!BuildsWithoutItsRoles<LobbyHiddenStageBase::Services>);
static_assert(!BuildsWithoutItsRoles<LobbyBonusStageIcon::Services>);
static_assert(!BuildsWithoutItsRoles<PuxGiftBoxServices>);
static_assert(!BuildsWithoutItsRoles<EventStageServices>);
static_assert(!BuildsWithoutItsRoles<LobbyStageBase::Services>);
static_assert(!BuildsWithoutItsRoles<NaviWorldList::Services>);
static_assert(!BuildsWithoutItsRoles<LobbyScene::Services>);

TEST(ServiceRolesTest, TheClientsIndicatorDoesNothingWhileNoRootIsBound) {
    BindIndicatorRole(nullptr);
    Roles().indicator.Show(INDICATOR_TYPE::MINI);
    EXPECT_FALSE(Roles().indicator.IsShown());
    Roles().indicator.Hide();
}

}  // namespace
}  // namespace tavor
