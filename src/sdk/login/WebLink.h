#pragma once
// The legal and support pages of the game. The management server's support
// reply gives, per country and language, the agreement region, the EULA
// type and four base addresses; the fixed paths and query formats are here.
// Most pages open in the in-app web view (`Services::openWebView`), the
// official home page in the system browser (`Services::openUrl`); with an
// opener unset the address is logged instead.
//
// Query values of the support pages are percent-encoded one by one (every
// byte but the unreserved ones), so a nickname such as "x&userNo=1" stays a
// value; the web view then escapes only what lies outside the URI character
// set, which leaves the encoded values as they are.
//
// Everything is static state of the one client; main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "session/management/ServiceManagement.h"

namespace tavor {

class WebLink {
public:
    static constexpr const char* SavedCustomerSupportUrlKey = "tavor.saved.customer-support-url";
    static constexpr const char* TermsOfServiceUrlPath = "/{0}/terms_of_service";
    static constexpr const char* PrivatePolicyUrlPath = "/{0}/privacy_policy";
    static constexpr const char* HealthAttentionUrlPath = "/{0}/health_attention";
    static constexpr const char* PaymentServiceUrlPath = "/apps/JP/payment_services_act";
    static constexpr const char* SpecifiedCommercialTransactionsLawUrlPath =
        "/apps/{0}/specified_commercial_transactions_law";
    static constexpr const char* LicenseUrlPath = "/apps/license";

    // The page facts the query strings carry; unset members give "".
    struct Services {
        std::function<void(const std::string& url)> openWebView;
        std::function<void(const std::string& url)> openUrl;  // the system browser
        std::function<std::string()> userId;
        std::function<std::string()> language;  // the platform SDK's
        std::function<std::string()> country;   // the platform user's
        std::function<std::string()> deviceName;
        std::function<std::string()> osName;
        std::function<std::string()> osVersion;
        std::function<std::string()> appVersion;
        std::function<bool()> dataSharingOff;  // opt-out or GDPR
        bool android = true;
        std::string officialHomePageUrl;
    };

    static EulaRegionType EulaRegion;
    static std::string EulaType;

    static void SetServices(Services services) { _services = std::move(services); }
    static const Services& GetServices() { return _services; }

    // Keeps the four addresses and saves the customer-support address.
    static void SetSupportUrls(const SupportUrls& urls);
    static const SupportUrls& GetSupportUrls() { return _urls; }

    static std::string GetTermsOfServicePage();
    static std::string GetPrivatePolicyPage();
    static std::string GetHealthAttentionPage();
    // Empty for a currency without the page.
    static std::string GetPaymentServicePage(std::string_view currency);
    static std::string GetSpecifiedCommercialTransactionsLawPage(std::string_view currency);
    static std::string GetLicensePage();
    static std::string GetCustomerSupportPage(std::int64_t userNo, const std::string& nickname);
    static std::string GetFeedbackPage(std::int64_t userNo, const std::string& nickname);
    static std::string GetInquiryPage(std::int64_t userNo, const std::string& nickname);
    static bool IsVisibleSpecifiedCommercialTransactionsLaw(std::string_view currency);

    static void OpenWebView(const std::string& url);
    static void OpenTermsOfServicePage() { OpenWebView(GetTermsOfServicePage()); }
    static void OpenPrivatePolicyPage() { OpenWebView(GetPrivatePolicyPage()); }
    static void OpenHealthAttentionUrl() { OpenWebView(GetHealthAttentionPage()); }
    static void OpenPaymentServiceUrl(std::string_view currency);
    static void OpenSpecifiedCommercialTransactionsLawPage(std::string_view currency);
    static void OpenLicensePage() { OpenWebView(GetLicensePage()); }
    static void OpenCopyrightPage() { OpenWebView(GetLicensePage()); }
    static void OpenOfficialHomePage();
    static void OpenFeedbackPage(std::int64_t userNo, const std::string& nickname);
    static void OpenInquiryPage(std::int64_t userNo, const std::string& nickname);
    // The kept customer-support address, else the saved one.
    static void OpenCustomerSupportPage(std::int64_t userNo, const std::string& nickname);
    // The same with the root's player (0 and empty before the login).
    static void OpenCustomerSupportPageForPlayer();

    // Any other page (the web store), in the system browser.
    static void OpenPage(const std::string& url);

    static void ResetForTests();

private:
    static std::string PlayerQuery(std::int64_t userNo, const std::string& nickname);

    static inline SupportUrls _urls;
    static Services _services;
};

}  // namespace tavor
