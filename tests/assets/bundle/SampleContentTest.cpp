// The sample content tree the build makes from resources/content, served as
// a content server and taken through the whole road: initialisation,
// the download list, the download job, and loads from the cache.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/BundleTestSupport.h"
#include "assets/bundle/cache/AssetBundleDownloadOperation.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/prefs/Configuration.h"
#include "support/TestPaths.h"

namespace tavor::test {
namespace {

// Every test here keeps its ContentServer and LoadedService as locals and hands them to
// StartLoader by reference, so both have to stay alive for as long as the loader is used.
class SampleContentTest : public BundleTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: it provides the fresh engine, and a platform set
        // before it would be lost with the old one.
        BundleTest::SetUp();
        // The sample tree holds the bundles of the phone the client runs as.
        engine::Engine::Instance().application().SetPlatform(engine::RuntimePlatform::Android);
    }
    // The loader, initialising over the served sample tree with `bundles`
    // downloadable.
    static AssetBundleLoader* StartLoader(ContentServer& content, LoadedService& service,
                                          std::vector<std::string> bundles) {
        // Routes, service finder and configuration are all in place before Initialize. That call
        // only begins the work, so the caller must pump the content server until IsInitializing
        // turns false before it looks at Initialized or the download list.
        content.ServeFolder(TAVOR_SAMPLE_CONTENT_DIR);
        AssetBundleLoader::SetServiceInfoFinder([&service] { return &service; });
        Configuration::SetCdnUrl(content.CdnUrl());
        Configuration::SetAssetBundleVersion(1);
        Configuration::SetDownloadableAssetBundles(std::move(bundles));
        AssetBundleLoader* loader = AssetBundleLoader::Inst();
        loader->Initialize();
        return loader;
    }
};

TEST_F(SampleContentTest, DownloadsEveryBundleAndLoadsFromTheCache) {
    ContentServer content;
    LoadedService service;
    AssetBundleLoader* loader =
        StartLoader(content, service, {"popup.sample", "sprite.asset.resource", "sound.effect", "text.sample"});
    ASSERT_TRUE(content.PumpUntil([&] { return !loader->IsInitializing(); }, "the loader's initialisation"));
    ASSERT_TRUE(loader->Initialized());
    // The list is optional, so it is checked for a value before it is read. The cache starts empty
    // in the throwaway folder, hence all four downloadable bundles are missing.
    auto missing = loader->BundlesToDownload();
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->size(), 4u);
    EXPECT_GT(loader->GetTotalSizeOfAssetBundles(*missing), 0u);

    // The address and the version "1" repeat what StartLoader configured, so that the job fetches
    // the same root the loader was initialised from.
    AssetBundleDownloadOperation job(Configuration::CdnUrl(), "1", *missing, false);
    ASSERT_TRUE(content.PumpUntil([&] { return !job.keepWaiting(); }, "the sample download"));
    ASSERT_EQ(job.Error(), "");
    // The optional must hold an empty list here; an optional without a value would not compare
    // equal.
    EXPECT_EQ(loader->BundlesToDownload(), std::vector<std::string>{});

    // Only the popup's bundle is named, yet the sprite and sound bundles must be loaded
    // afterwards, because loading a bundle brings in those it depends on.
    engine::GameObject* popup = loader->LoadAsset<engine::GameObject*>("PopupSample", "popup.sample");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(loader->IsLoaded("sprite.asset.resource"));  // dependencies first
    EXPECT_TRUE(loader->IsLoaded("sound.effect"));
    engine::GameObject* shown = engine::Engine::Instance().Instantiate(*popup);
    ASSERT_NE(shown, nullptr);
    // The picture sits on the popup's root object, while the title is a child. Find must also
    // reach the child "Hidden" although it is inactive.
    EXPECT_EQ(shown->GetComponent<engine::Image>()->sprite.texture().width(), 640);
    EXPECT_EQ(shown->transform().Find("Title")->gameObject().GetComponent<engine::Text>()->text, "Sample popup");
    EXPECT_FALSE(shown->transform().Find("Hidden")->gameObject().activeSelf());

    AudioClipRef click = loader->LoadAsset<AudioClipRef>("Click_1", "sound.effect");
    ASSERT_NE(click, nullptr);
    EXPECT_DOUBLE_EQ(click->length, 0.2);
    EXPECT_EQ(loader->LoadAsset<TextAsset>("notice", "text.sample").text(),
              "The sample content tree is downloaded and cached.\n");
    EXPECT_EQ(loader->LoadAsset<engine::Sprite>("icons/heart", "sprite.asset.resource").texture().height(), 64);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(SampleContentTest, TheLeagueBundlesHoldEveryBoxAndEmblemPicture) {
    ContentServer content;
    LoadedService service;
    AssetBundleLoader* loader = StartLoader(content, service, {"league.box", "league.mark"});
    ASSERT_TRUE(content.PumpUntil([&] { return !loader->IsInitializing(); }, "the loader's initialisation"));
    auto missing = loader->BundlesToDownload();
    ASSERT_TRUE(missing.has_value());
    AssetBundleDownloadOperation job(Configuration::CdnUrl(), "1", *missing, false);
    ASSERT_TRUE(content.PumpUntil([&] { return !job.keepWaiting(); }, "the league download"));
    ASSERT_EQ(job.Error(), "");
    // Grade 3, for example, asks for "League_Box3" and "league_mark3"; the two families differ in
    // letter case. EXPECT rather than ASSERT lets one run name every picture that is lacking.
    for (int grade = 1; grade <= 9; ++grade) {
        const std::string box = "League_Box" + std::to_string(grade);
        EXPECT_TRUE(loader->LoadAsset<engine::Sprite>(box, "league.box")) << box;
        const std::string mark = "league_mark" + std::to_string(grade);
        EXPECT_TRUE(loader->LoadAsset<engine::Sprite>(mark, "league.mark")) << mark;
    }
    EXPECT_TRUE(loader->LoadAsset<engine::Sprite>("league_question", "league.mark"));
    // Ten is the first grade past the range. An asset lacking from a bundle that loads gives an
    // empty sprite and, as the next line checks, no crash report.
    EXPECT_FALSE(loader->LoadAsset<engine::Sprite>("League_Box10", "league.box"));
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace tavor::test
