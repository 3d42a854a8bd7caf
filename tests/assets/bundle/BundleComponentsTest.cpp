// A bundle's materials and its templates' components, and bundles that ship
// with the client as whole bundle files among the built-in resources.
#include "assets/bundle/BundleComponents.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "assets/bundle/AssetBundle.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/BuiltInAssets.h"
#include "assets/bundle/BundleTestSupport.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace tavor::test {
namespace {

// A material with one property of each kind. Colour channels are bytes here and become 0 to 1 in
// the engine; 0.25 is exact as a float, so the test can compare it with plain equality.
BundleMaterial Body() {
    return BundleMaterial{"Tavor/Character", {{"_Color", BundleColor{255, 0, 0, 255}}}, {{"_Outline", 0.25f}},
                          {{"_MainTex", "Body", 64, 32}}};
}

// A model: an animator on the root, a renderer below it, and a component
// without a builder.
BundleTemplateNode Model(std::string animatorSettings, std::string rendererSettings) {
    // The child is finished first because the root takes a copy of it; a later change to mesh
    // would not reach the template. Both settings texts go in unparsed, so a test can pass broken
    // ones.
    BundleTemplateNode mesh{"Mesh", true, std::nullopt, std::nullopt, {}, {{"SkinnedMeshRenderer", rendererSettings}}};
    BundleTemplateNode root{"Model", true, std::nullopt, std::nullopt, {mesh}, {{"Animator", animatorSettings}}};
    return root;
}

// A plain "jump" in the triggers is short for a trigger that leads to the state of the same name.
// The object form gives the trigger, the state it starts from and its target. The exit leaves jump
// for idle without a trigger.
constexpr const char* kAnimator =
    R"({"states": [{"name": "idle", "length": 2, "loop": true}, {"name": "jump", "length": 0.5, "tag": "Air"}],
        "triggers": ["jump", {"trigger": "land", "from": "jump", "to": "idle"}],
        "exits": [{"from": "jump", "to": "idle"}]})";

// A failed write is recorded as a test failure and gives an empty string, so the caller goes on
// without reading a value that is not there.
std::string BundleBytes(const std::vector<BundleAsset>& assets) {
    auto bytes = WriteAssetBundle(AssetBundleContent{assets});
    EXPECT_TRUE(bytes) << bytes.Error().Describe();
    return bytes ? *bytes : std::string();
}

class BundleComponentsTest : public BundleTest {};

TEST_F(BundleComponentsTest, AMaterialIsMadeOnceWithItsPropertiesAndTextures) {
    AssetBundle bundle("b", AssetBundleContent{{{"Dr01_Normal_1", Body()}}});
    engine::Material m = bundle.LoadAsset<engine::Material>("Dr01_Normal_1");
    ASSERT_TRUE(m);
    EXPECT_EQ(m.name(), "Dr01_Normal_1");
    EXPECT_EQ(m.shaderName(), "Tavor/Character");
    // The stored bytes 255, 0, 0, 255 divided by 255 give 1, 0, 0, 1.
    EXPECT_EQ(m.color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(m.GetFloat("_Outline"), 0.25f);
    EXPECT_EQ(m.GetTexture("_MainTex").width(), 64);
    EXPECT_EQ(bundle.LoadAsset<engine::Material>("Dr01_Normal_1"), m) << "one material for every load";
    // An asset that is not in the bundle gives an empty material that tests false.
    EXPECT_FALSE(bundle.LoadAsset<engine::Material>("missing"));
    EXPECT_EQ(bundle.LoadAllAssets<engine::Material>().size(), 1u);
}

TEST_F(BundleComponentsTest, ATemplatesComponentsAreBuiltOnItsNodesAndCopiedWithIt) {
    // The renderer refers to its material by name, and that name is looked up in the same bundle,
    // so both assets must be packed together.
    AssetBundle bundle("character.dr01",
                       AssetBundleContent{{{"Dr01_Normal_1", Body()},
                                           {"Dr01", Model(kAnimator, R"({"materials": ["Dr01_Normal_1"]})")}}});
    engine::GameObject* proto = bundle.LoadAsset<engine::GameObject*>("Dr01");
    ASSERT_NE(proto, nullptr);
    // The bundle hands out a prototype. The test works on an instance of it, so it also proves
    // that the components and their settings survive the copy.
    engine::GameObject* model = engine::Engine::Instance().Instantiate(*proto);
    auto* animator = model->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->currentStateName(), "idle");
    animator->SetTrigger("jump");
    // The trigger is consumed when the engine runs a frame, so the state is read only after this
    // call.
    engine::Engine::Instance().Frame(0.1);
    EXPECT_EQ(animator->currentStateName(), "jump");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Air"));
    // The exit after the jump's half second.
    for (int i = 0; i < 6; ++i) engine::Engine::Instance().Frame(0.1);
    // Six frames of 0.1 s go past the jump's length of 0.5 s, so the exit has been taken without
    // another trigger.
    EXPECT_EQ(animator->currentStateName(), "idle");

    engine::Transform* mesh = model->transform().Find("Mesh");
    ASSERT_NE(mesh, nullptr);
    auto* renderer = mesh->gameObject().GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->materials.size(), 1u);
    // The copied renderer must hold the very material that the bundle gives to other callers, not
    // one made separately for the template.
    EXPECT_EQ(renderer->materials[0], bundle.LoadAsset<engine::Material>("Dr01_Normal_1"));
    // A refused or unknown component is logged as an error containing this word, so zero means
    // that both were built.
    EXPECT_EQ(LoggedErrors("component"), 0);
}

