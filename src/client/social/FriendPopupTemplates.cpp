// Sections:
//   shared parts     picture, rank and profile-icon parts; the error box, the
//                    heart confirmation and the by-name doors
//   versus ranking   PopupMultiRanking
//   league info      PopupLeagueInfo
//   profile          PopupUserProfile
//   friend battle    PopupFriendBattleReq, PopupFriendBattle
//   friends popup    PopupFriend and its four panels, over the friend store
//   friend requests  received requests, suggested friends, one candidate and
//                    the invitation link
//   root services    the services of each template, the invitation door and
//                    the registration
#include "client/social/FriendPopupTemplates.h"

#include <string>
#include <utility>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/cache/AssetBundleCache.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "client/login/ClientLogin.h"
#include "client/ClientRoles.h"
#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "app/master/GlobalMaster.h"
#include "app/stores/GlobalFriend.h"
#include "assets/text/Localization.h"
#include "client/OpenPopupByName.h"
#include "client/tutorial/Tutorials.h"
#include "sdk/analytics/UlmeterWrapper.h"
#include "sdk/halvern/HalvernButton.h"
#include "sdk/halvern/SocialHalvern.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "tutorial/engine/TutorialManager.h"
#include "client/versus/VersusLeagueParts.h"
#include "engine/Debug.h"
#include "foundation/values/TextFormat.h"

#include "session/BrisaNet.h"
#include "session/account/AccountManager.h"
#include "social/friends/FriendsManager.h"
#include "social/links/SocialFacebook.h"
#include "social/links/SocialFriendCache.h"
#include "social/links/SocialZinnet.h"
#include "social/ranking/RankingManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

namespace {

using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::Label;

// Height of a list's window in rows: a scroller's viewportSize is its cell size times this. The
// friend-battle list, with rows 150 high, gets a window of 750. The badge grid, the notable strip
// and the league list have row counts of their own.
constexpr int kRowsVisible = 5;
// Used twice for the friend-battle list: as the height set on the row template and as the factor
// in the scroller's viewport. Both must come from this one value, or the window no longer holds a
// whole number of rows.
constexpr float kFriendBattleRowHeight = 150.0f;

using ui_parts::PictureWith;

// Builds the avatar block that nearly every popup and row below uses. The background image and the
// button sit on the block's own object, while the two pictures are children: one for a sprite of
// the game, one for a picture loaded from a remote source. Because the component and its parts are
// made together here, a caller can bind the returned icon at once without checking its fields.
ProfileIcon* ProfileIconOf(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* object = Child(parent, name);
    auto* profile = object->AddComponent<ProfileIcon>();
    profile->imgProfileBack = object->AddComponent<engine::Image>();
    profile->imgProfile = Child(*object, "Picture")->AddComponent<engine::Image>();
    profile->imgRemoteProfile = Child(*object, "Remote")->AddComponent<RemoteRawImage>();
    profile->btnIcon = object->AddComponent<engine::Button>();
    return profile;
}

RankingNumber* RankingNumberOf(engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, "RankingNumber");
    auto* number = object->AddComponent<RankingNumber>();
    number->imgMedal = Child(*object, "Medal")->AddComponent<engine::Image>();
    number->txtRank = Label(*object, "Rank", 32);
    // Slot i takes the sprite of rank i + 1, since the array counts from 0 and the picture names
    // from 1: medals[0] is "icon_rank_1" and medals[2] is "icon_rank_3".
    for (int i = 0; i < 3; ++i) number->medals[static_cast<std::size_t>(i)] = engine::Sprite::Create("icon_rank_" + std::to_string(i + 1));
    return number;
}

using root_parts::MyInfo;

// Answers 0 while there is no player data, so a caller that compares user numbers needs no null
// check of its own. The notable-friends strip gets this function itself, not a number, and so
// reads the current player at each call.
std::int64_t MyUserNo() {
    const GlobalMyInfo* me = MyInfo();
    return me ? me->UserNo() : 0;
}

// The heart confirmation; `done` gets whether the heart went (closed with OK).
void OpenSendHeart(std::int64_t userNo, const std::string& nickname, FriendshipType friendship,
                   const std::string& snsUserId, bool multiple, std::function<void(bool)> done) {
    PopupManager* stack = PopupManager::Inst();
    const std::string name = PopupNameOf<PopupConfirmSendHeart>();
    // The template is looked up under the same folder and name that RegisterFriendPopupTemplates
    // registers it with. Asking first lets a screen that runs without this popup go on: the caller
    // hears false at once, before this function returns, just as if the player had closed the
    // popup without sending.
    if (!stack || !engine::Engine::Instance().resources().HasTemplate(std::string(PopupManager::BuiltInPopupFolder) + name)) {
        engine::Debug::LogWarning("friends: no popup " + name + ", passed over");
        if (done) done(false);
        return;
    }
    // A confirmation that is still open, perhaps for another friend, is closed before the new one
    // opens, so two of them never stand on the stack with different receivers.
    stack->ForceClose(name);
    PopupConfirmSendHeart::Args args;
    args.UserNo = userNo;
    args.Nickname = nickname;
    args.Friendship = friendship;
    args.SnsUserId = snsUserId;
    args.IsMultipleFriendship = multiple;
    stack->Open<PopupConfirmSendHeart>(
        std::move(args),
        [done = std::move(done)](PopupHandle& handle) {
            // Just OK counts as sent. Any other result, and a popup closed without a result,
            // reports false, so the caller starts no heart cooldown for a heart that didn't go.
            if (done) done(handle.ResultId() == POPUP_RESULT_ID::OK);
        },
        true, POPUP_DEPTH::DEFAULT);
}

// Opens the profile with nothing but the user number; the popup fetches the rest itself through
// the loadProfile service of UserProfileRootServices. Without a popup manager the call does
// nothing. It has the plain signature that the openProfile services expect, so it is handed to
// them directly.
void OpenProfileOf(std::int64_t userNo) {
    PopupManager* stack = PopupManager::Inst();
    if (!stack) return;
    PopupUserProfile::Args args;
    args.UserNo = userNo;
    stack->Open<PopupUserProfile>(std::move(args), {}, true, POPUP_DEPTH::DEFAULT);
}

// A popup of the friend screens that may not be registered yet: opened by
// name, or passed over with a warning.
std::function<void()> OpenByName(std::string name) {
    // The name is owned by the returned function, which a panel keeps and calls long after this
    // helper has returned. Whether the popup can be opened is found out at the click, not when the
    // services are made.
    return [name = std::move(name)] { OpenPopupThenCall("friends", name, {}, true, {}); };
}

// A close callback that runs `closed` (none when `closed` is empty).
PopupManager::CloseCallback ThenCall(std::function<void()> closed) {
    if (!closed) return {};
    // The handle is dropped here, so `closed` learns that the popup went away but not with which
    // result. A caller that needs the result has to pass its own callback, as openReceived does.
    return [closed = std::move(closed)](PopupHandle&) { closed(); };
}

// ---- Versus ranking ----

engine::GameObject* BuildMultiRankingRow(engine::GameObject& parent) {
    engine::GameObject* row = Child(parent, "MultiRankingCell");
    // The row is a template that the popup keeps in its rowTemplate field. It stays inactive so
    // that the pattern itself, with its empty labels, doesn't show up beside the real rows. The
    // other row templates below are switched off for the same reason.
    row->SetActive(false);
    auto* view = row->AddComponent<MultiRankingSlotView>();
    view->imgBackMe = Child(*row, "ImgBackMe");
    view->imgUnderline = Child(*row, "ImgUnderline");
    view->icon = ProfileIconOf(*row, "ProfileIcon");
    view->txtNickname = Label(*row, "TxtNickname", 30);
    view->rankingNumber = RankingNumberOf(*row);
    view->txtMmrPoints = Label(*row, "TxtMmrPoints", 30);
    view->imgLeague = PictureWith<LeagueEmblem>(*row, "ImgLeague");
    view->myColor = engine::Color(1.0f, 0.85f, 0.3f, 1.0f);
    view->defaultColor = engine::Color::white();
    return row;
}

engine::GameObject* BuildMultiRanking(engine::Transform* parent, const std::function<MultiRankingServices()>& services) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupMultiRanking>(), parent);
    // The popup is switched off before its parts are added and switched on as the last step, after
    // the fields and the services are set. That way no component of it is active with null fields
    // or missing services. The other popup builders keep the same order; a new field or service
    // must go in before the final SetActive(true).
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupMultiRanking>();
    popup->exitButton = ButtonOf(*go, "BtnExit");
    engine::GameObject* tabs = Child(*go, "Tabs");
    popup->menuRegion = Child(*tabs, "ToggleRegion")->AddComponent<engine::Toggle>();
    popup->menuGlobal = Child(*tabs, "ToggleGlobal")->AddComponent<engine::Toggle>();
    // This label isn't bound to a field of the popup; it just stands in the object tree under its
    // name.
    Label(*go, "TxtRegion", 26);
    engine::GameObject* podium = Child(*go, "Podium");
    popup->podiumBackdrop = podium->AddComponent<engine::Image>();
    popup->spriteGlobal = engine::Sprite::Create("bg_ranking_global");
    popup->spriteRegion = engine::Sprite::Create("bg_ranking_region");
    // The order is the ranking order: podium[0] is the gold place, podium[1] silver and podium[2]
    // bronze. The names are also those of the child objects, so changing the order would move the
    // first player to another place.
    const char* places[] = {"Gold", "Silver", "Bronze"};
    for (std::size_t i = 0; i < 3; ++i) {
        engine::GameObject* place = Child(*podium, places[i]);
        popup->podium[i].icon = ProfileIconOf(*place, "ProfileIcon");
        popup->podium[i].name = Label(*place, "TxtName", 28);
        popup->podium[i].emblem = PictureWith<LeagueEmblem>(*place, "ImgLeague");
        popup->podium[i].points = Label(*place, "TxtPoints", 26);
    }
    popup->colorGlobal = engine::Color(0.55f, 0.8f, 1.0f, 1.0f);
    popup->colorRegion = engine::Color(1.0f, 0.9f, 0.55f, 1.0f);
    auto* list = Child(*go, "Scroller")->AddComponent<RecyclingList>();
    list->viewportSize = PopupMultiRanking::kCellSize * kRowsVisible;
    popup->scrollList = list;
    popup->rowTemplate = BuildMultiRankingRow(*go);
    // `services` is a factory that is called when the popup is built, not when its template is
    // registered. Roles and managers that came up in between are therefore picked up. With an
    // empty factory the popup is left without services, and whoever built it has to set them.
    if (services) popup->SetServices(services());
    go->SetActive(true);
    return go;
}

