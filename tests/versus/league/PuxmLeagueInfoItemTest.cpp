// The league row and the lobby badge over a small master table: what each
// view shows per grade, the promotion-reward received rule and the raise of
// the player's best league.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "roles/Sounds.h"
#include "support/FakeGameServer.h"
#include "ui/widgets/icons/RewardItemInfo.h"
#include "versus/league/PuxmLeagueInfoItem.h"
#include "versus/league/PuxmMainLeagueInfo.h"

namespace tavor::test {
namespace {

namespace gp = com::ostrum::brisa::kvend::common::model::protocol;

// Builds one reward row. The amount goes into amountmax, which is the figure the views display.
gp::RewardBaseData Reward(int idx, int group, int type, int id, int amount) {
    gp::RewardBaseData row;
    row.set_idx(idx);
    row.set_rewardgroup(group);
    row.set_itemtype(type);
    row.set_rewardid(id);
    row.set_amountmax(amount);
    return row;
}

// Holds a master table of six leagues, with the player in league 3 and 3 also the best so far.
// Rows and badge are wired by hand and read the player, play state and master through
// LeagueViewServices.
class LeagueViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        // Switched off before SaveMaster runs, as the master's folder is a path that does not
        // exist.
        master.SaveFile = false;
        gp::MasterDataRes data;
        auto& leagues = *data.mutable_leaguebasedata();
        auto& rewards = *data.mutable_rewardbasedata();
        // Each grade g uses promotion reward 100 + g and win reward 200 + g. Grade 4, for example,
        // starts at 3000 points, gives 40 on promotion and 200 for a win.
        for (int g = 1; g <= 6; ++g) {
            gp::LeagueBaseData row;
            row.set_idx(g);
            row.set_leaguegrade(g);
            row.set_mmrmin(g == 1 ? 0 : 1000 * (g - 1));
            row.set_leagueuprewardid(100 + g);
            row.set_leaguewinrewardid(200 + g);
            // Grade 1 has no promotion reward; the others give 10 × grade diamonds.
            rewards[100 + g] = Reward(100 + g, 100 + g, 2, 0, g == 1 ? 0 : 10 * g);
            rewards[200 + g] = Reward(200 + g, 200 + g, 1, 0, 50 * g);
            // Grade 3 alone has best rewards. The unknown id sits between two known ones, which
            // shows whether a gap shifts the cells after it.
            if (g == 3) {
                row.add_leagueboxbestrewardid(900);
                row.add_leagueboxbestrewardid(999);  // not in the reward map
                row.add_leagueboxbestrewardid(901);
            }
            leagues[g] = row;
        }
        rewards[900] = Reward(900, 900, 1, 0, 1500);
        rewards[901] = Reward(901, 900, 4, 7, 3);
        master.SaveMaster(data);
        // Current and best league start equal, so filling a row leaves the best league alone
        // unless a test changes one of them.
        me.leagueGrade.SetValue(3);
        me.maxLeagueGrade.SetValue(3);
        me.mmrPoints.SetValue(12345);
    }

    // Two texts have templates with a {0} placeholder. Other keys come back unchanged, which is
    // why many expectations compare against the key itself. Icons are looked up by reward id
    // together with item type.
    LeagueViewServices Services() {
        texts.table["Popup_Multi.Multi_League"] = "League {0}";
        texts.table["Scene_Game_Multi.Multi_League_Main"] = "{0} League";
        items.icons[{0, proto::ItemType(1)}] = engine::Sprite::Create("icon1_0");
        items.icons[{0, proto::ItemType(2)}] = engine::Sprite::Create("icon2_0");
        LeagueViewServices s{.sounds = sounds, .texts = texts, .items = items};
        s.master = &master;
        s.me = &me;
        s.play = &play;
        s.openLeagueList = [this] { ++listOpens; };
        return s;
    }

    engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        return engine::Engine::Instance().CreateObject(name, &parent->transform());
    }
    template <class T>
    engine::Ref<T> With(engine::GameObject* parent, const char* name) {
        return engine::Ref<T>(Child(parent, name)->AddComponent<T>());
    }

    // Creates a row with all its parts and passes the services last. No frames are run for rows,
    // so what the tests see is the direct result of the calls they make.
    PuxmLeagueInfoItem* Row(LeagueInfoItemType type) {
        engine::GameObject* go = engine::Engine::Instance().CreateObject("Row");
        auto* row = go->AddComponent<PuxmLeagueInfoItem>();
        row->itemType = type;
        row->objNormal = Child(go, "Normal");
        row->objSelect = Child(go, "Select");
        row->objReward = Child(go, "Reward");
        row->objNotReward = Child(go, "NotReward");
        row->textLeagueUpReward = With<engine::Text>(go, "UpReward");
        row->textLeagueGrade = With<engine::Text>(go, "Grade");
        row->textLeaguePoint = With<engine::Text>(go, "Point");
        row->textPromotionRewardValue = With<engine::Text>(go, "PromotionValue");
        row->textWinRewardValue = With<engine::Text>(go, "WinValue");
        row->textPromotionRewardDesc = With<engine::Text>(go, "PromotionDesc");
        row->textPromotionLeague = With<engine::Text>(go, "PromotionLeague");
        row->imgWinReward = With<engine::Image>(go, "WinIcon");
        row->imgPromotionReward = With<engine::Image>(go, "PromotionIcon");
        engine::GameObject* emblem = Child(go, "Emblem");
        // The emblem and the box each need an Image on their own object, added before them.
        emblem->AddComponent<engine::Image>();
        row->imgLeagueIcon = emblem->AddComponent<LeagueEmblem>();
        engine::GameObject* box = Child(go, "Box");
        box->AddComponent<engine::Image>();
        row->imgLeagueBox = box->AddComponent<LeagueBox>();
        row->btnInfo = With<engine::Button>(go, "Info");
        row->tsTooltip = With<engine::TweenScale>(go, "Tooltip");
        // Three cells, one for each best reward id of grade 3.
        for (const char* name : {"Cell0", "Cell1", "Cell2"}) row->rewardItemInfo.push_back(With<RewardItemInfo>(go, name));
        row->SetServices(Services());
        return row;
    }

    // Reads the object's own active flag, so a hidden parent does not make a child count as
    // hidden.
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o->activeSelf(); }
    template <class T>
    static bool Shown(const engine::Ref<T>& c) { return c->gameObject().activeSelf(); }

    // Declaration order matters: me is constructed from master and play from server, so each
    // source stands before its user.
    GlobalMaster master{"/nonexistent/tavor-league-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo me{master, {}};
    FakeGameServer server;
    GlobalPlayInfo play{server};
    RecordingSounds sounds;
    RecordingTexts texts;
    RecordingItems items;
    int listOpens = 0;
};

// Checks grade 4 against the table: the lower bound 3000 becomes "3000+", the win reward is 50 × 4
// = 200 and the promotion reward 10 × 4 becomes "x40".
TEST_F(LeagueViewTest, ARowShowsItsLeagueFigures) {
    PuxmLeagueInfoItem* row = Row(LeagueInfoItemType::LeagueInfo);
    row->SetLeagueInfoItem(4);
    EXPECT_EQ(row->textLeagueGrade->text, "4");
    EXPECT_EQ(row->textPromotionLeague->text, "League 4");
    EXPECT_EQ(row->textLeaguePoint->text, "3000+");
    EXPECT_EQ(row->textWinRewardValue->text, "200");
    EXPECT_EQ(row->imgWinReward->sprite.name(), "icon1_0");
    EXPECT_EQ(row->textPromotionRewardValue->text, "x40");
    EXPECT_EQ(row->imgPromotionReward->sprite.name(), "icon2_0");
    EXPECT_EQ(row->textLeagueUpReward->text, "Scene_Game_Multi.Promotion_Reward_Big");
    EXPECT_EQ(row->imgLeagueIcon->targetEmblem, EEmblem::League_Mark4);
    EXPECT_EQ(row->imgLeagueBox->targetBox, ELeagueBox::League_Box4);
    EXPECT_TRUE(Shown(row->objNormal));
    EXPECT_FALSE(Shown(row->objSelect));
    EXPECT_TRUE(Shown(row->objReward)) << "grade 4 is above the best league 3";
    EXPECT_EQ(row->textPromotionRewardDesc->text, "Scene_Game_Multi.Promotion_Not_Reward_Slot");

    // Grade 3 equals the player's current league, which swaps the normal frame for the selected
    // one on the same row.
    row->SetLeagueInfoItem(3);
    EXPECT_FALSE(Shown(row->objNormal));
    EXPECT_TRUE(Shown(row->objSelect)) << "the player's own league";

    // The lookup fails before any field is written, so the row keeps the whole of its previous
    // league and not a mixture.
    row->SetLeagueInfoItem(42);
    EXPECT_EQ(row->textLeagueGrade->text, "3") << "a grade without a row leaves the row as it was";
}

