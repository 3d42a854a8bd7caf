// The start of a versus match in the running client, over the development
// server: the host searches, meets the server's dummy opponent, and the
// versus scene's ready sequence shows the "go" banner, begins play 1 s
// later, registers the player's start assistant skills, shows the cut-ins
// (the player's target-1 assistant and the target-3 one both players list,
// once) and only then lets the pills spawn. The cut-in's picture is the
// sample content's, downloaded from a content server at the login.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LoginRoadFixture.h"
#include "VersusPlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "client/ClientAssembly.h"
#include "client/versus/VersusBannerParts.h"
#include "client/versus/VersusSceneBuilder.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "versus/game/banners/PuxmGameReady.h"
#include "versus/game/banners/PuxmStillCut.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

test::devgame::MultiSkillInfo StartSkill(test::devgame::CharacterCode code, std::int32_t target) {
    test::devgame::MultiSkillInfo skill;
    skill.set_charactercode(code);
    skill.mutable_skillbasedata()->set_skilltarget(target);
    return skill;
}

class VersusStartRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.versusSeconds = 20;
        serverOptions.versusDummyAfter = 0.5;
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }
};

TEST_F(VersusStartRoadTest, TheGoBannerThenPlayThenTheCutInsThenThePills) {
    test::DevGameServerScript script = server->Game()->Script();
    script.versusStartSubSkills = {StartSkill(test::devgame::CHARACTER_CODE_SUB_01, 1),
                                   StartSkill(test::devgame::CHARACTER_CODE_SUB_02, 3)};
    server->Game()->SetScript(script);
    test::LoopbackHttpServer content;
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(TAVOR_SAMPLE_CONTENT_DIR)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        test::ScriptedReply reply;
        reply.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        content.Route("GET", "/" + entry.path().lexically_relative(TAVOR_SAMPLE_CONTENT_DIR).generic_string(), reply);
    }
    StartHost([&](ClientHostOptions& o) {
        o.versus = true;
        o.contentUrl = content.BaseUrl();
        o.contentVersion = 1;
        o.bundles = {"sprite.asset.resource"};
    });

    ASSERT_TRUE(RunUntil([&] { return Logged("versus ready: go"); }, 4000)) << All();
    const double goAt = engine::Engine::Instance().time().time();
    ASSERT_TRUE(RunUntil([&] { return Logged("versus ready: pills may spawn"); }, 400, 0.02)) << All();
    const double pillsAt = engine::Engine::Instance().time().time();

    // 1 s to play, 0.2 s, then 0.5 s for each of the two cut-ins.
    EXPECT_NEAR(pillsAt - goAt, 1.0 + 0.2 + 2 * 0.5, 0.1);
    EXPECT_EQ(FirstOutOfOrder({"state CountDown", "versus ready: go", "state Play", "assistant skill 0 of 1000",
                               "assistant skill 0 of 1001", "versus ready: pills may spawn after 2 cut-ins"}),
              "")
        << All();
    // Only this player's two entries are registered, not the opponent's.
    EXPECT_EQ(Count("assistant skill 0 of"), 2) << All();
    VersusSceneParts* parts = VersusSceneParts::Current();
    ASSERT_NE(parts, nullptr);
    ASSERT_NE(parts->Board(), nullptr);
    EXPECT_TRUE(parts->Board()->allowedSpawnOfPill);
    // The cut-in shows (its picture comes with the downloaded content) and
    // the "go" banner is gone.
    const VersusBanners& banners = parts->Banners();
    ASSERT_NE(banners.stillCutController.Get(), nullptr);
    PuxmStillCutSub* cut = banners.stillCutController->subStillCut.Get();
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->objStill->activeSelf());
    EXPECT_TRUE(cut->imgStillCut->gameObject().activeSelf());
    EXPECT_TRUE(Logged("content: 1 bundles downloaded and verified")) << All();
    // The last cut-in's picture at its native size.
    EXPECT_EQ(cut->imgStillCut->sprite.name(), "assistants/Sub02_StillCut");
    auto* rect = cut->imgStillCut->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta.x, 320.0f);
    EXPECT_EQ(rect->sizeDelta.y, 480.0f);
    EXPECT_FALSE(banners.ready->goObj->activeSelf());
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

}  // namespace
}  // namespace tavor
