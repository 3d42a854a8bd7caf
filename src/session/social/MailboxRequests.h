#pragma once
// The mailbox exchanges with the game server, each answer read as the type
// named for its request (not by the reply's index):
//   MailboxReq -> MailboxRes1_2, ReceiveItemReq -> ReceiveAllItemsRes1_2,
//   ReceiveAllItemsReq -> ReceiveAllItemsRes, DeleteMailReq -> DeleteMailRes,
//   FriendMailboxReq -> FriendMailboxRes1_2, ReceiveHeartReq ->
//   ReceiveHeartRes, DeleteFriendMailReq -> DeleteFriendMailRes.
// Every request blocks input until its answer. A request that could not be
// sent answers INVALID_RESPONSE (3). Receiving or deleting an expired mail
// answers MAIL_EXPIRED (7002) at once and sends nothing.
//
// Successful answers change the player data here: a single receipt replaces
// the wallet and sets each listed game item's holding to the quantity given;
// a collective one replaces the wallet and adds each delivered row's own item;
// a taken heart replaces the wallet and counts the day's hearts up by one.
//
// Threading and re-entrancy: main thread only. Answers arrive from the
// request API's pump, never from inside a call, except the local answers
// (expired mail), which run before the call returns. An answer that arrives
// after this object is gone is dropped. The request API and the player data
// must outlive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mailbox.pb.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/GameServerRequests.h"
#include "foundation/RequiredHooks.h"
#include "proto/messages/MailboxMessages.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Clock.h"

namespace tavor {

// A listed system mail as a collective receipt needs it.
struct MailRowItem {
    std::int64_t mailId = 0;
    std::optional<proto::ItemData> item;
};

struct ReceiveAllOutcome {
    proto::ErrorCode error = proto::NONE;
    // The delivered ids that named an offered row, in the server's order.
    std::vector<std::int64_t> processed;
};

// One friend mail's steps: the heart taken and a heart sent back. The client
// deletes the mail once both are done, when the later step's message closes.
class FriendMailSteps {
public:
    explicit FriendMailSteps(const proto::FriendMailData1_2& mail)
        : _heartTaken(IsFriendMailHeartTaken(mail)), _heartSent(mail.iscooldownsendingheart()) {}
    bool HeartTaken() const { return _heartTaken; }
    bool HeartSent() const { return _heartSent; }
    // Each returns whether this step completed both (delete on its close).
    bool TakeHeart() { return Mark(_heartTaken); }
    bool SendHeart() { return Mark(_heartSent); }

private:
    bool Mark(bool& step) {
        const bool before = _heartTaken && _heartSent;
        step = true;
        return !before && _heartTaken && _heartSent;
    }
    bool _heartTaken = false;
    bool _heartSent = false;
};

class MailboxRequests final : public HookOwner {
public:
    // Why a heart is not asked for: hearts full or unlimited hearts running
    // ("FullHeart"), or the day's hearts taken ("Mail_LimitOfToday").
    enum class HeartRefusal { None, FullHeart, LimitOfToday };

    struct Services {
        // The server clock (mail expiry), and the unscaled seconds: the
        // clock of unlimited hearts. The hooks start empty.
        Clock& clock;
        // The heart master data's maximum of hearts.
        std::function<std::int32_t()> maxHeart{};

        void DeclareRequired(RequiredHooks& hooks) const;
    };

    using CodeCallback = std::function<void(proto::ErrorCode)>;

    MailboxRequests(GameServerRequests& server, GlobalMyInfo& myInfo, Services services);
    ~MailboxRequests();
    MailboxRequests(const MailboxRequests&) = delete;
    MailboxRequests& operator=(const MailboxRequests&) = delete;

    std::string HookOwnerName() const override { return "MailboxRequests"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    bool IsExpired(const std::optional<ServerTime>& expiry) const;
    // The server clock now; none before it is set.
    std::optional<ServerTime> Now() const;

    // ---- System mail ----
    // The answer, or none when it could not be sent (read it as code 3).
    void LoadMailbox(std::function<void(const std::optional<proto::MailboxRes1_2>&)> onAnswer);
    // The answer's newCharacter is handed on for a character mail.
    void ReceiveItem(std::int64_t mailId, const std::optional<ServerTime>& expiry,
                     std::function<void(proto::ErrorCode, const proto::ReceiveAllItemsRes1_2*)> onDone);
    // Sends the offered rows' ids (nothing when there are none).
    void ReceiveAll(std::vector<MailRowItem> offered, std::function<void(const ReceiveAllOutcome&)> onDone);
    void DeleteMail(std::int64_t mailId, const std::optional<ServerTime>& expiry, CodeCallback onDone);

    // ---- Friend mail ----
    // On success the day's count and limit are stored in the player data.
    void LoadFriendMailbox(std::function<void(const std::optional<proto::FriendMailboxRes1_2>&)> onAnswer);
    // The client's own check before asking for a heart: the two checks
    // below, in that order.
    HeartRefusal CheckTakeHeart() const;
    // Hearts below the maximum and no unlimited-heart time running.
    bool CanTakeHeartNow() const;
    // The day's taken hearts below the day's limit.
    bool BelowDailyHeartLimit() const;
    void ReceiveHeart(std::int64_t mailId, const std::optional<ServerTime>& expiry, CodeCallback onDone);
    void DeleteFriendMail(std::int64_t mailId, const std::optional<ServerTime>& expiry, CodeCallback onDone);

private:
    // Answers MAIL_EXPIRED for an expired mail; true when it did.
    bool RefuseExpired(const std::optional<ServerTime>& expiry, const CodeCallback& onDone) const;
    template <class Res>
    void Ask(const google::protobuf::Message& request, std::function<void(const std::optional<Res>&)> onAnswer);

    GameServerRequests& _server;
    GlobalMyInfo& _myInfo;
    Services _services;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
