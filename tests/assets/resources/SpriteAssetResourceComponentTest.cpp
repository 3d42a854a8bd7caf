// The assistants' picture object built from its bundle template: each
// array takes the bundle's sprites by name in code order, null leaves a
// hole, and bad settings leave the component out with the reason logged.
#include "assets/resources/SpriteAssetResourceComponent.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "assets/bundle/AssetBundle.h"
#include "assets/bundle/BundleTestSupport.h"
#include "assets/resources/SpriteResource.h"

namespace tavor::test {
namespace {

// Builds a template of a single node whose component entry carries the settings as raw text.
// Nothing parses them here, so a test can pass broken JSON and see how the loader takes it.
BundleTemplateNode Holder(std::string settings) {
    return BundleTemplateNode{"SpriteAssetResource", true, std::nullopt, std::nullopt, {},
                              {{"SpriteAssetResource", std::move(settings)}}};
}

// Puts the sprites and the template in one bundle, because the settings name sprites of that same
// bundle. The sizes all differ, so a test can tell from a width or height which sprite was taken.
AssetBundleContent Content(std::string settings) {
    return AssetBundleContent{{{"assistants/Sub01", BundleSprite{320, 480}},
                               {"assistants/Sub03", BundleSprite{300, 400}},
                               {"thumbs/Sub01", BundleSprite{64, 64}},
                               {"SpriteAssetResource", Holder(std::move(settings))}}};
}

class SpriteAssetResourceComponentTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        // Registration comes before a test loads its template, so the component's name in the
        // template is known by then.
        RegisterSpriteAssetResourceComponent();
    }
};

TEST_F(SpriteAssetResourceComponentTest, TheArraysTakeTheBundlesSpritesInCodeOrderWithHoles) {
    AssetBundle bundle("sprite.asset.resource",
                       Content(R"({"subCharacterNormal": ["assistants/Sub01", null, "assistants/Sub03"],
                                   "subCharacterProfileThumbnail": ["thumbs/Sub01"]})"));
    engine::GameObject* proto = bundle.LoadAsset<engine::GameObject*>("SpriteAssetResource");
    ASSERT_NE(proto, nullptr);
    const auto* resource = proto->GetComponent<SpriteAssetResource>();
    ASSERT_NE(resource, nullptr);
    // The first assistant code picks index 0. Width 320 belongs to assistants/Sub01 alone; the
    // thumbnail of the same character is 64 wide.
    EXPECT_EQ(SpriteAssetResource::Pick(resource->subCharacterNormal, proto::CHARACTER_CODE_SUB_01).rect().width, 320);
    // The null keeps its place in the array. If it were skipped, Sub03 would move down to index 1
    // and be answered for the second code.
    EXPECT_FALSE(SpriteAssetResource::Pick(resource->subCharacterNormal, proto::CHARACTER_CODE_SUB_02));
    EXPECT_EQ(SpriteAssetResource::Pick(resource->subCharacterNormal, proto::CHARACTER_CODE_SUB_03).rect().height, 400);
    EXPECT_EQ(resource->subCharacterProfileThumbnail.size(), 1u);
    // An array that the settings leave out stays empty, and neither that nor the null above counts
    // as an error.
    EXPECT_TRUE(resource->subCharacterDisableThumbnail.empty());
    EXPECT_EQ(LoggedErrors("component"), 0);
}

// One row of bad settings with the message they must cause. The id becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct Refusal {
    const char* id;
    std::string settings;
    std::string logged;
    // GoogleTest finds this by its name and prints the id instead of the whole row.
    friend void PrintTo(const Refusal& row, std::ostream* os) { *os << row.id; }
};

class SpriteAssetResourceRefusal : public SpriteAssetResourceComponentTest,
                                   public ::testing::WithParamInterface<Refusal> {};

TEST_P(SpriteAssetResourceRefusal, LeavesTheComponentOutAndLogsWhy) {
    AssetBundle bundle("sprite.asset.resource", Content(GetParam().settings));
    engine::GameObject* proto = bundle.LoadAsset<engine::GameObject*>("SpriteAssetResource");
    // The object itself still loads; bad settings cost it only the component. The assertion also
    // guards the call through the pointer that follows.
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(proto->GetComponent<SpriteAssetResource>(), nullptr);
    // Exactly one match is required, so a refusal that is logged twice fails as well.
    EXPECT_EQ(LoggedErrors(GetParam().logged), 1) << GetParam().logged;
}

// The number in a message is the position in the list. In MissingSprite the name at 0 resolves and
// the one at 1 does not, so the message has to say [1], and the good first entry does not save the
// component.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteAssetResourceRefusal,
    ::testing::Values(Refusal{"NotJson", "[", "the settings are not a JSON object"},
                      Refusal{"MissingSprite", R"({"subCharacterNormal": ["assistants/Sub01", "assistants/Sub09"]})",
                              "subCharacterNormal[1] names no sprite of the bundle: \"assistants/Sub09\""},
                      Refusal{"NotAName", R"({"subCharacterNormal": [7]})", "subCharacterNormal[0] is not a sprite name"},
                      Refusal{"NotAList", R"({"subCharacterNormal": "assistants/Sub01"})",
                              "\"subCharacterNormal\" is not a list"},
                      Refusal{"UnknownMember", R"({"subCharacterRare": []})", "unknown member \"subCharacterRare\""}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace tavor::test
