/*
 * Drives the bundle loader against a scripted content server, a cache folder on disk and an engine
 * stepped by hand. Most tests serve a small set of bundles, run initialisation to its end, place
 * chosen bundles in the cache and then load from them. Nothing advances by itself: downloads
 * progress while the server is pumped, and asynchronous loads need both a poll and a later frame.
 * Failures are observed through the recorded reports and the restart boxes. The cases run from
 * initialisation through the up-to-date test and loading to unloading and the sprite setter
 * component.
 */
#include "assets/bundle/AssetBundleLoader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/bundle/AssetBundleSpriteSetter.h"
#include "assets/bundle/BundleTestSupport.h"
#include "assets/bundle/cache/AssetBundleDownloadOperation.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/prefs/Configuration.h"
#include "platform/codec/Checksums.h"

namespace tavor::test {
namespace {

namespace fs = std::filesystem;

// Part of the URL the bundles are served under and also the configured bundle version. Both must
// agree, or the loader asks for paths that have no route.
constexpr int kLoaderRootVersion = 7;

// Stands in for the service information the loader waits for. It starts as not loaded, so a test
// decides when initialisation may go on.
struct FakeServiceInfo : IServiceInfoStatus {
    bool loaded = false;
    bool IsLoadedServiceInfo() const override { return loaded; }
};

class AssetBundleLoaderTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        // The finder reads serviceExists when it is called, so a test can make the service appear
        // in the middle of initialisation. It captures the fixture, so it must not be called after
        // the fixture is gone.
        AssetBundleLoader::SetServiceInfoFinder([this]() -> const IServiceInfoStatus* {
            return serviceExists ? &service : nullptr;
        });
        Configuration::SetCdnUrl(content.CdnUrl());
        Configuration::SetAssetBundleVersion(kLoaderRootVersion);
        // The order matters: BundlesToDownload() answers in this order, and the expected lists
        // below rely on it.
        Configuration::SetDownloadableAssetBundles(
            std::vector<std::string>{"popup.sample", "sprite.asset.resource", "sound.effect"});
    }

    // The popup and the sound bundle both depend on the sprite bundle, which gives the load tests
    // a dependency to follow and to share. The panel shows "frame", a sprite of its own bundle.
    // The asset order is relied on too: "heart" comes before "coin".
    static std::vector<BundleSource> Bundles() {
        BundleTemplateNode title{"Title", true, std::nullopt, std::string("Welcome"), {}};
        BundleTemplateNode panel{"Panel", true, std::string("frame"), std::nullopt, {title}};
        return {
            {"sprite.asset.resource", ContentOf({SpriteAssetOf("heart", 32, 16), SpriteAssetOf("coin", 8, 8)}), {}},
            {"popup.sample", ContentOf({SpriteAssetOf("frame", 100, 50), {"panel", panel}}), {"sprite.asset.resource"}},
            {"sound.effect", ContentOf({ClipAssetOf("Click_1", 200)}), {"sprite.asset.resource"}},
        };
    }

    // The server path of the published files, "/cdn/UnhandledPlatform/7/". The manifest in it is
    // named after the platform, so its route is Root() + "UnhandledPlatform".
    std::string Root() const { return "/cdn/UnhandledPlatform/" + std::to_string(kLoaderRootVersion) + "/"; }

    // Serves the bundles and runs the loader's initialisation to its end.
    AssetBundleLoader* Initialize() {
        // The served files are kept so that later checks can compare sizes, hashes and contents
        // with what the server really sent.
        files = content.ServeBundles(Bundles(), "UnhandledPlatform", kLoaderRootVersion);
        return RunInitialization();
    }
    // Separate from Initialize() so that a test can replace a route after serving the bundles and
    // before the first request. It waits for the end of initialisation, not for its success, so
    // callers that expect a failure can use it as well.
    AssetBundleLoader* RunInitialization() {
        service.loaded = true;
        AssetBundleLoader* loader = AssetBundleLoader::Inst();
        loader->Initialize();
        EXPECT_TRUE(content.PumpUntil([&] { return !loader->IsInitializing(); }, "the loader's initialisation"));
        return loader;
    }
    // Needs the bundles to have been served first. The reference points into files and becomes
    // invalid when files is assigned again. An unknown name throws, so a typing error in a test is
    // not taken for an empty bundle.
    const std::string& FileBytes(const std::string& path) const {
        for (const auto& f : files) {
            if (f.path == path) return f.bytes;
        }
        throw std::logic_error("no such test file: " + path);
    }
    // Puts a served bundle into the cache as a download would.
    void Cache(const std::string& name) {
        // Hash and checksum are computed from the served bytes, so the row agrees with the
        // manifest and counts as up to date. A failed assertion leaves this helper but not the
        // calling test.
        const std::string& bytes = FileBytes(name);
        ASSERT_TRUE(AssetBundleCache::AddCache(name, BundleHashText(bytes), platform::Crc32(bytes), bytes)) << name;
    }
    // Steps the engine by n frames of a sixtieth of a second. Requests held by a test are not
    // polled here; the test calls keepWaiting() itself.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Instance().Frame(1.0 / 60.0);
    }
    // Compares the whole message after the common prefix, so a text with a variable ending has to
    // be checked separately, as the size table test does.
    bool Reported(std::string_view text) const {
        for (const auto& r : reports) {
            if (r.message == "[AssetBundle Error] " + std::string(text)) return true;
        }
        return false;
    }

    // The content server's URL goes into the configuration during SetUp, and the finder hands out
    // the address of service, so both are used for as long as the test runs.
    ContentServer content;
    FakeServiceInfo service;
    bool serviceExists = true;
    std::vector<BundleRootFile> files;
};

