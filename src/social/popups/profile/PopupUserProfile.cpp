/*
 * Loads one player's profile through the installed hooks and paints it into a popup whose buttons
 * send a heart or remove the friend. OnShow blanks the view and SetData starts the request; the
 * reply passes through OnResponseLoadProfile to RefreshUI, which fills the labels and the badge
 * list that the recycling list reads back through the cell callbacks. Asynchronous callbacks hold
 * a weak pointer to _alive or an engine Ref and test it before touching the popup. _targetUserNo
 * has to be set before RefreshUI, because the choice between own and other profile compares
 * against it.
 */
#include "social/popups/profile/PopupUserProfile.h"

#include <algorithm>

#include "Result.pb.h"
#include "engine/render/Layers.h"
#include "foundation/values/TextFormat.h"
#include "social/popups/PopupTexts.h"

namespace tavor {

namespace {

namespace wire = com::ostrum::brisa::kvend::common::model::protocol;

// A button the template leaves unset is skipped, so callers need no check of their own.
void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) MonoBehaviourUI::SetObjectActive(&b->gameObject(), shown);
}

// Converts by number, so both enums have to keep matching values; renumbering one alone would hand
// the wrong friendship type to the heart confirmation.
FriendshipType TypeOf(ProfileConnection c) { return static_cast<FriendshipType>(static_cast<std::int32_t>(c)); }

}  // namespace

// Upper limits are exclusive: 59 seconds still counts as connecting, 60 seconds as recent, exactly
// 24 hours as 1 day and exactly 7 days as the last case. A negative time, from clocks that
// disagree, falls into the first case.
LastAccessText LastAccessTextOf(std::chrono::seconds elapsed) {
    using namespace std::chrono;
    if (elapsed < minutes(1)) return {"Friend_LastAccessTime_Connecting", std::nullopt};
    if (elapsed < hours(24)) return {"Friend_LastAccessTime_Recently", std::nullopt};
    // Whole days, rounded down: 50 hours give 50 / 24 = 2. The two limits around this line keep
    // the result between 1 and 6.
    if (elapsed < hours(24 * 7)) return {"Friend_LastAccessTime_Days", duration_cast<hours>(elapsed).count() / 24};
    return {"Friend_LastAccessTime_ThanDays", 7};
}

// The friendships hook is not named here; SetSnsInfo copes without it by showing no social name
// and the game picture.
void UserProfileServices::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("loadProfile", loadProfile)
        .Need("unfriend", unfriend)
        .Need("removeFriendLocal", removeFriendLocal)
        .Need("setHeartCooldown", setHeartCooldown)
        .Need("openSendHeart", openSendHeart);
}

// ---- Badge rows ----

void ProfileBadgeRowView::OnCopied(const engine::CopyMap& map) {
    // The copy constructor takes over the source's references as they are; passing them through
    // the copy map lets the new row work on its own icons and buttons.
    MonoBehaviourUI::OnCopied(map);
    RemapAll(map, icons);
    RemapAll(map, buttons);
}

// Runs again whenever the list reuses a row, so it sets every icon it has, not just those with a
// badge: with three icons and two badges the third is hidden. Badges beyond the number of icons
// are ignored.
void ProfileBadgeRowView::SetData(const std::vector<proto::UserBadgeData>& badges,
                                  std::function<void(proto::BadgeType)> onPress) {
    // Earlier press subscriptions go first, otherwise a reused row would still answer for the
    // badge it showed before.
    _presses.clear();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        BadgeIcon* icon = icons[i].Get();
        if (!icon) continue;
        const bool shown = i < badges.size();
        SetObjectActive(&icon->gameObject(), shown);
        if (shown) icon->SetIcon(&badges[i]);
        if (i < buttons.size()) {
            if (engine::Button* button = buttons[i].Get()) {
                if (shown && onPress) {
                    // The type is copied out because the caller's vector may be gone by the time
                    // the button is pressed.
                    const proto::BadgeType type = badges[i].badgetype();
                    _presses.push_back(button->onClick.Subscribe([onPress, type] { onPress(type); }));
                }
            }
        }
    }
}

// ---- The popup ----

