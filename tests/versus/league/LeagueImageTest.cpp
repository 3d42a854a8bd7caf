// The emblem and the box picture over built-in bundles: what each value
// loads, what disables the image, and a load cut short being asked again.
#include <gtest/gtest.h>

#include <string>

#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/BuiltInAssets.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "versus/league/LeagueBox.h"
#include "versus/league/LeagueEmblem.h"

namespace tavor::test {
namespace {

// Lists two built-in bundles, nine boxes and nine marks plus the question mark, so real loads can
// succeed or fail without any download.
class LeagueImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        auto& resources = engine::Engine::Instance().resources();
        // One bundle name per line. Bundles and pictures are registered before the loader is
        // created at the end of SetUp.
        ListBuiltInBundles(resources, "league.box\nleague.mark\n");
        for (int g = 1; g <= 9; ++g) {
            const std::string box = "League_Box" + std::to_string(g);
            resources.AddAsset(BuiltInAssetPath("league.box", box), engine::Sprite::Create(box));
            const std::string mark = "league_mark" + std::to_string(g);
            resources.AddAsset(BuiltInAssetPath("league.mark", mark), engine::Sprite::Create(mark));
        }
        resources.AddAsset(BuiltInAssetPath("league.mark", "league_question"), engine::Sprite::Create("league_question"));
        AssetBundleLoader::Inst();
    }

    // The image is added before the view, because the view works on the Image of its own object.
    // The image pointer is handed back so that tests can inspect it.
    template <class T>
    T* Make(const char* name, engine::Image** image) {
        engine::GameObject* object = engine::Engine::Instance().CreateObject(name);
        *image = object->AddComponent<engine::Image>();
        return object->AddComponent<T>();
    }

    static void Frames(int n) { engine::Engine::Instance().RunFrames(n, 1.0 / 60.0); }
};

// These are static name rules, so no engine is needed. Paths are lower-cased and slashes become
// dots. The mark's asset name is lower-cased while the box keeps its capitals, and None or Max
// give an empty name.
TEST(LeagueEmblemNames, BundleAndAssetNamesFollowTheMemberAndPath) {
    EXPECT_EQ(LeagueEmblem::AssetName(EEmblem::League_Mark3), "league_mark3");
    EXPECT_EQ(LeagueEmblem::AssetName(EEmblem::League_Question), "league_question");
    EXPECT_EQ(LeagueEmblem::AssetName(EEmblem::None), "");
    EXPECT_EQ(LeagueEmblem::AssetName(EEmblem::Max), "");
    EXPECT_EQ(LeagueEmblem::BundleName("League/Mark/Big"), "league.mark.big");
    EXPECT_EQ(LeagueBox::AssetName(ELeagueBox::League_Box3), "League_Box3");
    EXPECT_EQ(LeagueBox::AssetName(ELeagueBox::Max), "");
}

TEST_F(LeagueImageTest, EmblemValuesInRangeLoadTheirPicture) {
    engine::Image* image = nullptr;
    auto* emblem = Make<LeagueEmblem>("Emblem", &image);
    struct Case {
        int value;
        const char* sprite;
    };
    // The first and last marks, and 10, the value after the nine marks, which maps to the question
    // picture.
    for (const Case& c : {Case{1, "league_mark1"}, Case{9, "league_mark9"}, Case{10, "league_question"}}) {
        image->sprite = engine::Sprite();
        emblem->SetEmblem(c.value);
        // Alpha is 0 from the call until the picture arrives, so a blank or outdated image is not
        // seen. bReservedImage is true for the same period and marks a load still owed.
        EXPECT_EQ(image->color.a, 0.0f) << c.value << ": transparent while it loads";
        EXPECT_TRUE(emblem->bReservedImage);
        Frames(3);
        EXPECT_EQ(image->activeSprite().name(), c.sprite) << c.value;
        EXPECT_EQ(image->color.a, 1.0f);
        EXPECT_TRUE(image->enabled());
        EXPECT_FALSE(emblem->bReservedImage);
    }
}

// The emblem accepts 1 to 10 and the box 1 to 9, as a box has no question picture; 10 is therefore
// valid for one and not for the other.
TEST_F(LeagueImageTest, ValuesOutsideTheRangeDisableTheImage) {
    engine::Image* emblemImage = nullptr;
    auto* emblem = Make<LeagueEmblem>("Emblem", &emblemImage);
    for (int value : {0, 11, -1}) {
        // Enabled again before each value; otherwise the first value would hide a failure of the
        // later ones.
        emblemImage->SetEnabled(true);
        emblem->SetEmblem(value);
        EXPECT_FALSE(emblemImage->enabled()) << value;
        // The rejected value is still stored as the target, unlike a box without an image, which
        // stores nothing.
        EXPECT_EQ(static_cast<int>(emblem->targetEmblem), value);
    }
    engine::Image* boxImage = nullptr;
    auto* box = Make<LeagueBox>("Box", &boxImage);
    for (int value : {0, 10}) {
        boxImage->SetEnabled(true);
        box->SetBox(value);
        EXPECT_FALSE(boxImage->enabled()) << value;
    }
}

