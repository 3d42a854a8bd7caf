// A services struct that holds roles cannot be built without them: the
// compiler refuses it, so no component of the client runs with a role left
// out.
#include <gtest/gtest.h>

#include "app/root/Global.h"
#include "engine/Engine.h"
#include "platform/device/DeviceInfo.h"
#include "support/SdkNativeStandIn.h"
#include "client/ClientRoles.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "characters/badges/BadgeServices.h"
#include "characters/buddy/BuddyPopup.h"
#include "characters/info/PopupCharInfo.h"
#include "characters/scout/reward/ScoutViewServices.h"
#include "characters/scout/ScoutPopup.h"
#include "skills/button/PuxGameCharacterSkill.h"
#include "skills/characters/CharacterObject.h"
#include "skills/characters/PuxCharacterManager.h"
#include "skills/characters/PuxSkillAnimationManager.h"
#include "stage/limits/PuxGamePlayLimit.h"
#include "stage/items/PuxsGameActiveItemSlot.h"
#include "stage/field/PuxsGameField.h"
#include "stage/hud/PuxsPanelPlay.h"
#include "stage/rewards/PuxsGameHiddenRewardController.h"
#include "stage/result/PuxsPanelResult.h"
#include "stage/result/PuxsGameResultHandling.h"
#include "stage/result/PuxsGameLastBonus.h"
#include "skills/effects/PuxEffectManager.h"
#include "skills/manager/PuxSkillManager.h"
#include "skills/characters/Pux3DModelController.h"
#include "stage/score/PuxsGameScoreBase.h"
#include "stage/score/PuxsGameScoreGauge.h"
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
#include "social/friends/FriendMailInfo.h"
#include "social/friends/FriendsManager.h"
#include "social/popups/friends/PopupFriendHeartRequest.h"
#include "social/popups/friends/PopupFriendInvites.h"
#include "social/popups/friends/PopupFriendRequests.h"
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
#include "world/map/chapters/LobbyCastle.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"
#include "world/map/bonus/LobbyBonusStageIcon.h"
#include "events/stage/EventStageServices.h"
#include "world/map/nodes/LobbyStageBase.h"
#include "world/lobby/NaviWorldList.h"
#include "world/lobby/LobbyScene.h"
#include "popups/stage/items/PopupActiveItemScene.h"
#include "popups/stage/pause/PopupGameMissionNotice.h"
#include "popups/stage/pause/PopupPauseMenu.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "popups/stage/results/ResultPopupServices.h"
#include "world/event/astrine/AstrineEventProgressInfo.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"
#include "world/event/base/WorldBase.h"
#include "world/lobby/LobbyWorld.h"
#include "world/lobby/WorldListScrollerController.h"
#include "world/lobby/WorldListSlotView.h"
#include "world/event/EventListSlotView.h"
#include "world/event/astrine/AstrineEventEntryIconController.h"
#include "world/event/base/WorldSceneBase.h"
#include "world/event/astrine/AstrineEventWorld.h"
#include "social/popups/ranking/PopupLeagueInfo.h"
#include "session/user/LeagueBoxRequests.h"
#include "session/events/PuxEventManager.h"
#include "session/management/ServiceManagement.h"
#include "shop/screens/PopupConfirmPurchase_MultiCooltime.h"
#include "tutorial/controllers/LobbyTutorialController.h"
#include "tutorial/runner/TutorialCharacterSelect.h"
#include "tutorial/controllers/AdventureTutorialController.h"
#include "tutorial/runner/TutorialListViews.h"
#include "client/versus/VersusBannerParts.h"
#include "client/versus/VersusHudParts.h"
#include "versus/game/banners/PuxmGameFinish.h"
#include "versus/game/banners/PuxmGamePause.h"
#include "versus/game/banners/PuxmGameReady.h"
#include "versus/game/banners/PuxmStillCut.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "versus/game/field/PuxmGameFieldDoors.h"
#include "versus/league/LeagueChange2.h"
#include "versus/league/LeagueViewServices.h"
#include "versus/league/PopupMultiMedalGainRootTip.h"
#include "versus/league/PuxmTreasureBox.h"
#include "versus/league/PuxmTreasureBoxReward.h"
#include "versus/league/PuxmTreasureBoxRewardItem.h"
#include "versus/lobby/PuxmGameResultMain.h"
#include "versus/lobby/PuxmLobbyMainArea.h"
#include "versus/lobby/PuxmMainCharacterInfo.h"
#include "versus/lobby/PuxmMainScene.h"
#include "versus/lobby/PuxmMatchingArea.h"
#include "shop/offers/BaseSpecialOfferView.h"
#include "shop/offers/SpecialOfferShop.h"
#include "shop/purchase/BasePurchaseItem.h"
#include "shop/bonus/BonusStageServices.h"
#include "shop/screens/ShopScreenServices.h"
#include "settings/hub/SettingHubServices.h"
#include "settings/tutorial/PopupTutorialSnsConnect.h"
#include "world/event/PopupConfirmEventPurchase.h"
#include "session/events/EventRequests.h"
#include "session/social/MailboxRequests.h"
#include "session/recovery/NetworkRecovery.h"
#include "session/user/TutorialRewardRequests.h"
#include "settings/tutorial/PopupReplayDemoTutorial.h"
#include "settings/tutorial/PopupTutorial.h"
#include "settings/startup/PopupDataDownload.h"
#include "characters/list/CharListScrollerController.h"