// ---- Initialisation ---------------------------------------------------------

TEST_F(AssetBundleLoaderTest, InitialisationWaitsForTheServiceInformationThenFetchesManifestAndSizes) {
    // Initialisation is held back in two stages: first the finder returns null, then the service
    // exists but has not loaded. After 20 frames there must still be no request.
    files = content.ServeBundles(Bundles(), "UnhandledPlatform", kLoaderRootVersion);
    serviceExists = false;
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    loader->Initialize();
    EXPECT_TRUE(loader->IsInitializing());
    Frames(10);
    serviceExists = true;
    Frames(10);
    EXPECT_TRUE(content.server.Requests().empty());
    EXPECT_FALSE(loader->Initialized());

    service.loaded = true;
    ASSERT_TRUE(content.PumpUntil([&] { return loader->Initialized(); }, "the loader's initialisation"));
    EXPECT_FALSE(loader->IsInitializing());
    ASSERT_NE(loader->Manifest(), nullptr);
    EXPECT_TRUE(loader->Manifest()->Contains("popup.sample"));
    EXPECT_EQ(loader->GetSize("popup.sample"), FileBytes("popup.sample").size());
    EXPECT_EQ(loader->GetTotalSizeOfAssetBundles({"popup.sample", "sound.effect"}),
              FileBytes("popup.sample").size() + FileBytes("sound.effect").size());
    EXPECT_EQ(content.RequestsFor(Root() + "AssetBundleSizeInfo.json"), 1u);
    EXPECT_TRUE(reports.empty());

    loader->Initialize();  // already initialised: nothing more
    Frames(5);
    // The two requests are the manifest and the size table. A repeated Initialize() must not add a
    // third.
    EXPECT_EQ(content.server.Requests().size(), 2u);
}

// An empty download list ends initialisation without success and without an error: no request, no
// box, and Initialized() stays false.
TEST_F(AssetBundleLoaderTest, NoDownloadableBundlesLeavesTheLoaderUninitialisedWithoutARequest) {
    Configuration::SetDownloadableAssetBundles(std::vector<std::string>{});
    AssetBundleLoader* loader = Initialize();
    EXPECT_FALSE(loader->Initialized());
    EXPECT_TRUE(content.server.Requests().empty());
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(AssetBundleLoaderTest, AFailedInitialisationReportsAndOpensTheRestartBoxWithTheJobsCode) {
    // No bundles are served yet, so the manifest request is answered with 404. This is the failure
    // that leaves the loader uninitialised, unlike a broken size table.
    content.Route(Root() + "UnhandledPlatform", ScriptedReply::Text("nope", 404));
    service.loaded = true;
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    loader->Initialize();
    ASSERT_TRUE(content.PumpUntil([&] { return !loader->IsInitializing(); }, "the failed initialisation"));
    EXPECT_FALSE(loader->Initialized());
    EXPECT_TRUE(Reported("Initializing AssetBundleLoader failed"));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].error.Type(), ErrorCode::ASSET_BUNDLE_ERROR);

    // A later call starts over.
    ui->CloseBox();
    // Serving the bundles now gives the manifest a valid answer, so the second call can succeed
    // where the first one failed.
    files = content.ServeBundles(Bundles(), "UnhandledPlatform", kLoaderRootVersion);
    loader->Initialize();
    ASSERT_TRUE(content.PumpUntil([&] { return loader->Initialized(); }, "the second initialisation"));
}

