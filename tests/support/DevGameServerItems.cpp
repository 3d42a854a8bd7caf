// The development server's play items: buying and using in-game items, the
// continue of a failed play, and the character slots.
#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "Single.pb.h"
#include "User.pb.h"
#include "rules/map/MapInfoParser.h"
#include "support/DevGameServer.h"
#include "support/DevGameServerCredit.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using Frame = Skarn::Network::InternalPacket;

using frames::BodyOf;
using frames::Is;

// One purchase or use asks for at most this many items.
constexpr std::int32_t kMaxItemsPerAsk = 99;

// The master row of the item (the first whose itemId names it), or null.
const devgame::InReadyGameItemBaseData* ItemRow(const devgame::MasterDataRes& part, std::int32_t itemId) {
    // The map's iteration order is not fixed, so the lowest idx decides between rows that share an
    // itemId: with idx 7 and idx 3 the answer is idx 3, whichever comes up first. The pointer
    // leads into `part` and lasts only as long as it does.
    const devgame::InReadyGameItemBaseData* found = nullptr;
    for (const auto& [key, row] : part.inreadygameitembasedata()) {
        if (row.itemid() == itemId && (found == nullptr || row.idx() < found->idx())) found = &row;
    }
    return found;
}

// Looks with find, so asking about an item the player lacks gives 0 and leaves no empty entry in
// the map.
std::int32_t Held(const devgame::GameLoginRes& player, std::int32_t itemId) {
    const auto it = player.gameitemdatamap().find(itemId);
    return it == player.gameitemdatamap().end() ? 0 : it->second.quantity();
}

// Takes a negative delta for a use. The entry is created at quantity 0 when missing and erased
// once the sum is 0 or less, so 1 held with delta -1 leaves no entry and Held answers 0.
void AddHeld(devgame::GameLoginRes& player, std::int32_t itemId, std::int32_t delta) {
    auto& items = *player.mutable_gameitemdatamap();
    devgame::ItemData& held = items[itemId];
    held.set_itemid(static_cast<devgame::ItemCode>(itemId));
    held.set_itemtype(devgame::ITEM_TYPE_GAME_ITEM);
    held.set_quantity(held.quantity() + delta);
    if (held.quantity() <= 0) items.erase(itemId);
}

// The two code ranges do not overlap, 1 to 35 here and 1000 to 1057 below, so no code fits both
// slot 0 and the other slots in EquipCharacter.
bool IsMainCharacter(std::int32_t code) { return code >= 1 && code <= 35; }
bool IsAssistant(std::int32_t code) { return code >= 1000 && code < 1058; }

}  // namespace

// The caller holds the mutex, since the counter, the transaction map and the stats all change
// here. The id takes the counter's value before it moves on, so a later purchase gets a different
// id.
std::string DevGameServer::IssueTransaction(const std::string& accountId, std::int32_t diamonds) {
    const std::string id = "devtx-" + std::to_string(nextTransaction++);
    transactions[id] = Transaction{accountId, diamonds, false};
    stats.issuedTransactions.push_back(id);
    return id;
}

// The checks shared by buying, using and continuing, and the first that fails names the error.
// `accountId` is written only when the result is NONE, so a caller must return on any other result
// before it uses the name.
devgame::ErrorCode DevGameServer::PlayItemGate(LoopbackFramePeer::ConnectionId id, bool parsed,
                                               std::string& accountId) {
    const auto account = accounts.find(id);
    if (account == accounts.end() || !players.contains(account->second)) return devgame::USER_NOT_FOUND;
    if (!parsed) return devgame::INVALID_REQUEST_PARAMETER;
    // A scripted error comes after the account and body checks, so an unknown user or an
    // unreadable request still gets its own error, but before the room check, so it shows without
    // a play under way.
    if (script.playItemError != devgame::NONE) return script.playItemError;
    if (!singleRooms.contains(account->second)) return devgame::SINGLE_ROOM_NOT_IN_PLAY;
    accountId = account->second;
    return devgame::NONE;
}

