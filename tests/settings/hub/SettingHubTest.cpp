// The settings hub and its pages over recorded services: the grouped id and
// what a closed page refreshes, the location and the back key, the data
// sharing switch, the about page's entries, the deletion chain (with the
// privacy choices kept across a restart) and the purchase recovery.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/prefs/PrefKeys.h"
#include "platform/preferences/FilePreferenceStore.h"
#include "sdk/login/WebLink.h"
#include "settings/hub/PopupCreateNickname.h"
#include "settings/hub/PopupSetting.h"
#include "settings/hub/PopupSettingAbout.h"
#include "settings/hub/PopupSettingOption.h"
#include "settings/hub/SettingHubServices.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {

// Stand-ins of the pages that have no behaviour under test here.
class PopupSettingProfileThumbnail : public PopupBase {};
// The class names matter: the test of closed pages compares PopupName() with them.
class PopupSettingChangeBadge : public PopupBase {};
class PopupSettingTutorialList : public PopupBase {};

namespace {

using ::testing::ElementsAre;

// The player as the hub reads it: each read of the nickname and the
// thumbnail counted, each location call logged with the other calls.
class HubPlayer final : public PlayerData {
public:
    // All three are kept as references to members of the fixture, which must outlive this object.
    // Through `nick`, a name saved by storeNickname is what the next Nickname() returns.
    HubPlayer(std::map<std::string, int>& reads, std::vector<std::string>& calls, const std::string& nick)
        : _reads(reads), _calls(calls), _nick(nick) {}