PopupUserProfile::PopupUserProfile(const PopupUserProfile& other)
    : PopupBase(other),
      IRecyclingListSource(other),
      HookOwner(other),
      profileIcon(other.profileIcon),
      txtNickname(other.txtNickname),
      txtSnsNickname(other.txtSnsNickname),
      imgIconSns(other.imgIconSns),
      txtLastAccess(other.txtLastAccess),
      txtTotalStar(other.txtTotalStar),
      txtStage(other.txtStage),
      txtMmrPoints(other.txtMmrPoints),
      txtHighestMmrPoints(other.txtHighestMmrPoints),
      txtLeagueGrade(other.txtLeagueGrade),
      txtStreakWins(other.txtStreakWins),
      txtLastSeasonMmr(other.txtLastSeasonMmr),
      btnSendHeart(other.btnSendHeart),
      btnRemoveFriend(other.btnRemoveFriend),
      badgeScroller(other.badgeScroller),
      badgeRowTemplate(other.badgeRowTemplate),
      txtEmptyBadge(other.txtEmptyBadge),
      _services(other._services) {}

// Each template reference needs an entry both here and in the copy constructor; one forgotten here
// would keep pointing at the source's object. Request state, subscriptions and _alive are not
// copied, so a copy starts with its own lifetime token.
void PopupUserProfile::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    profileIcon = Remap(map, profileIcon);
    txtNickname = Remap(map, txtNickname);
    txtSnsNickname = Remap(map, txtSnsNickname);
    RemapAll(map, imgIconSns);
    txtLastAccess = Remap(map, txtLastAccess);
    txtTotalStar = Remap(map, txtTotalStar);
    txtStage = Remap(map, txtStage);
    txtMmrPoints = Remap(map, txtMmrPoints);
    txtHighestMmrPoints = Remap(map, txtHighestMmrPoints);
    txtLeagueGrade = Remap(map, txtLeagueGrade);
    txtStreakWins = Remap(map, txtStreakWins);
    txtLastSeasonMmr = Remap(map, txtLastSeasonMmr);
    btnSendHeart = Remap(map, btnSendHeart);
    btnRemoveFriend = Remap(map, btnRemoveFriend);
    badgeScroller = Remap(map, badgeScroller);
    badgeRowTemplate = Remap(map, badgeRowTemplate);
    txtEmptyBadge = Remap(map, txtEmptyBadge);
}

// The handlers capture a bare this, which holds because _buttons is a member and its subscriptions
// end with the popup.
void PopupUserProfile::OnAwake() {
    if (RecyclingList* list = badgeScroller.Get()) list->SetDelegate(this);
    if (engine::Button* heart = btnSendHeart.Get()) _buttons.push_back(heart->onClick.Subscribe([this] { OnClickSendHeart(); }));
    if (engine::Button* remove = btnRemoveFriend.Get())
        _buttons.push_back(remove->onClick.Subscribe([this] { OnClickRemoveFriend(); }));
}

// Without services this answers false, so the profile is treated as another player's.
bool PopupUserProfile::IsMine() const {
    return _services && _targetUserNo == _services->player.UserNo();
}

// A parameter that is not an Args leads to user number 0, which still goes through the normal
// request and its error handling.
void PopupUserProfile::OnShow(const PopupParam& param) {
    ResetView();
    const Args* args = ParamAs<Args>(param);
    SetData(args ? args->UserNo : 0);
}

// Clears what an earlier showing left behind, so that no other player's data is visible while the
// request runs.
void PopupUserProfile::ResetView() {
    if (ProfileIcon* icon = profileIcon.Get()) icon->SetEmpty();
    for (const auto* label : {&txtNickname, &txtSnsNickname, &txtLastAccess, &txtTotalStar, &txtStage, &txtMmrPoints,
                              &txtHighestMmrPoints, &txtLeagueGrade, &txtStreakWins, &txtLastSeasonMmr}) {
        SetTextOf(*label, "");
    }
    for (const auto& mark : imgIconSns) SetObjectActive(mark, false);
    ShowButton(btnSendHeart, false);
    ShowButton(btnRemoveFriend, false);
    // Cleared before the reload below, because the list takes its row count from this vector.
    _badgeList.clear();
    SetObjectActive(txtEmptyBadge, true);
    if (RecyclingList* list = badgeScroller.Get()) list->ReloadData(false);
}

