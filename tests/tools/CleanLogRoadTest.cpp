// The roads scripts/run drives, over the development server that names its
// copy of the sample content: a plain run asks only for what is built in and
// logs no error line; a run whose data download is due downloads the
// bundles, and from then on the client's lookups load them from the cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "assets/resources/AssetSource.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

class CleanLogRoadTest : public LoginRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        // As scripts/run starts it: the management server lists every bundle
        // of the sample content.
        serverOptions.contentFolder = fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "content";
    }
    void TearDown() override {
        LoginRoadFixture::TearDown();
        server.reset();
    }
    void StartServer() {
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
    }

    // The stage 1-1-0 road to its end, the lobby's replay included.
    void PlayTheFirstStage() {
        ASSERT_TRUE(ReachTheLobby());
        ASSERT_TRUE(RunUntil([&] { return host->Stage() && host->Stage()->Done(); }, 60000)) << All();
        EXPECT_EQ(host->Stage()->Missing(), std::vector<std::string>{}) << All();
    }

    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> errors;
        for (const std::string& line : lines) {
            if (line.find("[ERR]") != std::string::npos) errors.push_back(line);
        }
        return errors;
    }

    // One sprite through the client's asset source, as a lookup asks for it.
    std::unique_ptr<AssetRequest> LoadSprite(const std::string& asset, const std::string& bundle) {
        std::unique_ptr<AssetRequest> request = Assets().LoadAssetAsync(AssetKind::Sprite, asset, bundle);
        EXPECT_TRUE(RunUntil([&] { return !request->KeepWaiting(); }, 200)) << asset << " of " << bundle;
        return request;
    }

    std::optional<DevServer> server;
};

TEST_F(CleanLogRoadTest, ThePlainRoadLogsNoErrorLine) {
    StartServer();
    StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
    PlayTheFirstStage();
    host->Run();
    EXPECT_EQ(host->runFailure(), "") << All();
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{}) << All();
    // Nothing was downloaded: a downloadable bundle's picture is not there,
    // and the lookup says so.
    const auto request = LoadSprite("league_mark1", "league.mark");
    EXPECT_FALSE(request->AssetAs<engine::Sprite>());
    EXPECT_NE(request->Error().find("league.mark"), std::string::npos) << request->Error();
}

// The download screen before the lobby caches the bundles; the same run
// then loads them through the loader, and the next run, over the same data
// folder, finds them cached without the screen.
TEST_F(CleanLogRoadTest, DownloadedBundlesAnswerTheLookupsOfThisRunAndTheNext) {
    serverOptions.tutorialsDone = {20400};
    StartServer();
    tapsFile = fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "host/download.taps";
    StartHost([](ClientHostOptions& o) { o.stage = "1-1-0"; });
    ASSERT_TRUE(RunUntil([&] { return Logged("data download: done, 100%"); })) << All();
    PlayTheFirstStage();
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{}) << All();
    {
        const auto request = LoadSprite("league_mark1", "league.mark");
        EXPECT_TRUE(request->AssetAs<engine::Sprite>()) << request->Error();
        EXPECT_EQ(request->Error(), "");
    }
    ASSERT_TRUE(host->Shutdown());
    host.reset();

    ResetHostProcess();
    platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>());
    lines.clear();
    tapsFile.clear();
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    EXPECT_FALSE(Logged("popup shown PopupDataDownloadWithTips")) << All();
    const auto request = LoadSprite("League_Box1", "league.box");
    EXPECT_TRUE(request->AssetAs<engine::Sprite>()) << request->Error() << "\n" << All();
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{}) << All();
}

}  // namespace
}  // namespace tavor