    std::int64_t UserNo() const override { return 0; }
    std::string Nickname() const override {
        // Counting works in a const method because _reads is a reference, and constness does not
        // reach the map behind it.
        ++_reads["nickname"];
        return _nick;
    }
    std::string Thumbnail() const override {
        ++_reads["thumbnail"];
        return "1";
    }
    std::int32_t Coins() const override { return 0; }
    std::int32_t Diamonds() const override { return 0; }
    void SetLocation(proto::UserLocationCode code) override { _calls.push_back("location " + std::to_string(code)); }
    void RestorePrevLocation() override { _calls.push_back("prev location"); }

private:
    std::map<std::string, int>& _reads;
    std::vector<std::string>& _calls;
    const std::string& _nick;
};

engine::GameObject* ChildOf(PopupBase& popup, const char* name) {
    return engine::GameObject::Create(name, &popup.gameObject().transform());
}
engine::Button* ButtonIn(PopupBase& popup, const char* name) { return ChildOf(popup, name)->AddComponent<engine::Button>(); }
engine::Text* TextIn(PopupBase& popup, const char* name) { return ChildOf(popup, name)->AddComponent<engine::Text>(); }

// Calls whose order matters go to `calls`, plain counts go to `reads`, and asynchronous requests
// leave their callback in a member until the test answers. Opt-out, GDPR and the wipe use the real
// Configuration and AdvancedPlayerPrefs, so those tests check stored values.
class SettingHubTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        SettingHubServices::Set(Services());
        RegisterPopup<PopupSetting>({"exit"}, [](PopupSetting& p) {
            p.btnNickname = ButtonIn(p, "Nickname");
            p.txtNickname = TextIn(p, "TxtNickname");
            p.btnOption = ButtonIn(p, "Option");
            p.btnTutorial = ButtonIn(p, "Tutorial");
            p.btnAbout = ButtonIn(p, "About");
            p.btnBadgeIcon = ButtonIn(p, "Badge");
            p.objZinnet = ChildOf(p, "Zinnet");
            p.objFacebook = ChildOf(p, "Facebook");
            p.txtVersion = TextIn(p, "Version");
            p.txtBassUserId = TextIn(p, "UserId");
            p.imbBadgeEmpty = ChildOf(p, "BadgeEmpty");
        });
        RegisterPopup<PopupCreateNickname>({"ok", "cancel"}, [](PopupCreateNickname& p) {
            p.idInput = ChildOf(p, "Input")->AddComponent<engine::InputField>();
        });
        RegisterPopup<PopupSettingOption>({"exit"});
        RegisterPopup<PopupSettingSharingData>({"exit"}, [](PopupSettingSharingData& p) {
            p.txtSharing = TextIn(p, "Text");
            p.btnSharingOn = ButtonIn(p, "On");
            p.btnSharingOff = ButtonIn(p, "Off");
        });
        RegisterPopup<PopupSettingAbout>({"exit"}, [](PopupSettingAbout& p) {
            p.btnDeleteUserData = ButtonIn(p, "Delete");
            p.btnPurchaseRecovery = ButtonIn(p, "Recovery");
            p.btnFundingAct = ButtonIn(p, "FundingAct");
            p.btnSpecificCommercialLaw = ButtonIn(p, "Law");
            p.txtSpecificCommercialLaw =
                engine::GameObject::Create("Text", &p.btnSpecificCommercialLaw->gameObject().transform())
                    ->AddComponent<engine::Text>();
        });
        RegisterPopup<PopupSettingDeleteUserData>({"ok", "cancel"}, [](PopupSettingDeleteUserData& p) {
            p.txtMessage = TextIn(p, "Message");
        });
        RegisterPopup<PopupSettingDeleteUserDataWarning>({"ok", "cancel"});
        RegisterPopup<PopupConfirmDeleteUserData>({"ok", "cancel"});
        RegisterPopup<PopupSettingProfileThumbnail>({"exit"});
        RegisterPopup<PopupSettingChangeBadge>({"exit"});
        RegisterPopup<PopupSettingTutorialList>({"exit"});
    }
    void TearDown() override {
        // The callbacks capture this fixture and must not outlast it.
        SettingHubServices::Clear();
        PopupFixture::TearDown();
    }

    // Builds a fresh set on each call, so a test can change a member and set the services anew.
    SettingHubServices Services() {
        SettingHubServices s{
            .sounds = sounds, .indicator = indicator, .texts = texts, .player = player, .boxes = boxes,
            .account = account, .tutorials = NoTutorials()};
        s.equippedBadge = [] { return std::optional<proto::UserBadgeData>(); };
        s.baasUserId = [this] { return userId; };
        // Counted in `reads` and not logged in `calls`, so the tests that compare the whole call
        // log are not disturbed by it. The same goes for resetPendingRecovery.
        s.refreshInquiryMailbox = [this] { ++reads["inquiry"]; };
        s.openWebPage = [this](SettingWebPage page, const std::string&) {
            calls.push_back("web " + std::to_string(static_cast<int>(page)));
        };
        s.isBgmOn = [] { return true; };
        s.isEffectOn = [] { return false; };
        s.setBgmOn = [](bool) {};
        s.setEffectOn = [](bool) {};
        s.optOut = [] { return Configuration::OptOut(); };
        s.setOptOut = [](bool v) { Configuration::SetOptOut(v); };
        s.gdpr = [] { return Configuration::GDPR(); };
        s.setAttributionEnabled = [this](bool enabled, const std::string& id) {
            calls.push_back(std::string("attribution ") + (enabled ? "on " : "off ") + id);
        };
        s.setCrashReportOptOut = [this](bool optOut) { calls.push_back(std::string("crash opt-out ") + (optOut ? "1" : "0")); };
        s.marketCurrency = [this] { return currency; };
        s.isVisibleCommercialLaw = [](const std::string& c) { return WebLink::IsVisibleSpecifiedCommercialTransactionsLaw(c); };
        s.commercialLawTitle = [](const std::string& c) { return "title " + c; };
        s.deactivateAccount = [this](std::function<void(const Error&)> done) {
            calls.push_back("deactivate");
            deactivated = std::move(done);
        };
        s.sendVexaLinkEvent = [this](bool linked) { calls.push_back(std::string("vexa event ") + (linked ? "1" : "0")); };
        // Logged and then really carried out, so the deletion test can see which keys survive.
        s.deleteUserData = [this] {
            calls.push_back("delete");
            AdvancedPlayerPrefs::DeleteAll();
        };
        s.applicationQuit = [this] { calls.push_back("quit"); };
        s.resetPendingRecovery = [this] { ++reads["reset recovery"]; };
        s.recoverUnprocessedPurchase = [this](std::function<void(ErrorCode)> done) {
            calls.push_back("recover");
            recovered = std::move(done);
        };
        // Read from the member at each call, so a test can let the login finish while the page is
        // waiting.
        s.isGameServerReady = [this] { return serverReady; };
        s.setPurchasePhaseVerify = [this] { calls.push_back("phase verify"); };
        s.notifyPurchaseRecovered = [this](std::function<void(const Error&)> done) {
            calls.push_back("notify");
            notified = std::move(done);
        };
        s.editNickname = [this](const std::string& name, std::function<void(const Error&, const std::string&)> done) {
            calls.push_back("edit " + name);
            edited = std::move(done);
        };
        s.storeNickname = [this](const std::string& name) {
            nick = name;
            calls.push_back("store " + name);
        };
        return s;
    }

    PopupSetting* OpenHub() {
        stack->Open<PopupSetting>(PopupSetting::Args{}, {}, true, POPUP_DEPTH::DEFAULT);
        Frame();
        return Active<PopupSetting>();
    }
    // Closes the top popup with `result` and runs a frame.
    void CloseTop(POPUP_RESULT_ID result) {
        // Works on whichever popup is on top, so repeated calls walk down a chain of pages. The
        // frame at the end lets the close take effect before the next look at the stack.
        auto handle = stack->GetCurrentPopupHandle();
        ASSERT_TRUE(handle && handle->Popup);
        stack->Close(handle->Popup.Get(), result);
        Frame();
    }
    // An empty string means that no popup is open, which the back key tests rely on.
    std::string TopName() const {
        auto handle = stack->GetCurrentPopupHandle();
        return handle && handle->Popup ? handle->Popup->PopupName() : std::string();
    }
    // Compares whole entries, arguments included, so \"edit Rin\" does not match \"edit rin\".
    bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

    std::string nick = "Mika";
    std::string userId = "0123456789abcdef";
    std::string currency = "USD";
    RecordingAccount account = [] {
        RecordingAccount a;
        a.appVersion = "1.2.3";
        return a;
    }();
    RecordingBusyIndicator indicator;
    bool serverReady = true;
    std::map<std::string, int> reads;
    std::vector<std::string> calls;
    // The player and the boxes below refer to members declared above them, so this order of
    // declaration must be kept.
    HubPlayer player{reads, calls, nick};
    RecordingSounds sounds;
    RecordingTexts texts;
    RecordingBoxes boxes{calls};
    std::function<void(const Error&)> deactivated;
    std::function<void(ErrorCode)> recovered;
    std::function<void(const Error&)> notified;
    std::function<void(const Error&, const std::string&)> edited;
};