void PopupUserProfile::SetData(std::int64_t userNo) {
    IsReservedChangedUI = false;
    _targetUserNo = userNo;
    WatchRelogin();
    if (_services) _services->indicator.Show(INDICATOR_TYPE::MINI);
    // Has to be reset before the request starts: done can run at once, as in the branch without a
    // hook, and sets the flag to true.
    _bReceivedProfileRequest = false;
    // The popup holds the only shared pointer to this token, so the weak one expires with the
    // popup and the captured this is not used afterwards.
    std::weak_ptr<bool> alive = _alive;
    auto done = [this, alive](const Error& error, const std::optional<ProfileInfo>& profile) {
        if (alive.expired()) return;
        OnResponseLoadProfile(error, profile);
    };
    if (_services && _services->loadProfile) {
        _services->loadProfile(userNo, done);
    } else {
        // A missing loader takes the same path as a failed reply: indicator hidden, error box,
        // close with CANCEL.
        done(Error(wire::INVALID_RESPONSE), std::nullopt);
    }
}

void PopupUserProfile::WatchRelogin() {
    // Ends the watch of an earlier SetData, so one re-login cannot open several error boxes.
    _reloginWatch.Dispose();
    if (!_services) return;
    const engine::Ref<PopupUserProfile> self(this);
    _reloginWatch = _services->connection.Relogin().SubscribeChanges([self](bool reloggedIn) {
        PopupUserProfile* popup = self.Get();
        // Once the reply has arrived the popup has its data, and a later re-login changes nothing.
        if (!popup || !reloggedIn || popup->_bReceivedProfileRequest) return;
        if (!popup->_services) return;
        popup->_services->boxes.OpenErrorBox(Error(wire::NETWORK_ERROR), [self](POPUP_RESULT_ID closed) {
            if (closed == POPUP_RESULT_ID::NONE) return;
            // Resolved anew, since the popup may have gone while the error box was open.
            if (PopupUserProfile* still = self.Get()) still->Close(POPUP_RESULT_ID::FORCE);
        });
    });
}

// Hides the indicator before looking at the result, so that it goes away on failure too. A reply
// with no error code but also no profile counts as a failure and is reported as INVALID_RESPONSE.
void PopupUserProfile::OnResponseLoadProfile(const Error& error, const std::optional<ProfileInfo>& profile) {
    if (_services) _services->indicator.Hide();
    _bReceivedProfileRequest = true;
    if (error.Type() != wire::NONE || !profile) {
        if (_services) _services->boxes.OpenErrorBox(error.Type() != wire::NONE ? error : Error(wire::INVALID_RESPONSE));
        Close(POPUP_RESULT_ID::CANCEL);
        return;
    }
    RefreshUI(*profile);
}

// Expects _targetUserNo to belong to this profile, since IsMine decides which half of the view is
// filled.
void PopupUserProfile::RefreshUI(const ProfileInfo& profile) {
    _targetNickname = profile.nickname;
    const bool mine = IsMine();
    if (ProfileIcon* icon = profileIcon.Get()) {
        icon->SetDefaultUI(mine);
        icon->SetBadge(profile.badge ? &*profile.badge : nullptr);
    }
    SetTextOf(txtNickname, profile.nickname);
    // The player's own picture comes from the live player data rather than the reply. SetSnsInfo
    // is skipped, so after OnShow the network marks and social name stay hidden and empty.
    if (mine) {
        SetTextOf(txtLastAccess, "");
        if (ProfileIcon* icon = profileIcon.Get()) {
            icon->SetGameCharacterThumbnail(_services ? _services->player.Thumbnail() : profile.thumbnail);
        }
        ShowButton(btnSendHeart, false);
        ShowButton(btnRemoveFriend, false);
        SetObjectActive(txtLastAccess.Get() ? &txtLastAccess->gameObject() : nullptr, false);
    } else {
        SetLastAccessTime(profile.lastAccessTime);
        SetSnsInfo(profile);
    }
    SetTextOf(txtTotalStar, std::to_string(profile.totalStars));
    SetTextOf(txtStage, std::to_string(profile.currentStage));
    SetTextOf(txtMmrPoints, std::to_string(profile.mmrPoints));
    SetTextOf(txtHighestMmrPoints, std::to_string(profile.highestMmrPoints));
    SetTextOf(txtLeagueGrade, std::to_string(profile.leagueGrade));
    SetTextOf(txtStreakWins, std::to_string(profile.mostMultiModeStreakWins));
    SetTextOf(txtLastSeasonMmr, std::to_string(profile.lastSeasonMmrPoint));
    // A heart still cooling down leaves the button visible but disabled. Setting it on each
    // refresh also undoes the disabling done after a heart sent in an earlier showing.
    if (engine::Button* heart = btnSendHeart.Get()) heart->interactable = !profile.isCooldownSendingHeart;
    if (engine::Button* remove = btnRemoveFriend.Get()) remove->interactable = true;
    _zinnetUserId = profile.zinnetId;
    _badgeList.clear();
    for (const proto::UserBadgeData& badge : profile.ownedBadges) {
        // Entries with the default badge type are left out, so they neither take up a cell nor
        // keep the empty text hidden.
        if (badge.badgetype() == proto::BadgeType{}) continue;
        // The flags are cleared on a copy, which leaves the caller's profile as it was.
        proto::UserBadgeData shown = badge;
        shown.set_isequip(false);
        shown.set_isnew(false);
        _badgeList.push_back(std::move(shown));
    }
    SetObjectActive(txtEmptyBadge, _badgeList.empty());
    if (RecyclingList* list = badgeScroller.Get()) list->ReloadData(false);
}

