/*
 * Drives a tutorial guide through its cycle: Init resets it, SetData chooses emotion, bubble,
 * picture, position and line, Show makes the choice visible, and Hide or a tap on the click area
 * ends it. The fixture builds the whole object tree by hand and replaces the text service and the
 * texture loader. Pictures are asked for through a callback that the tests hold back, so the time
 * before a picture arrives can be checked too. Sounds are read from the sound panel's record of
 * played clips.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundManager.h"
#include "assets/sound/SoundPanel.h"
#include "assets/text/FakeTextService.h"
#include "engine/ui/RectTransform.h"
#include "tutorial/runner/TutorialSpeechBubble.h"
#include "ui/UiFixture.h"

namespace tavor {
namespace {

using State = Pux3DModelController::CharacterState;

class TutorialSpeechBubbleTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Gives the sound manager a panel to play through; Played reads that panel's record.
        SoundPanel::RegisterTemplate(engine().resources(), 1);
        text->SetLanguage(MS_LANG_TYPE(0));
        // Stored under the full key, while the tests pass just "Tutorial_Line_1". The line is
        // found only if the guide or its bubble adds the "Tutorial_Explain/" prefix.
        text->AddText(MS_LANG_TYPE(0), "Tutorial_Explain/Tutorial_Line_1", "Tap the pill!");
        SetTextService(text);
        Build();
    }
    void TearDown() override {
        // Takes the fake out of the global slot, so later tests do not read this fixture's texts.
        SetTextService(nullptr);
        UiFixture::TearDown();
    }

    engine::GameObject* Child(const char* name, engine::GameObject* parent) {
        return engine().CreateObject(name, &parent->transform());
    }

    // The root stays inactive until every reference and the loader are set, so the components
    // first become active fully wired. A new reference belongs before the final SetActive.
    void Build() {
        auto* root = engine().CreateObject("Guide");
        root->SetActive(false);
        guide = root->AddComponent<TutorialSpeechBubbleGuide>();
        auto* area = Child("ClickArea", root);
        areaImage = area->AddComponent<engine::Image>();
        guide->ClickArea = area->AddComponent<engine::Button>();

        auto* bubbleObject = Child("Bubble", root);
        bubble = bubbleObject->AddComponent<TutorialSpeechBubble>();
        model = Child("Model", bubbleObject)->AddComponent<Pux3DModelController>();
        bubble->NPCModel = model;
        // The order is part of the contract: 0 is left, 1 is right, 2 is center. The sprites below
        // follow the same order, and the position test indexes into this list.
        for (const char* name : {"Left", "Right", "Center"}) {
            bubble->LocationObjects.emplace_back(&Child(name, bubbleObject)->transform());
        }
        npcTexture = Child("NpcTexture", bubbleObject);
        // Starts away from zero so that the position test can see the offset being reset when the
        // character is placed.
        npcTexture->transform().localPosition = {4, 5, 0};
        bubble->NPCTexture = npcTexture;
        bubbleImage = Child("BubbleImage", bubbleObject)->AddComponent<engine::Image>();
        bubble->SpeechBubble = bubbleImage;
        for (const char* name : {"bubble-left", "bubble-right", "bubble-center"}) {
            bubble->SpeechBubbleSprites.push_back(engine::Sprite::Create(name));
        }
        speech = Child("Speech", bubbleObject)->AddComponent<engine::Text>();
        // An unusual size that can be recognised in the recorded lookup, which ends in "@31".
        speech->fontSize = 31;
        bubble->Speech = speech;
        bubble->Tap = Child("Tap", bubbleObject);
        bubble->Dimmied = Child("Dim", bubbleObject);
        guide->SpeechBubble.emplace_back(bubble);
        // A second bubble that has to stay unused: both tested bubble kinds are expected to pick
        // the first one.
        second = Child("Unused", root)->AddComponent<TutorialSpeechBubble>();
        guide->SpeechBubble.emplace_back(second);

        guide->SubImageBubbleObj = Child("SmallBox", root);
        guide->SubImageBubble = Child("SmallPicture", guide->SubImageBubbleObj.Get())->AddComponent<engine::RawImage>();
        guide->SubRectImageBubbleObj = Child("WideBox", root);
        guide->SubRectImageBubble = Child("WidePicture", guide->SubRectImageBubbleObj.Get())->AddComponent<engine::RawImage>();
        // Places for the small picture, indexed by kind minus one: kind 1 sits at (-100, 20, 0)
        // and kind 2 at (80, -30, 0).
        guide->SubImageLocalPos = {{-100, 20, 0}, {80, -30, 0}};
        guide->SubText = Child("Caption", root)->AddComponent<engine::Text>();

        // Keeps the request and its callback instead of answering. A test delivers the texture by
        // calling requests[0].second, which lets it look at the guide before and after the
        // arrival.
        guide->SetServices({.loadRawTexture = [this](const std::string& name, TutorialSpeechBubbleGuide::TextureCallback cb) {
            requests.emplace_back(name, std::move(cb));
        }});
        root->SetActive(true);
    }

    // Tells whether the clip has an entry in the panel's record, not when or how often it played.
    // A test that cares about the cause has to check for false first.
    bool Played(SOUND_COMMON key) {
        return SoundManager::Inst()->soundPanel()->lastPlayedTime().contains(
            AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(key));
    }
    // Looks at the whole parent chain, so an active object under a hidden guide or bubble counts
    // as not shown.
    bool Shown(engine::GameObject* o) { return o->activeInHierarchy(); }
    template <class C>
    bool Shown(const engine::Ref<C>& c) { return c->gameObject().activeInHierarchy(); }

    std::shared_ptr<test::FakeTextService> text = std::make_shared<test::FakeTextService>();
    TutorialSpeechBubbleGuide* guide = nullptr;
    TutorialSpeechBubble* bubble = nullptr;
    TutorialSpeechBubble* second = nullptr;
    Pux3DModelController* model = nullptr;
    engine::GameObject* npcTexture = nullptr;
    engine::Image* bubbleImage = nullptr;
    engine::Image* areaImage = nullptr;
    engine::Text* speech = nullptr;
    std::vector<std::pair<std::string, TutorialSpeechBubbleGuide::TextureCallback>> requests;
};

struct LineCase {
    proto::TutorialSpeechBubbleType bubbleType;
    bool showTap;
    bool showDimmed;
};
// Also supplies the test names, so it may write only letters, digits and underscores. The bubble
// type comes out as its number.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << "bubble" << c.bubbleType << (c.showTap ? "_tap" : "_noTap") << (c.showDimmed ? "_dim" : "_noDim");
}

class SpeechLineTest : public TutorialSpeechBubbleTest, public ::testing::WithParamInterface<LineCase> {};

// Follows one line from SetData to Hide. SetData already chooses the bubble and fills in the text
// but shows nothing; Show then brings up the bubble, the prompts, the character's state and the
// window sound.
TEST_P(SpeechLineTest, EitherBubbleKindUsesTheFirstBubbleWithTheLineAndPrompts) {
    const LineCase c = GetParam();
    guide->Init();
    EXPECT_FALSE(guide->IsShow());
    guide->SetData(proto::TUTORIAL_SPEECH_NPC_EMOTICON_TYPE_TALK_CLAP, c.bubbleType,
                   proto::TUTORIAL_IMAGE_SUB_BUBBLE_TYPE_NONE, proto::TUTORIAL_NPC_POSITION_TYPE_LEFT,
                   "Tutorial_Line_1", c.showTap, c.showDimmed);
    ASSERT_EQ(guide->CurTutorialSpeechBubble(), bubble);
    EXPECT_FALSE(bubble->gameObject().activeSelf());  // shown again by Show
    EXPECT_EQ(speech->text, "Tap the pill!");
    EXPECT_EQ(text->lookups.back(), "Tutorial_Explain/Tutorial_Line_1@31");
    // Without a tap prompt the area must not take touches, so raycastTarget follows showTap.
    EXPECT_EQ(areaImage->raycastTarget, c.showTap);

    guide->Show();
    EXPECT_TRUE(guide->IsShow());
    EXPECT_TRUE(Shown(&bubble->gameObject()));
    EXPECT_FALSE(Shown(&second->gameObject()));
    EXPECT_EQ(Shown(bubble->Tap.Get()), c.showTap);
    EXPECT_EQ(Shown(bubble->Dimmied.Get()), c.showDimmed);
    // The emotion passed to SetData reaches the model by the time Show returns.
    EXPECT_EQ(model->State, State::TALK_CLAP);
    EXPECT_TRUE(Played(SOUND_COMMON::Tutorial_Window));

    guide->Hide();
    EXPECT_FALSE(guide->IsShow());
    EXPECT_FALSE(Shown(&bubble->gameObject()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpeechLineTest,
                         ::testing::Values(LineCase{proto::TUTORIAL_SPEECH_BUBBLE_TYPE_SURPRISE, true, false},
                                           LineCase{proto::TUTORIAL_SPEECH_BUBBLE_TYPE_NORMAL, false, true}),
                         [](const auto& info) {
                             std::ostringstream os;
                             PrintTo(info.param, &os);
                             return os.str();
                         });

// With no bubble kind the current bubble is null and the given line is ignored, so the speech text
// stays empty. The guide still counts as shown, and the picture is requested and displayed as
// usual.
TEST_F(TutorialSpeechBubbleTest, NoBubbleKindShowsTheTapAreaAndPictureButNoBubbleOrText) {
    guide->Init();
    guide->SetData(proto::TUTORIAL_SPEECH_NPC_EMOTICON_TYPE_TALK, proto::TUTORIAL_SPEECH_BUBBLE_TYPE_NONE,
                   proto::TUTORIAL_IMAGE_SUB_BUBBLE_TYPE_CAPSULE, proto::TUTORIAL_NPC_POSITION_TYPE_LEFT,
                   "Tutorial_Line_1", true, true);
    guide->Show();
    EXPECT_EQ(guide->CurTutorialSpeechBubble(), nullptr);
    EXPECT_TRUE(guide->IsShow());
    EXPECT_FALSE(Shown(&bubble->gameObject()));
    EXPECT_EQ(speech->text, "");
    ASSERT_EQ(requests.size(), 1u);
    // Plays the loader's part. The box is checked one frame after the texture is handed over.
    requests[0].second(engine::Texture::Create("capsule", 64, 48));
    Frame();
    EXPECT_TRUE(Shown(guide->SubImageBubbleObj.Get()));
}

TEST_F(TutorialSpeechBubbleTest, PositionPlacesTheCharacterAndMirrorsOnlyOnTheRight) {
    // Init alone places the character at the center, location 2, and clears the (4, 5, 0) offset.
    bubble->Init();
    EXPECT_EQ(bubble->pos, proto::TUTORIAL_NPC_POSITION_TYPE_CENTER);
    EXPECT_EQ(npcTexture->transform().parent(), bubble->LocationObjects[2].Get());
    EXPECT_EQ(npcTexture->transform().localPosition, engine::Vector3{});

    bubble->SetNPCPosition(proto::TUTORIAL_NPC_POSITION_TYPE_RIGHT);
    EXPECT_EQ(npcTexture->transform().parent(), bubble->LocationObjects[1].Get());
    EXPECT_EQ(bubbleImage->sprite.name(), "bubble-right");
    // On the right, image and text both get a half turn about the y axis. They are siblings in
    // this tree, so each has to be turned itself.
    EXPECT_EQ(bubbleImage->transform().localEulerAngles, (engine::Vector3{0, 180, 0}));
    EXPECT_EQ(speech->transform().localEulerAngles, (engine::Vector3{0, 180, 0}));

    // Moved off zero again, so that the next call is seen to reset the offset even though the
    // parent stays the same.
    npcTexture->transform().localPosition = {7, 7, 0};
    // NONE keeps the last parent and sprite, here those of the right side, but still clears the
    // offset and the half turn. It is therefore not the same as making no call.
    bubble->SetNPCPosition(proto::TUTORIAL_NPC_POSITION_TYPE_NONE);
    EXPECT_EQ(npcTexture->transform().parent(), bubble->LocationObjects[1].Get());
    EXPECT_EQ(bubbleImage->sprite.name(), "bubble-right");
    EXPECT_EQ(npcTexture->transform().localPosition, engine::Vector3{});
    EXPECT_EQ(bubbleImage->transform().localEulerAngles, engine::Vector3{});

    bubble->SetNPCPosition(proto::TUTORIAL_NPC_POSITION_TYPE_LEFT);
    EXPECT_EQ(npcTexture->transform().parent(), bubble->LocationObjects[0].Get());
    EXPECT_EQ(bubbleImage->sprite.name(), "bubble-left");
    EXPECT_EQ(speech->transform().localEulerAngles, engine::Vector3{});
}

TEST_F(TutorialSpeechBubbleTest, EachEmotionPlaysItsStateAndOthersIdle) {
    // Values 1 to 6 each have a state of their own; 0 and 7 fall back to IDLE.
    const std::vector<std::pair<int, State>> table = {
        {0, State::IDLE},      {1, State::TALK},     {2, State::TALK_CLAP},     {3, State::TALK_LOOK},
        {4, State::PICKME},    {5, State::TALK_SAD}, {6, State::TALK_LOOK_SAD}, {7, State::IDLE},
    };
    for (const auto& [emotion, state] : table) {
        guide->Init();
        guide->SetData(static_cast<proto::TutorialSpeechNPCEmoticonType>(emotion),
                       proto::TUTORIAL_SPEECH_BUBBLE_TYPE_NORMAL, proto::TUTORIAL_IMAGE_SUB_BUBBLE_TYPE_NONE,
                       proto::TUTORIAL_NPC_POSITION_TYPE_CENTER, "Tutorial_Line_1", true, false);
        // JUMP is in no row of the table, so the expected state has to come from Show itself.
        // Without this step, an IDLE row could pass on a state left over from before.
        model->ForceSetState(State::JUMP, 0);
        guide->Show();
        EXPECT_EQ(model->State, state) << "emotion " << emotion;
    }
}

// Expected result for one picture kind. When file is null the test returns early and reads neither
// small nor caption; otherwise small chooses between the small box and the wide one.
struct PictureCase {
    int kind;
    const char* file;  // nullptr: nothing is asked
    bool small;
    bool caption;
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << "kind" << c.kind; }

class SubPictureTest : public TutorialSpeechBubbleTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(SubPictureTest, KindChoosesFileBoxPlaceAndCaption) {
    const PictureCase c = GetParam();
    guide->Init();
    // Both boxes are opened by hand after Init, so the checks after Show prove that the guide
    // closes them and not merely that they began closed.
    guide->SubImageBubbleObj->SetActive(true);
    guide->SubRectImageBubbleObj->SetActive(true);
    guide->SetData(proto::TUTORIAL_SPEECH_NPC_EMOTICON_TYPE_TALK, proto::TUTORIAL_SPEECH_BUBBLE_TYPE_NORMAL,
                   static_cast<proto::TutorialImageSubBubbleType>(c.kind), proto::TUTORIAL_NPC_POSITION_TYPE_CENTER,
                   "Tutorial_Line_1", true, false);
    guide->Show();
    EXPECT_FALSE(Shown(guide->SubImageBubbleObj.Get()));
    EXPECT_FALSE(Shown(guide->SubRectImageBubbleObj.Get()));
    // Kinds 0 and 7 have no picture: no request goes out, and both boxes stay closed as frames
    // pass.
    if (!c.file) {
        Frame(3);
        EXPECT_TRUE(requests.empty());
        EXPECT_FALSE(Shown(guide->SubImageBubbleObj.Get()));
        EXPECT_FALSE(Shown(guide->SubRectImageBubbleObj.Get()));
        return;
    }
    // Exactly one request is made, although SetData and Show have both run.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].first, c.file);
    Frame(2);  // not arrived yet: nothing shows
    EXPECT_FALSE(Shown(guide->SubImageBubbleObj.Get()));
    EXPECT_FALSE(Shown(guide->SubRectImageBubbleObj.Get()));

    requests[0].second(engine::Texture::Create(c.file, 64, 48));
    // The box checks come one frame after delivery. Only the box that belongs to the kind may
    // open.
    Frame();
    EXPECT_EQ(Shown(guide->SubImageBubbleObj.Get()), c.small);
    EXPECT_EQ(Shown(guide->SubRectImageBubbleObj.Get()), !c.small);
    EXPECT_EQ(Shown(guide->SubText), c.caption);
    if (c.small) {
        EXPECT_EQ(guide->SubImageBubble->texture.name(), c.file);
        // The small picture takes the size of the delivered texture, 64 by 48.
        EXPECT_EQ(guide->SubImageBubble->GetComponent<engine::RectTransform>()->sizeDelta, (engine::Vector2{64, 48}));
        // Kind 2, for example, reads entry 1 and lands at (80, -30, 0).
        EXPECT_EQ(guide->SubImageBubble->transform().localPosition, guide->SubImageLocalPos[c.kind - 1]);
    } else {
        EXPECT_EQ(guide->SubRectImageBubble->texture.name(), c.file);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SubPictureTest,
    ::testing::Values(PictureCase{0, nullptr, false, false}, PictureCase{1, "img_tutorial1.png", true, true},
                      PictureCase{2, "img_tutorial2.png", true, false},
                      PictureCase{3, "TutorialTips/StageBrickCoin_1.png", false, false},
                      PictureCase{5, "TutorialTips/StageBigCoin_1.png", false, false},
                      PictureCase{6, "TutorialTips/StageRegen_1.png", false, false},
                      PictureCase{7, nullptr, false, false}),
    [](const auto& info) { return "kind" + std::to_string(info.param.kind); });

TEST_F(TutorialSpeechBubbleTest, TappingTheAreaHidesTheGuideWithItsSound) {
    guide->Init();
    guide->SetData(proto::TUTORIAL_SPEECH_NPC_EMOTICON_TYPE_TALK, proto::TUTORIAL_SPEECH_BUBBLE_TYPE_NORMAL,
                   proto::TUTORIAL_IMAGE_SUB_BUBBLE_TYPE_NONE, proto::TUTORIAL_NPC_POSITION_TYPE_CENTER,
                   "Tutorial_Line_1", true, false);
    guide->Show();
    // Shows that opening the guide does not play the tap sound, so the later check can be credited
    // to the click.
    EXPECT_FALSE(Played(SOUND_COMMON::Tutorial_Tab));
    ASSERT_TRUE(guide->ClickArea->Click());
    EXPECT_FALSE(guide->IsShow());
    EXPECT_FALSE(Shown(&bubble->gameObject()));
    EXPECT_TRUE(Played(SOUND_COMMON::Tutorial_Tab));
}

}  // namespace
}  // namespace tavor