TEST_F(AssetBundleLoaderTest, WithoutASizeTableTheLoaderIsInitialisedAndSizesAreReported) {
    files = content.ServeBundles(Bundles(), "UnhandledPlatform", kLoaderRootVersion);
    // "{" arrives with status 200 but is not complete JSON, so parsing fails and not the request.
    // The manifest is already there, so the loader still counts as initialised.
    content.Route(Root() + "AssetBundleSizeInfo.json", ScriptedReply::Text("{", 200));
    AssetBundleLoader* loader = RunInitialization();
    EXPECT_TRUE(loader->Initialized());
    EXPECT_FALSE(loader->SizeInfo().has_value());
    ASSERT_EQ(reports.size(), 1u);
    // Tests for a prefix, because the rest of the message depends on the error text.
    EXPECT_EQ(reports[0].message.rfind("[AssetBundle Error] Downloading size of AssetBundles failed.(req.error: ", 0), 0u);
    EXPECT_EQ(ui->boxes.size(), 1u);

    // Without a table the size is 0 and a report is made, so a caller cannot take the 0 as the
    // published size.
    EXPECT_EQ(loader->GetSize("popup.sample"), 0u);
    EXPECT_TRUE(Reported("Not initialized AssetBundle Size Info"));
}

TEST_F(AssetBundleLoaderTest, SizeTableGetFailureNamesTheRequestError) {
    // Here the request itself fails, so the whole message is known and can be compared exactly.
    files = content.ServeBundles(Bundles(), "UnhandledPlatform", kLoaderRootVersion);
    content.Route(Root() + "AssetBundleSizeInfo.json", ScriptedReply::Text("", 404));
    RunInitialization();
    EXPECT_TRUE(Reported("Downloading size of AssetBundles failed.(req.error: HTTP 404 Not Found)"));
}

// ---- Up-to-date test and the download list ----------------------------------

TEST_F(AssetBundleLoaderTest, UpToDateMeansCachedUnderTheManifestsHash) {
    // Before initialisation the two queries differ: the list comes back empty-handed with a report
    // and a box, while the check against the manifest throws.
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    EXPECT_FALSE(loader->BundlesToDownload().has_value());
    EXPECT_TRUE(Reported("AssetBundleLoader is not initialized yet"));
    EXPECT_THROW(loader->CheckIfAssetBundleCached("sound.effect", true), NotInitializedAssetBundleManifestException);
    ui->CloseBox();

    loader = Initialize();
    // With nothing cached, all three bundles are listed, in configured order.
    EXPECT_EQ(loader->BundlesToDownload(),
              (std::vector<std::string>{"popup.sample", "sprite.asset.resource", "sound.effect"}));
    Cache("sound.effect");
    // Adds a row for popup.sample under a hash that is not the manifest's, as a bundle cached from
    // an older manifest would have. No bundle file is written for it.
    WriteFile(CacheFolder() / "CachedAssetBundleList.txt",
              ReadFile(CacheFolder() / "CachedAssetBundleList.txt") + "popup.sample|0123456789abcdef0123456789abcdef|0\n");
    // Drops the cache's state in memory so that the edited list is read from disk.
    AssetBundleCache::ResetForTests();
    EXPECT_TRUE(loader->CheckIfAssetBundleCached("sound.effect", true));
    EXPECT_FALSE(loader->CheckIfAssetBundleCached("popup.sample", true));  // an old version
    // With false a row under any hash is enough, while true also demands the manifest's hash. That
    // is why the same bundle gives two answers.
    EXPECT_TRUE(loader->CheckIfAssetBundleCached("popup.sample", false));
    EXPECT_EQ(loader->BundlesToDownload(), (std::vector<std::string>{"popup.sample", "sprite.asset.resource"}));
    EXPECT_TRUE(ui->boxes.size() == 1u);  // only the one before initialisation
}

