/*
 * Builds the versus lobby scene: a canvas with the heads-up view, the match panel and the
 * searching area, whose child views are created here and wired to component fields. What these
 * views need from the application reaches them as Services structs of pointers and callbacks,
 * filled from the client's roles, the root and the singletons. BuildVersusLobbyParts makes the
 * basic views; BuildVersusLobbyScene then adds the league badge and the treasure box and connects
 * them to the panel through doors. Many callbacks look up their singleton only when called, and do
 * nothing or return a default when it is absent.
 */
#include "client/versus/VersusLobbySceneBuilder.h"

#include <string>
#include <utility>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/scene/GlobalScene.h"
#include "assets/images/RemoteRawImage.h"
#include "assets/sound/SoundManager.h"
#include "app/master/GlobalMaster.h"
#include "app/stores/ContentManagement.h"
#include "app/stores/GlobalFriend.h"
#include "app/stores/GlobalNotificationBadge.h"
#include "client/ClientRoles.h"
#include "client/social/FriendPopupTemplates.h"
#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "client/lobby/LobbyMenuParts.h"
#include "client/versus/VersusBackKeyParts.h"
#include "client/versus/VersusBoxParts.h"
#include "client/root/ClientLooks.h"
#include "versus/lobby/PuxmLobbyDoors.h"
#include "versus/league/PuxmTreasureBoxReward.h"
#include "versus/league/PuxmMainLeagueInfo.h"
#include "client/versus/VersusLeagueParts.h"
#include "client/characters/CharacterCards.h"
#include "client/tutorial/Tutorials.h"
#include "client/tutorial/TutorialStory.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "session/shop/GlobalSpecialOffers.h"
#include "skills/effects/PuxEffectManager.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/widgets/TooltipText.h"
#include "world/event/base/WorldProgressState.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "world/lobby/LobbyMenu.h"
#include "session/BrisaNet.h"
#include "skills/characters/PuxCharacterManager.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "settings/tutorial/PopupTutorial.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "versus/lobby/PuxmLobbyMainArea.h"
#include "versus/lobby/PuxmMainCharacterInfo.h"
#include "versus/league/PuxmTreasureBox.h"
#include "shop/offers/SpecialOfferPopups.h"
#include "settings/platform/NativeFunctionManager.h"
#include "versus/lobby/PuxmMainScene.h"
#include "versus/lobby/PuxmMatchingArea.h"
#include "versus/lobby/PuxmProfile.h"

