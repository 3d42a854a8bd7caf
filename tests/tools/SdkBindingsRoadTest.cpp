// The makers' SDKs in the running client, over the development server: the
// analytics SDK hears the funnel, the user id and the player's profile on the
// way to the lobby; the promotion SDK is initialised at login and the lobby's
// notice button opens the important notice and then the news, each answered
// through its callback key; the data-sharing switch reaches the game server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalDrestle.h"
#include "engine/Engine.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "platform/account/KestraNativeStandIn.h"
#include "platform/bridge/NativeCode.h"
#include "sdk/attribution/AttributionWrapper.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/promotion/CallbackRouter.h"
#include "world/lobby/LobbyMenu.h"

namespace tavor {
namespace {

// A channel code other than "shown": the player closed the notice.
constexpr std::int32_t kDismissedCode = 1002;

class SdkBindingsRoadTest : public DevServerRoadFixture {
protected:
    void StartWithStandIn() {
        native = std::make_shared<platform::KestraNativeStandIn>();
        native->promotion.channelCodes[GlobalDrestle::ChannelImportantNotice] = kDismissedCode;
        platform::SetNativeCode(native);
        StartHost();
        // A stored agreement: the attribution client starts with the login scene.
        AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
    }
    static GlobalMyInfo* MyInfo() { return dynamic_cast<GlobalMyInfo*>(Global::Inst().MyInfo()); }

    std::shared_ptr<platform::KestraNativeStandIn> native;
};

TEST_F(SdkBindingsRoadTest, TheLoginAndLobbyReachTheAnalyticsSdkAndTheNewsIsAnsweredByItsKey) {
    StartWithStandIn();
    ReachTheLobbyAsThePlayer();

    // Analytics: started once, the funnel, the user id after the game login
    // and the whole profile on the way to the lobby.
    const auto methods = native->analytics.Methods();
    ASSERT_GE(methods.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 4),
              (std::vector<std::string>{"setPhase", "enableDebuggingLog", "init", "start"}));
    const auto steps = native->analytics.Steps();
    const auto user = std::find(steps.begin(), steps.end(), "user 100001");
    ASSERT_NE(user, steps.end()) << All();
    EXPECT_NE(std::find(user, steps.end(), "profile"), steps.end()) << "the profile follows the user id";
    const auto profiles = native->analytics.FirstTexts("sendProfile");
    ASSERT_FALSE(profiles.empty());
    const auto profile = nlohmann::json::parse(profiles.back());
    EXPECT_EQ(profile["L_MID"], "100001");
    EXPECT_EQ(profile["L_TUTORIAL"], "N");
    EXPECT_EQ(profile["L_STR1"][0]["BAAS_ID"], native->account.userId);
    EXPECT_TRUE(Logged("analytics user 100001")) << All();
    EXPECT_TRUE(Logged("analytics profile {\"L_MID\":\"100001\"")) << All();

    // Promotion: initialised at login under the first key, answered.
    EXPECT_EQ(native->promotion.KeysOf("initialize"), std::vector<std::int32_t>{0});
    auto* drestle = dynamic_cast<GlobalDrestle*>(Global::Inst().Drestle());
    ASSERT_NE(drestle, nullptr);
    EXPECT_TRUE(drestle->Initilized());
    EXPECT_TRUE(Logged("promotion initialized, key 0")) << All();

    // The notice button: the important notice (closed by the player), then
    // the news list, shown; each answer came back by its own key.
    auto* menu = engine::Engine::Instance().FindObjectOfType<LobbyMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->notice, nullptr);
    ASSERT_TRUE(menu->notice->Click());
    ASSERT_TRUE(RunUntil([&] { return MyInfo()->Location().Value() == proto::NOTICE; }, 200)) << All();
    EXPECT_EQ(native->promotion.KeysOf("triggerChannel"), (std::vector<std::int32_t>{1, 2}));
    EXPECT_LT(LineOf("promotion IMPORTANT_NOTICE: 1002, key 1"), LineOf("promotion NEWS: 1001, key 2")) << All();
    EXPECT_FALSE(promotion::CallbackRouter::HasCallback(1)) << "removed by the SDK once answered";
    EXPECT_FALSE(promotion::CallbackRouter::HasCallback(2));
    EXPECT_TRUE(promotion::CallbackRouter::HasCallback(0)) << "kept until the SDK removes it";

    // The data-sharing switch as the settings would send it: the stored
    // opt-out and the device's ids reach the game server once.
    ASSERT_TRUE(AttributionWrapper::Inst().IsInitialized());
    Configuration::SetOptOut(true);
    AttributionWrapper::Inst().SetEnabled(false, native->account.userId);
    ASSERT_TRUE(RunUntil([&] { return server->Game()->Stats().optOutMessages == 1; }, 200)) << All();
    const auto sent = server->Game()->Stats().lastOptOut;
    EXPECT_TRUE(sent.isoptout());
    EXPECT_EQ(sent.baasuserid(), native->account.userId);
    EXPECT_EQ(sent.attributionadid(), AttributionWrapper::Inst().attributionAdId());
    EXPECT_FALSE(sent.attributionadid().empty());
}

}  // namespace
}  // namespace tavor