// A cached bundle is checked before it counts as up to date: one whose file
// was damaged since (or whose size differs from the size table) loses its
// row and file, is listed again and comes back with the next download.
TEST_F(AssetBundleLoaderTest, ADamagedCachedBundleIsListedAndDownloadedAgain) {
    AssetBundleLoader* loader = Initialize();
    for (const char* name : {"popup.sample", "sprite.asset.resource", "sound.effect"}) Cache(name);
    // Flipping one bit keeps the length, so the size comparison passes and the checksum has to
    // find the damage. The emptied popup.sample covers the other case, a wrong size.
    std::string flipped = FileBytes("sound.effect");
    flipped.back() = static_cast<char>(flipped.back() ^ 0x40);
    WriteFile(CacheFolder() / "sound.effect", flipped);
    WriteFile(CacheFolder() / "popup.sample", "");
    EXPECT_EQ(loader->BundlesToDownload(), (std::vector<std::string>{"popup.sample", "sound.effect"}));
    // Asking for the list is what removes the bad rows and files. It does so quietly, with neither
    // report nor box, because a new download repairs the cache.
    EXPECT_FALSE(AssetBundleCache::HasCache("sound.effect"));
    EXPECT_FALSE(fs::exists(CacheFolder() / "popup.sample"));
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(ui->boxes.empty());

    AssetBundleDownloadOperation job(Configuration::CdnUrl(), std::to_string(kLoaderRootVersion),
                                     std::vector<std::string>{"popup.sample", "sound.effect"}, false);
    // Polling keepWaiting() inside the pump moves the job on while the server answers.
    ASSERT_TRUE(content.PumpUntil([&] { return !job.keepWaiting(); }, "the download job"));
    EXPECT_EQ(job.Error(), "");
    EXPECT_EQ(loader->BundlesToDownload(), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(CacheFolder() / "sound.effect"), FileBytes("sound.effect"));
    // This load also needs sprite.asset.resource, the dependency, which was left undamaged in the
    // cache.
    EXPECT_NE(loader->LoadAsset<AudioClipRef>("Click_1", "sound.effect"), nullptr);
}

// The size table and the bundle disagree: the download is refused like one
// of another CRC, and nothing of it stays in the cache.
TEST_F(AssetBundleLoaderTest, ADownloadOfAnotherSizeThanTheSizeTableIsNotCached) {
    files = content.ServeBundles(Bundles(), "UnhandledPlatform", kLoaderRootVersion);
    const std::uint64_t real = FileBytes("sound.effect").size();
    // The replaced table claims one byte more than the bundle really has and leaves popup.sample
    // out altogether.
    content.Route(Root() + "AssetBundleSizeInfo.json",
                  ScriptedReply::Text(R"({"sound.effect": )" + std::to_string(real + 1) + "}", 200));
    AssetBundleLoader* loader = RunInitialization();
    ASSERT_TRUE(loader->Initialized());
    EXPECT_EQ(loader->PublishedSize("sound.effect"), real + 1);
    // A bundle missing from the table has no published size, which is different from a size of 0.
    EXPECT_EQ(loader->PublishedSize("popup.sample"), std::nullopt);

    AssetBundleDownloadOperation job(Configuration::CdnUrl(), std::to_string(kLoaderRootVersion),
                                     std::vector<std::string>{"sound.effect", "popup.sample"}, false);
    ASSERT_TRUE(content.PumpUntil([&] { return !job.keepWaiting(); }, "the download job"));
    // The error names the URL of the bundle's manifest file, not that of the bundle itself.
    EXPECT_EQ(job.Error(), "Caching AssetBundle failed.(URL: " + content.CdnUrl() + "/UnhandledPlatform/" +
                               std::to_string(kLoaderRootVersion) + "/sound.effect.manifest)");
    EXPECT_EQ(job.ErrorCode(), ErrorCode::ASSET_BUNDLE_ERROR);
    EXPECT_FALSE(AssetBundleCache::HasCache("sound.effect"));
    EXPECT_FALSE(fs::exists(CacheFolder() / "sound.effect"));
}

TEST_F(AssetBundleLoaderTest, AListedBundleMissingFromManifestOrSizeTableIsReportedNotThrown) {
    // "ghost" is configured but not served, so it appears in neither the manifest nor the size
    // table.
    Configuration::SetDownloadableAssetBundles(std::vector<std::string>{"sound.effect", "ghost"});
    AssetBundleLoader* loader = Initialize();
    std::optional<std::vector<std::string>> list;
    EXPECT_NO_THROW(list = loader->BundlesToDownload());
    // A bundle unknown to the manifest cannot be shown to be up to date, so it stays in the list
    // next to the real one.
    EXPECT_EQ(list, (std::vector<std::string>{"sound.effect", "ghost"}));
    EXPECT_TRUE(Reported("ghost is not in the manifest"));
    std::uint32_t total = 0;
    EXPECT_NO_THROW(total = loader->GetTotalSizeOfAssetBundles(*list));
    // The unknown bundle adds 0 to the total, and the sum still covers the others.
    EXPECT_EQ(total, FileBytes("sound.effect").size());
    EXPECT_TRUE(Reported("Not found requested bundle within size info: ghost"));
    // Two errors but one box: while a box is open, a further error is reported without opening
    // another.
    EXPECT_EQ(ui->boxes.size(), 1u);
}

