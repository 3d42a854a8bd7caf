#pragma once
// The game server's verification of a purchase the player made in the
// platform store, which credits the bought diamonds.
//
// A purchase the store reported as made is stored in the purchase ledger at
// once and leaves it only when the server verified it or turned it down for
// good (`IsDefinitiveRejection`). Until the connection is up and the user
// logged in (tested every 0.1 s of `Update`) it waits; then it goes out as a
// blocking `VerifyVCPurchaseReq`, one frame after the first test that found
// them ready. A purchase whose verification got no
// answer, or a passing failure, stays stored and goes out again, without
// the blocker, after the next login (`RetryAfterLogin`), also after a
// restart of the game.
//
// Threading and re-entrancy: main thread only; answers come from the request
// API's pump. After this object is gone a reply still updates the ledger,
// but nothing else. The request API, the player data and the boxes must
// outlive it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/root/GameServerRequests.h"
#include "app/player/GlobalMyInfo.h"
#include "foundation/RequiredHooks.h"
#include "session/SessionUi.h"
#include "session/shop/PurchaseLedger.h"

namespace tavor {

class PurchaseVerification final : public HookOwner {
public:
    static constexpr double kReadyPollSeconds = 0.1;
    // The store's purchase phase while the game server verifies.
    static constexpr std::int32_t kPhaseVerifyGameServer = 3;

    // All required.
    struct Services {
        // The socket is connected and the game user agent logged in.
        std::function<bool()> isReady;
        // The platform store's purchase phase, and the end of its pending
        // purchase.
        std::function<void(std::int32_t phase)> setPurchasePhase;
        std::function<void()> clearPendingPurchase;
        SessionUi* boxes = nullptr;  // the error boxes
        // A credited purchase, after the wallet was replaced: the analytics
        // diamonds record and its flush.
        std::function<void(const VCPurchase& purchase)> trackCredited;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("isReady", isReady)
                .Need("trackCredited", trackCredited)
                .Need("setPurchasePhase", setPurchasePhase)
                .Need("clearPendingPurchase", clearPendingPurchase)
                .Need("boxes", boxes);
        }
    };
    // A verified purchase, for its owner (the shop remembers sold-out sales).
    using Bought = std::function<void(const VCPurchase& purchase)>;

    PurchaseVerification(GameServerRequests& server, GlobalMyInfo& myInfo, Services services);
    ~PurchaseVerification();
    PurchaseVerification(const PurchaseVerification&) = delete;
    PurchaseVerification& operator=(const PurchaseVerification&) = delete;

    std::string HookOwnerName() const override { return "PurchaseVerification"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    // The platform store reported the purchase as made. On success the
    // wallet is replaced and `onBought` runs; any failure shows the code's
    // error box (INVALID_RESPONSE for no answer).
    void Verify(const VCPurchase& purchase, Bought onBought);
    // Per frame, with the unscaled application clock in seconds.
    void Update(double unscaledSeconds);
    // After each game login: every stored purchase that is neither waiting
    // nor being verified goes out without the blocker; a success replaces the
    // wallet and runs `onCredited`, a failure shows nothing. Gives how many
    // went out.
    std::size_t RetryAfterLogin(Bought onCredited);

    // Purchases waiting for the connection.
    std::size_t Waiting() const { return _waiting.size(); }

private:
    struct Entry {
        std::int64_t id = 0;
        VCPurchase purchase;
        Bought onDone;
    };
    void Send(Entry entry, bool live);

    GameServerRequests& _server;
    GlobalMyInfo& _myInfo;
    Services _services;
    std::vector<Entry> _waiting;
    std::shared_ptr<std::set<std::int64_t>> _inFlight = std::make_shared<std::set<std::int64_t>>();
    std::optional<double> _lastPoll;
    bool _sendNextFrame = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
