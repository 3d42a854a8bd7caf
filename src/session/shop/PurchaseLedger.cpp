/*
 * Keeps two JSON arrays in the preferences, one of purchases and one of transaction ids. An
 * operation loads its array, changes it in memory and writes it back whole, so nothing is cached
 * between calls. ReadArray and WriteArray do the storage, and ReadPurchase decides which purchase
 * entries count. IsDefinitiveRejection touches no storage: callers ask it whether an entry may be
 * removed.
 */
#include "session/shop/PurchaseLedger.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/logging/ErrorReport.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;
using Json = nlohmann::json;

// Purchases and transactions share this list. A code that is not listed gives false, so its entry
// stays stored for a retry; listing a code here makes the callers drop the entry when they receive
// it.
bool IsDefinitiveRejection(ErrorCode code) {
    switch (code) {
        case proto::PRODUCT_NOT_FOUND:
        case proto::IAP_PRODUCT_NOT_FOUND:
        case proto::TRANSACTION_NOT_FOUND:
        case proto::RECEIPT_NOT_VERIFIED:
        case proto::RECEIPT_NOT_VALIDATED:
        case proto::PURCHASE_LIMITED:
        case proto::FINISHED_TRANSACTION:
        case proto::PAYMENT_DECLINED:
        case proto::IAP_PRODUCT_UNAVAILABLE:
        case proto::ALREADY_OWNED_ITEM:
        case proto::ALREADY_RECEIVED_ITEM:
        case proto::VRK_UNAVAILABLE_VC_PURCHASE:
        case proto::VRK_INVALID_RECEIPT:
        case proto::VRK_RECEIPT_NOT_EXIST:
            return true;
        default:
            return false;
    }
}

namespace {

// The stored array, or an empty one for an absent or damaged text.
Json ReadArray(const char* key) {
    const std::string text = AdvancedPlayerPrefs::GetString(key);
    // Not reported: this is the normal state before the first write and after the last entry has
    // left, since WriteArray deletes the key of an empty list.
    if (text.empty()) return Json::array();
    // With exceptions turned off, a syntax error gives a discarded value instead of throwing,
    // which the next test catches.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_array()) {
        // The key only: the text may name products.
        ErrorReport::Send(proto::INVALID_PARAMETER, std::string("Unreadable stored list ") + key);
        return Json::array();
    }
    return value;
}

void WriteArray(const char* key, const Json& value) {
    if (value.empty()) {
        AdvancedPlayerPrefs::DeleteKey(key);
    } else {
        // Text that is not UTF-8 is stored with replacement characters rather
        // than failing the write.
        AdvancedPlayerPrefs::SetString(key, value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    // The commit covers the deletion as well as the new text. A failure is reported, not returned
    // to the caller.
    if (!platform::Preferences().Save()) {
        ErrorReport::Send(proto::UNKNOWN, std::string("Could not commit ") + key);
    }
}

// Tests that each field is there and has the right type before reading it, because `get` throws on
// a mismatch. The first four fields are required; `isPackage` is optional and reads as false when
// it is absent or not a boolean.
std::optional<PendingPurchase> ReadPurchase(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto id = entry.find("id");
    const auto product = entry.find("productId");
    const auto price = entry.find("usdPrice");
    const auto round = entry.find("saleRound");
    if (id == entry.end() || !id->is_number_integer() || product == entry.end() || !product->is_string() ||
        price == entry.end() || !price->is_number() || round == entry.end() || !round->is_number_integer()) {
        return std::nullopt;
    }
    // Read as 64 bits so that the range is tested before narrowing: 2147483648 is refused here,
    // where a direct read would turn it into a negative round.
    const auto roundValue = round->get<std::int64_t>();
    if (roundValue < std::numeric_limits<std::int32_t>::min() ||
        roundValue > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    const auto package = entry.find("isPackage");
    const bool isPackage = package != entry.end() && package->is_boolean() && package->get<bool>();
    return PendingPurchase{id->get<std::int64_t>(),
                           {product->get<std::string>(), price->get<double>(), static_cast<std::int32_t>(roundValue),
                            isPackage}};
}

}  // namespace

std::int64_t PurchaseLedger::AddPurchase(const VCPurchase& purchase) {
    Json list = ReadArray(PendingPurchasesKey);
    std::int64_t id = 1;
    // One above the highest id held: ids 1 and 4 give 5, and an empty list gives 1. Ids are unique
    // among the held entries only, so one can return after its entry is removed.
    for (const auto& p : Purchases()) id = std::max(id, p.id + 1);
    // Appending to the stored array keeps the order that Purchases promises.
    list.push_back(Json{{"id", id},
                        {"productId", purchase.productId},
                        {"usdPrice", purchase.usdPrice},
                        {"saleRound", purchase.saleRound},
                        {"isPackage", purchase.isPackageProduct}});
    WriteArray(PendingPurchasesKey, list);
    return id;
}

// Rebuilds the array from the entries to keep and writes it even when no entry has this id.
void PurchaseLedger::RemovePurchase(std::int64_t id) {
    Json list = ReadArray(PendingPurchasesKey);
    Json kept = Json::array();
    for (auto& entry : list) {
        // Parsed only to judge the entry, and before the move below empties it. The stored JSON
        // itself is kept, so fields that ReadPurchase does not know survive.
        const auto p = ReadPurchase(entry);
        // Unreadable entries go too: nothing could ever send them.
        if (p && p->id != id) kept.push_back(std::move(entry));
    }
    WriteArray(PendingPurchasesKey, kept);
}

std::vector<PendingPurchase> PurchaseLedger::Purchases() {
    std::vector<PendingPurchase> out;
    for (const auto& entry : ReadArray(PendingPurchasesKey)) {
        if (auto p = ReadPurchase(entry)) out.push_back(std::move(*p));
    }
    return out;
}

void PurchaseLedger::AddTransactions(const std::vector<std::string>& ids) {
    std::vector<std::string> held = Transactions();
    const std::size_t before = held.size();
    for (const auto& id : ids) {
        // `held` grows inside the loop, so a repeat within `ids` is skipped as well: holding A and
        // given A, B, B, the result is A, B.
        if (!id.empty() && std::find(held.begin(), held.end(), id) == held.end()) held.push_back(id);
    }
    // Skipping an unchanged list saves a commit, for instance when a retry passes ids that came
    // from the ledger.
    if (held.size() != before) WriteArray(UnconfirmedTransactionsKey, Json(held));
}

void PurchaseLedger::RemoveTransactions(const std::vector<std::string>& ids) {
    std::vector<std::string> held = Transactions();
    // Moves the ids to keep to the front in their order; what lies from `end` on is erased below.
    const auto end = std::remove_if(held.begin(), held.end(), [&](const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    });
    if (end == held.end()) return;
    held.erase(end, held.end());
    WriteArray(UnconfirmedTransactionsKey, Json(held));
}

std::vector<std::string> PurchaseLedger::Transactions() {
    std::vector<std::string> out;
    for (const auto& entry : ReadArray(UnconfirmedTransactionsKey)) {
        // An entry that is not text is passed over, and so disappears from storage at the next
        // write of this list.
        if (entry.is_string()) out.push_back(entry.get<std::string>());
    }
    return out;
}

}  // namespace tavor