// ---- League info ----

constexpr float kLeagueRowHeight = 120.0f;

engine::GameObject* BuildLeagueInfo(engine::Transform* parent, const std::function<LeagueInfoServices()>& services) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupLeagueInfo>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupLeagueInfo>();
    popup->exitButton = ButtonOf(*go, "BtnExit");
    engine::GameObject* view = Child(*go, "LeagueScrollRect");
    popup->leagueScrollRect = view->AddComponent<engine::ScrollRect>();
    // Reads the RectTransform straight from the new child, so this relies on Child giving its
    // objects one. The friend-battle row relies on it too, and uses the result without a check.
    popup->content = Child(*view, "Content")->GetComponent<engine::RectTransform>();
    // Six rows of 120 make a window of 720. The makeRow service in LeagueInfoRootServices gives
    // its rows the same constant as height; if one side changed alone, the popup would work with a
    // window that no longer matches its rows.
    popup->viewHeight = kLeagueRowHeight * 6;
    if (services) popup->SetServices(services());
    go->SetActive(true);
    return go;
}

// ---- Profile ----

engine::GameObject* BuildUserProfile(engine::Transform* parent, const std::function<UserProfileServices()>& services) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupUserProfile>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupUserProfile>();
    popup->exitButton = ButtonOf(*go, "BtnExit");
    popup->profileIcon = ProfileIconOf(*go, "ProfileIcon");
    popup->txtNickname = Label(*go, "TxtNickname", 34);
    popup->txtSnsNickname = Label(*go, "TxtSnsNickname", 26);
    // The order is fixed: the Zinnet mark first, Facebook second. The friend ranking row fills its
    // own imgIconSns in the same order, so a change here has to be made there as well.
    popup->imgIconSns = {engine::Ref<engine::GameObject>(Child(*go, "ImgIconZinnet")),
                         engine::Ref<engine::GameObject>(Child(*go, "ImgIconFacebook"))};
    popup->txtLastAccess = Label(*go, "TxtLastAccess", 24);
    popup->txtTotalStar = Label(*go, "TxtTotalStar", 28);
    popup->txtStage = Label(*go, "TxtStage", 28);
    popup->txtMmrPoints = Label(*go, "TxtMmrPoints", 28);
    popup->txtHighestMmrPoints = Label(*go, "TxtHighestMmrPoints", 28);
    popup->txtLeagueGrade = Label(*go, "TxtLeagueGrade", 28);
    popup->txtStreakWins = Label(*go, "TxtStreakWins", 28);
    popup->txtLastSeasonMmr = Label(*go, "TxtLastSeasonMmr", 28);
    popup->btnSendHeart = ButtonOf(*go, "BtnSendHeart");
    popup->btnRemoveFriend = ButtonOf(*go, "BtnRemoveFriend");
    auto* list = Child(*go, "BadgeScroller")->AddComponent<RecyclingList>();
    // The badge window shows two rows, each with PopupUserProfile::Column badges side by side.
    list->viewportSize = PopupUserProfile::kBadgeRowHeight * 2;
    popup->badgeScroller = list;
    engine::GameObject* row = Child(*go, "BadgeRow");
    row->SetActive(false);
    auto* rowView = row->AddComponent<ProfileBadgeRowView>();
    // One pass makes one slot and appends to both lists, so buttons[i] and icons[i] always belong
    // to the same badge. Adding to one list alone would shift the pairs and let a click open the
    // wrong badge.
    for (int i = 0; i < PopupUserProfile::Column; ++i) {
        engine::GameObject* slot = Child(*row, "Badge" + std::to_string(i));
        // The slot needs an image that takes pointer hits; the button added to the same object in
        // the next step is reached through it.
        slot->AddComponent<engine::Image>()->raycastTarget = true;
        rowView->buttons.emplace_back(slot->AddComponent<engine::Button>());
        rowView->icons.emplace_back(slot->AddComponent<BadgeIcon>());
    }
    popup->badgeRowTemplate = row;
    // The field holds the label's game object and not the label, as the popup has to show or hide
    // the note as a whole and its text is set here by the label alone.
    popup->txtEmptyBadge = engine::Ref<engine::GameObject>(&Label(*go, "TxtEmptyBadge", 24)->gameObject());
    if (services) popup->SetServices(services());
    go->SetActive(true);
    return go;
}

// ---- Friend-battle request ----

engine::GameObject* BuildFriendBattleReq(engine::Transform* parent,
                                         const std::function<FriendBattleReqServices()>& services) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupFriendBattleReq>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupFriendBattleReq>();
    popup->btnIgnore = ButtonOf(*go, "BtnIgnore");
    popup->btnYes = ButtonOf(*go, "BtnYes");
    popup->profile = ProfileIconOf(*go, "Profile");
    popup->textNickName = Label(*go, "TextNickName", 30);
    if (services) popup->SetServices(services());
    go->SetActive(true);
    return go;
}

// Set by the request popup's yes button, taken by the session's outcome.
bool gAcceptedChallenge = false;

// Reads the login state of both networks at the moment of the call. It is handed on as a function
// where the state may change later, as in the battle requests and the room hooks;
// LiveFriendPictureSources and the battle answer call it and keep the result as a snapshot.
SocialLinks CurrentLinks() {
    return SocialLinks{social::SocialZinnet::Inst().IsLoggedIn(), social::SocialFacebook::Inst().IsLoggedIn()};
}

using root_parts::Friends;


// ---- Friends popup ----

// One of the friend store's lists as the screens' records, completed from
// the social adapters' caches (empty without a store).
template <class Record, class Wire>
std::vector<Record> StoreList(std::vector<Wire> GlobalFriend::*list) {
    // The member pointer picks which list of the store is read, so one template serves the single
    // board, the versus board and the notable friends. The result is a new vector: a screen may
    // keep it while the store changes, but has to ask again to see new rows.
    std::vector<Record> out;
    const GlobalFriend* store = Friends();
    if (store == nullptr) return out;
    // Taken once before the loop, so the rows of one list are completed from the same set of
    // cached social friends.
    const social::SocialFriendCache cache = social::AdapterFriendCache();
    for (const Wire& row : store->*list) out.emplace_back(row, cache);
    return out;
}

std::vector<social::SingleFriendRankInfo> SingleBoardOfStore() {
    return StoreList<social::SingleFriendRankInfo>(&GlobalFriend::SingleRankingList);
}
std::vector<social::MultiFriendRankInfo> MultiBoardOfStore() {
    return StoreList<social::MultiFriendRankInfo>(&GlobalFriend::MultiRankingList);
}
std::vector<social::FriendInfo> NotableOfStore() { return StoreList<social::FriendInfo>(&GlobalFriend::NotableFriendList); }

// A friend-store request that answers INVALID_RESPONSE without a store.
std::function<void(std::function<void(const Error&)>)> StoreRequest(void (GlobalFriend::*request)(GlobalFriend::ErrorCallback)) {
    // The store is looked up when the request is made, not when this function is created. A popup
    // built before the store exists can thus still load later. Without a store `done` is called at
    // once with the error, so the caller's waiting state ends; `done` must hold a function, since
    // it is called without a check.
    return [request](std::function<void(const Error&)> done) {
        GlobalFriend* store = Friends();
        if (store == nullptr) {
            done(Error(proto::INVALID_RESPONSE));
            return;
        }
        (store->*request)(std::move(done));
    };
}

// The friends popup's board request, logging each board that arrived.
std::function<void(std::function<void(const Error&)>)> Logged(std::function<void(std::function<void(const Error&)>)> request,
                                                              std::string board,
                                                              std::int32_t (GlobalFriend::*count)() const) {
    // Puts itself between the caller and the request: the caller's `done` is wrapped in a callback
    // that first writes the log line and then passes the error on unchanged. With board "single"
    // and 12 rows in the store, the line reads "friends: single board 12 rows".
    return [request = std::move(request), board = std::move(board), count](std::function<void(const Error&)> done) {
        request([board, count, done = std::move(done)](const Error& error) {
            const GlobalFriend* store = Friends();
            // The row count is read from the store after the answer came in, since the error
            // callback carries no list. A failed request, or a store that is gone by then, skips
            // the log line, but `done` still runs.
            if (error.Type() == proto::NONE && store != nullptr) {
                engine::Debug::Log("friends: " + board + " board " + std::to_string((store->*count)()) + " rows");
            }
            done(error);
        });
    };
}

// Turns one of the store's signals into a service that a popup can subscribe to without knowing
// the store. The Subscription goes to the caller and nothing of it is kept here, so the popup
// decides how long it listens. Without a store the caller gets an empty one and hears no changes.
PopupFriendServices::Watch WatchStore(engine::ReactiveProperty<bool> GlobalFriend::*signal) {
    return [signal](std::function<void(bool)> onChange) -> engine::Subscription {
        GlobalFriend* store = Friends();
        if (store == nullptr) return {};
        return (store->*signal).SubscribeChanges([onChange = std::move(onChange)](const bool& on) { onChange(on); });
    };
}

