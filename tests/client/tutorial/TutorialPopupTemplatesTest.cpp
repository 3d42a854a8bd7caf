// The tutorial tip on its built-in template: pages counted up to the first
// label without a text, the picture from the world's tutorial bundle or else
// the raw tips, the page dots and the turning bounds, a page whose picture
// is found nowhere keeping the previous one, and the title; the social link
// prompt as the retry after an expired token and as the invitation; the
// demo replay's pages and its reused view; the story popup's background.
#include "client/tutorial/TutorialPopupTemplates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/images/ImageBytes.h"
#include "assets/images/StreamingAssetLoader.h"
#include "assets/text/FakeTextService.h"
#include "assets/text/Localization.h"
#include "platform/files/DataRoot.h"
#include "platform/files/FileIo.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "settings/tutorial/PopupReplayDemoTutorial.h"
#include "settings/tutorial/PopupTutorial.h"
#include "settings/tutorial/PopupTutorialEventStageStory.h"
#include "roles/Account.h"
#include "settings/tutorial/PopupTutorialSnsConnect.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

// Drives the tutorial popups through a real popup stack, with a fake text service, a temporary
// streaming assets folder and recorded sounds behind them. SetUp puts these in place and registers
// the templates before a popup opens. The registered services read world and bonusKey through the
// fixture when called, so a test sets those first, then opens the popup and runs frames until its
// page or view is in place. What the popup shows, which bundles it asked for and which sounds it
// played are then compared. DemoReplayTest builds on the same fixture.
class TutorialPopupTemplatesTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // Text() files its labels under English, so the fake has to answer for that language or
        // the popup's lookups would miss them.
        texts->SetLanguage(MS_LANG_TYPE::English);
        Localization::Inst();  // the link buttons' lookups make it; ours replaces it
        SetTextService(texts);
        // Labels Tip_1 to Tip_3 get a text and Tip_4 does not, which is what makes the tip "Tip"
        // three pages long.
        for (int page = 1; page <= 3; ++page) Text("Tip_" + std::to_string(page), "page " + std::to_string(page));
        Text("Hint_Title", "Hint");
        // Raw tips are read below this path, so the popup sees the files written here and nothing
        // from a real install.
        engine().application().SetStreamingAssetsPath(root.StreamingAssetsPath());
        std::filesystem::create_directories(root.StreamingAssetsPath() / "RawTextures" / "TutorialTips");
        // Tip_2 has a text but no file here, so page 2 stays without a picture until a test writes
        // one. Empty_1 is the reverse: a picture whose label has no text.
        for (const char* name : {"Tip_1", "Tip_3", "Empty_1"}) {
            // The width serves as the mark of origin in the tests: 32 is a raw tip from here, 4
            // the bundle's picture and 8 a Tip_2 written later.
            ASSERT_TRUE(platform::ReplaceFileAtomically(
                root.StreamingAssetsPath() / "RawTextures" / "TutorialTips" / (std::string(name) + ".png"),
                PngBytes(32, 16)));
        }
        ASSERT_NE(StreamingAssetLoader::Inst(), nullptr);
        // The lambdas capture the fixture and not its values, so world and bonusKey can still be
        // changed after SetUp, as long as this happens before the popup asks for them.
        RegisterTutorialPopupTemplates(engine().resources(), [this] {
            PopupTutorial::Services s{.sounds = sounds};
            s.worldId = [this] { return world; };
            s.bonusStageTipKey = [this] { return bonusKey; };
            return s;
        });
    }
    // Undoes SetUp in reverse order. The text service and Localization are global, so without this
    // the next test would start with this fixture's texts.
    void TearDown() override {
        SetTextService(nullptr);
        Localization::Destroy();
        PopupFixture::TearDown();
    }
    // Builds the full key as the tip's text file, a slash and the label. Labels that live in
    // another text file, such as the bonus stage title, are added to texts directly.
    void Text(const std::string& label, const std::string& text) {
        texts->AddText(MS_LANG_TYPE::English, std::string(PopupTutorial::TextFile) + "/" + label, text);
    }
    // The frames let the opening and the first picture's loading finish before the popup is looked
    // up. Callers check the result for null before they use it.
    PopupTutorial* OpenTip(const std::string& id) {
        stack->Open<PopupTutorial>(PopupTutorial::Args{id}, {}, true, POPUP_DEPTH::DEFAULT);
        Frame(3);
        return Active<PopupTutorial>();
    }
    // Writes one letter for each dot: O for the current page, o for another page and - for a
    // hidden dot. Page 1 of 3 gives "Ooo", and since the whole string is compared, a dot too many
    // or a hidden one fails as well.
    static std::string Dots(const PopupTutorial& popup) {
        std::string out;
        for (const auto& dot : popup.navi->listCircle)
            out += !dot->gameObject().activeSelf() ? '-' : dot->On() ? 'O' : 'o';
        return out;
    }
    // Looks at the object's own flag, so a widget under a hidden parent still counts as shown.
    static bool Shown(const engine::Component* c) { return c->gameObject().activeSelf(); }

    // The fixture keeps its own handle on the installed service, which lets a test add labels
    // after SetUp.
    std::shared_ptr<FakeTextService> texts = std::make_shared<FakeTextService>();
    platform::TemporaryDataRoot root{"tavor-tips"};
    // Left as constructed, it makes the tip go straight to the raw files without a bundle request.
    // With "W02" the bundle w02.tutorial is asked first.
    std::string world;
    // When it names the opened tip, the title comes from the bonus stage text and not from
    // Hint_Title.
    std::optional<std::string> bonusKey;
    RecordingSounds sounds;
    // The tip's clicks, each checked to be the common click.
    int Clicks() const {
        // A foreign sound fails the test here but is still counted, because EXPECT_EQ does not
        // leave the loop.
        for (const RecordingSounds::Played& p : sounds.played) EXPECT_EQ(p.key, "SOUND_COMMON.Click_1");
        return static_cast<int>(sounds.played.size());
    }
};

