// The start-up and account popups: the country list, the agreement's region
// texts, GDPR flag and trackers, the service notices and the platform-account
// link popup's flow.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/root/Global.h"
#include "app/root/GlobalTemplates.h"
#include "app/scene/GlobalScene.h"
#include "assets/sound/SoundManager.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/device/DeviceInfo.h"
#include "platform/http/RecordingHttpClient.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/halvern/PopupLinkHalvern.h"
#include "sdk/halvern/SocialHalvern.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/login/LoginPopups.h"
#include "sdk/login/WebLink.h"
#include "sdk/services/CrashReporter.h"
#include "session/management/ServiceManagement.h"
#include "sdk/kestra/KestraTestSupport.h"
#include "support/SdkNativeStandIn.h"
#include "ui/popup/MsgBoxFixture.h"
#include "ui/popup/login/LoginRefusal.h"
#include "ui/popup/login/PopupSelectCountry.h"
#include "ui/system/ServicePopups.h"

namespace tavor {
namespace {

using platform::HttpReply;

class AccountPopupsTest : public test::MsgBoxFixture {
protected:
    void SetUp() override {
        MsgBoxFixture::SetUp();
        native = test::SdkNativeStandIn::Install();
        SocialHalvern::ResetForTests();
        WebLink::ResetForTests();
        AttributionWrapper::ResetForTests();
        CrashReporter::ResetForTests();
        Configuration::Reset();
        Configuration::SetManagementServerAddress("https://mgmt.test");
        SoundPanel::RegisterTemplate(engine().resources(), 1);
        RegisterGlobalTemplates(engine().resources());
        RegisterLoginPopupTemplates(engine().resources());
        RegisterServicePopupTemplates(engine().resources());
        Register<PopupMsgBox>();
        Register<PopupMsgErrorBox>();
        // The country names come through the root's text lookup.
        errorTexts.texts = {{"Country_JP", "<color=#f00>Japan</color>"},
                            {"Country_DE", "Germany"},
                            {"Country_US", "<size=20>united States</size>"},
                            {"Country_AT", "<b>Zealand</b>"}};
        test::AddBuiltInMessages("Popup_Login", {{"MSG_NoticeAgreeUserAgreement_1", "notice 1"},
                                                 {"MSG_NoticeAgreeUserAgreement_2", "notice 2"},
                                                 {"MSG_Maintenance", "general maintenance"},
                                                 {"MSG_ForceUpdate", "must update"},
                                                 {"MSG_Update", "may update"},
                                                 {"MSG_HalvernLink", "link your account"}});
        test::AddBuiltInMessages("Base_Error", {{"ErrorCode_CodeFormat", "Code: {0}"}});
        Localization::Inst();
        Global::Inst().Languages().SetSupportedCountryList({"JP", "DE", "US", "AT"});
        ServiceManagementServices s{.clock = NoClock(), .texts = NoTexts()};
        s.http = &http;
        s.platform = [] { return std::string("Android"); };
        s.market = [] { return std::string("Play Store"); };
        s.appVersion = [] { return std::string("1.0.0"); };
        s.deviceId = [] { return std::string("dev"); };
        s.setSupportedCountries = [](std::vector<std::string>) {};
        s.setContentsVersion = [](std::string_view) {};
        s.setSupportInfo = [](EulaRegionType, const std::string&, const SupportUrls&) {};
        management.emplace(engine().tasks(), std::move(s));
        PopupUserAgreement::managementClient = [this] { return &*management; };
        // The support addresses the legal pages' versions are read from.
        management->LoadSupportInfo("DE", "en-US", nullptr);
        Pump();
        ASSERT_TRUE(http.AnswerNext(HttpReply::Ok(
            R"({"state":200,"eulaType":"eu","eulaRegion":"European","supportUrl":{"halvernSupportUrl":"https://legal.test",)"
            R"("customerSupportUrl":"https://cs.test","inquiryIndexPageUrl":"","feedbackIndexPageUrl":""}})")));
        ASSERT_TRUE(engine().RunUntil([&] { http.Poll(); return management->IsLoadedSupportInfo; }, 50));
        WebLink::SetSupportUrls({"https://legal.test", "https://cs.test", "", ""});
        WebLink::EulaType = "eu";
    }
    void TearDown() override {
        PopupUserAgreement::managementClient = nullptr;
        PopupLinkHalvern::SetServices({});
        management.reset();
        Global::Destroy();
        platform::SetDeviceInfo(nullptr);
        Configuration::Reset();
        CrashReporter::ResetForTests();
        AttributionWrapper::ResetForTests();
        WebLink::ResetForTests();
        SocialHalvern::ResetForTests();
        test::SdkNativeStandIn::Uninstall();
        MsgBoxFixture::TearDown();
    }
    void Pump(int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            http.Poll();
        }
    }
    template <class T>
    T* OpenOne(PopupParam param = {}) {
        stack->Open<T>(std::move(param));
        Frame(3);
        return Active<T>();
    }
    // Answers both legal pages' version reads.
    void AnswerVersions(const char* terms, const char* privacy) {
        for (const char* version : {terms, privacy}) {
            ASSERT_TRUE(engine().RunUntil([&] { http.Poll(); return http.RunningCount() == 1; }, 20));
            ASSERT_TRUE(http.AnswerNext(HttpReply::Ok(std::string("<meta content=\"") + version +
                                                      "\" name=\"version\">")));
            Pump();
        }
    }
    static std::vector<std::string> Marked(const PopupSelectCountry& list) {
        std::vector<std::string> marked;
        for (const auto& entry : list.Entries()) {
            if (entry->selected()) marked.push_back(entry->code);
        }
        return marked;
    }

    std::shared_ptr<test::SdkNativeStandIn> native;
    platform::RecordingHttpClient http;
    std::optional<ServiceManagement> management;
};

// ---- Country and language list ----

TEST_F(AccountPopupsTest, CountriesSortByPlainTextAndMarksIgnoreCase) {
    auto* list = OpenOne<PopupSelectCountry>(
        PopupSelectCountry::Args{PopupSelectCountry::ListType::Country, "de", true});
    ASSERT_NE(list, nullptr);
    std::vector<std::string> order;
    for (const auto& entry : list->Entries()) order.push_back(entry->code);
    EXPECT_EQ(order, (std::vector<std::string>{"DE", "JP", "US", "AT"}));
    EXPECT_EQ(Marked(*list), std::vector<std::string>{"DE"});
    EXPECT_EQ(list->Entries()[1]->GetNonRichText(), "Japan");
    EXPECT_TRUE(list->Entries()[2]->EqualsName("UNITED STATES"));

    list->SetListType(PopupSelectCountry::ListType::Language, "EN-us", true);
    EXPECT_EQ(Marked(*list), std::vector<std::string>{"en-US"});
    EXPECT_EQ(list->Entries()[0]->code, "en-US") << "languages keep the table's order";
}

TEST_F(AccountPopupsTest, TappingARowClosesWithItAndColoursIt) {
    std::optional<std::string> chosen;
    stack->Open<PopupSelectCountry>(PopupSelectCountry::Args{PopupSelectCountry::ListType::Country, "JP", true},
                                    [&](PopupHandle& handle) {
                                        auto* l = dynamic_cast<PopupSelectCountry*>(handle.Popup.Get());
                                        if (handle.ResultId() == POPUP_RESULT_ID::OK && l && l->GetSelectedData()) {
                                            chosen = l->GetSelectedData()->code;
                                        }
                                    });
    Frame(3);
    auto* list = Active<PopupSelectCountry>();
    ASSERT_NE(list, nullptr);
    engine::Button* row = list->RowButton("US");
    ASSERT_NE(row, nullptr);
    auto* view = row->gameObject().GetComponent<SelectCountrySlotView>();
    ASSERT_TRUE(row->Click());
    EXPECT_EQ(view->imgSelect->color, view->selectedColor);
    Frame(3);
    EXPECT_EQ(chosen, std::optional<std::string>("US"));
    EXPECT_EQ(Active<PopupSelectCountry>(), nullptr);
}

TEST_F(AccountPopupsTest, WithoutTheExitButtonBackAsksToQuit) {
    auto* list = OpenOne<PopupSelectCountry>(
        PopupSelectCountry::Args{PopupSelectCountry::ListType::Language, "en-US", false});
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->exitButton->gameObject().activeSelf());
    EXPECT_TRUE(list->OnBackButtonClicked());
    Frame(3);
    EXPECT_NE(Active<PopupMsgBox>(), nullptr);
    EXPECT_NE(Active<PopupSelectCountry>(), nullptr) << "the list stays";
}

// ---- Agreement ----

TEST_F(AccountPopupsTest, RegionTextsAndGdprRegions) {
    struct Case {
        EulaRegionType region;
        const char* notice;
        const char* warning;
        bool gdpr;
    };
    const Case cases[] = {
        {EulaRegionType::General, "MSG_NoticeAgreeUserAgreement_1", "MSG_AgreeUserAgreementWarning", false},
        {EulaRegionType::America, "MSG_NoticeAgreeUserAgreement_2", "MSG_AgreeUserAgreementWarning_US", false},
        {EulaRegionType::European, "MSG_NoticeAgreeUserAgreement_2", "MSG_AgreeUserAgreementWarning_US", true},
        {EulaRegionType::Australian, "MSG_NoticeAgreeUserAgreement_1", "MSG_AgreeUserAgreementWarning", true},
        {EulaRegionType::TraditionalChineseCommon, "MSG_NoticeAgreeUserAgreement_1", "MSG_AgreeUserAgreementWarning",
         false},
        {EulaRegionType::Korean, "MSG_NoticeAgreeUserAgreement_1", "MSG_AgreeUserAgreementWarning", false},
        {EulaRegionType::Japanese, "MSG_NoticeAgreeUserAgreement_1", "MSG_AgreeUserAgreementWarning", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.region));
        const auto [notice, warning] = PopupUserAgreement::AgreementTexts(c.region);
        EXPECT_EQ(notice, c.notice);
        EXPECT_EQ(warning, c.warning);
        EXPECT_EQ(PopupUserAgreement::IsGdprRegion(c.region), c.gdpr);
    }
}

TEST_F(AccountPopupsTest, AgreeInEuropeSetsGdprKeepsTrackersOffAndStoresOnlyAfterTheVersions) {
    WebLink::EulaRegion = EulaRegionType::European;
    auto* agreement = OpenOne<PopupUserAgreement>(PopupUserAgreement::Args{"DE", true, {}});
    ASSERT_NE(agreement, nullptr);
    EXPECT_EQ(agreement->noticeText->text, "notice 2");
    ASSERT_TRUE(agreement->okButton->Click());
    EXPECT_TRUE(Configuration::GDPR());
    EXPECT_FALSE(AttributionWrapper::Inst().IsInitialized());
    EXPECT_FALSE(CrashReporter::Inst().IsInitialized());
    EXPECT_EQ(SocialHalvern::Inst().GetCountry(), "DE");
    EXPECT_FALSE(AdvancedPlayerPrefs::HasKey(AuthenticationController::UserAgreementKey)) << "before the versions";
    AnswerVersions("3", "2");
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(AuthenticationController::UserAgreementKey), "eu");
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(AuthenticationController::TermsVersionKey), "3");
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(AuthenticationController::PrivacyVersionKey), "2");
    Frame(3);
    EXPECT_EQ(Active<PopupUserAgreement>(), nullptr);
}

