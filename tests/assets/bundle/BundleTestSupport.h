#pragma once
// Shared set-up of the bundle tests: a fresh engine whose persistent data
// folder is a throwaway one, the asset layer's process-wide state reset, a
// recording restart-box interface and crash-report sink, and helpers that
// make bundle content and serve bundle roots from the loopback HTTP server.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/bundle/AssetBundleErrorUi.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/format/AssetBundleFile.h"
#include "assets/bundle/format/BundleRootBuilder.h"
#include "platform/files/DataRoot.h"
#include "platform/http/CurlHttpClient.h"
#include "support/HttpTestPump.h"
#include "support/LoopbackHttpServer.h"

namespace tavor::test {

struct SentReport {
    int code;
    std::string message;
};

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path CacheFolder() const;
    std::string ReadFile(const std::filesystem::path& path) const;
    void WriteFile(const std::filesystem::path& path, std::string_view bytes) const;
    // Engine error lines that contain `part`.
    static int LoggedErrors(std::string_view part);

    std::unique_ptr<platform::TemporaryDataRoot> root;
    std::shared_ptr<RecordingAssetBundleErrorUi> ui;
    std::vector<SentReport> reports;
};

// Bundle content from a few assets.
BundleAsset TextAssetOf(std::string name, std::string bytes);
BundleAsset SpriteAssetOf(std::string name, std::uint32_t width, std::uint32_t height);
BundleAsset ClipAssetOf(std::string name, std::uint32_t milliseconds);
AssetBundleContent ContentOf(std::vector<BundleAsset> assets);

// A content server on 127.0.0.1 serving bundle roots below "/cdn" and the
// engine's HTTP client pointed at it (a real libcurl client).
class ContentServer {
public:
    ContentServer();
    ~ContentServer();

    // "http://127.0.0.1:<port>/cdn"
    std::string CdnUrl() const { return server.Url("/cdn"); }
    // Routes every file at /cdn/{platform}/{version}/{path}.
    void Serve(const std::vector<BundleRootFile>& files, std::string_view platform, int version);
    // Builds the root from `bundles` and serves it; fails the test when the
    // bundles do not build.
    std::vector<BundleRootFile> ServeBundles(const std::vector<BundleSource>& bundles, std::string_view platform,
                                             int version);
    // Serves every regular file below `folder` at /cdn/{relative path}.
    void ServeFolder(const std::filesystem::path& folder);
    // Replaces one route's answer.
    void Route(std::string_view path, ScriptedReply reply);
    std::size_t RequestsFor(std::string_view path) const;

    // Frames of `frameSeconds` until `done`; fails loudly past the bounds.
    bool PumpUntil(const std::function<bool()>& done, std::string_view what, double frameSeconds = 1.0 / 60.0,
                   int maxFrames = 5000);

    LoopbackHttpServer server;
    std::shared_ptr<platform::CurlHttpClient> http;
};

// Service info that has always finished loading.
struct LoadedService : IServiceInfoStatus {
    bool IsLoadedServiceInfo() const override { return true; }
};

}  // namespace tavor::test
