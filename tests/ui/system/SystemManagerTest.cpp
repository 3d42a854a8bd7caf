// The system manager on the real popup stack and root: URL scheme and browser
// links, the service gate and state boxes, the restart task's steps in order,
// pause and resume, the web view's back key.
#include "ui/system/SystemManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/stores/GlobalServerNotification.h"
#include "app/BusMessages.h"
#include "app/PubSubSystem.h"
#include "app/root/GlobalIndicator.h"
#include "app/root/RootFixture.h"
#include "engine/ui/Button.h"
#include "foundation/prefs/Configuration.h"
#include "support/FakeGameServer.h"
#include "ui/popup/GameRestart.h"
#include "ui/popup/PopupHooks.h"
#include "ui/popup/MsgBoxFixture.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/system/DeepLink.h"
#include "ui/system/ServicePopups.h"
#include "platform/device/DeviceInfo.h"

namespace tavor {

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A message type declared just for these tests, so its listener count depends on nothing but what
// a test registers. Step uses it to tell whether the bus has been cleared.
struct Ping : Message {
    Ping() : Message() {}
};

// Runs a real SystemManager on the real root and popup stack, with its outside services replaced
// by recorders. Tests set fields such as state, inviteToken or webHistory, call the manager, run
// frames so that popups can open, and then compare the recorded lists.
class SystemManagerTest : public RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        // The maintenance window shows in the device's time, 9 hours east.
        platform::FixedDeviceInfo::Facts facts;
        facts.localOffsetSeconds = 9 * 3600;
        platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>(facts));
        GlobalServices services;
        services.server = &server;
        root = &MakeRoot(std::move(services));
        engine().RunFrames(2);
        // Reports the bundle loader as ready. The subscription is kept in hooks, which TearDown
        // empties.
        hooks.push_back(PopupHooks::bundleLoaderReady.Install([] { return true; }));
        // A popup type can open only if its template is registered, so the types the manager opens
        // in these tests are listed here.
        Register<PopupMsgBox>();
        Register<PopupMsgErrorBox>();
        Register<PopupMsgNetworkErrorBox>();
        Register<PopupMaintenance>();
        Register<PopupClientVersionUpdate>();
        stack = PopupManager::Inst();
        manager = engine::GameObject::Create("SystemManager")->AddComponent<SystemManager>();
        // The recorders go in before the manager's first frame, so whatever it asks for at startup
        // reaches them.
        manager->SetServices(Recording());
        engine().RunFrames(1);
        // Drops the calls made during startup, so the exact comparisons in the tests see just what
        // the test itself caused.
        calls.clear();
    }
    // Settings and device info are shared beyond this fixture, so both go back to their unset
    // state. The hooks are released before the root is taken down.
    void TearDown() override {
        Configuration::SetSettings(std::nullopt);
        platform::SetDeviceInfo(nullptr);
        hooks.clear();
        RootTest::TearDown();
    }

    template <class T>
    void Register() {
        engine().resources().RegisterTemplate(
            std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<T>(), [](engine::Transform* parent) {
                // Message boxes come from the shared builder. The other branch is compiled only
                // for types outside that family, which need their own ok and cancel buttons.
                if constexpr (std::is_base_of_v<PopupMsgBox, T>) {
                    return BuildBox<T>(parent);
                } else {
                    auto* go = engine::GameObject::Create(PopupNameOf<T>(), parent);
                    // Inactive while it is being built, so the popup does not wake up before both
                    // buttons are assigned.
                    go->SetActive(false);
                    T* popup = go->template AddComponent<T>();
                    for (const char* name : {"ok", "cancel"}) {
                        auto* button = engine::GameObject::Create(name, &go->transform())
                                           ->template AddComponent<engine::Button>();
                        (std::string(name) == "ok" ? popup->okButton : popup->cancelButton) = button;
                    }
                    go->SetActive(true);
                    return go;
                }
            });
    }

    // Every service writes what it was asked into `calls`.
    SystemServices Recording() {
        // The lambdas capture the fixture and read its fields when called, so a test can change
        // state, deepLink or inviteToken after SetUp and the manager sees the new value.
        SystemServices s;
        s.getInviteToken = [this] {
            calls.push_back("getInviteToken");
            return inviteToken;
        };
        s.resetInviteToken = [this] { calls.push_back("resetInviteToken"); };
        s.getDeepLink = [this] {
            calls.push_back("getDeepLink");
            return deepLink;
        };
        s.resetDeepLink = [this] { calls.push_back("resetDeepLink"); };
        // Opened pages go to a list of their own, so link tests can compare URLs without the
        // surrounding service calls. Friend tokens are kept apart in the same way.
        s.openUrl = [this](const std::string& url) { opened.push_back(url); };
        s.analyticsStart = [this] { calls.push_back("analyticsStart"); };
        s.analyticsStop = [this] { calls.push_back("analyticsStop"); };
        s.trackFunnelEvent = [this](std::string_view step) { calls.push_back("funnel " + std::string(step)); };
        s.backEndUserId = [] { return std::string("U42"); };
        s.sdkLanguage = [] { return std::string("ko"); };
        s.userCountry = [] { return std::string("KR"); };
        s.serviceState = [this] { return state; };
        // The times are UTC. The fixture's offset of 9 hours turns 10:00 into 19:00 and 12:00 into
        // 21:00.
        s.maintenance = [] { return MaintenanceInfo{"down", "2026-03-01T10:00:00Z", "2026-03-01T12:00:00Z"}; };
        s.installUrl = [] { return std::string("https://store.example/app"); };
        s.pushFriendInvitationToken = [this](const std::string& token) { tokens.push_back(token); };
        // Asks the fixture's own notification store, so a test closes the gate by adding a notice
        // to it.
        s.hasNotification = [this](proto::NotiMsgCode code) { return notices.HasNotification(code); };
        s.pauseLoginController = [this] { calls.push_back("pauseLoginController"); };
        // The restart steps go through Step rather than straight into calls, which records the
        // state of the message bus with them.
        s.resetEffectManager = [this] { Step("resetEffectManager"); };
        s.resetTutorialManager = [this] { Step("resetTutorialManager"); };
        s.clearReceivedRewardList = [this] { Step("clearReceivedRewardList"); };
        s.resetMasterDataMark = [this] { Step("resetMasterDataMark"); };
        s.endGameSession = [this] { Step("endGameSession"); };
        s.resetNetworkRecovery = [this] { Step("resetNetworkRecovery"); };
        s.webviewInit = [this] { calls.push_back("webviewInit"); };
        s.webviewLoad = [this](const std::string& url) { calls.push_back("webviewLoad " + url); };
        s.webviewClose = [this] { calls.push_back("webviewClose"); };
        s.webviewGoBack = [this] {
            calls.push_back("webviewGoBack");
            // The history is a mere count of pages to go back to, and it stops at zero.
            if (webHistory > 0) --webHistory;
        };
        s.webviewCanGoBack = [this] { return webHistory > 0; };
        return s;
    }
    // A restart step, with whether the bus still had its listener then.
    void Step(const std::string& name) {
        // The suffix appears if a Ping listener still exists. A plain "endGameSession" therefore
        // proves that the bus was cleared before that step ran.
        calls.push_back(name + (PubSubSystem::ListenerCount<Ping>() > 0 ? " (bus full)" : ""));
    }

    template <class T>
    T* Active() const {
        return stack->GetActivePopup<T>();
    }
    void Frame(int n = 1) { engine().RunFrames(n, 0.1); }
    // Returns once the scene state and the engine's loader are both idle, so a test never opens
    // popups into a scene that is still changing.
    void Enter(SCENE_TYPE type) {
        ASSERT_TRUE(root->Scene().GoToScene(type));
        RunUntil([this] { return root->Scene().LoadingScene == SCENE_TYPE::NONE && !engine().scenes().isLoading(); });
    }

    FakeGameServer server;
    Global* root = nullptr;
    PopupManager* stack = nullptr;
    SystemManager* manager = nullptr;
    // Must stay declared before notices, which is built from it. Members are constructed in the
    // order of their declaration.
    ContentManagement contents;
    GlobalServerNotification notices{contents, {}};
    std::vector<engine::Subscription> hooks;
    std::vector<std::string> calls;
    std::vector<std::string> opened;
    std::vector<std::string> tokens;
    std::string inviteToken;
    std::string deepLink;
    ServiceStates state = ServiceStates::Normal;
    int webHistory = 0;
};

