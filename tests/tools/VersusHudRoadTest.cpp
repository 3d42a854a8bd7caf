// The versus heads-up display in the running client, over the development
// server: one host matched with the server's sparring opponent plays to the
// end while the test watches the scene the builder made. The top area shows
// the opponent's cut nickname and grouped points, my gauge follows my
// attack points and, once full, sends the attack request to the server,
// the skill button takes my main character, the
// enemy-condition marker stands at the mini-map's lowest line, and the
// scene passes the seam check.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "LoginRoadFixture.h"
#include "VersusPlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/master/GlobalMaster.h"
#include "app/root/Global.h"
#include "assets/text/NumberExtensions.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"
#include "client/ClientAssembly.h"
#include "client/versus/VersusSceneBuilder.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"
#include "versus/game/hud/PuxmGameBottomArea.h"
#include "versus/game/hud/PuxmGameEnemyCondition.h"
#include "versus/game/hud/PuxmGameTopArea.h"

namespace tavor {
namespace {

class VersusHudRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        LoginRoadFixture::SetUp();
        serverOptions.versusSeconds = 12;
        serverOptions.versusDummyAfter = 1;
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
        test::DevGameServerScript script = server->Game()->Script();
        script.answerFirst = [attacks = attacks](test::LoopbackFramePeer&, test::LoopbackFramePeer::ConnectionId,
                                                 const Skarn::Network::InternalPacket& frame) {
            if (test::frames::Is<test::devgame::SkillBaseAttackSigC>(frame)) ++*attacks;
            return false;
        };
        server->Game()->SetScript(std::move(script));
    }

    // The attack requests the server heard (on its thread).
    std::shared_ptr<std::atomic<int>> attacks = std::make_shared<std::atomic<int>>(0);
};

template <class T>
T* InScene() {
    VersusSceneParts* parts = VersusSceneParts::Current();
    PuxmGameField* field = parts ? parts->Field() : nullptr;
    return field ? field->gameObject().GetComponentInChildren<T>(true) : nullptr;
}

TEST_F(VersusHudRoadTest, TheHudFollowsAMatchAgainstTheSparringOpponent) {
    StartHost([](ClientHostOptions& o) { o.versus = true; });
    VersusPlayer* me = host->Versus();
    ASSERT_NE(me, nullptr);

    std::string nick;
    std::string points;
    int playFrames = 0;
    int gaugeMismatches = 0;
    int markerMismatches = 0;
    int markerReports = 0;
    bool skillIcon = false;
    bool fullEffectSeen = false;
    std::int32_t lines[2] = {0, 0};
    std::int32_t mostPoints = 0;
    std::int32_t fullAt = 0;
    int attacksBeforeFull = 0;
    // The full effect is looked at when my points overflow, right after the
    // top area has handled the change (it subscribed first): the overflow
    // and the reset after the attack can fall into one frame.
    engine::Subscription overflow;
    const auto watch = [&] {
        GlobalPlayInfo* info = Global::Inst().PlayInfo();
        PuxmGameTopArea* top = InScene<PuxmGameTopArea>();
        if (!info || !top || info->gameState.Value() != GameState::Play) return;
        ++playFrames;
        nick = top->enemyNick->text;
        points = top->enemyPoint->text;
        UserData& mine = info->User[0];
        if (overflow.IsDisposed()) {
            overflow = mine.attackPoint.SubscribeChanges([&, top = engine::Ref<PuxmGameTopArea>(top)](const std::int32_t& value) {
                const std::int32_t max = Global::Inst().PlayInfo()->User[0].maxAttackPoint.Value();
                if (PuxmGameTopArea* area = top.Get(); area && max > 0 && value > max)
                    fullEffectSeen = fullEffectSeen || area->attackGauge[0]->IsFullEffectShown();
            });
        }
        mostPoints = std::max(mostPoints, mine.attackPoint.Value());
        fullAt = mine.maxAttackPoint.Value();
        if (mostPoints < fullAt) attacksBeforeFull = std::max(attacksBeforeFull, attacks->load());
        const float max = static_cast<float>(mine.maxAttackPoint.Value());
        const float ratio = max > 0.0f ? static_cast<float>(mine.attackPoint.Value()) / max : 0.0f;
        const float shown = top->attackGauge[0]->attackGaugeImg->fillAmount();
        if (shown != (ratio > 1.0f ? 0.0f : ratio)) ++gaugeMismatches;
        for (int side = 0; side < 2; ++side) lines[side] = top->attackGauge[static_cast<std::size_t>(side)]->AttackLine();
        if (PuxmGameCharacterSkill* skill = InScene<PuxmGameCharacterSkill>())
            skillIcon = skillIcon || skill->objIcon->activeSelf();
        PuxmGameEnemyCondition* marker = InScene<PuxmGameEnemyCondition>();
        PuxmGameBoardMiniMap* miniMap = VersusSceneParts::Current()->MiniMap();
        const int lowest = miniMap->FindLowermostLine();
        if (marker && lowest >= 0) {
            ++markerReports;
            if (marker->LineY() != lowest) ++markerMismatches;
        }
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            watch();
            return me->Done();
        },
        200000, 0.05))
        << All();

    EXPECT_GT(playFrames, 0) << All();
    EXPECT_EQ(nick, "Sparring...");
    EXPECT_EQ(points, NumberExtensions::ToLocalizedString(1000));
    EXPECT_EQ(gaugeMismatches, 0);
    EXPECT_GT(markerReports, 0);
    EXPECT_EQ(markerMismatches, 0);
    EXPECT_TRUE(skillIcon);
    // My breaks fill my gauge; once full, the attack request goes out.
    ASSERT_GT(fullAt, 0);
    ASSERT_GE(mostPoints, fullAt) << All();
    EXPECT_EQ(attacksBeforeFull, 0);
    EXPECT_GT(attacks->load(), 0);
    EXPECT_TRUE(fullEffectSeen);
    // Each gauge has its main character's attack lines from the master data.
    const GlobalPlayInfo* info = Global::Inst().PlayInfo();
    for (int side = 0; side < 2; ++side) {
        const auto code = info->User[static_cast<std::size_t>(side)].characterInfo[0].characterCode.Value();
        const auto* stat = Global::Inst().Master().GetMultiStatData(code);
        ASSERT_NE(stat, nullptr) << side;
        EXPECT_EQ(lines[side], stat->multiattackline()) << side;
    }
    EXPECT_EQ(server->Game()->Stats().versusDummyMatches, 1);
    EXPECT_EQ(host->client()->Seams().Missing(), std::vector<std::string>{}) << All();
}

}  // namespace
}  // namespace tavor