TEST_F(AssetBundleLoaderTest, InvalidBundleNamesAreRefusedWithTheAssetError) {
    AssetBundleLoader* loader = Initialize();
    // The three names hold a parent path, a slash with capital letters, and the "|" that separates
    // the fields of the cached bundle list. Each goes through a different entry point, so all
    // three have to check the name.
    EXPECT_FALSE(loader->CheckIfAssetBundleCached("../x", true));
    EXPECT_FALSE(loader->LoadAsset<engine::Sprite>("heart", "A/B"));
    EXPECT_EQ(loader->LoadAssetBundleFromCache("x|y"), nullptr);
    EXPECT_TRUE(Reported("Invalid AssetBundle name.(BundleName: ../x)"));
    EXPECT_TRUE(Reported("Invalid AssetBundle name.(BundleName: A/B)"));
    EXPECT_TRUE(Reported("Invalid AssetBundle name.(BundleName: x|y)"));
    EXPECT_EQ(ui->boxes.size(), 1u);
}

// ---- Loading ------------------------------------------------------------------

TEST_F(AssetBundleLoaderTest, SynchronousLoadsComeFromTheCacheAfterTheirDependencies) {
    AssetBundleLoader* loader = Initialize();
    Cache("sprite.asset.resource");
    Cache("popup.sample");
    Cache("sound.effect");

    // Asking for one sprite loads sprite.asset.resource and then popup.sample. sound.effect is
    // cached as well but stays unloaded, since nothing has asked for it.
    engine::Sprite frame = loader->LoadAsset<engine::Sprite>("frame", "popup.sample");
    EXPECT_EQ(frame.name(), "frame");
    EXPECT_EQ(frame.texture().width(), 100);
    EXPECT_TRUE(loader->IsLoaded("popup.sample"));
    EXPECT_TRUE(loader->IsLoaded("sprite.asset.resource"));  // its dependency first
    EXPECT_FALSE(loader->IsLoaded("sound.effect"));

    // Holding the pointer keeps this bundle object alive, so the comparison below cannot succeed
    // through a new object at the same address. sound.effect shares the dependency and must reuse
    // it.
    std::shared_ptr<AssetBundle> shared = loader->LoadAssetBundleFromCache("sprite.asset.resource");
    ASSERT_NE(loader->LoadAsset<AudioClipRef>("Click_1", "sound.effect"), nullptr);
    EXPECT_EQ(loader->LoadAssetBundleFromCache("sprite.asset.resource"), shared);  // not loaded again

    EXPECT_FALSE(loader->LoadAsset<engine::Sprite>("missing", "popup.sample"));  // no report for a missing asset
    // "frame" exists but is a sprite, so asking for it as a material gives nothing, in the same
    // quiet way as a missing name.
    EXPECT_FALSE(loader->LoadAsset<engine::Material>("frame", "popup.sample"));
    EXPECT_TRUE(reports.empty());

    engine::GameObject* panel = loader->LoadAsset<engine::GameObject*>("panel", "popup.sample");
    ASSERT_NE(panel, nullptr);
    // The loaded panel is a prototype outside any scene. It has to be instantiated before use, and
    // the copy must carry its sprite, child and text along.
    EXPECT_EQ(panel->scene(), nullptr);
    engine::GameObject* copy = engine::Engine::Instance().Instantiate(*panel);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<engine::Image>()->sprite.name(), "frame");
    engine::Transform* title = copy->transform().Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->gameObject().GetComponent<engine::Text>()->text, "Welcome");
}

TEST_F(AssetBundleLoaderTest, SynchronousLoadFailuresUseTheirTextsAndTheRestartBox) {
    AssetBundleLoader* loader = Initialize();
    // Nothing is cached, so the load fails before any file is read. A synchronous failure opens
    // the restart box.
    EXPECT_FALSE(loader->LoadAsset<engine::Sprite>("heart", "sprite.asset.resource"));
    EXPECT_TRUE(Reported("Requested AssetBundle is not cached.(BundleName: sprite.asset.resource)"));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].error.Type(), ErrorCode::ASSET_BUNDLE_ERROR);
    // Closing the box lets the next failure open one of its own. The boxes list keeps closed
    // boxes, so the count below reaches 2.
    ui->CloseBox();

    // A corrupted cache file: one box, the row and the file go, and the next
    // up-to-date test asks for the bundle again.
    Cache("sprite.asset.resource");
    // Writes over the file while its row stays, so the bundle is still taken for cached and the
    // damage shows at loading time. Two reports follow but one more box.
    WriteFile(CacheFolder() / "sprite.asset.resource", "damaged");
    EXPECT_FALSE(loader->LoadAsset<engine::Sprite>("heart", "sprite.asset.resource"));
    EXPECT_TRUE(Reported("AssetBundle Cache has been corrupted.(BundleName: sprite.asset.resource)"));
    EXPECT_TRUE(Reported("Cached AssetBundle is null.(BundleName: sprite.asset.resource)"));
    EXPECT_EQ(ui->boxes.size(), 2u);
    EXPECT_FALSE(fs::exists(CacheFolder() / "sprite.asset.resource"));
    EXPECT_FALSE(loader->CheckIfAssetBundleCached("sprite.asset.resource", true));
}

