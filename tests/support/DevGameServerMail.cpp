// The development server's mailbox: each player's game mail, receiving one
// or all of it into the player's record, deleting, and the friend mailbox.
#include <algorithm>
#include <limits>

#include "Mailbox.pb.h"
#include "proto/rules/ServerClockText.h"
#include "support/DevGameServer.h"
#include "support/DevGameServerConstants.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using Frame = Skarn::Network::InternalPacket;

using frames::BodyOf;
using frames::Is;

// Builds one mail for the samples. The text dates come ready made from the caller.
devgame::MailData1_2 Mail(std::int64_t id, devgame::MailType type, const char* title, const char* message,
                          devgame::ItemType itemType, std::int32_t itemId, std::int32_t quantity,
                          std::string expiredAt) {
    devgame::MailData1_2 mail;
    mail.set_mailid(id);
    mail.set_mailtype(type);
    mail.set_title(title);
    mail.set_message(message);
    // Touching the item would create it, so mail without a reward leaves it unset. Receivable
    // relies on that through has_item.
    if (itemType != devgame::ITEM_TYPE_NONE) {
        mail.mutable_item()->set_itemtype(itemType);
        mail.mutable_item()->set_itemid(itemId);
        mail.mutable_item()->set_quantity(quantity);
    }
    mail.set_expiredat(std::move(expiredAt));
    return mail;
}

// The character mailed: a new one at rank 1 (without costume), a held one
// with its rank-up gauge raised by the mail's quantity.
void GrantMailCharacter(devgame::GameLoginRes& player, std::int32_t code, std::int32_t gauge);

// Adds in 64 bits and stops at the ends of the range instead of wrapping: 2,147,483,600 and 100
// give 2,147,483,647, and 5 and -9 give 0.
std::int32_t Add(std::int32_t have, std::int32_t more) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{have} + more, 0,
                                                               std::numeric_limits<std::int32_t>::max()));
}

void GrantMailCharacter(devgame::GameLoginRes& player, std::int32_t code, std::int32_t gauge) {
    auto& owned = *player.mutable_ownedcharacters();
    auto& list = *owned.mutable_characterlist();
    // Entries at rank 0 count as listed but not owned, which gives three cases: owned raises the
    // gauge, listed is promoted in place, missing is appended.
    auto at = std::find_if(list.begin(), list.end(), [code](const auto& c) { return c.charactercode() == code; });
    if (at != list.end() && at->rank() > 0) {
        at->set_rankupgauge(Add(at->rankupgauge(), gauge));
        return;
    }
    // Reusing the listed entry keeps the list at one record per character.
    devgame::CharacterData* added = at == list.end() ? list.Add() : &*at;
    added->set_charactercode(static_cast<devgame::CharacterCode>(code));
    added->set_rank(1);
    // A new character starts with an empty gauge; the mail's quantity is not added to it.
    added->set_rankupgauge(0);
    auto& costumes = (*owned.mutable_charactercostumemap())[code];
    // ChangeCostume looks costumes up in this list. One that already has entries is kept as it is.
    if (costumes.costumlist_size() == 0) costumes.add_costumlist(devgame::COSTUME_TYPE_NONE);
}

// The player's record of character `code`, or none.
const devgame::CharacterData* MailHeldCharacter(const devgame::GameLoginRes& player, std::int32_t code) {
    // The pointer leads into the player's own list, so it is good only until that list changes.
    for (const auto& c : player.ownedcharacters().characterlist()) {
        if (c.charactercode() == code) return &c;
    }
    return nullptr;
}

// Mail without a date does not expire. A date that cannot be read counts as expired, and so does
// one equal to the present moment.
bool Expired(const std::string& expiredAt, std::int64_t nowMs) {
    if (expiredAt.empty()) return false;
    const auto expiry = ParseClockText(expiredAt, std::chrono::seconds(0));
    return !expiry || *expiry <= ServerTimeFromEpochMilliseconds(nowMs);
}

// Mail a player can take as it stands: not a notice, not expired at `now`.
devgame::ErrorCode Receivable(const devgame::MailData1_2& mail, std::int64_t nowMs) {
    // The kind of mail is judged before its date, so an old notice is reported as the wrong type
    // and not as expired.
    if (mail.mailtype() == devgame::MAIL_TYPE_ADMIN_NOTICE || !mail.has_item()) return devgame::MAIL_TYPE_INCORRECT;
    return Expired(mail.expiredat(), nowMs) ? devgame::MAIL_EXPIRED : devgame::NONE;
}