// The index, the text and the dots move together, and they do so once the new page's picture has
// been found. This is why frames run after each turn before anything is compared.
TEST_F(TutorialPopupTemplatesTest, ThreePagesTurnWithinTheirBoundsAndAMissingPictureKeepsThePage) {
    PopupTutorial* tip = OpenTip("Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->TotalCount(), 3) << "Tip_4 has no text";
    EXPECT_EQ(tip->ViewIndex(), 1);
    ASSERT_TRUE(tip->picture->texture);
    EXPECT_EQ(tip->picture->texture.width(), 32) << "the raw tip, no world bundle asked";
    EXPECT_TRUE(assets->Requests().empty());
    // The layout is compared with the popup's own constants and not with the 32 by 16 pixels of
    // the file.
    const auto* rect = tip->picture->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->sizeDelta.x, PopupTutorial::kPictureWidth);
    EXPECT_EQ(rect->anchoredPosition.y, PopupTutorial::kPictureY);
    EXPECT_EQ(tip->messageText->text, "page 1");
    EXPECT_TRUE(Shown(tip->messageText.Get()));
    EXPECT_EQ(tip->titleText->text, "Hint");
    EXPECT_EQ(Dots(*tip), "Ooo");

    tip->OnClickLeft();
    Frame(3);
    EXPECT_EQ(tip->ViewIndex(), 1);
    EXPECT_EQ(Clicks(), 0) << "left on the first page does nothing";

    // Page 2 has no picture anywhere: page 1 stays until the page is turned.
    tip->OnClickRight();
    // The wait is longer than the one used where a picture exists, so the unchanged page is the
    // outcome of the search and not a search still running.
    Frame(5);
    EXPECT_EQ(tip->ViewIndex(), 1);
    EXPECT_EQ(tip->messageText->text, "page 1");
    // The click sounds when the press is accepted, even though the page then fails to turn.
    EXPECT_EQ(Clicks(), 1);
    // The second press asks for page 2 again: the index has not moved.
    tip->OnClickRight();
    Frame(5);
    EXPECT_EQ(tip->ViewIndex(), 1);

    // The file appears while the popup is open. The next press finds it, so the earlier misses are
    // not remembered.
    ASSERT_TRUE(platform::ReplaceFileAtomically(
        root.StreamingAssetsPath() / "RawTextures" / "TutorialTips" / "Tip_2.png", PngBytes(8, 8)));
    tip->OnClickRight();
    Frame(3);
    EXPECT_EQ(tip->ViewIndex(), 2);
    EXPECT_EQ(tip->messageText->text, "page 2");
    EXPECT_EQ(Dots(*tip), "oOo");
    // This turn goes through the button and not the handler, which also checks that the two are
    // connected.
    tip->nextButton->Click();
    Frame(3);
    EXPECT_EQ(tip->ViewIndex(), 3);
    EXPECT_EQ(Dots(*tip), "ooO");
    EXPECT_FALSE(Shown(tip->nextButton.Get())) << "no next on the last page";
    // Earlier presses have already left clicks in the record, so just the difference across the
    // next call is compared.
    const int before = Clicks();
    // The button is hidden by now, so the handler is called directly: the bound has to hold there
    // too and not merely through the hidden button.
    tip->OnClickRight();
    Frame(3);
    EXPECT_EQ(tip->ViewIndex(), 3);
    EXPECT_EQ(Clicks(), before) << "right on the last page does nothing";
}