namespace tavor {

namespace {

// The attack-line icons of the cards, one per number of lines.
constexpr int kAttackLineIcons = 4;

using root_parts::MyInfo;
using root_parts::PlayInfo;
using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::ChildWith;

// ---- Services ----


void TrackMatching(MatchingTag tag, MultiPlayMode mode, float matchingTime, std::int32_t enemyMmrPoints) {
    // The caller's enums are cast by number to the recorder's, so both pairs must keep the same
    // numbering; a value added on one side only would be logged as something else.
    UlmeterWrapper::Inst().TrackMatchingEvent(static_cast<UlmeterWrapper::MatchingTag>(tag),
                                              static_cast<UlmeterWrapper::MultiPlayMode>(mode), matchingTime,
                                              enemyMmrPoints);
}

bool PopupOpen(std::string_view name) { return Roles().popups.IsPopupOpen(name); }

PuxmMatchingArea::Services AreaServices() {
    PuxmMatchingArea::Services s{
        .sounds = Roles().sounds,
        .indicator = Roles().indicator,
        .player = Roles().player,
        .scenes = Roles().scenes,
        .analytics = Roles().analytics,
        .boxes = Roles().boxes,
        .relogin = Roles().connection.Relogin(),
        .tutorials = Roles().tutorials};
    Global* root = Global::GetInstance();
    if (root) {
        // Server and play session are set only with a root; otherwise the matching area sees their
        // defaults.
        s.server = &root->Server();
        s.play = root->PlayInfo();
    }
    s.trackMatching = TrackMatching;
    s.placeCharacter = [](PuxCharacterManager::ControllerType controller, PuxCharacterManager::Location location) {
        PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
        if (!manager) return;
        // Only Match selects the match model controller; any other value falls to the main one.
        if (controller == PuxCharacterManager::ControllerType::Match) {
            manager->SetInfoToMatchModelController(location);
        } else {
            manager->SetInfoToMainModelController(location);
        }
    };
    // Both network callbacks look BrisaNet up when they run, so the area can be built before the
    // network object exists, and a call without one does nothing.
    s.listenMultiGameEnd = [] {
        if (BrisaNet* net = BrisaNet::GetInstance()) net->User().ListenMultiGameEnd();
    };
    s.leaveRoom = [] {
        if (BrisaNet* net = BrisaNet::GetInstance()) net->LeaveRoom({});
    };
    return s;
}

PuxmMatchingUserData::Services CardServices() {
    PuxmMatchingUserData::Services s{.sounds = Roles().sounds, .scenes = Roles().scenes};
    Global* root = Global::GetInstance();
    if (root) {
        s.play = root->PlayInfo();
        s.master = &root->Master();
    }
    // Read at each call, so the card shows the nickname, points and badge of that moment. Without
    // player data a default card is returned; with no badge worn, the badge field is left as it
    // was.
    s.me = [] {
        PuxmMatchingUserData::PlayerCard card;
        const GlobalMyInfo* me = MyInfo();
        if (!me) return card;
        card.nickname = me->nickname.Value();
        card.mmrPoints = me->mmrPoints.Value();
        card.thumbnail = me->thumbnail.Value();
        if (const proto::UserBadgeData* worn = me->badge.GetMyBadgeData()) card.badge = *worn;
        return card;
    };
    s.showModel = [](MULTI_PLAYER_TYPE side, proto::CharacterCode code) {
        PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
        if (!manager) return;
        // ENEMY is drawn by the Match controller and any other side by Main, so the two sides do
        // not share a model controller.
        const auto controller = side == MULTI_PLAYER_TYPE::ENEMY ? PuxCharacterManager::ControllerType::Match
                                                                 : PuxCharacterManager::ControllerType::Main;
        manager->ShowCharacter(controller, code, proto::COSTUME_TYPE_NONE, Pux3DModelController::CharacterState::NONE,
                               false, nullptr);
    };
    s.openCharInfo = [](const MatchingCharInfoArgs& args) {
        if (PopupManager* stack = PopupManager::Inst()) {
            stack->Open(PuxmMatchingUserData::PopupCharInfoName, args, {}, true, POPUP_DEPTH::DEFAULT);
        }
    };
    s.snsPictureUrl = [](FriendshipType type, const std::string& snsUserId) -> std::optional<std::string> {
        // The lookup reports a missing picture as an empty string; it is turned into nullopt so
        // the card can tell no picture from an address.
        std::string url = LinkedFriendPicture(type, snsUserId, LiveFriendPictureSources());
        if (url.empty()) return std::nullopt;
        return url;
    };
    return s;
}

using root_parts::Friends;
using root_parts::Offers;

// Opens a built-in popup by name; false, with a warning, when the client
// holds no such template (its screen is not built yet), so the caller does
// not wait for a close that never comes.
bool OpenPopupNamed(const std::string& name, PopupParam param, std::function<void(POPUP_RESULT_ID)> onClosed) {
    // Only built-in templates count here: a popup that exists only as a downloadable bundle is
    // refused, whereas OpenLeagueList accepts one. On a refusal onClosed is dropped without being
    // called, so a caller must go by the return value.
    PopupManager* stack = PopupManager::Inst();
    if (!stack || !engine::Engine::Instance().resources().HasTemplate(std::string(PopupManager::BuiltInPopupFolder) + name)) {
        engine::Debug::LogWarning("versus lobby: no popup " + name);
        return false;
    }
    stack->Open(
        name, std::move(param),
        [onClosed = std::move(onClosed)](PopupHandle& handle) {
            // A popup closed without a result reports NONE, and an empty onClosed is allowed.
            if (onClosed) onClosed(handle.ResultId().value_or(POPUP_RESULT_ID::NONE));
        },
        true, POPUP_DEPTH::DEFAULT);
    return true;
}

// The next step is handed to the content store together with the update. Without a root there is
// nothing to update, so it runs at once and the caller's flow goes on.
void ContentCheck(std::function<void()> then) {
    Global* root = Global::GetInstance();
    if (root) {
        root->Contents().UpdateCharacterDataIfAvailable(std::move(then));
    } else if (then) {
        then();
    }
}

PuxmMainScene::Services VersusLobbySceneServices() {
    PuxmMainScene::Services s{.sounds = Roles().sounds,
                              .indicator = Roles().indicator,
                              .connection = Roles().connection,
                              .player = Roles().player,
                              .scenes = Roles().scenes,
                              .analytics = Roles().analytics,
                              .popups = Roles().popups,
                              .badges = Roles().badges,
                              .tutorials = Roles().tutorials};
    s.play = PlayInfo();
    Global* root = Global::GetInstance();
    // The server pointer is taken once, here, and the callback keeps giving that same value. It is
    // null when no root exists at build time, and a root made later is not noticed.
    GameServerRequests* server = root ? &root->Server() : nullptr;
    s.server = [server] { return server; };
    s.matchMake = [](std::function<void(bool)> cancelPossible, std::function<void()> timeOut,
                     std::function<void()> error) {
        // Without a network object this returns false, and none of the three callbacks is kept or
        // called.
        BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->User().OnMatchMake(PuxmMainScene::RoomTypeMulti, std::move(cancelPossible),
                                                         std::move(timeOut), std::move(error));
    };
    s.matchCancel = [](std::function<void()> cancelled) {
        BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->User().OnMatchCancel(PuxmMainScene::RoomTypeMulti, std::move(cancelled));
    };
    s.trackMatching = TrackMatching;
    s.restoreCharacters = [] {
        // While either of these popups is open the characters are left where they are; otherwise
        // they go back to their previous location.
        if (PopupOpen(PuxmMatchingUserData::PopupCharInfoName) || PopupOpen("ScoutPopup")) return;
        if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance()) manager->SetInfoPrevLocation();
    };
    s.clearCurrentWorld = [] { WorldProgressState::SetCurrentWorld("", nullptr); };
    s.openPopup = OpenPopupNamed;
    // Goes through OpenPopupNamed with an empty close callback. The false result is dropped, so a
    // missing tutorial popup leaves only the warning in the log.
    s.openTutorialPopup = [](const std::string& tutorialId) {
        PopupTutorial::Args args;
        args.TutorialId = tutorialId;
        OpenPopupNamed(PuxmMainScene::TutorialPopupName, args, {});
    };
    s.setBottomMenuMulti = [] {
        if (auto* menu = engine::FindObjectOfType<LobbyBottomMenu>()) menu->gameMode = proto::GAME_MODE_MULTI;
    };
    s.resetOptionButton = [] {
        if (PropertyInfoBar* bar = NavigationBar()) {
            bar->ClickOptionAction({});
            bar->SetOptionButtonAlpha(false);
        }
    };
    GlobalFriend* friends = Friends();
    s.inviteToken = [friends] { return friends ? friends->CachedFriendInviteToken.Value() : std::string(); };
    s.inviteTokenFriendRequest = [friends] {
        if (friends) friends->InviteTokenFriendRequest();
    };
    s.sessionReady = [] {
        // All three must hold, tested in this order: the object exists, it is connected, and it is
        // logged in. A connection that has not finished its login is not ready yet.
        const BrisaNet* net = BrisaNet::GetInstance();
        return net != nullptr && net->IsConnected() && net->IsLoggedIn;
    };
    s.pressSpeechBubble = PressSpeechBubble;
    return s;
}

PuxmLobbyMainArea::Services PanelServices() {
    PuxmLobbyMainArea::Services s{.sounds = Roles().sounds};
    s.play = PlayInfo();
    s.contentCheck = ContentCheck;
    s.openPopup = OpenPopupNamed;
    s.openOfferPopup = [](const std::string& name, const PuxmLobbyMainArea::Offer& offer,
                          std::function<void(POPUP_RESULT_ID)> onClosed) {
        constexpr auto kMultiLobby = static_cast<std::int32_t>(ESpecialOfferType::MultiLobby);
        // The spot diamond popup takes its own argument type, built from the product id and the
        // sale round. Other names get the whole offer converted to product data, so a new popup
        // with different arguments needs its own branch here.
        if (name == PuxmLobbyMainArea::SpotDiamondPopupName) {
            return OpenPopupNamed(name,
                                  LobbyMenu::SpotDiamondArgs{kMultiLobby, offer.productid(), offer.saleround(), false},
                                  std::move(onClosed));
        }
        return OpenPopupNamed(
            name, PopupEventSpecialOffers::Args{SpeicalOfferProductData(offer), ESpecialOfferType::MultiLobby},
            std::move(onClosed));
    };
    s.openReplayTutorial = [](std::int32_t eventId) {
        OpenTutorialReplay(eventId, {}, false, SCENE_TYPE::PuxmMainScene);
    };
    s.initEffect = [](engine::Transform* parent) {
        if (PuxEffectManager* effects = PuxEffectManager::Inst()) effects->InitEffect(parent);
    };
    // The versus lobby ends before the root (ClientAssembly::Shutdown).
    GlobalMyInfo* me = MyInfo();
    s.leagueGrade = [me] { return me ? me->leagueGrade.Value() : 0; };
    const Global* root = Global::GetInstance();
    s.appReviewDue = [root] { return root != nullptr && root->IsShowFirstAppReviewMultiStage(); };
    s.showRequestReview = [] { NativeFunctionManager::ShowRequestReview(); };
    s.waitingForAppReview = [me] { return me != nullptr && me->waitForAppReview.Value(); };
    GlobalSpecialOffers* offers = Offers();
    s.lobbyOffer = [offers]() -> std::optional<PuxmLobbyMainArea::Offer> {
        return offers ? offers->Get(ESpecialOfferType::MultiLobby) : std::nullopt;
    };
    s.deleteLobbyOffer = [offers] {
        if (offers) offers->Clear(ESpecialOfferType::MultiLobby);
    };
    s.showTrailCoin = [](engine::Vector3 from, engine::Vector3 to, float delay, float flight,
                         std::function<void()> onArrived) {
        // The arrival callback has to run even without an effect manager, or the panel's next step
        // would never come. It then runs at once, and delay and flight are ignored.
        PuxEffectManager* effects = PuxEffectManager::Inst();
        if (effects) {
            effects->ShowTrailCoin(from, to, delay, flight, std::move(onArrived));
        } else if (onArrived) {
            onArrived();
        }
    };
    s.coinTarget = []() -> engine::Vector3 {
        // Resolved on each call, through the bar and then its coin target. If either is missing,
        // the coins head for a default Vector3.
        const PropertyInfoBar* bar = NavigationBar();
        const engine::RectTransform* target = bar ? bar->CoinGetRt.Get() : nullptr;
        return target ? target->transform().position() : engine::Vector3{};
    };
    s.addCoins = [me](std::int32_t coins) {
        // The stored balance gets the new total, while the bar is given the increase: with 120
        // coins held and 30 added, the balance becomes 150 and the bar is passed 30. The two steps
        // are independent, so a missing player does not stop the bar, nor a missing bar the
        // balance.
        if (me) me->coins.SetValue(me->coins.Value() + coins);
        if (PropertyInfoBar* bar = NavigationBar()) bar->AddDisplayedValue(ControllerType::Coin, coins, true);
    };
    s.playGNBDrama = [] {
        if (PropertyInfoBar* bar = NavigationBar()) bar->PlayCoinAndDiamondGetDrama();
    };
    return s;
}

PuxmMainCharacterInfo::Services CharacterInfoServices() {
    PuxmMainCharacterInfo::Services s{
        .sounds = Roles().sounds, .popups = Roles().popups, .connection = Roles().connection};
    s.me = MyInfo();
    Global* root = Global::GetInstance();
    if (root) s.master = &root->Master();
    s.openPopup = [](const std::string& name, PopupParam param, std::function<void()> onClosed) {
        // Wraps a callback without parameters in one that takes a result and ignores it: the
        // character view learns that the popup closed, not how. The returned bool is
        // OpenPopupNamed's, so on false the callback never runs.
        return OpenPopupNamed(name, std::move(param), [onClosed = std::move(onClosed)](POPUP_RESULT_ID) {
            if (onClosed) onClosed();
        });
    };
    s.showDoctor = [](proto::CharacterCode doctor) {
        PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
        if (!manager) return;
        manager->SetInfoToMainModelController(PuxCharacterManager::Location::MultiMainLobby);
        manager->ShowCharacter(PuxCharacterManager::ControllerType::Main, doctor, proto::COSTUME_TYPE_NONE,
                               Pux3DModelController::CharacterState::NONE, false, nullptr);
    };
    s.setDoctorSkin = [] {
        PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
        Pux3DModelController* model =
            manager ? manager->GetModelController(PuxCharacterManager::ControllerType::Main) : nullptr;
        const GlobalMyInfo* me = MyInfo();
        if (!model || !me) return;
        // The doctor is read from the first multi slot, not passed in, so a new pick must be in
        // the player data before this is called for its costume to be used. A doctor without an
        // entry leaves the skin as it is.
        const proto::CharacterCode doctor = me->GetCharacter(proto::GAME_MODE_MULTI, proto::SLOT_TYPE_1).charactercode();
        if (const auto* info = me->GetCharacterInfo(doctor)) {
            model->SetSkin(static_cast<proto::CharacterCostumeType>(info->data.charactercostumetype()));
        }
    };
    s.contentCheck = ContentCheck;
    s.equipRequest = [root](const proto::EquipCharacterReq& req,
                            std::function<void(std::optional<proto::EquipCharacterRes>)> done) {
        // With no root the request is answered with nullopt at once, inside this call, so `done`
        // still runs and the caller does not wait for a reply.
        if (!root) {
            if (done) done(std::nullopt);
            return;
        }
        root->Server().Request<proto::EquipCharacterRes>(req, std::move(done), true);
    };
    return s;
}

// Holds the same nickname, picture and badge as the matching card's `me`, without the points.
// BuildProfile hands it over as a function, not a value, so the profile can ask again after a
// change.
PuxmProfile::MyCard MyProfileCard() {
    PuxmProfile::MyCard card;
    const GlobalMyInfo* me = MyInfo();
    if (!me) return card;
    card.nickname = me->nickname.Value();
    card.thumbnail = me->thumbnail.Value();
    if (const proto::UserBadgeData* worn = me->badge.GetMyBadgeData()) card.badge = *worn;
    return card;
}

// ---- Views ----

std::vector<engine::Sprite> AttackLineSprites() {
    std::vector<engine::Sprite> sprites;
    // Lines count from 1 but the vector from 0: index 0 holds Multi_AttackLine_1 and index 3 holds
    // Multi_AttackLine_4, so the picture for n lines is at n - 1.
    for (int line = 1; line <= kAttackLineIcons; ++line) {
        sprites.push_back(engine::Sprite::Create("Multi_AttackLine_" + std::to_string(line)));
    }
    return sprites;
}

// A character card from the shared template under `slot`.
engine::Ref<PuxGameCharacterCard> AssistantCard(engine::GameObject& slot) {
    engine::GameObject* sub = engine::Engine::Instance().resources().Instantiate(CharacterCardTemplate, &slot.transform());
    // Without an instance the result is an empty Ref, so the lobby can still be built when the
    // card template yields nothing; users of the card must check it.
    return sub ? engine::Ref<PuxGameCharacterCard>(sub->GetComponent<PuxGameCharacterCard>())
               : engine::Ref<PuxGameCharacterCard>();
}

PuxmMatchingUserData* BuildMatchingCard(const char* name, engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, name);
    auto* card = object->AddComponent<PuxmMatchingUserData>();
    card->sprAtkLine = AttackLineSprites();
    card->imgAtkLine = ChildWith<engine::Image>(*object, "AtkLine");
    card->objProfile = engine::Ref<engine::GameObject>(Child(*object, "Profile"));
    card->objSearching = engine::Ref<engine::GameObject>(Child(*object, "Searching"));
    card->objBombBg = engine::Ref<engine::GameObject>(Child(*object, "BombBg"));
    card->objGrade = engine::Ref<engine::GameObject>(Child(*object, "Grade"));
    card->imgNeon = ChildWith<engine::Image>(*object, "Neon");
    // Nickname, points, icon and badge hang under Profile, and the grade text under Grade, so
    // switching one of those two objects switches its contents with it.
    card->nickname = ChildWith<engine::Text>(*card->objProfile, "Nickname");
    card->point = ChildWith<engine::Text>(*card->objProfile, "Point");
    card->grade = ChildWith<engine::Text>(*card->objGrade, "GradeText");
    engine::GameObject* profileObj = Child(*card->objProfile, "ProfileIcon");
    card->profileIcon = engine::Ref<ProfileIcon>(AddProfileIcon(*profileObj));
    card->goBadge = engine::Ref<engine::GameObject>(Child(*card->objProfile, "Badge"));
    card->badgeIcon = engine::Ref<engine::GameObject>(Child(*card->goBadge, "BadgeIcon"));
    card->btnClickCharacter = ButtonOf(*object, "Character");
    // The loop runs over the card's own array, but the names cover two slots: index 0 is Sub1, any
    // other is Sub2. A longer array would need more names.
    for (std::size_t i = 0; i < card->subCharacterCard.size(); ++i) {
        engine::GameObject* slot = Child(*object, i == 0 ? "Sub1" : "Sub2");
        card->objSubBg[i] = engine::Ref<engine::GameObject>(Child(*slot, "SubBg"));
        card->subCharacterCard[i] = AssistantCard(*slot);
    }
    card->SetServices(CardServices());
    return card;
}