namespace tavor {
namespace {

// True when a value can be made from empty braces. A member that has neither a default initializer
// nor a default constructor, such as a plain reference, makes the expression invalid, and inside a
// requires expression that yields false instead of a compile error. The type must be complete
// where this is used: an incomplete type makes the expression invalid as well, so the assertions
// below would then hold without proving anything about roles.
template <class Services>
concept BuildsWithoutItsRoles = requires { Services{}; };

// These assertions are settled while compiling, so a struct that becomes buildable from empty
// braces breaks the build of this test and not a run of it. Each line shows that at least one
// member has to be given, not which one or how many. Giving a default to one role goes unnoticed
// while another member still lacks one.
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
static_assert(!BuildsWithoutItsRoles<FriendRequestCommon>);
static_assert(!BuildsWithoutItsRoles<FriendReceivedListServices>);
static_assert(!BuildsWithoutItsRoles<FriendSuggestedListServices>);
static_assert(!BuildsWithoutItsRoles<FriendInviteServices>);
static_assert(!BuildsWithoutItsRoles<FriendHeartRequestServices>);
static_assert(!BuildsWithoutItsRoles<social::FriendMailInfo::Services>);
static_assert(!BuildsWithoutItsRoles<CharInfoServices>);
static_assert(!BuildsWithoutItsRoles<BadgeServices>);
static_assert(!BuildsWithoutItsRoles<BuddyServices>);
static_assert(!BuildsWithoutItsRoles<ScoutViewServices>);
static_assert(!BuildsWithoutItsRoles<PuxGameCharacterSkillServices>);
static_assert(!BuildsWithoutItsRoles<PuxGamePlayLimitServices>);
static_assert(!BuildsWithoutItsRoles<PuxsGameActiveItemSlot::Services>);
static_assert(!BuildsWithoutItsRoles<PuxsGameFieldServices>);
static_assert(!BuildsWithoutItsRoles<PuxsPanelPlayServices>);
static_assert(!BuildsWithoutItsRoles<PuxsGameHiddenRewardServices>);
static_assert(!BuildsWithoutItsRoles<PuxsPanelResultServices>);
static_assert(!BuildsWithoutItsRoles<PuxsGameResultServices>);
// The bonus and its list have separate structs, and each needs its own line, since an assertion on
// one says nothing about the other.
static_assert(!BuildsWithoutItsRoles<PuxsGameLastBonusServices>);
static_assert(!BuildsWithoutItsRoles<PuxsGameLastBonusListServices>);
static_assert(!BuildsWithoutItsRoles<EffectManagerServices>);
static_assert(!BuildsWithoutItsRoles<PuxSkillManagerServices>);
static_assert(!BuildsWithoutItsRoles<Pux3DModelController::Services>);
static_assert(!BuildsWithoutItsRoles<PuxsGameScoreServices>);
static_assert(!BuildsWithoutItsRoles<PuxsGameScoreGaugeServices>);
static_assert(!BuildsWithoutItsRoles<PopupPauseMenu::Services>);
static_assert(!BuildsWithoutItsRoles<PopupActiveItemScene::Services>);
static_assert(!BuildsWithoutItsRoles<PopupStageReady::Services>);
static_assert(!BuildsWithoutItsRoles<PuxsGameItemSlot::Services>);
static_assert(!BuildsWithoutItsRoles<ResultPopupServices>);
static_assert(!BuildsWithoutItsRoles<AstrineEventProgressInfo::Services>);
static_assert(!BuildsWithoutItsRoles<LobbyCharacter::Services>);
static_assert(!BuildsWithoutItsRoles<StageTutorialDoors>);
static_assert(!BuildsWithoutItsRoles<LobbyWorldMap::Services>);
static_assert(!BuildsWithoutItsRoles<WorldBase::Services>);
static_assert(!BuildsWithoutItsRoles<LobbyWorld::Services>);
static_assert(!BuildsWithoutItsRoles<LobbyTutorialDoors>);
static_assert(!BuildsWithoutItsRoles<TutorialCharacterSelectServices>);
// The check goes by how the struct is built and not by its name, so structs called Doors or Links
// are held to the same rule as those called Services.
static_assert(!BuildsWithoutItsRoles<PuxmGameReady::Doors>);
static_assert(!BuildsWithoutItsRoles<PuxmStillCutController::Doors>);
static_assert(!BuildsWithoutItsRoles<PuxmGameFinish::Doors>);
static_assert(!BuildsWithoutItsRoles<VersusBannerDoors>);
static_assert(!BuildsWithoutItsRoles<PuxmHudServices>);
static_assert(!BuildsWithoutItsRoles<PuxmGameTopArea::Services>);
static_assert(!BuildsWithoutItsRoles<PuxmGameEnemyCondition::Services>);
static_assert(!BuildsWithoutItsRoles<VersusHudLinks>);
static_assert(!BuildsWithoutItsRoles<PuxmGameBoard::Doors>);
static_assert(!BuildsWithoutItsRoles<PuxmMainScene::Services>);
static_assert(!BuildsWithoutItsRoles<PuxmMatchingArea::Services>);
static_assert(!BuildsWithoutItsRoles<PuxmMatchingUserData::Services>);
static_assert(!BuildsWithoutItsRoles<PuxmGameResultMain::Services>);
static_assert(!BuildsWithoutItsRoles<PuxmLobbyMainArea::Services>);
static_assert(!BuildsWithoutItsRoles<PuxmMainCharacterInfo::Services>);
static_assert(!BuildsWithoutItsRoles<LeagueChange2::Services>);
static_assert(!BuildsWithoutItsRoles<LeagueViewServices>);
static_assert(!BuildsWithoutItsRoles<PopupMultiMedalGainRootTip::Services>);
static_assert(!BuildsWithoutItsRoles<PuxmTreasureBox::Services>);
static_assert(!BuildsWithoutItsRoles<PuxmTreasureBoxReward::Services>);
static_assert(!BuildsWithoutItsRoles<PuxmTreasureBoxRewardItem::Services>);
static_assert(!BuildsWithoutItsRoles<BasePurchaseItem::Services>);
static_assert(!BuildsWithoutItsRoles<BaseSpecialOfferView::Services>);
static_assert(!BuildsWithoutItsRoles<SpecialOfferShop::Services>);
static_assert(!BuildsWithoutItsRoles<ShopScreenServices>);
static_assert(!BuildsWithoutItsRoles<SettingHubServices>);
static_assert(!BuildsWithoutItsRoles<NetworkRecoveryServices>);
static_assert(!BuildsWithoutItsRoles<EventRequests::Services>);
static_assert(!BuildsWithoutItsRoles<PopupTutorial::Services>);
static_assert(!BuildsWithoutItsRoles<PopupReplayDemoTutorial::Services>);
static_assert(!BuildsWithoutItsRoles<social::FriendsManager::Services>);
static_assert(!BuildsWithoutItsRoles<PopupGameMissionNotice::Services>);
static_assert(!BuildsWithoutItsRoles<PuxmGamePause::Doors>);
static_assert(!BuildsWithoutItsRoles<CharacterObject::Services>);
static_assert(!BuildsWithoutItsRoles<PuxSkillAnimationManager::Services>);
static_assert(!BuildsWithoutItsRoles<PuxCharacterManager::Services>);
static_assert(!BuildsWithoutItsRoles<PopupDataDownload::Services>);
static_assert(!BuildsWithoutItsRoles<PuxmGameFieldDoors>);
static_assert(!BuildsWithoutItsRoles<ScoutServices>);
static_assert(!BuildsWithoutItsRoles<ScoutRequests::Services>);
static_assert(!BuildsWithoutItsRoles<MailboxRequests::Services>);
static_assert(!BuildsWithoutItsRoles<WorldListSlotView::Services>);
static_assert(!BuildsWithoutItsRoles<EventListSlotView::Services>);
static_assert(!BuildsWithoutItsRoles<WorldListScrollerController::Services>);
static_assert(!BuildsWithoutItsRoles<AstrineEventEntryIconController::Services>);
static_assert(!BuildsWithoutItsRoles<WorldSceneBase::Services>);
// This struct is nested under the name EventServices, so the line asserts on that struct and not
// on one called Services.
static_assert(!BuildsWithoutItsRoles<AstrineEventWorld::EventServices>);
static_assert(!BuildsWithoutItsRoles<LeagueInfoServices>);
static_assert(!BuildsWithoutItsRoles<LeagueBoxRequests::Services>);
static_assert(!BuildsWithoutItsRoles<PuxEventManager::Services>);
static_assert(!BuildsWithoutItsRoles<PopupConfirmEventPurchase::Services>);
static_assert(!BuildsWithoutItsRoles<PopupTutorialSnsConnect::Services>);
static_assert(!BuildsWithoutItsRoles<ServiceManagementServices>);
static_assert(!BuildsWithoutItsRoles<PopupConfirmPurchase_MultiCooltime::Services>);
static_assert(!BuildsWithoutItsRoles<TutorialRewardRequests::Services>);
static_assert(!BuildsWithoutItsRoles<BonusStageServices>);
static_assert(!BuildsWithoutItsRoles<TutorialViewServices>);
static_assert(!BuildsWithoutItsRoles<CharListServices>);

// Show comes before IsShown on purpose: the false answer then proves that the request was dropped
// and not remembered for a root bound later. The closing Hide has no expectation, it only has to
// return without a root to act on.
TEST(ServiceRolesTest, TheClientsIndicatorDoesNothingWhileNoRootIsBound) {
    BindIndicatorRole(nullptr);
    Roles().indicator.Show(INDICATOR_TYPE::MINI);
    EXPECT_FALSE(Roles().indicator.IsShown());
    Roles().indicator.Hide();
}

TEST(ServiceRolesTest, TheClientsClockHasNoServerTimeWithoutARootAndRunsWithTheEngine) {
    // A precondition and not a result. If an earlier test left a root behind, the lines below
    // would ask a different question, so the test stops here.
    ASSERT_EQ(Global::GetInstance(), nullptr);
    EXPECT_FALSE(Roles().clock.ServerNow());
    // A fresh engine keeps frames run by earlier tests out of the time read below.
    engine::Engine::ResetForTests();
    // Four frames of 0.25 make one second of frame time. The test doesn't pin that number: it asks
    // that the role agrees with the engine's own unscaled time and that this time has moved past
    // zero, so two clocks that both stand still would not pass.
    engine::Engine::Instance().RunFrames(4, 0.25);
    EXPECT_DOUBLE_EQ(Roles().clock.UnscaledSeconds(), engine::Engine::Instance().time().unscaledTime());
    EXPECT_GT(Roles().clock.UnscaledSeconds(), 0.0);
    engine::Engine::ResetForTests();

    platform::FixedDeviceInfo::Facts east;
    // The offset is given in seconds, 9 * 3600 = 32400, and the role answers in a chrono duration.
    // Comparing it with nine hours therefore also covers the unit.
    east.localOffsetSeconds = 9 * 3600;
    platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>(east));
    EXPECT_EQ(Roles().clock.LocalUtcOffset(), std::chrono::hours(9));
    // The fixed facts are withdrawn, or later tests in the same process would go on reading the
    // nine-hour offset.
    platform::SetDeviceInfo(nullptr);
}

TEST(ServiceRolesTest, TheClientsScenesMoveNothingWithoutARoot) {
    ASSERT_EQ(Global::GetInstance(), nullptr);
    // The move is asked for before the scene is read, so NONE shows both that the call returns
    // without a root and that it left no scene behind.
    Roles().scenes.GoToLobby();
    EXPECT_EQ(Roles().scenes.CurrentScene(), SCENE_TYPE::NONE);
}

// The client's analytics queues an event until the flush sends it; a funnel
// step goes at once.
TEST(ServiceRolesTest, TheClientsAnalyticsQueuesEventsForTheFlushAndSendsFunnelStepsAtOnce) {
    // Installed before the first analytics call, so that the calls land in this object and can be
    // read back from it.
    const std::shared_ptr<test::SdkNativeStandIn> native = test::SdkNativeStandIn::Install();
    Roles().analytics.TrackItem(5, 11003, 2);
    // The event is already on the native side before any flush. What waits for the flush is the
    // sending, which shows as the flushCustomEvents call counted below.
    EXPECT_EQ(native->analytics.Events("ITEM").size(), 1u);
    // The method list is copied before Flush, so the count of zero describes the time when only
    // the item had been tracked.
    const std::vector<std::string> queued = native->analytics.Methods();
    EXPECT_EQ(std::count(queued.begin(), queued.end(), "flushCustomEvents"), 0);
    Roles().analytics.Flush();
    const std::vector<std::string> flushed = native->analytics.Methods();
    // Asserted and not just expected, because back() on an empty vector is undefined.
    ASSERT_FALSE(flushed.empty());
    EXPECT_EQ(flushed.back(), "flushCustomEvents");
    // Forgets the item event and the flush, so what is read next comes from the funnel step alone.
    native->analytics.Clear();
    // No Flush follows this call. Step 37 has to arrive by itself, under its name, as the single
    // entry "step BUDDY".
    Roles().analytics.TrackFunnelStep(37);
    EXPECT_EQ(native->analytics.Steps(), std::vector<std::string>{"step BUDDY"});
    // Taken out again at the end so that later tests don't record into this object.
    test::SdkNativeStandIn::Uninstall();
}

// A popup that adds nothing to the base. It is neither a box nor a type the role could know, so it
// has to be reported as Other.
class PopupRolePlain final : public PopupBase {};

// The client's popups are the running stack's: what opens by name is on
// top, the error box counts as a box, the top closes with its result, and
// the blocker is the stack's. Without a stack nothing is open.
TEST(ServiceRolesTest, TheClientsPopupsAreTheRunningStacks) {
    engine::Engine::ResetForTests();
    engine::Engine& engine = engine::Engine::Instance();
    // The reference is taken while no popup manager exists and is used unchanged after one does.
    // The role must therefore look up the running stack on each call and not hold on to what it
    // found at first.
    Popups& popups = Roles().popups;
    // The answers for the case without a stack have to be read before anything asks for Inst()
    // further down.
    ASSERT_EQ(PopupManager::GetInstance(), nullptr);
    EXPECT_TRUE(popups.IsPopupStackEmpty());
    EXPECT_EQ(popups.TopPopup(), TopPopupKind::None);
    EXPECT_EQ(popups.TopPopupName(), "");
    EXPECT_FALSE(popups.IsBlockerShown());

    // One name serves as the end of the template path, as the object's name and as the name passed
    // to OpenPopup. Taking it from PopupNameOf keeps the three equal.
    const std::string plain = PopupNameOf<PopupRolePlain>();
    // Templates are registered under the built-in folder plus the name, while callers open by the
    // bare name. A template registered without the folder would not be under the path used for
    // built-in popups.
    engine.resources().RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + plain,
                                        [](engine::Transform* parent) {
                                            engine::GameObject* go = engine::GameObject::Create(
                                                PopupNameOf<PopupRolePlain>(), parent);
                                            // The component has to be on the object that the
                                            // template returns, since that is what turns a plain
                                            // object into a popup.
                                            go->AddComponent<PopupRolePlain>();
                                            return go;
                                        });
    // The error box opened later is built from a template too, so the message box templates have
    // to be registered before it is asked for.
    RegisterMessageBoxTemplates(engine.resources());
    // GetInstance gave null above and Inst gives a manager here, so from this line on the role has
    // a stack to answer for.
    ASSERT_NE(PopupManager::Inst(), nullptr);
    // The callback writes into this vector through a reference, so the vector has to live until
    // the popup has closed. It collects all results and not just the last, which lets a second
    // call show up.
    std::vector<POPUP_RESULT_ID> closed;
    ASSERT_TRUE(popups.OpenPopup(plain, {}, [&closed](POPUP_RESULT_ID result) { closed.push_back(result); }));
    // Opening is not taken to be finished when OpenPopup returns. The frames let the popup come up
    // before the stack is questioned, and the same wait follows each later open and close.
    engine.RunFrames(3, 0.1);
    EXPECT_TRUE(popups.IsPopupOpen(plain));
    EXPECT_EQ(popups.TopPopupName(), plain);
    EXPECT_EQ(popups.TopPopup(), TopPopupKind::Other);
    EXPECT_FALSE(popups.TopPopupIsBox());

