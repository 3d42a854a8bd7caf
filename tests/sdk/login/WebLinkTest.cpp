/*
 * Checks which address each WebLink call opens and whether it lands in the in-app web view or the
 * external browser. SetUp replaces the services with lambdas that return fixed player facts and
 * append each opened URL to inView or inBrowser, so a test calls WebLink and compares those lists.
 * WebLink keeps its services, support URLs and EulaType in static state, which is why both SetUp
 * and TearDown reset it. The last test builds its own services to model a run without support
 * URLs.
 */
#include "sdk/login/WebLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor {
namespace {

// The service lambdas capture this fixture, so WebLink must not call them once a test has ended;
// TearDown resets WebLink for that reason.
class WebLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store has to be in place before SetSupportUrls further down, because the customer
        // support base ends up in the preferences, where the fallback test reads it.
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        WebLink::ResetForTests();
        WebLink::Services web;
        web.openWebView = [this](const std::string& url) { inView.push_back(url); };
        web.openUrl = [this](const std::string& url) { inBrowser.push_back(url); };
        web.userId = [] { return "baas-1"; };
        // Language and sharingOff are read through the fixture at call time, so a test can change
        // them after SetUp and the next opened page follows.
        web.language = [this] { return language; };
        web.country = [] { return "JP"; };
        web.deviceName = [] { return "Pixel 7"; };
        web.osName = [] { return "Android"; };
        web.osVersion = [] { return "14"; };
        web.appVersion = [] { return "1.2.3"; };
        web.dataSharingOff = [this] { return sharingOff; };
        web.officialHomePageUrl = "https://home.test";
        WebLink::SetServices(std::move(web));
        WebLink::SetSupportUrls({"https://legal.test", "https://cs.test", "/inquiry", "/feedback"});
        WebLink::EulaType = "jp";
    }
    void TearDown() override {
        WebLink::ResetForTests();
        platform::SetPreferences(nullptr);
    }
    // Changes the platform flag on a copy of the current services and puts that copy back, so the
    // recording lambdas stay in use.
    static void SetAndroid(bool android) {
        WebLink::Services web = WebLink::GetServices();
        web.android = android;
        WebLink::SetServices(std::move(web));
    }

    std::vector<std::string> inView, inBrowser;
    std::string language = "ja-JP";
    bool sharingOff = false;
};

TEST_F(WebLinkTest, LegalPagesFollowTheEulaType) {
    EXPECT_EQ(WebLink::GetTermsOfServicePage(), "https://legal.test/jp/terms_of_service");
    EXPECT_EQ(WebLink::GetPrivatePolicyPage(), "https://legal.test/jp/privacy_policy");
    WebLink::EulaType.clear();
    // An empty type leaves its path segment empty instead of dropping it, hence the double slash.
    EXPECT_EQ(WebLink::GetTermsOfServicePage(), "https://legal.test//terms_of_service");
    WebLink::OpenHealthAttentionUrl();
    WebLink::OpenLicensePage();
    WebLink::OpenCopyrightPage();
    WebLink::OpenOfficialHomePage();
    EXPECT_EQ(inView, (std::vector<std::string>{"https://legal.test//health_attention", "https://legal.test/apps/license",
                                                "https://legal.test/apps/license"}));
    EXPECT_EQ(inBrowser, std::vector<std::string>{"https://home.test"});
}

TEST_F(WebLinkTest, PaymentPageOpensForYenOnly) {
    WebLink::OpenPaymentServiceUrl("TWD");
    WebLink::OpenPaymentServiceUrl("USD");
    EXPECT_TRUE(inView.empty());
    WebLink::OpenPaymentServiceUrl("JPY");
    EXPECT_EQ(inView, std::vector<std::string>{"https://legal.test/apps/JP/payment_services_act"});
}

// One row of the commercial law table. An empty page means that the link is hidden and that
// opening it does nothing.
struct LawCase {
    const char* currency;
    bool android;
    const char* language;
    const char* page;  // "" = none
};