// World id W02 becomes the bundle name w02.tutorial in lower case. The world is set before opening
// because the first page's picture is requested on the way in.
TEST_F(TutorialPopupTemplatesTest, InAWorldTheWorldsTutorialBundleIsAskedFirst) {
    world = "W02";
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
    // Two places are searched one after the other here, the bundle and then the raw file, so this
    // turn gets a frame more than a plain one.
    Frame(4);
    EXPECT_EQ(tip->ViewIndex(), 2);
    EXPECT_EQ(tip->picture->texture.width(), 8);
    // One request shows that the bundle was asked for page 2 as well, and that its refusal led to
    // the raw file and not to a second try.
    EXPECT_EQ(assets->CountRequests("Tip_2"), 1u);
}

// Empty_1 has a picture but no text, so counting stops at the first label and gives 0 while the
// popup still stands on page 1.
TEST_F(TutorialPopupTemplatesTest, ATipWithoutTextsHasNoPagesAndTheBonusTipItsTitle) {
    texts->AddText(MS_LANG_TYPE::English, "Popup_BonusStage/BonusStage_Tutorial_Title", "Bonus");
    bonusKey = "Empty";
    PopupTutorial* tip = OpenTip("Empty");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->TotalCount(), 0);
    EXPECT_EQ(tip->titleText->text, "Bonus");
    EXPECT_EQ(tip->messageText->text, "Empty_1") << "page 1 is still shown, with the lookup's label";
    // With the index at 1 and a count of 0 there is no page to go to on either side, so both
    // handlers must leave the index and the sounds alone.
    tip->OnClickLeft();
    tip->OnClickRight();
    Frame(2);
    EXPECT_EQ(tip->ViewIndex(), 1);
    EXPECT_EQ(Clicks(), 0);
}