PopupFriendServices PopupFriendRootServices() {
    // The roles are read at each build of the popup. The initialisers name the fields, and C++20
    // demands that they stand in the order of the struct's declaration, so a new one can't be put
    // in just anywhere.
    PopupFriendServices s{.sounds = Roles().sounds,
                          .indicator = Roles().indicator,
                          .connection = Roles().connection,
                          .boxes = Roles().boxes,
                          .tutorials = Roles().tutorials};
    // Two wrappers in a row: StoreRequest finds the store and answers when there is none, Logged
    // adds the line about the arrived board. The count function has to belong to the same board as
    // the request, or the log would report the rows of the other one.
    s.requestSingle = Logged(StoreRequest(&GlobalFriend::RequestSingleFriendsLeaderboard), "single",
                             &GlobalFriend::GetSingleFriendLeaderboardCount);
    s.requestMulti = Logged(StoreRequest(&GlobalFriend::RequestMultiFriendsLeaderboard), "versus",
                            &GlobalFriend::GetMultiFriendLeaderboardCount);
    s.singleBoard = SingleBoardOfStore;
    s.multiBoard = MultiBoardOfStore;
    s.notableFriends = NotableOfStore;
    // Without a store the rank is 0, and the same holds for the versus rank below. The value is
    // read at each call, so it follows the store after a board has been loaded.
    s.mySingleRank = [] {
        const GlobalFriend* store = Friends();
        return store ? store->MySingleRankingNo : 0;
    };
    s.myMultiRank = [] {
        const GlobalFriend* store = Friends();
        return store ? store->MyMultiRankingNo : 0;
    };
    s.watchUpdatedFriendList = WatchStore(&GlobalFriend::OnUpdatedFriendList);
    s.watchUpdatedLinkSns = WatchStore(&GlobalFriend::OnUpdatedLinkSNS);
    // Works as a pair with restoreLocation: this one sets the player's location to FRIEND, the
    // other steps back with PrevLocation. Calling one without the other would leave the player's
    // location out of step with the screen that is shown.
    s.setLocationFriend = [] {
        if (GlobalMyInfo* me = MyInfo()) me->Location().SetValue(proto::FRIEND);
    };
    s.restoreLocation = [] {
        if (GlobalMyInfo* me = MyInfo()) me->PrevLocation();
    };
    s.openFriendRankingList = [] {
        if (PopupManager* stack = PopupManager::Inst()) {
            stack->Open<PopupFriendRankingList>(PopupParam{}, {}, true, POPUP_DEPTH::DEFAULT);
        }
    };
    return s;
}

FriendRankingListServices FriendRankingListRootServices() {
    FriendRankingListServices s{
        .sounds = Roles().sounds, .indicator = Roles().indicator, .texts = Roles().texts, .player = Roles().player,
        .account = Roles().account};
    s.openSendHeart = OpenSendHeart;
    // Marks the friend as cooling down in the local store, so that the rows built from it
    // afterwards know that a heart has gone out. It sends nothing; the heart itself goes through
    // openSendHeart.
    s.setHeartCooldown = [](std::int64_t userNo) {
        if (GlobalFriend* store = Friends()) store->UpdateFriendCooldownHeart(userNo, true);
    };
    s.openProfile = OpenProfileOf;
    // Without a store the answer is true, meaning that nothing is left to load. The list then has
    // no reason to ask for a next page, a request that could only come back as INVALID_RESPONSE.
    s.singleBoardReceivedAll = [] {
        const GlobalFriend* store = Friends();
        return store == nullptr || store->SingleLeaderboardRecivedAll;
    };
    s.requestNextSingle = StoreRequest(&GlobalFriend::RequestNextSingleFriendsLeaderboard);
    s.singleBoard = SingleBoardOfStore;
    s.openLoginSns = OpenByName("PopupFriendLoginSns");
    return s;
}

// Gives the network name in the lower-case form that LoadProfile is called with. Anything other
// than FACEBOOK becomes "zinnet", so another value of the enum would have to get a case here
// first.
std::string LowerSnsName(SnsType type) { return type == SnsType::FACEBOOK ? "facebook" : "zinnet"; }

FriendPlayerInfoServices FriendPlayerInfoRootServices(ClientLogin* login) {
    FriendPlayerInfoServices s{.sounds = Roles().sounds, .player = Roles().player};
    // The closure keeps the plain `login` pointer, so the login object must outlive the popups
    // whose services were made with it. Its account manager is looked up at each call and may be
    // missing; then, or without player data, `done` gets INVALID_RESPONSE and no profile at once.
    s.loadOwnProfile = [login](FriendPlayerInfoServices::OnProfile done) {
        AccountManager* account = login != nullptr ? login->account.get() : nullptr;
        const GlobalMyInfo* me = MyInfo();
        if (account == nullptr || me == nullptr) {
            done(Error(proto::INVALID_RESPONSE), std::nullopt);
            return;
        }
        account->LoadProfile(me->UserNo(), LowerSnsName(me->mainSns), std::move(done));
    };
    // Hands out a copy of the badge data instead of the pointer into the player's own data, so the
    // card doesn't depend on how long that data stays in place. No player and no badge both give
    // an empty optional.
    s.myBadge = []() -> std::optional<proto::UserBadgeData> {
        const GlobalMyInfo* me = MyInfo();
        const proto::UserBadgeData* badge = me ? me->badge.GetMyBadgeData() : nullptr;
        if (badge == nullptr) return std::nullopt;
        return *badge;
    };
    s.openProfile = OpenProfileOf;
    return s;
}

FriendControlSnsServices FriendControlSnsRootServices() {
    FriendControlSnsServices s{.sounds = Roles().sounds, .account = Roles().account, .badges = Roles().badges};
    s.openLoginSns = OpenByName("PopupFriendLoginSns");
    s.openSuggested = [](std::function<void()> closed) {
        OpenPopupThenCall("friends", PopupNameOf<PopupFriendSuggestedList>(), {}, true, std::move(closed));
    };
    // Written out instead of going through ThenCall, because the panel has to learn two things at
    // the close: whether the list of received requests was changed, and with which result the
    // popup ended.
    s.openReceived = [](std::function<void(bool, POPUP_RESULT_ID)> closed) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        stack->Open<PopupFriendReceivedList>({}, [closed = std::move(closed)](PopupHandle& handle) {
            // The popup is asked for its flag from within the close callback. The cast gives null
            // if the handle no longer leads to a popup of this type, and then the list counts as
            // unchanged; a missing result becomes NONE.
            const auto* popup = dynamic_cast<const PopupFriendReceivedList*>(handle.Popup.Get());
            closed(popup != nullptr && popup->bDirtyFriendReceivedList(),
                   handle.ResultId().value_or(POPUP_RESULT_ID::NONE));
        }, true, POPUP_DEPTH::DEFAULT);
    };
    return s;
}

engine::GameObject* BuildFriendRankingRow(engine::GameObject& parent) {
    engine::GameObject* row = Child(parent, "FriendRankingCell");
    row->SetActive(false);
    // One row template serves both tabs of the board. The picture, the name, the rank and the
    // network marks are shared, while the star and stage parts hang under ObjSingle and the versus
    // parts under ObjMulti, so a tab can be switched by showing one of the two objects.
    auto* view = row->AddComponent<FriendRankingSlotView>();
    view->imgBackMe = Child(*row, "ImgBackMe");
    view->icon = ProfileIconOf(*row, "ProfileIcon");
    view->txtNickname = Label(*row, "TxtNickname", 30);
    view->rankingNumber = RankingNumberOf(*row);
    view->txtSnsNickname = Label(*row, "TxtSnsNickname", 24);
    view->imgIconSns = {engine::Ref<engine::GameObject>(Child(*row, "ImgIconZinnet")),
                        engine::Ref<engine::GameObject>(Child(*row, "ImgIconFacebook"))};
    view->myRankColor = engine::Color(1.0f, 0.85f, 0.3f, 1.0f);
    view->defaultRankColor = engine::Color::white();
    view->myStarColor = engine::Color(0.35f, 0.2f, 0.1f, 1.0f);
    engine::GameObject* single = Child(*row, "ObjSingle");
    view->objSingle = single;
    view->txtTotalStar = Label(*single, "TxtTotalStar", 28);
    view->txtStage = Label(*single, "TxtStage", 24);
    view->objRiseStage = Child(*single, "ObjRiseStage");
    view->btnHeart = ButtonOf(*single, "BtnHeart");
    // The lit heart is a child of the button and disappears with it, while the unlit one is a
    // sibling of the button. The row can therefore hide the button and still show the unlit heart
    // for a friend who can't get one now.
    view->imgHeartOn = Child(view->btnHeart->gameObject(), "ImgHeartOn");
    view->imgHeartOff = Child(*single, "ImgHeartOff");
    engine::GameObject* multi = Child(*row, "ObjMulti");
    view->objMulti = multi;
    view->txtMmrPoints = Label(*multi, "TxtMmrPoints", 28);
    view->imgLeague = PictureWith<LeagueEmblem>(*multi, "ImgLeague");
    view->objRiseMulti = Child(*multi, "ObjRiseMulti");
    return row;
}

engine::GameObject* BuildFriendNotableRow(engine::GameObject& parent) {
    engine::GameObject* row = Child(parent, "FriendNotableCell");
    row->SetActive(false);
    auto* view = row->AddComponent<FriendNotableSlotView>();
    view->icon = ProfileIconOf(*row, "ProfileIcon");
    view->txtSnsNickname = Label(*row, "TxtSnsNickname", 22);
    return row;
}

constexpr int kNotableVisible = 4;

