// The login-bonus skin and its stamp views: the card layout by the number
// of days, the states of the days, the reset hour of the notice, the
// count-down and the stamp animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "popups/loginbonus/LoginBonusFixture.h"

namespace tavor::test {
namespace {

using EState = LoginBonusStampView::EState;
using ESkinType = LoginBonusSkinPack::ESkinType;

// Tests the skin on its own, without the popup or the asset source around it.
class LoginBonusSkinPackTest : public LoginBonusFixture {
protected:
    // A skin in the scene with the fixture's services.
    LoginBonusSkinPack* MakeSkin(ESkinType type = ESkinType::Normal) {
        engine::GameObject* object = engine().CreateObject("Skin");
        // The object stays inactive while its parts are attached, so that the components become
        // active only once their fields are filled.
        object->SetActive(false);
        BuildSkin(*object, type);
        object->SetActive(true);
        auto* pack = object->GetComponent<LoginBonusSkinPack>();
        // The services have to be in place before a test calls SetData, which needs the clock,
        // account and reset time from them.
        pack->SetServices(Services().skin);
        Frame();
        return pack;
    }
};

TEST_F(LoginBonusSkinPackTest, SevenDaysUseTheSevenDayCardOtherCountsTheFourteenDayCard) {
    struct Case {
        int days;
        bool week;
    };
    for (const Case c : {Case{7, true}, Case{10, false}, Case{14, false}}) {
        SCOPED_TRACE(c.days);
        MakeEvent(c.days);
        // Three stamps are taken, so the views with index 0 to 2 must be checked and the later
        // days normal.
        context->Progress = 3;
        LoginBonusSkinPack* pack = MakeSkin();
        pack->SetData(context.get(), event.get());
        EXPECT_EQ(pack->transDays_7->activeSelf(), c.week);
        EXPECT_EQ(pack->transDays_14->activeSelf(), !c.week);
        // The views were created from the last to the first, so finding index i at position i
        // shows that the skin sorted them.
        const auto& views = pack->pack();
        // The ten-day event still gets all 14 views of the larger card.
        ASSERT_EQ(views.size(), c.week ? 7u : 14u);
        for (std::size_t i = 0; i < views.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(views[i]->stampIndex, static_cast<int>(i));
            // With ten days the views 10 to 13 have no reward, so their text must stay empty and
            // their state isn't examined.
            if (static_cast<int>(i) >= c.days) {
                EXPECT_EQ(views[i]->quantityText->text, "") << "a day past the event's is left alone";
                continue;
            }
            // Days count from 1 while views count from 0: view 0 shows X100 and view 9 shows
            // X1000.
            EXPECT_EQ(views[i]->quantityText->text, "X" + std::to_string(100 * (i + 1)));
            const EState expected = i < 3 ? EState::Checked : EState::Normal;
            EXPECT_EQ(views[i]->State(), expected);
            EXPECT_EQ(Shown(views[i]->checkMark), expected == EState::Checked);
            EXPECT_EQ(Shown(views[i]->footprintBack), expected == EState::Normal);
        }
    }
}

TEST_F(LoginBonusSkinPackTest, TheResetHourReadsOnATwelveHourClockOnlyForEnUsInAmerica) {
    struct Case {
        int localHour;
        EulaRegionType region;
        const char* lang;
        ESkinType skin;
        const char* clock;
        const char* label;
    };
    const EulaRegionType US = EulaRegionType::America;
    const EulaRegionType General = EulaRegionType::General;
    // Noon and midnight are the edge cases: 12 stays 12 with PM, and 0 becomes 12 with AM.
    // Changing either the region or the language leaves the 24-hour form, padded to two digits as
    // in 05. The Christmas skin adds Seasonal before any AM or PM.
    const std::vector<Case> cases = {
        {15, US, "en-US", ESkinType::Normal, "3", "LoginBonus_Notice_Desc_PM"},
        {13, US, "en-US", ESkinType::Normal, "1", "LoginBonus_Notice_Desc_PM"},
        {23, US, "en-US", ESkinType::Normal, "11", "LoginBonus_Notice_Desc_PM"},
        {12, US, "en-US", ESkinType::Normal, "12", "LoginBonus_Notice_Desc_PM"},
        {0, US, "en-US", ESkinType::Normal, "12", "LoginBonus_Notice_Desc_AM"},
        {9, US, "en-US", ESkinType::Normal, "9", "LoginBonus_Notice_Desc_AM"},
        {15, US, "en-US", ESkinType::Christmas, "3", "LoginBonus_Notice_Desc_Seasonal_PM"},
        {0, US, "en-US", ESkinType::Christmas, "12", "LoginBonus_Notice_Desc_Seasonal_AM"},
        {15, General, "en-US", ESkinType::Normal, "15", "LoginBonus_Notice_Desc"},
        {15, US, "ja-JP", ESkinType::Normal, "15", "LoginBonus_Notice_Desc"},
        {5, General, "ko-KR", ESkinType::Normal, "05", "LoginBonus_Notice_Desc"},
        {0, General, "ko-KR", ESkinType::Christmas, "00", "LoginBonus_Notice_Desc_Seasonal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.localHour) + " " + c.lang);
        // The reset at 06:00 UTC, read 9 h east, shifted to the case's hour.
        resetBase = 6 * 3600 + (c.localHour - 15) * 3600;
        // With nine hours added, the case for hour 0 has a base of 6 - 15 = -9 h and reads 0,
        // while hour 23 has a base of 14 h and reads 23. The base can therefore be negative.
        clock.offset = std::chrono::hours(9);
        account.eulaRegion = c.region;
        account.language = c.lang;
        // A new skin for each case, because the label depends on the type given when it is built.
        LoginBonusSkinPack* pack = MakeSkin(c.skin);
        pack->SetData(context.get(), event.get());
        EXPECT_EQ(pack->resetClock(), c.clock);
        EXPECT_EQ(pack->eventInformationTextKey(), c.label);
    }
}

TEST_F(LoginBonusSkinPackTest, TheInformationTextCountsDownToTheNextStampAndShowsTheResetHour) {
    // The pattern exposes the arguments in order, namely hours, minutes, seconds and reset hour,
    // so one string comparison covers all four.
    texts->AddText(MS_LANG_TYPE::Max, "Popup_Login_Bonus/LoginBonus_Notice_Desc", "{0}:{1}:{2} reset {3}");
    texts->AddText(MS_LANG_TYPE::Max, "Popup_Login_Bonus/LoginBonus_Title", "Seven days");
    resetBase = 6 * 3600;
    clock.offset = std::chrono::hours(9);
    LoginBonusSkinPack* pack = MakeSkin();
    // Two seconds are taken off because the context adds them again; the wait is then 3661 s, or
    // one hour, one minute and one second.
    context->SetRemainTimeToNextInSec(3661 - 2, Now());
    pack->SetData(context.get(), event.get());
    EXPECT_EQ(pack->informationText->text, "01:01:01 reset 15");
    EXPECT_EQ(pack->titleText->text, "Seven days");
    // The period is shown in local time: the start at 00:00 UTC reads 09:00 with the nine-hour
    // offset, and the end falls seven days later.
    EXPECT_EQ(pack->eventPeriodText->text, "2024/01/01 09:00 ~ 2024/01/08 09:00");
    EXPECT_NE(std::find(texts->lookups.begin(), texts->lookups.end(), "Popup_Login_Bonus/LoginBonus_Notice_Desc@24"),
              texts->lookups.end());

    Frame(15);  // 1.5 s later
    pack->UpdateTimer();
    // 3661 - 1.5 leaves 3659.5 s. The fraction is dropped, which gives 3659 s or 1:00:59.
    EXPECT_EQ(pack->hour(), 1);
    EXPECT_EQ(pack->minutes(), 0);
    EXPECT_EQ(pack->seconds(), 59);

    // A wait past a day counts whole hours.
    context->SetRemainTimeToNextInSec(90000 - 2, Now());
    pack->UpdateTimer();
    EXPECT_EQ(pack->informationText->text, "25:00:00 reset 15");

    // Past the stamp's time, and without a clock, it reads zero.
    context->SetRemainTimeToNextInSec(-2, Now());
    // Half a second past the due time the remainder is negative, and it has to be shown as zero.
    Frame(5);
    pack->UpdateTimer();
    EXPECT_EQ(pack->informationText->text, "00:00:00 reset 15");
    clock.synchronised = false;
    // Were the clock known, this wait would read a little over ten minutes, so the zeros below can
    // come only from the missing time.
    context->SetRemainTimeToNextInSec(600, Now());
    pack->UpdateTimer();
    EXPECT_EQ(pack->informationText->text, "00:00:00 reset 15");
}

TEST_F(LoginBonusSkinPackTest, AfterTheLastStampOfTheCardTheCountDownIsZeroAndNoNextRewardOpens) {
    texts->AddText(MS_LANG_TYPE::Max, "Popup_Login_Bonus/LoginBonus_Notice_Desc", "{0}:{1}:{2}");
    context->Progress = 7;
    // An hour is left on purpose: the count-down must read zero because the card is full, not
    // because the wait is over.
    context->SetRemainTimeToNextInSec(3600, Now());
    LoginBonusSkinPack* pack = MakeSkin();
    pack->SetData(context.get(), event.get());
    // The stamp index counts from 0, so 6 is the seventh and last day of this card.
    pack->GetRewardStamp(6, 7, 3600);
    EXPECT_TRUE(pack->bGainLastLoginBonus());
    pack->UpdateTimer();
    EXPECT_EQ(pack->informationText->text, "00:00:00");
    for (const auto& view : pack->pack()) EXPECT_FALSE(Shown(view->goOpenNextReward)) << view->stampIndex;
    // The last day still plays its own effect; only the marker for a following day is left out.
    EXPECT_TRUE(Shown(pack->pack()[6]->checkEffect));
    EXPECT_EQ(pack->pack()[5]->State(), EState::Checked);
}

TEST_F(LoginBonusSkinPackTest, AStampViewShowsTheDaysFirstItemAndItsStates) {
    MakeEvent(7);
    engine::GameObject* card = engine().CreateObject("Card");
    card->SetActive(false);
    // A single day gives a layout with one view, which is then found through its parent.
    engine::GameObject* layout = Layout(*card, "Days", 1);
    card->SetActive(true);
    Frame();
    LoginBonusStampView* view = layout->GetComponentInChildren<LoginBonusStampView>();
    ASSERT_NE(view, nullptr);
    // Made active: the effects and the next-reward marker are hidden.
    EXPECT_FALSE(Shown(view->checkEffect));
    EXPECT_FALSE(Shown(view->footprintEffect));
    EXPECT_FALSE(Shown(view->goOpenNextReward));

    struct Case {
        proto::ItemType type;
        std::int32_t id;
        std::int32_t quantity;
        const char* text;
    };
    // Hearts use a small x, the other types a capital one. For the heart with id 3 the 60 is a
    // length of time, so the text counts one item and not sixty.
    const std::vector<Case> cases = {
        {proto::ITEM_TYPE_CHARACTER, 5, 1, "X1"},
        {proto::ITEM_TYPE_HEART, 0, 5, "x5"},
        {proto::ITEM_TYPE_HEART, 3, 60, "x1"},  // unlimited-heart time
        {proto::ITEM_TYPE_COIN, 0, 300, "X300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        view->SetData(EState::Normal, 1, c.type, c.id, c.quantity);
        EXPECT_EQ(view->quantityText->text, c.text);
    }
    // Only the first item counts; a day without items is left as it was.
    PuxEventLoginBonus::RewardInfo day{2, {{0, proto::ITEM_TYPE_COIN, 40}, {0, proto::ITEM_TYPE_DIAMOND, 9}}};
    view->SetData(EState::Checked, day);
    EXPECT_EQ(view->quantityText->text, "X40");
    view->SetData(EState::Normal, PuxEventLoginBonus::RewardInfo{3, {}});
    EXPECT_EQ(view->quantityText->text, "X40");
    // The empty day asked for the normal state, yet the view stays checked: it skips such a day
    // entirely, state included.
    EXPECT_EQ(view->State(), EState::Checked);

    // The check mark and the footprint appear together, and the footprint's back takes their place
    // in the normal state.
    view->SetState(EState::Checked);
    EXPECT_TRUE(Shown(view->checkMark));
    EXPECT_TRUE(Shown(view->footprint));
    EXPECT_FALSE(Shown(view->footprintBack));
    view->SetState(EState::Normal);
    EXPECT_FALSE(Shown(view->checkMark));
    EXPECT_FALSE(Shown(view->footprint));
    EXPECT_TRUE(Shown(view->footprintBack));

    view->PlayAnim(LoginBonusStampView::EAnim::OpenNextReward);
    EXPECT_TRUE(Shown(view->goOpenNextReward));
    EXPECT_TRUE(view->goOpenNextReward->GetComponent<engine::Animation>()->IsPlaying("OpenNext"));
    // Taking today's reward ends the marker started above and shows the stamped look along with
    // the effects, without a SetState call.
    view->PlayAnim(LoginBonusStampView::EAnim::GetTodayReward);
    EXPECT_FALSE(Shown(view->goOpenNextReward));
    EXPECT_TRUE(Shown(view->checkEffect));
    EXPECT_TRUE(Shown(view->footprintEffect));
    EXPECT_TRUE(Shown(view->footprint));
    EXPECT_FALSE(Shown(view->footprintBack));
    // Setting a state clears the effects, so a view updated after its animation shows just the
    // plain stamp.
    view->SetState(EState::Checked);
    EXPECT_FALSE(Shown(view->checkEffect));
    EXPECT_FALSE(Shown(view->footprintEffect));
}

}  // namespace
}  // namespace tavor::test
