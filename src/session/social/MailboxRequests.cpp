/*
 * Sends the mailbox requests for system mail and friend mail, and applies what a successful answer
 * grants to the shared player info before the caller hears of it. Calls on a single mail first
 * test its expiry and answer MAIL_EXPIRED without a request when it has passed. Answers go through
 * Ask, which drops them once the alive flag is cleared. The heart checks read the counters that
 * loading the friend mailbox fills and that receiving a heart raises.
 */
#include "session/social/MailboxRequests.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "proto/rules/GameRuleConstants.h"

namespace tavor {

void MailboxRequests::Services::DeclareRequired(RequiredHooks& hooks) const {
    hooks.Need("maxHeart", maxHeart);
}

MailboxRequests::MailboxRequests(GameServerRequests& server, GlobalMyInfo& myInfo, Services services)
    : _server(server), _myInfo(myInfo), _services(std::move(services)) {}

MailboxRequests::~MailboxRequests() { *_alive = false; }

template <class Res>
void MailboxRequests::Ask(const google::protobuf::Message& request,
                          std::function<void(const std::optional<Res>&)> onAnswer) {
    _server.Request<Res>(
        request,
        [alive = std::weak_ptr<bool>(_alive), onAnswer = std::move(onAnswer)](std::optional<Res> reply) {
            // Handlers capture a raw this, so the flag has to be tested before they run. The same
            // line drops the answer when no handler was given.
            const auto live = alive.lock();
            if (!live || !*live || !onAnswer) return;
            onAnswer(reply);
        },
        true);
}

std::optional<ServerTime> MailboxRequests::Now() const {
    return _services.clock.ServerNow();
}

bool MailboxRequests::IsExpired(const std::optional<ServerTime>& expiry) const { return IsMailExpired(expiry, Now()); }

// When the mail is expired, onDone runs before this returns, and true tells the caller to send
// nothing. The callback is taken by reference so that the caller can still move it into the
// request otherwise.
bool MailboxRequests::RefuseExpired(const std::optional<ServerTime>& expiry, const CodeCallback& onDone) const {
    if (!IsExpired(expiry)) return false;
    if (onDone) onDone(proto::MAIL_EXPIRED);
    return true;
}

// ---- System mail ----

void MailboxRequests::LoadMailbox(std::function<void(const std::optional<proto::MailboxRes1_2>&)> onAnswer) {
    Ask<proto::MailboxRes1_2>(proto::MailboxReq(), std::move(onAnswer));
}

void MailboxRequests::ReceiveItem(std::int64_t mailId, const std::optional<ServerTime>& expiry,
                                  std::function<void(proto::ErrorCode, const proto::ReceiveAllItemsRes1_2*)> onDone) {
    // The refusal is written out because this callback takes a second argument, which
    // RefuseExpired does not supply.
    if (IsExpired(expiry)) {
        if (onDone) onDone(proto::MAIL_EXPIRED, nullptr);
        return;
    }
    proto::ReceiveItemReq request;
    request.set_mailid(mailId);
    Ask<proto::ReceiveAllItemsRes1_2>(request, [this, onDone = std::move(onDone)](const auto& reply) {
        const proto::ErrorCode code = reply ? reply->error() : proto::INVALID_RESPONSE;
        if (code == proto::NONE) {
            if (reply->has_propertydata()) _myInfo.UpdatePropertyInfo(reply->propertydata());
            for (const proto::RewardData& entry : reply->itemlist()) _myInfo.ReplaceItemQuantityOnlyGameItem(entry);
        }
        // The pointer leads into the reply held by the running callback, so it is valid only
        // during onDone; a receiver that needs the data later must copy it. On failure it is null.
        if (onDone) onDone(code, code == proto::NONE ? &*reply : nullptr);
    });
}

void MailboxRequests::ReceiveAll(std::vector<MailRowItem> offered,
                                 std::function<void(const ReceiveAllOutcome&)> onDone) {
    // An empty list sends nothing and does not call onDone, so a caller must not wait for an
    // answer here.
    if (offered.empty()) return;
    proto::ReceiveAllItemsReq request;
    // The ids are copied into the request before offered is moved into the callback, which needs
    // the rows again to look up their items.
    for (const MailRowItem& row : offered) request.add_mailidlist(row.mailId);
    Ask<proto::ReceiveAllItemsRes>(
        request, [this, offered = std::move(offered), onDone = std::move(onDone)](const auto& reply) {
            ReceiveAllOutcome outcome;
            outcome.error = reply ? reply->error() : proto::INVALID_RESPONSE;
            if (outcome.error == proto::NONE) {
                if (reply->has_propertydata()) _myInfo.UpdatePropertyInfo(reply->propertydata());
                // Only mails the server reports as processed are credited. With rows 11, 12 and 13
                // offered and 12, 99, 12 reported, row 12 is credited once and processed ends as
                // just 12.
                for (const std::int64_t id : reply->processedmailidlist()) {
                    const auto row = std::find_if(offered.begin(), offered.end(),
                                                  [id](const MailRowItem& r) { return r.mailId == id; });
                    // An id that names no row is skipped; a repeated one counts once.
                    if (row == offered.end() ||
                        std::find(outcome.processed.begin(), outcome.processed.end(), id) != outcome.processed.end())
                        continue;
                    // Currencies came with the wallet; game items add the row's quantity.
                    _myInfo.ApplyRewardItem(row->item ? &*row->item : nullptr, true, true);
                    // Recording the id after the credit is what makes a later repeat of it skip. A
                    // row without an item is recorded too.
                    outcome.processed.push_back(id);
                }
            }
            if (onDone) onDone(outcome);
        });
}

void MailboxRequests::DeleteMail(std::int64_t mailId, const std::optional<ServerTime>& expiry, CodeCallback onDone) {
    if (RefuseExpired(expiry, onDone)) return;
    proto::DeleteMailReq request;
    request.set_mailid(mailId);
    // A delete changes no player info; the code is all the caller gets.
    Ask<proto::DeleteMailRes>(request, [onDone = std::move(onDone)](const auto& reply) {
        if (onDone) onDone(reply ? reply->error() : proto::INVALID_RESPONSE);
    });
}

// ---- Friend mail ----

void MailboxRequests::LoadFriendMailbox(
    std::function<void(const std::optional<proto::FriendMailboxRes1_2>&)> onAnswer) {
    Ask<proto::FriendMailboxRes1_2>(proto::FriendMailboxReq(), [this, onAnswer = std::move(onAnswer)](const auto& reply) {
        // Both counters are set before onAnswer, so a heart check made inside it uses the new
        // numbers. A failed answer leaves the old ones in place.
        if (reply && reply->error() == proto::NONE) {
            _myInfo.maxHeartsCount.SetValue(reply->maxheartscount());
            _myInfo.receivedHeartsCount.SetValue(reply->receivedheartscount());
        }
        if (onAnswer) onAnswer(reply);
    });
}

bool MailboxRequests::CanTakeHeartNow() const {
    const double now = _services.clock.UnscaledSeconds();
    // The stored value is compared with the clock's current reading, not with zero. A value of 100
    // counts as unlimited at 99.9 seconds, where the floor is 99, and no longer at 100.0.
    const bool unlimited = _myInfo.remainingHeartUnlimitedTime.Value() > static_cast<std::int64_t>(std::floor(now));
    const std::int32_t maxHeart = _services.maxHeart ? _services.maxHeart() : 0;
    return CanTakeFriendHeart(_myInfo.hearts.Value(), maxHeart, unlimited);
}

// The comparison is strict: under a limit of 5, a count of 4 passes and a count of 5 does not.
bool MailboxRequests::BelowDailyHeartLimit() const {
    // The server's limit when it gave one; its refusal (7007) still decides.
    return _myInfo.receivedHeartsCount.Value() < DailyHeartLimit(_myInfo.maxHeartsCount.Value());
}

// When both conditions fail, FullHeart is the one reported. ReceiveHeart does not run this check
// itself, so a caller that wants it must call it first.
MailboxRequests::HeartRefusal MailboxRequests::CheckTakeHeart() const {
    if (!CanTakeHeartNow()) return HeartRefusal::FullHeart;
    if (!BelowDailyHeartLimit()) return HeartRefusal::LimitOfToday;
    return HeartRefusal::None;
}

void MailboxRequests::ReceiveHeart(std::int64_t mailId, const std::optional<ServerTime>& expiry,
                                   CodeCallback onDone) {
    if (RefuseExpired(expiry, onDone)) return;
    proto::ReceiveHeartReq request;
    request.set_mailid(mailId);
    Ask<proto::ReceiveHeartRes>(request, [this, onDone = std::move(onDone)](const auto& reply) {
        const proto::ErrorCode code = reply ? reply->error() : proto::INVALID_RESPONSE;
        if (code == proto::NONE) {
            if (reply->has_propertydata()) _myInfo.UpdatePropertyInfo(reply->propertydata());
            // The count is raised locally by one, so 4 becomes 5 without another load; the next
            // successful mailbox load overwrites it with the server's number.
            _myInfo.receivedHeartsCount.SetValue(_myInfo.receivedHeartsCount.Value() + 1);
        }
        if (onDone) onDone(code);
    });
}

void MailboxRequests::DeleteFriendMail(std::int64_t mailId, const std::optional<ServerTime>& expiry,
                                       CodeCallback onDone) {
    // This must come before onDone is moved into the request below, since a refusal still has to
    // call it.
    if (RefuseExpired(expiry, onDone)) return;
    proto::DeleteFriendMailReq request;
    request.set_mailid(mailId);
    Ask<proto::DeleteFriendMailRes>(request, [onDone = std::move(onDone)](const auto& reply) {
        if (onDone) onDone(reply ? reply->error() : proto::INVALID_RESPONSE);
    });
}

}  // namespace tavor