// A dash stands only between groups: ten characters split into 4, 4 and 2, exactly four get no
// dash at the end, and a fifth starts a new group. An empty id stays empty.
TEST(SettingHubIdTest, UserIdIsCutIntoGroupsOfFour) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0123456789abcdef", "0123-4567-89ab-cdef"},
        {"0123456789", "0123-4567-89"},
        {"", ""},
        {"abcd", "abcd"},
        {"abcde", "abcd-e"},
    };
    for (const auto& [id, grouped] : cases) EXPECT_EQ(PopupSetting::GroupedUserId(id), grouped) << id;
}

TEST_F(SettingHubTest, ShowsTheVersionTheGroupedIdAndSetsTheLocationWhileActive) {
    PopupSetting* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    // A key without an entry in the table comes back as its own text, so the result is the key
    // followed directly by the version.
    EXPECT_EQ(hub->txtVersion->text, "Popup_Setting.App_Version1.2.3");
    EXPECT_EQ(hub->txtBassUserId->text, "Popup_Setting.App_BaasUserId");  // the sample text has no {0}
    EXPECT_EQ(hub->txtNickname->text, "Mika");
    // The location is set as the hub becomes active and restored when it closes. Both calls share
    // one log with the other services.
    EXPECT_TRUE(Called("location 17"));
    hub->Close(POPUP_RESULT_ID::EXIT);
    Frame();
    EXPECT_TRUE(Called("prev location"));
}

TEST_F(SettingHubTest, TheIdFillsTheFormatOfItsText) {
    texts.table["Popup_Setting.App_BaasUserId"] = "ID: {0}";
    SettingHubServices::Set(Services());
    // The id is read through a callback when the hub opens, so changing it after the services were
    // set still counts. Ten characters give groups of 4, 4 and 2 in place of {0}.
    userId = "0123456789";
    PopupSetting* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->txtBassUserId->text, "ID: 0123-4567-89");
}

TEST_F(SettingHubTest, AClosedPageRefreshesWhatItMayHaveChanged) {
    struct Case {
        // A pointer to the handler lets one loop run every page. The counts are the reads expected
        // from the close alone.
        void (PopupSetting::*click)();
        const char* page;
        int nicknameReads;
        int thumbnailReads;
    };
    const std::vector<Case> cases = {
        {&PopupSetting::OnClickNickname, "PopupCreateNickname", 1, 0},
        {&PopupSetting::OnClickProfileIcon, "PopupSettingProfileThumbnail", 1, 1},
        {&PopupSetting::OnClickBadgeIcon, "PopupSettingChangeBadge", 1, 1},
        {&PopupSetting::OnClickOption, "PopupSettingOption", 1, 1},
        {&PopupSetting::OnClickTutorialList, "PopupSettingTutorialList", 0, 0},
        {&PopupSetting::OnClickAbout, "PopupSettingAbout", 0, 0},
    };
    PopupSetting* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    for (const Case& c : cases) {
        (hub->*c.click)();
        Frame();
        ASSERT_EQ(TopName(), c.page);
        // A copy taken once the page is open, so only later reads show in the differences.
        std::map<std::string, int> before = reads;
        CloseTop(POPUP_RESULT_ID::EXIT);
        ASSERT_EQ(TopName(), "PopupSetting");
        // The nickname page reads the nickname itself while it opens; count
        // only what the close refreshed.
        EXPECT_EQ(reads["thumbnail"] - before["thumbnail"], c.thumbnailReads) << c.page;
        EXPECT_EQ(reads["nickname"] - before["nickname"], c.nicknameReads) << c.page;
    }
    // One click sound for each page opened and none for the closes, so the number of sounds equals
    // the number of cases.
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>(cases.size(), "SOUND_COMMON.Click_1"));
}

