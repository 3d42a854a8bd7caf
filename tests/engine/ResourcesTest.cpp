#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/ui/Image.h"

namespace tavor::engine::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(EngineTest, TextResourcesByName) {
    Resources& r = engine().resources();
    EXPECT_FALSE(r.LoadText("TavorSettings").has_value());
    r.AddText("TavorSettings", R"({"managementServer":"x"})");
    EXPECT_EQ(r.LoadText("TavorSettings"), R"({"managementServer":"x"})");
}

TEST_F(EngineTest, LoadTextFolderRegistersFilesWithoutExtension) {
    const fs::path dir = fs::temp_directory_path() / ("engineb_res_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir / "texts");
    std::ofstream(dir / "TavorSettings.json") << "{\"a\":1}";
    std::ofstream(dir / "texts" / "en.txt") << "hello";
    std::ofstream(dir / ".hidden") << "no";

    Resources& r = engine().resources();
    EXPECT_EQ(r.LoadTextFolder(dir), std::optional<std::size_t>(2));
    EXPECT_EQ(r.LoadText("TavorSettings"), "{\"a\":1}");
    EXPECT_EQ(r.LoadText("texts/en"), "hello");
    EXPECT_FALSE(r.LoadText(".hidden").has_value());
    fs::remove_all(dir);

    EXPECT_FALSE(r.LoadTextFolder(dir).has_value());
    EXPECT_TRUE(LoggedError("not a readable folder"));
}

TEST_F(EngineTest, TemplatesByFactoryOrPrototypeAreInstantiatedUnderTheParent) {
    Resources& r = engine().resources();
    GameObject& proto = r.CreatePrototype("Star");
    proto.AddComponent<Image>()->sprite = Sprite::Create("star");
    GameObject::Create("Glow", &proto.transform());
    EXPECT_EQ(proto.scene(), nullptr);
    EXPECT_FALSE(proto.activeInHierarchy());
    EXPECT_EQ(engine().FindObjectOfType<Image>(), nullptr);  // the store is no scene

    r.RegisterTemplate("Box", [](Transform* parent) { return GameObject::Create("Box", parent); });
    GameObject* holder = GameObject::Create("Holder");

    GameObject* star = r.Instantiate("Star", &holder->transform());
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->transform().parent(), &holder->transform());
    EXPECT_TRUE(star->activeInHierarchy());
    EXPECT_EQ(star->GetComponent<Image>()->sprite.name(), "star");
    EXPECT_NE(star->transform().Find("Glow"), nullptr);
    EXPECT_EQ(engine().FindObjectOfType<Image>(), star->GetComponent<Image>());

    GameObject* box = r.Instantiate("Box", &holder->transform());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->transform().parent(), &holder->transform());

    EXPECT_EQ(r.Instantiate("Missing"), nullptr);
    EXPECT_TRUE(LoggedError("no template named 'Missing'"));
}

TEST_F(EngineTest, DetachedPrototypesAreCopiedButNotFoundByName) {
    Resources& r = engine().resources();
    GameObject& proto = r.CreateDetachedPrototype("Panel");
    GameObject::Create("Title", &proto.transform())->SetActive(false);
    Ref<GameObject> kept(&proto);
    EXPECT_EQ(proto.scene(), nullptr);
    EXPECT_EQ(r.Load("Panel"), nullptr);
    EXPECT_FALSE(r.HasTemplate("Panel"));

    GameObject* copy = engine().Instantiate(proto);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Panel(Clone)");
    Transform* title = copy->transform().Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->gameObject().activeSelf());

    engine().DestroyImmediate(&proto);
    EXPECT_FALSE(kept);
    EXPECT_NE(copy->transform().Find("Title"), nullptr);  // copies stay
}

TEST_F(EngineTest, AssetsByKindIncludingSoundClips) {
    Resources& r = engine().resources();
    auto clip = std::make_shared<const AudioClip>(AudioClip{"Click_1", 0.25});
    r.AddAsset("Sound/Click_1", clip);
    r.AddAsset("Sprites/heart", Sprite::Create("heart"));

    EXPECT_EQ(r.LoadAsset<Resources::AudioClipRef>("Sound/Click_1"), clip);
    EXPECT_EQ(r.LoadAsset<Resources::AudioClipRef>("Sprites/heart"), nullptr);  // another kind
    EXPECT_FALSE(r.LoadAsset<Sprite>("Sound/Click_1"));
    EXPECT_EQ(r.LoadAsset<Sprite>("Sprites/heart").name(), "heart");
}

TEST_F(EngineTest, NamesUnderAFolderListEveryKindOnceInOrder) {
    Resources& r = engine().resources();
    r.AddText("Pack/b/readme", "text");
    r.AddAsset("Pack/b/icon", Sprite::Create("icon"));
    r.AddAsset("Pack/b/deep/clip", std::make_shared<const AudioClip>(AudioClip{"clip", 1.0}));
    r.CreatePrototype("Pack/b/Box");
    r.RegisterTemplate("Pack/b/Box", [](Transform* parent) { return GameObject::Create("Box", parent); });
    r.AddText("Pack/b", "the folder's own name is not below it");
    r.AddText("Pack/bc/other", "a sibling that shares the prefix");
    r.AddText("Other/b/x", "elsewhere");

    EXPECT_EQ(r.NamesUnder("Pack/b"),
              (std::vector<std::string>{"Pack/b/Box", "Pack/b/deep/clip", "Pack/b/icon", "Pack/b/readme"}));
    EXPECT_TRUE(r.NamesUnder("Missing").empty());
}

}  // namespace
}  // namespace tavor::engine::testing