// The scheme and the host match in either case, but the token must be the sole parameter: a
// following "&x=1" makes the link worthless. The value ends at a second equals sign, so "abc=def"
// yields "abc". Percent escapes stay as written, and bytes that are not valid UTF-8 refuse the
// link.
TEST_F(SystemManagerTest, InviteLinksHandTheirTokenToTheFriendStore) {
    // An empty token here means that nothing may reach the friend store. Some literals are split
    // after a hex escape, because "\xFF" followed directly by b would be read as one longer
    // escape.
    const struct {
        const char* url;
        std::optional<std::string> token;
    } cases[] = {
        {"tovrask://invite?token=abc", "abc"},
        {"TOVRASK://Invite?token=abc", "abc"},
        {"tovrask://invite?token=abc=def", "abc"},
        {"tovrask://invite??token=abc", "abc"},
        // Nothing is unescaped.
        {"tovrask://invite?token=a%20b", "a%20b"},
        {"tovrask://invite?token=a%FFb", "a%FFb"},
        {"tovrask://invite?token=\xE2\x82\xAC" "1", "\xE2\x82\xAC" "1"},
        {"tovrask://invite?token=a\xFF" "b", std::nullopt},
        {"tovrask://invite?token=", std::nullopt},
        {"tovrask://invite?token=abc&x=1", std::nullopt},
        {"tovrask://invite?id=abc", std::nullopt},
        {"tovrask://invite", std::nullopt},
        {"other://invite?token=abc", std::nullopt},
        {"tovrask://friends?token=abc", std::nullopt},
        {"tovrask:invite?token=abc", std::nullopt},
        {"invite?token=abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        tokens.clear();
        manager->OnOpenUrl(c.url);
        if (c.token) {
            EXPECT_THAT(tokens, ElementsAre(*c.token)) << c.url;
        } else {
            EXPECT_THAT(tokens, IsEmpty()) << c.url;
        }
    }
    // Checked once after the loop: none of these links, accepted or refused, may open the browser.
    EXPECT_THAT(opened, IsEmpty());
}

TEST_F(SystemManagerTest, BrowserLinksOpenHttpsPagesAndFillTheAccountOnlyForAllowedHosts) {
    TavorSettings settings;
    // Written with capitals on purpose. The links use lower case, so the match has to ignore case.
    settings.browserLinkAccountHosts = {"Help.Example"};
    Configuration::SetSettings(settings);
    // Decodes to an address on help.example with the placeholders (baasid), (language) and
    // (country). The recorders fill these with U42, ko and KR.
    const std::string escaped = "https%3A%2F%2Fhelp.example%2Fq%3Fid%3D(baasid)%26l%3D(language)%26c%3D(country)";
    // An empty opens means the link is refused. Any repeated key refuses it, even an unrelated one
    // such as x given twice, and so does a target that is not https.
    const struct {
        std::string url;
        std::optional<std::string> opens;
    } cases[] = {
        {"tovrask://browser?url=" + escaped, "https://help.example/q?id=U42&l=ko&c=KR"},
        {"tovrask://browser?x=1&url=" + escaped, "https://help.example/q?id=U42&l=ko&c=KR"},
        // Not on the allow-list: opened as given, the account stays out.
        {"tovrask://browser?url=https%3A%2F%2Fother.example%2F(baasid)", "https://other.example/(baasid)"},
        {"tovrask://browser?url=http%3A%2F%2Fhelp.example%2F(baasid)", std::nullopt},
        {"tovrask://browser?url=javascript%3Aalert(1)", std::nullopt},
        {"tovrask://browser?url=" + escaped + "&url=" + escaped, std::nullopt},
        {"tovrask://browser?url=https%3A%2F%2Fa.example&x=1&x=2", std::nullopt},
        {"tovrask://browser?page=https%3A%2F%2Fhelp.example", std::nullopt},
        {"other://browser?url=" + escaped, std::nullopt},
    };
    for (const auto& c : cases) {
        opened.clear();
        manager->OnOpenUrl(c.url);
        if (c.opens) {
            EXPECT_THAT(opened, ElementsAre(*c.opens)) << c.url;
        } else {
            EXPECT_THAT(opened, IsEmpty()) << c.url;
        }
    }
    // With no allow-list nothing is filled in.
    Configuration::SetSettings(TavorSettings{});
    // The earlier loop left its last result here, and the next comparison expects exactly one
    // page.
    opened.clear();
    manager->OpenBrowser("tovrask://browser?url=" + escaped);
    EXPECT_THAT(opened, ElementsAre("https://help.example/q?id=(baasid)&l=(language)&c=(country)"));
    // A refused link is logged without its query.
    engine::Debug::Clear();
    opened.clear();
    manager->OpenBrowser("tovrask://browser?url=http%3A%2F%2Fa.example%2Fp%3Fsecret%3D1");
    EXPECT_THAT(opened, IsEmpty());
    // The word reads the same in escaped and decoded form, so this search catches the query in
    // either one.
    for (const auto& entry : engine::Debug::Entries()) EXPECT_EQ(entry.text.find("secret"), std::string::npos);
}

// A key without an equals sign gives an empty string, while a missing key gives no value. The
// first equals sign splits a pair, so "url=a=b" gives "a=b". A plus sign stays a plus, and broken
// escapes such as "%zz" are kept as they are. A repeated key spoils the whole query, even when
// another key is asked for.
TEST_F(SystemManagerTest, QueryPairsFollowThePattern) {
    EXPECT_EQ(UniqueQueryValue("a=1&url=x%2By+z", "url"), "x+y+z");
    EXPECT_EQ(UniqueQueryValue("url", "url"), "");
    EXPECT_EQ(UniqueQueryValue("?url=a=b", "url"), "a=b");
    EXPECT_EQ(UniqueQueryValue("url=%zz%4", "url"), "%zz%4");
    EXPECT_EQ(UniqueQueryValue("a&a=2&url=1", "url"), std::nullopt);
    EXPECT_EQ(UniqueQueryValue("", "url"), std::nullopt);
}

// Two conditions have to hold: the service state must be one of the open ones and the error code
// must be NONE. A network error therefore closes even the Normal state.
TEST_F(SystemManagerTest, AvailableServiceStates) {
    const struct {
        ServiceStates state;
        bool available;
    } cases[] = {{ServiceStates::Normal, true},          {ServiceStates::UpdateOptional, true},
                 {ServiceStates::WhiteListAccess, true}, {ServiceStates::ReviewServerAccess, true},
                 {ServiceStates::Unavailable, false},    {ServiceStates::UpdateMandatory, false},
                 {ServiceStates::MaintenanceBreak, false}, {ServiceStates::UnregisteredClientVersion, false}};
    for (const auto& c : cases) {
        state = c.state;
        EXPECT_EQ(manager->IsAvailableServiceState(ErrorCode::NONE), c.available) << static_cast<int>(c.state);
        EXPECT_FALSE(manager->IsAvailableServiceState(ErrorCode::NETWORK_ERROR)) << static_cast<int>(c.state);
    }
}

TEST_F(SystemManagerTest, TheGateShowsTheMaintenanceBoxFirstAndRestartsWhenItCloses) {
    EXPECT_TRUE(manager->CheckServiceAvailable());
    Frame();
    EXPECT_EQ(Active<PopupMsgBox>(), nullptr);

    Enter(SCENE_TYPE::LobbyScene);
    // The update notice is added first, so the maintenance box can't win merely by being the
    // earlier one.
    notices.AddNotification(proto::NOTI_UPDATE_REQUIRED);
    notices.AddNotification(proto::NOTI_MAINTENANCE_BREAK);
    EXPECT_FALSE(manager->CheckServiceAvailable());
    Frame();
    PopupMsgBox* box = Active<PopupMsgBox>();
    ASSERT_NE(box, nullptr);
    // Two notices are pending but one popup is open, so the update box is not queued behind the
    // maintenance box.
    EXPECT_EQ(stack->Handles().size(), 1u);
    EXPECT_EQ(stack->Handles()[0]->SortingOrder, POPUP_DEPTH::OVER_THE_TUTORIAL);
    EXPECT_TRUE(stack->Handles()[0]->Dimmed);
    // Showing the box starts nothing yet. The restart hangs on its closing.
    EXPECT_EQ(manager->RestartsStarted(), 0);
    box->OnCancelButtonClicked();  // an Ok box: any way out restarts
    Frame();
    EXPECT_EQ(manager->RestartsStarted(), 1);
}

TEST_F(SystemManagerTest, TheGateShowsOneBoxAtATimeWithTheNoticesTexts) {
    struct Case {
        const char* name;
        std::vector<proto::NotiMsgCode> codes;
        const char* title;
        const char* message;
    } cases[] = {
        {"maintenance wins", {proto::NOTI_UPDATE_REQUIRED, proto::NOTI_MAINTENANCE_BREAK}, "Maintenance",
         "MSG_Maintenance"},
        {"forced update", {proto::NOTI_UPDATE_REQUIRED}, "Notice", "MSG_ForceUpdate"},
    };
    int restarts = 0;
    for (const auto& c : cases) {
        Enter(SCENE_TYPE::LobbyScene);
        // Notices survive a restart, so those of the previous case would otherwise decide which
        // box is shown.
        notices.ClearAllNotifications();
        for (const auto code : c.codes) notices.AddNotification(code);
        EXPECT_FALSE(manager->CheckServiceAvailable()) << c.name;
        Frame();
        // The gate still answers no while its box is open, but the repeated check must not stack a
        // second box. The handle count below proves that.
        EXPECT_FALSE(manager->CheckServiceAvailable()) << c.name << ": a second check while the box is open";
        Frame();
        ASSERT_EQ(stack->Handles().size(), 1u) << c.name;
        PopupMsgBox* box = Active<PopupMsgBox>();
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_NE(box->titleText->text.find(c.title), std::string::npos) << c.name << ": " << box->titleText->text;
        EXPECT_NE(box->messageText->text.find(c.message), std::string::npos) << c.name << ": " << box->messageText->text;
        box->okButton->Click();
        Frame();
        // The manager counts restarts over its whole life, so the expected number grows by one per
        // case.
        EXPECT_EQ(manager->RestartsStarted(), ++restarts) << c.name;
        // Waits until the restart has reached the login scene. The next case enters the lobby, and
        // that must not run into a scene change still under way.
        RunUntil([this] { return root->Scene().CurrentScene() == SCENE_TYPE::LoginScene; });
    }
}

// Adds the other codes from 0 to 11 together. If any of them closed the gate, this single check
// would fail.
TEST_F(SystemManagerTest, OnlyTheMaintenanceAndUpdateCodesCloseTheGate) {
    Enter(SCENE_TYPE::LobbyScene);
    for (int code = 0; code <= 11; ++code) {
        if (code == proto::NOTI_MAINTENANCE_BREAK || code == proto::NOTI_UPDATE_REQUIRED) continue;
        notices.AddNotification(static_cast<proto::NotiMsgCode>(code));
    }
    EXPECT_TRUE(manager->CheckServiceAvailable());
    Frame();
    EXPECT_TRUE(stack->Handles().empty());
}

TEST_F(SystemManagerTest, ServiceStateBoxes) {
    Enter(SCENE_TYPE::LobbyScene);
    // Unavailable: the error box of 2001 whose OK restarts; the invite token is still read.
    inviteToken = "tok";
    state = ServiceStates::Unavailable;
    manager->CheckServiceState(ErrorCode::NONE);
    // Reading the invite token takes no frame, so it is checked before the box has had a chance to
    // open.
    EXPECT_THAT(tokens, ElementsAre("tok"));
    Frame();
    auto* error = Active<PopupMsgErrorBox>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->errorCode(), ErrorCode::SERVICE_UNAVAILABLE);
    error->OnOkButtonClicked();
    Frame();
    EXPECT_EQ(manager->RestartsStarted(), 1);
    // The restart has to end before the lobby is entered again for the next state.
    RunUntil([this] { return root->Scene().CurrentScene() == SCENE_TYPE::LoginScene; });
    Enter(SCENE_TYPE::LobbyScene);

    // Maintenance: the funnel event, the notice's texts, no invite token.
    tokens.clear();
    calls.clear();
    state = ServiceStates::MaintenanceBreak;
    manager->CheckServiceState(ErrorCode::NONE);
    EXPECT_THAT(tokens, IsEmpty());
    // Exact match: in this state the funnel event is the one service call recorded, so the invite
    // token was not even asked for.
    EXPECT_THAT(calls, ElementsAre("funnel MAINTENANCE"));
    Frame();
    auto* maintenance = Active<PopupMaintenance>();
    ASSERT_NE(maintenance, nullptr);
    ASSERT_NE(maintenance->messageText, nullptr);
    // The notice's text and the period share one field. 10:00 and 12:00 UTC appear as 19:00 and
    // 21:00 in the device's time.
    EXPECT_EQ(maintenance->messageText->text, "down\n2026.03.01 19:00 ~ 2026.03.01 21:00");
    EXPECT_EQ(maintenance->FromText(), "2026.03.01 19:00");
    EXPECT_EQ(maintenance->ToText(), "2026.03.01 21:00");
    // A second one replaces the first.
    manager->PopupMaintenanceBreak({"again", "", ""});
    // Two frames let the old box go and the new one come, and the count of one then rules out both
    // staying open.
    Frame(2);
    EXPECT_EQ(stack->Handles().size(), 1u);
    stack->CloseAllPopups();
    Frame();

    // Mandatory update: its install URL, only cancel runs the cancel action.
    state = ServiceStates::UpdateMandatory;
    manager->CheckServiceState(ErrorCode::NONE);
    Frame();
    auto* update = Active<PopupClientVersionUpdate>();
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(update->IsUpdateMandatory());
    EXPECT_EQ(update->InstallUrl(), "https://store.example/app");
    EXPECT_THAT(tokens, IsEmpty());
    stack->CloseAllPopups();
    Frame();

    // A failure code: its error box, and any close goes back to login.
    const int restarts = manager->RestartsStarted();
    // The state is still UpdateMandatory here, yet the box shown is that of the error code. A
    // failed request is thus handled before the service state is looked at.
    manager->CheckServiceState(ErrorCode::NETWORK_ERROR);
    Frame();
    error = Active<PopupMsgErrorBox>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->errorCode(), ErrorCode::NETWORK_ERROR);
    error->OnOkButtonClicked();
    Frame();
    // Compared with the count read just before the call, so restarts from the earlier parts of the
    // test don't matter.
    EXPECT_EQ(manager->RestartsStarted(), restarts + 1);
}

