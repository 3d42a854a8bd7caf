// The reward views scene data drives: the question-box reward item (count
// text, icon doors, height fitted to the picture), the gift box (opened once
// between two inits) and the hidden-card box with its cards. A fresh engine
// per test; frames of 1/64 s.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "assets/sound/AudioClipTable.h"
#include "stage/ClipKey.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Engine.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/RectTransform.h"
#include "rules/map/MapInfo.h"
#include "stage/rewards/GameQuestionBoxRewardItem.h"
#include "stage/rewards/PuxGiftBox.h"
#include "stage/rewards/PuxsGameHiddenReward.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The engine is one process-wide instance, so it is reset on both sides of a test. Without that,
// objects left by one test would still be in the next one's scene, and their raw pointers would
// outlive the fixture that made them.
class RewardViewsTest : public ::testing::Test {
protected:
    // A power of two has an exact binary value, so adding frames up brings no rounding: 32 frames
    // are exactly 0.5 s.
    static constexpr double kFrame = 1.0 / 64.0;
    void SetUp() override { engine::Engine::ResetForTests(); }
    void TearDown() override { engine::Engine::ResetForTests(); }
    static engine::Engine& Eng() { return engine::Engine::Instance(); }
    void Step(int n = 1) { Eng().RunFrames(n, kFrame); }
    // Rounds to the nearest frame, for times of zero or more: 0.5 s gives 32.5, cut to 32. The
    // cast alone would turn a product just under a whole number into one frame too few.
    static int FramesOf(double seconds) { return static_cast<int>(seconds * 64.0 + 0.5); }
    engine::GameObject* Child(const char* name, engine::GameObject& parent) {
        return Eng().CreateObject(name, &parent.transform());
    }
    // Keys in the order played. Only the handler that HiddenCardBoxTest::SetUp installs writes
    // here; the gift box tests use their own recorder.
    std::vector<std::string> sounds;
};

// For a heart the id is what the heart door receives as its HeartType, so id 0 and id 1 are
// different kinds of heart, not different items.
proto::RewardData ItemReward(proto::ItemType type, std::int32_t id, std::int32_t quantity) {
    proto::RewardData r;
    r.set_itemtype(type);
    r.set_itemid(id);
    r.set_quantity(quantity);
    return r;
}