    // Opened through the boxes role and then observed through the popups role, which shows that
    // both work on the same stack. The plain popup stays open beneath it.
    Roles().boxes.OpenErrorBox(Error(9999));
    engine.RunFrames(3, 0.1);
    EXPECT_EQ(popups.TopPopup(), TopPopupKind::ErrorBox);
    EXPECT_TRUE(popups.TopPopupIsBox());
    // Closed by name and not as the top popup, so the later CloseTopPopup is the first call that
    // can give the plain popup a result.
    popups.ForceClosePopup(PopupNameOf<PopupMsgErrorBox>());
    engine.RunFrames(3, 0.1);
    // With the box gone the popup beneath is on top again, so closing the box left the rest of the
    // stack alone.
    EXPECT_EQ(popups.TopPopupName(), plain);

    // The blocker is switched both ways while a popup is open. Together with the false answer
    // before the stack existed, this shows that the value follows the stack's state.
    popups.ShowBlocker();
    EXPECT_TRUE(popups.IsBlockerShown());
    popups.HideBlocker();
    EXPECT_FALSE(popups.IsBlockerShown());

    // The return value tells whether there was a popup to close. It is asserted because the checks
    // on the result and on the empty stack depend on it.
    ASSERT_TRUE(popups.CloseTopPopup(POPUP_RESULT_ID::OK));
    engine.RunFrames(3, 0.1);
    // Equality with a one-element list proves that the callback ran exactly once, with the result
    // passed to CloseTopPopup, and that neither the opening nor the box's closing called it.
    EXPECT_EQ(closed, std::vector<POPUP_RESULT_ID>{POPUP_RESULT_ID::OK});
    EXPECT_TRUE(popups.IsPopupStackEmpty());
    // Closing an empty stack is answered with false, so a caller can tell that nothing happened.
    EXPECT_FALSE(popups.CloseTopPopup(POPUP_RESULT_ID::OK));
    // The popup manager and the registered templates belong to this test, so it ends with a reset
    // engine as it began.
    engine::Engine::ResetForTests();
}

