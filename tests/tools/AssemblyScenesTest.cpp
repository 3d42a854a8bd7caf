// The whole client as the assembly builds it, over the development server:
// the login road to the lobby, then every other scene in turn. No component
// may lack a hook it cannot work without (the hooks of features still to
// come are expected, and each expectation must still be met), and the log
// holds none of the lines that mean a piece is idle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "client/ClientAssembly.h"

namespace tavor {
namespace {

class AssemblyScenesTest : public LoginRoadFixture {
protected:
    ::testing::AssertionResult Visit(SCENE_TYPE type, bool additive) {
        const std::string name = GlobalScene::GetSceneName(type);
        GlobalScene& scenes = Global::Inst().Scene();
        if (additive) {
            scenes.LoadSceneAsync(type, true, true, {}, 0, 0.0f, 1.0f, 1.0f);
        } else {
            scenes.GoToScene(type);
        }
        const int before = Count("scene " + name);
        if (RunUntil([&] { return Count("scene " + name) > before; }, 400)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " did not load\n" << All();
    }
};

TEST_F(AssemblyScenesTest, EverySceneIsBuiltWithEveryRequiredHook) {
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    for (SCENE_TYPE type : {SCENE_TYPE::BuddyPopup, SCENE_TYPE::PuxsGameScene, SCENE_TYPE::PuxmMainScene,
                            SCENE_TYPE::PuxmGameScene, SCENE_TYPE::LobbyScene}) {
        ASSERT_TRUE(Visit(type, false));
    }
    for (SCENE_TYPE type : {SCENE_TYPE::ScoutPopup, SCENE_TYPE::Cutscene}) ASSERT_TRUE(Visit(type, true));

    const SeamCheck& seams = host->client()->Seams();
    EXPECT_EQ(seams.Missing(), std::vector<std::string>{}) << All();
    EXPECT_EQ(seams.UnmetExpectations(), std::vector<std::string>{})
        << "these hooks are set now: take them off the pending list";
    for (const char* idle : {"missing hook", "cannot load message file", "no interface to open",
                             "Not supported language code"}) {
        EXPECT_EQ(Count(idle), 0) << idle << "\n" << All();
    }
}

}  // namespace
}  // namespace tavor