TEST_F(SystemManagerTest, RetryAndQuitBoxes) {
    std::vector<bool> answers;
    for (const bool ok : {true, false}) {
        // OK answers true and cancel answers false. The callback keeps a reference to answers,
        // which outlives the boxes.
        manager->PopupRetryNetworkError([&](bool retry) { answers.push_back(retry); });
        Frame();
        auto* box = Active<PopupMsgNetworkErrorBox>();
        ASSERT_NE(box, nullptr);
        ok ? box->OnOkButtonClicked() : box->OnCancelButtonClicked();
        Frame();
    }
    EXPECT_THAT(answers, ElementsAre(true, false));

    int quits = 0;
    // Counts quit requests through the hook. It goes into hooks, so TearDown removes it while the
    // counter is no longer in use.
    hooks.push_back(PopupHooks::applicationQuit.Install([&] { ++quits; }));
    manager->PopupRetryNetworkError([&](bool retry) { answers.push_back(retry); });
    Frame();
    manager->PopupApplicationQuit();  // replaces the retry box, which answers nothing
    Frame(2);
    EXPECT_EQ(stack->Handles().size(), 1u);
    // Still the two answers from the loop: the replaced box dropped its callback without calling
    // it.
    EXPECT_EQ(answers.size(), 2u);
    // The quit box has the same type as the retry box, so the count of one open handle is what
    // makes this lookup unambiguous.
    Active<PopupMsgNetworkErrorBox>()->OnOkButtonClicked();
    Frame();
    EXPECT_EQ(quits, 1);
}