// A messenger or Facebook link button with its shown parts.
template <class B>
B* FriendLinkButtonOf(engine::GameObject& parent, const std::string& name) {
    // Works for any link component B that has the fields `button`, `objLoggedIn`, `objLoggedOut`
    // and `txtStatus`; a type without them fails to compile. The clickable button is a child of
    // the link's object, not a component on it. Both the friends popup and the social login popup
    // build their two network buttons here.
    engine::GameObject* object = Child(parent, name);
    auto* link = object->AddComponent<B>();
    link->button = ButtonOf(*object, "Button");
    link->objLoggedIn = Child(*object, "LoggedIn");
    link->objLoggedOut = Child(*object, "LoggedOut");
    link->txtStatus = Label(*object, "TxtStatus", 26);
    return link;
}

// The friends leaderboard with its two tabs, as the friends popup and the
// full-screen leaderboard lay it out.
FriendRankingList* BuildFriendRankingBoard(engine::GameObject& parent) {
    engine::GameObject* board = Child(parent, "FriendRankingList");
    auto* ranking = board->AddComponent<FriendRankingList>();
    auto* list = Child(*board, "Scroller")->AddComponent<RecyclingList>();
    list->viewportSize = FriendRankingList::kCellSize * kRowsVisible;
    ranking->scrollList = list;
    ranking->rowTemplate = BuildFriendRankingRow(*board);
    ranking->objEmpty = Child(*board, "ObjEmpty");
    ranking->btnEmpty = ButtonOf(*ranking->objEmpty, "BtnEmpty");
    ranking->toggleSingle = Child(*board, "ToggleSingle")->AddComponent<engine::Toggle>();
    ranking->toggleMulti = Child(*board, "ToggleMulti")->AddComponent<engine::Toggle>();
    // The board starts on the single tab. Setting the toggle without notifying keeps the change
    // callback from running while the board is only half built: its labels and services are set
    // further down.
    ranking->toggleSingle->SetIsOnWithoutNotify(true);
    ranking->txtSingle = Label(*board, "TxtSingle", 26);
    ranking->txtMulti = Label(*board, "TxtMulti", 26);
    ranking->toggleOn = engine::Color::white();
    ranking->toggleOff = engine::Color(0.6f, 0.6f, 0.6f, 1.0f);
    ranking->btnShowExtention = ButtonOf(*board, "BtnShowExtention");
    ranking->txtFriendCount = Label(*board, "TxtFriendCount", 24);
    // The board brings its own services, whichever popup it is part of. The popups around it set
    // just their own, for loading the boards and watching the store, so a row behaves the same in
    // both.
    ranking->SetServices(FriendRankingListRootServices());
    return ranking;
}

engine::GameObject* BuildPopupFriend(engine::Transform* parent, ClientLogin* login) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupFriend>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupFriend>();
    popup->exitButton = ButtonOf(*go, "BtnExit");

    engine::GameObject* card = Child(*go, "FriendPlayerInfo");
    auto* info = card->AddComponent<FriendPlayerInfo>();
    info->txtNickname = Label(*card, "TxtNickname", 30);
    info->txtMMRPoint = Label(*card, "TxtMMRPoint", 26);
    info->txtTotalStar = Label(*card, "TxtTotalStar", 26);
    info->profileIcon = ProfileIconOf(*card, "ProfileIcon");
    info->btnProfile = ButtonOf(*card, "BtnProfile");
    // Of the four panels the player card is the only one that needs the login object, for loading
    // the own profile. The others work through the store, the roles and the free functions above.
    info->SetServices(FriendPlayerInfoRootServices(login));
    popup->friendPlayerInfo = info;

    engine::GameObject* strip = Child(*go, "FriendNotableList");
    auto* notable = strip->AddComponent<FriendNotableList>();
    notable->objEmpty = Child(*strip, "ObjEmpty");
    notable->objNotable = Child(*strip, "ObjNotable");
    notable->objCharacter = Child(*strip, "ObjCharacter");
    // The scroller hangs under ObjNotable, so hiding that object hides the list with it, while
    // ObjEmpty and ObjCharacter can still be shown in its place.
    auto* notableList = Child(*notable->objNotable, "Scroller")->AddComponent<RecyclingList>();
    notableList->viewportSize = FriendNotableList::kCellSize * kNotableVisible;
    notable->scrollList = notableList;
    notable->rowTemplate = BuildFriendNotableRow(*strip);
    notable->myUserNo = MyUserNo;
    notable->openProfile = OpenProfileOf;
    popup->friendNotableList = notable;

    popup->friendRankingList = BuildFriendRankingBoard(*go);

    engine::GameObject* bar = Child(*go, "FriendControlSns");
    auto* sns = bar->AddComponent<FriendControlSns>();
    sns->objZinnet = FriendLinkButtonOf<social::ZinnetButton>(*bar, "ObjZinnet");
    sns->objFacebook = FriendLinkButtonOf<social::FacebookButton>(*bar, "ObjFacebook");
    sns->btnLoginOthers = ButtonOf(*bar, "BtnLoginOthers");
    sns->btnSendInvitation = ButtonOf(*bar, "BtnSendInvitation");
    sns->btnReceviedRequest = ButtonOf(*bar, "BtnReceviedRequest");
    sns->SetServices(FriendControlSnsRootServices());
    popup->friendControlSns = sns;

    // The popup's own services come last, when the panel fields are bound. Setting them may rely
    // on the panels, and the object is switched on right after, so a new panel has to be added
    // above this point.
    popup->SetServices(PopupFriendRootServices());
    go->SetActive(true);
    return go;
}


FriendRankingPopupServices FriendRankingPopupRootServices() {
    // The full-screen board takes its loading and reading functions from the friends popup's
    // services. Both screens then read the same store, write the same log lines and answer alike
    // without a store. A change to these functions in PopupFriendRootServices changes this popup
    // too.
    const PopupFriendServices hub = PopupFriendRootServices();
    FriendRankingPopupServices s{.sounds = Roles().sounds, .indicator = Roles().indicator, .boxes = Roles().boxes};
    s.requestSingle = hub.requestSingle;
    s.requestMulti = hub.requestMulti;
    s.singleBoard = hub.singleBoard;
    s.multiBoard = hub.multiBoard;
    s.watchUpdatedFriendList = hub.watchUpdatedFriendList;
    return s;
}

engine::GameObject* BuildFriendRankingListPopup(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupFriendRankingList>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupFriendRankingList>();
    popup->exitButton = ButtonOf(*go, "BtnExit");
    popup->friendRankingList = BuildFriendRankingBoard(*go);
    popup->SetServices(FriendRankingPopupRootServices());
    go->SetActive(true);
    return go;
}

// ---- Friend requests ----

FriendRequestCommon FriendRequestRootCommon() {
    return {.sounds = Roles().sounds, .indicator = Roles().indicator, .boxes = Roles().boxes, .texts = Roles().texts};
}

// Gives null both without a login object and with one whose friends manager isn't there. The
// services below call this at the time of a request and not when they are made, so a manager that
// appears later is found, and a null pointer is never kept.
social::FriendsManager* FriendsOf(ClientLogin* login) { return login != nullptr ? login->friendsManager.get() : nullptr; }

FriendReceivedListServices FriendReceivedListRootServices(ClientLogin* login) {
    FriendReceivedListServices s{.common = FriendRequestRootCommon()};
    s.loadPending = [login](social::FriendsManager::PendingFriendRequestResult done) {
        social::FriendsManager* friends = FriendsOf(login);
        if (friends == nullptr) {
            done(Error(proto::INVALID_RESPONSE), nullptr);
            return;
        }
        // The answer is wrapped to log how many requests arrived. The list may be null, as in the
        // branch above, so it is checked before its size is read. It is passed on as a pointer and
        // not copied here, so this wrapper promises nothing about how long it stays valid.
        friends->LoadPendingFriendRequest([done = std::move(done)](const Error& error, const auto* list) {
            if (list != nullptr) engine::Debug::Log("friends: requests " + std::to_string(list->size()));
            done(error, list);
        });
    };
    // Makes the accept and the decline function from one body, as they differ just in the
    // manager's call. The flag is fixed when the function is made: answer(true) gives the accept
    // service, answer(false) the decline service. Both give the same INVALID_RESPONSE answer
    // without a manager.
    auto answer = [login](bool accept) {
        return [login, accept](std::int64_t userNo, const std::string& requestId, std::function<void(const Error&)> done) {
            social::FriendsManager* friends = FriendsOf(login);
            if (friends == nullptr) {
                done(Error(proto::INVALID_RESPONSE));
                return;
            }
            if (accept) {
                // The user number is captured by value, since the answer may come after the row
                // that was clicked has been reused for another request. A success is logged; an
                // error goes on to `done` without a line here.
                friends->AcceptFriendRequest(userNo, requestId, [userNo, done = std::move(done)](const Error& error) {
                    if (error.Type() == proto::NONE) engine::Debug::Log("friends: accepted " + std::to_string(userNo));
                    done(error);
                });
            } else {
                friends->DeclineFriendRequest(userNo, requestId, std::move(done));
            }
        };
    };
    s.accept = answer(true);
    s.decline = answer(false);
    s.trackAcceptInvite = [] {
        UlmeterWrapper::Inst().TrackSocialEvent(UlmeterWrapper::SocialActivity::ACCEPT_INVITE,
                                                UlmeterWrapper::FriendshipType::GAME, "", false);
        // The event is flushed right after it is recorded, so it doesn't wait in the queue until a
        // later one. The other tracking services below do the same.
        UlmeterWrapper::Inst().FlushEvents();
    };
    s.showNotice = [](const std::string& text) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        PopupMsgBox::Args args;
        // The text is shown as it comes, so it has to be translated already. showSendSuccess
        // differs: it sets a MessageFile and passes a text key as the message.
        args.Message = text;
        args.Style = PopupMsgBox::Style::Ok;
        stack->Open<PopupMsgBox>(std::move(args), {}, true, POPUP_DEPTH::DEFAULT);
    };
    return s;
}