TEST_F(AccountPopupsTest, AgreeElsewhereClearsGdprAndStartsTheTrackers) {
    Configuration::SetGDPR(true);  // an earlier agree in Europe
    WebLink::EulaRegion = EulaRegionType::Japanese;
    auto* agreement = OpenOne<PopupUserAgreement>(PopupUserAgreement::Args{"JP", true, {}});
    ASSERT_NE(agreement, nullptr);
    EXPECT_EQ(agreement->noticeText->text, "notice 1");
    ASSERT_TRUE(agreement->okButton->Click());
    EXPECT_FALSE(Configuration::GDPR());
    EXPECT_TRUE(AttributionWrapper::Inst().IsInitialized());
    EXPECT_TRUE(CrashReporter::Inst().IsInitialized());
    // A failed read stores nothing and leaves the screen for another try.
    ASSERT_TRUE(engine().RunUntil([&] { http.Poll(); return http.RunningCount() == 1; }, 20));
    ASSERT_TRUE(http.AnswerNext(HttpReply::Ok("no version here")));
    Pump(5);
    EXPECT_FALSE(AdvancedPlayerPrefs::HasKey(AuthenticationController::UserAgreementKey));
    EXPECT_NE(Active<PopupMsgErrorBox>(), nullptr);
    EXPECT_NE(Active<PopupUserAgreement>(), nullptr);
}

