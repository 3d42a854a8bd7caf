#pragma once
// The friends leaderboard inside the friends screens: the single-player board
// (stars and stage, a heart on each friend's row) or the versus board (league
// points and emblem), switched by two tabs. The host fetches the boards and
// hands them over with SetData; only the next page of the single-player board
// is fetched here, when the player pulls past the end.
//
// Threading: main thread only. The 200 ms jump timer and the answers run on
// the main thread; an answer that comes after the list is gone is dropped.
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/Error.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Account.h"
#include "roles/BusyIndicator.h"
#include "roles/PlayerData.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "social/popups/ranking/RankingNumber.h"
#include "social/ranking/RankInfo.h"
#include "ui/widgets/RecyclingList.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "versus/league/LeagueEmblem.h"

namespace tavor {

enum class ERankingMode : std::int32_t { Single = 0, Multi = 1 };

// The heart confirmation of a friend; `done` gets true when it closed with OK
// (the heart was sent).
using OpenSendHeartFn = std::function<void(std::int64_t userNo, const std::string& nickname, FriendshipType friendship,
                                           const std::string& snsUserId, bool multiple, std::function<void(bool ok)> done)>;

struct FriendRankingListServices {
    // Roles first; the hooks start empty, so a designated initializer
    // names only the roles.
    Sounds& sounds;
    BusyIndicator& indicator;
    // The "Popup_Friends" texts.
    Texts& texts;
    // The player's number and picture (live values).
    PlayerData& player;
    // An under-age account that needs a guardian's consent gets no
    // social-login invitation.
    Account& account;
    OpenSendHeartFn openSendHeart{};
    // The friend store marks the friend's heart as sent.
    std::function<void(std::int64_t userNo)> setHeartCooldown{};
    // The player profile popup (dimmed, depth 20).
    std::function<void(std::int64_t userNo)> openProfile{};
    // ---- The single-player board's pages (the friend store) ----
    std::function<bool()> singleBoardReceivedAll{};
    std::function<void(std::function<void(const Error& error)> done)> requestNextSingle{};
    std::function<std::vector<social::SingleFriendRankInfo>()> singleBoard{};
    // ---- Optional ----
    // The social-login invitation (dimmed, depth 20).
    std::function<void()> openLoginSns{};

    void DeclareRequired(RequiredHooks& hooks) const;
};

// Social names are cut to this many 16-bit units (then "...").
inline constexpr std::int32_t kFriendSnsNameShown = 9;

class FriendRankingSlotView : public MonoBehaviourUI {
public:
    FriendRankingSlotView() = default;
    FriendRankingSlotView(const FriendRankingSlotView& other);

    engine::Ref<engine::GameObject> imgBackMe;
    engine::Ref<ProfileIcon> icon;
    engine::Ref<engine::Text> txtNickname;
    engine::Ref<RankingNumber> rankingNumber;
    engine::Ref<engine::Text> txtSnsNickname;
    // Index 0 the messenger, 1 Facebook.
    std::vector<engine::Ref<engine::GameObject>> imgIconSns;
    engine::Color myRankColor = engine::Color::white();
    engine::Color defaultRankColor = engine::Color::black();
    engine::Color myStarColor = engine::Color::white();
    engine::Color defaultStarColor = engine::Color::black();
    // ---- Single-player part ----
    engine::Ref<engine::GameObject> objSingle;
    engine::Ref<engine::Text> txtTotalStar;
    engine::Ref<engine::Text> txtStage;
    engine::Ref<engine::GameObject> objRiseStage;
    engine::Ref<engine::Button> btnHeart;
    engine::Ref<engine::GameObject> imgHeartOn;
    engine::Ref<engine::GameObject> imgHeartOff;
    // ---- Versus part ----
    engine::Ref<engine::GameObject> objMulti;
    engine::Ref<engine::Text> txtMmrPoints;
    engine::Ref<LeagueEmblem> imgLeague;
    engine::Ref<engine::GameObject> objRiseMulti;

