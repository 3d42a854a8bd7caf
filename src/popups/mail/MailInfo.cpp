#include "popups/mail/MailInfo.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "app/root/GameServerRequests.h"
#include "foundation/values/TextFormat.h"

namespace tavor {

namespace {

// Analytics reasons (PropertyChangeReason, ItemReason).
constexpr std::int32_t kPropertyAdmin = 11, kItemAdmin = 8;
constexpr std::int32_t kPropertySocialReward = 5;
constexpr std::int32_t kPropertyBuyPackage = 12, kItemBuyPackage = 14;
constexpr std::int32_t kPropertyMailbox = 14, kItemMailbox = 10;
constexpr std::int32_t kPropertyLoginBonus = 15, kItemLoginBonus = 11;
constexpr std::int32_t kPropertySnsLink = 17, kItemSnsLink = 13;
constexpr std::int32_t kPropertyTutorialReward = 19, kItemTutorialReward = 15;

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

}  // namespace

MailInfo::Reasons MailInfo::ReasonsOf(proto::MailType type) {
    switch (type) {
        case proto::MAIL_TYPE_ADMIN_NOTICE:
        case proto::MAIL_TYPE_ADMIN_REWARD: return {kPropertyAdmin, kItemAdmin};
        case proto::MAIL_TYPE_GIFT_HEART:
        case proto::MAIL_TYPE_GIVE_ME_HEART: return {kPropertySocialReward, kItemMailbox};
        case proto::MAIL_TYPE_PURCHASE: return {kPropertyBuyPackage, kItemBuyPackage};
        case proto::MAIL_TYPE_LOGIN_BONUS: return {kPropertyLoginBonus, kItemLoginBonus};
        case proto::MAIL_TYPE_SNS_LINK: return {kPropertySnsLink, kItemSnsLink};
        case proto::MAIL_TYPE_TUTORIAL_REWARD: return {kPropertyTutorialReward, kItemTutorialReward};
        default: return {kPropertyMailbox, kItemMailbox};
    }
}

MailInfo::MailInfo(const proto::MailData1_2& data, std::shared_ptr<const MailServices> services)
    : _services(std::move(services)) {
    mailId = data.mailid();
    mailType = data.mailtype();
    SetTitle(data.title());
    SetMessage(data.message());
    bIsInfinity = data.expiredat().empty();
    if (!bIsInfinity) {
        const std::int64_t offset = _services->localUtcOffsetSeconds ? _services->localUtcOffsetSeconds() : 0;
        // An expiry that does not read stays unknown: never counted expired
        // here (the server judges), shown without a time left.
        expiredAt = ParseClockText(data.expiredat(), std::chrono::seconds(offset));
    }
    if (data.has_item()) {
        proto::ItemData copy;
        copy.set_itemid(static_cast<proto::ItemCode>(data.item().itemid()));
        copy.set_itemtype(data.item().itemtype());
        copy.set_quantity(data.item().quantity());
        item = copy;
    }
}

std::shared_ptr<MailInfo> MailInfo::CreateInquiryMailInfo(std::shared_ptr<const MailServices> services) {
    std::shared_ptr<MailInfo> mail(new MailInfo(std::move(services)));
    mail->mailId = CS_INQUIRY_MESSAGE_ID;
    mail->mailType = proto::MAIL_TYPE_CS_INQUIRY;
    mail->SetTitle("Mail_Title_Admin_Inquiry");
    mail->SetMessage("Mail_Desc_Admin_Inquiry");
    mail->bIsInfinity = true;
    return mail;
}

void MailInfo::SetTitle(const std::string& label) { title = MailText(*_services, MS_FILE_TYPE::Popup_MailBox, label); }

void MailInfo::SetMessage(const std::string& label) { message = MailText(*_services, MS_FILE_TYPE::Popup_MailBox, label); }

bool MailInfo::HasHeartTimeItem() const {
    return item && item->itemtype() == proto::ITEM_TYPE_HEART && item->itemid() != 0;
}

MailInfo::EResult MailInfo::CheckReceiveItem() const {
    if (!item) return EResult::None;
    const GlobalMyInfo* my = _services->myInfo;
    switch (item->itemtype()) {
        case proto::ITEM_TYPE_HEART: {
            if (item->itemid() == 0) {
                if (!my) return EResult::None;
                const double now = _services->unscaledTime ? _services->unscaledTime() : 0.0;
                if (my->remainingHeartUnlimitedTime.Value() > static_cast<std::int64_t>(std::floor(now)))
                    return EResult::FullHeart;
                if (std::int64_t{my->hearts.Value()} + item->quantity() >= 100) return EResult::FullInventory;
                return EResult::None;
            }
            const auto highest = _services->highestStageMainIndex ? _services->highestStageMainIndex() : std::nullopt;
            const auto limit = _services->heartUnlimitedStage ? _services->heartUnlimitedStage() : std::nullopt;
            if (highest && limit && *highest < *limit) return EResult::HeartUnlimitedStage;
            return EResult::None;
        }
        case proto::ITEM_TYPE_COIN:
        case proto::ITEM_TYPE_DIAMOND:
        case proto::ITEM_TYPE_DOCTOR_MEDAL: return EResult::None;
        case proto::ITEM_TYPE_CHARACTER: return EResult::Character;
        default:
            if (my && my->GetIsFullItemInventory(item->itemtype(), item->itemid(), item->quantity()))
                return EResult::FullInventory;
            return EResult::None;
    }
}

std::optional<double> MailInfo::RemainingSeconds() const {
    if (!expiredAt || !_services->serverClock) return std::nullopt;
    const std::optional<ServerTime> now = _services->serverClock();
    if (!now) return std::nullopt;
    return std::chrono::duration<double>(*expiredAt - *now).count();
}

std::string MailInfo::GetTimeLeftText() const {
    if (bIsInfinity) return {};
    const std::optional<double> remaining = RemainingSeconds();
    if (!remaining) return {};
    const auto left = static_cast<std::int64_t>(std::floor(*remaining));
    if (*remaining > static_cast<double>(kDay)) {
        return FormatText(MailText(*_services, MS_FILE_TYPE::Popup_MailBox, "RemainingDays"), left / kDay);
    }
    if (*remaining >= static_cast<double>(kHour)) {
        // Whole hours: exactly a day left reads 24, not the hour part 0.
        return FormatText(MailText(*_services, MS_FILE_TYPE::Popup_MailBox, "RemainingHour"), left / kHour);
    }
    const std::int64_t minutes = left > 0 ? left / 60 : 0;
    return FormatText(MailText(*_services, MS_FILE_TYPE::Popup_MailBox, "RemainingMinutes"), minutes);
}

bool MailInfo::IsExpired() const {
    if (bIsInfinity) return false;
    const std::optional<double> remaining = RemainingSeconds();
    return remaining && *remaining <= 1.0;
}

void MailInfo::SendUlmeter() const {
    if (!item) return;
    const Reasons reasons = ReasonsOf(mailType);
    const GlobalMyInfo* my = _services->myInfo;
    const MailServices& s = *_services;
    switch (item->itemtype()) {
        case proto::ITEM_TYPE_COIN:
            if (s.trackPropertyEvent && my)
                s.trackPropertyEvent(proto::COIN, reasons.property, item->quantity(), my->coins.Value(), "");
            break;
        case proto::ITEM_TYPE_HEART:
            if (s.trackPropertyEvent && my)
                s.trackPropertyEvent(proto::HEART, reasons.property, item->quantity(), my->hearts.Value(), "");
            break;
        case proto::ITEM_TYPE_DOCTOR_MEDAL:
            if (s.trackPropertyEvent && my)
                s.trackPropertyEvent(proto::DOCTOR_MEDAL, reasons.property, item->quantity(),
                                     my->doctorMedals.Value(), "");
            break;
        case proto::ITEM_TYPE_DIAMOND:
            if (s.trackDiamondsEvent) s.trackDiamondsEvent(reasons.property, "");
            break;
        case proto::ITEM_TYPE_GAME_ITEM:
            if (s.trackItemEvent) s.trackItemEvent(reasons.item, item->itemid(), item->quantity());
            break;
        default: break;
    }
}

void MailInfo::ReceiveItem() {
    if (IsInquiryMail()) {
        if (OnReceived) OnReceived(proto::NONE);
        return;
    }
    if (IsExpired()) {
        if (OnReceived) OnReceived(proto::MAIL_EXPIRED);
        return;
    }
    if (!_services->server) {
        if (OnReceived) OnReceived(proto::INVALID_RESPONSE);
        return;
    }
    _services->Indicator(true);
    proto::ReceiveItemReq request;
    request.set_mailid(mailId);
    _services->server->Request<proto::ReceiveAllItemsRes1_2>(
        request,
        [weak = weak_from_this()](std::optional<proto::ReceiveAllItemsRes1_2> reply) {
            if (const auto self = weak.lock()) self->OnReceiveAnswer(reply);
        },
        true);
}

void MailInfo::OnReceiveAnswer(const std::optional<proto::ReceiveAllItemsRes1_2>& reply) {
    _services->Indicator(false);
    if (!reply) {
        if (OnReceived) OnReceived(proto::INVALID_RESPONSE);
        return;
    }
    if (reply->error() != proto::NONE) {
        if (OnReceived) OnReceived(reply->error());
        return;
    }
    GlobalMyInfo* my = _services->myInfo;
    if (my) {
        if (reply->has_propertydata()) my->UpdatePropertyInfo(reply->propertydata());
        for (const proto::RewardData& entry : reply->itemlist()) my->ReplaceItemQuantityOnlyGameItem(entry);
    }
    SendUlmeter();
    if (_services->flushEvents) _services->flushEvents();
    if (item && item->itemtype() == proto::ITEM_TYPE_CHARACTER) {
        if (OnReceivedCharacter) {
            const std::vector<proto::RewardData> items(reply->itemlist().begin(), reply->itemlist().end());
            OnReceivedCharacter(proto::NONE, static_cast<proto::CharacterCode>(item->itemid()),
                                reply->has_newcharacter() ? &reply->newcharacter() : nullptr, items);
        }
        return;
    }
    if (OnReceived) OnReceived(proto::NONE);
}

void MailInfo::DeleteMail() {
    if (IsInquiryMail()) {
        if (OnDeleted) OnDeleted(proto::NONE);
        return;
    }
    if (IsExpired()) {
        if (OnDeleted) OnDeleted(proto::MAIL_EXPIRED);
        return;
    }
    if (!_services->server) {
        if (OnDeleted) OnDeleted(proto::INVALID_RESPONSE);
        return;
    }
    _services->Indicator(true);
    proto::DeleteMailReq request;
    request.set_mailid(mailId);
    _services->server->Request<proto::DeleteMailRes>(
        request,
        [weak = weak_from_this()](std::optional<proto::DeleteMailRes> reply) {
            const auto self = weak.lock();
            if (!self) return;
            self->_services->Indicator(false);
            const ErrorCode code = reply ? reply->error() : proto::INVALID_RESPONSE;
            if (self->OnDeleted) self->OnDeleted(code);
        },
        true);
}

}  // namespace tavor