PuxmMatchingArea* BuildMatchingArea(engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, "SearchingArea");
    // Shown while a search runs.
    object->SetActive(false);
    auto* area = object->AddComponent<PuxmMatchingArea>();
    area->me = engine::Ref<PuxmMatchingUserData>(BuildMatchingCard("MyCard", *object));
    area->enemy = engine::Ref<PuxmMatchingUserData>(BuildMatchingCard("EnemyCard", *object));
    // BuildMatchingCard makes both cards alike and leaves the side at its default; only this one
    // is changed to ENEMY.
    area->enemy->multiMainPlayerType = MULTI_PLAYER_TYPE::ENEMY;
    area->animEnemyMatching = engine::Ref<engine::GameObject>(Child(*object, "EnemyMatching"));
    area->btnCancel = ButtonOf(*object, "btnCancel");
    area->objSearching = engine::Ref<engine::GameObject>(Child(*object, "objSearching"));
    area->objVs = engine::Ref<engine::GameObject>(Child(*object, "objVs"));
    area->SetServices(AreaServices());
    return area;
}

PuxmMainCharacterInfo* BuildCharacterInfo(engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, "CharacterInfo");
    auto* info = object->AddComponent<PuxmMainCharacterInfo>();
    info->sprBomb = AttackLineSprites();
    info->imgBomb = ChildWith<engine::Image>(*object, "Bomb");
    info->textGrade = ChildWith<engine::Text>(*object, "Grade");
    info->btnSelectMainCharacter = ButtonOf(*object, "btnSelectMainCharacter");
    for (std::size_t i = 0; i < info->subCharacterCard.size(); ++i) {
        info->subCharacterCard[i] = AssistantCard(*Child(*object, i == 0 ? "Sub1" : "Sub2"));
    }
    info->SetServices(CharacterInfoServices());
    return info;
}