    struct Context {
        int dataIndex = 0;
        std::int64_t myUserNo = 0;
        std::string myThumbnail;
        // "Friend_Leaderboad_stage".
        std::string stageText;
    };
    void SetDataSingle(const social::SingleFriendRankInfo& info, const Context& context,
                       std::function<void(int)> onFriendGiveHeaert, std::function<void(int)> onSelelctProfileIcon);
    void SetDataMulti(const social::MultiFriendRankInfo& info, const Context& context,
                      std::function<void(int)> onSelelctProfileIcon);

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    template <class Record>
    void SetCommon(const Record& info, const Context& context, const proto::UserBadgeData* badge);

    int _dataIndex = 0;
    std::function<void(int)> _onFriendGiveHeaert;
    std::function<void(int)> _onSelelctProfileIcon;
    bool _heartBound = false;
    engine::Subscription _heart;
};

class FriendRankingList : public MonoBehaviourUI, public IRecyclingListSource, public HookOwner {
public:
    static constexpr float kCellSize = 140.0f;
    static constexpr double kJumpDelaySeconds = 0.2;

    FriendRankingList() = default;
    FriendRankingList(const FriendRankingList& other);

    // ---- Set in the layout ----
    engine::Ref<RecyclingList> scrollList;
    engine::Ref<engine::GameObject> rowTemplate;
    engine::Ref<engine::GameObject> objEmpty;
    engine::Ref<engine::Button> btnEmpty;
    engine::Ref<engine::Toggle> toggleSingle;
    engine::Ref<engine::Toggle> toggleMulti;
    engine::Ref<engine::Text> txtSingle;
    engine::Ref<engine::Text> txtMulti;
    engine::Color toggleOn = engine::Color::white();
    engine::Color toggleOff = engine::Color::black();
    engine::Ref<engine::Button> btnShowExtention;
    engine::Ref<engine::Text> txtFriendCount;

    std::function<void(ERankingMode)> onChangeRankingMode;
    std::function<void()> onShowExtention;

    void SetServices(FriendRankingListServices services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "FriendRankingList"; }
    void DeclareRequired(RequiredHooks& hooks) const override {
        DeclareInstalled(hooks, _services);
    }

    void ResetUI();
    void RefreshEmtpy(bool empty);
    void SetData(ERankingMode mode, const std::vector<social::SingleFriendRankInfo>& ranks, bool bForceUpdate);
    void SetData(ERankingMode mode, const std::vector<social::MultiFriendRankInfo>& ranks, bool bForceUpdate);
    bool HasSingleRankingInfo() const { return !_cachedSingleRanks.empty(); }
    bool HasMultiRankingInfo() const { return !_cachedMultiRanks.empty(); }

    // The player pulled past the end and let go.
    void OnDidScrollBottom();
    void OnClickEmpty();
    void OnClickFriendSendHeart(int dataIndex);
    void OnClickProfileIcon(int dataIndex);

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

    // ---- State (tests) ----
    ERankingMode rankingMode() const { return _rankingMode; }
    const std::vector<social::SingleFriendRankInfo>& cachedSingleRanks() const { return _cachedSingleRanks; }
    const std::vector<social::MultiFriendRankInfo>& cachedMultiRanks() const { return _cachedMultiRanks; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    template <class Record>
    void Fill(ERankingMode mode, std::vector<Record>& cache, const std::vector<Record>& ranks, bool bForceUpdate);
    void Attach();
    void OnToggle(ERankingMode mode, bool on);
    void RecolourTabs();
    void Reload(bool bForceUpdate, int myIndex, int count);
    void ReloadAt(float normalized);
    float Normalized() const;
    int Count() const;
    std::int64_t MyUserNo() const { return _services ? _services->player.UserNo() : 0; }

    std::optional<FriendRankingListServices> _services;
    std::vector<social::MultiFriendRankInfo> _cachedMultiRanks;
    std::vector<social::SingleFriendRankInfo> _cachedSingleRanks;
    ERankingMode _rankingMode = ERankingMode::Single;
    bool _bInitRankingList = false;
    bool _attached = false;
    engine::Subscription _timerDisposable;
    std::vector<engine::Subscription> _handlers;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
