// The development server's event world "AstrineEvent", asked from the running
// client once it is in the lobby: the admission record on the server's clock,
// the player's stage progress (every sample stage uncleared at first, a
// failed play changing nothing, a clear marking the stage and its missions
// and paying star pieces and the event's badges once), the star-piece rewards
// and their refusals, and the admission ticket.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ClientHost.h"
#include "DevServer.h"
#include "Event.pb.h"
#include "LoginRoadFixture.h"
#include "app/root/Global.h"
#include "proto/rules/RichEventAdmission.h"
#include "rules/map/MapInfoParser.h"
#include "session/BrisaNet.h"
#include "stage/field/PuxsGameField.h"
#include "support/DevGameServer.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;


// The helpers turn the client's asynchronous requests into plain calls: each sends through the
// running client and runs frames until the answer is in or the limit given to RunUntil is used up.
// A test therefore calls StartHost and ReachTheLobby before using any of them. Server state
// carries over from one call to the next within a test, so the order of plays and claims matters.
class EventWorldServerRoadTest : public DevServerRoadFixture {
protected:
    void SetUp() override {
        DevServerRoadFixture::SetUp();
        // The clock stands still at a known moment, so the tests can compare the server's times
        // exactly. The base SetUp runs first because server is used here.
        server->Game()->SetClockMilliseconds([] { return kNewYear2026Ms; });
    }
    void TearDown() override {
        // The link was built on the BrisaNet instance, so it goes before the base fixture takes
        // down what it set up.
        link.reset();
        DevServerRoadFixture::TearDown();
    }

    // Sends one request and waits for its answer. The result is empty both when no answer came in
    // time and when the callback was handed none; only the first case also fails the expectation
    // below.
    template <class Res, class Req>
    std::optional<Res> Ask(const Req& request) {
        std::optional<Res> answer;
        // A flag of its own is needed because answer stays empty when the callback runs without a
        // message, and the wait has to end then too.
        bool answered = false;
        Global::Inst().Server().Request<Res>(
            request,
            [&](std::optional<Res> res) {
                answered = true;
                answer = std::move(res);
            },
            false);
        // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, which a
        // function returning an optional can't do.
        EXPECT_TRUE(RunUntil([&] { return answered; }, 400)) << All();
        return answer;
    }
    // Asks for the stage progress of event 1 and copies it into a map keyed by map id. An error, a
    // missing answer or anything but exactly one progress entry gives an empty map. A successful
    // call also refreshes lastCleared; a failed one leaves the earlier value there.
    std::map<std::string, devgame::Stage> Progress() {
        devgame::RichEventStageProgressReq req;
        req.set_eventid(1);
        const auto res = Ask<devgame::RichEventStageProgressRes>(req);
        std::map<std::string, devgame::Stage> stages;
        if (!res || res->error() != devgame::NONE || res->stageprogressinfo_size() != 1) return stages;
        for (const auto& [id, stage] : res->stageprogressinfo(0).stagemap()) stages[id] = stage;
        lastCleared = res->stageprogressinfo(0).lastclearedmapid();
        return stages;
    }
    // A play of `stage` that ends with `type` and the score of its goal
    // `goal` (-1: none reached); the server's result.
    std::optional<devgame::GameResult> Play(const std::string& stage, devgame::GameEndType type, int goal) {
        // The first play makes the link and later plays of the same test use it again.
        if (!link) link = std::make_unique<BrisaStageLink>(*BrisaNet::GetInstance());
        std::optional<proto::StageReadyRes> room;
        bool held = false;
        link->ReadySingleStage(stage, {},
                               [&](PuxsStageLink::CreateRoomResult result, const std::string&,
                                   const std::optional<proto::StageReadyRes>& answer) {
                                   // Kept apart from room, since an answer can come with a result
                                   // other than success; such a play ends below without a result.
                                   held = result == PuxsStageLink::CreateRoomResult::CREATE_ROOM_SUCCESS;
                                   room = answer;
                               });
        if (!RunUntil([&] { return room.has_value(); }, 400) || !held) return std::nullopt;
        // Protobuf holds bytes as a std::string of char, while the parser takes uint8_t. The span
        // only views the string inside room, so room has to stay unchanged while the map is read.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(room->mapdata().data());
        const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(bytes, room->mapdata().size()));
        if (!map) return std::nullopt;
        std::optional<proto::GameResult> result;
        // Subscribed before the end signal is sent, so the result can't arrive while nobody
        // listens.
        const auto sub = link->Requests().Subscribe<proto::GameResult>([&](const proto::GameResult& r) { result = r; });
        proto::GameEndSig end;
        end.set_gameendtype(type);
        // goal is a zero-based index into the goal scores of the map the server sent: 1 sends the
        // second goal's score, which the tests expect to give two stars. An index past the list
        // makes at() throw.
        end.set_totalscore(goal < 0 ? 0 : map->rule.goalScore.at(static_cast<std::size_t>(goal)));
        link->Requests().Send(end);
        RunUntil([&] { return result.has_value(); }, 400);
        // The handler writes to the local result, so it has to be removed before this function
        // returns.
        link->Requests().Unsubscribe(sub);
        bool left = false;
        // The room is left whether or not a result came, so the next Play doesn't start with this
        // one still open.
        link->LeaveRoom([&](PuxsStageLink::LeaveRoomResult) { left = true; });
        RunUntil([&] { return left; }, 400);
        return result;
    }
    // Keeps the order of the stage's mission list, so a test can compare by position: {true, true,
    // false} means the third mission is still open.
    static std::vector<bool> MissionsOf(const devgame::Stage& stage) {
        std::vector<bool> cleared;
        for (const auto& mission : stage.missionlist()) cleared.push_back(mission.cleared());
        return cleared;
    }
    static std::vector<std::int32_t> BadgesOf(const devgame::GameResult& result) {
        std::vector<std::int32_t> badges;
        for (const auto& badge : result.gainbadgedata()) badges.push_back(badge.badgetype());
        return badges;
    }
    // The server's answer to a claim. As the reward table below uses it, type 0 is a main piece
    // reward and 1 a bonus one, and condition is the piece count that names the reward. The event
    // goes by its string id here, not by the number that Progress sends.
    std::optional<devgame::ReceiveStarPieceRewardRes> Claim(std::int32_t type, std::int32_t condition,
                                                           const std::string& eventId = kAstrineEventId) {
        devgame::ReceiveStarPieceRewardReq req;
        req.set_richeventid(eventId);
        req.set_starpiecetype(type);
        req.set_rewardcondition(condition);
        return Ask<devgame::ReceiveStarPieceRewardRes>(req);
    }

    // Empty until the first Play.
    std::unique_ptr<BrisaStageLink> link;
    // The last cleared map id as of the latest successful Progress call, not of the latest play.
    std::string lastCleared;
};

