// The versus end's analytics in the running client, over the development
// server: one host matched with the server's sparring opponent wins a short
// match; at the end signal the analytics stand-in logs the play-end event
// with the match's figures, the coins and the league key won and the
// profile's coins and rating.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "LoginRoadFixture.h"
#include "VersusPlayer.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

// Fixes the outcome of one short match in advance, so that the logged analytics can be checked
// field by field. SetUp scripts the server before any host starts, and the test then plays until
// its player is done, noting the coin and key balances on the way. Afterwards the server's last
// end signal supplies the expected figures, and Events supplies the JSON the client logged.
// Balances after the win are checked as the noted balance plus the winnings.
class VersusEndAnalyticsRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.versusSeconds = 8;
        serverOptions.versusDummyAfter = 1;
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
        // The script is a local copy, so the edits count only once SetScript hands it back.
        test::DevGameServerScript script = server->Game()->Script();
        // With no skills charged, the event's skill count can be expected to be 0 below.
        script.versusSkillPerVirus = 0;
        script.versusDummyLoses = true;
        script.editNewPlayer = [](test::devgame::GameLoginRes& player) {
            auto& multi = *player.mutable_progressstate()->mutable_multiprogressstate();
            multi.set_mmrpoints(kStartMmr);
            multi.set_leaguegrade(1);
            multi.set_maxleaguegrade(1);
        };
        server->Game()->SetScript(script);
    }
    // The bodies of the stand-in's lines "analytics TAG {...}", in order.
    std::vector<nlohmann::json> Events(const std::string& tag) const {
        std::vector<nlohmann::json> out;
        const std::string head = "analytics " + tag + " {";
        for (const std::string& line : lines) {
            const auto at = line.find(head);
            if (at == std::string::npos) continue;
            // The head includes the opening brace, so parsing starts at its last character: for
            // MONEY the head is 17 long and the body begins at offset 16. With exceptions off, a
            // malformed body becomes a discarded value that still counts in the result's size.
            out.push_back(nlohmann::json::parse(line.substr(at + head.size() - 1), nullptr, false));
        }
        return out;
    }

    static constexpr std::int32_t kStartMmr = 1195;
};

TEST_F(VersusEndAnalyticsRoadTest, TheEndSignalLogsThePlayEndTheWinningsTheRewardAndTheProfile) {
    std::optional<std::int32_t> coinsInGame;
    std::optional<std::int32_t> keysInGame;
    StartHost([](ClientHostOptions& o) { o.versus = true; });
    VersusPlayer* me = host->Versus();
    ASSERT_NE(me, nullptr);
    ASSERT_TRUE(RunOnTheClock(
        [&] {
            Global* root = Global::GetInstance();
            auto* info = root ? dynamic_cast<GlobalMyInfo*>(root->MyInfo()) : nullptr;
            // Latched on the first frame in the game scene; reading again later could pick up a
            // balance that already holds the winnings.
            if (!coinsInGame && info && root->Scene().CurrentScene() == SCENE_TYPE::PuxmGameScene) {
                coinsInGame = info->coins.Value();
                keysInGame = info->multiBoxKey.Value();
            }
            return me->Done();
        },
        60))
        << All();
    ASSERT_TRUE(coinsInGame && keysInGame);
    const auto stats = server->Game()->Stats();
    ASSERT_TRUE(stats.lastVersusEnd.has_value());
    const auto& end = *stats.lastVersusEnd;
    ASSERT_EQ(end.endresult_size(), 2);
    // The order of the two results is not assumed: if entry 0 carries the sparring opponent's
    // number, mine is entry 1.
    const bool firstIsMine = end.endresult(0).userno() != test::DevGameServer::kDummyUserNo;
    const auto& mine = end.endresult(firstIsMine ? 0 : 1);
    const auto& theirs = end.endresult(firstIsMine ? 1 : 0);
    ASSERT_EQ(mine.resulttype(), test::devgame::MULTI_RESULT_WIN);
    ASSERT_EQ(mine.rewarddata_size(), 1);
    const std::int32_t coins = mine.rewarddata(0).quantity();
    // With zero coins the balances before and after the win would be equal and the checks below
    // would prove little.
    ASSERT_GT(coins, 0);
    ASSERT_EQ(mine.getkeycount(), 1);

    const std::vector<nlohmann::json> ends = Events("PLAYEND");
    ASSERT_EQ(ends.size(), 1u) << All();
    const nlohmann::json& e = ends[0];
    EXPECT_EQ(e["L_TAG"], "PLAYEND");
    EXPECT_EQ(e["L_GMOD"], "MULTI_RB");
    EXPECT_EQ(e["L_PWIN"], "WIN");
    EXPECT_EQ(e["L_STG"], "");
    EXPECT_EQ(e["L_GOLD_G"], coins);
    EXPECT_EQ(e["L_REP"], "N");
    EXPECT_EQ(e["L_ITEM"], "");
    EXPECT_EQ(e["L_NUM1"], kStartMmr);
    EXPECT_EQ(e["L_NUM2"], mine.mmrpoints());
    EXPECT_EQ(e["L_NUM4"], theirs.mmrpoints());
    EXPECT_EQ(e["L_STR5"], std::to_string(theirs.beforleaguegrade()));
    ASSERT_TRUE(e["L_SKILL"].is_array() && !e["L_SKILL"].empty()) << e.dump();
    EXPECT_EQ(e["L_SKILL"][0]["L_CNT"], 0) << "no skill was used";
    // The play time is logged as a JSON string, hence the conversion; the upper bound leaves half
    // a second over the 8 s match.
    const double playTime = std::stod(e["L_PTM"].get<std::string>());
    EXPECT_GT(playTime, 0.0);
    EXPECT_LE(playTime, 8.5) << "the board's play time of an 8 s match";

    // The coins and the key won, each with its balance after the win.
    std::vector<nlohmann::json> coinEvents;
    std::vector<nlohmann::json> keyEvents;
    for (const nlohmann::json& m : Events("MONEY")) {
        // Money events with another reason are skipped, so the counts of one below cover the
        // match's winnings alone.
        if (m["L_MRSN"] != "G_GAME_PLAY") continue;
        if (m["L_TAG"] == "SC") coinEvents.push_back(m);
        if (m["L_TAG"] == "KEY") keyEvents.push_back(m);
    }
    ASSERT_EQ(coinEvents.size(), 1u) << All();
    EXPECT_EQ(coinEvents[0]["L_FMONEY_C"], coins);
    // The balance includes the win: 300 coins noted in the game and 50 won must log 350.
    EXPECT_EQ(coinEvents[0]["L_FMONEY_A"], coins + *coinsInGame);
    ASSERT_EQ(keyEvents.size(), 1u) << All();
    EXPECT_EQ(keyEvents[0]["L_FMONEY_C"], 1);
    EXPECT_EQ(keyEvents[0]["L_FMONEY_A"], 1 + *keysInGame);
    std::vector<nlohmann::json> profiles = Events("profile update");
    ASSERT_FALSE(profiles.empty()) << All();
    // The last update counts, as an earlier one may hold older balances.
    const nlohmann::json& profile = profiles.back();
    EXPECT_EQ(profile["L_FGOLD"], coins + *coinsInGame);
    // The profile's coins include the win, yet its rating is still the one from before the match.
    EXPECT_EQ(profile["L_NUM1"], kStartMmr);
    EXPECT_EQ(FirstOutOfOrder({"versus: result win", "analytics PLAYEND {", "analytics MONEY {", "analytics profile update {",
                               "versus end: the result screen"}),
              "")
        << All();
}

}  // namespace
}  // namespace tavor