// A reward counts as received when the grade is above 1 and not above the best league. With a best
// league of 4, grades 2 and 4 are received and 5 and 6 are open. The current league stays at 3, so
// filling these rows does not raise the best one.
TEST_F(LeagueViewTest, PromotionRewardsUpToTheBestLeagueCountAsReceived) {
    me.maxLeagueGrade.SetValue(4);
    struct Case {
        int grade;
        bool received;
        bool hasReward;
    };
    for (const Case& c : {Case{1, false, false}, Case{2, true, true}, Case{4, true, true}, Case{5, false, true},
                          Case{6, false, true}}) {
        PuxmLeagueInfoItem* row = Row(LeagueInfoItemType::LeagueInfo);
        row->SetLeagueInfoItem(c.grade);
        // The two objects are opposites: the reward shows when there is one and it is still to be
        // had, and the other shows in the remaining cases, including grade 1 with its amount of 0.
        EXPECT_EQ(Shown(row->objReward), c.hasReward && !c.received) << c.grade;
        EXPECT_EQ(Shown(row->objNotReward), !c.hasReward || c.received) << c.grade;
        if (c.received) {
            EXPECT_EQ(row->textPromotionRewardDesc->text, "Scene_Game_Multi.Promotion_Received_Reward_Slot") << c.grade;
        }
    }
    // A best league of 1 marks nothing, not even for grade 1.
    me.maxLeagueGrade.SetValue(1);
    // The current league is lowered as well, since filling a row would otherwise raise the best
    // league back to 3.
    me.leagueGrade.SetValue(1);
    PuxmLeagueInfoItem* first = Row(LeagueInfoItemType::LeagueInfo);
    first->SetLeagueInfoItem(1);
    EXPECT_EQ(first->textPromotionRewardDesc->text, "Scene_Game_Multi.Promotion_Not_Reward_Slot");
}

// Filling a row has a side effect on the player: the best league becomes the larger of itself and
// the current league.
TEST_F(LeagueViewTest, FillingARowRaisesTheBestLeagueToTheCurrentOne) {
    me.maxLeagueGrade.SetValue(2);
    me.leagueGrade.SetValue(5);
    PuxmLeagueInfoItem* row = Row(LeagueInfoItemType::LeagueInfo);
    row->SetLeagueInfoItem(3);
    EXPECT_EQ(me.maxLeagueGrade.Value(), 5);
    // Grade 3 is compared with the old best league, 2, so its reward still shows on this fill
    // although the best league is 5 afterwards.
    EXPECT_TRUE(Shown(row->objReward)) << "the raise comes after the row's own check";
    // The best league is already 5 and the current one drops to 4; the larger value is kept.
    me.leagueGrade.SetValue(4);
    row->SetLeagueInfoItem(3);
    EXPECT_EQ(me.maxLeagueGrade.Value(), 5) << "never lowered";
}

// On result rows the amount granted decides, not the best league. With a best league of 1, the
// usual rule would call grade 5 open, yet an amount of 0 shows it as received.
TEST_F(LeagueViewTest, ResultRowsWithoutAGrantedRewardShowItAsReceived) {
    me.maxLeagueGrade.SetValue(1);
    me.leagueGrade.SetValue(1);
    PuxmLeagueInfoItem* after = Row(LeagueInfoItemType::Promotion_Cur);
    after->SetLeagueInfoItem_Promotion(5, 0);
    EXPECT_EQ(after->textPromotionRewardDesc->text, "Scene_Game_Multi.Promotion_Received_Reward_Big");
    EXPECT_FALSE(Shown(after->objReward));

    PuxmLeagueInfoItem* granted = Row(LeagueInfoItemType::Promotion_Cur);
    // Grade 5 gives 10 × 5 = 50, and passing that amount marks the reward as newly granted, so it
    // is displayed.
    granted->SetLeagueInfoItem_Promotion(5, 50);
    EXPECT_EQ(granted->textPromotionRewardDesc->text, "Scene_Game_Multi.Promotion_Not_Reward");
    EXPECT_TRUE(Shown(granted->objReward));

    // The row for the league before the promotion takes a different received text from the row for
    // the new one. Grade 1 has no reward to receive, so it keeps the plain text even with an
    // amount of 0.
    PuxmLeagueInfoItem* before = Row(LeagueInfoItemType::Promotion_Before);
    before->SetLeagueInfoItem_Promotion(4, 0);
    EXPECT_EQ(before->textPromotionRewardDesc->text, "Scene_Game_Multi.Promotion_Received_Reward");
    PuxmLeagueInfoItem* lowest = Row(LeagueInfoItemType::Promotion_Before);
    lowest->SetLeagueInfoItem_Promotion(1, 0);
    EXPECT_EQ(lowest->textPromotionRewardDesc->text, "Scene_Game_Multi.Promotion_Not_Reward");
}