PuxmLobbyMainArea* BuildPanel(engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, "MatchLobbyArea");
    // Active from the start: its entry sequence, the coin fly-in and the box
    // under it run tasks before the scene's start sequence ends.
    auto* panel = object->AddComponent<PuxmLobbyMainArea>();
    // The buttons are gathered under BtnArea, so all of them can be switched through objBtnArea;
    // the character view and the effect pool stay outside it.
    engine::GameObject* buttons = Child(*object, "BtnArea");
    panel->objBtnArea = engine::Ref<engine::GameObject>(buttons);
    panel->btnBattle = ButtonOf(*buttons, PuxmLobbyMainArea::BattleButtonName);
    panel->btnRanking = ButtonOf(*buttons, "btnRanking");
    panel->btnRankingLock = ButtonOf(*buttons, "btnRankingLock");
    panel->btnFriendBattle = ButtonOf(*buttons, "btnFriendBattle");
    panel->btnTutorial = ButtonOf(*buttons, "btnTutorial");
    // The tooltip is a child of the lock button, so btnRankingLock has to be made first, and
    // hiding the button hides the tooltip too.
    engine::GameObject* tooltip = Child(panel->btnRankingLock->gameObject(), "ttRankingLock");
    panel->ttRankingLock = engine::Ref<TooltipText>(tooltip->AddComponent<TooltipText>());
    panel->ttRankingLock->textTooltip = ChildWith<engine::Text>(*tooltip, "Text");
    tooltip->SetActive(false);
    panel->trEffectPool = &Child(*object, "EffectPool")->transform();
    panel->characterInfo = engine::Ref<PuxmMainCharacterInfo>(BuildCharacterInfo(*object));
    panel->SetServices(PanelServices());
    return panel;
}

