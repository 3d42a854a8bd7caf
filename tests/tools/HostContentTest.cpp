// A content server named on the command line (--content, --bundles,
// --content-version) wins over the one the management server names, for the
// whole run: the login against the development server, whose answer lists
// its own content address and every bundle, downloads from the named server
// only, and only the named bundles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevContentTree.h"
#include "DevServer.h"
#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "client/ClientAssembly.h"
#include "foundation/prefs/Configuration.h"
#include "support/DevManagementServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPaths.h"

namespace tavor {
namespace {

namespace fs = std::filesystem;

class HostContentTest : public LoginRoadFixture {};

TEST_F(HostContentTest, TheCommandLinesContentServerWinsOverTheManagementServersForTheWholeRun) {
    // The development server serves the sample bundles too, and names them.
    serverOptions.contentFolder = fs::path(TAVOR_SOURCE_RESOURCE_DIR) / "content";
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    ASSERT_FALSE(server.ContentUrl().empty());
    test::LoopbackHttpServer content;
    for (const auto& entry : fs::recursive_directory_iterator(TAVOR_SAMPLE_CONTENT_DIR)) {
        if (!entry.is_regular_file()) continue;
        test::ScriptedReply reply;
        reply.body = ReadFile(entry.path());
        content.Route("GET", "/" + entry.path().lexically_relative(TAVOR_SAMPLE_CONTENT_DIR).generic_string(), reply);
    }
    const std::vector<std::string> named = {"sound.effect", "text.sample"};

    ClientHostOptions o;
    o.dataFolder = folder / "data";
    o.resourceFolder = TAVOR_SOURCE_RESOURCE_DIR;
    o.textFolder = TAVOR_BUILT_RESOURCE_DIR;
    o.settingsFile = serverOptions.settingsFile;
    o.contentUrl = content.BaseUrl();
    o.contentVersion = 1;
    o.bundles = named;
    o.errorOutput = [this](const std::string& line) { lines.push_back(line); };
    host = std::make_unique<ClientHost>(o);
    ASSERT_TRUE(host->Start()) << host->error();
    ASSERT_TRUE(ReachTheLobby());
    ASSERT_TRUE(RunUntil([&] { return !host->client()->ContentDownloadRunning(); })) << All();
    // The lobby's frames after the answer came: still the named source.
    RunUntil([] { return false; }, 20);

    EXPECT_TRUE(Logged("content: downloading 2 bundles, ")) << All();
    EXPECT_TRUE(Logged("content: 2 bundles downloaded and verified")) << All();
    EXPECT_EQ(Configuration::CdnUrl(), content.BaseUrl());
    EXPECT_EQ(Configuration::DownloadableAssetBundles(), named);

    std::set<std::string> fetched;
    for (const auto& request : content.Requests()) fetched.insert(request.path);
    EXPECT_EQ(fetched, (std::set<std::string>{"/Android/1/Android", "/Android/1/AssetBundleSizeInfo.json",
                                              "/Android/1/sound.effect", "/Android/1/sound.effect.manifest",
                                              "/Android/1/text.sample", "/Android/1/text.sample.manifest"}));
    for (const auto& request : server.Management()->Http().Requests()) {
        EXPECT_FALSE(request.path.starts_with(DevContentTree::ContentPath)) << request.path;
    }
    std::set<std::string> cached;
    for (const auto& entry : fs::directory_iterator(folder / "data" / "AssetBundleCaches")) {
        cached.insert(entry.path().filename().string());
    }
    EXPECT_EQ(cached, (std::set<std::string>{"sound.effect", "text.sample", "CachedAssetBundleList.txt"})) << All();
}

// Without the login nothing else would fail the run: a download that failed
// or had not ended by the run's end does, naming the server.
TEST_F(HostContentTest, AContentDownloadThatFailsOrDoesNotEndFailsTheRunWithoutTheLogin) {
    test::LoopbackHttpServer content;  // no routes: every file is missing
    struct Case {
        const char* name;
        std::int64_t frames;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"failed", 600, "the content download from " + content.BaseUrl() + " failed: "},
        {"not ended", 1, "the content download from " + content.BaseUrl() + " did not end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientHostOptions o;
        o.dataFolder = folder / ("data-" + std::string(c.name));
        o.resourceFolder = TAVOR_SOURCE_RESOURCE_DIR;
        o.textFolder = TAVOR_BUILT_RESOURCE_DIR;
        o.login = false;
        o.frames = c.frames;
        o.contentUrl = content.BaseUrl();
        o.contentVersion = 1;
        o.bundles = {"sound.effect"};
        o.errorOutput = [this](const std::string& line) { lines.push_back(line); };
        host = std::make_unique<ClientHost>(o);
        ASSERT_TRUE(host->Start()) << host->error();
        host->Run();
        EXPECT_NE(host->runFailure().find(c.says), std::string::npos) << host->runFailure() << "\n" << All();
        EXPECT_NE(host->Summary(c.frames).find("; failed: " + c.says), std::string::npos) << host->Summary(c.frames);
        host->Shutdown();
        host.reset();
        ResetHostProcess();
    }
}

}  // namespace
}  // namespace tavor
