/*
 * Builds the addresses of the legal and support pages and hands them to one of two opener
 * callbacks. Nearly every address is a base from `_urls` joined with a path, so `SetSupportUrls`
 * has to run first; before that only the customer-support page has a fallback, the saved address.
 * What the queries say about player and device is asked from `_services` each time an address is
 * built, so a later change of language or user shows up in the next one. The Open functions add no
 * address logic: they call the matching getter and end in the local helper `Open`.
 */
#include "sdk/login/WebLink.h"

#include <cctype>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "engine/Debug.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"

namespace tavor {

namespace {

// Replaces the first "{0}" only; a format without one comes back unchanged. With
// "/apps/{0}/specified_commercial_transactions_law" and "TW" the result is
// "/apps/TW/specified_commercial_transactions_law".
std::string Fill(std::string_view format, std::string_view value) {
    std::string out(format);
    const auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, value);
    return out;
}

// Calling an empty std::function throws, so an unset fact is answered here with an empty string.
std::string Ask(const std::function<std::string()>& fact) { return fact ? fact() : std::string(); }

// `what` appears only in the log line. A set opener gets the address as it is, even an empty one,
// so callers that may have no page test for that first.
void Open(const std::function<void(const std::string&)>& opener, const char* what, const std::string& url) {
    if (opener) {
        opener(url);
    } else {
        engine::Debug::Log(std::string("web: ") + what + " " + (url.empty() ? std::string("(no address)") : url));
    }
}

}  // namespace

EulaRegionType WebLink::EulaRegion = EulaRegionType::General;
std::string WebLink::EulaType;
// Defined outside the class, unlike `_urls`: the nested struct has default member initializers,
// which cannot be used until WebLink is complete.
WebLink::Services WebLink::_services;

void WebLink::SetSupportUrls(const SupportUrls& urls) {
    _urls = urls;
    AdvancedPlayerPrefs::SetString(SavedCustomerSupportUrlKey, urls.customerSupportUrl);
}

std::string WebLink::GetTermsOfServicePage() { return _urls.halvernSupportUrl + Fill(TermsOfServiceUrlPath, EulaType); }

std::string WebLink::GetPrivatePolicyPage() { return _urls.halvernSupportUrl + Fill(PrivatePolicyUrlPath, EulaType); }

std::string WebLink::GetHealthAttentionPage() {
    return _urls.halvernSupportUrl + Fill(HealthAttentionUrlPath, EulaType);
}

std::string WebLink::GetPaymentServicePage(std::string_view currency) {
    // The comparison is exact, so "jpy" has no page either.
    if (currency != "JPY") return {};
    return _urls.halvernSupportUrl + PaymentServiceUrlPath;
}

std::string WebLink::GetLicensePage() { return _urls.halvernSupportUrl + LicenseUrlPath; }

// Must accept the same currencies as `GetSpecifiedCommercialTransactionsLawPage`, or a visible
// entry would lead to an empty address.
bool WebLink::IsVisibleSpecifiedCommercialTransactionsLaw(std::string_view currency) {
    if (currency == "JPY" || currency == "TWD" || currency == "KRW") return true;
    return currency == "HKD" && _services.android;
}

std::string WebLink::GetSpecifiedCommercialTransactionsLawPage(std::string_view currency) {
    std::string segment;
    if (currency == "HKD" && _services.android) {
        segment = Ask(_services.language) == "en-US" ? "en-HK" : "HK";
    } else if (currency == "JPY") {
        segment = "JP";
    } else if (currency == "KRW") {
        segment = "KR";
    } else if (currency == "TWD") {
        segment = "TW";
    } else {
        return {};
    }
    std::string os = Ask(_services.osName);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values.
    // With JPY and the name "Android" the address ends in
    // "/apps/JP/specified_commercial_transactions_law?os=android".
    for (char& c : os) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return _urls.halvernSupportUrl + Fill(SpecifiedCommercialTransactionsLawUrlPath, segment) + "?os=" + os;
}