TEST_F(AccountPopupsTest, AnOptOutKeepsTheTrackersOffOutsideTheGdprRegions) {
    Configuration::SetOptOut(true);
    WebLink::EulaRegion = EulaRegionType::Japanese;
    auto* agreement = OpenOne<PopupUserAgreement>(PopupUserAgreement::Args{"JP", true, {}});
    ASSERT_NE(agreement, nullptr);
    ASSERT_TRUE(agreement->okButton->Click());
    EXPECT_FALSE(Configuration::GDPR());
    EXPECT_FALSE(AttributionWrapper::Inst().IsInitialized());
    EXPECT_FALSE(CrashReporter::Inst().IsInitialized());
    AnswerVersions("3", "2");
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(AuthenticationController::UserAgreementKey), "eu");
}

TEST_F(AccountPopupsTest, AnUnsupportedCountryOpensTheListWithoutExit) {
    auto* agreement = OpenOne<PopupUserAgreement>(PopupUserAgreement::Args{"XX", true, {}});
    ASSERT_NE(agreement, nullptr);
    auto* list = Active<PopupSelectCountry>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->IsShowExitButton());
    EXPECT_TRUE(agreement->CountryCode().empty());
    EXPECT_TRUE(agreement->OnBackButtonClicked());
}

// ---- Notices ----

