#pragma once
// The web addresses of the support site that the screens open: the
// legal-page region and type the management server names, the support
// addresses of its support reply, and the customer-support page.
//
// Opening a page goes through `SetPageOpener` (the phone's browser); with
// none set the address is logged instead. Everything is static state of
// the one client; main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "session/management/ServiceManagement.h"

namespace tavor {

class WebLink {
public:
    static constexpr const char* SavedCustomerSupportUrlKey = "tavor.saved.customer-support-url";

    static EulaRegionType EulaRegion;
    static std::string EulaType;

    // Keeps the four addresses and saves the customer-support address.
    static void SetSupportUrls(const SupportUrls& urls);
    static const SupportUrls& GetSupportUrls() { return _urls; }
    // The platform-holder support address followed by
    // "/{EulaType}/terms_of_service" / "/{EulaType}/privacy_policy".
    static std::string GetTermsOfServicePage();
    static std::string GetPrivatePolicyPage();

    // The page opener gets the address and, for the customer-support page,
    // the player's user number and nickname (the page's form fields).
    using PageOpener = std::function<void(const std::string& url, std::int64_t userNo, const std::string& nickname)>;
    static void SetPageOpener(PageOpener opener) { _opener = std::move(opener); }
    // The kept address, else the saved one.
    static void OpenCustomerSupportPage(std::int64_t userNo, const std::string& nickname);
    // The same with the root's player (0 and empty before the login).
    static void OpenCustomerSupportPageForPlayer();

    // Any other page (the web store), through the same opener.
    static void OpenPage(const std::string& url);
    // The commercial-transactions-law link shows for "JPY", "TWD", "KRW",
    // and "HKD" on Android.
    static bool IsVisibleSpecifiedCommercialTransactionsLaw(const std::string& currencyCode, bool android);

    static void ResetForTests();

private:
    static inline SupportUrls _urls;
    static inline PageOpener _opener;
};

}  // namespace tavor