// The result starts with "?", so it must follow an address without a query; further parameters are
// added with "&", as `GetCustomerSupportPage` does.
std::string WebLink::PlayerQuery(std::int64_t userNo, const std::string& nickname) {
    // Each value percent-encoded on its own, so none can add a parameter.
    return "?" + ServiceManagement::QueryOf({
                     {"userNo", std::to_string(userNo)},      {"userId", Ask(_services.userId)},
                     {"nickname", nickname},                  {"language", Ask(_services.language)},
                     {"country", Ask(_services.country)},     {"deviceName", Ask(_services.deviceName)},
                     {"osName", Ask(_services.osName)},       {"osVersion", Ask(_services.osVersion)},
                     {"appVersion", Ask(_services.appVersion)},
                 });
}

std::string WebLink::GetCustomerSupportPage(std::int64_t userNo, const std::string& nickname) {
    const std::string base = !_urls.customerSupportUrl.empty()
                                 ? _urls.customerSupportUrl
                                 : AdvancedPlayerPrefs::GetString(SavedCustomerSupportUrlKey, "");
    // An unset callback counts as sharing allowed and gives "&ga=Y".
    const bool off = _services.dataSharingOff && _services.dataSharingOff();
    return base + "/faq/index" + PlayerQuery(userNo, nickname) + "&ga=" + (off ? "N" : "Y");
}

std::string WebLink::GetFeedbackPage(std::int64_t userNo, const std::string& nickname) {
    return _urls.customerSupportUrl + _urls.feedbackIndexPageUrl + PlayerQuery(userNo, nickname);
}

std::string WebLink::GetInquiryPage(std::int64_t userNo, const std::string& nickname) {
    return _urls.customerSupportUrl + _urls.inquiryIndexPageUrl + PlayerQuery(userNo, nickname);
}

void WebLink::OpenWebView(const std::string& url) { Open(_services.openWebView, "page", url); }

void WebLink::OpenPaymentServiceUrl(std::string_view currency) {
    const std::string url = GetPaymentServicePage(currency);
    // An empty address means that the currency has no page, and then nothing is opened or logged.
    if (!url.empty()) OpenWebView(url);
}

void WebLink::OpenSpecifiedCommercialTransactionsLawPage(std::string_view currency) {
    const std::string url = GetSpecifiedCommercialTransactionsLawPage(currency);
    if (!url.empty()) OpenWebView(url);
}

void WebLink::OpenOfficialHomePage() { Open(_services.openUrl, "home page", _services.officialHomePageUrl); }

void WebLink::OpenFeedbackPage(std::int64_t userNo, const std::string& nickname) {
    OpenWebView(GetFeedbackPage(userNo, nickname));
}

void WebLink::OpenInquiryPage(std::int64_t userNo, const std::string& nickname) {
    OpenWebView(GetInquiryPage(userNo, nickname));
}

void WebLink::OpenCustomerSupportPage(std::int64_t userNo, const std::string& nickname) {
    OpenWebView(GetCustomerSupportPage(userNo, nickname));
}

void WebLink::OpenPage(const std::string& url) { Open(_services.openUrl, "page", url); }

void WebLink::OpenCustomerSupportPageForPlayer() {
    std::int64_t userNo = 0;
    std::string nickname;
    if (Global* root = Global::GetInstance()) {
        // The cast gives null both for a missing object and for one of another type; the defaults
        // 0 and "" then go into the query.
        if (auto* me = dynamic_cast<GlobalMyInfo*>(root->MyInfo())) {
            userNo = me->UserNo();
            nickname = me->nickname.Value();
        }
    }
    OpenCustomerSupportPage(userNo, nickname);
}

// The saved customer-support address is not erased, so `GetCustomerSupportPage` can still fall
// back to it afterwards.
void WebLink::ResetForTests() {
    EulaRegion = EulaRegionType::General;
    EulaType.clear();
    _urls = {};
    _services = {};
}

}  // namespace tavor