TEST_F(SettingHubTest, SocialPanelsFollowTheMainLinkUnlessALegalRequestUser) {
    struct Case {
        const char* name;
        std::optional<SnsType> sns;
        bool legal;
        bool zinnet;
        bool facebook;
    };
    // Each linked service is tried with and without the legal request flag. The flag hides both
    // panels, and an account with no main link shows neither.
    for (const Case& c : {Case{"zinnet", SnsType::ZINNET, false, true, false},
                          Case{"facebook", SnsType::FACEBOOK, false, false, true},
                          Case{"facebook", SnsType::FACEBOOK, true, false, false},
                          Case{"zinnet", SnsType::ZINNET, true, false, false},
                          Case{"no store", std::nullopt, false, false, false}}) {
        account.mainSns = c.sns;
        account.legalRequestUser = c.legal;
        PopupSetting* hub = OpenHub();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->objZinnet->activeSelf(), c.zinnet) << c.name << c.legal;
        EXPECT_EQ(hub->objFacebook->activeSelf(), c.facebook) << c.name << c.legal;
        // The account is changed between rounds, so the hub is closed and opened again to read it
        // afresh.
        CloseTop(POPUP_RESULT_ID::EXIT);
    }
}

TEST_F(SettingHubTest, BackIsSwallowedWhileTheIndicatorShows) {
    PopupSetting* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    indicator.shown = true;
    // The key counts as handled in both states, so the return value is true each time. What
    // differs is whether the hub is still open a frame later.
    EXPECT_TRUE(hub->OnBackButtonClicked());
    Frame();
    EXPECT_EQ(TopName(), "PopupSetting");
    indicator.shown = false;
    EXPECT_TRUE(hub->OnBackButtonClicked());
    Frame();
    EXPECT_EQ(TopName(), "");
}

// Only a showing that opened a support page asks again, as it closes,
// whether a support answer is unread; the next showing starts afresh.
TEST_F(SettingHubTest, ASupportVisitAsksAboutTheInquiryAsTheHubCloses) {
    struct Case {
        const char* name;
        void (PopupSetting::*visit)();
        int asked;
    };
    // The case without a visit comes right after one with a visit, so a mark left over from the
    // earlier showing would be caught.
    for (const Case& c : {Case{"customer support", &PopupSetting::OnClickCustomerSupport, 1},
                          Case{"no visit", nullptr, 0}, Case{"feedback", &PopupSetting::OnClickFeedback, 1},
                          Case{"home page", &PopupSetting::OnClickOfficialWebsite, 0}}) {
        SCOPED_TRACE(c.name);
        reads.clear();
        PopupSetting* hub = OpenHub();
        ASSERT_NE(hub, nullptr);
        // A null handler stands for a showing in which nothing is clicked.
        if (c.visit) (hub->*c.visit)();
        Frame();
        // Nothing is asked while the hub is still open. The question goes out only with the close.
        EXPECT_EQ(reads["inquiry"], 0);
        CloseTop(POPUP_RESULT_ID::EXIT);
        EXPECT_EQ(reads["inquiry"], c.asked);
    }
}

// ---- Data sharing ----

TEST_F(SettingHubTest, StoppingAndResumingTheSharing) {
    auto* page = OpenAndShow<PopupSettingSharingData>();
    ASSERT_NE(page, nullptr);
    // btnSharingOn is the button shown while data is being shared, and clicking it stops the
    // sharing. The text beside it names what the click will do, hence \"stop\" first and
    // \"replay\" after it.
    EXPECT_EQ(page->txtSharing->text, "Popup_Setting.Setting_SharingData_stop");
    EXPECT_TRUE(page->btnSharingOn->gameObject().activeSelf());
    EXPECT_FALSE(page->btnSharingOff->gameObject().activeSelf());

    page->btnSharingOn->Click();
    EXPECT_TRUE(Configuration::OptOut());
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{"SOUND_COMMON.Click_Stage_Multi_Tap"});
    // Turning the opt-out on switches attribution off and the crash report opt-out on, in this
    // order. The attribution call also carries the user id.
    EXPECT_EQ(calls, (std::vector<std::string>{"attribution off 0123456789abcdef", "crash opt-out 1"}));
    EXPECT_EQ(page->txtSharing->text, "Popup_Setting.Setting_SharingData_replay");
    EXPECT_FALSE(page->btnSharingOn->gameObject().activeSelf());
    EXPECT_TRUE(page->btnSharingOff->gameObject().activeSelf());

    calls.clear();
    page->btnSharingOff->Click();
    EXPECT_FALSE(Configuration::OptOut());
    EXPECT_EQ(calls, (std::vector<std::string>{"attribution on 0123456789abcdef", "crash opt-out 0"}));
    EXPECT_EQ(page->txtSharing->text, "Popup_Setting.Setting_SharingData_stop");
}

