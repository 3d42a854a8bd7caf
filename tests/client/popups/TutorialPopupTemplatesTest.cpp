// The tutorial tip on its built-in template: pages counted up to the first
// label without a text, the picture from the world's tutorial bundle or else
// the raw tips, the page dots and the turning bounds, a page whose picture
// is found nowhere keeping the previous one, and the title.
#include "client/popups/TutorialPopupTemplates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "assets/images/ImageBytes.h"
#include "assets/images/StreamingAssetLoader.h"
#include "assets/text/FakeTextService.h"
#include "platform/files/DataRoot.h"
#include "platform/files/FileIo.h"
#include "settings/tutorial/PopupTutorial.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

// Turns the pages of a tutorial tip and checks index, picture, message, title and dots after each
// step. The fixture installs a fake text service, writes raw pictures below a temporary streaming
// folder and registers the template with services that read its fields. The texts decide how many
// pages there are, and the pictures decide whether a turn succeeds. Loading takes frames, so each
// press is followed by some before anything is checked.
class TutorialPopupTemplatesTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        texts->SetLanguage(MS_LANG_TYPE::en);
        SetTextService(texts);
        // Three numbered labels and no fourth make a tip of three pages.
        for (int page = 1; page <= 3; ++page) Text("Tip_" + std::to_string(page), "page " + std::to_string(page));
        Text("Hint_Title", "Hint");
        engine().application().SetStreamingAssetsPath(root.StreamingAssetsPath());
        std::filesystem::create_directories(root.StreamingAssetsPath() / "RawTextures" / "TutorialTips");
        // Tip_2 is left out so that the second page has a text but no picture. Empty_1 is the
        // reverse, a picture without a text.
        for (const char* name : {"Tip_1", "Tip_3", "Empty_1"}) {
            // The width tells the tests where a picture came from: these raw ones are 32 wide, the
            // bundled one is 4, and the ones written later are 8.
            ASSERT_TRUE(platform::ReplaceFileAtomically(
                root.StreamingAssetsPath() / "RawTextures" / "TutorialTips" / (std::string(name) + ".png"),
                PngBytes(32, 16)));
        }
        ASSERT_NE(StreamingAssetLoader::Inst(), nullptr);
        // The lambdas read world and bonusKey when they are called, so a test can set them after
        // this registration as long as it does so before opening the tip.
        RegisterTutorialPopupTemplates(engine().resources(), [this] {
            PopupTutorial::Services s;
            s.worldId = [this] { return world; };
            s.bonusStageTipKey = [this] { return bonusKey; };
            s.playClick = [this] { ++clicks; };
            return s;
        });
    }
    void TearDown() override {
        // The text service is installed globally, so it is taken out again before the next test
        // runs.
        SetTextService(nullptr);
        PopupFixture::TearDown();
    }
    void Text(const std::string& label, const std::string& text) {
        // A label is looked up below the popup's text file, as "file/label".
        texts->AddText(MS_LANG_TYPE::en, std::string(PopupTutorial::TextFile) + "/" + label, text);
    }
    PopupTutorial* OpenTip(const std::string& id) {
        stack->Open<PopupTutorial>(PopupTutorial::Args{id}, {}, true, POPUP_DEPTH::DEFAULT);
        Frame(3);
        return Active<PopupTutorial>();
    }
    // Writes one character for each dot: '-' for a hidden one, 'O' for the lit one and 'o' for the
    // others. Page 2 of 3 reads "oOo".
    static std::string Dots(const PopupTutorial& popup) {
        std::string out;
        for (const auto& dot : popup.navi->listCircle)
            out += !dot->gameObject().activeSelf() ? '-' : dot->On() ? 'O' : 'o';
        return out;
    }
    static bool Shown(const engine::Component* c) { return c->gameObject().activeSelf(); }

    std::shared_ptr<FakeTextService> texts = std::make_shared<FakeTextService>();
    platform::TemporaryDataRoot root{"tavor-tips"};
    std::string world;
    std::optional<std::string> bonusKey;
    int clicks = 0;
};

