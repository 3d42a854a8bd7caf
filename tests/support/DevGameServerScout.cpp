// The development server's scout: the price record, the wallet and items,
// the sale prices of a price-down event, a draw paid from the player's
// record (at the sale price while the event runs) with a prize from the
// sample table, the last draw's answer asked again and the banner.
#include <algorithm>
#include <string>
#include <vector>

#include "User.pb.h"
#include "Event.pb.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using Frame = Skarn::Network::InternalPacket;

using frames::BodyOf;
using frames::Is;

// Answers the development server's scout messages. HandleScout tests a frame against one message
// type after another, does the work on the player's record and returns true, or returns false when
// none matches. A draw is charged by Pay at the prices from ChargedGroup, then GrantPrize hands
// out the next sample prize, and the answer is kept in the account's ScoutRecord so that
// ScoutReqResult can repeat it. Player records, script and counters are shared state used under
// the server's mutex, while answers go out after the lock is released.
constexpr std::int32_t kTicket = devgame::ITEM_CODE_GACHA_TICKET_NORMAL;
constexpr std::int32_t kCostumeTicket = devgame::ITEM_CODE_GACHA_RARE_TICKET;
// At this rank a repeated character no longer raises the rank; its gauge fills to 100 and stays
// there.
constexpr std::int32_t kTopRank = 5;
// Gauge points for drawing a character already owned: two repeats make 100 and so one rank.
constexpr std::int32_t kGaugeStep = 50;
// The doctors the tutorial's picker may grant.
constexpr std::int32_t kFirstDoctor = 1;
// Both ends are valid choices; HandleScout refuses codes outside them before GrantTutorialDoctor
// runs.
constexpr std::int32_t kLastDoctor = 35;

// The normal prices. Each call builds a fresh copy, so ChargedGroup can overwrite prices in its
// own without touching the ones shown to the client.
devgame::ScoutGroup SampleGroup() {
    devgame::ScoutGroup group;
    group.set_idx(1);
    group.set_scoutgroup(1);
    group.set_paycountcoin(1000);
    group.set_paycountdia(30);
    group.set_paycountdoctormedal(5);
    group.set_ispossiblescout(true);
    group.set_ispossiblescoutonlydoctor(true);
    return group;
}

// One prize of the sample table: a character, or items.
struct Prize {
    // 0 marks a prize of items; with any other value GrantPrize grants the character and does not
    // look at the items.
    std::int32_t character = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> items;  // item code, quantity
};

// In turn: the first draw pays for a second with a scout ticket.
const std::vector<Prize>& SamplePrizes() {
    // The order matters, since HandleScout picks the entry by the account's draw count modulo the
    // size. With these four entries, draws 0 to 3 take them in turn and draw 4 starts again at the
    // first.
    static const std::vector<Prize> prizes = {
        {0, {{kTicket, 1}, {devgame::ITEM_CODE_TIMEPLUS, 2}}},
        {2, {}},
        {0, {{kCostumeTicket, 1}, {devgame::ITEM_CODE_TIMEPLUS, 2}}},
        {1001, {}},
    };
    return prizes;
}

// Finds or creates the item's entry in the player's map. The id and type are set every time, so a
// new entry is complete, while the quantity is left alone: 0 for a new entry, the held amount for
// an old one. The reference points into the player's record, so writing to it changes what the
// player holds.
devgame::ItemData& HeldEntry(devgame::GameLoginRes& player, std::int32_t code) {
    auto& item = (*player.mutable_gameitemdatamap())[code];
    item.set_itemid(static_cast<devgame::ItemCode>(code));
    item.set_itemtype(devgame::ITEM_TYPE_GAME_ITEM);
    return item;
}