TEST_F(SettingHubTest, UnderGdprOnlyTheChoiceIsStored) {
    // With GDPR set, the click stores the opt-out and updates the page, but neither attribution
    // nor crash reporting is called.
    Configuration::SetGDPR(true);
    auto* page = OpenAndShow<PopupSettingSharingData>();
    ASSERT_NE(page, nullptr);
    page->btnSharingOn->Click();
    EXPECT_TRUE(Configuration::OptOut());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(page->txtSharing->text, "Popup_Setting.Setting_SharingData_replay");
}

// ---- About ----

TEST_F(SettingHubTest, LegalEntriesFollowTheStoreCurrency) {
    struct Case {
        const char* currency;
        bool funding;
        bool law;
    };
    // JPY shows both entries, KRW and HKD only the commercial law, while USD and an unknown
    // currency show neither. The law's visibility comes from the real WebLink rule.
    for (const Case& c : {Case{"JPY", true, true}, Case{"KRW", false, true}, Case{"HKD", false, true},
                          Case{"USD", false, false}, Case{"", false, false}}) {
        currency = c.currency;
        auto* about = OpenAndShow<PopupSettingAbout>();
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->btnFundingAct->gameObject().activeSelf(), c.funding) << c.currency;
        EXPECT_EQ(about->btnSpecificCommercialLaw->gameObject().activeSelf(), c.law) << c.currency;
        // The title is checked only where its button shows, and it is the one for the store's
        // currency.
        if (c.law) {
            EXPECT_EQ(about->txtSpecificCommercialLaw->text, std::string("title ") + c.currency);
        }
        CloseTop(POPUP_RESULT_ID::EXIT);
    }
}

TEST_F(SettingHubTest, AnyCancelInTheDeletionChainSendsNothing) {
    // cancelAt is the number of pages confirmed before the refusal: 0 refuses the first page, 1
    // the second and 2 the third.
    for (int cancelAt = 0; cancelAt < 3; ++cancelAt) {
        auto* about = OpenAndShow<PopupSettingAbout>();
        ASSERT_NE(about, nullptr);
        about->btnDeleteUserData->Click();
        Frame();
        for (int step = 0; step < cancelAt; ++step) CloseTop(POPUP_RESULT_ID::OK);
        // The second page is left with BACK instead of CANCEL, so both ways of refusing are
        // covered.
        CloseTop(cancelAt == 1 ? POPUP_RESULT_ID::BACK : POPUP_RESULT_ID::CANCEL);
        EXPECT_EQ(TopName(), "PopupSettingAbout") << cancelAt;
        EXPECT_FALSE(Called("deactivate")) << cancelAt;
        CloseTop(POPUP_RESULT_ID::EXIT);
    }
}

TEST_F(SettingHubTest, AFailedDeactivationKeepsTheData) {
    auto* about = OpenAndShow<PopupSettingAbout>();
    ASSERT_NE(about, nullptr);
    about->btnDeleteUserData->Click();
    Frame();
    EXPECT_EQ(TopName(), "PopupSettingDeleteUserData");
    EXPECT_EQ(Active<PopupSettingDeleteUserData>()->txtMessage->text, "Popup_Setting.Setting_Warning_0");
    // The message, the warning and the confirmation each need an OK. Only after the third is the
    // account's deactivation requested.
    for (int step = 0; step < 3; ++step) CloseTop(POPUP_RESULT_ID::OK);
    ASSERT_TRUE(deactivated);
    EXPECT_TRUE(indicator.shown);
    EXPECT_THAT(indicator.shows, ElementsAre(INDICATOR_TYPE::MINI));
    // The server's refusal must stop the chain before the wipe: the indicator goes, the error
    // shows, and neither the local data nor the running app is touched.
    deactivated(Error(proto::INVALID_RESPONSE));
    EXPECT_FALSE(indicator.shown);
    EXPECT_TRUE(Called("error 3"));
    EXPECT_FALSE(Called("delete"));
    EXPECT_FALSE(Called("quit"));
}

