// The character content's bundle components: a model's skin and a skill
// background's colour selector, built from a bundle's template.
#include "skills/characters/CharacterBundleComponents.h"

#include <gtest/gtest.h>

#include <string>

#include "CharacterFixture.h"
#include "assets/bundle/AssetBundle.h"
#include "assets/bundle/format/AssetBundleFile.h"
#include "engine/ui/Image.h"
#include "ui/widgets/icons/ImageSelector.h"

namespace tavor::test {
namespace {

// Runs on the shared character fixture with the bundle component types registered, so that a
// bundle's template may name them.
class CharacterBundleComponentsTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        // Done after the base SetUp, which resets the engine, and before a test builds its bundle.
        RegisterCharacterBundleComponents();
    }
    // Counts the logged errors whose text contains the given part. Entries of other kinds are
    // passed over, and the count covers everything since the log was last cleared.
    static int LoggedErrors(const std::string& part) {
        int n = 0;
        for (const auto& e : engine::Debug::Entries()) {
            n += e.kind == engine::LogKind::Error && e.text.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    // Builds one template node and leaves its two optional members unset. Children and components
    // default to none, and a node is active unless told otherwise.
    static BundleTemplateNode Node(std::string name, std::vector<BundleTemplateNode> children = {},
                                   std::vector<BundleComponent> components = {}, bool active = true) {
        return BundleTemplateNode{std::move(name), active, std::nullopt, std::nullopt, std::move(children),
                                  std::move(components)};
    }
};

TEST_F(CharacterBundleComponentsTest, ASkinNamesItsRenderersAndPartsByPath) {
    // Paths in the settings are relative to the root, and the empty path names the root itself,
    // which is why the renderer is listed there. "Rare" starts inactive so that its later
    // activation can only come from Init.
    BundleTemplateNode root = Node(
        "Dr01", {Node("Normal"), Node("Rare", {}, {}, false), Node("Stage"), Node("Multi")},
        {{"SkinnedMeshRenderer", R"({"materials": []})"},
         {"Pux3DModelSkin",
          R"({"meshRenderers": [""], "parts": [["Normal"], ["Rare"]], "stageParts": ["Stage"], "multiParts": ["Multi"]})"}});
    AssetBundle bundle("character.dr01", AssetBundleContent{{{"Dr01", root}}});
    engine::GameObject* proto = bundle.LoadAsset<engine::GameObject*>("Dr01");
    ASSERT_NE(proto, nullptr);
    engine::GameObject* model = engine().Instantiate(*proto);
    auto* skin = model->GetComponent<Pux3DModelSkin>();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->meshRenderers.size(), 1u);
    EXPECT_EQ(&skin->meshRenderers[0]->gameObject(), model) << "re-pointed at the copy";
    ASSERT_EQ(skin->parts.size(), 2u);
    // Parts keep the order of the settings: index 1 is the list holding "Rare". The reference must
    // lead to the copy's child, not to the prototype's.
    EXPECT_EQ(skin->parts[1].obj.at(0).Get(), &model->transform().Find("Rare")->gameObject());
    EXPECT_EQ(skin->multiParts.at(0).Get(), &model->transform().Find("Multi")->gameObject());
    // Before this call "Normal" is active and "Rare" is not, so both checks below need a change
    // that Init makes.
    skin->Init(proto::CHARACTER_CODE_DR_01, proto::COSTUME_TYPE_RARE);
    EXPECT_FALSE(model->transform().Find("Normal")->gameObject().activeSelf());
    EXPECT_TRUE(model->transform().Find("Rare")->gameObject().activeSelf());
}

// A refused setting costs only its component: the object itself still loads, and exactly one error
// tells what was wrong.
TEST_F(CharacterBundleComponentsTest, RefusedSettingsLeaveTheComponentOutAndNameTheProblem) {
    struct Row {
        const char* type;
        const char* settings;
        const char* problem;
    };
    // The first two rows fail differently: "Nowhere" matches no node, while the empty path finds
    // the root, which carries no skinned mesh renderer here. In the fourth row the problem text
    // includes the index of the bad colour, 0.
    const Row rows[] = {
        {"Pux3DModelSkin", R"({"meshRenderers": ["Nowhere"]})", "names no node"},
        {"Pux3DModelSkin", R"({"meshRenderers": [""]})", "has no skinned mesh renderer"},
        {"Pux3DModelSkin", R"({"shape": 1})", "unknown member"},
        {"ImageSelector", R"({"colors": ["red"]})", "colors[0]"},
        {"ImageSelector", R"({"target": "Missing"})", "names no node"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.settings);
        // Two rows expect "names no node". Without clearing, the last row would also count the
        // first row's error and get 2.
        engine::Debug::Clear();
        AssetBundle bundle("character.dr01", AssetBundleContent{{{"T", Node("T", {}, {{r.type, r.settings}})}}});
        engine::GameObject* proto = bundle.LoadAsset<engine::GameObject*>("T");
        ASSERT_NE(proto, nullptr);
        EXPECT_EQ(proto->GetComponent<Pux3DModelSkin>(), nullptr);
        EXPECT_EQ(proto->GetComponent<ImageSelector>(), nullptr);
        EXPECT_EQ(LoggedErrors(r.problem), 1);
    }
}

TEST_F(CharacterBundleComponentsTest, AColourSelectorTargetsItsImageInTheCopy) {
    BundleTemplateNode root =
        Node("EF_Skill_A_BG_Dr01", {Node("Background")},
             {{"ImageSelector", R"({"colors": ["#FF0000", "#00FF0080"], "target": "Background"})"}});
    AssetBundle bundle("character.dr01", AssetBundleContent{{{"EF_Skill_A_BG_Dr01", root}}});
    engine::GameObject* proto = bundle.LoadAsset<engine::GameObject*>("EF_Skill_A_BG_Dr01");
    ASSERT_NE(proto, nullptr);
    engine::GameObject* made = engine().Instantiate(*proto);
    auto* selector = made->GetComponent<ImageSelector>();
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->colors.size(), 2u);
    // The last two hex digits are alpha: 80 is 128 of 255, about 0.5.
    EXPECT_EQ(selector->colors[1], engine::Color(0, 1, 0, 128.0f / 255.0f));
    // The template lists no image on "Background", yet one must be there after loading, and the
    // selector must point at the copy's.
    engine::Image* target = made->transform().Find("Background")->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(selector->targetImage.Get(), target);
}

}  // namespace
}  // namespace tavor::test