TEST_F(AssetBundleLoaderTest, ACyclicDependencyListIsDetectedAndReported) {
    // Served without dependencies, because the cycle is put into the manifest afterwards.
    std::vector<BundleSource> bundles = {
        {"a.pack", ContentOf({TextAssetOf("t", "a")}), {}},
        {"b.pack", ContentOf({TextAssetOf("t", "b")}), {}},
    };
    files = content.ServeBundles(bundles, "UnhandledPlatform", kLoaderRootVersion);
    // The hashes must be those of the served bytes, or the cached bundles would not match the
    // manifest. That is why serving comes first and the manifest's route is replaced after it.
    auto cyclic = AssetBundleManifest::Make({{"a.pack", BundleHashText(FileBytes("a.pack")), {"b.pack"}},
                                             {"b.pack", BundleHashText(FileBytes("b.pack")), {"a.pack"}}});
    ASSERT_TRUE(cyclic);
    content.Route(Root() + "UnhandledPlatform", ScriptedReply::Text(cyclic->ToBundle()));
    Configuration::SetDownloadableAssetBundles(std::vector<std::string>{"a.pack", "b.pack"});
    service.loaded = true;
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    loader->Initialize();
    ASSERT_TRUE(content.PumpUntil([&] { return loader->Initialized(); }, "the initialisation"));
    Cache("a.pack");
    Cache("b.pack");

    // Loading a.pack needs b.pack, which needs a.pack again while it is still being loaded. The
    // report therefore names b.pack as the bundle and a.pack as the dependency. Neither may remain
    // loaded.
    EXPECT_EQ(loader->LoadAssetBundleFromCache("a.pack"), nullptr);
    EXPECT_TRUE(Reported("Cyclic AssetBundle dependency.(BundleName: b.pack, Dependency: a.pack)"));
    EXPECT_FALSE(loader->IsLoaded("a.pack"));
    EXPECT_FALSE(loader->IsLoaded("b.pack"));
    EXPECT_EQ(ui->boxes.size(), 1u);
}

TEST_F(AssetBundleLoaderTest, BuiltInBundlesComeFromTheResourcesWithoutACacheRow) {
    engine::Resources& resources = engine::Engine::Instance().resources();
    // The text resource lists one bundle name per line, and both line endings are accepted. Assets
    // are found under the same folder, then the bundle's name, then their own path.
    resources.AddText("BuiltInAssetBundles", "builtin.ui\r\nbuiltin.other\n");
    resources.AddAsset("BuiltInAssetBundles/builtin.ui/heart", engine::Sprite::Create("heart"));
    resources.AddAsset("BuiltInAssetBundles/builtin.ui/icons/coin", engine::Sprite::Create("coin"));
    resources.AddText("BuiltInAssetBundles/builtin.ui/readme", "built in");
    AssetBundleLoader* loader = AssetBundleLoader::Inst();

    // These checks run before initialisation, since built-in bundles do not depend on the
    // manifest. Names are compared with regard to case.
    EXPECT_TRUE(loader->IsBuiltInAssetBundle("builtin.ui"));
    EXPECT_FALSE(loader->IsBuiltInAssetBundle("Builtin.ui"));
    EXPECT_TRUE(loader->CheckIfAssetBundleCached("builtin.other", false));
    EXPECT_EQ(loader->LoadAsset<engine::Sprite>("heart", "builtin.ui").name(), "heart");
    EXPECT_EQ(loader->LoadAsset<TextAsset>("readme", "builtin.ui").text(), "built in");
    EXPECT_FALSE(loader->LoadAsset<engine::Sprite>("readme", "builtin.ui"));

    loader = Initialize();
    // An empty asset name asks for every asset of the requested type. "icons/coin" in a subfolder
    // is included, while the text "readme" is left out, which gives two sprites.
    auto all = loader->LoadAssetAsync<engine::Sprite>("", "builtin.ui");
    EXPECT_FALSE(all->keepWaiting());  // done on its first poll
    ASSERT_TRUE(all->AllAssets().has_value());
    ASSERT_EQ(all->AllAssets()->size(), 2u);
    EXPECT_EQ(all->Asset().name(), "heart");
    EXPECT_FLOAT_EQ(all->Progress(), 1.0f);
    EXPECT_TRUE(reports.empty());
}