// The cap that `heartsTaken` is tested against, also sent to the client as the mailbox's maximum.
constexpr std::int32_t kHeartsADay = 30;

}  // namespace

// Covers the cases the handlers tell apart: mail 1 and 2 can be taken for a week, 3 has no end
// date, 4 is a notice without an item, 5 runs out soon, and 6 ran out before `nowMilliseconds`, so
// receiving it is refused.
std::vector<devgame::MailData1_2> DevGameServer::SampleMail(std::int64_t nowMilliseconds) {
    const std::string week = ClockText(nowMilliseconds + 7 * kDayMs);
    return {
        Mail(1, devgame::MAIL_TYPE_ADMIN_REWARD, "Mail_Title_Admin_Reward", "Mail_Desc_Admin_Reward",
             devgame::ITEM_TYPE_COIN, 0, 500, week),
        Mail(2, devgame::MAIL_TYPE_LOGIN_BONUS, "Mail_Title_Login_Bonus", "Mail_Desc_Login_Bonus",
             devgame::ITEM_TYPE_HEART, 0, 3, week),
        Mail(3, devgame::MAIL_TYPE_PURCHASE, "Mail_Title_Purchase", "Mail_Desc_Purchase", devgame::ITEM_TYPE_GAME_ITEM,
             devgame::ITEM_CODE_TIMEPLUS, 2, ""),
        Mail(4, devgame::MAIL_TYPE_ADMIN_NOTICE, "Mail_Title_Admin_Notice", "Mail_Desc_Admin_Notice",
             devgame::ITEM_TYPE_NONE, 0, 0, ""),
        Mail(5, devgame::MAIL_TYPE_ITEM_EXCEED, "Mail_Title_Item_Exceed", "Mail_Desc_Item_Exceed",
             devgame::ITEM_TYPE_COIN, 0, 100, ClockText(nowMilliseconds + 10 * kMinuteMs)),
        Mail(6, devgame::MAIL_TYPE_ADMIN_REWARD, "Mail_Title_Admin_Reward", "Mail_Desc_Admin_Reward",
             devgame::ITEM_TYPE_COIN, 0, 900, ClockText(nowMilliseconds - kMinuteMs)),
    };
}

// One gift that can be taken and one request for a heart, which ReceiveHeartReq refuses as the
// wrong type of mail.
std::vector<devgame::FriendMailData1_2> DevGameServer::SampleFriendMail(std::int64_t nowMilliseconds) {
    const std::string week = ClockText(nowMilliseconds + 7 * kDayMs);
    std::vector<devgame::FriendMailData1_2> mail(2);
    mail[0].set_mailid(101);
    mail[0].set_mailtype(devgame::MAIL_TYPE_GIFT_HEART);
    mail[0].set_senderuserno(9001);
    mail[0].set_sendernickname("Mika");
    mail[0].add_friendshiplist("game");
    mail[0].set_expiredat(week);
    mail[1].set_mailid(102);
    mail[1].set_mailtype(devgame::MAIL_TYPE_GIVE_ME_HEART);
    mail[1].set_senderuserno(9002);
    mail[1].set_sendernickname("Ren");
    mail[1].add_friendshiplist("game");
    mail[1].set_expiredat(week);
    return mail;
}

// Returns null for a connection without an account or player. The caller holds the mutex and keeps
// it while it uses the pointer.
DevGameServer::FriendMailbox* DevGameServer::FriendMailOf(LoopbackFramePeer::ConnectionId id) {
    const auto account = accounts.find(id);
    if (account == accounts.end() || players.find(account->second) == players.end()) return nullptr;
    auto [box, made] = friendMailboxes.try_emplace(account->second);
    // Filled only when the entry is first made, so deleted mail does not come back and a mailbox
    // emptied by the player stays empty. The sample is used when no list is scripted; a scripted
    // list without entries still counts and gives an empty mailbox.
    if (made) box->second.mail = script.friendMail ? *script.friendMail : SampleFriendMail(options.clockMilliseconds());
    return &box->second;
}