TEST_F(AccountPopupsTest, NoticeCodesUseTheFourDigitFormat) {
    auto* banned = OpenOne<PopupUserBanned>(PopupUserBannedArgs{});
    ASSERT_NE(banned, nullptr);
    EXPECT_EQ(banned->txtErrorCode->text, "Code: 3000");
    EXPECT_TRUE(banned->txtMessgae->text.empty());
    PopupMsgBox::Args args;
    args.Error = Error(ErrorCode::NETWORK_ERROR);
    auto* deactivated = OpenOne<PopupDeactivatedHalvernAccount>(std::move(args));
    ASSERT_NE(deactivated, nullptr);
    EXPECT_EQ(deactivated->codeText->text, "Code: 0009");
}

TEST_F(AccountPopupsTest, MaintenanceShowsTheWindowInLocalTime) {
    platform::FixedDeviceInfo::Facts facts;
    facts.localOffsetSeconds = 9 * 3600;
    platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>(facts));
    auto* box = OpenOne<PopupMaintenance>(PopupMaintenanceArgs{"", "2026-12-31T16:30:00Z", "2027-01-01T02:00:00Z"});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->FromText(), "2027.01.01 01:30");
    EXPECT_EQ(box->ToText(), "2027.01.01 11:00");
    EXPECT_EQ(box->messageText->text, "general maintenance\n2027.01.01 01:30 ~ 2027.01.01 11:00");
    EXPECT_EQ(PopupMaintenance::LocalTimeText("not a time", 0), "");
    EXPECT_TRUE(box->OnBackButtonClicked());
    Frame(3);
    EXPECT_NE(Active<PopupMsgBox>(), nullptr);
    // The server's message is a key of the login texts; one without a text shows itself.
    for (const auto& [key, shown] : {std::pair<std::string, std::string>{"MSG_HalvernLink", "link your account"},
                                     {"Back at noon", "Back at noon"}}) {
        stack->ForceClose<PopupMsgBox>();
        stack->ForceClose<PopupMaintenance>();
        Frame(2);
        auto* keyed = OpenOne<PopupMaintenance>(PopupMaintenanceArgs{key, "", ""});
        ASSERT_NE(keyed, nullptr);
        EXPECT_EQ(keyed->messageText->text, shown);
    }
}