TEST_F(AssetBundleLoaderTest, AnAsyncRequestWaitsWithoutErrorUntilTheLoaderIsInitialised) {
    // The request is made before there is a manifest. Waiting is not an error here, so it must
    // keep polling with zero progress and no error.
    auto request = AssetBundleLoader::Inst()->LoadAssetAsync<engine::Sprite>("heart", "sprite.asset.resource");
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_TRUE(request->keepWaiting());
    }
    EXPECT_FALSE(request->Error().has_value());
    EXPECT_FLOAT_EQ(request->Progress(), 0.0f);

    Initialize();
    // The bundle has to be cached before the next poll. Once the loader is initialised, a poll
    // that finds no cached bundle ends the request with an error.
    Cache("sprite.asset.resource");
    EXPECT_TRUE(request->keepWaiting());  // asked now, read in a later frame
    // A second poll in the same frame must not finish the load, because the result comes with a
    // later frame.
    EXPECT_TRUE(request->keepWaiting());
    Frames(1);
    EXPECT_FALSE(request->keepWaiting());
    EXPECT_FALSE(request->Error().has_value());
    EXPECT_EQ(request->Asset().name(), "heart");
    EXPECT_EQ(request->Asset().texture().height(), 16);
}

// A built-in bundle needs no manifest: its asset is read before the loader
// is initialised (which, without a content server, it never is).
TEST_F(AssetBundleLoaderTest, ABuiltInBundlesAssetAnswersBeforeTheLoaderIsInitialised) {
    // Nothing is served and Initialize() is not called, so the answer can come only from the
    // resources.
    engine::Resources& resources = engine::Engine::Instance().resources();
    resources.AddText("BuiltInAssetBundles", "builtin.ui\n");
    resources.AddAsset("BuiltInAssetBundles/builtin.ui/heart", engine::Sprite::Create("heart"));
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    ASSERT_FALSE(loader->Initialized());
    auto request = loader->LoadAssetAsync<engine::Sprite>("heart", "builtin.ui");
    EXPECT_TRUE(request->keepWaiting());  // asked now, read in a later frame
    Frames(1);
    EXPECT_FALSE(request->keepWaiting());
    EXPECT_FALSE(request->Error().has_value());
    EXPECT_EQ(request->Asset().name(), "heart");
    EXPECT_FALSE(loader->Initialized());
    EXPECT_TRUE(reports.empty());
}

TEST_F(AssetBundleLoaderTest, AsyncFailuresAreReportedWithoutTheRestartBox) {
    AssetBundleLoader* loader = Initialize();
    // The loader is initialised but the cache is empty, so the request fails on its first poll
    // without waiting for a frame.
    auto one = loader->LoadAssetAsync<engine::Sprite>("heart", "sprite.asset.resource");
    EXPECT_FALSE(one->keepWaiting());
    EXPECT_EQ(one->Error(), "Failed to load AssetBundle.(BundleName: sprite.asset.resource, AssetName: heart)");
    EXPECT_FALSE(one->Asset());
    // Without an asset name the message leaves out its AssetName part.
    auto all = loader->LoadAssetAsync<engine::Sprite>("", "sound.effect");
    EXPECT_FALSE(all->keepWaiting());
    EXPECT_EQ(all->Error(), "Failed to load AssetBundle.(BundleName: sound.effect)");
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].code, 10);
    // The synchronous load opens the restart box for the same cause; here the caller finds the
    // error on the request.
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(AssetBundleLoaderTest, AllAssetsOfACachedBundleInFileOrder) {
    Initialize();
    Cache("sprite.asset.resource");
    // Makes the request directly, without going through the loader. Leaving out the asset name
    // asks for all assets of the type.
    auto all = std::make_shared<AssetBundleRequestWrapper<engine::Sprite>>("sprite.asset.resource");
    EXPECT_TRUE(all->keepWaiting());
    Frames(1);
    EXPECT_FALSE(all->keepWaiting());
    ASSERT_TRUE(all->AllAssets().has_value());
    ASSERT_EQ(all->AllAssets()->size(), 2u);
    EXPECT_EQ((*all->AllAssets())[0].name(), "heart");
    EXPECT_EQ((*all->AllAssets())[1].name(), "coin");
    // Asset() is the first entry of the full list, so the order in the file decides which one it
    // is.
    EXPECT_EQ(all->Asset().name(), "heart");

    // The bundle holds sprites and no clips. The request still completes, with no list at all
    // instead of an empty one.
    auto clips = std::make_shared<AssetBundleRequestWrapper<AudioClipRef>>("sprite.asset.resource");
    EXPECT_TRUE(clips->keepWaiting());
    Frames(1);
    EXPECT_FALSE(clips->keepWaiting());
    EXPECT_FALSE(clips->AllAssets().has_value());  // none of that type
    EXPECT_EQ(clips->Asset(), nullptr);
}

