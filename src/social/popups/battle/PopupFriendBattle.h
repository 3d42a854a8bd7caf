#pragma once
// The challenging player's side of a friend battle: the connected friends
// (asked for whenever the battle state is None), a challenge to one of them
// (the state becomes MatchingWait, the player's location the matchmaking
// one, the stack's input blocker up for a second), and its withdrawal by the
// cancel or exit button. The battle state is shared with every row and with
// the session's outcome handler, which sets it back to None.
//
// The background picture is loaded before the popup shows, for a bounded
// number of frames; a picture that never comes shows the error box and the
// popup opens without it.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "User.pb.h"
#include "app/Error.h"
#include "app/play/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Boxes.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/RecyclingList.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "versus/league/LeagueEmblem.h"
#include "versus/lobby/PuxmProfile.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct FriendBattleServices {
    using FriendList = std::vector<proto::ConnectedFriendData>;
    using Picture = std::function<std::string(const std::string& friendshipType, const std::string& snsUserId,
                                              const std::string& thumbnail)>;

    // Roles first; the hooks start empty, so a designated initializer
    // names only the roles.
    Sounds& sounds;
    // "Multi_BattleApplying" of "Popup_Multi", `{0}` the friend's nickname.
    Texts& texts;
    // The error box of a failed challenge.
    Boxes& boxes;
    // ---- Required ----
    // The shared battle state; must outlive the popup.
    engine::ReactiveProperty<FRIEND_BATTLE_STATE>* state = nullptr;
    // Asks for the connected friends; `onList` gets a good reply's list.
    std::function<void(std::function<void(const FriendList&)> onList)> requestFriendList{};
    // Sends the challenge (the state becomes MatchingWait); false: not sent.
    std::function<bool(const proto::ConnectedFriendData& friendData)> invite{};
    // Withdraws the waiting challenge (the state becomes None).
    std::function<void()> cancel{};
    // The player's location recomputed from the scene and the open popups.
    std::function<void()> prevLocation{};
    Picture picture{};
    // Starts the background picture's load; `done` gets it, or none.
    std::function<void(std::function<void(std::optional<engine::Sprite>)> done)> loadBackground{};

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("state", state)
            .Need("requestFriendList", requestFriendList)
            .Need("invite", invite)
            .Need("cancel", cancel)
            .Need("prevLocation", prevLocation)
            .Need("picture", picture)
            .Need("loadBackground", loadBackground);
    }
};

// One connected friend: the versus card, points, league, availability dot
// and the match button, shown only while no challenge waits and enabled
// only for a friend who can take one.
class FriendBattleSlotView : public MonoBehaviourUI {
public:
    using MatchHandler = std::function<void(const proto::ConnectedFriendData&)>;
    static constexpr std::int32_t kNameShown = 9;

    std::vector<engine::Sprite> sprDot;
    engine::Ref<engine::Image> imgDot;
    engine::Ref<PuxmProfile> profile;
    engine::Ref<engine::Text> textMmrPoint;
    engine::Ref<LeagueEmblem> imgLeague;
    engine::Ref<engine::Button> btnMatch;

    FriendBattleSlotView() = default;
    FriendBattleSlotView(const FriendBattleSlotView& other);

    // `state` and `picture` come from the owning popup.
    void SetSlotView(const proto::ConnectedFriendData* data, MatchHandler onMatch,
                     engine::ReactiveProperty<FRIEND_BATTLE_STATE>* state, const FriendBattleServices::Picture& picture);
    const proto::ConnectedFriendData& Data() const { return _friendData; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnMatch();

    MatchHandler _onClickFriendMatch;
    proto::ConnectedFriendData _friendData;
    engine::Subscription _button;
    engine::Subscription _stateWatch;
};

class PopupFriendBattle;

class FriendBattleList : public MonoBehaviourUI, public IRecyclingListSource {
public:
    engine::Ref<engine::GameObject> goNoFriend;
    engine::Ref<engine::GameObject> rowTemplate;
    engine::Ref<RecyclingList> scroller;

    FriendBattleList() = default;
    FriendBattleList(const FriendBattleList& other);

    void InitFriendBattleList(PopupFriendBattle* popup);
    void SetData(const std::vector<proto::ConnectedFriendData>& list, bool force);
    const std::vector<proto::ConnectedFriendData>& Rows() const { return _slistConnectdFriendData; }

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::vector<proto::ConnectedFriendData> _slistConnectdFriendData;
    engine::Ref<PopupFriendBattle> _popupFB;
};

class PopupFriendBattle : public PopupBase, public HookOwner {
public:
    // Frames the background load may take before the error box.
    static constexpr int kBackgroundFrames = 300;

    engine::Ref<LeagueEmblem> imgLeague;
    engine::Ref<engine::GameObject> goNoneProfile;
    engine::Ref<ProfileIcon> profileIcon;
    engine::Ref<engine::Button> btnReload;
    engine::Ref<engine::Button> btnCancel;
    engine::Ref<FriendBattleList> friendBattleList;
    engine::Ref<engine::GameObject> imgBackWait;
    engine::Ref<engine::GameObject> imgBackMatch;
    engine::Ref<engine::Image> imgBackground;
    engine::Ref<engine::Text> textNotice;
    engine::Ref<engine::Text> textWait;

    PopupFriendBattle() = default;
    PopupFriendBattle(const PopupFriendBattle& other);

    void SetServices(FriendBattleServices services) { _services.emplace(std::move(services)); }
    // The installed services, or null.
    const FriendBattleServices* Services() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "PopupFriendBattle"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    engine::Task OnInit(const PopupParam& param) override;
    void OnShow(const PopupParam& param) override;
    void OnExitButtonClicked() override;
    void OnClick_Match(const proto::ConnectedFriendData& friendData);

    std::int64_t SendFriendUserNo() const { return _sendFriendUserNo; }
    const std::vector<proto::ConnectedFriendData>& ConnectedFriends() const { return _listConnectedFriend; }
    bool HasBackground() const { return _background.has_value(); }

protected:
    void OnAwake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void InitFriendBattle();
    void OnState(FRIEND_BATTLE_STATE state);
    void ShowLayout(bool waiting);
    void SendFriendListReq();
    void OnCancel();
    engine::Task CoLoadBg();
    engine::Task CoWaitForBlocker();

    std::optional<FriendBattleServices> _services;
    std::vector<proto::ConnectedFriendData> _listConnectedFriend;
    std::int64_t _sendFriendUserNo = 0;
    std::optional<engine::Sprite> _background;
    engine::Subscription _disposeFbState;
    bool _watchPending = false;
    std::vector<engine::Subscription> _buttons;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
