// The development server's shop: the verification of store purchases, the
// recovery notice, the confirmation of diamond transactions, the special
// offers pushed at login and the sample store file.
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/files/FileIo.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using Frame = Skarn::Network::InternalPacket;

using frames::BodyOf;
using frames::Is;

}  // namespace

// Runs the shop side of the development server: LoadDevStore fills the script with goods,
// HandleShop lists and sells them, and the push methods send special offers to clients. Purchases
// change the wallet in the player's record, and offers bought are counted per account so that
// later lists show fewer left. This method settles transactions in two passes, checking every id
// before it marks one. It takes no lock itself and relies on its caller holding the server's
// mutex, as do CountOfferPurchase and ApplyOfferPurchases.
devgame::ErrorCode DevGameServer::SettleTransactions(
    const std::string& accountId, const google::protobuf::RepeatedPtrField<std::string>& ids) {
    // All of them or none: an id this player was never given, or one
    // settled already (also twice in the ask), refuses the whole ask.
    for (int i = 0; i < ids.size(); ++i) {
        const auto it = transactions.find(ids[i]);
        if (it == transactions.end() || it->second.accountId != accountId) return devgame::TRANSACTION_NOT_FOUND;
        if (it->second.settled) return devgame::FINISHED_TRANSACTION;
        // A repeated id would pass the settled check, since nothing is marked until the second
        // pass. Asking for A, B, A is refused at the third id and leaves A and B open.
        for (int j = 0; j < i; ++j) {
            if (ids[j] == ids[i]) return devgame::FINISHED_TRANSACTION;
        }
    }
    // An empty ask skips the loop above and would otherwise count as a success.
    if (ids.empty()) return devgame::INVALID_REQUEST_PARAMETER;
    for (const std::string& id : ids) {
        transactions[id].settled = true;
        stats.settledTransactions.push_back(id);
    }
    return devgame::NONE;
}

