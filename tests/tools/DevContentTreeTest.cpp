// The development server's content tree: the text pack made from the built
// message files and the bundle set made from the sample sources, fetched and
// installed by the client's own text-pack downloader and bundle loader.
#include "DevContentTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientHost.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "assets/text/Localization.h"
#include "assets/text/pack/LocalizationFileDownloader.h"
#include "assets/text/pack/ZipLib.h"
#include "engine/GameObject.h"
#include "foundation/prefs/Configuration.h"
#include "platform/codec/Gzip.h"
#include "platform/http/CurlHttpClient.h"
#include "support/DevManagementServer.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

// Checks the served text pack and bundles twice: straight from the pack records, and through a
// running client that downloads them over HTTPS. The fixture points serverOptions at the source
// content and the built texts, so both tests can compare the files on disk with what came out at
// the far end. In the client test the server must start first, because its addresses, certificate
// file and bundle list feed the HTTP client and the host's options. Bundles come with the host's
// start; the text pack is then driven step by step through its downloader.
class DevContentTreeTest : public LoginRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.contentFolder = fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "content";
        serverOptions.textFolder = fs::path(TAVOR_BUILT_RESOURCE_DIR) / "Quirewright";
        // Has to be above the revision the client starts with; the client test asserts that before
        // it downloads.
        serverOptions.textVersion = 5;
        frameLength = 1.0 / 60;
        frameBound = 6000;
    }
    void TearDown() override {
        // The text pack test never starts a host, and a test can fail before it does, so the
        // pointer may be null.
        if (host) host->Shutdown();
        LoginRoadFixture::TearDown();
    }
};

TEST_F(DevContentTreeTest, TheTextPackHoldsEveryBuiltMessageFileAndTheNewRevision) {
    const fs::path texts = serverOptions.textFolder;
    const auto records = TextPackRecords(texts, 5);
    ASSERT_TRUE(records) << records.Error().Describe();
    // Unpacked by the client's own reader into a folder of their own.
    const fs::path pack = folder / "texts.pack";
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the pack before the reader opens it.
    std::ofstream(pack, std::ios::binary) << platform::GzipCompress(std::string_view(*records));
    const auto unpacked = ZipLib::DecompressToDirectory(pack, folder / "out");
    ASSERT_TRUE(unpacked) << unpacked.Error().Describe();
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(texts)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        // The relative path keeps subfolders, so a nested file is looked for at the same place
        // under "out".
        const fs::path name = fs::relative(entry.path(), texts);
        // The pack carries the revision asked for, not the built file's own text, so this file is
        // checked on its own below.
        if (name == "msRevisionNumber.txt") continue;
        EXPECT_EQ(ReadFile(folder / "out" / name), ReadFile(entry.path())) << name;
    }
    // Keeps the loop from passing on an empty or nearly empty folder.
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
    // rfind with position 0 can only match at the start, so 0 means the address has this prefix;
    // the port after the colon is left open.
    EXPECT_EQ(server.ContentUrl().rfind("https://127.0.0.1:", 0), 0u) << server.ContentUrl();

    platform::HttpClientSettings http;
    http.extraCaFile = server.CaFile();
    http.useEnvironmentProxy = false;
    // Installed before the host starts, so that the client's first requests already trust the
    // server's certificate.
    platform::SetHttpClient(std::make_shared<platform::CurlHttpClient>(http));
    // No login: the resource folder's settings do, and the test's HTTP client
    // trusts the server.
    ASSERT_NO_FATAL_FAILURE(StartHost([&](ClientHostOptions& o) {
        o.settingsFile.clear();
        o.login = false;
        o.contentUrl = server.ContentUrl();
        o.bundles = server.Bundles();
    }));
    const fs::path data = host->options().dataFolder;
    // Also ends on the error line, so a failed download stops the wait early and the next check
    // reports it.
    ASSERT_TRUE(RunUntil([&] { return Logged("bundles downloaded and verified") || Logged("[AssetBundle Error]"); }));
    EXPECT_TRUE(Logged("content: " + std::to_string(server.Bundles().size()) + " bundles downloaded and verified"));
    for (const std::string& name : server.Bundles()) {
        // The server's tree is the bundle tool's tree of the same sources.
        EXPECT_EQ(ReadFile(data / "AssetBundleCaches" / name),
                  ReadFile(fs::path(TAVOR_SAMPLE_CONTENT_DIR) / "Android" / "1" / name))
            << name;
    }

    const std::int32_t before = Localization::Inst().RevisionNumber();
    // Without a lower starting revision the final check for 5 could pass with nothing installed.
    ASSERT_LT(before, 5);
    engine::GameObject::Create("TextPack")->AddComponent<LocalizationFileDownloader>();
    LocalizationFileDownloader& texts = *LocalizationFileDownloader::Inst();
    Configuration::SetQuirewrightCdnUrl(server.TextUrl());
    texts.PrepareDownloadFileInfo();
    ASSERT_TRUE(RunUntil([&] { return texts.IsPrepareComplete(); }));
    ASSERT_TRUE(texts.ApproveDownloading());
    texts.StartDownloadFilePack();
    // The end of downloading alone does not prove success; the installed files and the revision
    // below do.
    ASSERT_TRUE(RunUntil([&] { return !texts.IsDownloading(); }));
    EXPECT_EQ(ReadFile(data / "Quirewright" / "msRevisionNumber.txt"), "5");
    EXPECT_EQ(ReadFile(data / "Quirewright" / "tavor.bytes"),
              ReadFile(fs::path(TAVOR_BUILT_RESOURCE_DIR) / "Quirewright" / "tavor.bytes"));
    EXPECT_EQ(Localization::Inst().RevisionNumber(), 5);
}

}  // namespace
}  // namespace tavor
