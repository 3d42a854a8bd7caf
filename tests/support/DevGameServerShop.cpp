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

devgame::ErrorCode DevGameServer::SettleTransactions(
    const std::string& accountId, const google::protobuf::RepeatedPtrField<std::string>& ids) {
    // All of them or none: an id this player was never given, or one
    // settled already (also twice in the ask), refuses the whole ask.
    for (int i = 0; i < ids.size(); ++i) {
        const auto it = transactions.find(ids[i]);
        if (it == transactions.end() || it->second.accountId != accountId) return devgame::TRANSACTION_NOT_FOUND;
        if (it->second.settled) return devgame::FINISHED_TRANSACTION;
        for (int j = 0; j < i; ++j) {
            if (ids[j] == ids[i]) return devgame::FINISHED_TRANSACTION;
        }
    }
    if (ids.empty()) return devgame::INVALID_REQUEST_PARAMETER;
    for (const std::string& id : ids) {
        transactions[id].settled = true;
        stats.settledTransactions.push_back(id);
    }
    return devgame::NONE;
}

bool DevGameServer::HandleShop(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    if (Is<devgame::VerifyVCPurchaseReq>(frame)) {
        const auto request = BodyOf<devgame::VerifyVCPurchaseReq>(frame);
        devgame::VerifyVCPurchaseRes res;
        {
            std::lock_guard lock(mutex);
            ++stats.purchaseVerifications;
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
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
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
        sig = *script.loginSpecialOffers;
        const std::time_t end =
            static_cast<std::time_t>((options.clockMilliseconds() + script.loginOfferMilliseconds) / 1000);
        std::tm utc{};
        gmtime_r(&end, &utc);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
        for (auto& offer : *sig.mutable_offershop()->mutable_products()) {
            if (offer.expiredat().empty()) offer.set_expiredat(text);
        }
        ++stats.specialOfferPushes;
    }
    p.Push(id, sig, GameServiceId, subId);
}

Result<void> LoadDevStore(const std::filesystem::path& file, DevGameServerScript& script) {
    auto text = platform::ReadWholeFile(file);
    if (!text) return text.Error();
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
            script.diamondPacks[word(pack, "sku")] = number(pack, "amount") + number(pack, "extraAmount");
        }
    }
    if (json.contains("offers") && json["offers"].is_array()) {
        devgame::SpecialOfferListSigS sig;
        for (const auto& o : json["offers"]) {
            if (!o.is_object() || word(o, "productId").empty()) {
                return MakeError(ResultCode::Malformed, "an offer without a productId", file.string());
            }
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
        script.loginSpecialOffers = std::move(sig);
    }
    return {};
}

}  // namespace tavor::test
