// The development server's shop: the verification of store purchases and the
// confirmation of diamond transactions.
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

}  // namespace tavor::test
