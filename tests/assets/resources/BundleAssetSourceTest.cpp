// The asset source served by the asset-bundle loader: lookups and the sound
// manager load by key from real bundles of the sample content tree,
// downloaded from the loopback content server into the cache; the
// built-in-only source of a client without content; and the running
// client's source, which follows the loader's initialisation.
#include "assets/resources/BundleAssetSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/BundleTestSupport.h"
#include "assets/bundle/cache/AssetBundleDownloadOperation.h"
#include "assets/resources/SpriteResource.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundManager.h"
#include "assets/sound/SoundPanel.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "foundation/prefs/Configuration.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "support/TestPaths.h"

namespace tavor::test {
namespace {

class BundleAssetSourceTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        // The sample tree holds the bundles of the phone the client runs as.
        engine::Engine::Instance().application().SetPlatform(engine::RuntimePlatform::Android);
        platform::SetPreferences(std::make_shared<platform::MemoryPreferenceStore>());
        AudioClipTable::ResetForTests();
    }
    void TearDown() override {
        SetAssets(nullptr);
        AudioClipTable::ResetForTests();
        platform::SetPreferences(nullptr);
        BundleTest::TearDown();
    }

    // Initialises the loader against the sample content tree and downloads
    // `bundles` into the cache.
    AssetBundleLoader* DownloadSample(ContentServer& content, const std::vector<std::string>& bundles) {
        content.ServeFolder(TAVOR_SAMPLE_CONTENT_DIR);
        AssetBundleLoader::SetServiceInfoFinder([this] { return &service; });
        Configuration::SetCdnUrl(content.CdnUrl());
        Configuration::SetAssetBundleVersion(1);
        Configuration::SetDownloadableAssetBundles(bundles);
        AssetBundleLoader* loader = AssetBundleLoader::Inst();
        loader->Initialize();
        EXPECT_TRUE(content.PumpUntil([&] { return !loader->IsInitializing(); }, "the loader's initialisation"));
        EXPECT_TRUE(loader->Initialized());
        AssetBundleDownloadOperation job(Configuration::CdnUrl(), "1", bundles, false);
        EXPECT_TRUE(content.PumpUntil([&] { return !job.keepWaiting(); }, "the sample download"));
        EXPECT_EQ(job.Error(), "");
        return loader;
    }
    // The built-in bundle "sound.builtin" (the built-in list as `list`
    // gives it) with its clip "Tap".
    std::shared_ptr<const engine::AudioClip> AddBuiltInTap(std::string list) {
        auto& resources = engine::Engine::Instance().resources();
        resources.AddText(AssetBundleLoader::BUILTIN_ASSETBUNDLE, std::move(list));
        auto clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"Tap", 0.1});
        resources.AddAsset(BuiltInAssetPath("sound.builtin", "Tap"), clip);
        return clip;
    }
    void SetTable(std::string json) {
        engine::Engine::Instance().resources().AddText(std::string(AudioClipTable::kResourceName), std::move(json));
    }

    LoadedService service;
};