TEST_F(EventWorldServerRoadTest, TheAdmissionRecordIsTheScriptsOnTheServersClock) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    // Unset: 7 and 14 days after the first answer.
    const auto fixedAtStart = Ask<devgame::RichEventAdmissionInfoRes>(devgame::RichEventAdmissionInfoReq());
    ASSERT_TRUE(fixedAtStart);
    EXPECT_EQ(fixedAtStart->error(), devgame::NONE);
    ASSERT_EQ(fixedAtStart->eventadmissioninfolist_size(), 1);
    // A reference into fixedAtStart, which stays in scope for the whole test.
    const devgame::RichEventAdmissionInfo& record = fixedAtStart->eventadmissioninfolist(0);
    EXPECT_EQ(record.eventid(), kAstrineEventId);
    EXPECT_EQ(record.admissiontype(), devgame::RICH_EVENT_ADMISSION_TYPE_BOTH);
    EXPECT_EQ(record.ticketdiamondprice(), 300);
    EXPECT_EQ(record.ticketgoldprice(), 30000);
    EXPECT_EQ(record.finishat(), kNewYear2026Ms + 7 * kDayMs);
    EXPECT_EQ(record.closeat(), kNewYear2026Ms + 14 * kDayMs);
    // The clock moves on; the moments stay where the first answer put them.
    server->Game()->SetClockMilliseconds([] { return kNewYear2026Ms + kDayMs; });
    const auto later = Ask<devgame::RichEventAdmissionInfoRes>(devgame::RichEventAdmissionInfoReq());
    ASSERT_TRUE(later && later->eventadmissioninfolist_size() == 1);
    // Moments worked out anew from the moved clock would give day 8 here.
    EXPECT_EQ(later->eventadmissioninfolist(0).finishat(), kNewYear2026Ms + 7 * kDayMs);

    test::DevGameServerScript script;
    // Scripted moments replace the fixed ones. With the clock already a day on, both lie in the
    // past, and the record still reports them as set.
    script.richEventFinishAtMs = kNewYear2026Ms + 30'000;
    script.richEventCloseAtMs = kNewYear2026Ms + 60'000;
    script.richEventAdmissionType = devgame::RICH_EVENT_ADMISSION_TYPE_PAID_ONLY;
    script.richEventTicketDiamonds = 9999;
    server->Game()->SetScript(script);
    const auto scripted = Ask<devgame::RichEventAdmissionInfoRes>(devgame::RichEventAdmissionInfoReq());
    ASSERT_TRUE(scripted && scripted->eventadmissioninfolist_size() == 1);
    EXPECT_EQ(scripted->eventadmissioninfolist(0).finishat(), kNewYear2026Ms + 30'000);
    EXPECT_EQ(scripted->eventadmissioninfolist(0).closeat(), kNewYear2026Ms + 60'000);
    EXPECT_EQ(scripted->eventadmissioninfolist(0).admissiontype(), devgame::RICH_EVENT_ADMISSION_TYPE_PAID_ONLY);
    EXPECT_EQ(scripted->eventadmissioninfolist(0).ticketdiamondprice(), 9999);

    // The rest of the script stays as it was, so the empty list below comes from the error alone.
    script.richEventError = devgame::INTERNAL_SERVER_ERROR;
    server->Game()->SetScript(script);
    const auto refused = Ask<devgame::RichEventAdmissionInfoRes>(devgame::RichEventAdmissionInfoReq());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error(), devgame::INTERNAL_SERVER_ERROR);
    EXPECT_EQ(refused->eventadmissioninfolist_size(), 0);
}