// The privacy choices outlive the wipe: a new start over the same store
// still has them, while the rest of the client's keys are gone.
TEST_F(SettingHubTest, DeletionWipesTheDataButKeepsThePrivacyChoicesAcrossARestart) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavor-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The folder's name depends only on the seed, so an earlier run may have left the same one
    // behind. Its old values would spoil the checks.
    std::filesystem::remove_all(folder);
    platform::SetPreferences(std::make_shared<platform::FilePreferenceStore>(folder));
    Configuration::SetOptOut(true);
    Configuration::SetGDPR(true);
    AdvancedPlayerPrefs::SetString(PrefKeys::UserAgreement, "2");
    // An ordinary key that must not survive. The opt-out, the GDPR flag and the user agreement are
    // the ones that must.
    AdvancedPlayerPrefs::SetBool(PrefKeys::SOUND_BGM, false);
    // Written to disk before the deletion. Otherwise the sound key could be missing later just
    // because it was never saved, and the wipe would prove nothing.
    ASSERT_TRUE(platform::Preferences().Save());

    auto* about = OpenAndShow<PopupSettingAbout>();
    ASSERT_NE(about, nullptr);
    about->btnDeleteUserData->Click();
    Frame();
    for (int step = 0; step < 3; ++step) CloseTop(POPUP_RESULT_ID::OK);
    ASSERT_TRUE(deactivated);
    deactivated(Error(proto::NONE));
    // The account goes first, then the event, then the local data, and the message comes last. No
    // \"quit\" is logged yet, as the app waits for the box to be closed.
    EXPECT_EQ(calls, (std::vector<std::string>{"deactivate", "vexa event 0", "delete", "message Popup_Setting.Setting_ShoutdownApp"}));
    // Closed with BACK, not OK: after the wipe the app quits even so.
    ASSERT_TRUE(boxes.AnswerLast(POPUP_RESULT_ID::BACK));
    EXPECT_TRUE(Called("quit"));

    // A second store over the same folder has only what reached the disk, so privacy choices
    // restored in memory alone would be missing here.
    platform::SetPreferences(std::make_shared<platform::FilePreferenceStore>(folder));
    EXPECT_TRUE(Configuration::OptOut());
    EXPECT_TRUE(Configuration::GDPR());
    EXPECT_EQ(AdvancedPlayerPrefs::GetString(PrefKeys::UserAgreement), "2");
    EXPECT_FALSE(AdvancedPlayerPrefs::HasKey(PrefKeys::SOUND_BGM));
    std::filesystem::remove_all(folder);
}

TEST_F(SettingHubTest, RecoveryResultsByCode) {
    struct Case {
        int code;
        const char* shown;  // empty: nothing
    };
    // 4002 means there was nothing to recover and has its own message, 4015 is passed over in
    // silence, and 6 is shown as an ordinary error.
    for (const Case& c : {Case{4002, "message Popup_Setting.PurchaseRecovery_Empty"}, Case{4015, ""}, Case{6, "error 6"}}) {
        calls.clear();
        auto* about = OpenAndShow<PopupSettingAbout>();
        ASSERT_NE(about, nullptr);
        about->btnPurchaseRecovery->Click();
        ASSERT_TRUE(recovered);
        recovered(static_cast<ErrorCode>(c.code));
        // The indicator has to go for each code, also for the one that shows nothing.
        EXPECT_FALSE(indicator.shown);
        std::vector<std::string> expected = {"recover"};
        // An empty text adds no entry, so for 4015 the log must hold \"recover\" alone.
        if (*c.shown) expected.emplace_back(c.shown);
        EXPECT_EQ(calls, expected) << c.code;
        CloseTop(POPUP_RESULT_ID::EXIT);
    }
}

TEST_F(SettingHubTest, ARecoveredPurchaseWaitsForTheLoginThenTellsTheServer) {
    serverReady = false;
    auto* about = OpenAndShow<PopupSettingAbout>();
    ASSERT_NE(about, nullptr);
    about->btnPurchaseRecovery->Click();
    recovered(proto::NONE);
    // 20 frames of 0.05 s make a full second, far more than one check interval, so the notice is
    // held by the missing login and not by the timer.
    engine().RunFrames(20, 0.05);
    EXPECT_FALSE(Called("notify"));
    EXPECT_TRUE(indicator.shown);
    EXPECT_TRUE(about->IsRecoveryWaiting());
    serverReady = true;
    // The next check (at most 0.1 s away), then one more frame.
    int frames = 0;
    // The limit of ten frames keeps the loop from running forever if the notice never goes out.
    // The assertion after it then reports that.
    while (!Called("notify") && frames < 10) {
        engine().RunFrames(1, 0.05);
        ++frames;
    }
    ASSERT_TRUE(Called("notify"));
    // At 0.05 s a frame, the next check is one or two frames away. With the extra frame, that
    // makes two or three in total.
    EXPECT_GE(frames, 2);
    EXPECT_LE(frames, 3);
    // The purchase phase is set to verify before the server is told, and the store is asked only
    // once.
    EXPECT_EQ(calls, (std::vector<std::string>{"recover", "phase verify", "notify"}));
    notified(Error(proto::NONE));
    EXPECT_FALSE(indicator.shown);
    EXPECT_TRUE(Called("message Popup_Setting.PurchaseRecovery_Complete"));
}