TEST_F(BundleAssetSourceTest, LookupsAndSoundsLoadByKeyFromDownloadedBundles) {
    ContentServer content;
    AssetBundleLoader* loader = DownloadSample(content, {"character.dr01", "sound.effect"});
    ASSERT_TRUE(loader->Initialized());
    SetAssets(std::make_shared<BundleAssetSource>(BundleAssetSource::Mode::Loader));
    EXPECT_TRUE(Assets().IsCached("character.dr01"));
    EXPECT_FALSE(Assets().IsCached("character.dr02"));

    // A character card through the sprite lookup.
    auto* sprites = engine::Engine::Instance().CreateObject("SpriteResource")->AddComponent<SpriteResource>();
    std::vector<engine::Sprite> answers;
    sprites->GetCharacterNormal(1, [&](engine::Sprite s) { answers.push_back(s); });
    ASSERT_TRUE(content.PumpUntil([&] { return !answers.empty(); }, "the card lookup"));
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0].name(), "Dr01_Card");
    EXPECT_EQ(answers[0].texture().width(), 256);
    EXPECT_EQ(answers[0].texture().height(), 360);
    EXPECT_TRUE(loader->IsLoaded("character.dr01"));

    // A click sound through the sound manager, with a table naming the bundle.
    SetTable(R"({"SOUND_COMMON.Click_1": {"clipName": "Click_1", "bundleName": "sound.effect", "volume": 0.5}})");
    SoundPanel::RegisterTemplate(engine::Engine::Instance().resources(), 2);
    SoundManager* manager = SoundManager::Inst();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->soundPanel(), nullptr);
    manager->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    engine::AudioSource* effect = manager->soundPanel()->_effectControls.at(1)->audioSource();
    ASSERT_TRUE(content.PumpUntil([&] { return !effect->plays().empty(); }, "the click sound"));
    EXPECT_EQ(effect->plays()[0].clip, "Click_1");
    EXPECT_DOUBLE_EQ(effect->plays()[0].clipLength, 0.2);
    EXPECT_TRUE(manager->IsPlaying(SOUND_COMMON::Click_1));
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(BundleAssetSourceTest, AMissingBundleOrAssetEndsTheRequestWithNone) {
    ContentServer content;
    DownloadSample(content, {"sound.effect"});
    SetAssets(std::make_shared<BundleAssetSource>(BundleAssetSource::Mode::Loader));

    auto clip = Assets().LoadAssetAsync(AssetKind::AudioClip, "Click_1", "sound.effect");
    auto lacking = Assets().LoadAssetAsync(AssetKind::AudioClip, "NoSuchClip", "sound.effect");
    auto uncached = Assets().LoadAssetAsync(AssetKind::Sprite, "Dr02_Card", "character.dr02");
    ASSERT_TRUE(content.PumpUntil(
        [&] { return !clip->KeepWaiting() && !lacking->KeepWaiting() && !uncached->KeepWaiting(); }, "the requests"));
    ASSERT_NE(clip->AssetAs<AudioClipRef>(), nullptr);
    EXPECT_EQ(clip->AssetAs<AudioClipRef>()->name, "Click_1");
    EXPECT_EQ(clip->Error(), "");
    // The bundle lacks it: none, without an error (callers decide).
    EXPECT_EQ(lacking->AssetAs<AudioClipRef>(), nullptr);
    EXPECT_EQ(lacking->Error(), "");
    EXPECT_FALSE(uncached->AssetAs<engine::Sprite>());
    EXPECT_EQ(uncached->Error(), "Failed to load AssetBundle.(BundleName: character.dr02, AssetName: Dr02_Card)");
    // A sprite asked for as a template is of another kind: none.
    auto wrongKind = Assets().LoadAssetAsync(AssetKind::Template, "Click_1", "sound.effect");
    ASSERT_TRUE(content.PumpUntil([&] { return !wrongKind->KeepWaiting(); }, "the template request"));
    EXPECT_EQ(wrongKind->Asset().index(), 0u);
}