// Each case stores its flags, opens a new prompt and closes it again. The buttons follow the
// flags, and the stored count goes up by one for each showing.
TEST_F(TutorialPopupTemplatesTest, TheRetryPromptShowsTheInvalidNetworksButtonsAndCountsItsShowings) {
    texts->AddText(MS_LANG_TYPE::English, "Popup_Friends/Friend_TokenExpire", "expired");
    // The starting counts differ so that a fixed number written by the prompt would be caught: 2
    // must become 3, 0 must become 1 and 1 must become 2.
    const struct {
        bool zinnetInvalid, facebookInvalid;
        int countBefore;
    } cases[] = {{false, true, 2}, {true, false, 0}, {true, true, 1}};
    RecordingAccount account;
    for (const auto& c : cases) {
        // Message writes a bool as a word, so a failure in the first case is marked falsetrue2.
        SCOPED_TRACE(testing::Message() << c.zinnetInvalid << c.facebookInvalid << c.countBefore);
        // The preferences are stored before the prompt opens, since its buttons and its count are
        // settled by the time the first frame has run.
        AdvancedPlayerPrefs::SetBool(PrefKeys::SNS_INVALID_TOKEN_ZINNET, c.zinnetInvalid);
        AdvancedPlayerPrefs::SetBool(PrefKeys::SNS_INVALID_TOKEN_FACEBOOK, c.facebookInvalid);
        AdvancedPlayerPrefs::SetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT, c.countBefore);
        stack->Open<PopupTutorialSnsConnect>(
            PopupTutorialSnsConnect::Args{PopupTutorialSnsConnect::EPopupType::RetryConnect}, {}, true,
            POPUP_DEPTH::DEFAULT);
        Frame();
        auto* prompt = Active<PopupTutorialSnsConnect>();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->CurrentPopup(), PopupTutorialSnsConnect::EPopupType::RetryConnect);
        EXPECT_EQ(prompt->messageText->text, "expired");
        EXPECT_EQ(Shown(prompt->btnZinnet.Get()), c.zinnetInvalid);
        EXPECT_EQ(Shown(prompt->btnFacebook.Get()), c.facebookInvalid);
        EXPECT_EQ(AdvancedPlayerPrefs::GetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT), c.countBefore + 1);

        // A button's result: pressable again only while its account is out.
        account.facebookLoggedIn = true;
        // The account must be in place before onResult runs, because the handler takes the login
        // state from it.
        prompt->SetServices({.account = account});
        // The handler is called directly, so it also runs in the second case, where the Facebook
        // button is hidden.
        prompt->btnFacebook->onResult();
        EXPECT_FALSE(prompt->btnFacebook->bInteractable);
        account.facebookLoggedIn = false;
        prompt->btnFacebook->onResult();
        EXPECT_TRUE(prompt->btnFacebook->bInteractable);
        EXPECT_EQ(Active<PopupTutorialSnsConnect>(), prompt) << "the retry prompt stays";
        stack->ForceClose<PopupTutorialSnsConnect>();
        // Gives the closed prompt time to go, so that the next case's lookup finds its own prompt.
        Frame(2);
    }
}

// The same onResult call is made twice: logged out it leaves the invitation open, logged in it
// closes it with OK.
TEST_F(TutorialPopupTemplatesTest, TheInvitationClosesWithOkOnceTheLinkedAccountIsLoggedIn) {
    texts->AddText(MS_LANG_TYPE::English, "Tutorial_Explain/Tutorial_FriendsInviteMsg", "invite");
    // With this flag false the retry prompt would hide the Zinnet button. Seeing it shown below
    // proves that the invitation does not follow the flags.
    AdvancedPlayerPrefs::SetBool(PrefKeys::SNS_INVALID_TOKEN_ZINNET, false);
    // Stays empty until the close callback runs, which tells an open popup from one closed with
    // any result.
    std::optional<POPUP_RESULT_ID> closed;
    stack->Open<PopupTutorialSnsConnect>(
        PopupTutorialSnsConnect::Args{PopupTutorialSnsConnect::EPopupType::Tutorial},
        [&](PopupHandle& handle) { closed = handle.ResultId(); }, true, POPUP_DEPTH::DEFAULT);
    Frame();
    auto* prompt = Active<PopupTutorialSnsConnect>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->messageText->text, "invite");
    EXPECT_TRUE(Shown(prompt->btnZinnet.Get())) << "both buttons as laid out";
    EXPECT_TRUE(Shown(prompt->btnFacebook.Get()));
    EXPECT_EQ(AdvancedPlayerPrefs::GetInt(PrefKeys::SNS_RETRY_TOKEN_COUNT), 0) << "only the retry prompt counts";
    RecordingAccount account;
    prompt->SetServices({.account = account});
    prompt->btnZinnet->onResult();
    Frame();
    EXPECT_FALSE(closed.has_value()) << "not logged in: the invitation stays";
    account.zinnetLoggedIn = true;
    prompt->btnZinnet->onResult();
    Frame();
    EXPECT_EQ(closed, POPUP_RESULT_ID::OK);
}