// Chooses one connection to present: the player's main network first, then the other network, then
// the game. With Zinnet first and a target linked to Facebook and Game, Zinnet is skipped,
// Facebook supplies mark, name and picture, and the loop returns before Game.
void PopupUserProfile::SetSnsInfo(const ProfileInfo& profile) {
    SetTextOf(txtSnsNickname, "");
    _isMultipleFriendship = false;
    const bool social = profile.HasConnection(ProfileConnection::Zinnet) || profile.HasConnection(ProfileConnection::Facebook);
    if (engine::Text* label = txtLastAccess.Get()) SetObjectActive(&label->gameObject(), true);
    ShowButton(btnSendHeart, true);
    // Friends through a linked social network cannot be removed here.
    ShowButton(btnRemoveFriend, !social);
    for (const auto& mark : imgIconSns) SetObjectActive(mark, false);
    ProfileIcon* icon = profileIcon.Get();
    if (profile.connections.empty()) {
        if (icon) icon->SetGameCharacterThumbnail(profile.thumbnail);
        return;
    }
    // Counts every connection, Game included, so Facebook plus Game already makes this true
    // although just one of them is shown.
    _isMultipleFriendship = profile.connections.size() >= 2;
    const bool facebookFirst = _services && _services->account.MainSnsIs(SnsType::FACEBOOK);
    const ProfileConnection order[] = {
        facebookFirst ? ProfileConnection::Facebook : ProfileConnection::Zinnet,
        facebookFirst ? ProfileConnection::Zinnet : ProfileConnection::Facebook, ProfileConnection::Game};
    for (const ProfileConnection c : order) {
        if (!profile.HasConnection(c)) continue;
        _friendshipType = TypeOf(c);
        if (c == ProfileConnection::Game) {
            if (icon) icon->SetGameCharacterThumbnail(profile.thumbnail);
            ShowButton(btnRemoveFriend, true);
            return;
        }
        const std::size_t markIndex = c == ProfileConnection::Zinnet ? 0 : 1;
        // The bounds check allows a template with fewer marks than networks.
        if (markIndex < imgIconSns.size()) SetObjectActive(imgIconSns[markIndex], true);
        const social::ProfileFriendships known =
            _services && _services->friendships ? _services->friendships(profile) : social::ProfileFriendships{};
        const auto found = known.friendshipInfos.find(_friendshipType);
        const auto [name, url] =
            found != known.friendshipInfos.end() ? found->second : std::pair<std::string, std::string>{};
        SetTextOf(txtSnsNickname, name);
        if (icon) {
            // Without a known picture address the game character stands in, so the icon does not
            // stay empty.
            if (!url.empty()) {
                icon->SetSnsProfileThumbnail(url);
            } else {
                icon->SetGameCharacterThumbnail(profile.thumbnail);
            }
        }
        return;
    }
}