TEST_F(BundleAssetSourceTest, WithoutContentOnlyBuiltInBundlesAnswer) {
    const auto clip = AddBuiltInTap("sound.builtin\r\n");
    SetAssets(std::make_shared<BundleAssetSource>(BundleAssetSource::Mode::BuiltInOnly));
    EXPECT_TRUE(Assets().IsCached("sound.builtin"));
    EXPECT_FALSE(Assets().IsCached("sound.effect"));

    auto builtIn = Assets().LoadAssetAsync(AssetKind::AudioClip, "Tap", "sound.builtin");
    auto downloadable = Assets().LoadAssetAsync(AssetKind::AudioClip, "Click_1", "sound.effect");
    auto invalid = Assets().LoadAssetAsync(AssetKind::AudioClip, "Tap", "../sound.builtin");
    // The loader is not initialised: the built-in clip still comes, a frame later.
    EXPECT_TRUE(builtIn->KeepWaiting());
    EXPECT_FALSE(downloadable->KeepWaiting());
    EXPECT_FALSE(invalid->KeepWaiting());
    engine::Engine::Instance().Frame(1.0 / 60.0);
    EXPECT_FALSE(builtIn->KeepWaiting());
    EXPECT_EQ(builtIn->AssetAs<AudioClipRef>(), clip);
    EXPECT_EQ(builtIn->Error(), "");
    EXPECT_EQ(downloadable->Error(), "Failed to load AssetBundle.(BundleName: sound.effect, AssetName: Click_1)");
    EXPECT_EQ(downloadable->AssetAs<AudioClipRef>(), nullptr);
    EXPECT_FALSE(invalid->Error().empty());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].code, 10);
}

// Before the loader starts only built-in bundles answer; while it
// initialises a downloadable bundle's request waits (a built-in one does
// not); once it is initialised the request loads from the cache.
TEST_F(BundleAssetSourceTest, TheClientsSourceFollowsTheLoader) {
    const auto tap = AddBuiltInTap("sound.builtin\n");
    SetAssets(std::make_shared<BundleAssetSource>(BundleAssetSource::Mode::FollowLoader));

    auto early = Assets().LoadAssetAsync(AssetKind::AudioClip, "Click_1", "sound.effect");
    EXPECT_FALSE(early->KeepWaiting());
    EXPECT_EQ(early->Error(), "Failed to load AssetBundle.(BundleName: sound.effect, AssetName: Click_1)");
    EXPECT_TRUE(Assets().IsCached("sound.builtin"));
    EXPECT_FALSE(Assets().IsCached("sound.effect"));

    ContentServer content;
    content.ServeFolder(TAVOR_SAMPLE_CONTENT_DIR);
    AssetBundleLoader::SetServiceInfoFinder([this] { return &service; });
    Configuration::SetCdnUrl(content.CdnUrl());
    Configuration::SetAssetBundleVersion(1);
    Configuration::SetDownloadableAssetBundles(std::vector<std::string>{"sound.effect"});
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    loader->Initialize();
    ASSERT_TRUE(loader->IsInitializing());
    auto waiting = Assets().LoadAssetAsync(AssetKind::AudioClip, "Click_1", "sound.effect");
    auto builtIn = Assets().LoadAssetAsync(AssetKind::AudioClip, "Tap", "sound.builtin");
    EXPECT_TRUE(waiting->KeepWaiting());
    EXPECT_TRUE(builtIn->KeepWaiting());
    engine::Engine::Instance().Frame(1.0 / 60.0);
    EXPECT_FALSE(builtIn->KeepWaiting());
    EXPECT_EQ(builtIn->AssetAs<AudioClipRef>(), tap);

    ASSERT_TRUE(content.PumpUntil([&] { return !loader->IsInitializing(); }, "the loader's initialisation"));
    ASSERT_TRUE(loader->Initialized());
    EXPECT_FALSE(waiting->IsDone());
    AssetBundleDownloadOperation job(Configuration::CdnUrl(), "1", std::vector<std::string>{"sound.effect"}, false);
    ASSERT_TRUE(content.PumpUntil([&] { return !job.keepWaiting(); }, "the download"));
    ASSERT_EQ(job.Error(), "");
    EXPECT_TRUE(Assets().IsCached("sound.effect"));
    ASSERT_TRUE(content.PumpUntil([&] { return !waiting->KeepWaiting(); }, "the waiting request"));
    ASSERT_NE(waiting->AssetAs<AudioClipRef>(), nullptr);
    EXPECT_EQ(waiting->AssetAs<AudioClipRef>()->name, "Click_1");
    EXPECT_EQ(waiting->Error(), "");
    // Only the request before the loader started was reported.
    EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
}  // namespace tavor::test