// Works in three stages: check the request against the item's master row, settle the currency and
// the price, then take the money and add the items. Each refusal returns before the wallet or the
// items change.
devgame::BuyItemRes DevGameServer::BuyItem(LoopbackFramePeer::ConnectionId id,
                                           const std::optional<devgame::BuyItemReq>& request) {
    devgame::BuyItemRes res;
    ++stats.itemPurchaseRequests;
    std::string accountId;
    const devgame::ErrorCode gate = PlayItemGate(id, request.has_value(), accountId);
    if (gate != devgame::NONE) {
        res.set_error(gate);
        return res;
    }
    const devgame::ItemData& ask = request->buyiteminfo();
    // Kept in a local because `row` points into it and is read until the price is settled.
    const devgame::MasterDataRes itemPart = options.master.Part(devgame::ITEM_DATA);
    const devgame::InReadyGameItemBaseData* row = ItemRow(itemPart, ask.itemid());
    // The first failing test sets the error, and the single return after the chain serves them
    // all. Past that return `row` is not null and neither of its prices is negative.
    if (ask.itemtype() != devgame::ITEM_TYPE_GAME_ITEM) {
        res.set_error(devgame::INVALID_REQUEST_PARAMETER);
    } else if (ask.quantity() < 1 || ask.quantity() > kMaxItemsPerAsk) {
        res.set_error(devgame::INVALID_ITEM_COUNT);
    } else if (row == nullptr) {
        res.set_error(devgame::ITEM_NOT_FOUND);
    } else if (row->price() < 0 || row->rubyprice() < 0) {
        res.set_error(devgame::INVALID_BASE_DATA);
    }
    if (res.error() != devgame::NONE) return res;
    // The gate has already found this player, so the lookup does not create a new record.
    devgame::GameLoginRes& player = players[accountId];
    auto& wallet = *player.mutable_propertydata();
    // Coins, or the ruby price when the coins fall short of a coin price
    // that has one.
    const std::int64_t count = ask.quantity();
    // `count` is 64 bits wide, so the product is too: 99 items at a price of 100,000,000 make
    // 9,900,000,000, which 32 bits could not hold.
    const std::int64_t coinPrice = count * row->price();
    // A row priced in diamonds uses its plain price as the diamond amount; `rubyprice` matters
    // only for rows priced in coins.
    bool inDiamonds = row->pricetype() == devgame::ITEM_TYPE_DIAMOND;
    std::int64_t price = coinPrice;
    if (row->pricetype() == devgame::ITEM_TYPE_COIN) {
        // Example: 5 items at 30 coins cost 150. With 100 coins in the wallet and a ruby price of
        // 2, the purchase moves to 5 * 2 = 10 diamonds. With a ruby price of 0 it stays in coins
        // and is refused below. The two currencies are not mixed in one purchase.
        if (wallet.coins() < coinPrice && row->rubyprice() > 0) {
            inDiamonds = true;
            price = count * row->rubyprice();
        }
    } else if (!inDiamonds) {
        // The row is priced in neither coins nor diamonds, so there is no balance to take from.
        res.set_error(devgame::INVALID_BASE_DATA);
        return res;
    }
    // A coin purchase that moved to diamonds is judged here as well, so a player short of both
    // currencies is told of the rubies, not the coins.
    if (inDiamonds && wallet.diamonds() < price) {
        res.set_error(devgame::NOT_ENOUGH_RUBY);
        return res;
    }
    if (!inDiamonds && wallet.coins() < price) {
        res.set_error(devgame::NOT_ENOUGH_COIN);
        return res;
    }
    if (inDiamonds) {
        // The balance checks above keep `price` within what the wallet holds, so narrowing it to
        // 32 bits keeps its value for a balance of that size.
        TakeDiamonds(wallet, static_cast<std::int32_t>(price));
        // Only diamond purchases get a transaction, and a price of 0 gets none.
        if (price > 0) res.set_transactionid(IssueTransaction(accountId, static_cast<std::int32_t>(price)));
    } else {
        wallet.set_coins(wallet.coins() - static_cast<std::int32_t>(price));
    }
    AddHeld(player, ask.itemid(), ask.quantity());
    ++stats.itemsBought;
    *res.mutable_propertydata() = wallet;
    return res;
}