TEST_F(SystemManagerTest, TheRestartTaskRunsItsStepsInOrderAndEndsInTheLoginScene) {
    Enter(SCENE_TYPE::LobbyScene);
    // The handler does nothing. It is there so that the bus holds a listener whose removal can be
    // observed.
    PubSubSystem::AddListener<Ping>(manager, [](const Ping&) {});
    stack->Open<PopupMsgBox>();
    Frame();
    ASSERT_FALSE(stack->Handles().empty());

    // The first part runs inside the call: popups close and the indicator appears. The bus and the
    // services are untouched until later.
    manager->RestartGame();
    EXPECT_TRUE(stack->Handles().empty());
    EXPECT_TRUE(root->Indicator().IsShow());
    EXPECT_THAT(calls, IsEmpty());  // the rest waits for the end of the frame
    EXPECT_TRUE(PubSubSystem::ListenerCount<Ping>() > 0);
    // Waits for the scene and the indicator, since the restart is complete only when the login
    // scene is current and the indicator is hidden again.
    RunUntil([this] { return root->Scene().CurrentScene() == SCENE_TYPE::LoginScene && !root->Indicator().IsShow(); });
    // The order is part of the check. The names carry no "(bus full)" suffix, so the listeners
    // were gone before the first of these steps.
    EXPECT_THAT(calls, ElementsAre("resetEffectManager", "resetTutorialManager", "clearReceivedRewardList",
                                   "resetMasterDataMark", "endGameSession", "resetNetworkRecovery"));
    EXPECT_FALSE(PubSubSystem::ListenerCount<Ping>() > 0);

    // In the login scene the login controller pauses instead.
    calls.clear();
    const int restarts = manager->RestartsStarted();
    // Uses the general restart entry, which must reach this manager. In the login scene it starts
    // no restart, and the count stays as it was.
    GameRestart::RestartGame();
    EXPECT_EQ(manager->RestartsStarted(), restarts);
    EXPECT_THAT(calls, ElementsAre("pauseLoginController"));
}

