#pragma once
// What runs around every game login, a recovery re-login included:
// - before the login request goes out, the special-offer store and the
//   event registry listen again on the user (end, then start), so that the
//   offers and events pushed in answer to the login are received; the
//   logout ends the registry's listening;
// - once the player data has taken a successful login answer: the store
//   purchases and diamond transactions whose confirmation got no answer go
//   out again, and while "tavor.vexa-account-info" reads false (default true)
//   and a platform account is linked, the account record is sent again (its
//   answer is not read).
//
// Every part is required (a null one would be skipped). The special-offer
// store is the root's: it is looked up at each login, so this object holds
// no pointer into a store that may end first.
//
// Threading and re-entrancy: main thread only; the parts must outlive this
// object. The calls only send; answers come from the request API's pump.
#include <functional>

#include "foundation/RequiredHooks.h"
#include "session/account/AccountManager.h"
#include "session/shop/PurchaseManager.h"
#include "session/shop/PurchaseVerification.h"

namespace tavor {

class GlobalSpecialOffers;
class PuxEventManager;

class PostLoginCalls final : public HookOwner {
public:
    // All required.
    struct Parts {
        PurchaseVerification* verification = nullptr;
        PurchaseManager* transactions = nullptr;
        AccountManager* account = nullptr;
        // A platform account is linked.
        std::function<bool()> isLinked;
        // A purchase the retry got credited (the shop's sold-out sales).
        PurchaseVerification::Bought onCredited;
        // The special-offer store, or null while there is none.
        std::function<GlobalSpecialOffers*()> offers;
        // The event registry, or null while there is none.
        std::function<PuxEventManager*()> events;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("verification", verification)
                .Need("transactions", transactions)
                .Need("account", account)
                .Need("isLinked", isLinked)
                .Need("onCredited", onCredited)
                .Need("offers", offers)
                .Need("events", events);
        }
    };

    explicit PostLoginCalls(Parts parts);
    ~PostLoginCalls();
    PostLoginCalls(const PostLoginCalls&) = delete;
    PostLoginCalls& operator=(const PostLoginCalls&) = delete;

    std::string HookOwnerName() const override { return "PostLoginCalls"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _parts.DeclareRequired(hooks); }

    // The offers listen on `server`, which must outlive the listening (it
    // ends with this object).
    void RestartListening(GameServerRequests& server);
    void AfterLogin();
    void Logout();

private:
    Parts _parts;
};

}  // namespace tavor
