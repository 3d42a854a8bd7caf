/*
 * Holds one mail's state and runs its receive and delete requests. The constructor resolves texts,
 * expiry and item once; the checks and the time text are worked out on each call from the current
 * clock and player data. A request first settles the cases that need no server, then goes to the
 * shared mailbox, and its answer comes back through a weak pointer to the callbacks. The services
 * must be set, as nearly every method reads them without a test.
 */
#include "popups/mail/MailInfo.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "session/social/MailboxRequests.h"
#include "foundation/values/TextFormat.h"
#include "proto/messages/MailboxMessages.h"

namespace tavor {

namespace {

// In seconds, the unit RemainingSeconds returns.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

}  // namespace

MailInfo::Reasons MailInfo::ReasonsOf(proto::MailType type) {
    const MailAnalyticsReasons reasons = MailReasonsOf(type);
    return {reasons.property, reasons.item};
}

// The title and message from the server are labels, looked up here through the services, which the
// initializer has already stored. An empty expiry means the mail never expires.
MailInfo::MailInfo(const proto::MailData1_2& data, std::shared_ptr<const MailServices> services)
    : _services(std::move(services)) {
    mailId = data.mailid();
    mailType = data.mailtype();
    SetTitle(data.title());
    SetMessage(data.message());
    bIsInfinity = data.expiredat().empty();
    if (!bIsInfinity) {
        // An expiry that does not read stays unknown: never counted expired
        // here (the server judges), shown without a time left.
        expiredAt = ReadMailExpiry(data.expiredat(), _services->clock.LocalUtcOffset());
    }
    // Only id, type and quantity are carried over. Without an item GetMainItem returns null, which
    // callers must expect.
    if (data.has_item()) {
        proto::ItemData copy;
        copy.set_itemid(static_cast<proto::ItemCode>(data.item().itemid()));
        copy.set_itemtype(data.item().itemtype());
        copy.set_quantity(data.item().quantity());
        item = copy;
    }
}

// Uses plain new because this constructor is private and make_shared could not reach it. The mail
// has no item and no expiry, and its type makes both requests answer locally.
std::shared_ptr<MailInfo> MailInfo::CreateInquiryMailInfo(std::shared_ptr<const MailServices> services) {
    std::shared_ptr<MailInfo> mail(new MailInfo(std::move(services)));
    mail->mailId = CS_INQUIRY_MESSAGE_ID;
    mail->mailType = proto::MAIL_TYPE_CS_INQUIRY;
    mail->SetTitle(kInquiryTitleLabel);
    mail->SetMessage(kInquiryMessageLabel);
    mail->bIsInfinity = true;
    return mail;
}

void MailInfo::SetTitle(const std::string& label) { title = _services->texts.Text(MS_FILE_TYPE::Popup_MailBox, label); }

void MailInfo::SetMessage(const std::string& label) { message = _services->texts.Text(MS_FILE_TYPE::Popup_MailBox, label); }

bool MailInfo::HasHeartTimeItem() const { return IsUnlimitedHeartItem(GetMainItem()); }

// Gathers what the player holds now and leaves the verdict to CheckMailItem. Without player data,
// or with a hook unset, the matching fields keep their empty defaults.
MailInfo::EResult MailInfo::CheckReceiveItem() const {
    MailHolding holding;
    if (const GlobalMyInfo* my = _services->myInfo) {
        const double now = _services->clock.UnscaledSeconds();
        // Compared in whole seconds: with a due time of 100, a clock at 99.9 floors to 99 and
        // still counts as running, while 100.7 floors to 100 and does not.
        holding.heartUnlimitedRunning =
            my->remainingHeartUnlimitedTime.Value() > static_cast<std::int64_t>(std::floor(now));
        holding.hearts = my->hearts.Value();
        if (item) holding.heldOfItem = my->GetItemQuantity(item->itemid());
    }
    holding.highestStage = _services->highestStageMainIndex ? _services->highestStageMainIndex() : std::nullopt;
    holding.unlimitedHeartStage = _services->heartUnlimitedStage ? _services->heartUnlimitedStage() : std::nullopt;
    return CheckMailItem(GetMainItem(), holding);
}

// Turns negative once the expiry has passed; callers must handle that as well as the missing
// value.
std::optional<double> MailInfo::RemainingSeconds() const {
    if (!expiredAt) return std::nullopt;
    const std::optional<ServerTime> now = _services->clock.ServerNow();
    if (!now) return std::nullopt;
    return std::chrono::duration<double>(*expiredAt - *now).count();
}

// Picks the largest fitting unit and rounds down: 90000 seconds read as 1 day, 7000 as 1 hour,
// 3599 as 59 minutes.
std::string MailInfo::GetTimeLeftText() const {
    if (bIsInfinity) return {};
    const std::optional<double> remaining = RemainingSeconds();
    if (!remaining) return {};
    const auto left = static_cast<std::int64_t>(std::floor(*remaining));
    if (*remaining > static_cast<double>(kDay)) {
        return FormatText(_services->texts.Text(MS_FILE_TYPE::Popup_MailBox, "RemainingDays"), left / kDay);
    }
    if (*remaining >= static_cast<double>(kHour)) {
        // Whole hours: exactly a day left reads 24, not the hour part 0.
        return FormatText(_services->texts.Text(MS_FILE_TYPE::Popup_MailBox, "RemainingHour"), left / kHour);
    }
    // A mail past its expiry shows 0 minutes instead of a negative number.
    const std::int64_t minutes = left > 0 ? left / 60 : 0;
    return FormatText(_services->texts.Text(MS_FILE_TYPE::Popup_MailBox, "RemainingMinutes"), minutes);
}

bool MailInfo::IsExpired() const {
    if (bIsInfinity) return false;
    return IsMailExpired(expiredAt, _services->clock.ServerNow());
}

// Reports the gain by item type. Coins, hearts and medals are sent with the player's current
// balance, so they are skipped without player data; diamonds and game items need none.
void MailInfo::SendUlmeter() const {
    if (!item) return;
    const Reasons reasons = ReasonsOf(mailType);
    const GlobalMyInfo* my = _services->myInfo;
    const MailServices& s = *_services;
    switch (item->itemtype()) {
        case proto::ITEM_TYPE_COIN:
            if (my) s.analytics.TrackProperty(proto::COIN, reasons.property, item->quantity(), my->coins.Value(), "");
            break;
        case proto::ITEM_TYPE_HEART:
            if (my) s.analytics.TrackProperty(proto::HEART, reasons.property, item->quantity(), my->hearts.Value(), "");
            break;
        case proto::ITEM_TYPE_DOCTOR_MEDAL:
            if (my) {
                s.analytics.TrackProperty(proto::DOCTOR_MEDAL, reasons.property, item->quantity(),
                                          my->doctorMedals.Value(), "");
            }
            break;
        case proto::ITEM_TYPE_DIAMOND:
            s.analytics.TrackDiamonds(reasons.property, "");
            break;
        case proto::ITEM_TYPE_GAME_ITEM:
            s.analytics.TrackItem(reasons.item, item->itemid(), item->quantity());
            break;
        default: break;
    }
}

// The inquiry mail exists only on the client and succeeds without a request, so it is tested
// before the mailbox, which may be unset.
void MailInfo::ReceiveItem() {
    if (IsInquiryMail()) {
        if (OnReceived) OnReceived(proto::NONE);
        return;
    }
    if (!_services->mailbox) {
        if (OnReceived) OnReceived(proto::INVALID_RESPONSE);
        return;
    }
    // An expired mail answers at once, before the indicator shows.
    const bool local = _services->mailbox->IsExpired(expiredAt);
    // The flag is taken once and handed to the answer, so showing and hiding the indicator agree
    // even if the mail expires while the request is under way.
    if (!local) _services->indicator.Mini(true);
    _services->mailbox->ReceiveItem(
        mailId, expiredAt,
        [weak = weak_from_this(), local](proto::ErrorCode code, const proto::ReceiveAllItemsRes1_2* reply) {
            if (const auto self = weak.lock()) self->OnReceiveAnswer(code, reply, local);
        });
}

// The caller's locked pointer keeps this mail alive throughout, even when a callback makes the
// list drop it.
void MailInfo::OnReceiveAnswer(ErrorCode code, const proto::ReceiveAllItemsRes1_2* reply, bool local) {
    if (!local) _services->indicator.Mini(false);
    // Failures go through OnReceived for character mail too, so OnReceivedCharacter is called only
    // with NONE.
    if (code != proto::NONE || !reply) {
        if (OnReceived) OnReceived(code);
        return;
    }
    // Reported and flushed before the callbacks, and only for an accepted receive.
    SendUlmeter();
    _services->analytics.Flush();
    if (item && item->itemtype() == proto::ITEM_TYPE_CHARACTER) {
        if (OnReceivedCharacter) {
            // The character pointer leads into the reply and is null when no record came; a
            // receiver that needs it longer must copy it.
            const std::vector<proto::RewardData> items(reply->itemlist().begin(), reply->itemlist().end());
            OnReceivedCharacter(proto::NONE, static_cast<proto::CharacterCode>(item->itemid()),
                                reply->has_newcharacter() ? &reply->newcharacter() : nullptr, items);
        }
        return;
    }
    if (OnReceived) OnReceived(proto::NONE);
}

// Follows the same order as ReceiveItem: inquiry mail, missing mailbox, then the request with the
// indicator on unless the mail has already expired.
void MailInfo::DeleteMail() {
    if (IsInquiryMail()) {
        if (OnDeleted) OnDeleted(proto::NONE);
        return;
    }
    if (!_services->mailbox) {
        if (OnDeleted) OnDeleted(proto::INVALID_RESPONSE);
        return;
    }
    const bool local = _services->mailbox->IsExpired(expiredAt);
    if (!local) _services->indicator.Mini(true);
    _services->mailbox->DeleteMail(mailId, expiredAt, [weak = weak_from_this(), local](proto::ErrorCode code) {
        const auto self = weak.lock();
        if (!self) return;
        if (!local) self->_services->indicator.Mini(false);
        if (self->OnDeleted) self->OnDeleted(code);
    });
}

}  // namespace tavor
