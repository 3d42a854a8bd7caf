// The first stages' lessons in the host's stage run, over the development
// server with a player new to them: the host's tutorial player answers each
// step as a new player would, the first lobby plays the story cut-scene (each
// cut tapped), stage 1-1 plays lessons 10011 and 10012 by
// itself (the stage player holds off), back in the lobby the next stage's
// ready popup brings lesson 10014, stage 1-2 shows the full skill gauge
// (20050, its skill button pressed under the hand) and the first rainbow pill
// (20070), and the server counts each completion once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "StagePlayer.h"
#include "TutorialPlayer.h"
#include "engine/Engine.h"
#include "support/DevGameServer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "assets/text/Localization.h"
#include "characters/scout/reward/RewardCharacter.h"
#include "characters/scout/result/ScoutResult.h"
#include "tutorial/runner/TutorialCharacterSelect.h"

namespace tavor {
namespace {

class TutorialRoadTest : public LoginRoadFixture {};

TEST_F(TutorialRoadTest, TheFirstStagesPlayTheirLessonsTheReadyPopupsLessonAndTheDemosOfGaugeAndRainbowPill) {
    serverOptions.newToLessons = true;
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost([](ClientHostOptions& o) {
        o.stage = "1-1-0";
        o.nextStages = {"1-2-0"};
    });
    ASSERT_TRUE(ReachTheLobby()) << All();
    TutorialPlayer* tutorials = host->Tutorials();
    ASSERT_NE(tutorials, nullptr);
    ASSERT_TRUE(RunUntil([&] { return host->CurrentStage() == "1-2-0" && host->Stage() && host->Stage()->Done(); },
                         120000))
        << All();

    EXPECT_EQ(FirstOutOfOrder({"tutorial: 50010 started", "scene Cutscene", "tutorial: cut-scene tapped at cut 3",
                               "scene PuxsGameScene", "tutorial: 10011 started", "tutorial: 10011 tapped the line",
                               "tutorial: 10011 ended", "tutorial: 10012 started", "tutorial: 10012 ended",
                               "stage: back in the lobby", "stage: tapped the node of 1-2-0",
                               "popup shown PopupStageReady", "tutorial: 10014 started",
                               "tutorial: 10014 tapped the line", "tutorial: 10014 ended",
                               "stage: start on PopupStageReady", "scene PuxsGameScene"}),
              "")
        << All();
    // In stage 1-2 the two demos, each in its own order, before the end.
    const std::size_t second = LineOf("stage: tapped the node of 1-2-0");
    for (const std::vector<std::string>& demo :
         {std::vector<std::string>{"tutorial: 20050 started", "tutorial: 20050 tapped the line",
                                   "tutorial: 20050 pressed CharacterSkill under the hand", "tutorial: 20050 ended",
                                   "stage: GameEndSig sent (Clear)"},
          std::vector<std::string>{"tutorial: 20070 started", "tutorial: 20070 tapped the line",
                                   "tutorial: 20070 ended", "stage: GameEndSig sent (Clear)"}}) {
        EXPECT_EQ(FirstOutOfOrder(demo, second), "") << All();
    }
    EXPECT_EQ(tutorials->Started(), (std::vector<std::int32_t>{50010, 10060, 10011, 10012, 10014, 20050, 20070}))
        << All();
    // The lesson moved the first stage's pills; the player played the second's.
    EXPECT_GT(LineOf("pill 1: column"), second) << All();
    EXPECT_EQ(FirstOutOfOrder({"pill 1: column", "stage: GameEndSig sent (Clear)"}, second), "") << All();
    EXPECT_TRUE(host->runFailure().empty()) << host->runFailure();

    const auto stats = server.Game()->Stats();
    for (std::int32_t id : {50010, 10010, 10011, 10012, 10013, 10014, 20050, 20070}) {
        ASSERT_TRUE(stats.tutorialCompletions.count(id)) << id << "\n" << All();
        EXPECT_EQ(stats.tutorialCompletions.at(id), 1) << id;
    }
}

// The lobby's first tutorials for a new player: the opening story's entry,
// then the doctor picker over the lobby, whose reward view and skill
// description follow the selected card; the player taps the third card and
// the host's tutorial player confirms; the server grants that doctor and
// the client's player data follows.
TEST_F(TutorialRoadTest, TheNewPlayerPicksTheFirstDoctorInTheLobby) {
    serverOptions.newToLessons = true;
    DevServer server(serverOptions);
    ASSERT_TRUE(server.Start());
    StartHost([](ClientHostOptions& o) { o.lobbySeconds = 60; });
    ASSERT_TRUE(ReachTheLobby()) << All();
    TutorialCharacterSelect* picker = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        picker = engine::FindObjectOfType<TutorialCharacterSelect>();
        return picker != nullptr && picker->gameObject().activeInHierarchy();
    }, 2000)) << All();
    EXPECT_EQ(picker->SelectedCharacter(), proto::CHARACTER_CODE_DR_01);
    ASSERT_EQ(picker->tutorialCharacterCard.size(), 5u);
    auto* reward = dynamic_cast<RewardCharacter*>(picker->rewardCharacter.Get());
    ASSERT_NE(reward, nullptr);
    ASSERT_NE(picker->skillInfo, nullptr);
    ASSERT_NE(picker->skillInfo->textSkillDesc, nullptr);
    const auto text = [](MS_FILE_TYPE file, const std::string& key) {
        return Localization::Inst().GetText(file, key).Text();
    };
    // Doctors 1 and 2 are the new player's own: each shows its own stage skill.
    std::string previousSkill;
    for (const proto::CharacterCode code : {proto::CHARACTER_CODE_DR_01, proto::CHARACTER_CODE_DR_02}) {
        if (code != picker->SelectedCharacter()) {
            ASSERT_TRUE(picker->tutorialCharacterCard[static_cast<std::size_t>(code) - 1]->toggleSelect->Click());
        }
        const std::string name = text(MS_FILE_TYPE::Glossary_Characters, proto::CharacterCode_Name(code));
        EXPECT_FALSE(name.empty()) << code;
        EXPECT_TRUE(reward->gameObject().activeInHierarchy()) << code;
        EXPECT_EQ(reward->Record().code, code);
        EXPECT_EQ(reward->Record().rank, 1);
        EXPECT_EQ(reward->textCharacterName->text, name);
        EXPECT_EQ(reward->textRankValue->text, "1");
        const std::string skill = picker->skillInfo->textSkillDesc->text;
        EXPECT_FALSE(skill.empty()) << code;
        EXPECT_EQ(skill.find('{'), std::string::npos) << skill;
        EXPECT_NE(skill, previousSkill) << code;
        previousSkill = skill;
        EXPECT_EQ(picker->skillInfo->Code(), code);
        EXPECT_TRUE(picker->skillInfo->goCharacterStageInfo->activeSelf()) << "a doctor's stage info";
    }
    ASSERT_TRUE(picker->tutorialCharacterCard[2]->toggleSelect->Click());
    EXPECT_EQ(picker->SelectedCharacter(), proto::CHARACTER_CODE_DR_03);
    EXPECT_EQ(reward->textCharacterName->text,
              text(MS_FILE_TYPE::Glossary_Characters, proto::CharacterCode_Name(proto::CHARACTER_CODE_DR_03)));
    EXPECT_EQ(picker->skillInfo->Code(), proto::CHARACTER_CODE_DR_03);
    ASSERT_TRUE(RunUntil([&] { return Logged("tutorial: 10060 ended"); }, 2000)) << All();

    EXPECT_EQ(FirstOutOfOrder({"scene LobbyScene", "tutorial: 50010 started", "tutorial: 50010 ended",
                               "tutorial: 10060 started", "tutorial: 10060 tapped the line",
                               "tutorial: 10060 picked doctor 3", "tutorial: 10060 tapped the line",
                               "tutorial: 10060 ended"}),
              "")
        << All();
    const auto stats = server.Game()->Stats();
    EXPECT_EQ(stats.tutorialDoctorChoices, std::vector<std::int32_t>{3});
    for (std::int32_t id : {50010, 10060}) {
        ASSERT_TRUE(stats.tutorialCompletions.count(id)) << id << "\n" << All();
        EXPECT_EQ(stats.tutorialCompletions.at(id), 1) << id;
    }
    const auto* my = dynamic_cast<const GlobalMyInfo*>(Global::GetInstance()->MyInfo());
    ASSERT_NE(my, nullptr);
    for (const auto mode : {proto::GAME_MODE_SINGLE, proto::GAME_MODE_MULTI}) {
        EXPECT_EQ(my->GetCharacter(mode, proto::SLOT_TYPE_1).charactercode(), proto::CHARACTER_CODE_DR_03) << mode;
    }
    EXPECT_EQ(my->GetCharacterRank(proto::CHARACTER_CODE_DR_01), 0);
    EXPECT_EQ(my->GetCharacterRank(proto::CHARACTER_CODE_DR_03), 1);
    EXPECT_EQ(my->thumbnail.Value(), "3");
}

}  // namespace
}  // namespace tavor