PuxmProfile* BuildProfile(engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, "MyUserInfo");
    auto* card = object->AddComponent<PuxmProfile>();
    card->textUserName = ChildWith<engine::Text>(*object, "UserName");
    engine::GameObject* iconObj = Child(*object, "ProfileIcon");
    card->profileIcon = engine::Ref<ProfileIcon>(AddProfileIcon(*iconObj));
    card->SetMyCardSource(MyProfileCard);
    return card;
}

}  // namespace

// Builds the views and wires them to the scene component, which receives its services last, when
// its fields are filled. The panel has no doors yet on return: they need the treasure box and the
// league badge, which BuildVersusLobbyScene adds.
VersusLobbyParts BuildVersusLobbyParts(engine::GameObject& sceneRoot) {
    VersusLobbyParts parts;
    auto* scene = sceneRoot.AddComponent<PuxmMainScene>();
    parts.scene = scene;
    engine::GameObject* canvas = Child(sceneRoot, "VersusCanvas");
    canvas->AddComponent<engine::Canvas>();
    parts.canvas = canvas;
    // Only the profile and the bottom menu become children of HUD. The character object, the panel
    // and the searching area sit beside it under the canvas, so hiding HUD leaves them alone.
    engine::GameObject* hud = Child(*canvas, "HUD");
    scene->objHUD = engine::Ref<engine::GameObject>(hud);
    scene->objCharacter = engine::Ref<engine::GameObject>(Child(*canvas, "Character"));
    // The property bar is taken from the popup stack, not built here. Without a stack the field
    // stays empty.
    if (const PopupManager* stack = PopupManager::GetInstance()) {
        scene->objPropertyInfoBar = engine::Ref<engine::GameObject>(stack->PropertyInfoBar());
    }
    // Beside the heads-up view: the battle button stays while a search runs,
    // to cancel it.
    parts.panel = BuildPanel(*canvas);
    scene->matchLobbyArea = engine::Ref<PuxmLobbyMainArea>(parts.panel);
    scene->myUserInfo = engine::Ref<PuxmProfile>(BuildProfile(*hud));
    LobbyBottomMenu* bottom = BuildLobbyBottomMenu(*hud, proto::GAME_MODE_MULTI);
    bottom->SetServices(BottomMenuServices());
    scene->searchingArea = engine::Ref<PuxmMatchingArea>(BuildMatchingArea(*canvas));
    scene->SetServices(VersusLobbySceneServices());
    return parts;
}