// The label is emptied when any ingredient is missing: the text itself, the services, the server
// time or a usable elapsed time.
void PopupUserProfile::SetLastAccessTime(const std::string& text) {
    if (text.empty() || !_services) {
        SetTextOf(txtLastAccess, "");
        return;
    }
    const std::optional<ServerTime> now = _services->clock.ServerNow();
    if (!now) {
        SetTextOf(txtLastAccess, "");
        return;
    }
    // LastAccessElapsed takes a whole profile, so a blank one carries just the time text.
    ProfileInfo probe;
    probe.lastAccessTime = text;
    const std::optional<std::chrono::seconds> elapsed =
        LastAccessElapsed(probe, *now, _services->clock.LocalUtcOffset());
    if (!elapsed) {
        SetTextOf(txtLastAccess, "");
        return;
    }
    const LastAccessText chosen = LastAccessTextOf(*elapsed);
    const std::string shown = _services->texts.Text(MS_FILE_TYPE::Popup_Friends, chosen.key);
    // Texts without an argument are shown unformatted. For 75 hours the argument is 75 / 24 = 3,
    // which FormatText puts into the day text.
    SetTextOf(txtLastAccess, chosen.argument ? FormatText(shown, *chosen.argument) : shown);
}

void PopupUserProfile::OnClickSendHeart() {
    if (_services) _services->sounds.Effect("SOUND_COMMON.Click_1");
    if (!_services || !_services->openSendHeart) return;
    std::weak_ptr<bool> alive = _alive;
    // Kept by value, so the cooldown is stored for the player the heart went to, even if
    // _targetUserNo changes while the confirmation is open.
    const std::int64_t target = _targetUserNo;
    _services->openSendHeart(_targetUserNo, _targetNickname, _friendshipType, _zinnetUserId, _isMultipleFriendship,
                            [this, alive, target](bool ok) {
                                // A cancelled confirmation leaves the button enabled and starts no
                                // cooldown.
                                if (alive.expired() || !ok) return;
                                if (engine::Button* heart = btnSendHeart.Get()) heart->interactable = false;
                                if (_services && _services->setHeartCooldown) _services->setHeartCooldown(target);
                            });
}

// The indicator stays up from the click until the reply. On an error the popup remains open, so
// the removal can be tried again.
void PopupUserProfile::OnClickRemoveFriend() {
    if (_services) _services->sounds.Effect("SOUND_COMMON.Click_1");
    if (!_services || !_services->unfriend) return;
    _services->indicator.Show(INDICATOR_TYPE::MINI);
    std::weak_ptr<bool> alive = _alive;
    const std::int64_t target = _targetUserNo;
    _services->unfriend(target, [this, alive, target](const Error& error) {
        if (alive.expired()) return;
        if (_services) _services->indicator.Hide();
        if (error.Type() != wire::NONE) {
            if (_services) _services->boxes.OpenErrorBox(error);
            return;
        }
        if (_services && _services->removeFriendLocal) _services->removeFriendLocal(target);
        // The local removal and this flag come before Close, so code that runs on closing already
        // finds both done.
        IsReservedChangedUI = true;
        Close(POPUP_RESULT_ID::OK);
    });
}

int PopupUserProfile::GetNumberOfCells(RecyclingList&) {
    // Rounds up to whole rows: 7 badges give (7 + 2) / 3 = 3 rows, and an empty list gives 0.
    return static_cast<int>((_badgeList.size() + Column - 1) / Column);
}

float PopupUserProfile::GetCellViewSize(RecyclingList&, int) { return kBadgeRowHeight; }

engine::GameObject* PopupUserProfile::GetCellView(RecyclingList& list, int dataIndex, int) {
    const engine::GameObject* prefab = badgeRowTemplate.Get();
    if (!prefab) return nullptr;
    engine::GameObject* view = list.GetCellView(*prefab);
    view->SetName("Cell" + std::to_string(dataIndex));
    view->SetLayer(engine::LayerMask::NameToLayer("UI"));
    // Row 2 starts at badge 6; with 7 badges the loop below stops after that one, and the row view
    // hides its remaining icons.
    const auto first = static_cast<std::size_t>(dataIndex) * Column;
    std::vector<proto::UserBadgeData> row;
    for (std::size_t i = first; i < first + Column && i < _badgeList.size(); ++i) row.push_back(_badgeList[i]);
    // The empty handler means that badges in this popup do not react to presses.
    if (auto* rowView = view->GetComponent<ProfileBadgeRowView>()) rowView->SetData(row, {});
    return view;
}

}  // namespace tavor
