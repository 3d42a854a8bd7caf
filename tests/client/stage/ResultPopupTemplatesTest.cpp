// The result popups' built-in templates: each opens by name through the
// popup stack with its popup's fields wired to objects of its own layout.
#include <gtest/gtest.h>

#include "client/stage/ResultPopupTemplates.h"
#include "popups/results/ResultPopupsFixture.h"
#include "popups/stage/results/PopupGameResultClear.h"
#include "popups/stage/results/PopupGameResultClear_BonusStage.h"
#include "popups/stage/results/PopupGameResultContinue.h"
#include "popups/stage/results/PopupGameResultFail.h"
#include "ui/util/GamePopupHelper.h"

namespace tavor::test {
namespace {

// Set and part of the popup's own object.
template <class T>
bool Inside(const PopupBase& popup, const engine::Ref<T>& ref) {
    // An unset reference counts as not inside, so a single check covers both that the field is
    // wired and that it points into this popup.
    const T* part = ref.Get();
    if (!part) return false;
    for (const engine::Transform* t = &part->gameObject().transform(); t; t = t->parent())
        if (t == &popup.gameObject().transform()) return true;
    return false;
}
// A game object hands out its transform directly, while a component goes through its gameObject.
// For such a reference this overload wins over the template, because a plain function is preferred
// when both match equally.
bool Inside(const PopupBase& popup, const engine::Ref<engine::GameObject>& ref) {
    const engine::GameObject* part = ref.Get();
    if (!part) return false;
    // As above, the popup's own object counts as inside, because the walk begins at the part
    // itself.
    for (const engine::Transform* t = &part->transform(); t; t = t->parent())
        if (t == &popup.gameObject().transform()) return true;
    return false;
}

// Adds the result templates to the results fixture, whose Play, Step and panel the tests use to
// reach a finished game.
class ResultPopupTemplatesTest : public ResultPopupsFixture {
protected:
    void SetUp() override {
        ResultPopupsFixture::SetUp();
        // Has to precede any open, since the helper's popups are built from these templates.
        RegisterResultPopupTemplates(engine::Engine::Instance().resources());
    }
};

TEST_F(ResultPopupTemplatesTest, TheContinueOfferOpensWithItsViewWired) {
    // The game is set up first because the helper and the popup's arguments both read the map from
    // playInfo.
    Play(Map("1-5-0", proto::GAME_MAP_TYPE_STAGE, 5, 0, 1));
    GamePopupHelper::OpenContinuePopup(*playInfo->PuxMapData, PopupGameResultContinueArgs{panel, playInfo->PuxMapData});
    Step();
    auto* offer = Active<PopupGameResultContinue>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->gameObject().activeInHierarchy());
    EXPECT_EQ(offer->PanelResult(), panel);
    // The loops go over pointers to the fields, and a braced list needs one element type. Objects
    // and texts are therefore checked in separate loops.
    for (const auto* ref : {&offer->inputBlocker, &offer->pillItemGroup, &offer->timeItemGroup, &offer->diamondIcon,
                            &offer->fixedPriceGroup, &offer->salePriceGroup, &offer->commonMapFrame,
                            &offer->specialMapFrame, &offer->hiddenBoxPicture, &offer->crosswayBoxPicture}) {
        EXPECT_TRUE(Inside(*offer, *ref));
    }
    for (const auto* ref : {&offer->diamondsText, &offer->fixedPriceText, &offer->salePriceText, &offer->priceText,
                            &offer->explanationText, &offer->pillCountText, &offer->timeCountText}) {
        EXPECT_TRUE(Inside(*offer, *ref));
    }
    EXPECT_TRUE(Inside(*offer, offer->priceButton));
    EXPECT_TRUE(Inside(*offer, offer->exitButton));
    EXPECT_TRUE(Inside(*offer, offer->tag));
    EXPECT_TRUE(Inside(*offer, offer->animator));
    EXPECT_TRUE(Inside(*offer, offer->missionView));
    // The shown price comes from the constant, so changing kContinuePrice does not break this
    // check.
    EXPECT_EQ(offer->fixedPriceText->text, std::to_string(kContinuePrice));
    EXPECT_EQ(offer->timeCountText->text, "+20s");
    // The blocker is wired but must start inactive.
    EXPECT_FALSE(offer->inputBlocker->activeSelf());
    offer->exitButton->Click();
    // No step runs between the click and this check, so closing has to begin within the click
    // itself.
    EXPECT_TRUE(offer->IsClosing()) << "the close button is the popup's exit";
}

TEST_F(ResultPopupTemplatesTest, TheClearResultsOpenWithStarsButtonsAndRows) {
    MapInfo map = Map("1-5-0", proto::GAME_MAP_TYPE_STAGE, 5);
    // Three goal scores go with the three stars counted below.
    map.rule.goalScore = {10, 20, 30};
    Play(map, proto::GAME_END_TYPE_CLEAR);
    // The helper picks the popup from the map: this ordinary stage gives PopupGameResultClear, and
    // the bonus map further down gives the bonus variant.
    GamePopupHelper::OpenClearPopup(*playInfo->PuxMapData, PopupGameResultClearArgs{panel, playInfo->PuxMapData});
    Step();
    auto* clear = Active<PopupGameResultClear>();
    ASSERT_NE(clear, nullptr);
    // Fatal, because the loop would pass without checking anything if the list were empty.
    ASSERT_EQ(clear->stars.size(), 3u);
    for (const auto& star : clear->stars) {
        EXPECT_TRUE(Inside(*clear, star.image));
        EXPECT_TRUE(Inside(*clear, star.animator));
    }
    EXPECT_TRUE(Inside(*clear, clear->nextButton));
    EXPECT_TRUE(Inside(*clear, clear->retryButton));
    EXPECT_TRUE(Inside(*clear, clear->exitButton));
    EXPECT_TRUE(Inside(*clear, clear->heartGroup));
    // The text key is followed by 5, the stage number of map 1-5-0.
    EXPECT_EQ(clear->stageText->text, "Scene_Game_Single/Single_Stage_Result 5");
    stack->Close("PopupGameResultClear", POPUP_RESULT_ID::FORCE);
    // Lets the forced close run through before the next game's result is opened.
    Step();

    Play(Map("7-1-0", proto::GAME_MAP_TYPE_BONUS_STAGE, 1), proto::GAME_END_TYPE_CLEAR);
    GamePopupHelper::OpenClearPopup(*playInfo->PuxMapData, PopupGameResultClearArgs{panel, playInfo->PuxMapData});
    Step(2);
    auto* bonus = Active<PopupGameResultClear_BonusStage>();
    ASSERT_NE(bonus, nullptr);
    // The coin and medal displays are small groups of fields, so their quantity texts are checked
    // one level down.
    EXPECT_TRUE(Inside(*bonus, bonus->_coinUi.quantity));
    EXPECT_TRUE(Inside(*bonus, bonus->_medalUi.quantity));
    EXPECT_TRUE(Inside(*bonus, bonus->startButton));
    EXPECT_TRUE(Inside(*bonus, bonus->okButton));
    // No coins were earned in this game, so the amount reads "0".
    EXPECT_EQ(bonus->_coinUi.quantity->text, "0");
    EXPECT_TRUE(bonus->freeCoinObject->activeSelf());
}

TEST_F(ResultPopupTemplatesTest, AnEventWorldStageOpensTheWorldsOwnOfferAndClear) {
    // Makes the helper see the Astrine event world while the subscription is held. The hook is
    // shared, so it is given back at the end of the test.
    engine::Subscription world = GamePopupHelper::worldId.Install([] { return std::string("AstrineEventWorld"); });
    MapInfo map = Map("6-2-0", proto::GAME_MAP_TYPE_EVENT_WORLD, 2);
    map.rule.goalScore = {10, 20, 30};
    Play(map);
    GamePopupHelper::OpenContinuePopup(*playInfo->PuxMapData, PopupGameResultContinueArgs{panel, playInfo->PuxMapData});
    Step();
    // The same helper call as for an ordinary stage now has to yield the world's own class.
    auto* offer = Active<PopupGameResultContinue_AstrineEventWorld>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(Inside(*offer, offer->priceButton));
    EXPECT_TRUE(Inside(*offer, offer->missionView));
    // The offer must be gone before the same map is played again, this time with a clear.
    stack->Close("PopupGameResultContinue_AstrineEventWorld", POPUP_RESULT_ID::FORCE);
    Step();

    Play(map, proto::GAME_END_TYPE_CLEAR);
    GamePopupHelper::OpenClearPopup(*playInfo->PuxMapData, PopupGameResultClearArgs{panel, playInfo->PuxMapData});
    Step();
    auto* clear = Active<PopupGameResultClear_AstrineEventWorld>();
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->stars.size(), 3u);
    EXPECT_TRUE(Inside(*clear, clear->exitButton));
    world.Dispose();
}