TEST_F(EventWorldServerRoadTest, OnlyAClearCountsAndPaysStarPiecesAndTheEventsBadgesOnce) {
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    // First visit: the five sample stages, uncleared, three missions each.
    auto stages = Progress();
    ASSERT_EQ(stages.size(), 5u) << All();
    for (const char* id : {"6-1-0", "6-2-0", "6-3-0", "6-4-0", "6-5-0"}) {
        SCOPED_TRACE(id);
        // Checked first because operator[] would add a default stage for a missing id, and its
        // uncleared state would look like a real answer.
        ASSERT_TRUE(stages.contains(id));
        const devgame::Stage& stage = stages[id];
        EXPECT_EQ(stage.maptype(), devgame::GAME_MAP_TYPE_EVENT_WORLD);
        EXPECT_EQ(stage.mapid(), id);
        EXPECT_EQ(stage.subindex(), 0);
        EXPECT_FALSE(stage.clear());
        EXPECT_EQ(MissionsOf(stage), (std::vector<bool>{false, false, false}));
    }
    EXPECT_EQ(stages["6-3-0"].mainindex(), 3);
    EXPECT_EQ(lastCleared, "");
    devgame::RichEventStageProgressReq other;
    other.set_eventid(7);
    const auto otherEvent = Ask<devgame::RichEventStageProgressRes>(other);
    ASSERT_TRUE(otherEvent);
    EXPECT_EQ(otherEvent->error(), devgame::EVENT_INVALID_EVENT_ID);

    // A failed play is not a clear.
    const auto failed = Play("6-1-0", devgame::GAME_END_TYPE_TIMEOVER, 2);
    // The failed play sent the same score that earns three stars further down, so it is the end
    // type that keeps it from counting.
    ASSERT_TRUE(failed) << All();
    EXPECT_EQ(failed->error(), devgame::NONE);
    EXPECT_TRUE(BadgesOf(*failed).empty());
    EXPECT_FALSE(Progress()["6-1-0"].clear());

    // Two stars: the clear and the two-star missions, two pieces, and the
    // badge of the first star piece.
    const auto twoStars = Play("6-1-0", devgame::GAME_END_TYPE_CLEAR, 1);
    ASSERT_TRUE(twoStars) << All();
    EXPECT_EQ(twoStars->star(), 2);
    EXPECT_EQ(BadgesOf(*twoStars), std::vector<std::int32_t>{devgame::BADGE_TYPE_ASTRINE_EVENT_WORLD_STAR_PIECE});
    EXPECT_EQ(twoStars->gainbadgedata(0).badgegradetype(), devgame::BADGE_GRADE_TYPE_NORMAL);
    stages = Progress();
    EXPECT_TRUE(stages["6-1-0"].clear());
    EXPECT_EQ(stages["6-1-0"].star(), 2);
    EXPECT_EQ(MissionsOf(stages["6-1-0"]), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(stages["6-2-0"].clear());
    EXPECT_EQ(lastCleared, "6-1-0");
    // The event world keeps its own progress, not the map's.
    EXPECT_FALSE(twoStars->lastclearedstage().mapid() == "6-1-0");

    // Three stars: the last mission, one more piece, the three-star badge;
    // the star-piece badge is not given again.
    const auto threeStars = Play("6-1-0", devgame::GAME_END_TYPE_CLEAR, 2);
    ASSERT_TRUE(threeStars) << All();
    EXPECT_EQ(BadgesOf(*threeStars), std::vector<std::int32_t>{devgame::BADGE_TYPE_SINGLE_ALLSCORE});
    EXPECT_EQ(MissionsOf(Progress()["6-1-0"]), (std::vector<bool>{true, true, true}));
    const auto again = Play("6-1-0", devgame::GAME_END_TYPE_CLEAR, 2);
    ASSERT_TRUE(again) << All();
    EXPECT_TRUE(BadgesOf(*again).empty());

    // The event's state: three main and three bonus pieces; the first main
    // reward (3) waits.
    const auto info = Ask<devgame::RichEventInfoRes>(devgame::RichEventInfoReq());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->error(), devgame::NONE);
    EXPECT_EQ(info->eventid(), kAstrineEventId);
    // Two pieces from the first clear, one from the second and none from the repeat.
    EXPECT_EQ(info->currentusermainstarpiece(), 3);
    EXPECT_EQ(info->currentuserbonusstarpiece(), 3);
    ASSERT_EQ(info->mainstarpiecerewardlist_size(), 4);
    EXPECT_EQ(info->mainstarpiecerewardlist(0).rewardcondition(), 3);
    EXPECT_TRUE(IsRewardToReceiveExist(*info));
    ASSERT_EQ(info->bonusstarpiecerewardlist_size(), 2);
    EXPECT_EQ(info->bonusstarpiecerewardlist(0).rewardcondition(), 2);
    EXPECT_FALSE(info->paidstate());
    EXPECT_FALSE(info->allclear());

    // The main reward: paid once into the record, answered with the next.
    struct Row {
        const char* what;
        std::int32_t type, condition;
        const char* eventId;
        devgame::ErrorCode error;
        std::int32_t next;  // the next reward's condition
    };
    // The rows run in order against one server state. The first row's payment makes the second a
    // repeat, and the bonus claim of 2 takes 3 pieces down to 1, which is too few for the same
    // claim in the next row.
    const Row rows[] = {
        {"the reached main reward", 0, 3, kAstrineEventId, devgame::NONE, 6},
        {"the same again", 0, 3, kAstrineEventId, devgame::RICH_EVENT_ALREADY_REWARDED, 0},
        {"a main reward not reached", 0, 6, kAstrineEventId, devgame::RICH_EVENT_LACK_STARPIECES, 0},
        {"no main reward at 7", 0, 7, kAstrineEventId, devgame::EVENT_INVALID_REWARD_INFO, 0},
        {"another event", 0, 3, "OtherEvent", devgame::EVENT_INVALID_EVENT_ID, 0},
        {"the current bonus reward", 1, 2, kAstrineEventId, devgame::NONE, 3},
        {"the next bonus reward, one piece left", 1, 2, kAstrineEventId, devgame::RICH_EVENT_LACK_STARPIECES, 0},
        {"not the current bonus reward", 1, 3, kAstrineEventId, devgame::EVENT_INVALID_REWARD_INFO, 0},
        {"no such kind of piece", 2, 3, kAstrineEventId, devgame::INVALID_REQUEST_PARAMETER, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto res = Claim(row.type, row.condition, row.eventId);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->error(), row.error);
        // A refusal is expected to carry no next reward; protobuf then reads the unset message as
        // defaults, hence the 0 in those rows.
        EXPECT_EQ(res->nextreward().rewardcondition(), row.next);
    }
    const auto after = Ask<devgame::RichEventInfoRes>(devgame::RichEventInfoReq());
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->mainstarpiecerewardlist(0).received());
    // The reward at 3 has been received and the next main one needs 6, with 3 pieces held.
    EXPECT_FALSE(IsRewardToReceiveExist(*after));
    EXPECT_EQ(after->currentusermainstarpiece(), 3) << "main pieces are not spent";
    EXPECT_EQ(after->currentuserbonusstarpiece(), 1) << "bonus pieces are";
    EXPECT_EQ(after->bonusstarpiecerewardlist(0).itemdatalist(0).itemtype(), devgame::ITEM_TYPE_HEART);
    const auto stats = server->Game()->Stats();
    // The two rows that expect NONE, one main and one bonus.
    EXPECT_EQ(stats.starPieceRewardsGiven, 2);
    // The repeated three-star clear counts here although it paid nothing; the timed-out play does
    // not.
    EXPECT_EQ(stats.richStageClears, 3);
    EXPECT_EQ(stats.richEventBadges, 2);
}