// The game mail's counterpart of FriendMailOf, with the same null result and the same single
// filling. Sample dates are therefore counted from the player's first mail request, not from the
// login.
std::vector<devgame::MailData1_2>* DevGameServer::MailOf(LoopbackFramePeer::ConnectionId id) {
    const auto account = accounts.find(id);
    if (account == accounts.end() || players.find(account->second) == players.end()) return nullptr;
    auto [mail, made] = mailboxes.try_emplace(account->second);
    if (made) mail->second = script.mail ? *script.mail : SampleMail(options.clockMilliseconds());
    return &mail->second;
}

// Credits one mail's item and records its id. It checks neither type nor date, which is
// Receivable's part, and it leaves the mail in the box for the caller to erase. An item it cannot
// grant returns an error with the player's record and the stats unchanged.
devgame::ErrorCode DevGameServer::GrantMail(devgame::GameLoginRes& player, const devgame::MailData1_2& mail) {
    const devgame::RewardData& item = mail.item();
    auto& wallet = *player.mutable_propertydata();
    switch (item.itemtype()) {
        case devgame::ITEM_TYPE_COIN: wallet.set_coins(Add(wallet.coins(), item.quantity())); break;
        case devgame::ITEM_TYPE_DIAMOND:
            wallet.set_diamonds(Add(wallet.diamonds(), item.quantity()));
            // Mailed diamonds are free ones, so both fields rise by the same quantity.
            wallet.set_freediamonds(Add(wallet.freediamonds(), item.quantity()));
            break;
        case devgame::ITEM_TYPE_DOCTOR_MEDAL: wallet.set_doctormedal(Add(wallet.doctormedal(), item.quantity())); break;
        case devgame::ITEM_TYPE_HEART:
            // Unlimited-heart time is not granted by this server.
            if (item.itemid() != 0) return devgame::MAIL_UNDEFINED_ITEM;
            wallet.mutable_heartsdata()->set_hearts(Add(wallet.heartsdata().hearts(), item.quantity()));
            break;
        case devgame::ITEM_TYPE_GAME_ITEM: {
            // Creates the entry when the player has none, and the quantity then starts from 0.
            auto& owned = (*player.mutable_gameitemdatamap())[item.itemid()];
            owned.set_itemid(static_cast<devgame::ItemCode>(item.itemid()));
            owned.set_itemtype(devgame::ITEM_TYPE_GAME_ITEM);
            owned.set_quantity(Add(owned.quantity(), item.quantity()));
            break;
        }
        case devgame::ITEM_TYPE_CHARACTER: GrantMailCharacter(player, item.itemid(), item.quantity()); break;
        default: return devgame::MAIL_UNDEFINED_ITEM;
    }
    // Reached only by items that were credited, since both refusals return before it.
    stats.mailReceived.push_back(mail.mailid());
    return devgame::NONE;
}