// The open suggestion list's link button runs the account link (its link
// popup with the HalvernLink message, the thanks box and a child's link
// checks); `done` hears whether it linked.
void OpenSuggestedListLink(std::function<void(bool linked)> done) {
    PopupManager* stack = PopupManager::Inst();
    auto* popup = stack ? stack->GetActivePopup<PopupFriendSuggestedList>() : nullptr;
    // Walks from the open popup to its link button and from there to the HalvernButton on the same
    // object. If a step finds nothing, the chain ends in null and the call does nothing; `done`
    // isn't called then.
    engine::Button* button = popup ? popup->btnLoginHalvern.Get() : nullptr;
    auto* link = button ? button->gameObject().GetComponent<HalvernButton>() : nullptr;
    if (link == nullptr) return;
    // The listener is set before the click is passed on, as the link may report its result during
    // the call. Linked is the sole result that gives true; a cancelled or failed link gives false.
    // A listener from an earlier click is replaced.
    link->onHalvernResult = [done = std::move(done)](EHalvernLoginResult result) {
        if (done) done(result == EHalvernLoginResult::Linked);
    };
    link->OnClickHalvern();
}

FriendSuggestedListServices FriendSuggestedListRootServices(ClientLogin* login) {
    FriendSuggestedListServices s{.common = FriendRequestRootCommon(), .account = Roles().account};
    s.loadCandidates = [login](social::FriendsManager::HalvernFriendsResult done) {
        social::FriendsManager* friends = FriendsOf(login);
        if (friends == nullptr) {
            done(Error(proto::INVALID_RESPONSE), nullptr);
            return;
        }
        friends->LoadHalvernFriendCandidate(std::move(done));
    };
    s.watchSuggested = WatchStore(&GlobalFriend::OnUpdateSuggestedFriendState);
    // The candidate is copied into the popup's arguments, so the request popup doesn't depend on
    // the row or the list it was opened from. When it closes, the list hears of it without a
    // result and can refresh itself.
    s.openCandidate = [](const proto::HalvernFriendCandidateData& candidate, std::function<void()> closed) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        PopupFriendSuggestedRequest::Args args;
        args.Info = candidate;
        stack->Open<PopupFriendSuggestedRequest>(std::move(args), ThenCall(std::move(closed)), true, POPUP_DEPTH::DEFAULT);
    };
    // The same shape as loadCandidates: the manager is looked up at the call, and a missing one
    // gives an error and a null result, so the caller has to check the pointer before it reads the
    // link.
    s.inviteUrl = [login](social::FriendsManager::FriendInvitationUrlResult done) {
        social::FriendsManager* friends = FriendsOf(login);
        if (friends == nullptr) {
            done(Error(proto::INVALID_RESPONSE), nullptr);
            return;
        }
        friends->FriendInvitationUrl(std::move(done));
    };
    // The device's share sheet has no stand-in yet: the text is logged.
    s.share = [](const std::string& text) { engine::Debug::Log("friends: share " + text); };
    s.openLinkHalvern = OpenSuggestedListLink;
    return s;
}

engine::GameObject* BuildFriendReceivedList(engine::Transform* parent, ClientLogin* login) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupFriendReceivedList>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupFriendReceivedList>();
    popup->exitButton = ButtonOf(*go, "BtnExit");
    popup->objEmpty = Child(*go, "ObjEmpty");
    auto* list = Child(*go, "Scroller")->AddComponent<RecyclingList>();
    // The received and the suggested list share kFriendRequestCellSize, so both windows are five
    // cells high. Changing the cell size moves both popups.
    list->viewportSize = kFriendRequestCellSize * kRowsVisible;
    popup->scroller = list;
    engine::GameObject* row = Child(*go, "FriendReceivedCell");
    row->SetActive(false);
    auto* view = row->AddComponent<FriendReceivedListSlotView>();
    view->profileIcon = ProfileIconOf(*row, "ProfileIcon");
    view->txtNickname = Label(*row, "TxtNickname", 28);
    view->btnAccept = ButtonOf(*row, "BtnAccept");
    view->btnDecline = ButtonOf(*row, "BtnDecline");
    popup->rowTemplate = row;
    popup->SetServices(FriendReceivedListRootServices(login));
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildFriendSuggestedList(engine::Transform* parent, ClientLogin* login) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupFriendSuggestedList>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupFriendSuggestedList>();
    popup->exitButton = ButtonOf(*go, "BtnExit");
    popup->btnInviteURL = ButtonOf(*go, "BtnInviteURL");
    popup->objEmpty = Child(*go, "ObjEmpty");
    popup->objEmptyFriend = Child(*go, "ObjEmptyFriend");
    popup->btnLoginHalvern = ButtonOf(*go, "BtnLoginHalvern");
    // The HalvernButton must sit on the same object as btnLoginHalvern: OpenSuggestedListLink
    // starts from that button and looks for the component on its object. Moved to a child or a
    // parent, it would not be found and the link button would do nothing. The message type chooses
    // the text of the link popup.
    popup->btnLoginHalvern->gameObject().AddComponent<HalvernButton>()->SetPopupLinkMessageType(
        PopupLinkHalvern::EMessageType::HalvernLink);
    auto* list = Child(*go, "Scroller")->AddComponent<RecyclingList>();
    list->viewportSize = kFriendRequestCellSize * kRowsVisible;
    popup->scroller = list;
    engine::GameObject* row = Child(*go, "FriendSuggestedCell");
    row->SetActive(false);
    auto* view = row->AddComponent<FriendSuggestedListSlotView>();
    view->appIcon = ProfileIconOf(*row, "AppIcon");
    view->btnSelelct = ButtonOf(*row, "BtnSelelct");
    view->txtNickName = Label(*row, "TxtNickName", 28);
    view->txtAppName = Label(*row, "TxtAppName", 22);
    popup->rowTemplate = row;
    popup->SetServices(FriendSuggestedListRootServices(login));
    go->SetActive(true);
    return go;
}


// Serves two popups, the request to a suggested friend and the one opened by an invitation link.
// They send through the same manager call and differ in the FriendRequestType that the popup
// passes to sendRequest.
FriendInviteServices FriendInviteRootServices(ClientLogin* login) {
    FriendInviteServices s{.common = FriendRequestRootCommon()};
    s.sendRequest = [login](FriendRequestType type, std::int64_t userNo, std::function<void(const Error&)> done) {
        social::FriendsManager* friends = FriendsOf(login);
        if (friends == nullptr) {
            done(Error(proto::INVALID_RESPONSE));
            return;
        }
        friends->SendFriendRequest(type, userNo, std::move(done));
    };
    s.trackSendInviteIngame = [] {
        UlmeterWrapper::Inst().TrackSocialEvent(UlmeterWrapper::SocialActivity::SEND_INVITE_INGAME,
                                                UlmeterWrapper::FriendshipType::GAME, "", false);
        UlmeterWrapper::Inst().FlushEvents();
    };
    // Lets the store tell the suggested-friends side that its state has changed. Without a store
    // there is nobody to tell, and the call does nothing.
    s.signalSuggested = [] {
        if (GlobalFriend* store = Friends()) store->SignalSuggestedFriendState();
    };
    // The caller names the depth, so that the box can be put at or above the level of the popup
    // that asked for it. This matters for the invitation popup, which isn't always opened at the
    // default depth. The error box takes the same argument type as the plain message box, with the
    // error filled in instead of a text.
    s.showErrorAt = [](const Error& error, POPUP_DEPTH depth, std::function<void()> closed) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        PopupMsgBox::Args args;
        args.Error = error;
        stack->Open<PopupMsgErrorBox>(std::move(args), ThenCall(std::move(closed)), true, depth);
    };
    s.showSendSuccess = [](POPUP_DEPTH depth, std::function<void()> closed) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        PopupMsgBox::Args args;
        // File and key together name the text, and the box looks it up itself. The message here is
        // therefore a key and not words to show.
        args.MessageFile = MS_FILE_TYPE::Popup_Friends;
        args.Message = "Friend_Send_Success";
        args.Style = PopupMsgBox::Style::Ok;
        stack->Open<PopupMsgBox>(std::move(args), ThenCall(std::move(closed)), true, depth);
    };
    return s;
}

engine::GameObject* BuildFriendSuggestedRequest(engine::Transform* parent, ClientLogin* login) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupFriendSuggestedRequest>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupFriendSuggestedRequest>();
    popup->exitButton = ButtonOf(*go, "BtnExit");
    popup->btnSendRequest = ButtonOf(*go, "BtnSendRequest");
    // Two separate avatar blocks: this one belongs with the app name, the other with the nickname.
    // The invitation popup below has no app part and builds just the second.
    popup->appIcon = ProfileIconOf(*go, "AppIcon");
    popup->txtNickname = Label(*go, "TxtNickname", 30);
    popup->txtAppName = Label(*go, "TxtAppName", 24);
    popup->profileIcon = ProfileIconOf(*go, "ProfileIcon");
    popup->SetServices(FriendInviteRootServices(login));
    go->SetActive(true);
    return go;
}

engine::GameObject* BuildInviteTokenFriendRequest(engine::Transform* parent, ClientLogin* login) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupInviteTokenFriendRequest>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupInviteTokenFriendRequest>();
    popup->exitButton = ButtonOf(*go, "BtnExit");
    popup->btnSendRequest = ButtonOf(*go, "BtnSendRequest");
    popup->txtNickname = Label(*go, "TxtNickname", 30);
    popup->profileIcon = ProfileIconOf(*go, "ProfileIcon");
    popup->SetServices(FriendInviteRootServices(login));
    go->SetActive(true);
    return go;
}

}  // namespace

void OpenHeartConfirmation(std::int64_t userNo, const std::string& nickname, FriendshipType friendship,
                           const std::string& snsUserId, bool multiple, std::function<void(bool sent)> done) {
    // The way in for code outside this file, as OpenSendHeart itself is in the unnamed namespace.
    // The rules are the same: `done` may be empty, and it gets false at once when the popup can't
    // be opened.
    OpenSendHeart(userNo, nickname, friendship, snsUserId, multiple, std::move(done));
}

