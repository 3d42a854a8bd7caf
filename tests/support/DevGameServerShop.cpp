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
            } else {
                res.set_totaldiamonds(player->propertydata().diamonds());
                res.set_freediamonds(player->propertydata().freediamonds());
            }
        }
        p.Reply(id, frame, res);
        return true;
    }
    return false;
}

}  // namespace tavor::test
