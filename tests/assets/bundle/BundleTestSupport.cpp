/*
 * Gives bundle tests an isolated environment and a local HTTP server to download from. SetUp
 * resets the engine and the bundle classes' shared state, then installs a temporary data folder,
 * preferences in memory, a recording interface and a sink for reports; TearDown takes these away
 * again. ContentServer publishes bundles under /cdn/platform/version and installs its own HTTP
 * client, which PumpUntil drives until a condition holds.
 */
#include "assets/bundle/BundleTestSupport.h"

#include <fstream>
#include <iterator>

#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "assets/bundle/cache/AssetBundleCache.h"
#include "assets/bundle/cache/AssetBundleDownloadOperation.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/prefs/Configuration.h"
#include "foundation/logging/ErrorReport.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"

namespace tavor::test {

namespace fs = std::filesystem;

namespace {

// These classes keep state for the whole process. It is reset both before and after a test, so a
// test depends neither on the one before it nor on code that ran outside the fixture.
void ResetAssetState() {
    AssetBundleCache::ResetForTests();
    AssetBundleUtils::ResetForTests();
    AssetBundleDownloadOperation::ResetForTests();
    AssetBundleLoader::ResetForTests();
    Configuration::Reset();
}

}  // namespace

void BundleTest::SetUp() {
    engine::Engine::ResetForTests();
    engine::Debug::Clear();
    ResetAssetState();
    root = std::make_unique<platform::TemporaryDataRoot>("tavor-bundle");
    // This comes after the engine reset, so that the path is set on the instance the test will use
    // and caches land in the temporary folder.
    engine::Engine::Instance().application().SetPersistentDataPath(root->PersistentDataPath());
    platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
    ui = std::make_shared<RecordingAssetBundleErrorUi>();
    AssetBundleUtils::SetErrorUi(ui);
    // The sink captures this fixture and copies the message, since a string_view need not outlive
    // the call.
    ErrorReport::SetSink([this](int code, std::string_view message, std::string_view) {
        reports.push_back({code, std::string(message)});
    });
}

void BundleTest::TearDown() {
    // The sink points to this fixture, so it goes first; a report during the teardown below must
    // not reach it.
    ErrorReport::SetSink({});
    // Bundles and tasks go with the engine, before the folders do.
    engine::Engine::ResetForTests();
    ResetAssetState();
    platform::SetPreferences(nullptr);
    // The folder goes last, when nothing that might still use its files is left.
    root.reset();
}

fs::path BundleTest::CacheFolder() const { return root->PersistentDataPath() / "AssetBundleCaches"; }

// A file that cannot be opened gives an empty string, just like an empty file. Check that it
// exists where the difference matters.
std::string BundleTest::ReadFile(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Missing parent folders are made and an old file is replaced. The stream is a temporary, so the
// file is flushed and closed before the function returns.
void BundleTest::WriteFile(const fs::path& path, std::string_view bytes) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Counts log entries of kind Error that contain the text, not occurrences within an entry;
// warnings and plain messages are ignored.
int BundleTest::LoggedErrors(std::string_view part) {
    int count = 0;
    for (const auto& entry : engine::Debug::Entries()) {
        if (entry.kind == engine::LogKind::Error && entry.text.find(part) != std::string::npos) ++count;
    }
    return count;
}

BundleAsset TextAssetOf(std::string name, std::string bytes) { return BundleAsset{std::move(name), BundleText{std::move(bytes)}}; }

// Only the size is set; the sprite's other members keep their defaults.
BundleAsset SpriteAssetOf(std::string name, std::uint32_t width, std::uint32_t height) {
    BundleSprite sprite;
    sprite.width = width;
    sprite.height = height;
    return BundleAsset{std::move(name), sprite};
}

BundleAsset ClipAssetOf(std::string name, std::uint32_t milliseconds) {
    return BundleAsset{std::move(name), BundleAudioClip{milliseconds}};
}

AssetBundleContent ContentOf(std::vector<BundleAsset> assets) { return AssetBundleContent{std::move(assets)}; }

ContentServer::ContentServer() {
    platform::HttpClientSettings settings;
    // A proxy set in the environment could catch requests meant for the local server, so it is
    // ignored.
    settings.useEnvironmentProxy = false;
    http = std::make_shared<platform::CurlHttpClient>(settings);
    platform::SetHttpClient(http);
}

// The client was installed for the whole process, so it is removed here and does not stay in use
// after the server is gone.
ContentServer::~ContentServer() { platform::SetHttpClient(nullptr); }

// A file "scenes" for Android, version 12, is served at /cdn/Android/12/scenes.
void ContentServer::Serve(const std::vector<BundleRootFile>& files, std::string_view platform, int version) {
    for (const auto& file : files) {
        ScriptedReply reply;
        reply.body = file.bytes;
        reply.contentType = "application/octet-stream";
        server.Route("GET", "/cdn/" + std::string(platform) + "/" + std::to_string(version) + "/" + file.path, reply);
    }
}

std::vector<BundleRootFile> ContentServer::ServeBundles(const std::vector<BundleSource>& bundles,
                                                        std::string_view platform, int version) {
    auto files = BuildBundleRoot(bundles, platform);
    if (!files) {
        // The function returns a value, so a fatal ASSERT cannot be used here. The failure is
        // recorded and the caller gets an empty list.
        ADD_FAILURE() << "the test bundles do not build: " << files.Error().Describe();
        return {};
    }
    Serve(*files, platform, version);
    return *files;
}

void ContentServer::ServeFolder(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        ScriptedReply reply;
        reply.body.assign(std::istreambuf_iterator<char>(in), {});
        reply.contentType = "application/octet-stream";
        // The path below the folder becomes the address, so the folder must already hold the
        // platform and version levels. generic_string gives forward slashes on Windows too.
        server.Route("GET", "/cdn/" + entry.path().lexically_relative(folder).generic_string(), reply);
    }
}

// The path is used as given, without "/cdn" being added.
void ContentServer::Route(std::string_view path, ScriptedReply reply) { server.Route("GET", std::string(path), reply); }

// Counts exact matches, so the path must be written in full, from "/cdn" on.
std::size_t ContentServer::RequestsFor(std::string_view path) const {
    std::size_t count = 0;
    for (const auto& r : server.Requests()) count += r.path == path ? 1 : 0;
    return count;
}

bool ContentServer::PumpUntil(const std::function<bool()>& done, std::string_view what, double frameSeconds,
                              int maxFrames) {
    HttpPumpOptions options;
    options.frameSeconds = frameSeconds;
    options.maxFrames = maxFrames;
    options.socketWait = std::chrono::milliseconds(2);
    // Drives this server's own client, so only requests made through the client installed by the
    // constructor make progress here. The result tells the caller whether the wait succeeded.
    return PumpHttpUntil(*http, done, what, options);
}

}  // namespace tavor::test
