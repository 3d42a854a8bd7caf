/*
 * Settles what a friend mail shows when it is built (friendship, then icon, then expiry) and works
 * out its texts and time left on each call. The actions test expiry first; taking the heart and
 * deleting then need the mailbox and finish in its callback, while marking a heart sent back
 * finishes on the spot. Those callbacks hold their own share of the services and a weak reference
 * to `_alive`, so an answer can arrive after the mail is destroyed.
 */
#include "social/friends/FriendMailInfo.h"

#include <array>
#include <cmath>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "foundation/values/TextFormat.h"

namespace tavor::social {
namespace {

constexpr double kHourSeconds = 3600.0;
constexpr std::int64_t kDaySeconds = 86400;
constexpr char kHeartIcon[] = "Heart";
constexpr std::int32_t kPropertyHeart = proto::HEART;
constexpr std::int32_t kReasonSocialReward = 5;  // PropertyChangeReason G_SOCIAL_REWARD

// The text of `label` of `Popup_MailBox`; the text-lookup check reads its calls.
std::string FriendMailText(const FriendMailInfo::Services& services, std::string_view label) {
    return services.Text(label);
}

// The outer loop runs over the preference, so the order of the mail's list doesn't matter. With
// FACEBOOK as main network and a list naming GAME then ZINNET, the FACEBOOK pass finds nothing and
// the ZINNET pass matches, so ZINNET is returned. A main network other than FACEBOOK uses the
// order that starts with ZINNET.
FriendshipType ShownFriendship(const proto::FriendMailData1_2& mail, SnsType mainSns) {
    const std::array<FriendshipType, 3> order =
        mainSns == SnsType::FACEBOOK
            ? std::array{FriendshipType::FACEBOOK, FriendshipType::ZINNET, FriendshipType::GAME}
            : std::array{FriendshipType::ZINNET, FriendshipType::FACEBOOK, FriendshipType::GAME};
    for (const FriendshipType wanted : order) {
        for (const std::string& text : mail.friendshiplist()) {
            if (ConvertFriendshipStringToEnum(text) == wanted) return wanted;
        }
    }
    // Reached when the list is empty or names none of the three.
    return FriendshipType::GAME;
}

// A gift shows the fixed heart icon, and a mail that is neither gift nor request shows none. A
// request shows the sender's picture from the network of the friendship shown; for GAME, an
// uncached friend or an empty address it falls back to the thumbnail in the mail.
std::string IconOf(const proto::FriendMailData1_2& mail, FriendshipType shown, const SocialFriendCache& social) {
    if (mail.mailtype() == proto::MAIL_TYPE_GIFT_HEART) return kHeartIcon;
    if (mail.mailtype() != proto::MAIL_TYPE_GIVE_ME_HEART) return {};
    std::string picture;
    if (shown == FriendshipType::FACEBOOK) {
        if (auto found = social.FacebookFriend(mail.snsuserid())) picture = found->ProfileUrl;
    } else if (shown == FriendshipType::ZINNET) {
        if (auto found = social.ZinnetFriend(mail.snsuserid())) picture = found->ProfileUrl;
    }
    return picture.empty() ? mail.senderthumbnail() : picture;
}

}  // namespace

// 90000 s is 25 h, above 24, and 90000 / 86400 gives 1 day. 7500 s gives 2 hours, 125 s gives 2
// minutes, and 59 s gives 0 minutes, shown as 1.
FriendMailTimeLeft FriendMailTimeLeftOf(double secondsLeft) {
    // Negative time counts as 0, so a mail past its expiry reads as 1 minute and never as a
    // negative number.
    const auto left = static_cast<std::int64_t>(std::floor(secondsLeft > 0.0 ? secondsLeft : 0.0));
    if (secondsLeft / kHourSeconds > 24.0) return {FriendMailTimeLeft::Unit::Days, left / kDaySeconds};
    if (secondsLeft >= kHourSeconds) return {FriendMailTimeLeft::Unit::Hours, (left % kDaySeconds) / 3600};
    const std::int64_t minutes = (left % 3600) / 60;
    return {FriendMailTimeLeft::Unit::Minutes, minutes == 0 ? 1 : minutes};
}

// `services` must not be null, since the body reads through it at once. An empty expiry text is
// what marks a mail that never expires.
FriendMailInfo::FriendMailInfo(const proto::FriendMailData1_2& mail, std::shared_ptr<const Services> services)
    : _services(std::move(services)),
      _steps(mail),
      _snsUserId(mail.snsuserid()),
      _multipleFriendship(mail.friendshiplist_size() > 1),
      mailId(mail.mailid()),
      mailType(mail.mailtype()),
      senderUserNo(mail.senderuserno()),
      nickname(mail.sendernickname()),
      message(mail.mailtype() == proto::MAIL_TYPE_GIFT_HEART ? "ArrivedHeart" : "SendMeHart"),
      senderUserName(mail.sendernickname()),
      bIsInfinity(mail.expiredat().empty()) {
    const SnsType mainSns = _services->myInfo ? _services->myInfo->mainSns : SnsType::ZINNET;
    friendshipType = ShownFriendship(mail, mainSns);
    // Needs `friendshipType` from the line above, which decides whose cached picture is looked up.
    icon = IconOf(mail, friendshipType, _services->social);
    if (!bIsInfinity) expiredAt = ReadMailExpiry(mail.expiredat(), _services->localUtcOffset);
}

// A callback still waiting then finds either the flag false or the weak reference expired, and in
// both cases leaves the destroyed mail alone.
FriendMailInfo::~FriendMailInfo() { *_alive = false; }

std::string FriendMailInfo::GetTitle(int fontSize) const {
    // The label is made rich text before the nickname is filled in, so the nickname itself doesn't
    // pass through `Rich`.
    return FormatText(_services->Rich(FriendMailText(*_services, "From_1"), fontSize), nickname);
}

std::string FriendMailInfo::GetMessage(int fontSize) const {
    const std::string body = message == "ArrivedHeart" ? FriendMailText(*_services, "ArrivedHeart")
                                                       : FriendMailText(*_services, "SendMeHart");
    return _services->Rich(body, fontSize);
}

// No value for a mail that never expires, an expiry that was not read, a missing mailbox or an
// unknown server clock. The result is negative once the expiry has passed.
std::optional<double> FriendMailInfo::SecondsLeft() const {
    if (bIsInfinity || !expiredAt || !_services->mailbox) return std::nullopt;
    const std::optional<ServerTime> now = _services->mailbox->Now();
    if (!now) return std::nullopt;
    return std::chrono::duration<double>(*expiredAt - *now).count();
}

std::string FriendMailInfo::GetTimeLeftText() const {
    const std::optional<double> left = SecondsLeft();
    if (!left) return {};
    const FriendMailTimeLeft shown = FriendMailTimeLeftOf(*left);
    switch (shown.unit) {
        case FriendMailTimeLeft::Unit::Days: return FormatText(FriendMailText(*_services, "RemainingDays"), shown.value);
        case FriendMailTimeLeft::Unit::Hours: return FormatText(FriendMailText(*_services, "RemainingHour"), shown.value);
        case FriendMailTimeLeft::Unit::Minutes: break;
    }
    return FormatText(FriendMailText(*_services, "RemainingMinutes"), shown.value);
}

// Without a mailbox there is no clock to compare with, so the mail counts as not expired; taking
// the heart or deleting then answers INVALID_RESPONSE instead of MAIL_EXPIRED.
bool FriendMailInfo::IsExpired() const {
    if (bIsInfinity || !_services->mailbox) return false;
    return _services->mailbox->IsExpired(expiredAt);
}

bool FriendMailInfo::CheckReceiveHeart() const {
    return _services->mailbox && _services->mailbox->CanTakeHeartNow();
}

bool FriendMailInfo::CheckRecevieLimitOfToday() const {
    // The server's day limit when it gave one (else 10), as the count shown.
    return _services->mailbox && _services->mailbox->BelowDailyHeartLimit();
}

void FriendMailInfo::RequestReceiveHeart() {
    if (IsExpired()) return Answer(OnReceived, proto::MAIL_EXPIRED);
    if (!_services->mailbox) return Answer(OnReceived, proto::INVALID_RESPONSE);
    _services->indicator.Mini(true);
    // The lambda captures `services` by shared pointer because `this` may be gone when the answer
    // comes, and the indicator must still be reachable.
    _services->mailbox->ReceiveHeart(mailId, expiredAt,
                                     [this, services = _services, alive = std::weak_ptr<bool>(_alive)](ErrorCode code) {
                                         // Runs before the check that the mail is alive; after it,
                                         // a mail destroyed while waiting would leave the
                                         // indicator on.
                                         services->indicator.Mini(false);
                                         const auto live = alive.lock();
                                         if (!live || !*live) return;
                                         // The heart is recorded before the caller is told, so
                                         // `OnReceived` runs with the mail's steps already
                                         // updated.
                                         if (code == proto::NONE) OnHeartTaken();
                                         Answer(OnReceived, code);
                                     });
}

void FriendMailInfo::OnHeartTaken() {
    // The wallet and the day's count were taken in by the mailbox exchange.
    _steps.TakeHeart();
    const Services& s = *_services;
    if (s.trackSocialEvent)
        s.trackSocialEvent(kSocialActivityReceiveHeart, friendshipType, _snsUserId, _multipleFriendship);
    // The heart count is read here, after the exchange has updated the wallet, so the event
    // carries the new balance, or 0 without player data.
    s.analytics.TrackProperty(kPropertyHeart, kReasonSocialReward, 1, s.myInfo ? s.myInfo->hearts.Value() : 0,
                              std::string());
    s.analytics.Flush();
}

// Sends no request: it only records the step on this mail and answers before returning. It needs
// no mailbox, unlike the other two actions.
void FriendMailInfo::SetSendHeart() {
    if (IsExpired()) return Answer(OnPendingHeart, proto::MAIL_EXPIRED);
    _steps.SendHeart();
    Answer(OnPendingHeart, proto::NONE);
}

void FriendMailInfo::DeleteMail() {
    if (IsExpired()) return Answer(OnDeleted, proto::MAIL_EXPIRED);
    if (!_services->mailbox) return Answer(OnDeleted, proto::INVALID_RESPONSE);
    _services->indicator.Mini(true);
    _services->mailbox->DeleteFriendMail(mailId, expiredAt,
                                         [this, services = _services, alive = std::weak_ptr<bool>(_alive)](ErrorCode code) {
                                             services->indicator.Mini(false);
                                             const auto live = alive.lock();
                                             if (!live || !*live) return;
                                             // Set only when the server confirms, so a failed
                                             // delete leaves `IsDeletable` false.
                                             if (code == proto::NONE) _deletable = true;
                                             Answer(OnDeleted, code);
                                         });
}

}  // namespace tavor::social