// Adds a demo view, an event with four details and a preloaded popup to the tip fixture. The
// details are handed over at opening, so a test can still change info after SetUp.
class DemoReplayTest : public TutorialPopupTemplatesTest {
protected:
    void SetUp() override {
        TutorialPopupTemplatesTest::SetUp();
        // Views are instantiated from this prototype, so its text and button are linked here,
        // before the asset is offered to the loader.
        auto& view = engine().resources().CreatePrototype("DemoView");
        auto* demo = view.AddComponent<DemoTutorialView>();
        demo->text = engine::GameObject::Create("Text", &view.transform())->AddComponent<engine::Text>();
        demo->tapButton = engine::GameObject::Create("Tap", &view.transform())->AddComponent<engine::Button>();
        assets->Add(PopupReplayDemoTutorial::DemoBundle, "DemoBonusStage", TemplateAsset(&view));
        // This event key leads the popup to the asset DemoBonusStage, so the two have to match for
        // a view to appear.
        info.baseData.set_eventid(proto::TUTORIAL_EVENT_KEY_DEMO_BONUS_STAGE);
        // The labels count from 1 but the popup's index counts from 0: index 0 shows "demo 1" and
        // index 3 shows "demo 4".
        for (int i = 1; i <= 4; ++i) {
            info.detailList.emplace_back().set_tutorialmsgkey("Demo_" + std::to_string(i));
            Text("Demo_" + std::to_string(i), "demo " + std::to_string(i));
        }
        // Preloading keeps one popup object for later openings. The test that compares the
        // pointers of two openings depends on it.
        stack->Preload(PopupNameOf<PopupReplayDemoTutorial>());
        Frame(2);
    }
    // The callback stores the close result through the pointer, which is how a test learns that
    // the popup has closed and why.
    PopupReplayDemoTutorial* OpenDemo(std::optional<POPUP_RESULT_ID>* closed) {
        stack->Open<PopupReplayDemoTutorial>(
            PopupReplayDemoTutorial::Args{info}, [closed](PopupHandle& h) { *closed = h.ResultId(); }, true,
            POPUP_DEPTH::DEFAULT);
        Frame(3);
        return Active<PopupReplayDemoTutorial>();
    }
    TutorialInfo info;
};

TEST_F(DemoReplayTest, FourDetailsTakeThreeTapsAndTheFourthClosesAndAReopeningReusesTheView) {
    std::optional<POPUP_RESULT_ID> closed;
    PopupReplayDemoTutorial* demo = OpenDemo(&closed);
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(demo->DemoView(), nullptr);
    EXPECT_EQ(demo->DemoTutorialName(), "DemoBonusStage");
    EXPECT_EQ(demo->TotalCount(), 4);
    EXPECT_EQ(demo->DemoView()->text->text, "demo 1");
    // No frame runs between a tap and its check: the demo's text changes within the click, unlike
    // a tip's page, which waits for its picture.
    for (int page = 2; page <= 4; ++page) {
        ASSERT_TRUE(demo->DemoView()->tapButton->Click());
        EXPECT_EQ(demo->DemoView()->text->text, "demo " + std::to_string(page));
    }
    EXPECT_EQ(Clicks(), 0) << "the demo's own sound service, not the tip's";
    ASSERT_TRUE(demo->DemoView()->tapButton->Click());
    Frame(2);
    EXPECT_EQ(closed, POPUP_RESULT_ID::EXIT);

    const DemoTutorialView* view = nullptr;
    closed.reset();
    PopupReplayDemoTutorial* again = OpenDemo(&closed);
    ASSERT_EQ(again, demo) << "the preloaded popup is reused";
    view = again->DemoView();
    ASSERT_NE(view, nullptr);
    // The first opening ended on the fourth page, so index 0 here shows that a reused view starts
    // over.
    EXPECT_EQ(again->ViewIndex(), 0);
    EXPECT_EQ(view->text->text, "demo 1");
    EXPECT_EQ(assets->CountRequests("DemoBonusStage"), 1u) << "the loaded view is reused";
}