// Settings for the two components of Model(), of which one is broken, and a part of the error text
// that must be logged.
struct BadSettings {
    const char* id;
    std::string animator;
    std::string renderer;
    std::string logged;
    friend void PrintTo(const BadSettings& row, std::ostream* os) { *os << row.id; }
};

// BundleTest is already a test fixture, so the parameter comes in through the interface class;
// TestWithParam would bring in the test base class a second time.
class BundleComponentRefusal : public BundleTest, public ::testing::WithParamInterface<BadSettings> {};

TEST_P(BundleComponentRefusal, IsLeftOutAndLoggedWithItsPlace) {
    AssetBundle bundle("models", AssetBundleContent{{{"m", Body()}, {"T", Model(GetParam().animator, GetParam().renderer)}}});
    engine::GameObject* proto = bundle.LoadAsset<engine::GameObject*>("T");
    ASSERT_NE(proto, nullptr) << "the template is made without the refused component";
    // Exactly one line: a refused component must not go unnoticed or be logged again for the same
    // load.
    EXPECT_EQ(LoggedErrors(GetParam().logged), 1) << GetParam().logged;
}

// The expected texts fix how a place is written: bundle, template, node path from the root,
// component, then the index in the settings. In RendererNamesAMissingMaterial "m" exists and
// "gone" does not, so the error points at materials[1] on node Model/Mesh.
INSTANTIATE_TEST_SUITE_P(
    Cases, BundleComponentRefusal,
    ::testing::Values(
        BadSettings{"AnimatorNotJson", "{states", R"({"materials": []})",
                    "bundle models, template T, node Model, component Animator: the settings are not a JSON object"},
        BadSettings{"AnimatorWithoutStates", R"({"states": []})", R"({"materials": []})",
                    "component Animator: \"states\" is not a list of at least one entry"},
        BadSettings{"TriggerToAMissingState", R"({"states": [{"name": "idle"}], "triggers": ["jump"]})",
                    R"({"materials": []})", "triggers[0] names no state \"jump\""},
        BadSettings{"StateWithoutLength", R"({"states": [{"name": "idle", "length": 0}]})", R"({"materials": []})",
                    "states[0] \"length\" is not above 0"},
        BadSettings{"RendererNamesAMissingMaterial", kAnimator, R"({"materials": ["m", "gone"]})",
                    "node Model/Mesh, component SkinnedMeshRenderer: materials[1] names no material of the bundle"},
        BadSettings{"UnknownMember", kAnimator, R"({"materials": [], "shadows": true})",
                    "the renderer has the unknown member \"shadows\""}),
    [](const ::testing::TestParamInfo<BadSettings>& info) { return std::string(info.param.id); });