TEST_F(ResultPopupTemplatesTest, TheFailResultOpensUndimmedWithItsButtons) {
    Play(Map("1-5-0", proto::GAME_MAP_TYPE_STAGE, 5), proto::GAME_END_TYPE_FAIL);
    // Unlike the other two helpers, this one takes no separate map. The map travels in the
    // arguments alone.
    GamePopupHelper::OpenFailPopup(PopupGameResultFailArgs{panel, playInfo->PuxMapData, proto::CHARACTER_CODE_DR_02});
    Step();
    auto* fail = Active<PopupGameResultFail>();
    ASSERT_NE(fail, nullptr);
    // Dimming is kept on the stack's handle and not on the popup, so the current handle is asked.
    EXPECT_FALSE(stack->GetCurrentPopupHandle()->Dimmed);
    EXPECT_TRUE(Inside(*fail, fail->retryButton));
    EXPECT_TRUE(Inside(*fail, fail->scoutButton));
    EXPECT_TRUE(Inside(*fail, fail->characterImage));
    EXPECT_EQ(fail->stageText->text, "Scene_Game_Single/Single_Stage_Fail 5");
    fail->retryButton->Click();
    // One click on retry must reach the link as exactly one leave.
    EXPECT_EQ(link->leaves.size(), 1u);
}

}  // namespace
}  // namespace tavor::test