// The fixture offers an asset for the plain bonus stage key alone, so this other key finds no
// view.
TEST_F(DemoReplayTest, WithoutTheDemoAssetThePopupStaysEmpty) {
    info.baseData.set_eventid(proto::TUTORIAL_EVENT_KEY_DEMO_BONUS_STAGE_TUTORIAL_FIRST);
    std::optional<POPUP_RESULT_ID> closed;
    PopupReplayDemoTutorial* demo = OpenDemo(&closed);
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->DemoView(), nullptr);
    // info still carries four details, but without a view none of them count as pages.
    EXPECT_EQ(demo->TotalCount(), 0);
    // Index 2 would fit the four details, so it is the absent view and not a bound that stops the
    // call.
    demo->SetIndex(2);
    EXPECT_EQ(demo->ViewIndex(), 0) << "no view: SetIndex does nothing";
    // The exit button belongs to the popup and not to the demo view, so the popup can be left even
    // when the view failed to load.
    ASSERT_TRUE(demo->exitButton->Click());
    Frame(2);
    EXPECT_EQ(closed, POPUP_RESULT_ID::EXIT);
}

// A skin found in its bundle replaces the laid-out child, and a skin that is not found leaves it.
// Comparing the complete list of children also catches a background added beside the old one.
TEST_F(TutorialPopupTemplatesTest, TheStoryPopupTakesItsSkinsBackgroundOrKeepsItsOwn) {
    auto& background = engine().resources().CreatePrototype("SkinBackground");
    engine::GameObject::Create("Picture", &background.transform());
    assets->Add("skin.spring", PopupTutorialEventStageStory::BackgroundAsset, TemplateAsset(&background));
    // An instance is named after its prototype with "(Clone)" added, so the first name can only
    // come from the bundle's background.
    const struct {
        const char* skin;
        const char* child;
    } cases[] = {{"skin.spring", "SkinBackground(Clone)"}, {"skin.missing", "LaidOut"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skin);
        // The template goes under the built-in popup folder, where opening by the plain name
        // "SpringStory" finds it.
        engine().resources().RegisterTemplate(
            std::string(PopupManager::BuiltInPopupFolder) + "SpringStory", [](engine::Transform* parent) {
                engine::GameObject* go = engine::GameObject::Create("SpringStory", parent);
                // The object is built inactive so that the story wakes at SetActive(true), when
                // backgroundHolder is already set.
                go->SetActive(false);
                auto* story = go->AddComponent<PopupTutorialEventStageStory>();
                engine::GameObject* holder = engine::GameObject::Create("Background", &go->transform());
                engine::GameObject::Create("LaidOut", &holder->transform());
                story->backgroundHolder = &holder->transform();
                go->SetActive(true);
                return go;
            });
        stack->Open("SpringStory", PopupTutorialEventStageStory::Args{c.skin}, {}, true, POPUP_DEPTH::DEFAULT);
        Frame(4);
        PopupTutorialEventStageStory* story = nullptr;
        // The popup is built inside the template's lambda, so it has to be searched for. Objects
        // waiting for destruction are passed over, as one may remain from the previous case.
        for (auto* open : engine::FindObjectsOfType<PopupTutorialEventStageStory>())
            if (!open->IsPendingDestroy() && !open->gameObject().IsPendingDestroy()) story = open;
        ASSERT_NE(story, nullptr);
        std::vector<std::string> children;
        // A destroyed child can stay in the list for a while, so those already marked are left out
        // of the comparison.
        for (const engine::Transform* child : story->backgroundHolder->children())
            if (!child->gameObject().IsPendingDestroy()) children.push_back(child->gameObject().name());
        EXPECT_EQ(children, std::vector<std::string>{c.child});
        stack->ForceClose("SpringStory");
        Frame(2);
    }
}

}  // namespace
}  // namespace tavor::test
