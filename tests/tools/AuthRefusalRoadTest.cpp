// The client host against a development server whose game server refuses
// the session's authentication: the login takes the refusal's way (the
// error box that says the session could not be authenticated, then tap to
// start), sends no game message on the unauthenticated connection, and a
// tap after the server lets the player in again reaches the lobby.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/login/UIAuthentication.h"
#include "support/DevGameServer.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {
namespace {

struct AuthRefusalRow {
    const char* name;
    int refusal;            // the server's realtime result; 0: by the credentials
    bool wrongPassword;     // the settings carry another session password
};
void PrintTo(const AuthRefusalRow& row, std::ostream* out) { *out << row.name; }

class AuthRefusalRoadTest : public LoginRoadFixture, public ::testing::WithParamInterface<AuthRefusalRow> {
protected:
    // The code of the error box on top, as the player reads it.
    static std::optional<int> ShownCode() {
        if (auto* box = Top<PopupMsgErrorBox>()) return static_cast<int>(box->errorCode());
        return std::nullopt;
    }
    // The new player's screens, the session's box (read for a moment, then
    // OK) and, for the pass after tap to start, the screens again.
    void UseRefusalTaps() {
        const std::string screens =
            "screen PopupSelectCountry optional\n  pick game-language\n"
            "screen PopupRestoreUserData optional\n  tap NewUser\n"
            "screen PopupMsgBox optional\n  tap ok\n"
            "screen PopupSelectCountry optional\n  pick US\n"
            "screen PopupUserAgreement optional\n  tap Agree\n";
        WriteTaps(screens + "screen PopupMsgErrorBox\n  wait 0.2\n  tap ok\n" + screens);
    }
    bool PausedWithNothingOpen() const {
        return OpenPopups() == 0 && Controller() != nullptr &&
               Controller()->loadingState() == AuthenticationController::LoadingState::Pause;
    }
};

TEST_P(AuthRefusalRoadTest, ARefusedAuthenticationShowsTheSessionBoxAndSendsNothingMore) {
    const AuthRefusalRow& row = GetParam();
    if (row.refusal != 0) serverOptions.refuseAuthentication = row.refusal;
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    UseRefusalTaps();
    StartHost([&](nlohmann::json& settings) {
        if (row.wrongPassword) settings["sessionPassword"] = "not-the-word";
    });
    std::optional<int> shown;
    ASSERT_TRUE(RunUntil([&] { return Logged("screen PopupMsgErrorBox: tap ok"); }, 4000, 0.05, [&] {
        if (!shown) shown = ShownCode();
    })) << All();
    EXPECT_EQ(shown, std::optional<int>(3018));
    EXPECT_TRUE(Logged("box: error 3018: ")) << All();
    EXPECT_EQ(Count("box: "), 1) << All();
    ASSERT_TRUE(RunUntil([&] { return PausedWithNothingOpen(); }, 200)) << All();
    // Well past the refusal: still nothing but the one authentication.
    RunUntil([] { return false; }, 100);
    auto stats = server.Game()->Stats();
    EXPECT_EQ(stats.authentications, 1);
    EXPECT_EQ(stats.refusedAuthentications, 1);
    EXPECT_EQ(stats.framesAfterRefusal, 0) << "a game message followed the refusal";
    EXPECT_EQ(stats.logins, 0);
    EXPECT_EQ(stats.masterRequests, 0);
    EXPECT_FALSE(Logged("scene LobbyScene"));

    // The wrong password stays in the settings; a server that stops
    // refusing lets the player in on the next tap to start, which
    // authenticates anew and goes on to the lobby.
    if (row.wrongPassword) return;
    test::DevGameServerScript script = server.Game()->Script();
    script.authResult.reset();
    server.Game()->SetScript(script);
    ASSERT_TRUE(Controller()->uiAuthentication->btnTapToStart->Click());
    ASSERT_TRUE(ReachTheLobby());
    stats = server.Game()->Stats();
    EXPECT_EQ(stats.authentications, 2);
    EXPECT_EQ(stats.refusedAuthentications, 1);
    EXPECT_EQ(stats.framesAfterRefusal, 0);
    EXPECT_EQ(stats.logins, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, AuthRefusalRoadTest,
                         ::testing::Values(AuthRefusalRow{"Content", 1, false}, AuthRefusalRow{"Maintenance", 2, false},
                                           AuthRefusalRow{"AnotherResult", 7, false},
                                           AuthRefusalRow{"WrongPassword", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