// Takes one piece of a held item. The server only does the counting here: the answer carries the
// item code and, on refusal, an error.
devgame::UseItemRes DevGameServer::UseItem(LoopbackFramePeer::ConnectionId id,
                                           const std::optional<devgame::UseItemReq>& request) {
    devgame::UseItemRes res;
    ++stats.itemUseRequests;
    // Set before the gate, so refusals name the item too whenever the request could be read.
    if (request) res.set_useitemcode(request->useitemcode());
    std::string accountId;
    const devgame::ErrorCode gate = PlayItemGate(id, request.has_value(), accountId);
    if (gate != devgame::NONE) {
        res.set_error(gate);
        return res;
    }
    devgame::GameLoginRes& player = players[accountId];
    const std::int32_t code = request->useitemcode();
    // An item without a master row is refused even when the player holds some, and before the held
    // count is looked at.
    if (ItemRow(options.master.Part(devgame::ITEM_DATA), code) == nullptr) {
        res.set_error(devgame::ITEM_NOT_FOUND);
    } else if (Held(player, code) < 1) {
        res.set_error(devgame::INVALID_ITEM_COUNT);
    } else {
        AddHeld(player, code, -1);
        ++stats.itemsUsed;
    }
    return res;
}

// The room's map decides what a continue grants, time or pill moves. The limit and the grant are
// checked before any payment. Payment is then a free continue if asked for, else a held ticket,
// else diamonds, and only a paid continue is counted and answered with its grant.
devgame::ContinueGameRes DevGameServer::ContinueGame(LoopbackFramePeer::ConnectionId id,
                                                     const std::optional<devgame::ContinueGameReq>& request) {
    devgame::ContinueGameRes res;
    ++stats.continueRequests;
    std::string accountId;
    const devgame::ErrorCode gate = PlayItemGate(id, request.has_value(), accountId);
    if (gate != devgame::NONE) {
        res.set_error(gate);
        return res;
    }
    // The gate has found the room, so this reads a stored one. The span below views these bytes
    // without copying them.
    const std::string& bytes = singleRooms[accountId].mapdata();
    const auto map = MapInfoParser::ReadMapFromBytes(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    const devgame::MasterDataRes heartPart = options.master.Part(devgame::HEART_DATA);
    // A reference into `heartPart`, which therefore has to live until the grant is written at the
    // end.
    const auto& relay = heartPart.drquillobasedata().game();
    if (!map) {
        res.set_error(devgame::INVALID_BASE_DATA);
        return res;
    }
    const bool timed = map->rule.playType == 1;
    const bool pills = map->rule.playType == 2;
    // A limit of 0 refuses even the first continue, because the count starts at 0 and the test
    // below is >=. With a limit of 3, counts 0, 1 and 2 pass and 3 is refused.
    const std::int32_t limit = map->mapType == devgame::GAME_MAP_TYPE_BONUS_STAGE ? 0 : relay.relaygamelimit();
    if (singleContinues[accountId] >= limit) {
        res.set_error(devgame::CONTINUE_GAME_LIMIT_COUNT_OVER);
        return res;
    }
    // Stands before the payment, so a player does not lose a ticket or diamonds for a grant of
    // zero.
    if ((!timed && !pills) || (timed && relay.relaygametimelimit() <= 0) ||
        (pills && relay.relaygamepillmovelimitcount() <= 0)) {
        // A continue that would grant nothing.
        res.set_error(devgame::INVALID_BASE_DATA);
        return res;
    }
    devgame::GameLoginRes& player = players[accountId];
    auto& wallet = *player.mutable_propertydata();
    // Each kind of play has its own ticket; holding the other kind does not help.
    const std::int32_t ticket = timed ? devgame::ITEM_CODE_CONTINUE_TIMEPLUS : devgame::ITEM_CODE_CONTINUE_MOVECOUNT;
    // A request for a free continue stands or falls by itself: once the scripted number is used up
    // it is refused, with no fall back to a ticket or diamonds.
    if (request->usefreecontinueticket()) {
        std::int32_t& taken = freeContinuesTaken[accountId];
        if (taken >= script.freeContinues) {
            res.set_error(devgame::EVENT_DAILY_CONTINUE_GAME_LIMIT_COUNT_OVER);
            return res;
        }
        ++taken;
        ++stats.freeContinues;
    } else if (Held(player, ticket) >= 1) {
        AddHeld(player, ticket, -1);
        ++stats.ticketContinues;
    } else {
        // Every continue is priced by the pill-continue ticket's row.
        const devgame::MasterDataRes itemPart = options.master.Part(devgame::ITEM_DATA);
        const devgame::InReadyGameItemBaseData* row = ItemRow(itemPart, devgame::ITEM_CODE_CONTINUE_MOVECOUNT);
        if (row == nullptr || row->price() < 0) {
            res.set_error(devgame::INVALID_BASE_DATA);
            return res;
        }
        // Nothing has been taken yet at this point, so this refusal leaves the wallet, the tickets
        // and the continue count as they were.
        if (wallet.diamonds() < row->price()) {
            res.set_error(devgame::NOT_ENOUGH_RUBY);
            return res;
        }
        TakeDiamonds(wallet, row->price());
        if (row->price() > 0) res.set_transactionid(IssueTransaction(accountId, row->price()));
        ++stats.paidContinues;
    }
    // Reached only after one of the three payments went through, so refused asks do not use up the
    // limit.
    ++singleContinues[accountId];
    // The play goes on: its next end gets a new result.
    singleResults.erase(accountId);
    // Only the field that fits the play is set. The test above made sure its value is more than 0.
    if (timed) {
        res.set_gametimelimit(relay.relaygametimelimit());
    } else {
        res.set_pillmovelimitcount(relay.relaygamepillmovelimitcount());
    }
    *res.mutable_propertydata() = wallet;
    return res;
}

// Puts a character into a slot of one game mode, or empties the slot with code 0. Everything is
// checked before the slots change, and the answer carries the whole character record back.
devgame::EquipCharacterRes DevGameServer::EquipCharacter(LoopbackFramePeer::ConnectionId id,
                                                         const std::optional<devgame::EquipCharacterReq>& request) {
    devgame::EquipCharacterRes res;
    ++stats.equipRequests;
    devgame::GameLoginRes* player = PlayerOf(id);
    // Captures `res` by reference to set the error and returns a copy of it, so each check can
    // refuse in one statement.
    const auto refuse = [&](devgame::ErrorCode code) {
        res.set_error(code);
        return res;
    };
    if (player == nullptr) return refuse(devgame::USER_NOT_FOUND);
    if (!request) return refuse(devgame::INVALID_REQUEST_PARAMETER);
    const std::int32_t mode = request->gamemode();
    const std::int32_t slot = request->characterslot();
    const std::int32_t code = request->changecharactercode();
    if (mode != devgame::GAME_MODE_SINGLE && mode != devgame::GAME_MODE_MULTI) {
        return refuse(devgame::GAME_MODE_NOT_FOUND);
    }
    if (slot < 0 || slot > 2) return refuse(devgame::CHARACTER_SLOT_NOT_FOUND);
    // The doctor's slot is never empty.
    if (code == 0 && slot == 0) return refuse(devgame::INVALID_REQUEST_PARAMETER);
    // Slot 0 takes main characters, slots 1 and 2 take assistants: code 12 is refused in slot 1,
    // code 1003 is accepted there. Code 0 skips this test and the ownership test, as it names
    // nobody.
    if (code != 0 && (slot == 0 ? !IsMainCharacter(code) : !IsAssistant(code))) {
        return refuse(devgame::INVALID_CHARACTER_CODE);
    }
    auto& owned = *player->mutable_ownedcharacters();
    if (code != 0) {
        // Being listed is not enough: an entry at rank 0 counts as not owned.
        const bool has = std::any_of(owned.characterlist().begin(), owned.characterlist().end(),
                                     [&](const devgame::CharacterData& c) {
                                         return c.charactercode() == code && c.rank() >= 1;
                                     });
        if (!has) return refuse(devgame::NOT_HAVE_CHARACTER);
    }
    auto& slots = *(*owned.mutable_equippedcharactermap())[mode].mutable_slotmap();
    // A character moved from the mode's other slot leaves it empty.
    if (code != 0) {
        // With 1003 in slot 1 and 1007 in slot 2, putting 1007 into slot 1 first sets slot 2 to 0,
        // and then slot 1 becomes 1007. The emptied slot keeps its entry, so the map does not
        // change shape during the loop.
        for (auto& [other, held] : slots) {
            if (other != slot && held == code) held = 0;
        }
    }
    slots[slot] = code;
    ++stats.equipChanges;
    *res.mutable_ownedcharactersdata() = owned;
    return res;
}

// Returns a bare error code that the handler puts into its answer. A character not owned, one at
// rank 0 and a costume not owned all give the same error.
devgame::ErrorCode DevGameServer::ChangeCostume(LoopbackFramePeer::ConnectionId id,
                                                const std::optional<devgame::CharacterCostumeChangeReq>& request) {
    devgame::GameLoginRes* player = PlayerOf(id);
    if (player == nullptr) return devgame::USER_NOT_FOUND;
    if (!request) return devgame::INVALID_REQUEST_PARAMETER;
    auto& owned = *player->mutable_ownedcharacters();
    devgame::CharacterData* data = nullptr;
    for (auto& c : *owned.mutable_characterlist()) {
        if (c.charactercode() == request->changecharactercode()) data = &c;
    }
    const auto costumes = owned.charactercostumemap().find(request->changecharactercode());
    // COSTUME_TYPE_NONE needs no entry in the costume map. For other costumes the end test must
    // come first, because the list is reached through the iterator.
    const bool hasCostume =
        request->charactercostumetype() == devgame::COSTUME_TYPE_NONE ||
        (costumes != owned.charactercostumemap().end() &&
         std::find(costumes->second.costumlist().begin(), costumes->second.costumlist().end(),
                   request->charactercostumetype()) != costumes->second.costumlist().end());
    if (data == nullptr || data->rank() < 1 || !hasCostume) return devgame::INVALID_REQUEST_PARAMETER;
    data->set_charactercostumetype(request->charactercostumetype());
    // Logged only for changes that took effect, as mode, character and costume parted by spaces:
    // "1 12 3" for mode 1, character 12, costume 3.
    stats.costumeChanges.push_back(std::to_string(request->gamemode()) + " " +
                                   std::to_string(request->changecharactercode()) + " " +
                                   std::to_string(request->charactercostumetype()));
    return devgame::NONE;
}

// Tries the frame against each request type and returns false when none fits, leaving the frame to
// the caller. The body is read before the mutex is taken and the reply goes out after it is
// released; the methods called in between do not lock and rely on this lock.
bool DevGameServer::HandlePlayItems(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::BuyItemReq>(frame)) {
        const auto request = BodyOf<devgame::BuyItemReq>(frame);
        devgame::BuyItemRes res;
        {
            std::lock_guard lock(mutex);
            res = BuyItem(id, request);
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::UseItemReq>(frame)) {
        const auto request = BodyOf<devgame::UseItemReq>(frame);
        devgame::UseItemRes res;
        {
            std::lock_guard lock(mutex);
            res = UseItem(id, request);
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::ContinueGameReq>(frame)) {
        const auto request = BodyOf<devgame::ContinueGameReq>(frame);
        devgame::ContinueGameRes res;
        {
            std::lock_guard lock(mutex);
            res = ContinueGame(id, request);
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::CharacterCostumeChangeReq>(frame)) {
        const auto request = BodyOf<devgame::CharacterCostumeChangeReq>(frame);
        devgame::CharacterCostumeChangeRes res;
        {
            std::lock_guard lock(mutex);
            res.set_error(ChangeCostume(id, request));
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::EquipBadgeReq>(frame)) {
        const auto request = BodyOf<devgame::EquipBadgeReq>(frame);
        devgame::EquipBadgeRes res;
        {
            std::lock_guard lock(mutex);
            devgame::GameLoginRes* player = PlayerOf(id);
            // Taking the badge off needs no held badge, so it is told apart from a badge the
            // player does not have.
            const bool wearsNone = request && request->badgetype() == devgame::BADGE_TYPE_NONE;
            bool held = false;
            if (player && request) {
                for (const auto& badge : player->badgedatalist()) held = held || badge.badgetype() == request->badgetype();
            }
            if (!player) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else if (!request || (!wearsNone && !held)) {
                res.set_error(devgame::INVALID_REQUEST_PARAMETER);
            } else {
                // Every badge is set, not just the chosen one, so putting one on takes the others
                // off, and BADGE_TYPE_NONE clears every badge of another type.
                for (auto& badge : *player->mutable_badgedatalist()) {
                    badge.set_isequip(badge.badgetype() == request->badgetype());
                }
                res.set_badgetype(request->badgetype());
                stats.badgesWorn.push_back(request->badgetype());
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::BadgeViewSig>(frame)) {
        const auto sig = BodyOf<devgame::BadgeViewSig>(frame);
        std::lock_guard lock(mutex);
        // A signal gets no reply. With an unknown player or an unreadable body nothing changes,
        // yet the frame still counts as handled.
        if (devgame::GameLoginRes* player = PlayerOf(id); player && sig) {
            for (auto& badge : *player->mutable_badgedatalist()) {
                if (badge.badgetype() == sig->badgetype()) badge.set_isnew(false);
            }
            stats.badgeViews.push_back(sig->badgetype());
        }
        return true;
    }
    if (Is<devgame::EquipCharacterReq>(frame)) {
        const auto request = BodyOf<devgame::EquipCharacterReq>(frame);
        devgame::EquipCharacterRes res;
        {
            std::lock_guard lock(mutex);
            res = EquipCharacter(id, request);
        }
        p.Reply(id, frame, res);
        return true;
    }
    return false;
}

std::vector<devgame::UserBadgeData> DevGameServer::SampleBadges() {
    const std::pair<devgame::BadgeType, devgame::BadgeGradeType> kinds[] = {
        {devgame::BADGE_TYPE_WORLD_1, devgame::BADGE_GRADE_TYPE_NORMAL},
        {devgame::BADGE_TYPE_WORLD_2, devgame::BADGE_GRADE_TYPE_GOLD},
        {devgame::BADGE_TYPE_EVENT_STAGE_1, devgame::BADGE_GRADE_TYPE_PLATINUM},
    };
    std::vector<devgame::UserBadgeData> badges;
    for (const auto& [type, grade] : kinds) {
        devgame::UserBadgeData& badge = badges.emplace_back();
        // The size already includes the new badge, so the orders run 1, 2, 3.
        badge.set_order(static_cast<std::int32_t>(badges.size()));
        badge.set_badgetype(type);
        badge.set_badgegradetype(grade);
    }
    return badges;
}

// Takes the mutex itself, so it must not be called by code that already holds it. Players who wear
// no badge are absent from the result, which is keyed by user number and not by account.
std::map<std::int64_t, std::int32_t> DevGameServer::WornBadges() const {
    std::lock_guard lock(mutex);
    std::map<std::int64_t, std::int32_t> worn;
    for (const auto& [account, player] : players) {
        for (const auto& badge : player.badgedatalist()) {
            if (badge.isequip()) worn[player.userno()] = badge.badgetype();
        }
    }
    return worn;
}

}  // namespace tavor::test