TEST_F(TutorialPopupTemplatesTest, ThreePagesTurnWithinTheirBoundsAndAMissingPictureKeepsThePage) {
    PopupTutorial* tip = OpenTip("Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->TotalCount(), 3) << "Tip_4 has no text";
    EXPECT_EQ(tip->ViewIndex(), 1);
    ASSERT_TRUE(tip->picture->texture);
    EXPECT_EQ(tip->picture->texture.width(), 32) << "the raw tip, no world bundle asked";
    // The world id is empty in this test, so the raw picture is taken without any bundle request.
    EXPECT_TRUE(assets->Requests().empty());
    const auto* rect = tip->picture->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->sizeDelta.x, PopupTutorial::kPictureWidth);
    EXPECT_EQ(rect->anchoredPosition.y, PopupTutorial::kPictureY);
    EXPECT_EQ(tip->messageText->text, "page 1");
    EXPECT_TRUE(Shown(tip->messageText.Get()));
    EXPECT_EQ(tip->titleText->text, "Hint");
    EXPECT_EQ(Dots(*tip), "Ooo");

    // The handler is called directly and not through its button, so the bound is checked in the
    // handler itself.
    tip->OnClickLeft();
    Frame(3);
    EXPECT_EQ(tip->ViewIndex(), 1);
    EXPECT_EQ(clicks, 0) << "left on the first page does nothing";

    // Page 2 has no picture anywhere: page 1 stays until the page is turned.
    tip->OnClickRight();
    Frame(5);
    EXPECT_EQ(tip->ViewIndex(), 1);
    EXPECT_EQ(tip->messageText->text, "page 1");
    // The click sound belongs to the accepted press, not to the turned page: it counts even though
    // the picture was not found.
    EXPECT_EQ(clicks, 1);
    // The second press asks for page 2 again: the index has not moved.
    tip->OnClickRight();
    Frame(5);
    EXPECT_EQ(tip->ViewIndex(), 1);

    ASSERT_TRUE(platform::ReplaceFileAtomically(
        root.StreamingAssetsPath() / "RawTextures" / "TutorialTips" / "Tip_2.png", PngBytes(8, 8)));
    // The picture now exists, and the third press for the same page succeeds, so an earlier miss
    // is not remembered.
    tip->OnClickRight();
    Frame(3);
    EXPECT_EQ(tip->ViewIndex(), 2);
    EXPECT_EQ(tip->messageText->text, "page 2");
    EXPECT_EQ(Dots(*tip), "oOo");
    tip->nextButton->Click();
    Frame(3);
    EXPECT_EQ(tip->ViewIndex(), 3);
    EXPECT_EQ(Dots(*tip), "ooO");
    EXPECT_FALSE(Shown(tip->nextButton.Get())) << "no next on the last page";
    // The count is taken here because the presses so far have already raised it; only the
    // difference matters.
    const int before = clicks;
    // The next button is hidden on the last page, so the handler is called directly to test its
    // own upper bound.
    tip->OnClickRight();
    Frame(3);
    EXPECT_EQ(tip->ViewIndex(), 3);
    EXPECT_EQ(clicks, before) << "right on the last page does nothing";
}

TEST_F(TutorialPopupTemplatesTest, InAWorldTheWorldsTutorialBundleIsAskedFirst) {
    world = "W02";
    // The bundle name is the world id in lower case with ".tutorial" added: "W02" leads to
    // "w02.tutorial".
    assets->Add("w02.tutorial", "Tip_1", engine::Texture::Create("bundled", 4, 4));
    PopupTutorial* tip = OpenTip("Tip");
    ASSERT_NE(tip, nullptr);
    ASSERT_FALSE(assets->Requests().empty());
    EXPECT_EQ(assets->Requests().front().bundleName, "w02.tutorial");
    EXPECT_EQ(assets->Requests().front().assetName, "Tip_1");
    EXPECT_EQ(tip->picture->texture.width(), 4) << "the bundle's picture, not the raw one";

    // Not in the bundle: the raw tip of page 3 after the bundle's refusal.
    ASSERT_TRUE(platform::ReplaceFileAtomically(
        root.StreamingAssetsPath() / "RawTextures" / "TutorialTips" / "Tip_2.png", PngBytes(8, 8)));
    tip->OnClickRight();
    // One frame more than for a raw picture alone, as the bundle has to refuse first.
    Frame(4);
    EXPECT_EQ(tip->ViewIndex(), 2);
    // Width 8 is the raw file written above. The bundle was asked for Tip_2 just once before the
    // popup fell back to it.
    EXPECT_EQ(tip->picture->texture.width(), 8);
    EXPECT_EQ(assets->CountRequests("Tip_2"), 1u);
}

TEST_F(TutorialPopupTemplatesTest, ATipWithoutTextsHasNoPagesAndTheBonusTipItsTitle) {
    texts->AddText(MS_LANG_TYPE::en, "Popup_BonusStage/BonusStage_Tutorial_Title", "Bonus");
    // The tip opened next has this same id, so it counts as the bonus stage tip and takes its
    // title from the bonus stage text instead of its own label.
    bonusKey = "Empty";
    PopupTutorial* tip = OpenTip("Empty");
    ASSERT_NE(tip, nullptr);
    // Empty_1 has no text, so the count stops at 0, yet the index still starts at 1.
    EXPECT_EQ(tip->TotalCount(), 0);
    EXPECT_EQ(tip->titleText->text, "Bonus");
    EXPECT_EQ(tip->messageText->text, "Empty_1") << "page 1 is still shown, with the lookup's label";
    tip->OnClickLeft();
    tip->OnClickRight();
    Frame(2);
    // With index 1 and a total of 0 both bounds hold: neither press turns the page or plays a
    // click.
    EXPECT_EQ(tip->ViewIndex(), 1);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace tavor::test