TEST(ServiceRolesTest, TheClientsItemsAndAssetsFindNothingWithoutARootAGameServerOrASource) {
    ASSERT_EQ(Global::GetInstance(), nullptr);
    const Items& items = Roles().items;
    EXPECT_FALSE(items.Icon(proto::ITEM_CODE_CAPSULE_DEL));
    // Quantity and HeldQuantity differ when nothing is known: the first falls back to 0, the
    // second gives no value. A caller that must tell "none held" from "not known" has to use
    // HeldQuantity.
    EXPECT_EQ(items.Quantity(proto::ITEM_CODE_CAPSULE_DEL), 0);
    EXPECT_EQ(items.HeldQuantity(proto::ITEM_CODE_CAPSULE_DEL), std::nullopt);
    EXPECT_EQ(items.Row(proto::ITEM_CODE_CAPSULE_DEL), nullptr);

    // Any loader set earlier is taken out first, because the error text expected below is the one
    // for having none.
    SetAssets(nullptr);
    // Even without a loader the caller gets a request object and not null, so code that waits on a
    // request needs no special case.
    std::unique_ptr<AssetRequest> request = Roles().assets.Load(AssetKind::Template, "Popup", "popup.bundle");
    ASSERT_NE(request, nullptr);
    // The request is finished from the start. Were this true, a caller waiting on it would never
    // get to read the error.
    EXPECT_FALSE(request->KeepWaiting());
    EXPECT_EQ(request->Error(), "no asset loader is installed");
    int answers = 0;
    Roles().assets.DownloadTexture("https://cdn.example/a.png", [&answers](engine::Texture texture) {
        ++answers;
        // The failure comes as an empty texture through the normal callback, so a receiver has to
        // test the texture before using it.
        EXPECT_FALSE(texture);
    });
    // No frame is run between the call and this line, so the answer has to come inside
    // DownloadTexture itself. The count also rules out a second answer.
    EXPECT_EQ(answers, 1) << "no game server: an empty picture at once";
}

}  // namespace
}  // namespace tavor