// The badge and the box are built as children of the panel, so they are shown and hidden with it.
// Both must exist before the doors are made, since the doors hold references to them.
void BuildVersusLobbyScene(engine::GameObject& sceneRoot, const ClientLogin* login) {
    VersusLobbyParts parts = BuildVersusLobbyParts(sceneRoot);
    PuxmLobbyMainArea* panel = parts.panel;
    engine::GameObject& panelObject = panel->gameObject();
    PuxmMainLeagueInfo* league = BuildMainLeagueInfo(panelObject);
    const VersusBoxParts box = BuildTreasureBox(panelObject, login);
    const engine::Ref<PuxmTreasureBox> boxRef(box.box);
    const engine::Ref<PuxmLobbyMainArea> panelRef(panel);

    // The doors are the panel's way to the box and the badge. Each fetches its target through a
    // Ref when called and, if that gives null, does nothing or returns a default: false for the
    // touch blocker, a default vector for the trail start.
    PuxmLobbyDoors doors;
    doors.setTreasureBox = [boxRef](PuxmMainScene* scene) {
        if (PuxmTreasureBox* b = boxRef.Get()) b->SetTreasureBox(scene);
    };
    doors.getBoxKey = [boxRef] {
        if (PuxmTreasureBox* b = boxRef.Get()) b->GetBoxKey();
    };
    doors.setTreasureBoxProperty = [boxRef] {
        if (PuxmTreasureBox* b = boxRef.Get()) b->SetTreasureBoxProperty();
    };
    doors.stopBoxSequences = [boxRef] {
        if (PuxmTreasureBox* b = boxRef.Get()) b->StopAllBoxTasks();
    };
    doors.isNoTouchPanelActive = [boxRef] {
        const PuxmTreasureBox* b = boxRef.Get();
        const engine::GameObject* blocker = b ? b->objNoTouchPanel.Get() : nullptr;
        return blocker != nullptr && blocker->activeSelf();
    };
    doors.setNoTouchPanel = [boxRef](bool active) {
        const PuxmTreasureBox* b = boxRef.Get();
        if (engine::GameObject* blocker = b ? b->objNoTouchPanel.Get() : nullptr) blocker->SetActive(active);
    };
    doors.trailStart = [boxRef] {
        const PuxmTreasureBox* b = boxRef.Get();
        const engine::Transform* start = b ? b->trEffctTrailStart.Get() : nullptr;
        return start ? start->position() : engine::Vector3{};
    };
    const engine::Ref<PuxmMainLeagueInfo> leagueRef(league);
    doors.setLeague = [leagueRef] {
        if (PuxmMainLeagueInfo* l = leagueRef.Get()) l->SetLeague();
    };
    panel->SetDoors(std::move(doors));

    // After the pick: the team and the currency drama; the box's blocker,
    // which an opening leaves up, comes down so the lobby takes taps again.
    if (PuxmTreasureBoxReward* reward = box.reward; reward && reward->GetServices()) {
        // The reward already has services at this point. They are copied, refreshLobby alone is
        // replaced, and the copy is set back, so the other callbacks stay as they were.
        PuxmTreasureBoxReward::Services services = *reward->GetServices();
        services.refreshLobby = [panelRef, boxRef](PuxmMainScene&) {
            if (PuxmLobbyMainArea* p = panelRef.Get()) {
                p->CharacterRefresh();
                p->PlayGNBDrama();
            }
            // Handled apart from the panel refresh, so the blocker comes down even when the panel
            // is gone.
            const PuxmTreasureBox* b = boxRef.Get();
            if (engine::GameObject* blocker = b ? b->objNoTouchPanel.Get() : nullptr) blocker->SetActive(false);
        };
        reward->SetServices(std::move(services));
    }
}

// Lets code outside this file give a matching card the same live services as the lobby's own
// cards.
PuxmMatchingUserData::Services LiveMatchingCardServices() { return CardServices(); }

PuxmMatchingArea* BuildVersusMatchingArea(engine::GameObject& parent, GameServerRequests& server) {
    PuxmMatchingArea* area = BuildMatchingArea(parent);
    // BuildMatchingArea has already set services with the root's server. A full set is made again
    // with `server` in its place and set over the first. It holds a pointer, so `server` must
    // outlive the area.
    PuxmMatchingArea::Services services = AreaServices();
    services.server = &server;
    area->SetServices(std::move(services));
    return area;
}

}  // namespace tavor