TEST_F(SettingHubTest, ClosingTheAboutPageDropsAWaitingNotice) {
    serverReady = false;
    auto* about = OpenAndShow<PopupSettingAbout>();
    ASSERT_NE(about, nullptr);
    about->btnPurchaseRecovery->Click();
    recovered(proto::NONE);
    // The frame lets the wait begin before the page is closed, so the close has a running wait to
    // end.
    Frame();
    CloseTop(POPUP_RESULT_ID::EXIT);
    serverReady = true;
    // Half a second with the server ready covers several checks, so a wait that outlived its page
    // would have sent the notice.
    engine().RunFrames(5, 0.1);
    EXPECT_FALSE(Called("notify"));
}

// Wherever the recovery is when the page closes (the store's answer out, the
// notice waiting for the login, the server's answer out), its indicator goes
// with the page, so the hub takes the back key again; a later answer shows
// nothing and leaves the indicator to whoever shows it then.
TEST_F(SettingHubTest, ClosingTheAboutPageHidesTheIndicatorOfARecoveryUnderWay) {
    enum class At { StoreAnswer, Waiting, ServerAnswer };
    for (At at : {At::StoreAnswer, At::Waiting, At::ServerAnswer}) {
        SCOPED_TRACE(static_cast<int>(at));
        calls.clear();
        // Emptied for each round, so a callback from the round before cannot be taken for this
        // one's.
        recovered = {};
        notified = {};
        // Ready only in the last round. There the store's answer leads on to the notice, while in
        // the middle round the page stays waiting for the login.
        serverReady = at == At::ServerAnswer;
        PopupSetting* hub = OpenHub();
        ASSERT_NE(hub, nullptr);
        hub->OnClickAbout();
        Frame();
        ASSERT_EQ(TopName(), "PopupSettingAbout");
        Active<PopupSettingAbout>()->btnPurchaseRecovery->Click();
        if (at != At::StoreAnswer) recovered(proto::NONE);
        // 0.3 s is enough for a check and the frame after it, so in the last round the notice is
        // out before the page closes.
        engine().RunFrames(3, 0.1);
        EXPECT_EQ(static_cast<bool>(notified), at == At::ServerAnswer);
        ASSERT_TRUE(indicator.shown);
        CloseTop(POPUP_RESULT_ID::EXIT);
        EXPECT_FALSE(indicator.shown);
        ASSERT_EQ(TopName(), "PopupSetting");
        // The back key is swallowed as long as the indicator shows, so the hub closing here also
        // proves that the indicator is really gone.
        hub->OnBackButtonClicked();
        Frame();
        EXPECT_EQ(TopName(), "");

        indicator.shown = true;  // another screen's
        // The server is made ready, so that a recovery still alive after the close would go on and
        // show itself in the log.
        serverReady = true;
        // The store's answer arrives after the page is gone. It must start neither the wait nor
        // the notice.
        if (at == At::StoreAnswer) recovered(proto::NONE);
        engine().RunFrames(5, 0.1);
        if (at == At::ServerAnswer) notified(Error(proto::NONE));
        EXPECT_TRUE(indicator.shown);
        // The hub logs its location as it opens and closes. Both entries contain \"location\" and
        // are removed, which leaves the recovery's own calls.
        std::erase_if(calls, [](const std::string& call) { return call.find("location") != std::string::npos; });
        // Only the last round got past the wait before the close. In the other two the log ends at
        // \"recover\", and no round adds a completion message.
        EXPECT_EQ(calls, at == At::ServerAnswer ? (std::vector<std::string>{"recover", "phase verify", "notify"})
                                                : std::vector<std::string>{"recover"});
        indicator.shown = false;
    }
}

// ---- Nickname ----

TEST_F(SettingHubTest, TypingKeepsOnlyAcceptedUnitsUpTo16) {
    struct Case {
        // Held as UTF-16, because the filter judges one unit at a time and a surrogate pair
        // reaches it as two separate units.
        std::u16string typed;
        std::u16string kept;
    };
    const std::vector<Case> cases = {
        {u"abcdefghijklmnop", u"abcdefghijklmnop"},
        {u"abcdefghijklmnopq", u"abcdefghijklmnop"},
        {u"ab\U0001F600c", u"abc"},  // a surrogate pair
        {u"e\u0301", u"e"},          // a combining mark
        {u"a\u0007b\u200Bc", u"abc"},  // control and format
        {u"\u2605x", u"x"},          // an Other symbol
        {u"1\u20E3", u"1"},          // the enclosing keycap
        {u"\u00E9\uD55C\u6F22", u"\u00E9\uD55C\u6F22"},
    };
    auto* page = OpenAndShow<PopupCreateNickname>();
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        std::u16string kept;
        for (const char16_t unit : c.typed) {
            // A result of 0 refuses the unit. `kept` grows only by accepted ones, so the 17th
            // letter is refused because 16 are already there, while a refused symbol uses up no
            // place.
            const char16_t k = page->OnValidateInput(kept, static_cast<int>(kept.size()), unit);
            if (k != 0) kept.push_back(k);
        }
        EXPECT_EQ(kept, c.kept);
    }
    // The field's typing goes through the same filter.
    page->idInput->Type("a\xE2\x98\x85" "b");
    // The typed bytes E2 98 85 are the UTF-8 form of U+2605, which is dropped. The literal is
    // split because a \"b\" right after \\x85 would be read as another hex digit.
    EXPECT_EQ(page->idInput->text(), "ab");
}