TEST_F(AccountPopupsTest, MandatoryUpdateCannotBeLeftOptionalBackAsksToQuit) {
    auto* update = OpenOne<PopupClientVersionUpdate>(PopupClientVersionUpdateArgs{true, "https://store.test/app"});
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->messageText->text, "must update");
    ASSERT_TRUE(update->okButton->Click());
    Frame(3);
    EXPECT_EQ(Active<PopupClientVersionUpdate>(), update) << "OK only opens the store";
    const std::size_t open = stack->Handles().size();
    EXPECT_TRUE(update->OnBackButtonClicked());
    Frame(3);
    EXPECT_EQ(stack->Handles().size(), open) << "back does nothing";
    stack->ForceClose<PopupClientVersionUpdate>();
    Frame(3);

    update = OpenOne<PopupClientVersionUpdate>(PopupClientVersionUpdateArgs{false, "https://store.test/app"});
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->messageText->text, "may update");
    EXPECT_TRUE(update->OnBackButtonClicked());
    Frame(3);
    EXPECT_NE(Active<PopupMsgBox>(), nullptr);
    EXPECT_NE(Active<PopupClientVersionUpdate>(), nullptr);
}

// ---- Platform-account link popup ----

class LinkPopupTest : public AccountPopupsTest {
protected:
    void SetUp() override {
        AccountPopupsTest::SetUp();
        PopupLinkHalvern::Services s;
        s.linkHalvernAccount = [this](bool orSwitch, PopupLinkHalvern::LinkAnswer done) {
            switches.push_back(orSwitch);
            answer = std::move(done);
        };
        s.requestSetHalvernAccountInfo = [this](std::function<void(const Error&)> done) {
            ++accountInfos;
            done(Error(ErrorCode::NETWORK_ERROR));  // closes OK whatever it answers
        };
        s.gameLoggedIn = [] { return true; };
        PopupLinkHalvern::SetServices(std::move(s));
        SocialHalvern::Inst().SetCountry("JP");
        AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "jp");
    }
    PopupLinkHalvern* OpenLink() {
        auto outcome = std::make_shared<EHalvernLoginResult>(EHalvernLoginResult::None);
        stack->Open<PopupLinkHalvern>(PopupLinkHalvern::Args{PopupLinkHalvern::EMessageType::HalvernLink, outcome},
                                      [this, outcome](PopupHandle& handle) {
                                          closed = handle.ResultId();
                                          result = *outcome;
                                      });
        Frame(3);
        return Active<PopupLinkHalvern>();
    }
    void SetScene(SCENE_TYPE scene) { Global::Inst().Scene().SetCurrentSceneForTests(scene); }

    std::vector<bool> switches;
    PopupLinkHalvern::LinkAnswer answer;
    int accountInfos = 0;
    std::optional<POPUP_RESULT_ID> closed;
    EHalvernLoginResult result = EHalvernLoginResult::None;
};

TEST_F(LinkPopupTest, SwitchModeDeactivatedAccountSignsInAgainThenCancels) {
    auto* popup = OpenLink();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(PopupLinkHalvern::IsHalvernSwitchMode());
    EXPECT_EQ(popup->messageText->text, "link your account");
    ASSERT_TRUE(popup->btnLinkHalvern->Click());
    ASSERT_EQ(switches, std::vector<bool>{true});
    EXPECT_TRUE(popup->IsWaiting());
    EXPECT_TRUE(popup->OnBackButtonClicked());  // swallowed while waiting
    kestra::KestraStandInScope sdk;
    sdk.Install();
    sdk.native->SetAnswering(true);
    SocialHalvern::ResetForTests();
    SocialHalvern::Inst().InitLogin({});
    ASSERT_TRUE(engine().RunUntil([] { return SocialHalvern::Inst().Initialized(); }, 40));
    answer(Error(9015), "");
    Frame(3);
    auto* notice = Active<PopupDeactivatedHalvernAccount>();
    ASSERT_NE(notice, nullptr);
    const auto authorisations = [&] {
        const auto methods = sdk.native->CommandMethods();
        return std::count(methods.begin(), methods.end(), "AuthorizeByHalvernAccount");
    };
    const auto before = authorisations();
    ASSERT_TRUE(notice->okButton->Click());
    ASSERT_TRUE(engine().RunUntil([&] { return closed.has_value(); }, 60));
    EXPECT_EQ(authorisations(), before + 1) << "a new authorisation before the close";
    EXPECT_EQ(closed, POPUP_RESULT_ID::CANCEL);
    EXPECT_EQ(result, EHalvernLoginResult::None);
    sdk.Remove();
}