TEST_F(LeagueImageTest, ABundlePathWithSlashesLoadsTheDottedLowerCaseBundle) {
    engine::Image* image = nullptr;
    auto* emblem = Make<LeagueEmblem>("Emblem", &image);
    // Becomes "league.mark", the listed bundle, although neither the case nor the separator
    // matches.
    emblem->bundlePath = "LEAGUE/Mark";
    emblem->SetEmblem(EEmblem::League_Mark4);
    Frames(3);
    EXPECT_EQ(image->activeSprite().name(), "league_mark4");
}

TEST_F(LeagueImageTest, AMissingPictureLeavesTheImageTransparent) {
    engine::Image* image = nullptr;
    auto* emblem = Make<LeagueEmblem>("Emblem", &image);
    // Gives "league.nowhere", which is not in the bundle list, so the load ends without a sprite
    // and the alpha is never raised again.
    emblem->bundlePath = "League/Nowhere";
    emblem->SetEmblem(EEmblem::League_Mark2);
    Frames(3);
    EXPECT_FALSE(image->activeSprite());
    EXPECT_EQ(image->color.a, 0.0f);
}

TEST_F(LeagueImageTest, BoxLoadsEachTimeAndTakesAReadySprite) {
    engine::Image* image = nullptr;
    auto* box = Make<LeagueBox>("Box", &image);
    box->SetBox(ELeagueBox::League_Box5);
    EXPECT_TRUE(image->enabled());
    Frames(3);
    EXPECT_EQ(image->activeSprite().name(), "League_Box5");
    // Wiping the sprite makes the second request visible: if SetBox skipped a grade equal to its
    // current target, the image would stay empty.
    image->sprite = engine::Sprite();
    box->SetBox(ELeagueBox::League_Box5);
    Frames(3);
    EXPECT_EQ(image->activeSprite().name(), "League_Box5") << "the same grade twice loads twice";

    // A ready sprite is shown at once, with no frame in between; an empty one counts as no picture
    // and disables the image.
    box->SetBox(engine::Sprite::Create("Ready"));
    EXPECT_EQ(image->activeSprite().name(), "Ready");
    box->SetBox(engine::Sprite());
    EXPECT_FALSE(image->enabled());

    box->SetColor(engine::Color(1, 0, 0, 1));
    EXPECT_EQ(box->color().g, 0.0f);
    EXPECT_EQ(image->color.r, 1.0f);
}

// SetBox leaves before it records the target or reserves a load, so nothing remains pending for
// later.
TEST_F(LeagueImageTest, ABoxWithoutAnImageIgnoresTheValue) {
    engine::GameObject* object = engine::Engine::Instance().CreateObject("Bare");
    auto* box = object->AddComponent<LeagueBox>();
    box->SetBox(ELeagueBox::League_Box2);
    EXPECT_EQ(box->targetBox, ELeagueBox::None);
    EXPECT_FALSE(box->bReservedImage);
}

TEST_F(LeagueImageTest, WithoutALoaderTheImageIsDisabled) {
    engine::Image* image = nullptr;
    auto* box = Make<LeagueBox>("Box", &image);
    engine::Engine::Instance().Destroy(&AssetBundleLoader::Inst()->gameObject());
    // Destruction takes effect during the frame, so the loader is gone only after it. GetInstance
    // is then asked because it reports the missing loader as null.
    Frames(1);
    ASSERT_EQ(AssetBundleLoader::GetInstance(), nullptr);
    box->SetBox(ELeagueBox::League_Box1);
    EXPECT_FALSE(image->enabled());
}

// The view is inactive when the emblem is set, so its start is still to come. Start finds
// bReservedImage set and repeats the request; without that flag the emblem would stay transparent.
TEST_F(LeagueImageTest, ALoadCutShortIsAskedAgainWhenTheViewStarts) {
    engine::GameObject* object = engine::Engine::Instance().CreateObject("Emblem");
    object->SetActive(false);
    engine::Image* image = object->AddComponent<engine::Image>();
    auto* emblem = object->AddComponent<LeagueEmblem>();
    emblem->SetEmblem(EEmblem::League_Mark6);
    // The load is stopped before it ends (as a scene switch stops host tasks).
    engine::Engine::Instance().tasks().StopEverything();
    // The stop must leave the flag set, since it is the one trace of the unfinished load.
    ASSERT_TRUE(emblem->bReservedImage);
    object->SetActive(true);
    Frames(3);
    EXPECT_EQ(image->activeSprite().name(), "league_mark6");
    EXPECT_FALSE(emblem->bReservedImage);
}

// The view is destroyed with its load pending, and the frames let both play out. A completion that
// touched the dead image would show up as an exception in the log, which SetUp emptied.
TEST_F(LeagueImageTest, ALoadEndingAfterTheViewIsGoneTouchesNothing) {
    engine::Image* image = nullptr;
    auto* emblem = Make<LeagueEmblem>("Emblem", &image);
    emblem->SetEmblem(EEmblem::League_Mark1);
    engine::Engine::Instance().Destroy(&emblem->gameObject());
    Frames(3);
    for (const auto& entry : engine::Debug::Entries()) {
        EXPECT_NE(entry.kind, engine::LogKind::Exception) << entry.text;
    }
}

}  // namespace
}  // namespace tavor::test