LeagueInfoServices LeagueInfoRootServices() {
    LeagueInfoServices s{.boxes = Roles().boxes};
    // The count comes from the master data at each call, so it is right even if the popup's
    // services were made before the data was loaded. Without the root it is 0 and the popup has no
    // leagues to build rows for. The cast fixes the width of protobuf's size value.
    s.leagueCount = []() -> std::int32_t {
        Global* root = Global::GetInstance();
        return root ? static_cast<std::int32_t>(root->Master().MasterData().leaguebasedata_size()) : 0;
    };
    // 0 stands for "no player data" here, so it must not be taken as proof that the player really
    // has that grade.
    s.myLeagueGrade = []() -> std::int32_t {
        const GlobalMyInfo* me = MyInfo();
        return me ? me->leagueGrade.Value() : 0;
    };
    s.makeRow = [](engine::GameObject& parent) {
        PuxmLeagueInfoItem* row = BuildLeagueInfoItem(parent, "PuxmLeagueInfoItem", LeagueInfoItemType::LeagueInfo);
        // The height of the row is forced to the 120 that BuildLeagueInfo uses for its window of
        // 720. Just the y part is set; the width stays as BuildLeagueInfoItem made it.
        if (auto* rect = row->gameObject().GetComponent<engine::RectTransform>()) rect->sizeDelta.y = kLeagueRowHeight;
        return row;
    };
    return s;
}

UserProfileServices UserProfileRootServices(ClientLogin* login) {
    UserProfileServices s{.sounds = Roles().sounds,
                          .indicator = Roles().indicator,
                          .connection = Roles().connection,
                          .texts = Roles().texts,
                          .player = Roles().player,
                          .boxes = Roles().boxes,
                          .clock = Roles().clock,
                          .account = Roles().account};
    s.loadProfile = [login](std::int64_t userNo, UserProfileServices::OnProfile done) {
        AccountManager* account = login != nullptr ? login->account.get() : nullptr;
        if (account == nullptr) {
            done(Error(proto::INVALID_RESPONSE), std::nullopt);
            return;
        }
        // Passes an empty network name for another player's profile, where the player's own card
        // passes the name of the main network. The user number alone has to identify the profile
        // here.
        account->LoadProfile(userNo, "", std::move(done));
    };
    // Ends the friendship on the manager's side and reports the result, but leaves the local store
    // alone. The popup calls removeFriendLocal for that, as a separate step, so that a failed
    // request doesn't have to drop the friend from the lists.
    s.unfriend = [login](std::int64_t userNo, std::function<void(const Error&)> done) {
        social::FriendsManager* friends = login != nullptr ? login->friendsManager.get() : nullptr;
        if (friends == nullptr) {
            done(Error(proto::INVALID_RESPONSE));
            return;
        }
        friends->Unfriend(userNo, std::move(done));
    };
    s.removeFriendLocal = [](std::int64_t userNo) {
        if (GlobalFriend* store = Friends()) store->RemoveFriendLocalInfo(userNo);
    };
    s.setHeartCooldown = [](std::int64_t userNo) {
        if (GlobalFriend* store = Friends()) store->UpdateFriendCooldownHeart(userNo, true);
    };
    // Worked out from the profile and a fresh view of the cached social friends at each call, so a
    // network linked while the popup is open is taken into account the next time.
    s.friendships = [](const ProfileInfo& profile) {
        return social::ProfileFriendships(profile, social::AdapterFriendCache());
    };

    s.openSendHeart = OpenSendHeart;
    return s;
}

FriendPictureSources LiveFriendPictureSources() {
    FriendPictureSources sources;
    // The link state is fixed at this point, while cachedPicture below reads the friend caches
    // anew at each call. A caller that keeps the sources for long would go on with an old login
    // state, so they are better made per use, as FriendPictureOf does.
    sources.links = CurrentLinks();
    sources.cachedPicture = [](FriendshipType network, const std::string& snsUserId) -> std::string {
        const social::SocialFriendCache cache = social::AdapterFriendCache();
        // The lookup function itself may be missing, so it is tested before it is called. A friend
        // who isn't in the cache, a missing lookup and any other friendship type all end at the
        // empty string, which means that there is no cached picture.
        if (network == FriendshipType::ZINNET && cache.zinnetFriend) {
            if (auto f = cache.zinnetFriend(snsUserId)) return f->ProfileUrl;
        }
        if (network == FriendshipType::FACEBOOK && cache.facebookFriend) {
            if (auto f = cache.facebookFriend(snsUserId)) return f->ProfileUrl;
        }
        return {};
    };
    return sources;
}

namespace {

// A friend's picture by the friendship: the cached social picture of a
// linked network, else the game thumbnail.
std::string FriendPictureOf(const std::string& type, const std::string& id, const std::string& thumbnail) {
    // The sources are made anew for each picture, so a login or logout between two rows already
    // counts for the second. The battle request and the friend-battle popup both use this function
    // as their picture service.
    return FriendPicture(type, id, thumbnail, LiveFriendPictureSources());
}

}  // namespace

FriendBattleReqServices FriendBattleReqRootServices(ClientLogin* login) {
    FriendBattleReqServices s{.sounds = Roles().sounds};
    s.answer = [login](std::int64_t inviter, bool accept) {
        if (login == nullptr) return;
        const SocialLinks links = CurrentLinks();
        gameproto::ReceiveFriendBattleSigC answer;
        // The result code is 0 for yes and 1 for no. The link flags go along with both answers,
        // and they are read at the moment of answering, not when the popup was opened.
        answer.set_resultcode(accept ? 0 : 1);
        answer.set_frienduserno(inviter);
        answer.set_islinkedzinnet(links.zinnet);
        answer.set_islinkedfacebook(links.facebook);
        login->server.Send(answer);
    };
    s.picture = FriendPictureOf;
    s.showBlocker = [] {
        // The flag is set even when there is no root to show the blocker. It is taken back by
        // takeAcceptedChallenge in AddFriendBattleRequestHooks, which reads and clears it in one
        // step, so one accepted challenge is reported once.
        gAcceptedChallenge = true;
        if (Global* root = Global::GetInstance()) root->Indicator().Show(INDICATOR_TYPE::Blocker, false);
    };
    return s;
}

// ---- Heart requests ----

FriendHeartRequestServices FriendHeartRequestRootServices(ClientLogin* login) {
    FriendHeartRequestServices s{.common = FriendRequestRootCommon()};
    s.loadFriends = [login](std::function<void(const Error&, const FriendHeartRequestServices::Friends*)> done) {
        social::FriendsManager* friends = FriendsOf(login);
        const GlobalMyInfo* me = MyInfo();
        // The player is needed here as well as the manager, since the main network goes into the
        // request. If either is missing the popup gets the error and a null list at once.
        if (friends == nullptr || me == nullptr) {
            done(Error(proto::INVALID_RESPONSE), nullptr);
            return;
        }
        friends->LoadFriendsList(me->mainSns, 0, PopupFriendHeartRequest::kPageSize,
                                 [done = std::move(done)](const Error& error, const FriendHeartRequestServices::Friends* list) {
                                     if (list != nullptr) engine::Debug::Log("friends: heart friends " + std::to_string(list->size()));
                                     done(error, list);
                                 });
    };
    s.giveMeHeart = [login](std::int64_t userNo, FriendshipType friendship, const std::string& snsUserId,
                            std::function<void(const Error&)> done) {
        social::FriendsManager* friends = FriendsOf(login);
        if (friends == nullptr) {
            done(Error(proto::INVALID_RESPONSE));
            return;
        }
        // Unlike the log for accepted requests, this line is written for failures too, with the
        // error's display code. The user number is captured by value, because the answer comes
        // later than the click.
        friends->GiveMeHeart(userNo, friendship, snsUserId, [userNo, done = std::move(done)](const Error& error) {
            engine::Debug::Log("friends: heart asked of " + std::to_string(userNo) + " " + error.DisplayCode());
            done(error);
        });
    };
    s.notifyOnSns = [login](std::int64_t userNo, const std::string& snsUserId) {
        social::FriendsManager* friends = FriendsOf(login);
        const GlobalMyInfo* me = MyInfo();
        // An extra message over the player's main network, beside the request sent by giveMeHeart.
        // It has no callback, so the popup can't wait for it or learn how it went, and without a
        // manager or a player it is silently left out.
        if (friends != nullptr && me != nullptr) friends->GiveMeHeartWithSNS(me->mainSns, userNo, snsUserId);
    };
    s.hasHighestStage = [] {
        // Two things can be missing: the service function itself and the value it returns. The
        // order of the test matters, as calling an empty std::function throws; the && keeps the
        // call from happening when none is set.
        const auto& highest = Global::Services().highestStageMainIndex;
        return highest && highest().has_value();
    };
    s.trackRequest = [](FriendshipType friendship, const std::string& snsUserId, bool multiple) {
        UlmeterWrapper& analytics = UlmeterWrapper::Inst();
        analytics.TrackSocialEvent(UlmeterWrapper::SocialActivity::REQUEST_HEART,
                                   static_cast<UlmeterWrapper::FriendshipType>(friendship), snsUserId, multiple);
        analytics.FlushEvents();
    };
    return s;
}

engine::GameObject* BuildFriendHeartRequestRow(engine::GameObject& parent) {
    engine::GameObject* row = Child(parent, "FriendHeartRequestCell");
    row->SetActive(false);
    auto* view = row->AddComponent<FriendHeartRequestSlotView>();
    view->profileIcon = ProfileIconOf(*row, "ProfileIcon");
    view->btnSendRequest = ButtonOf(*row, "BtnSendRequest");
    view->txtNickName = Label(*row, "TxtNickName", 28);
    view->txtSnsNickName = Label(*row, "TxtSnsNickName", 24);
    view->objZinnet = Child(*row, "ObjZinnet");
    view->objFacebook = Child(*row, "ObjFacebook");
    view->objHalvern = Child(*row, "ObjHalvern");
    return row;
}