TEST_F(EventWorldServerRoadTest, AdmissionIsSoldOnceForTheTicketsDiamonds) {
    // The lambda is called on the spot, so SetWallets gets the finished wallet. The free diamonds
    // are part of the diamonds total: were they added on top, 250 and 50 would meet the price of
    // 300 and the purchase would not be refused.
    server->Game()->SetWallets([] {
        devgame::UserPropertyData wallet;
        wallet.set_coins(100);
        wallet.set_diamonds(250);
        wallet.set_freediamonds(50);
        wallet.mutable_heartsdata()->set_hearts(5);
        return wallet;
    }());
    StartHost();
    ASSERT_TRUE(ReachTheLobby());
    const auto buy = [&](std::int32_t eventId) {
        devgame::BuyRichEventAdmissionReq req;
        req.set_eventid(eventId);
        return Ask<devgame::BuyRichEventAdmissionRes>(req);
    };
    const auto shortOfDiamonds = buy(0);
    ASSERT_TRUE(shortOfDiamonds);
    EXPECT_EQ(shortOfDiamonds->error(), devgame::RICH_EVENT_ADMISSION_LACK_FEE) << "250 of 300";
    EXPECT_FALSE(shortOfDiamonds->has_propertydata());

    server->Game()->SetWallets([] {
        devgame::UserPropertyData wallet;
        wallet.set_diamonds(400);
        wallet.set_freediamonds(100);
        wallet.mutable_heartsdata()->set_hearts(5);
        return wallet;
    }());
    const auto sold = buy(0);
    ASSERT_TRUE(sold);
    EXPECT_EQ(sold->error(), devgame::NONE);
    EXPECT_EQ(sold->eventid(), 1);
    // 400 less the price of 300. The 100 free ones are used up within that, which leaves 100
    // diamonds, none of them free.
    EXPECT_EQ(sold->propertydata().diamonds(), 100);
    EXPECT_EQ(sold->propertydata().freediamonds(), 0) << "free diamonds go first";
    // Ids 0 and 1 mean the same event to the server: the sale asked with 0 was answered with 1,
    // and asking with 1 now finds the ticket owned.
    const auto twice = buy(1);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->error(), devgame::ALREADY_OWNED_ITEM);
    const auto info = Ask<devgame::RichEventInfoRes>(devgame::RichEventInfoReq());
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->paidstate());

    const auto otherEvent = buy(5);
    ASSERT_TRUE(otherEvent);
    EXPECT_EQ(otherEvent->error(), devgame::EVENT_INVALID_EVENT_ID);
    test::DevGameServerScript script;
    script.richEventAdmissionType = devgame::RICH_EVENT_ADMISSION_TYPE_EVENT_ONLY;
    server->Game()->SetScript(script);
    const auto notForSale = buy(0);
    ASSERT_TRUE(notForSale);
    // The player already owns the ticket, yet the answer is not ALREADY_OWNED_ITEM: the admission
    // type decides before ownership does.
    EXPECT_EQ(notForSale->error(), devgame::EVENT_INVALID_PROCESSING);
    const auto stats = server->Game()->Stats();
    // Every request counts, refused ones too: ids 0, 0, 1, 5 and 0. Only the second was a sale.
    EXPECT_EQ(stats.admissionPurchases, 5);
    EXPECT_EQ(stats.admissionsSold, 1);
}

}  // namespace
}  // namespace tavor