// Each case builds its own item in the same engine and checks three things: the count text, which
// single door was asked for the picture, and the icon's new height.
TEST_F(RewardViewsTest, QuestionBoxItemCountsATimedHeartAsOneAndFitsTheIconToItsPicture) {
    struct Case {
        const char* name;
        proto::RewardData reward;
        const char* text;
        bool heartDoor;
    };
    // The first two cases differ in the id: with id 1 a quantity of 30 shows as X1, with id 0 a
    // quantity of 3 shows as X3. The last two go through the item door and show their quantity as
    // it is.
    const std::vector<Case> cases = {
        {"a timed heart of 30", ItemReward(proto::ITEM_TYPE_HEART, 1, 30), "X1", true},
        {"3 count hearts", ItemReward(proto::ITEM_TYPE_HEART, 0, 3), "X3", true},
        {"500 coins", ItemReward(proto::ITEM_TYPE_COIN, 0, 500), "X500", false},
        {"2 items", ItemReward(proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_MUSHROOM, 2), "X2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* root = Eng().CreateObject("QuestionBoxItem");
        auto* item = root->AddComponent<GameQuestionBoxRewardItem>();
        engine::GameObject* icon = Child("Icon", *root);
        // The starting height of 40 differs from the expected 160, so the check at the end fails
        // if the icon is never fitted.
        icon->AddComponent<engine::RectTransform>()->sizeDelta = {100.0f, 40.0f};
        item->imgItem = icon->AddComponent<engine::Image>();
        item->textItemCount = Child("Count", *root)->AddComponent<engine::Text>();
        item->heartTimeHodler = &Child("HeartTime", *root)->transform();
        // 50 wide and 80 high: at the kept width of 100 the height becomes 100 * 80 / 50 = 160.
        const engine::Sprite picture = engine::Sprite::Create("icon", {}, engine::Rect(0, 0, 50, 80));
        std::vector<std::string> calls;
        GameQuestionBoxRewardItemServices s;
        // This door writes the sprite into the image itself, while the item door returns it, so
        // the fitting has to work after either. Both lambdas hold references to locals of this
        // loop pass; the item must not be given another reward once the pass has ended.
        s.getHeartIcon = [&](proto::HeartType heart, engine::Image* image, engine::Transform* holder,
                             std::int32_t quantity, float alpha) {
            calls.push_back("heart " + std::to_string(heart) + " x" + std::to_string(quantity) +
                            (holder == item->heartTimeHodler.Get() ? " in holder" : "") +
                            (alpha == 1.0f ? " alpha 1" : ""));
            if (image) image->sprite = picture;
        };
        s.getItemIcon = [&](std::int32_t id, proto::ItemType type) {
            calls.push_back("item " + std::to_string(id) + " type " + std::to_string(type));
            return picture;
        };
        // The doors must be in place before SetItem, which calls them straight away.
        item->SetServices(s);
        item->SetItem(c.reward);
        EXPECT_EQ(item->textItemCount.Get()->text, c.text);
        // Exactly one door may be asked per reward. The check is fatal because calls[0] is read
        // below.
        ASSERT_EQ(calls.size(), 1u);
        // For the first case this is "heart 1 x30 in holder alpha 1": the door still gets the full
        // quantity of 30, although the text counts the heart as one.
        const std::string expected =
            c.heartDoor ? "heart " + std::to_string(c.reward.itemid()) + " x" + std::to_string(c.reward.quantity()) +
                              " in holder alpha 1"
                        : "item " + std::to_string(c.reward.itemid()) + " type " + std::to_string(c.reward.itemtype());
        EXPECT_EQ(calls[0], expected);
        const engine::Vector2 size = icon->GetComponent<engine::RectTransform>()->sizeDelta;
        EXPECT_FLOAT_EQ(size.x, 100.0f);
        EXPECT_FLOAT_EQ(size.y, 160.0f) << "the width kept, the height by the picture's proportions";
    }
}

// Scaling the height by the picture's proportions would divide by its width, so a picture without
// one must leave the icon at 100 by 40. The count text and the heart door are left unset too, and
// a coin reward has to get by without them.
TEST_F(RewardViewsTest, QuestionBoxItemWithAPictureWithoutWidthKeepsItsSize) {
    engine::GameObject* root = Eng().CreateObject("QuestionBoxItem");
    auto* item = root->AddComponent<GameQuestionBoxRewardItem>();
    engine::GameObject* icon = Child("Icon", *root);
    icon->AddComponent<engine::RectTransform>()->sizeDelta = {100.0f, 40.0f};
    item->imgItem = icon->AddComponent<engine::Image>();
    GameQuestionBoxRewardItemServices s;
    // A default sprite, which has no width.
    s.getItemIcon = [](std::int32_t, proto::ItemType) { return engine::Sprite(); };
    item->SetServices(s);
    item->SetItem(ItemReward(proto::ITEM_TYPE_COIN, 0, 5));
    const engine::Vector2 size = icon->GetComponent<engine::RectTransform>()->sizeDelta;
    EXPECT_FLOAT_EQ(size.x, 100.0f);
    EXPECT_FLOAT_EQ(size.y, 40.0f);
}

// Builds a gift box with an animator and both buttons. The tests drive it by clicks and read the
// result from the recorded sounds and animator calls.
class GiftBoxTest : public RewardViewsTest {
protected:
    void SetUp() override {
        // The base goes first: its reset clears the engine, and run later it would take away the
        // objects made below.
        RewardViewsTest::SetUp();
        // Woken once its buttons are set, as a scene's object would be.
        engine::GameObject* object = Eng().CreateObject("GiftBox");
        object->SetActive(false);
        animator = object->AddComponent<engine::Animator>();
        box = object->AddComponent<PuxGiftBox>();
        box->boxButton = Child("Box", *object)->AddComponent<engine::Button>();
        box->okButton = Child("Ok", *object)->AddComponent<engine::Button>();
        // The box plays into the fixture's recorder, which the tests read back. TearDown resets
        // the engine before the fixture's members are destroyed, so the recorder outlives the box.
        box->SetServices({.sounds = boxSounds});
        object->SetActive(true);
    }
    // Keeps the trigger names in call order and drops other kinds of animator calls, so a test can
    // compare the triggers alone.
    std::vector<std::string> Triggers() const {
        std::vector<std::string> out;
        for (const auto& call : animator->calls())
            if (call.kind == engine::AnimatorCall::Kind::SetTrigger) out.push_back(call.name);
        return out;
    }
    // Both pointers are owned by the engine and are valid only until TearDown resets it.
    engine::Animator* animator = nullptr;
    PuxGiftBox* box = nullptr;
    RecordingSounds boxSounds;
};

TEST_F(GiftBoxTest, TheBoxOpensOnlyOnItsFirstClickUntilTheNextInit) {
    // Init hides the box and Show brings it back, which is also when the appear sound plays.
    box->Init();
    EXPECT_FALSE(box->gameObject().activeSelf());
    box->Show();
    EXPECT_TRUE(box->gameObject().activeSelf());
    EXPECT_THAT(boxSounds.played, ElementsAre(RecordingSounds::Played{ClipKey(SOUND_LOBBY::Tutorial_Scout_Box_Appear),
                                                                      SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}));
    // Both clicks have to be taken by the button, so a single open sound and trigger below prove
    // that the box itself ignores the second click.
    ASSERT_TRUE(box->GetBoxButton()->Click());
    ASSERT_TRUE(box->GetBoxButton()->Click());
    EXPECT_TRUE(box->Opened());
    EXPECT_THAT(boxSounds.Keys(), ElementsAre(ClipKey(SOUND_LOBBY::Tutorial_Scout_Box_Appear),
                                              ClipKey(SOUND_LOBBY::Tutorial_Scout_Box_Open)));
    // Looping effects are stopped once, not once per click.
    EXPECT_THAT(boxSounds.stops, ElementsAre(SOUND_DATA_TYPE::EffectLoop));
    EXPECT_THAT(Triggers(), ElementsAre("appear", "open"));
    ASSERT_TRUE(box->GetOKButton()->Click());
    EXPECT_FALSE(box->gameObject().activeSelf());

    // The second round starts from the same box, hidden by OK. Init has to clear the opened flag,
    // or the click below would be ignored like the second one above.
    box->Init();
    EXPECT_FALSE(box->Opened());
    box->Show();
    ASSERT_TRUE(box->GetBoxButton()->Click());
    const std::vector<std::string> keys = boxSounds.Keys();
    // The recorder is never cleared, so the count covers both rounds: one open from the first and
    // one from this.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), ClipKey(SOUND_LOBBY::Tutorial_Scout_Box_Open)), 2)
        << "an Init lets the box open again";
}

// Builds a hidden-card box with a card template, a cleared stage for the cards to read and an
// animator with an idle and an open state. Each test starts with the box woken but hidden.
class HiddenCardBoxTest : public RewardViewsTest {
protected:
    void SetUp() override {
        RewardViewsTest::SetUp();
        proto::MasterDataRes rows;
        master.SaveMaster(rows);
        progress = std::make_unique<SingleGameInfo>(master);
        auto cleared = std::make_shared<SingleGameInfo::StageData>();
        auto map = std::make_shared<MapInfo>();
        // The cleared stage's world, which the cards show as "WORLD 3".
        map->worldIndex = 3;
        cleared->mapInfo = map;
        progress->clearedStage = cleared;

        // The card template, kept out of the scene.
        engine::GameObject& card = Eng().resources().CreateDetachedPrototype("HiddenRewardCard");
        auto* item = card.AddComponent<PuxsGameHiddenRewardItem>();
        item->textWorld = Eng().CreateObject("World", &card.transform())->AddComponent<engine::Text>();
        for (const char* name : {"Dr01", "Dr02"})
            item->characterImages.push_back(engine::Ref<engine::GameObject>(Eng().CreateObject(name, &card.transform())));
        // The progress is set on the template alone, so a card made from it shows the right world
        // only if it carries this pointer along.
        item->SetProgress(progress.get());

        engine::GameObject* object = Eng().CreateObject("HiddenCardBox");
        // Inactive while its fields are filled, so that it wakes only when the template,
        // containers, button and animator are all there.
        object->SetActive(false);
        box = object->AddComponent<PuxsGameHiddenReward>();
        box->itemTemplate = item;
        box->objItemReward = Child("ItemReward", *object);
        for (const char* name : {"Container1", "Container2"})
            box->itemContainer.push_back(engine::Ref<engine::GameObject>(Child(name, *object)));
        box->btnOk = Child("Ok", *object)->AddComponent<engine::Button>();
        auto* anim = object->AddComponent<engine::Animator>();
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddClip({"idle", 1.0, true}).AddClip({"open", 0.5});
        controller->AddState(0, {"Idle", "idle"});
        // The state must be registered under the box's own constant, since that is the name the
        // tests look for on layer 0. Its clip lasts 0.5 s, which sets how long the box stays up
        // after opening.
        controller->AddState(0, {PuxsGameHiddenReward::kOpenState, "open"});
        anim->SetController(controller);
        box->animReward = anim;
        // Only the key is kept. The lambda holds the fixture, which outlives the box because
        // TearDown resets the engine first.
        box->SetPlaySound([this](const std::string& key, SOUND_DATA_TYPE, SOUND_PLAY_TYPE) { sounds.push_back(key); });
        // One active frame lets the box wake and run before it is hidden again, so ShowBoxReward
        // starts from a closed box that is already set up.
        object->SetActive(true);
        Step();
        object->SetActive(false);
    }
    // Declared before the progress built on it: members are destroyed in reverse order, so the
    // master goes last.
    GlobalMaster master{"/nonexistent/tavor-hidden-card-test", [] { return std::optional<std::string>(); }};
    std::unique_ptr<SingleGameInfo> progress;
    PuxsGameHiddenReward* box = nullptr;
};

TEST_F(HiddenCardBoxTest, ShowMakesTwoCardsOnceOpensAfterTheDelayAndHidesOnceTheOpenStateHasPlayed) {
    box->ShowBoxReward();
    EXPECT_TRUE(box->gameObject().activeSelf());
    // Showing the box hides its containers.
    for (const auto& c : box->itemContainer) EXPECT_FALSE(c.Get()->activeSelf());
    // Fatal, because both cards are dereferenced in the next lines.
    ASSERT_TRUE(box->Items()[0] && box->Items()[1]);
    for (const auto& item : box->Items())
        EXPECT_EQ(item.Get()->transform().parent(), &box->objItemReward.Get()->transform());
    EXPECT_THAT(sounds, ElementsAre(ClipKey(SOUND_GAME_PUXS::Result_HiddenCard)));

    // Two frames short of the delay the open state must not have begun. The three frames after
    // that end one frame past the delay, which leaves a frame of slack on either side.
    Step(FramesOf(PuxsGameHiddenReward::kOpenDelay) - 2);
    EXPECT_NE(box->animReward.Get()->currentStateName(0), PuxsGameHiddenReward::kOpenState);
    Step(3);
    EXPECT_EQ(box->animReward.Get()->currentStateName(0), PuxsGameHiddenReward::kOpenState);
    // The cards go as the box opens, but the box itself stays until the open clip has run.
    for (const auto& item : box->Items()) EXPECT_FALSE(item.Get()->gameObject().activeSelf());
    EXPECT_TRUE(box->gameObject().activeSelf());
    // The 0.5 s clip is 32 frames; two more allow for the frame in which its end is noticed.
    Step(FramesOf(0.5) + 2);
    EXPECT_FALSE(box->gameObject().activeSelf()) << "hidden once the open state has played";

    // A copy of the card handles, so the second show is compared with the cards of the first by
    // identity.
    const auto first = box->Items();
    box->ShowBoxReward();
    EXPECT_EQ(box->Items()[0].Get(), first[0].Get()) << "the cards are made on first use only";
}

TEST_F(HiddenCardBoxTest, OkMovesTheCardsBackAndHidesTheBox) {
    box->ShowBoxReward();
    engine::GameObject* elsewhere = box->itemContainer[0].Get();
    // A card is moved under a container by hand, so that OK has something to bring back.
    box->Items()[0].Get()->transform().SetParent(&elsewhere->transform());
    ASSERT_TRUE(box->btnOk.Get()->Click());
    EXPECT_FALSE(box->gameObject().activeSelf());
    EXPECT_EQ(box->Items()[0].Get()->transform().parent(), &box->objItemReward.Get()->transform());
}

TEST_F(HiddenCardBoxTest, ACardWritesTheClearedStagesWorldAndHidesItsCharacterPictures) {
    box->ShowBoxReward();
    PuxsGameHiddenRewardItem* card = box->Items()[0].Get();
    // Hidden first, so the check below shows that SetRewardItem itself turns the card on.
    card->gameObject().SetActive(false);
    card->SetRewardItem();
    EXPECT_TRUE(card->gameObject().activeSelf());
    EXPECT_EQ(card->textWorld.Get()->text, "WORLD 3");
    for (const auto& picture : card->characterImages) EXPECT_FALSE(picture.Get()->activeSelf());
}

}  // namespace
}  // namespace tavor::test