// The price record a draw is charged by: the sale prices of the script
// while its price-down event runs.
devgame::ScoutGroup ChargedGroup(const DevGameServerScript& script) {
    devgame::ScoutGroup group = SampleGroup();
    // Without a list of running events there can be no sale, whatever discounts the script holds.
    if (!script.runningEvents) return group;
    const bool onSale = std::any_of(script.runningEvents->begin(), script.runningEvents->end(),
                                    [](const devgame::EventInfo& e) { return e.eventtype() == "ScoutPriceDown"; });
    if (!onSale) return group;
    // Only the payment types listed are replaced. With a single coin entry of 500, a draw costs
    // 500 coins but still 30 diamonds or 5 medals. If a type is listed twice, the later entry
    // wins.
    for (const devgame::PaymentInfo& sale : script.scoutDiscounts) {
        switch (sale.paymenttype()) {
            case devgame::ITEM_TYPE_COIN: group.set_paycountcoin(sale.paymentcount()); break;
            case devgame::ITEM_TYPE_DIAMOND: group.set_paycountdia(sale.paymentcount()); break;
            case devgame::ITEM_TYPE_DOCTOR_MEDAL: group.set_paycountdoctormedal(sale.paymentcount()); break;
            default: break;
        }
    }
    return group;
}

// Takes the price from the player's record; the refusal when short.
devgame::ErrorCode Pay(devgame::GameLoginRes& player, devgame::ItemType payWith, const devgame::ScoutGroup& group) {
    // Each case checks the balance before it subtracts, so a refusal takes nothing. A balance
    // equal to the price is enough and leaves 0.
    auto& wallet = *player.mutable_propertydata();
    switch (payWith) {
        case devgame::ITEM_TYPE_COIN:
            if (wallet.coins() < group.paycountcoin()) return devgame::NOT_ENOUGH_COIN;
            wallet.set_coins(wallet.coins() - group.paycountcoin());
            return devgame::NONE;
        case devgame::ITEM_TYPE_DIAMOND: {
            const std::int32_t price = group.paycountdia();
            if (wallet.diamonds() < price) return devgame::NOT_ENOUGH_RUBY;
            wallet.set_diamonds(wallet.diamonds() - price);
            // The diamond balance includes the free ones, and those are spent first. With 50
            // diamonds, 20 of them free, a price of 30 leaves 20 diamonds and 0 free; the max
            // keeps the free part from going negative.
            wallet.set_freediamonds(std::max(0, wallet.freediamonds() - price));
            return devgame::NONE;
        }
        // A ticket draw costs one ticket whatever the price record says, so a sale does not change
        // it. A missing entry and a quantity of 0 are refused alike.
        case devgame::ITEM_TYPE_GAME_ITEM: {
            const auto held = player.gameitemdatamap().find(kTicket);
            if (held == player.gameitemdatamap().end() || held->second.quantity() < 1) {
                return devgame::NOT_ENOUGH_SCOUT_TICKET;
            }
            HeldEntry(player, kTicket).set_quantity(held->second.quantity() - 1);
            return devgame::NONE;
        }
        case devgame::ITEM_TYPE_DOCTOR_MEDAL:
            if (wallet.doctormedal() < group.paycountdoctormedal()) return devgame::NOT_ENOUGH_DOCTOR_MEDAL;
            wallet.set_doctormedal(wallet.doctormedal() - group.paycountdoctormedal());
            return devgame::NONE;
        default: return devgame::INVALID_REQUEST_PARAMETER;
    }
}

// Gives the prize to the player's record and writes it into the answer.
void GrantPrize(devgame::GameLoginRes& player, const Prize& prize, devgame::ScoutRes1_2& res) {
    if (prize.character != 0) {
        auto& owned = *player.mutable_ownedcharacters()->mutable_characterlist();
        auto at = std::find_if(owned.begin(), owned.end(),
                               [&](const auto& c) { return c.charactercode() == prize.character; });
        // Rank 0 counts as not owned. The starter that GrantTutorialDoctor dropped to rank 0 is
        // therefore brought back at rank 1 in its existing entry, not added a second time.
        if (at == owned.end() || at->rank() < 1) {
            devgame::CharacterData* made = at == owned.end() ? owned.Add() : &*at;
            made->set_charactercode(static_cast<devgame::CharacterCode>(prize.character));
            made->set_rank(1);
            made->set_rankupgauge(0);
            *res.mutable_upgradecharacter() = *made;
        } else {
            const std::int32_t gauge = at->rankupgauge() + kGaugeStep;
            // From rank 1 with gauge 0, the first repeat gives gauge 50 and the second reaches
            // 100, which becomes rank 2 with gauge 0. At the top rank the other branch runs and
            // caps the gauge at 100.
            if (gauge >= 100 && at->rank() < kTopRank) {
                at->set_rank(at->rank() + 1);
                at->set_rankupgauge(0);
            } else {
                at->set_rankupgauge(std::min(gauge, 100));
            }
            *res.mutable_upgradecharacter() = *at;
        }
        return;
    }
    for (const auto& [code, quantity] : prize.items) {
        devgame::ItemData& held = HeldEntry(player, code);
        // The record gets the new total, while the answer's entry below carries just the quantity
        // won: holding 3 and winning 2 stores 5 and reports 2.
        held.set_quantity(held.quantity() + quantity);
        devgame::ItemData* given = res.add_iteminfo();
        given->set_itemid(static_cast<devgame::ItemCode>(code));
        given->set_itemtype(devgame::ITEM_TYPE_GAME_ITEM);
        given->set_quantity(quantity);
    }
}

