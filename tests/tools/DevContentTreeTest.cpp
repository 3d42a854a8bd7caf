// The development server's content tree: the text pack made from the built
// message files and the bundle set made from the sample sources, fetched and
// installed by the client's own text-pack downloader and bundle loader.
#include "DevContentTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientHost.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "assets/text/Localization.h"
#include "assets/text/pack/LocalizationFileDownloader.h"
#include "assets/text/pack/ZipLib.h"
#include "engine/GameObject.h"
#include "foundation/prefs/Configuration.h"
#include "platform/codec/Gzip.h"
#include "platform/http/CurlHttpClient.h"
#include "support/DevManagementServer.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DevContentTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHostProcess();
        folder = fs::temp_directory_path() /
                 ("tavor-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        serverOptions.settingsFile = folder / "settings.json";
        serverOptions.masterFolder = fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "devserver/master";
        serverOptions.contentFolder = fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "content";
        serverOptions.textFolder = fs::path(TAVOR_BUILT_RESOURCE_DIR) / "Quirewright";
        serverOptions.textVersion = 5;
    }
    void TearDown() override {
        if (host) host->Shutdown();
        host.reset();
        ResetHostProcess();
        fs::remove_all(folder);
    }
    bool Logged(const std::string& text) const {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Frames of 1/60 s after a bounded wait for the network; false at the bound.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 6000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < deadline; ++i) {
            if (done()) return true;
            platform::Http().WaitForActivity(std::chrono::milliseconds(5));
            host->RunFrame(1.0 / 60);
        }
        return done();
    }

    fs::path folder;
    DevServerOptions serverOptions;
    std::unique_ptr<ClientHost> host;
    std::vector<std::string> lines;
};

TEST_F(DevContentTreeTest, TheTextPackHoldsEveryBuiltMessageFileAndTheNewRevision) {
    const fs::path texts = serverOptions.textFolder;
    const auto records = TextPackRecords(texts, 5);
    ASSERT_TRUE(records) << records.Error().Describe();
    // Unpacked by the client's own reader into a folder of their own.
    const fs::path pack = folder / "texts.pack";
    std::ofstream(pack, std::ios::binary) << platform::GzipCompress(std::string_view(*records));
    const auto unpacked = ZipLib::DecompressToDirectory(pack, folder / "out");
    ASSERT_TRUE(unpacked) << unpacked.Error().Describe();
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(texts)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const fs::path name = fs::relative(entry.path(), texts);
        if (name == "msRevisionNumber.txt") continue;
        EXPECT_EQ(ReadFile(folder / "out" / name), ReadFile(entry.path())) << name;
    }
    EXPECT_GT(files, 10);
    EXPECT_EQ(ReadFile(folder / "out" / "msRevisionNumber.txt"), "5");

    const auto missing = TextPackRecords(folder / "none", 5);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().Describe().find("none"), std::string::npos) << missing.Error().Describe();
}

TEST_F(DevContentTreeTest, TheClientFetchesAndInstallsTheTextPackAndTheBundlesTheLaunchingReplyNames) {
    DevServer server(serverOptions);
    const auto started = server.Start();
    ASSERT_TRUE(started) << started.Error().Describe();
    ASSERT_FALSE(server.Bundles().empty());
    // The launching reply names both addresses and the bundles.
    const auto launching =
        nlohmann::json::parse(test::DevManagementServer::LaunchingJson(server.Management()->Script()));
    EXPECT_EQ(launching["assetBundle"]["cdnUrl"], server.ContentUrl());
    EXPECT_EQ(launching["assetBundle"]["downloadable"], server.Bundles());
    EXPECT_EQ(launching["quirewrightCdnUrl"], server.TextUrl());
    EXPECT_EQ(server.ContentUrl().rfind("https://127.0.0.1:", 0), 0u) << server.ContentUrl();

    platform::HttpClientSettings http;
    http.extraCaFile = server.CaFile();
    http.useEnvironmentProxy = false;
    platform::SetHttpClient(std::make_shared<platform::CurlHttpClient>(http));
    ClientHostOptions o;
    o.dataFolder = folder / "data";
    o.resourceFolder = TAVOR_SOURCE_RESOURCE_DIR;
    o.textFolder = TAVOR_BUILT_RESOURCE_DIR;
    o.login = false;
    o.contentUrl = server.ContentUrl();
    o.bundles = server.Bundles();
    o.errorOutput = [this](const std::string& line) { lines.push_back(line); };
    host = std::make_unique<ClientHost>(o);
    ASSERT_TRUE(host->Start()) << host->error();
    ASSERT_TRUE(RunUntil([&] { return Logged("bundles downloaded and verified") || Logged("[AssetBundle Error]"); }));
    EXPECT_TRUE(Logged("content: " + std::to_string(server.Bundles().size()) + " bundles downloaded and verified"));
    for (const std::string& name : server.Bundles()) {
        // The server's tree is the bundle tool's tree of the same sources.
        EXPECT_EQ(ReadFile(o.dataFolder / "AssetBundleCaches" / name),
                  ReadFile(fs::path(TAVOR_SAMPLE_CONTENT_DIR) / "Android" / "1" / name))
            << name;
    }

    const std::int32_t before = Localization::Inst().RevisionNumber();
    ASSERT_LT(before, 5);
    engine::GameObject::Create("TextPack")->AddComponent<LocalizationFileDownloader>();
    LocalizationFileDownloader& texts = *LocalizationFileDownloader::Inst();
    Configuration::SetQuirewrightCdnUrl(server.TextUrl());
    texts.PrepareDownloadFileInfo();
    ASSERT_TRUE(RunUntil([&] { return texts.IsPrepareComplete(); }));
    ASSERT_TRUE(texts.ApproveDownloading());
    texts.StartDownloadFilePack();
    ASSERT_TRUE(RunUntil([&] { return !texts.IsDownloading(); }));
    EXPECT_EQ(ReadFile(o.dataFolder / "Quirewright" / "msRevisionNumber.txt"), "5");
    EXPECT_EQ(ReadFile(o.dataFolder / "Quirewright" / "tavor.bytes"),
              ReadFile(fs::path(TAVOR_BUILT_RESOURCE_DIR) / "Quirewright" / "tavor.bytes"));
    EXPECT_EQ(Localization::Inst().RevisionNumber(), 5);
}

}  // namespace
}  // namespace tavor