TEST_F(SettingHubTest, NicknameChecksAndServerAnswers) {
    struct Case {
        const char* typed;
        std::optional<int> serverCode;  // none: nothing sent
        const char* shown;
    };
    for (const Case& c : {Case{"   ", std::nullopt, "message Popup_Setting.Settings_EnterNickname"},
                          Case{"", std::nullopt, "message Popup_Setting.Settings_EnterNickname"},
                          Case{"Rin", 3001, "error 3001"}, Case{"Rin", 3002, "error 3002"}}) {
        calls.clear();
        // Opened with the Multi buttons, which include the cancel button. The page is closed with
        // CANCEL at the end of each round.
        stack->Open<PopupCreateNickname>(PopupCreateNickname::Args{PopupCreateNickname::ButtonType::Multi}, {}, true,
                                         POPUP_DEPTH::DEFAULT);
        Frame();
        auto* page = Active<PopupCreateNickname>();
        ASSERT_NE(page, nullptr);
        page->idInput->Type(c.typed);
        page->okButton->Click();
        if (c.serverCode) {
            ASSERT_TRUE(Called(std::string("edit ") + c.typed));
            // A refusal carries no name, and the page must not store one.
            edited(Error(static_cast<ErrorCode>(*c.serverCode)), {});
        } else {
            // A blank name is stopped on the page itself, so the message is the only entry and no
            // edit was sent.
            EXPECT_EQ(calls.size(), 1u);
        }
        EXPECT_TRUE(Called(c.shown)) << c.typed;
        // After any refusal the page stays open with the typed text unchanged, so the player can
        // correct it.
        EXPECT_EQ(TopName(), "PopupCreateNickname");
        EXPECT_EQ(page->idInput->text(), c.typed);
        CloseTop(POPUP_RESULT_ID::CANCEL);
    }
}

TEST_F(SettingHubTest, AnAcceptedNicknameIsTheServersTextAndTheHubShowsIt) {
    PopupSetting* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    hub->OnClickNickname();
    Frame();
    auto* page = Active<PopupCreateNickname>();
    ASSERT_NE(page, nullptr);
    // Opened from the hub, the page edits an existing name, so it can be cancelled, unlike the
    // first input.
    EXPECT_FALSE(page->IsFirstInput());
    EXPECT_TRUE(page->cancelButton->gameObject().activeSelf());
    page->idInput->Type("rin");
    page->okButton->Click();
    ASSERT_TRUE(edited);
    // The answer differs from what was typed, which shows that the server's spelling is the one
    // stored and displayed.
    edited(Error(proto::NONE), "Rin");
    Frame();
    EXPECT_EQ(TopName(), "PopupSetting");
    EXPECT_TRUE(Called("store Rin"));
    EXPECT_TRUE(Called("message Popup_Setting.Setting_UpdateNickname"));
    // storeNickname has changed `nick`, and the hub reads it again when the nickname page closes.
    EXPECT_EQ(hub->txtNickname->text, "Rin");
}

TEST_F(SettingHubTest, TheFirstNicknameHasOnlyOkAndItsOwnMessage) {
    stack->Open<PopupCreateNickname>(PopupCreateNickname::Args{PopupCreateNickname::ButtonType::Single}, {}, true,
                                     POPUP_DEPTH::DEFAULT);
    Frame();
    auto* page = Active<PopupCreateNickname>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->cancelButton->gameObject().activeSelf());
    // Nothing is typed, yet a request goes out. The field must already hold a name at this point,
    // as a blank one would bring up the message to enter a nickname instead.
    page->okButton->Click();
    ASSERT_TRUE(edited);
    edited(Error(proto::NONE), "Mika");
    // The same success as for a later change, but the Single form announces a created nickname and
    // not an updated one.
    EXPECT_TRUE(Called("message Popup_Setting.Settings_CreateNickname"));
}

}  // namespace
}  // namespace tavor::test