// Cells are matched to reward ids by position: the unknown second id hides its cell, and the third
// reward stays in the third cell.
TEST_F(LeagueViewTest, BestRewardsFillTheCellsAndTheInfoButtonTogglesTheTooltip) {
    PuxmLeagueInfoItem* row = Row(LeagueInfoItemType::LeagueInfo);
    row->SetLeagueInfoItem(3);
    EXPECT_TRUE(Shown(row->rewardItemInfo[0]));
    EXPECT_FALSE(Shown(row->rewardItemInfo[1])) << "an id outside the reward map";
    EXPECT_TRUE(Shown(row->rewardItemInfo[2]));
    EXPECT_TRUE(Shown(row->btnInfo));
    EXPECT_FALSE(Shown(row->tsTooltip));
    row->btnInfo->Click();
    EXPECT_TRUE(Shown(row->tsTooltip));
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{"SOUND_COMMON.Click_1"});
    row->btnInfo->Click();
    EXPECT_FALSE(Shown(row->tsTooltip));
    EXPECT_EQ(sounds.played.size(), 1u) << "hiding plays nothing";
    // Opens the tooltip again, the second sound, so that RefreshData has something to close.
    row->btnInfo->Click();
    row->RefreshData();
    EXPECT_FALSE(Shown(row->tsTooltip));

    // Moving to a grade without best rewards must also hide what grade 3 left behind, both the
    // button and the cells.
    row->SetLeagueInfoItem(4);
    EXPECT_FALSE(Shown(row->btnInfo)) << "no best rewards";
    EXPECT_FALSE(Shown(row->rewardItemInfo[0]));
    row->SetLeagueInfoItem(3);
    row->btnInfo->Click();
    // The row has now been filled three times. If each fill added a handler, this click would
    // show, hide and show, making four sounds. With two handlers the tooltip would end hidden, so
    // the sound count and the tooltip are checked together.
    EXPECT_EQ(sounds.played.size(), 3u) << "one binding after refilling";
    EXPECT_TRUE(Shown(row->tsTooltip));
}

// Changes of the league grade reach the badge by themselves, while the test calls SetLeague before
// it reads the rating.
TEST_F(LeagueViewTest, TheBadgeFollowsTheGradeAndOpensTheList) {
    engine::GameObject* go = engine::Engine::Instance().CreateObject("Badge");
    // Kept inactive until the parts and services are set, so the badge starts with everything
    // present.
    go->SetActive(false);
    auto* badge = go->AddComponent<PuxmMainLeagueInfo>();
    engine::GameObject* emblem = Child(go, "Emblem");
    emblem->AddComponent<engine::Image>();
    badge->imgLeagueLandMark = emblem->AddComponent<LeagueEmblem>();
    badge->textLeagueCount = With<engine::Text>(go, "Count");
    badge->textMmrPoints = With<engine::Text>(go, "Mmr");
    badge->btnLeagueSelect = With<engine::Button>(go, "Select");
    badge->SetServices(Services());
    RequiredHooks hooks("PuxmMainLeagueInfo");
    // The badge names the references it cannot work without; an empty Missing() shows that the
    // wiring above covers them.
    badge->DeclareRequired(hooks);
    EXPECT_TRUE(hooks.Missing().empty());
    // Set before activation, because the badge copies the mode into MultiDefaultSetting when it
    // starts.
    play.gameMode.SetValue(proto::GAME_MODE_SINGLE);
    go->SetActive(true);
    engine::Engine::Instance().RunFrames(1, 1.0 / 60);
    EXPECT_EQ(badge->textLeagueCount->text, "3 League");
    EXPECT_EQ(badge->imgLeagueLandMark->targetEmblem, EEmblem::League_Mark3);
    EXPECT_EQ(play.MultiDefaultSetting.Value(), proto::GAME_MODE_SINGLE);
    // Grade 7 has no row in the six-league table, yet the count text still follows, since it comes
    // from the grade alone. No frame is needed for the change to show.
    me.leagueGrade.SetValue(7);
    EXPECT_EQ(badge->textLeagueCount->text, "7 League");
    badge->SetLeague();
    EXPECT_EQ(badge->textMmrPoints->text, "12345");
    badge->btnLeagueSelect->Click();
    EXPECT_EQ(listOpens, 1);
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{"SOUND_COMMON.Click_1"});
}

}  // namespace
}  // namespace tavor::test