TEST_F(SystemManagerTest, TheContentRestartPromptRestartsOnlyOnOk) {
    Enter(SCENE_TYPE::LobbyScene);
    contents.SetServices(SystemManager::ContentServices());
    // The first version becomes the current one. The differing second one is what makes an update
    // available and brings up the prompt.
    contents.SetContentsVersion("1-1");
    contents.SetContentsVersion("1-2");
    int ran = 0;
    // Cancel comes first because it keeps the current version, so the prompt can appear again. OK
    // clears the version and starts the restart.
    for (const bool ok : {false, true}) {
        contents.UpdateCharacterDataIfAvailable([&] { ++ran; });
        Frame();
        auto* box = Active<PopupMsgBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(stack->Handles().back()->SortingOrder, POPUP_DEPTH::DEFAULT);
        ok ? box->OnOkButtonClicked() : box->OnCancelButtonClicked();
        Frame();
        EXPECT_EQ(manager->RestartsStarted(), ok ? 1 : 0);
        EXPECT_EQ(contents.CurrentVersion().has_value(), !ok);
    }
    // The callback passed in ran for neither answer. With an update pending the prompt takes its
    // place.
    EXPECT_EQ(ran, 0);
}

TEST_F(SystemManagerTest, PauseAndResumeTheAnalyticsAndReadTheActivity) {
    inviteToken = "tok";
    deepLink = "tovrask://browser?url=https%3A%2F%2Fnews.example";
    // Pausing stops the analytics and reads the invite token, but leaves the deep link for the
    // resume.
    engine().application().NotifyPause(true);
    Frame();
    EXPECT_THAT(calls, ElementsAre("analyticsStop", "getInviteToken"));
    calls.clear();
    engine().application().NotifyPause(false);
    Frame();
    // The deep link is reset right after it is read, so one link is not opened again on the next
    // resume. The invite token is read last and, as the list shows, not reset.
    EXPECT_THAT(calls, ElementsAre("analyticsStart", "getDeepLink", "resetDeepLink", "getInviteToken"));
    EXPECT_THAT(opened, ElementsAre("https://news.example"));
    // The recorder keeps returning the same token, so the pause and the resume hand it over once
    // each.
    EXPECT_THAT(tokens, ElementsAre("tok", "tok"));
}

TEST_F(SystemManagerTest, TheWebViewTakesTheBackKeyWhileShown) {
    EXPECT_EQ(SystemManager::Inst(), manager);
    EXPECT_FALSE(manager->CanGoBack());
    // The static calls work on the instance that Inst() returns, which the first check ties to the
    // fixture's manager.
    SystemManager::OpenWebview("https://faq.example");
    EXPECT_THAT(calls, ElementsAre("webviewLoad https://faq.example"));
    webHistory = 1;
    EXPECT_TRUE(manager->CanGoBack());
    // Uses up the one page of history and leaves the view open. CanGoBack stays true without any
    // history, because the next back key still has something to do: close the view.
    manager->GoBack();
    EXPECT_TRUE(manager->IsWebviewShown());
    EXPECT_TRUE(manager->CanGoBack());
    manager->GoBack();  // no history: it closes
    EXPECT_FALSE(manager->IsWebviewShown());
    EXPECT_FALSE(manager->CanGoBack());
    SystemManager::OpenWebview("https://faq.example");
    // Closing directly must release the back key just as closing through GoBack does.
    SystemManager::CloseWebview();
    EXPECT_FALSE(manager->CanGoBack());
}

}  // namespace
}  // namespace test
}  // namespace tavor
