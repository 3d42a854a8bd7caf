#pragma once
// What the client still owes the game server about the player's diamonds,
// kept in the preferences and committed at every change so that a restart
// or a crash loses none of it:
// - paid platform-store purchases the game server has not yet verified
//   (preference "tavor.purchase.pending");
// - ids of diamond transactions the game server made that the client has not
//   yet confirmed (preference "tavor.purchase.unconfirmed").
//
// Entries leave only on the server's success or on a definitive rejection
// (`IsDefinitiveRejection`); anything else (no reply, a busy or failing
// server) keeps them for the retry after the next login. Receipts and
// tokens are never stored here: a purchase is its product, price and round.
//
// A stored text that does not read (a damaged file) counts as empty and is
// reported, never thrown.
//
// Threading: main thread only, like the preferences.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/Error.h"

namespace tavor {

struct VCPurchase {
    std::string productId;  // the platform store's product id
    double usdPrice = 0;
    std::int32_t saleRound = 0;  // 0 for a plain diamond pack
    // A special offer's pack (its analytics reason differs).
    bool isPackageProduct = false;

    friend bool operator==(const VCPurchase&, const VCPurchase&) = default;
};

// A purchase waiting for the server, with the ledger's id for it (two
// purchases of one product are two entries).
struct PendingPurchase {
    std::int64_t id = 0;
    VCPurchase purchase;
};

// The server turned the purchase or transaction down for good: retrying it
// would be answered alike (unknown product or transaction, a receipt that
// fails, a purchase over its limit, one already credited or finished).
bool IsDefinitiveRejection(ErrorCode code);

class PurchaseLedger {
public:
    static constexpr const char* PendingPurchasesKey = "tavor.purchase.pending";
    static constexpr const char* UnconfirmedTransactionsKey = "tavor.purchase.unconfirmed";

    // ---- Purchases ----
    // Stores the purchase and gives its id.
    static std::int64_t AddPurchase(const VCPurchase& purchase);
    static void RemovePurchase(std::int64_t id);
    // In the order they were added.
    static std::vector<PendingPurchase> Purchases();

    // ---- Transactions ----
    // Adds the ids not held yet, in their order; empty ids are left out.
    static void AddTransactions(const std::vector<std::string>& ids);
    static void RemoveTransactions(const std::vector<std::string>& ids);
    static std::vector<std::string> Transactions();
};

}  // namespace tavor