TEST_F(BundleComponentsTest, AComponentTypeWithoutABuilderIsLoggedAndARegisteredOneIsUsed) {
    BundleTemplateNode root{"Root", true, std::nullopt, std::nullopt, {}, {{"Sparkle", R"({"rate": 3})"}}};
    AssetBundle first("fx", AssetBundleContent{{{"T", root}}});
    // An unknown component type costs only that component; the template itself is still made.
    ASSERT_NE(first.LoadAsset<engine::GameObject*>("T"), nullptr);
    EXPECT_EQ(LoggedErrors("bundle fx, template T, node Root, component Sparkle: no builder for this type"), 1);

    std::vector<std::string> seen;
    // The builder gets the node, the settings exactly as stored and the bundle, from which it
    // could load further assets. It returns an empty optional when it has nothing to refuse.
    RegisterBundleComponent("Sparkle", [&](engine::GameObject& node, std::string_view settings, AssetBundle& b) {
        seen.push_back(node.name() + " " + std::string(settings) + " " + b.name());
        return std::optional<std::string>();
    });
    // A second bundle object is needed so that the template is built after the registration.
    AssetBundle second("fx", AssetBundleContent{{{"T", root}}});
    ASSERT_NE(second.LoadAsset<engine::GameObject*>("T"), nullptr);
    // A single entry shows that the builder ran once, on the node that carries the component.
    EXPECT_EQ(seen, std::vector<std::string>{R"(Root {"rate": 3} fx)"});
    // The builder holds a reference to the local seen, so it must be unregistered before the test
    // ends; a later call would write to a dead vector.
    RegisterBundleComponent("Sparkle", nullptr);
}

TEST_F(BundleComponentsTest, ABundleFileAmongTheBuiltInResourcesShipsItsAssets) {
    engine::Resources& resources = engine::Engine::Instance().resources();
    // The first resource lists the built-in bundles, one name per line. The second lies under that
    // path and holds the whole bundle as bytes.
    resources.AddText("BuiltInAssetBundles", "character.dr01\n");
    resources.AddText("BuiltInAssetBundles/character.dr01",
                      BundleBytes({{"Dr01_Normal_1", Body()}, {"Dr01", Model(kAnimator, R"({"materials": []})")}}));
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    ASSERT_TRUE(loader->IsBuiltInAssetBundle("character.dr01"));
    EXPECT_EQ(loader->LoadAsset<engine::Material>("Dr01_Normal_1", "character.dr01").shaderName(), "Tavor/Character");
    engine::GameObject* proto = loader->LoadAsset<engine::GameObject*>("Dr01", "character.dr01");
    ASSERT_NE(proto, nullptr);
    EXPECT_NE(proto->GetComponent<engine::Animator>(), nullptr);
    EXPECT_EQ(LoadAllBuiltInAssets<engine::Material>("character.dr01").size(), 1u);
    // A resource of the asset's own path comes first.
    resources.AddAsset("BuiltInAssetBundles/character.dr01/Dr01_Normal_1", engine::Material::Create("Own"));
    // The bundle file still holds a material of this name with the shader "Tavor/Character", so
    // "Own" can only come from the separate resource.
    EXPECT_EQ(loader->LoadAsset<engine::Material>("Dr01_Normal_1", "character.dr01").shaderName(), "Own");

    // A new file is read again; one that does not read gives nothing, once logged.
    resources.AddText("BuiltInAssetBundles/character.dr01", BundleBytes({{"Dr01_Rare_1", Body()}}));
    EXPECT_TRUE(loader->LoadAsset<engine::Material>("Dr01_Rare_1", "character.dr01"));
    // Dr01 was in the first file but not in the new one, so nothing may be kept from the earlier
    // read.
    EXPECT_EQ(loader->LoadAsset<engine::GameObject*>("Dr01", "character.dr01"), nullptr);
    resources.AddText("BuiltInAssetBundles/character.dr01", "TVBN\x01");
    EXPECT_FALSE(loader->LoadAsset<engine::Material>("Dr01_Rare_1", "character.dr01"));
    // This asks for a name with no resource of its own. Dr01_Normal_1 would still be found through
    // its separate resource and would not reach the broken file.
    EXPECT_FALSE(loader->LoadAsset<engine::Material>("Dr01_Normal_2", "character.dr01"));
    // Two loads hit the unreadable file, but its error is logged once.
    EXPECT_EQ(LoggedErrors("built-in bundle character.dr01: "), 1);
}

}  // namespace
}  // namespace tavor::test