TEST_F(AssetBundleLoaderTest, BundlesStayLoadedUntilEverythingIsUnloaded) {
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    // Unloading everything needs an initialised loader, so the call throws here.
    EXPECT_THROW(loader->UnloadAllAssetBundles(), NotInitializedAssetBundleManifestException);

    loader = Initialize();
    Cache("sprite.asset.resource");
    Cache("popup.sample");
    // The reference follows the prototype's lifetime and turns false once the object is destroyed,
    // which the end of this test uses.
    engine::Ref<engine::GameObject> panel(loader->LoadAsset<engine::GameObject*>("panel", "popup.sample"));
    ASSERT_TRUE(panel);
    // Unloading a single bundle leaves it in memory; UnloadAllAssetBundles() is what removes it.
    loader->UnloadAssetBundle("popup.sample");
    EXPECT_TRUE(loader->IsLoaded("popup.sample"));

    // A download of a loaded bundle marks the loader dirty.
    auto job = std::make_unique<AssetBundleDownloadOperation>(content.CdnUrl(), std::to_string(kLoaderRootVersion),
                                                              std::vector<std::string>{"popup.sample"}, false);
    ASSERT_TRUE(content.PumpUntil([&] { return !job->keepWaiting(); }, "the download"));
    EXPECT_TRUE(loader->IsDirty());

    // Unloading everything also clears the dirty mark, since no outdated bundle remains in memory.
    loader->UnloadAllAssetBundles();
    EXPECT_FALSE(loader->IsDirty());
    EXPECT_FALSE(loader->IsLoaded("popup.sample"));
    EXPECT_FALSE(loader->IsLoaded("sprite.asset.resource"));
    // The prototype is checked after a further frame, not directly after the unload call.
    Frames(1);
    EXPECT_FALSE(panel);  // the template's prototype went with its bundle
    // The cache files survive the unloading, so the next load needs no download.
    EXPECT_EQ(loader->LoadAsset<engine::Sprite>("frame", "popup.sample").name(), "frame");  // loads again
}

TEST_F(AssetBundleLoaderTest, TheSpriteSetterShowsThePictureWhileEnabled) {
    Initialize();
    Cache("sprite.asset.resource");
    engine::GameObject* object = engine::GameObject::Create("Icon");
    // The image has to be there for the setter to have a target. Without one, autoset() is false,
    // as the end of this test shows.
    engine::Image* image = object->AddComponent<engine::Image>();
    auto* setter = object->AddComponent<AssetBundleSpriteSetter>("sprite.asset.resource", "coin");
    EXPECT_TRUE(setter->autoset());
    // The picture arrives through an asynchronous load, so it takes some frames to show.
    Frames(3);
    EXPECT_EQ(image->sprite.name(), "coin");

    object->SetActive(false);
    EXPECT_FALSE(image->sprite);
    object->SetActive(true);
    // Activating the object starts a new load and does not put the old picture back, so the image
    // stays empty until later frames.
    EXPECT_FALSE(image->sprite);
    Frames(3);
    EXPECT_EQ(image->sprite.name(), "coin");

    // Without names, or without an image or renderer, it sets nothing itself.
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    // Both names are given here but the object has no image. The next object is the reverse, with
    // an image but no names.
    EXPECT_FALSE(bare->AddComponent<AssetBundleSpriteSetter>("sprite.asset.resource", "coin")->autoset());
    engine::GameObject* unnamed = engine::GameObject::Create("Unnamed");
    unnamed->AddComponent<engine::Image>();
    EXPECT_FALSE(unnamed->AddComponent<AssetBundleSpriteSetter>()->autoset());
}

TEST_F(AssetBundleLoaderTest, DisablingTheSpriteSetterBeforeThePictureArrivesKeepsItEmpty) {
    Initialize();
    Cache("sprite.asset.resource");
    engine::GameObject* object = engine::GameObject::Create("Icon");
    engine::Image* image = object->AddComponent<engine::Image>();
    auto* setter = object->AddComponent<AssetBundleSpriteSetter>("sprite.asset.resource", "heart");
    // Disabled before any frame has run, so the load cannot have delivered yet. A picture that
    // arrives late must not be put on the image.
    setter->SetEnabled(false);
    Frames(3);
    EXPECT_FALSE(image->sprite);
}

}  // namespace
}  // namespace tavor::test