engine::GameObject* BuildFriendHeartRequest(engine::Transform* parent, ClientLogin* login) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupFriendHeartRequest>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupFriendHeartRequest>();
    popup->exitButton = ButtonOf(*go, "BtnExit");
    popup->objEmpty = Child(*go, "ObjEmpty");
    auto* list = Child(*go, "Scroller")->AddComponent<RecyclingList>();
    list->viewportSize = PopupFriendHeartRequest::kCellSize * kRowsVisible;
    popup->scroller = list;
    popup->rowTemplate = BuildFriendHeartRequestRow(*go);
    popup->SetServices(FriendHeartRequestRootServices(login));
    go->SetActive(true);
    return go;
}

// ---- Social login ----


engine::GameObject* BuildFriendLoginSns(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupFriendLoginSns>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupFriendLoginSns>();
    popup->exitButton = ButtonOf(*go, "BtnExit");
    popup->btnZinnet = FriendLinkButtonOf<social::ZinnetButton>(*go, "BtnZinnet");
    popup->btnFacebook = FriendLinkButtonOf<social::FacebookButton>(*go, "BtnFacebook");
    // The two link buttons do the logging in themselves, so the popup needs just these two roles
    // and no login object, and its template is registered without one.
    popup->SetServices(FriendLoginSnsServices{.indicator = Roles().indicator, .account = Roles().account});
    go->SetActive(true);
    return go;
}

// ---- Heart confirmation ----

SendHeartServices SendHeartRootServices(ClientLogin* login) {
    SendHeartServices s{.indicator = Roles().indicator, .boxes = Roles().boxes};
    s.sendHeart = [login](std::int64_t userNo, std::function<void(const Error&)> done) {
        social::FriendsManager* friends = FriendsOf(login);
        if (friends == nullptr) {
            done(Error(proto::INVALID_RESPONSE));
            return;
        }
        // Logs the outcome in either case before passing it on. The confirmation popup decides
        // from the error whether it closes with OK, the result that OpenSendHeart turns into true
        // for its caller.
        friends->SendHeart(userNo, [userNo, done = std::move(done)](const Error& error) {
            engine::Debug::Log("friends: heart sent to " + std::to_string(userNo) + " " + error.DisplayCode());
            done(error);
        });
    };
    s.message = [](const std::string& nickname) {
        // The text is fetched when the message is needed, not when the services are made, so it
        // follows the language in use at that time. The nickname is filled into the translated
        // pattern.
        return FormatText(Localization::Inst().GetText(MS_FILE_TYPE::Popup_Friends, "Friend_SendHeartMessage").Text(),
                          nickname);
    };
    s.trackSent = [](FriendshipType friendship, const std::string& snsUserId, bool multiple) {
        UlmeterWrapper& analytics = UlmeterWrapper::Inst();
        analytics.TrackSocialEvent(UlmeterWrapper::SocialActivity::SEND_HEART,
                                   static_cast<UlmeterWrapper::FriendshipType>(friendship), snsUserId, multiple);
        analytics.FlushEvents();
    };
    s.notifyOnSns = [login](const std::string& snsUserId) {
        social::FriendsManager* friends = FriendsOf(login);
        const GlobalMyInfo* me = MyInfo();
        // Goes out in addition to sendHeart and reports nothing back, so a failure on the social
        // network can't undo or delay the heart itself.
        if (friends != nullptr && me != nullptr) friends->SendHeartWithSNS(me->mainSns, snsUserId);
    };
    return s;
}

engine::GameObject* BuildConfirmSendHeart(engine::Transform* parent, ClientLogin* login) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupConfirmSendHeart>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupConfirmSendHeart>();
    popup->exitButton = ButtonOf(*go, "BtnExit");
    popup->btnSendHeart = ButtonOf(*go, "BtnSendHeart");
    popup->txtMessage = Label(*go, "TxtMessage", 30);
    popup->SetServices(SendHeartRootServices(login));
    go->SetActive(true);
    return go;
}

// ---- Friend battle ----

// The background picture of the built-in or a held bundle; a held bundle's
// load is polled for as long as the popup waits for it.
void LoadFriendBattleBackground(std::function<void(std::optional<engine::Sprite>)> done) {
    constexpr const char* kBundle = "textures";
    constexpr const char* kAsset = "bg_friendsbattle_512";
    AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
    if (loader == nullptr) {
        done(std::nullopt);
        return;
    }
    // A built-in bundle is loaded on the spot. A bundle that is neither built in nor in the cache
    // gives no picture at all: the popup doesn't start a download just for its background. What is
    // left after this branch is a cached bundle, which is loaded over several frames below.
    if (loader->IsBuiltInAssetBundle(kBundle) || !AssetBundleCache::HasCache(kBundle)) {
        engine::Sprite sprite = loader->IsBuiltInAssetBundle(kBundle) ? loader->LoadAsset<engine::Sprite>(kAsset, kBundle)
                                                                      : engine::Sprite();
        // An empty sprite, from a failed load or an uncached bundle, is turned into an empty
        // optional, so the popup has one test for "no background".
        done(sprite ? std::optional<engine::Sprite>(std::move(sprite)) : std::nullopt);
        return;
    }
    // The coroutine takes what it needs as parameters by value and captures nothing. Parameters
    // are stored in the coroutine's frame, while captures would live in `poll`, which is gone when
    // this function returns and before the first frame has passed.
    auto poll = [](std::shared_ptr<AssetBundleRequestWrapper<engine::Sprite>> request,
                   std::function<void(std::optional<engine::Sprite>)> report) -> engine::Task {
        int frames = 0;
        bool running = request->keepWaiting();
        // Waits at most kBackgroundFrames frames. With a limit of 3 the counter is tested as 0, 1
        // and 2, which gives three waits, and the test with 3 ends the loop. The request is asked
        // again after each wait, so a picture that arrives in the last frame still counts.
        while (running && frames++ < PopupFriendBattle::kBackgroundFrames) {
            co_await engine::NextFrame();
            running = request->keepWaiting();
        }
        // `running` is still true here when the limit was reached first. Running out of frames and
        // a failed load give the same empty answer, so the popup always hears back and never waits
        // for its background forever.
        if (running || request->Error()) {
            report(std::nullopt);
        } else {
            report(request->Asset());
        }
    };
    engine::Engine::Instance().tasks().Start(poll(loader->LoadAssetAsync<engine::Sprite>(kAsset, kBundle), std::move(done)));
}

FriendBattleServices FriendBattleRootServices(ClientLogin* login) {
    FriendBattleServices s{.sounds = Roles().sounds, .texts = Roles().texts, .boxes = Roles().boxes};
    Global* root = Global::GetInstance();
    GlobalPlayInfo* play = root ? root->PlayInfo() : nullptr;
    GlobalMyInfo* me = MyInfo();
    // Without login, play info or player the popup still opens, with its sounds, texts and boxes,
    // but the battle functions and the state stay unset. The popup has to cope with that.
    if (login == nullptr || play == nullptr || me == nullptr) return s;
    // The popup gets a pointer to the live battle state and not a copy, so it sees changes made by
    // the session. The play info has to outlive the popup for this to hold.
    s.state = &play->fbState;
    // One request object is shared by the list, invite and cancel functions, so that a cancel
    // reaches the challenge that invite sent. It lives as long as one of these functions does, and
    // it works on the server connection, the player and the battle state passed in here.
    auto requests = std::make_shared<FriendBattleRequests>(login->server, *me, play->fbState, CurrentLinks);
    s.requestFriendList = [requests](std::function<void(const FriendBattleServices::FriendList&)> onList) {
        requests->RequestFriendList([onList = std::move(onList)](const FriendBattleRequests::FriendList& list) {
            engine::Debug::Log("friend battle: friends " + std::to_string(list.size()));
            onList(list);
        });
    };
    s.invite = [requests](const proto::ConnectedFriendData& friendData) {
        // Whether the challenge went out is returned to the popup, so that it goes into its
        // waiting state just for a challenge that was really sent. The log line follows the same
        // value.
        const bool sent = requests->Invite(friendData);
        if (sent) engine::Debug::Log("friend battle: challenged " + std::to_string(friendData.userno()));
        return sent;
    };
    s.cancel = [requests] {
        // The log line is written when Cancel reports that there was something to withdraw; a
        // cancel without a pending challenge leaves no trace.
        if (requests->Cancel()) engine::Debug::Log("friend battle: withdrawn");
    };
    s.prevLocation = [] {
        if (GlobalMyInfo* my = MyInfo()) my->PrevLocation();
    };
    s.picture = FriendPictureOf;
    s.loadBackground = LoadFriendBattleBackground;
    return s;
}

engine::GameObject* BuildFriendBattleRow(engine::GameObject& parent) {
    engine::GameObject* row = Child(parent, "FriendBattleCell");
    row->SetActive(false);
    row->GetComponent<engine::RectTransform>()->sizeDelta = {900.0f, kFriendBattleRowHeight};
    auto* view = row->AddComponent<FriendBattleSlotView>();
    // The sprites are named from 1 but stored from 0: sprDot[0] is "icon_friend_state_1" and
    // sprDot[2] is "icon_friend_state_3". Code that picks a dot by index must allow for that
    // shift.
    for (int i = 1; i <= 3; ++i) view->sprDot.push_back(engine::Sprite::Create("icon_friend_state_" + std::to_string(i)));
    view->imgDot = Child(*row, "ImgDot")->AddComponent<engine::Image>();
    engine::GameObject* card = Child(*row, "Profile");
    auto* profile = card->AddComponent<PuxmProfile>();
    profile->profileType = PuxmProfile::ProfileType::OtherInfo;
    profile->textUserName = Label(*card, "TextUserName", 28);
    profile->profileIcon = ProfileIconOf(*card, "ProfileIcon");
    view->profile = profile;
    view->textMmrPoint = Label(*row, "TextMmrPoint", 26);
    view->imgLeague = PictureWith<LeagueEmblem>(*row, "ImgLeague");
    view->btnMatch = ButtonOf(*row, "BtnMatch");
    return row;
}