// Answers the game mail requests and hands every other frame to HandleFriendMail. As in the other
// handlers, the lock covers the work on the state and ends before the reply. A scripted mail error
// is tested first in each branch and wins over the other errors.
bool DevGameServer::HandleMail(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::MailboxReq>(frame)) {
        devgame::MailboxRes1_2 res;
        {
            std::lock_guard lock(mutex);
            ++stats.mailboxRequests;
            // Runs before the error is tested, so the mailbox is filled even when the answer is a
            // scripted error.
            std::vector<devgame::MailData1_2>* mail = MailOf(id);
            if (script.mailError != devgame::NONE) {
                res.set_error(script.mailError);
            } else if (mail == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else {
                for (const auto& m : *mail) *res.add_maillist() = m;
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::FriendMailboxReq>(frame)) {
        devgame::FriendMailboxRes1_2 res;
        {
            std::lock_guard lock(mutex);
            ++stats.friendMailboxRequests;
            if (script.mailError != devgame::NONE) {
                res.set_error(script.mailError);
            } else if (FriendMailbox* box = FriendMailOf(id); box == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else {
                for (const auto& m : box->mail) *res.add_maillist() = m;
                // Sent with the maximum, so the client can tell how many hearts may still be
                // taken.
                res.set_receivedheartscount(box->heartsTaken);
                res.set_maxheartscount(kHeartsADay);
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::ReceiveItemReq>(frame)) {
        const auto request = BodyOf<devgame::ReceiveItemReq>(frame);
        devgame::ReceiveAllItemsRes1_2 res;
        {
            std::lock_guard lock(mutex);
            ++stats.mailReceives;
            devgame::GameLoginRes* player = PlayerOf(id);
            std::vector<devgame::MailData1_2>* mail = MailOf(id);
            // Without a mailbox or a readable request, `at` is an empty iterator that must not be
            // compared or read. The chain below keeps to this by testing both before it reaches
            // `at`, so its order matters.
            const auto at = mail && request ? std::find_if(mail->begin(), mail->end(),
                                                           [&](const auto& m) { return m.mailid() == request->mailid(); })
                                            : std::vector<devgame::MailData1_2>::iterator{};
            if (script.mailError != devgame::NONE) {
                res.set_error(script.mailError);
            } else if (!request) {
                res.set_error(devgame::INVALID_REQUEST_PARAMETER);
            } else if (player == nullptr || mail == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else if (at == mail->end()) {
                res.set_error(devgame::MAIL_ALREADY_DELETED);
            } else if (const auto refusal = Receivable(*at, options.clockMilliseconds()); refusal != devgame::NONE) {
                res.set_error(refusal);
            } else if (const auto granted = GrantMail(*player, *at); granted != devgame::NONE) {
                // The grant happens inside the condition before this line. When it fails the mail
                // stays in the box.
                res.set_error(granted);
            } else {
                if (at->item().itemtype() == devgame::ITEM_TYPE_GAME_ITEM) {
                    devgame::RewardData& held = *res.add_itemlist();
                    held = at->item();
                    // The answer gives the total now held, not the amount mailed: 3 held and 2
                    // mailed make 5. The entry exists because GrantMail has just written it, so
                    // `at` finds it.
                    held.set_quantity(player->gameitemdatamap().at(at->item().itemid()).quantity());
                }
                if (at->item().itemtype() == devgame::ITEM_TYPE_CHARACTER) {
                    // Read after the grant, so the answer shows the new rank or the raised gauge.
                    const auto* held = MailHeldCharacter(*player, at->item().itemid());
                    if (held != nullptr) *res.mutable_newcharacter() = *held;
                }
                res.add_processedmailidlist(at->mailid());
                *res.mutable_propertydata() = player->propertydata();
                // Comes last because erasing ends the iterator that the lines above read from.
                mail->erase(at);
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::ReceiveAllItemsReq>(frame)) {
        const auto request = BodyOf<devgame::ReceiveAllItemsReq>(frame);
        devgame::ReceiveAllItemsRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.mailReceiveAlls;
            devgame::GameLoginRes* player = PlayerOf(id);
            std::vector<devgame::MailData1_2>* mail = MailOf(id);
            if (script.mailError != devgame::NONE) {
                res.set_error(script.mailError);
            } else if (!request) {
                res.set_error(devgame::INVALID_REQUEST_PARAMETER);
            } else if (player == nullptr || mail == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else {
                // Read once, so all mail in one request is judged at the same moment.
                const std::int64_t now = options.clockMilliseconds();
                for (const std::int64_t asked : request->mailidlist()) {
                    // Searched afresh for each id, as the erase below ends older iterators. An id
                    // listed twice is found once; the second time it is gone and gets skipped.
                    const auto at = std::find_if(mail->begin(), mail->end(),
                                                 [asked](const auto& m) { return m.mailid() == asked; });
                    // Mail that cannot be taken as it stands is skipped.
                    if (at == mail->end() || Receivable(*at, now) != devgame::NONE) continue;
                    // Characters stay in the mailbox and can be taken with ReceiveItemReq, whose
                    // answer has a field for them.
                    if (at->item().itemtype() == devgame::ITEM_TYPE_CHARACTER) continue;
                    // A mail whose item cannot be granted does not stop the rest. It stays in the
                    // box and is left out of the processed ids.
                    if (GrantMail(*player, *at) != devgame::NONE) continue;
                    devgame::ItemData& item = *res.add_itemlist();
                    item.set_itemid(static_cast<devgame::ItemCode>(at->item().itemid()));
                    item.set_itemtype(at->item().itemtype());
                    // The mailed amount, unlike the answer for a single mail, which gives the
                    // total held.
                    item.set_quantity(at->item().quantity());
                    res.add_processedmailidlist(asked);
                    mail->erase(at);
                }
                *res.mutable_propertydata() = player->propertydata();
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::DeleteMailReq>(frame)) {
        const auto request = BodyOf<devgame::DeleteMailReq>(frame);
        devgame::DeleteMailRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.mailDeletes;
            std::vector<devgame::MailData1_2>* mail = MailOf(id);
            if (script.mailError != devgame::NONE) {
                res.set_error(script.mailError);
            } else if (!request) {
                res.set_error(devgame::INVALID_REQUEST_PARAMETER);
            } else if (mail == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else {
                const auto at = std::find_if(mail->begin(), mail->end(),
                                             [&](const auto& m) { return m.mailid() == request->mailid(); });
                // Type and date are not looked at, so notices, expired mail and mail with an item
                // not yet taken can all be deleted.
                if (at == mail->end()) {
                    res.set_error(devgame::MAIL_ALREADY_DELETED);
                } else {
                    mail->erase(at);
                }
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    return HandleFriendMail(p, id, frame);
}

// The last stop for mail frames: false means that neither this method nor HandleMail knew the
// type.
bool DevGameServer::HandleFriendMail(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::ReceiveHeartReq>(frame)) {
        const auto request = BodyOf<devgame::ReceiveHeartReq>(frame);
        devgame::ReceiveHeartRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.heartReceives;
            devgame::GameLoginRes* player = PlayerOf(id);
            FriendMailbox* box = FriendMailOf(id);
            // The same rule as for game mail: `at` may be used only after the request and the box
            // have both been tested.
            auto at = box && request ? std::find_if(box->mail.begin(), box->mail.end(),
                                                    [&](const auto& m) { return m.mailid() == request->mailid(); })
                                     : std::vector<devgame::FriendMailData1_2>::iterator{};
            if (script.mailError != devgame::NONE) {
                res.set_error(script.mailError);
            } else if (!request) {
                res.set_error(devgame::INVALID_REQUEST_PARAMETER);
            } else if (player == nullptr || box == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else if (at == box->mail.end()) {
                // From here on `at` points to a mail. The tests go from type to taken, date and
                // cap, so a gift taken earlier is reported as taken even if it has expired since.
                res.set_error(devgame::MAIL_ALREADY_DELETED);
            } else if (at->mailtype() != devgame::MAIL_TYPE_GIFT_HEART) {
                res.set_error(devgame::MAIL_TYPE_INCORRECT);
            } else if (at->isreceivedheart()) {
                res.set_error(devgame::MAIL_ALREADY_RECEIVED_ITEM);
            } else if (Expired(at->expiredat(), options.clockMilliseconds())) {
                res.set_error(devgame::MAIL_EXPIRED);
            } else if (box->heartsTaken >= kHeartsADay) {
                // The count is tested before it rises: at 29 the thirtieth heart is still given,
                // at 30 the next one is refused.
                res.set_error(devgame::MAIL_RECEIVE_HEARTS_MAX_COUNT_OVER);
            } else {
                auto& hearts = *player->mutable_propertydata()->mutable_heartsdata();
                // A gift is worth one heart whatever the mail says, and the sum stops at the
                // 32-bit maximum.
                hearts.set_hearts(Add(hearts.hearts(), 1));
                // The mail stays in the box with this mark, where game mail is erased. The mark is
                // what stops the same gift from being taken twice.
                at->set_isreceivedheart(true);
                ++box->heartsTaken;
                *res.mutable_propertydata() = player->propertydata();
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::DeleteFriendMailReq>(frame)) {
        const auto request = BodyOf<devgame::DeleteFriendMailReq>(frame);
        devgame::DeleteFriendMailRes res;
        {
            std::lock_guard lock(mutex);
            FriendMailbox* box = FriendMailOf(id);
            if (script.mailError != devgame::NONE) {
                res.set_error(script.mailError);
            } else if (!request) {
                res.set_error(devgame::INVALID_REQUEST_PARAMETER);
            } else if (box == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else {
                const auto at = std::find_if(box->mail.begin(), box->mail.end(),
                                             [&](const auto& m) { return m.mailid() == request->mailid(); });
                if (at == box->mail.end()) {
                    res.set_error(devgame::MAIL_ALREADY_DELETED);
                } else {
                    // The id is noted before the erase, which ends the iterator. Only deletions
                    // that found their mail are recorded.
                    stats.friendMailDeleted.push_back(at->mailid());
                    box->mail.erase(at);
                }
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    return false;
}

}  // namespace tavor::test
