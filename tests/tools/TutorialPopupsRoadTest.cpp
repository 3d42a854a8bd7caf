// The social link prompt in the running client, over the development
// server: a player whose Facebook token was found invalid meets the retry
// prompt at the lobby's first start, with only the Facebook button, and its
// showing is counted; the back key closes it and the lobby goes on. Without
// an invalid token it does not come.
#include <gtest/gtest.h>

#include <string>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "settings/tutorial/PopupTutorialSnsConnect.h"
#include "support/DevGameServer.h"
#include "ui/popup/PopupManager.h"

namespace tavor {
namespace {

class TutorialPopupsRoadTest : public DevServerRoadFixture {
protected:
    void StartWithInvalidTokens(bool facebookInvalid) {
        test::DevGameServerScript script;
        script.loginTutorials = {20091};
        server->Game()->SetScript(script);
        StartHost();
        AdvancedPlayerPrefs::SetBool(PrefKeys::SNS_INVALID_TOKEN_FACEBOOK, facebookInvalid);
        AdvancedPlayerPrefs::SetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT, 2);
    }
};

TEST_F(TutorialPopupsRoadTest, AnInvalidFacebookTokenBringsTheRetryPromptWithOnlyItsButton) {
    StartWithInvalidTokens(true);
    ASSERT_TRUE(RunUntil([] { return Top<PopupTutorialSnsConnect>() != nullptr; }, 4000)) << All();
    auto* prompt = Top<PopupTutorialSnsConnect>();
    EXPECT_EQ(prompt->CurrentPopup(), PopupTutorialSnsConnect::EPopupType::RetryConnect);
    EXPECT_FALSE(prompt->btnZinnet->gameObject().activeSelf());
    EXPECT_TRUE(prompt->btnFacebook->gameObject().activeSelf());
    EXPECT_EQ(prompt->messageText->text.find("Friend_TokenExpire"), std::string::npos) << "the text, not its label";
    EXPECT_EQ(AdvancedPlayerPrefs::GetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT), 3);
    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    engine::Engine::Instance().input().InjectBackKey();
    EXPECT_TRUE(RunUntil([] { return OpenPopups() == 0 && LobbyReady(); }, 2000)) << All();
}

TEST_F(TutorialPopupsRoadTest, NoInvalidTokenNoPrompt) {
    StartWithInvalidTokens(false);
    ASSERT_TRUE(ReachTheLobby()) << All();
    EXPECT_TRUE(RunUntil([] { return OpenPopups() == 0 && LobbyReady(); }, 2000)) << All();
    EXPECT_EQ(Top<PopupTutorialSnsConnect>(), nullptr);
    EXPECT_EQ(AdvancedPlayerPrefs::GetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT), 2);
}

}  // namespace
}  // namespace tavor
