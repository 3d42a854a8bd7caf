// Attacks, skills, the hurry-up and the end sequence in the running client,
// over the development server, looking at what the skills did to the boards:
// - one host matched with the server's sparring opponent, with gauges that
//   fill in a few breaks, plays a short match to its end, tapping the
//   skill button whenever it takes taps: each 3001 breaks a line of its
//   board and the board's reports carry its real lowest line and pill count;
// - the sparring opponent's own moves (attacks on the player's board, a
//   motion-only skill, a fended-off attack, the player's assistant) land on
//   the player's board as each skill family does;
// - two hosts: the cells one player's skill broke show broken on the other's
//   mini-map.
// (A full gauge that grows on asks again, so the server may refuse an
// attack request: that is not checked.)
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HostTestSupport.h"
#include "LoginRoadFixture.h"
#include "VersusChildHost.h"
#include "VersusPlayer.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/Global.h"
#include "client/GameSceneLinks.h"
#include "client/versus/VersusSceneBuilder.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "platform/analytics/CrashReporter.h"
#include "proto/messages/EnumNames.h"
#include "sdk/LogReportHelper.h"
#include "sdk/login/AuthenticationController.h"
#include "sdk/services/CrashReporter.h"
#include "skills/manager/PuxSkillManager.h"
#include "support/DevGameServer.h"
#include "versus/game/board/PuxmGameBoard.h"
#include "versus/game/board/PuxmGameBoardMiniMap.h"
#include "versus/game/field/PuxmGameField.h"