engine::GameObject* BuildFriendBattle(engine::Transform* parent, ClientLogin* login) {
    engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupFriendBattle>(), parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupFriendBattle>();
    popup->exitButton = ButtonOf(*go, "BtnExit");
    // The background is an image on the popup's own object, so it lies behind the children. It
    // starts without a sprite, which the loadBackground service may deliver some frames later or
    // not at all.
    popup->imgBackground = go->AddComponent<engine::Image>();
    popup->imgLeague = PictureWith<LeagueEmblem>(*go, "ImgLeague");
    popup->goNoneProfile = Child(*go, "GoNoneProfile");
    popup->profileIcon = ProfileIconOf(*go, "ProfileIcon");
    popup->btnReload = ButtonOf(*go, "BtnReload");
    popup->btnCancel = ButtonOf(*go, "BtnCancel");
    popup->imgBackWait = Child(*go, "ImgBackWait");
    popup->imgBackMatch = Child(*go, "ImgBackMatch");
    popup->textNotice = Label(*go, "TextNotice", 28);
    popup->textWait = Label(*go, "TextWait", 28);
    engine::GameObject* listObject = Child(*go, "FriendBattleList");
    auto* list = listObject->AddComponent<FriendBattleList>();
    list->goNoFriend = Child(*listObject, "GoNoFriend");
    auto* scroller = Child(*listObject, "Scroller")->AddComponent<RecyclingList>();
    scroller->viewportSize = kFriendBattleRowHeight * kRowsVisible;
    list->scroller = scroller;
    // The row template hangs under the list's object, while the popup holds the list itself. The
    // row's height of 150 and the scroller's window of 750 come from the same constant.
    list->rowTemplate = BuildFriendBattleRow(*listObject);
    popup->friendBattleList = list;
    popup->SetServices(FriendBattleRootServices(login));
    go->SetActive(true);
    return go;
}

void AddFriendBattleRequestHooks(BrisaNetServices& net) {
    // Hands the session functions instead of popup types, so that the room code can ask about the
    // popups, open them and close them without knowing the user interface. Each function looks up
    // the popup manager at its call, so the hooks may be set before it exists.
    net.rooms.socialLinks = CurrentLinks;
    net.rooms.isFriendBattleRequestOpen = [] {
        PopupManager* stack = PopupManager::Inst();
        return stack != nullptr && stack->GetActivePopup<PopupFriendBattleReq>() != nullptr;
    };
    net.rooms.openFriendBattleRequest = [](const BrisaUser::FriendBattleInvitation& invitation) {
        PopupManager* stack = PopupManager::Inst();
        const std::string name = PopupNameOf<PopupFriendBattleReq>();
        if (stack == nullptr ||
            !engine::Engine::Instance().resources().HasTemplate(std::string(PopupManager::BuiltInPopupFolder) + name)) {
            // False tells the session that the challenge wasn't shown to the player, so it doesn't
            // wait for an answer from a popup that never opened. This covers a missing popup
            // manager as well as a template that isn't registered.
            return false;
        }
        PopupFriendBattleReq::Args args;
        args.thumbNail = invitation.thumbNail;
        args.friendUserNo = invitation.friendUserNo;
        args.strNickName = invitation.strNickName;
        args.friendshipType = invitation.friendshipType;
        args.snsUserId = invitation.snsUserId;
        args.badgeData = invitation.badgeData;
        stack->Open<PopupFriendBattleReq>(std::move(args), {}, true, POPUP_DEPTH::DEFAULT);
        return true;
    };
    net.rooms.isFriendBattlePopupOpen = [] {
        PopupManager* stack = PopupManager::Inst();
        return stack != nullptr && stack->GetActivePopup<PopupFriendBattle>() != nullptr;
    };
    // Reads the flag and clears it in the same step. The first call after a yes gives true and the
    // next gives false, so an old yes can't be counted for a later battle.
    net.rooms.takeAcceptedChallenge = [] { return std::exchange(gAcceptedChallenge, false); };
    net.rooms.closeFriendBattleRequest = [] {
        if (PopupManager* stack = PopupManager::Inst()) {
            // Closed with CANCEL, so code that looks at the result can tell this from an answer
            // the player gave. It is for a request that ends from the session's side.
            stack->Close(PopupNameOf<PopupFriendBattleReq>(), POPUP_RESULT_ID::CANCEL);
        }
    };
}

void AddInviteTokenPopupDoor(GlobalFriend::Services& friends) {
    // Lets the store find out whether an invitation is already on screen before it opens another.
    // The check looks for the popup's type and not for a certain user, so an invitation from
    // anyone counts.
    friends.isInvitePopupOpen = [] {
        PopupManager* stack = PopupManager::Inst();
        return stack != nullptr && stack->GetActivePopup<PopupInviteTokenFriendRequest>() != nullptr;
    };
    friends.openInvitePopup = [](std::int64_t userNo, const std::string& nickname, const std::string& thumbnail, int depth) {
        PopupManager* stack = PopupManager::Inst();
        if (!stack) return;
        PopupInviteTokenFriendRequest::Args args;
        args.UserNo = userNo;
        args.Nickname = nickname;
        args.Thumbnail = thumbnail;
        // The depth comes in as a plain int, which keeps the popup's enum out of the store's
        // interface. The cast checks nothing, so the caller has to pass a value that is a valid
        // POPUP_DEPTH.
        stack->Open<PopupInviteTokenFriendRequest>(std::move(args), {}, false, static_cast<POPUP_DEPTH>(depth));
    };
}

MultiRankingServices MultiRankingRootServices(ClientLogin* login) {
    MultiRankingServices s{
        .sounds = Roles().sounds, .indicator = Roles().indicator, .player = Roles().player, .boxes = Roles().boxes};
    // Makes both load functions from one body, with the board chosen by the flag. The ranking
    // manager is looked up at each load, so a manager missing at the first try can be there at the
    // next. The callback drops the manager's number argument, which the popup's OnBoard has no
    // place for; the board is passed on as a pointer and may be null.
    auto load = [login](bool global) {
        return [login, global](MultiRankingServices::OnBoard done) {
            social::RankingManager* ranking = login != nullptr ? login->rankingManager.get() : nullptr;
            if (ranking == nullptr) {
                done(Error(proto::INVALID_RESPONSE), nullptr);
                return;
            }
            auto onBoard = [done = std::move(done)](const Error& error, std::int32_t,
                                                    const social::RankMap<social::MultiUserRankInfo>* board) {
                done(error, board);
            };
            if (global) {
                ranking->LoadGlobalLeaderboard(std::move(onBoard));
            } else {
                ranking->LoadRegionLeaderboard(std::move(onBoard));
            }
        };
    };
    s.loadGlobal = load(true);
    s.loadRegion = load(false);
    return s;
}

// Open to other code so that the ranking popup can be registered with services from elsewhere. The
// factory is stored in the template and called at each build, so it must stay callable as long as
// the template is registered.
void RegisterMultiRankingPopupTemplate(engine::Resources& resources, std::function<MultiRankingServices()> services) {
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupMultiRanking>(),
                               [services = std::move(services)](engine::Transform* parent) {
                                   return BuildMultiRanking(parent, services);
                               });
}

// Registers the popups of this file under the built-in folder plus the name from PopupNameOf, the
// same key that the HasTemplate checks above ask for. The stored functions keep the plain `login`
// pointer, so it must stay valid as long as the templates can be used; it may be null, and then
// the requests that need it answer with an error or do nothing.
void RegisterFriendPopupTemplates(engine::Resources& resources, ClientLogin* login) {
    RegisterMultiRankingPopupTemplate(resources, [login] { return MultiRankingRootServices(login); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupFriendBattleReq>(),
                               [login](engine::Transform* parent) {
                                   return BuildFriendBattleReq(parent, [login] { return FriendBattleReqRootServices(login); });
                               });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupFriendBattle>(),
                               [login](engine::Transform* parent) { return BuildFriendBattle(parent, login); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupFriendHeartRequest>(),
                               [login](engine::Transform* parent) { return BuildFriendHeartRequest(parent, login); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupFriendLoginSns>(),
                               [](engine::Transform* parent) { return BuildFriendLoginSns(parent); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupConfirmSendHeart>(),
                               [login](engine::Transform* parent) { return BuildConfirmSendHeart(parent, login); });
    // Needs no login object, so the services function is passed directly as the factory. It is
    // still called at each build, like the lambdas of the other templates.
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupLeagueInfo>(),
                               [](engine::Transform* parent) { return BuildLeagueInfo(parent, LeagueInfoRootServices); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupFriendReceivedList>(),
                               [login](engine::Transform* parent) { return BuildFriendReceivedList(parent, login); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupFriendSuggestedList>(),
                               [login](engine::Transform* parent) { return BuildFriendSuggestedList(parent, login); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupFriendSuggestedRequest>(),
                               [login](engine::Transform* parent) { return BuildFriendSuggestedRequest(parent, login); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupInviteTokenFriendRequest>(),
                               [login](engine::Transform* parent) { return BuildInviteTokenFriendRequest(parent, login); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupFriendRankingList>(),
                               [](engine::Transform* parent) { return BuildFriendRankingListPopup(parent); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupFriend>(),
                               [login](engine::Transform* parent) { return BuildPopupFriend(parent, login); });
    resources.RegisterTemplate(std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupUserProfile>(),
                               [login](engine::Transform* parent) {
                                   return BuildUserProfile(parent, [login] { return UserProfileRootServices(login); });
                               });
}

}  // namespace tavor
