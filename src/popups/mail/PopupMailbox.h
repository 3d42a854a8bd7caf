#pragma once
// The mailbox: a game tab with the mail the game server keeps for the
// player (receive one, receive all that can be, delete) and a friend tab
// that hosts the friends' heart mail. Opened through the popup stack with
// `Args` (the navigation bar: game tab; the heart shop: friend tab); every
// show loads the shown tab's list again.
//
// The rows live on a recycling list (only visible rows get views); the game
// rows come from `gameRowTemplate`, the friend rows from `friendRowTemplate`
// (the friends' heart mail).
//
// Threading: main thread only. Answers, the 60-second ticker, toggle changes
// and row callbacks run on the main thread; an answer that comes after the
// popup is gone is dropped.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Mailbox.pb.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/RequiredHooks.h"
#include "popups/mail/FriendMailboxSlotView.h"
#include "popups/mail/GameMailBoxSlotView.h"
#include "popups/mail/MailInfo.h"
#include "popups/mail/MailServices.h"
#include "session/social/MailboxRequests.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/RecyclingList.h"

namespace tavor {

class PopupMailbox : public PopupBase, public IRecyclingListSource, public IMailBoxDelegateListener, public HookOwner {
public:
    using EMailMenu = tavor::EMailMenu;
    static constexpr float kCellSize = 140.0f;
    static constexpr double kTimerSeconds = 60.0;

    struct Args {
        EMailMenu MenuToggle = EMailMenu::GameMailBox;
        EMailMenu ChangeMenu = EMailMenu::GameMailBox;
    };

    // ---- Set in the template ----
    engine::Ref<engine::Toggle> gameMailToggle;
    engine::Ref<engine::Toggle> friendMailToggle;
    engine::Ref<engine::GameObject> gameRowTemplate;
    engine::Ref<engine::GameObject> friendRowTemplate;
    engine::Ref<RecyclingList> scrollList;
    engine::Ref<engine::GameObject> emptyMarker;
    engine::Ref<engine::Button> receiveAllButton;
    engine::Ref<engine::GameObject> receiveAllDimmed;
    engine::Ref<engine::Text> receiveHeartCountText;

    PopupMailbox() = default;
    PopupMailbox(const PopupMailbox& other);

    void SetServices(MailServices services) { _services = std::make_shared<MailServices>(std::move(services)); }
    const MailServices& GetServices() const { return *_services; }
    std::string HookOwnerName() const override { return "PopupMailbox"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services->DeclareRequired(hooks); }

    void OnShow(const PopupParam& param) override;

    // ---- The list's source ----
    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;
    void OnDeleteMailBox(EMailMenu tab, std::int64_t mailId) override;

    void ResetUI();
    void SubscribeDisconnectedNetwork();
    void RefreshMenuToggle(EMailMenu tab);
    void OnChangeMenu(EMailMenu tab);
    void SetEmpty();
    void RefreshReceiveHeartCount();
    void RefreshStatus();
    void CheckEmpty();
    void LoadMailList();
    void LoadFriendMailList();
    void ShowPopupReceivedMail(const std::string& text);
    void ShowPopupConfirmReceiveAll();
    std::vector<std::int64_t> GetReceiveAllMailList() const;
    void RequestReceiveAll();

    // ---- State (tests) ----
    EMailMenu mailMenu() const { return _mailMenu; }
    const std::vector<std::int64_t>& mailboxIdList() const { return _mailboxIdList; }
    const MailInfo* Mail(std::int64_t id) const;
    std::size_t MailCount() const { return _mailbox.size(); }
    std::size_t FriendMailCount() const { return _friendMailbox.size(); }
    bool pendingGameMailBox() const { return _pendingGameMailBox; }
    bool pendingFriendMailBox() const { return _pendingFriendMailBox; }
    bool bReceivedRequest() const { return _bReceivedRequest; }
    std::size_t TimerCallbackCount() const { return _timerCallbackList.size(); }

protected:
    void OnAwake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    // The table in its insertion order, as the id list is rebuilt from it.
    struct Entry {
        std::int64_t id = 0;
        std::shared_ptr<MailInfo> mail;
    };
    std::vector<Entry>::iterator Find(std::int64_t id);
    void BindToggle(engine::Toggle* toggle, EMailMenu tab);
    void ReloadList(bool keepPosition);
    void OnMailList(const std::optional<proto::MailboxRes1_2>& reply);
    void OnFriendMailList(const std::optional<proto::FriendMailboxRes1_2>& reply);
    void OnReceiveAll(const ReceiveAllOutcome& outcome);
    engine::Task Ticker();
    // The answer handed to the popup while it lives.
    template <class Answer>
    std::function<void(const Answer&)> Guard(void (PopupMailbox::*onAnswer)(const Answer&));

    // Until the assembly installs its services the popup plays and shows
    // nothing, and its hook check names what is missing.
    std::shared_ptr<MailServices> _services =
        std::make_shared<MailServices>(MailServices{.sounds = NoSounds(),
                                                    .indicator = NoBusyIndicator(),
                                                    .connection = NoConnection(),
                                                    .texts = NoTexts(),
                                                    .analytics = NoAnalytics(),
                                                    .clock = NoClock(),
                                                    .badges = NoNotificationBadges()});
    std::vector<Entry> _mailbox;
    std::vector<std::int64_t> _mailboxIdList;
    std::vector<std::shared_ptr<FriendMailInfo>> _friendMailbox;
    std::vector<std::function<void()>> _timerCallbackList;
    EMailMenu _mailMenu = EMailMenu::None;
    bool _pendingGameMailBox = false;
    bool _pendingFriendMailBox = false;
    bool _bInitRankingList = false;
    bool _bReceivedRequest = false;
    // Shown and not deactivated since.
    bool _shown = false;
    // Subscriptions and the ticker that last while the popup is active.
    std::vector<engine::Subscription> _whileActive;
    engine::TaskHandle _ticker;
    engine::Subscription _reloginWatch;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