TEST_F(LinkPopupTest, AnUnsupportedCountryEndsInError3013) {
    auto* popup = OpenLink();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->btnLinkHalvern->Click());
    answer(Error(ErrorCode::NONE), "XX");
    Frame(3);
    auto* box = Active<PopupMsgErrorBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->errorCode(), ErrorCode::NOT_SUPPORTED_COUNTRY);
    EXPECT_EQ(popup->HalvernLoginResult, EHalvernLoginResult::None);
}

TEST_F(LinkPopupTest, SwitchedToAnotherCountryDropsTheAgreementOnly) {
    auto* popup = OpenLink();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->btnLinkHalvern->Click());
    answer(Error(ErrorCode::NONE), "DE");
    Frame(3);
    EXPECT_EQ(closed, POPUP_RESULT_ID::OK);
    EXPECT_EQ(result, EHalvernLoginResult::Switched);
    EXPECT_FALSE(AdvancedPlayerPrefs::HasKey(AuthenticationController::UserAgreementKey));
    EXPECT_EQ(accountInfos, 0);
    EXPECT_EQ(Active<PopupUserAgreement>(), nullptr);
}

TEST_F(LinkPopupTest, LinkedToAnotherCountryAsksTheAgreementThenTellsTheServer) {
    SetScene(SCENE_TYPE::LobbyScene);
    auto* popup = OpenLink();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(PopupLinkHalvern::IsHalvernSwitchMode());
    ASSERT_TRUE(popup->btnLinkHalvern->Click());
    ASSERT_EQ(switches, std::vector<bool>{false});
    answer(Error(ErrorCode::NONE), "DE");
    Frame(3);
    EXPECT_FALSE(AdvancedPlayerPrefs::HasKey(AuthenticationController::UserAgreementKey));
    EXPECT_FALSE(AdvancedPlayerPrefs::GetBool(PrefKeys::SyncHalvernAccountInfo, true));
    auto* agreement = Active<PopupUserAgreement>();
    ASSERT_NE(agreement, nullptr);
    EXPECT_EQ(agreement->CountryCode(), "DE");
    EXPECT_FALSE(agreement->selectCountryButton->interactable);
    EXPECT_EQ(accountInfos, 0);
    ASSERT_TRUE(agreement->okButton->Click());
    AnswerVersions("1", "1");
    Frame(3);
    EXPECT_EQ(accountInfos, 1);
    EXPECT_EQ(closed, POPUP_RESULT_ID::OK) << "whatever the server answered";
    EXPECT_EQ(result, EHalvernLoginResult::Linked) << "the closed popup's outcome";
}

TEST_F(LinkPopupTest, LinkModeTreatsDeactivatedAsAnErrorAndCancelKeepsItOpen) {
    SetScene(SCENE_TYPE::LobbyScene);
    auto* popup = OpenLink();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->btnLinkHalvern->Click());
    answer(Error(ErrorCode::USER_CANCELED), "");
    Frame(3);
    EXPECT_NE(Active<PopupMsgBox>(), nullptr);
    stack->Close<PopupMsgBox>(POPUP_RESULT_ID::OK);
    Frame(3);
    EXPECT_FALSE(closed.has_value()) << "a cancelled sign-in leaves it open";
    ASSERT_TRUE(popup->btnLinkHalvern->Click());
    answer(Error(9015), "");
    Frame(3);
    EXPECT_EQ(Active<PopupDeactivatedHalvernAccount>(), nullptr);
    auto* box = Active<PopupMsgErrorBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->okButton->Click());
    Frame(3);
    EXPECT_EQ(closed, POPUP_RESULT_ID::CANCEL);
}

}  // namespace
}  // namespace tavor