// Returns true for a shop frame, including one answered with an error, and false for frames it
// does not know. In the branches that answer, the reply is built under the lock and sent after it.
bool DevGameServer::HandleShop(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::DiamondShopReq>(frame)) {
        devgame::DiamondShopRes res;
        {
            std::lock_guard lock(mutex);
            const devgame::GameLoginRes* player = PlayerOf(id);
            // The scripted error comes first, so a test can force it even for a connection without
            // a player. The counter below then counts just the lists really given.
            if (script.shopListError != devgame::NONE) {
                res.set_error(script.shopListError);
            } else if (player == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else {
                ++stats.diamondShopLists;
                for (const std::string& sku : script.diamondShopList) res.mutable_diamondshop()->add_productidlist(sku);
                if (script.loginSpecialOffers) {
                    *res.mutable_offershop() = script.loginSpecialOffers->offershop();
                    // Works on the copy in the answer, so what this account bought is taken off
                    // its own list and the script's offers stay whole for other accounts.
                    ApplyOfferPurchases(accounts[id], *res.mutable_offershop());
                }
                if (script.spotDiamond) *res.mutable_spotdiamonddata() = *script.spotDiamond;
                res.set_halvernstoreurl(script.halvernStoreUrl);
                res.set_enablehalvernstore(script.enableHalvernStore);
                *res.mutable_propertydata() = player->propertydata();
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::HeartShopReq>(frame)) {
        devgame::HeartShopRes res;
        {
            std::lock_guard lock(mutex);
            if (script.shopListError != devgame::NONE) {
                res.set_error(script.shopListError);
            } else {
                ++stats.heartShopLists;
                // Listing hearts needs no player, unlike the diamond list. Without a scripted
                // heart shop the answer is an empty shop and no error.
                if (script.heartShop) *res.mutable_heartshop() = *script.heartShop;
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::PurchaseReq>(frame)) {
        const auto request = BodyOf<devgame::PurchaseReq>(frame);
        devgame::PurchaseRes res;
        {
            std::lock_guard lock(mutex);
            devgame::GameLoginRes* player = PlayerOf(id);
            // Points into the script's heart shop, so it may be used only while the lock is held.
            // It stays null for an unreadable request, an unknown id or a script without a heart
            // shop, and all three end as product not found.
            const devgame::SingleItemProductData* product = nullptr;
            if (script.heartShop && request) {
                for (const auto* p : {&script.heartShop->heartproduct(), &script.heartShop->unlimitedheartproduct()}) {
                    if (p->productid() == request->productid()) product = p;
                }
            }
            if (script.shopListError != devgame::NONE) {
                res.set_error(script.shopListError);
            } else if (player == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else if (product == nullptr) {
                res.set_error(devgame::PRODUCT_NOT_FOUND);
            } else if (player->propertydata().diamonds() < product->price()) {
                res.set_error(devgame::NOT_ENOUGH_RUBY);
            } else {
                // Spent diamonds are the free ones first.
                auto& wallet = *player->mutable_propertydata();
                wallet.set_diamonds(wallet.diamonds() - product->price());
                // With 100 diamonds, 30 of them free, a price of 50 leaves 50 diamonds and 0 free.
                wallet.set_freediamonds(std::max(0, wallet.freediamonds() - product->price()));
                auto& hearts = *wallet.mutable_heartsdata();
                // Compares addresses, not ids: the product found above is one of the script's two
                // objects, so this tells which one was bought.
                if (product == &script.heartShop->unlimitedheartproduct()) {
                    // The duration is multiplied by 60 and added to the time already there, so a
                    // second purchase extends the first: a duration of 30 adds 1800.
                    hearts.set_unlimitedtime(hearts.unlimitedtime() + script.heartShop->unlimitedduration() * 60);
                } else {
                    hearts.set_hearts(hearts.hearts() + product->item().quantity() + product->item().bonusquantity());
                }
                ++stats.heartPurchases;
                *res.mutable_propertydata() = wallet;
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    // A signal gets no answer; it is just noted as product id and sale round, for example
    // "offer/2".
    if (Is<devgame::SpecialOfferPopupCloseSigC>(frame)) {
        const auto sig = BodyOf<devgame::SpecialOfferPopupCloseSigC>(frame);
        std::lock_guard lock(mutex);
        if (sig) stats.offerPopupCloses.push_back(sig->productid() + "/" + std::to_string(sig->saleround()));
        return true;
    }
    if (Is<devgame::VerifyVCPurchaseReq>(frame)) {
        const auto request = BodyOf<devgame::VerifyVCPurchaseReq>(frame);
        devgame::VerifyVCPurchaseRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.purchaseVerifications;
            // Overwritten by every request, refused ones included; an unreadable one leaves an
            // empty message here, not the request before it.
            stats.lastVerification = request.value_or(devgame::VerifyVCPurchaseReq());
            devgame::GameLoginRes* player = PlayerOf(id);
            const auto pack = request ? script.diamondPacks.find(request->productid()) : script.diamondPacks.end();
            if (script.shopError != devgame::NONE) {
                res.set_error(script.shopError);
            } else if (player == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else if (pack == script.diamondPacks.end()) {
                res.set_error(devgame::PRODUCT_NOT_FOUND);
            } else {
                // Bought diamonds are paid ones: the free part stays.
                auto& wallet = *player->mutable_propertydata();
                wallet.set_diamonds(wallet.diamonds() + pack->second);
                *res.mutable_propertydata() = wallet;
                // Reached only after the diamonds were granted, so a refused purchase does not use
                // up an offer.
                CountOfferPurchase(accounts[id], *request);
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    // Grants nothing: the answer carries the wallet as it stands, and the counter shows a test
    // that the notice came.
    if (Is<devgame::PurchaseRecoveredReq>(frame)) {
        devgame::PurchaseRecoveredRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.purchaseRecoveries;
            const devgame::GameLoginRes* player = PlayerOf(id);
            if (script.shopError != devgame::NONE) {
                res.set_error(script.shopError);
            } else if (player == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else {
                *res.mutable_propertydata() = player->propertydata();
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::CompleteTransactionReq>(frame)) {
        const auto request = BodyOf<devgame::CompleteTransactionReq>(frame);
        devgame::CompleteTransactionRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.transactionConfirmations;
            if (request) {
                // Holds the ids as asked for, even if the ask is refused below. The ids really
                // settled are collected apart, in SettleTransactions.
                stats.confirmedTransactions.insert(stats.confirmedTransactions.end(),
                                                   request->transactionids().begin(),
                                                   request->transactionids().end());
            }
            const devgame::GameLoginRes* player = PlayerOf(id);
            if (script.shopError != devgame::NONE) {
                res.set_error(script.shopError);
            } else if (player == nullptr) {
                res.set_error(devgame::USER_NOT_FOUND);
            } else if (!request) {
                res.set_error(devgame::INVALID_REQUEST_PARAMETER);
            } else {
                res.set_error(SettleTransactions(accounts[id], request->transactionids()));
                if (res.error() == devgame::NONE) {
                    // Settling does not move the balance; the totals are those of the record and
                    // are sent only on success.
                    res.set_totaldiamonds(player->propertydata().diamonds());
                    res.set_freediamonds(player->propertydata().freediamonds());
                }
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    return false;
}

void DevGameServer::PushLoginSpecialOffers(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id,
                                           const std::string& subId) {
    devgame::SpecialOfferListSigS sig;
    {
        std::lock_guard lock(mutex);
        if (!script.loginSpecialOffers) return;
        // A copy, so the expiry dates and purchase counts written below do not reach the script,
        // and the next login gets dates from its own clock reading.
        sig = *script.loginSpecialOffers;
        // Milliseconds are added first and then cut to whole seconds: a clock of 1000500 plus
        // 60000 gives 1060.
        const std::time_t end =
            static_cast<std::time_t>((options.clockMilliseconds() + script.loginOfferMilliseconds) / 1000);
        std::tm utc{};
        gmtime_r(&end, &utc);
        char text[32];
        // The time was split as UTC, which the Z at the end states. A date with a four-digit year
        // takes 20 characters and the closing zero, so it fits the buffer.
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
        for (auto& offer : *sig.mutable_offershop()->mutable_products()) {
            // An expiry the script set itself is kept; only empty ones are filled in.
            if (offer.expiredat().empty()) offer.set_expiredat(text);
        }
        const auto account = accounts.find(id);
        // A connection without an account still gets the offers, just without its purchases
        // counted in.
        if (account != accounts.end()) ApplyOfferPurchases(account->second, *sig.mutable_offershop());
        ++stats.specialOfferPushes;
    }
    p.Push(id, sig, GameServiceId, subId);
}

namespace {

// Joins id and round, so each sale round of a product is counted by itself: "offer/1" and
// "offer/2" are different sales. Counting and applying both have to build the key here, or bought
// offers would not be found.
std::string SaleKey(const std::string& productId, std::int32_t saleRound) {
    return productId + "/" + std::to_string(saleRound);
}

}  // namespace

void DevGameServer::CountOfferPurchase(const std::string& accountId, const devgame::VerifyVCPurchaseReq& request) {
    // A round of 0 or less marks a purchase outside the offers, such as a plain diamond pack, and
    // is not counted.
    if (request.saleround() <= 0) return;
    const std::string key = SaleKey(request.productid(), request.saleround());
    ++offerPurchases[accountId][key];
    ++stats.offerPurchases[key];
}

// Adds the account's purchases to the offers in the given list and drops those sold out. The list
// is changed in place, so callers pass a copy of the script's offers. An account without purchases
// leaves it as it is.
void DevGameServer::ApplyOfferPurchases(const std::string& accountId, devgame::SpecialOfferShopData& shop) const {
    const auto held = offerPurchases.find(accountId);
    if (held == offerPurchases.end()) return;
    auto& products = *shop.mutable_products();
    // Runs from the last offer to the first, because deleting an entry moves the later ones down;
    // going forward would skip the one after it. An empty list runs no step.
    for (int i = products.size(); i-- > 0;) {
        auto& offer = products[i];
        const auto count = held->second.find(SaleKey(offer.productid(), offer.saleround()));
        if (count == held->second.end()) continue;
        offer.set_purchasedcount(offer.purchasedcount() + count->second);
        // An available count of 0 means no limit, so such an offer stays. With 3 available, 1
        // already in the script's count and 2 bought here, the sum reaches 3 and the offer goes.
        if (offer.availablecount() > 0 && offer.purchasedcount() >= offer.availablecount()) products.DeleteSubrange(i, 1);
    }
}

// Reads the sample store from a JSON file into the script. Missing keys and values of the wrong
// type mostly fall back to 0, an empty text or being skipped; an unreadable file, a top level that
// is no object, a pack without a sku or an offer without a productId is an error. Sections are
// written as they are read, so entries read before an error remain in the script.
Result<void> LoadDevStore(const std::filesystem::path& file, DevGameServerScript& script) {
    auto text = platform::ReadWholeFile(file);
    if (!text) return text.Error();
    // With exceptions switched off, broken JSON gives a discarded value. That is not an object
    // either, so the next check catches both cases.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return MakeError(ResultCode::Malformed, "not a JSON object", file.string());
    const auto number = [](const nlohmann::json& o, const char* key) {
        return o.contains(key) && o[key].is_number_integer() ? o[key].get<std::int32_t>() : 0;
    };
    const auto word = [](const nlohmann::json& o, const char* key) {
        return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : std::string();
    };
    if (json.contains("packs") && json["packs"].is_array()) {
        for (const auto& pack : json["packs"]) {
            if (!pack.is_object() || word(pack, "sku").empty()) {
                return MakeError(ResultCode::Malformed, "a pack without a sku", file.string());
            }
            // The amount is the sum that a verified purchase adds to the wallet: 100 with 20 extra
            // gives 120. A sku listed twice keeps its last amount.
            script.diamondPacks[word(pack, "sku")] = number(pack, "amount") + number(pack, "extraAmount");
        }
    }
    if (json.contains("diamondShop") && json["diamondShop"].is_array()) {
        for (const auto& sku : json["diamondShop"]) {
            if (sku.is_string()) script.diamondShopList.push_back(sku.get<std::string>());
        }
    }
    // Set even when the key is missing, which clears an address the script had before; the store
    // switch below falls back to false in the same way.
    script.halvernStoreUrl = word(json, "halvernStoreUrl");
    script.enableHalvernStore = json.contains("enableHalvernStore") && json["enableHalvernStore"].is_boolean() &&
                                json["enableHalvernStore"].get<bool>();
    if (json.contains("heartShop") && json["heartShop"].is_object()) {
        const auto& h = json["heartShop"];
        devgame::HeartShopData shop;
        // Fills one product of the heart shop. If its key is missing, the product keeps its empty
        // defaults and the load goes on.
        const auto product = [&](const char* key, devgame::SingleItemProductData& into) {
            if (!h.contains(key) || !h[key].is_object()) return;
            const auto& o = h[key];
            into.set_productid(word(o, "productId"));
            into.set_price(number(o, "price"));
            into.set_originalprice(number(o, "originalPrice"));
            into.mutable_item()->set_quantity(number(o, "quantity"));
            into.mutable_item()->set_bonusquantity(number(o, "bonusQuantity"));
        };
        product("heartProduct", *shop.mutable_heartproduct());
        product("unlimitedHeartProduct", *shop.mutable_unlimitedheartproduct());
        shop.set_unlimitedduration(number(h, "unlimitedDuration"));
        script.heartShop = std::move(shop);
    }
    if (json.contains("offers") && json["offers"].is_array()) {
        devgame::SpecialOfferListSigS sig;
        for (const auto& o : json["offers"]) {
            if (!o.is_object() || word(o, "productId").empty()) {
                return MakeError(ResultCode::Malformed, "an offer without a productId", file.string());
            }
            // No expiry is read from the file, so PushLoginSpecialOffers fills it in at each
            // login.
            auto& offer = *sig.mutable_offershop()->add_products();
            offer.set_productid(word(o, "productId"));
            offer.set_saleround(number(o, "saleRound"));
            offer.set_availablecount(number(o, "availableCount"));
            offer.set_displaytype(static_cast<devgame::SpecialOfferDisplayType>(number(o, "displayType")));
            offer.set_location(static_cast<devgame::SpecialOfferLocationType>(number(o, "location")));
            offer.set_bannerimage(word(o, "bannerImage"));
            offer.set_title(word(o, "title"));
            offer.set_bannertitle(word(o, "bannerTitle"));
            offer.set_description(word(o, "description"));
        }
        // Replaces offers set earlier. An empty array still sets a list, so a login then gets a
        // push without products, while a missing key leaves the script's offers alone.
        script.loginSpecialOffers = std::move(sig);
    }
    return {};
}

// Sends the list as given to each connection that has both a login sub id and an account, and
// returns how many were told. Expiry dates and purchase counts are not applied here.
int DevGameServer::PushSpecialOffers(const devgame::SpecialOfferListSigS& sig) {
    std::vector<std::pair<LoopbackFramePeer::ConnectionId, std::string>> told;
    {
        std::lock_guard lock(mutex);
        for (const auto& [id, subId] : loginSubIds) {
            // The receivers are copied under the lock so that the pushes can run without it; 0
            // comes back when nobody is logged in.
            if (accounts.contains(id)) told.emplace_back(id, subId);
        }
    }
    for (const auto& [id, subId] : told) peer.Push(id, sig, GameServiceId, subId);
    return static_cast<int>(told.size());
}

}  // namespace tavor::test