namespace tavor {
namespace {

using Cell = std::pair<std::int32_t, std::int32_t>;

// The cells of each "versus: skill CODE broke N cells of my board: x,y ..."
// line of `log`, in order.
std::vector<std::vector<Cell>> SkillBreaks(const std::vector<std::string>& log, std::int32_t code) {
    const std::string head = "versus: skill " + std::to_string(code) + " broke ";
    std::vector<std::vector<Cell>> breaks;
    for (const std::string& line : log) {
        const auto at = line.find(head);
        if (at == std::string::npos) continue;
        const auto colon = line.find(':', at + head.size());
        std::vector<Cell> cells;
        std::istringstream in(colon == std::string::npos ? std::string() : line.substr(colon + 1));
        for (std::string token; in >> token;) {
            const auto comma = token.find(',');
            if (comma == std::string::npos) continue;
            cells.emplace_back(std::stoi(token.substr(0, comma)), std::stoi(token.substr(comma + 1)));
        }
        breaks.push_back(std::move(cells));
    }
    return breaks;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

PuxSkillManager* VersusSkills() {
    VersusSceneParts* parts = VersusSceneParts::Current();
    PuxmGameField* field = parts ? parts->Field() : nullptr;
    return field ? field->Doors().skills : nullptr;
}

PuxmGameBoard* VersusBoard() {
    VersusSceneParts* parts = VersusSceneParts::Current();
    return parts ? parts->Board() : nullptr;
}

bool InPlay() {
    const GlobalPlayInfo* play = Global::Inst().PlayInfo();
    return VersusSceneParts::Current() && play && play->gameState.Value() == GameState::Play;
}

// The board's reports from `from` on: one naming a real row (and, with
// `withPills`, pills on the board), and the last one the board's values at
// the end.
void ExpectRealLastLines(const std::vector<proto::LastLinesSigC>& sent, std::size_t from,
                         const std::optional<MultiBoardLastLines>& atTheEnd, bool withPills) {
    ASSERT_GT(sent.size(), from);
    std::string all;
    for (const auto& l : sent) all += " " + std::to_string(l.line()) + "/" + std::to_string(l.blockcount());
    EXPECT_TRUE(std::any_of(sent.begin() + static_cast<std::ptrdiff_t>(from), sent.end(),
                            [withPills](const auto& l) { return l.line() >= 0 && (!withPills || l.blockcount() > 0); }))
        << "line/pills sent:" << all;
    ASSERT_TRUE(atTheEnd.has_value());
    EXPECT_EQ(sent.back().line(), atTheEnd->line) << all;
    EXPECT_EQ(sent.back().blockcount(), atTheEnd->blockCount) << all;
}

// The development server of a versus road test: a match of `seconds`, its
// options and script edited.
class VersusServerFixture : public DevServerRoadFixture {
protected:
    void Serve(double seconds, const std::function<void(DevServerOptions&)>& options,
               const std::function<void(test::DevGameServerScript&)>& edit) {
        LoginRoadFixture::SetUp();
        serverOptions.versusSeconds = seconds;
        if (options) options(serverOptions);
        server.emplace(serverOptions);
        ASSERT_TRUE(server->Start());
        test::DevGameServerScript script = server->Game()->Script();
        edit(script);
        server->Game()->SetScript(script);
    }
};

class VersusSkillRoadTest : public VersusServerFixture {
protected:
    void SetUp() override {
        // A full skill gauge from each virus broken; the hurry-up 18 s before
        // the time-over, as the skills may clear the board early.
        Serve(20,
              [](DevServerOptions& o) {
                  o.versusDummyAfter = 1;
                  o.versusAlertSeconds = 18;
              },
              [](test::DevGameServerScript& script) {
                  script.versusAttackPerVirus = 50;
                  script.versusSkillPerVirus = 100;
              });
    }
};

TEST_F(VersusSkillRoadTest, MyAttacksAndSkillsLandTheHurryUpWarnsAndTheEndReachesTheResultScreen) {
    StartHost([](ClientHostOptions& o) { o.versus = true; });
    VersusPlayer* me = host->Versus();
    ASSERT_NE(me, nullptr);
    // The board's last-lines values as the match ends (the board stands still
    // from then on), read while the versus scene is there.
    std::optional<MultiBoardLastLines> atTheEnd;
    // The reports sent before play (the loaded map's, before the game start
    // binds the skill manager).
    std::optional<std::size_t> beforePlay;
    const auto watch = [&] {
        const GlobalPlayInfo* play = Global::Inst().PlayInfo();
        PuxmGameBoard* board = VersusBoard();
        if (!beforePlay && InPlay()) beforePlay = server->Game()->Stats().lastLines.size();
        if (board && play && play->IsGameEndState()) atTheEnd = board->LastLines();
        return me->Done();
    };
    // Frames on the wall clock, as the server's match timers run.
    ASSERT_TRUE(RunOnTheClock(watch, 60)) << All();
    const auto stats = server->Game()->Stats();

    // Each attack the server made from my full gauge landed on the opponent.
    EXPECT_GE(stats.attacks, 1) << All();
    EXPECT_EQ(Count("versus: attack of 2 lines landed on the opponent's board"), stats.attacks) << All();
    // Each tap of the full skill button became my skill: its task ran on my
    // board and the client reported it once. (My skills may clear my board
    // before the time-over: a tap in the frame it empties meets an ended
    // match.)
    const int taps = Count("versus: tapped the skill button");
    EXPECT_GE(taps, 1) << All();
    EXPECT_EQ(stats.skillActives + stats.skillActivesRefused, taps);
    EXPECT_LE(stats.skillActivesRefused, 1);
    EXPECT_GE(stats.skillActives, 1);
    EXPECT_EQ(Count("versus: my skill 3001"), stats.skillActives) << All();
    EXPECT_EQ(Count("skill task BreakLowermostHLine (3001)"), stats.skillActives) << All();
    EXPECT_EQ(Count("no board bound"), 0) << All();
    EXPECT_EQ(stats.skillUsedSignals, stats.skillActives);
    EXPECT_EQ(FirstOutOfOrder({"state Play", "versus: tapped the skill button", "versus: my skill 3001",
                               "skill task BreakLowermostHLine (3001)", "versus: skill 3001 broke "}),
              "")
        << All();
    // What the skill did: a line of my board broken, its cells all in one row
    // (a skill tapped in the match's last half second may break after the end).
    const auto breaks = SkillBreaks(lines, 3001);
    EXPECT_GE(breaks.size(), 1u) << All();
    EXPECT_LE(breaks.size(), static_cast<std::size_t>(stats.skillActives)) << All();
    for (const auto& cells : breaks) {
        ASSERT_FALSE(cells.empty()) << All();
        for (const Cell& c : cells) EXPECT_EQ(c.second, cells.front().second) << All();
    }

    // The board's reports in play carried its lowest line (before, the skills
    // had no board and every report said -1): real rows while viruses were
    // left, and the last report what the board holds at the end.
    ASSERT_TRUE(beforePlay.has_value()) << All();
    EXPECT_LE(*beforePlay, 1u);
    ExpectRealLastLines(stats.lastLines, *beforePlay, atTheEnd, false);

    // The hurry-up two seconds into play, then the end (the time-over, or my
    // board cleared), its banner, the outcome and the result screen.
    const std::string end = me->Outcome();
    EXPECT_TRUE(end == "TimesUp" || end == "Finish") << end;
    EXPECT_EQ(stats.regenAlerts, 1);
    EXPECT_EQ(FirstOutOfOrder({"state Play", "versus: hurry-up", "state " + end, "versus end: sequence after " + end,
                               "versus end: outcome", "versus end: the result screen"}),
              "")
        << All();
    EXPECT_EQ(stats.versusDummyMatches, 1);
}

// The sparring opponent's sample moves against a player who attacks and
// uses no skill of its own.
class VersusSparringRoadTest : public VersusServerFixture {
protected:
    void SetUp() override {
        Serve(20, [](DevServerOptions& o) { o.versusDummyAfter = 1; },
              [](test::DevGameServerScript& script) {
                  script.versusSkillPerVirus = 0;
                  script.versusSparringMoves = test::DevGameServer::SampleSparringMoves();
              });
    }
};

// The reports of my board's skill changes that hold `type` among their
// changed (or, with `added`, created) cells, counted per report.
std::vector<int> ChangedCells(const std::vector<proto::MultiGameSkillSigC1_3_5>& reports, proto::BlockType type,
                              bool added) {
    std::vector<int> counts;
    for (const auto& r : reports) {
        const auto& list = added ? r.addblocklist() : r.afterblocklist();
        const int n = static_cast<int>(
            std::count_if(list.begin(), list.end(), [type](const auto& b) { return b.blocktype() == type; }));
        if (n > 0) counts.push_back(n);
    }
    return counts;
}

TEST_F(VersusSparringRoadTest, TheOpponentsAttacksAndMyAssistantActOnMyBoard) {
    StartHost([](ClientHostOptions& o) { o.versus = true; });
    // A returning player's agreement: the crash reports start with the login.
    AdvancedPlayerPrefs::SetString(AuthenticationController::UserAgreementKey, "General");
    VersusPlayer* me = host->Versus();
    ASSERT_NE(me, nullptr);
    bool lockSeen = false, unlockedAfter = false, speedSeen = false, speedEnded = false;
    float speedValue = 0.0f;
    bool reported = false;
    std::optional<MultiBoardLastLines> atTheEnd;
    const auto watch = [&] {
        PuxmGameBoard* board = VersusBoard();
        PuxSkillManager* skills = VersusSkills();
        const GlobalPlayInfo* play = Global::Inst().PlayInfo();
        if (board && play && play->IsGameEndState()) atTheEnd = board->LastLines();
        // The server's moves come on its clock: after two pills the board
        // stays as it is, so the viruses they aim at are still there
        // however fast the host played.
        if (me->Pills() >= 2) me->HoldPills();
        if (board && skills && InPlay()) {
            if (board->IsLockRotation()) lockSeen = true;
            if (lockSeen && !board->IsLockRotation()) unlockedAfter = true;
            if (board->IsSpeedUp() && skills->pillSpeedUpVale() > 0.0f) {
                speedSeen = true;
                speedValue = skills->pillSpeedUpVale();
            }
            if (speedSeen && !board->IsSpeedUp() && skills->pillSpeedUpVale() == 0.0f) speedEnded = true;
            if (!reported) {
                reported = true;
                LogReportHelper::SendReportWithMessage(ErrorCode::UNKNOWN, "in a match");
            }
        }
        return me->Done();
    };
    ASSERT_TRUE(RunOnTheClock(watch, 60)) << All();
    const auto stats = server->Game()->Stats();
    EXPECT_EQ(Count("no board bound"), 0) << All();
    // With the pills it placed, the board's reports named its lowest row and
    // its pill cells.
    EXPECT_GT(me->Pills(), 0) << All();
    ExpectRealLastLines(stats.lastLines, 1, atTheEnd, true);

    // The 3 s lock stopped my pills turning until its end signal; the speed-up
    // made them fall at twice their speed until its end.
    EXPECT_EQ(stats.sparringSkills, 5);
    EXPECT_TRUE(lockSeen) << All();
    EXPECT_TRUE(unlockedAfter) << All();
    EXPECT_TRUE(speedSeen) << All();
    EXPECT_FLOAT_EQ(speedValue, 1.0f);
    EXPECT_TRUE(speedEnded) << All();
    EXPECT_EQ(stats.skillEnds, 2);
    // The motion-only skill is seen but lands nothing; the lock landed once.
    EXPECT_EQ(stats.sparringMotions, 1);
    EXPECT_EQ(Count("versus: the opponent's skill 3004"), 3) << All();  // seen twice, landed once
    EXPECT_EQ(Count("versus: the opponent's skill 3004 landed on my board"), 1) << All();
    for (const char* code : {"3005", "3010", "3011", "3032"})
        EXPECT_EQ(Count(std::string("versus: the opponent's skill ") + code + " landed on my board"), 1)
            << code << "\n" << All();
    // The attack without lines was fended off.
    EXPECT_EQ(stats.sparringFendedAttacks, 1);
    EXPECT_EQ(Count("versus: attack fended off by my board"), 1) << All();

    // Each change of my board went to the server: the assistant's two made
    // question blocks at the server's cells and the opponent's two, two
    // bubbles, and two wood boxes in empty cells.
    ASSERT_EQ(stats.assistantSkillsSent.size(), 1u);
    const auto& sub = stats.assistantSkillsSent[0];
    ASSERT_EQ(sub.pos_size(), 2);
    const auto made = std::find_if(stats.skillReports.begin(), stats.skillReports.end(), [&](const auto& r) {
        if (r.afterblocklist_size() != 2 || r.charactercode() != proto::CHARACTER_CODE_SUB_01) return false;
        for (int i = 0; i < 2; ++i) {
            const auto& b = r.afterblocklist(i);
            if (b.blocktype() != proto::BLOCK_TYPE_HELP_RANDOM || b.posx() != sub.pos(i).posx() ||
                b.posy() != sub.pos(i).posy())
                return false;
        }
        return true;
    });
    EXPECT_NE(made, stats.skillReports.end()) << "no report of the assistant's made blocks";
    EXPECT_EQ(ChangedCells(stats.skillReports, proto::BLOCK_TYPE_HELP_RANDOM, false), (std::vector<int>{2, 2}));
    EXPECT_EQ(ChangedCells(stats.skillReports, proto::BLOCK_TYPE_GIMMICK_WOOD_BOX, true), (std::vector<int>{2}));
    int bubbles = 0;
    for (const auto& r : stats.skillReports)
        for (const auto& b : r.afterblocklist())
            for (const auto& s : b.statusinfolist()) bubbles += s.status() == proto::BLOCK_STATUS_BUBBLE;
    EXPECT_EQ(bubbles, 2);
    // The assistant's break of two blocks broke them on my board.
    const auto assistantBreaks = SkillBreaks(lines, proto::M_CHECK_MAP_REMOVE_VIRUS);
    ASSERT_EQ(assistantBreaks.size(), 1u) << All();
    EXPECT_EQ(assistantBreaks[0].size(), 2u) << All();

    // The crash report in the match names my three characters and the
    // opponent's (the sparring doctor has no assistants).
    auto* reports = dynamic_cast<platform::RecordingCrashReporter*>(&CrashReporter::Inst().Client());
    ASSERT_NE(reports, nullptr);
    ASSERT_TRUE(reported);
    ASSERT_FALSE(reports->Reports().empty());
    const std::string none = EnumName(proto::CHARACTER_CODE_NONE);
    const auto report = std::find_if(reports->Reports().begin(), reports->Reports().end(), [](const auto& r) {
        return r.metadata.count(CrashReporter::KEY_CATEGORY_CHARACTER) > 0;
    });
    ASSERT_NE(report, reports->Reports().end());
    EXPECT_EQ(report->metadata.at(CrashReporter::KEY_CATEGORY_CHARACTER),
              (platform::CrashReportTab{{"mainCharacter", "Dr01"},
                                        {"mainSub1", "Sub01"},
                                        {"mainSub2", "Sub02"},
                                        {"peerCharacter", "Dr01"},
                                        {"peerSub1", none},
                                        {"peerSub2", none}}));
}

// Two hosts with skills and no attacks or regeneration lines (lines crossing
// a skill's report would shift the cells it names): every 3001 of the other
// player broke cells of its board that this player's mini-map shows broken
// as the report comes in. This player taps no skill: a full gauge per virus
// chains one 3001 into the next, so whoever used the first would clear its
// board before the other used any.
class VersusSkillMiniMapRoadTest : public VersusServerFixture {
protected:
    void SetUp() override {
        Serve(40, [](DevServerOptions& o) { o.versusRegenSeconds = 0; },
              [](test::DevGameServerScript& script) {
                  script.versusAttackPerVirus = 0;
                  script.versusSkillPerVirus = 100;
              });
    }
};

TEST_F(VersusSkillMiniMapRoadTest, TheCellsTheOtherPlayersSkillBrokeShowBrokenOnMyMiniMap) {
    StartHost([](ClientHostOptions& o) { o.versus = true; });
    const std::filesystem::path otherData = folder / "other";
    ChildHost other({"--settings", serverOptions.settingsFile.string(), "--versus", "--data", otherData.string(),
                     "--frames", "0", "--realtime", "--quiet"},
                    folder / "other.out");
    ASSERT_TRUE(other.Spawned());
    VersusPlayer* me = host->Versus();
    ASSERT_NE(me, nullptr);
    me->HoldSkills();

    // Each break of the other player as my mini-map has it right after the
    // field drew it: the cells, and whether each shows empty.
    struct Seen {
        std::set<Cell> cells;
        bool allEmpty = true;
    };
    std::vector<Seen> seen;
    LiveRootRequests requests;
    std::optional<GameServerRequests::SubscriptionId> listening;
    const auto watch = [&] {
        VersusSceneParts* parts = VersusSceneParts::Current();
        PuxmGameField* field = parts ? parts->Field() : nullptr;
        if (!listening && field && field->IsGameStart()) {
            // After the field's own listener: the mini-map has drawn the break.
            listening = requests.Subscribe<proto::MultiGameBreakBlockSigS>([&](const proto::MultiGameBreakBlockSigS& m) {
                const GlobalPlayInfo* play = Global::Inst().PlayInfo();
                VersusSceneParts* p = VersusSceneParts::Current();
                PuxmGameBoardMiniMap* mini = p ? p->MiniMap() : nullptr;
                if (!play || !mini || play->GetUserIndex(m.userno()) != 1) return;
                Seen s;
                for (const proto::BlockInfo& b : m.blocklist()) {
                    s.cells.emplace(b.posx(), b.posy());
                    const MiniMapBlock* shown = mini->BlockAt(b.posx(), b.posy());
                    if (shown && shown->blockInfo.blocktype() != proto::BLOCK_TYPE_NONE) s.allEmpty = false;
                }
                seen.push_back(std::move(s));
            });
        }
        return me->Done();
    };
    const bool done = RunOnTheClock(watch, 90);
    if (listening) requests.Unsubscribe(*listening);
    ASSERT_TRUE(done) << All();
    const int otherStatus = other.Wait(60);
    const std::string otherLog = ReadFile(otherData / "tavor.log");
    ASSERT_EQ(otherStatus, 0) << ReadFile(folder / "other.out") << otherLog;

    const auto theirBreaks = SkillBreaks(LinesOf(otherLog), 3001);
    ASSERT_GE(theirBreaks.size(), 1u) << otherLog;
    for (const auto& cells : theirBreaks) {
        ASSERT_FALSE(cells.empty()) << otherLog;
        const std::set<Cell> wanted(cells.begin(), cells.end());
        const auto match = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.cells == wanted; });
        ASSERT_NE(match, seen.end()) << "a skill break that never reached my mini-map\n" << otherLog;
        EXPECT_TRUE(match->allEmpty) << "a cell of the skill's break still shows on my mini-map";
    }
    EXPECT_EQ(Count("no board bound"), 0) << All();
    EXPECT_EQ(tavor::Count(otherLog, "no board bound"), 0u) << otherLog;
}

}  // namespace
}  // namespace tavor