// The tutorial's doctor: the starter in the doctor slots drops to rank 0,
// the chosen one joins at rank 1 in both modes' doctor slot and the picture.
void GrantTutorialDoctor(devgame::GameLoginRes& player, std::int32_t code) {
    auto& owned = *player.mutable_ownedcharacters();
    auto& slots = *owned.mutable_equippedcharactermap();
    // The starter has to be read before the loop at the end puts the chosen doctor into the same
    // slot. It is taken from slot 0 of the single mode; 0 stands for an empty slot.
    const std::int32_t starter = slots[devgame::GAME_MODE_SINGLE].slotmap().count(0) != 0
                                     ? slots[devgame::GAME_MODE_SINGLE].slotmap().at(0)
                                     : 0;
    auto& list = *owned.mutable_characterlist();
    const auto find = [&list](std::int32_t wanted) {
        return std::find_if(list.begin(), list.end(), [wanted](const auto& c) { return c.charactercode() == wanted; });
    };
    if (starter != code && starter != 0) {
        if (auto at = find(starter); at != list.end()) at->set_rank(0);
    }
    auto at = find(code);
    devgame::CharacterData* chosen = at == list.end() ? list.Add() : &*at;
    // An entry the player already has is reused and set back to rank 1 with an empty gauge, so the
    // list gets no duplicate.
    chosen->set_charactercode(static_cast<devgame::CharacterCode>(code));
    chosen->set_rank(1);
    chosen->set_rankupgauge(0);
    auto& costumes = (*owned.mutable_charactercostumemap())[code];
    // The default costume is added just to an empty list, so costumes already owned stay as they
    // are.
    if (costumes.costumlist_size() == 0) costumes.add_costumlist(devgame::COSTUME_TYPE_NONE);
    for (const auto mode : {devgame::GAME_MODE_SINGLE, devgame::GAME_MODE_MULTI}) {
        (*slots[mode].mutable_slotmap())[0] = code;
    }
    player.set_thumbnail(std::to_string(code));
}

}  // namespace