TEST_F(WebLinkTest, CommercialLawSegmentByCurrencyAndPlatform) {
    // HKD is the only currency here whose segment depends on the language: en-US gives en-HK,
    // zh-HK gives HK. It has no page off Android, while TWD has one with the flag off, still with
    // os=android in its query.
    const LawCase cases[] = {
        {"JPY", true, "ja-JP", "https://legal.test/apps/JP/specified_commercial_transactions_law?os=android"},
        {"KRW", true, "ko-KR", "https://legal.test/apps/KR/specified_commercial_transactions_law?os=android"},
        {"TWD", false, "zh-TW", "https://legal.test/apps/TW/specified_commercial_transactions_law?os=android"},
        {"HKD", true, "en-US", "https://legal.test/apps/en-HK/specified_commercial_transactions_law?os=android"},
        {"HKD", true, "zh-HK", "https://legal.test/apps/HK/specified_commercial_transactions_law?os=android"},
        {"HKD", false, "en-US", ""},
        {"USD", true, "en-US", ""},
    };
    for (const LawCase& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + (c.android ? " android " : " other ") + c.language);
        SetAndroid(c.android);
        language = c.language;
        // Without this the list would still hold the page of the previous row.
        inView.clear();
        WebLink::OpenSpecifiedCommercialTransactionsLawPage(c.currency);
        // Visibility and opening are checked together, so a visible link that opens nothing fails
        // the row.
        EXPECT_EQ(WebLink::IsVisibleSpecifiedCommercialTransactionsLaw(c.currency), *c.page != '\0');
        EXPECT_EQ(inView, *c.page ? std::vector<std::string>{c.page} : std::vector<std::string>{});
    }
}

TEST_F(WebLinkTest, SupportPagesCarryThePlayerFactsAndTheSharingFlag) {
    WebLink::OpenCustomerSupportPage(42, "Mia");
    sharingOff = true;
    WebLink::OpenCustomerSupportPage(42, "Mia");
    WebLink::OpenFeedbackPage(42, "Mia");
    WebLink::OpenInquiryPage(42, "Mia");
    // The parameter order is part of the expectation. The ga flag follows it on the FAQ page
    // alone: Y while sharing is on, N once sharingOff is true.
    const std::string query =
        "?userNo=42&userId=baas-1&nickname=Mia&language=ja-JP&country=JP&deviceName=Pixel%207&osName=Android"
        "&osVersion=14&appVersion=1.2.3";
    EXPECT_EQ(inView, (std::vector<std::string>{"https://cs.test/faq/index" + query + "&ga=Y",
                                                "https://cs.test/faq/index" + query + "&ga=N",
                                                "https://cs.test/feedback" + query, "https://cs.test/inquiry" + query}));
}

TEST_F(WebLinkTest, AQueryValueCannotAddParameters) {
    WebLink::OpenCustomerSupportPage(7, "x&userNo=1#?");
    // Stops the test here if nothing was opened, since the next lines index the list.
    ASSERT_EQ(inView.size(), 1u);
    EXPECT_NE(inView[0].find("nickname=x%26userNo%3D1%23%3F&"), std::string::npos) << inView[0];
    EXPECT_EQ(inView[0].find("userNo=1&"), std::string::npos);
    // Escaping works on UTF-8 bytes: the two bytes C3 A9 become %C3%A9, while the characters ~ . _
    // - stay as they are.
    WebLink::OpenCustomerSupportPage(7, "a b/\xC3\xA9~._-");
    ASSERT_EQ(inView.size(), 2u);
    EXPECT_NE(inView[1].find("nickname=a%20b%2F%C3%A9~._-&"), std::string::npos) << inView[1];
}

TEST_F(WebLinkTest, OnlyCustomerSupportFallsBackToTheSavedBase) {
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(WebLink::SavedCustomerSupportUrlKey, ""), "https://cs.test");
    // A later run whose support information failed to load.
    WebLink::SetServices(WebLink::GetServices());
    // Read before the reset and written back after it, so the saved base is present whatever the
    // reset does to the preferences.
    const std::string saved = AdvancedPlayerPrefs::GetString(WebLink::SavedCustomerSupportUrlKey, "");
    WebLink::ResetForTests();
    AdvancedPlayerPrefs::SetString(WebLink::SavedCustomerSupportUrlKey, saved);
    std::vector<std::string> opened;
    // Only the web view is supplied and SetSupportUrls is not called again, so the saved value is
    // the one source of a base.
    WebLink::Services web;
    web.openWebView = [&](const std::string& url) { opened.push_back(url); };
    WebLink::SetServices(std::move(web));
    WebLink::OpenCustomerSupportPage(1, "");
    WebLink::OpenFeedbackPage(1, "");
    WebLink::OpenInquiryPage(1, "");
    ASSERT_EQ(opened.size(), 3u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(opened[0].rfind("https://cs.test/faq/index?userNo=1&", 0), 0u);
    // With neither base nor path, the address starts directly at the query.
    EXPECT_EQ(opened[1].rfind("?userNo=1&", 0), 0u);
    EXPECT_EQ(opened[2].rfind("?userNo=1&", 0), 0u);
}

}  // namespace
}  // namespace tavor