// Returns true once a frame is recognised, even if the answer carries an error, so the caller can
// offer frames that gave false to another handler.
bool DevGameServer::HandleScout(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::ScoutTutorialReq>(frame)) {
        const auto request = BodyOf<devgame::ScoutTutorialReq>(frame);
        devgame::ScoutTutorialRes res;
        {
            std::lock_guard lock(mutex);
            devgame::GameLoginRes* player = PlayerOf(id);
            const std::int32_t code = request ? request->choosecharactercode() : 0;
            // Readable choices are recorded before the range check, so a test can also see the
            // refused ones. An unreadable request is not recorded and fails as an invalid
            // parameter.
            if (request) stats.tutorialDoctorChoices.push_back(code);
            if (!request || code < kFirstDoctor || code > kLastDoctor) {
                res.set_error(devgame::INVALID_REQUEST_PARAMETER);
            } else if (player == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else {
                GrantTutorialDoctor(*player, code);
                res.mutable_newcharacter()->set_charactercode(static_cast<devgame::CharacterCode>(code));
                res.mutable_newcharacter()->set_charactertype(devgame::MAIN_CHARACTER);
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::ScoutDataReq>(frame)) {
        devgame::ScoutDataRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.scoutDataRequests;
            *res.mutable_data() = SampleGroup();
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::SyncPropertyReq>(frame)) {
        devgame::SyncPropertyRes res;
        {
            std::lock_guard lock(mutex);
            if (devgame::GameLoginRes* player = PlayerOf(id)) {
                *res.mutable_propertydata() = player->propertydata();
                *res.mutable_owneditemmap() = player->gameitemdatamap();
            } else {
                res.set_error(devgame::USER_NOT_FOUND);
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::EventScoutDiscountInfoReq>(frame)) {
        devgame::EventScoutDiscountInfoRes1_3_5 res;
        *res.mutable_scoutbasedata() = SampleGroup();
        {
            std::lock_guard lock(mutex);
            ++stats.scoutDiscountRequests;
            // The sale prices are listed beside the normal ones whether or not the price-down
            // event runs; the event decides the charge in ChargedGroup, not this list.
            for (const devgame::PaymentInfo& sale : script.scoutDiscounts) *res.add_discountinfo() = sale;
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::ScoutReq>(frame)) {
        const auto request = BodyOf<devgame::ScoutReq>(frame);
        devgame::ScoutRes1_2 res;
        bool cut = false;
        {
            std::lock_guard lock(mutex);
            devgame::GameLoginRes* player = PlayerOf(id);
            const auto account = accounts.find(id);
            if (request) stats.scoutPayTypes.push_back(request->payitemtype());
            if (!request) {
                res.set_error(devgame::INVALID_REQUEST_PARAMETER);
            } else if (player == nullptr || account == accounts.end()) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else {
                // The record belongs to the account, not the connection, so the prize turn and the
                // last answer are found again when the same account comes back on another
                // connection.
                ScoutRecord& record = scouts[account->second];
                const devgame::ScoutGroup group = SampleGroup();
                // The charge may be at sale prices, while the price record sent back in the answer
                // stays the normal one.
                res.set_error(Pay(*player, request->payitemtype(), ChargedGroup(script)));
                if (res.error() == devgame::NONE) {
                    ++stats.scoutDraws;
                    const auto& prizes = SamplePrizes();
                    // The turn moves on after a paid draw only, so a refused payment does not skip
                    // a prize.
                    GrantPrize(*player, prizes[static_cast<std::size_t>(record.draws) % prizes.size()], res);
                    ++record.draws;
                }
                *res.mutable_propertydata() = player->propertydata();
                // Read after payment and prize, so it counts both. A player with one ticket who
                // pays with it for the first draw wins one back and is told 1.
                const auto ticket = player->gameitemdatamap().find(kTicket);
                res.set_remaingachaticket(ticket == player->gameitemdatamap().end() ? 0 : ticket->second.quantity());
                *res.mutable_scoutgroup() = group;
                // A refused draw is kept too, and replaces the answer of the draw before it.
                record.last = res;
                // Cutting needs a paid draw and works once, because the flag is cleared. The prize
                // and the stored answer are then in place although the client got no reply, which
                // is the case ScoutReqResult answers.
                cut = script.cutAfterScoutReq && res.error() == devgame::NONE;
                if (cut) script.cutAfterScoutReq = false;
            }
        }
        if (cut) {
            p.Transport().Cut(id);
        } else {
            p.Reply(id, frame, res);
        }
        return true;
    }
    if (Is<devgame::ScoutReqResult>(frame)) {
        devgame::ScoutRes1_2 res;
        {
            std::lock_guard lock(mutex);
            ++stats.scoutRetries;
            const auto account = accounts.find(id);
            const auto record = account == accounts.end() ? scouts.end() : scouts.find(account->second);
            // An account that has not asked for a draw has no stored answer. Repeating one charges
            // nothing and grants nothing.
            if (record == scouts.end() || !record->second.last) {
                res.set_error(devgame::INVALID_REQUEST_PARAMETER);
            } else {
                res = *record->second.last;
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::ScoutBannerSigC>(frame)) {
        const auto sig = BodyOf<devgame::ScoutBannerSigC>(frame);
        devgame::ScoutBannerSigS banner;
        banner.set_message("Scout_Banner");
        {
            std::lock_guard lock(mutex);
            stats.scoutBanners.push_back(sig ? sig->scouttype() : 0);
            banner.set_bannerurl(script.scoutBannerUrl);
        }
        // The banner is sent as a push on the sub id of the asking frame, not as a reply. An
        // unreadable signal is recorded as type 0 and still gets the banner.
        p.Push(id, banner, GameServiceId, frame.SubId());
        return true;
    }
    return false;
}

}  // namespace tavor::test
