#pragma once
// A small game server for development and tests, speaking the realtime frame
// format over the loopback TLS peer:
// - the session authentication: the password word must be the configured
//   one and the id token must not be empty (else AUTH_FAIL);
// - the game login: the player of the account id, kept in memory for the
//   server's life (made on first sight, with an empty wallet unless
//   `SetWallets` gave one, the heart table's full count of hearts unless
//   the script or that wallet says otherwise, and the script's badges) and
//   the stage-ready popup's item tutorials (and, unless the script has it new to them, the first
//   stages' lessons) completed, answered as a `GameLoginRes`;
// - the master data: after the one-way request for part 0, the map part and
//   then the end marker (code 18) are pushed (the maps in as many parts as
//   a frame's body needs); each later request gets its part (18: the marker);
// - the server clock (UTC text; the time a test sets, else the system's;
//   refused with the script's error), pings, logout and leaving a room;
// - the content reward's status (as scripted) and tutorial completions,
//   which join the player's completed list;
// - the versus tutorial's practice map: the master data's map under the
//   asked id (none: INVALID_REQUEST_PARAMETER), or the script's error;
//   counted;
// - the notification badges: one entry per type asked for, with the
//   script's count (0 unless scripted);
// - the player's location signal, counted; the last login's device id and
//   language, kept, and the whole of that request;
// - rooms (DevGameServerRooms.cpp): room creation, named rooms, the
//   single-player room and user matchmaking. A "single" room is answered
//   with a `StageReadyRes` holding the asked stage's map bytes (the map part
//   of the master data; an unknown stage is refused with STAGE_NOT_FOUND and
//   no room is held), the player's wallet and the items the request named;
//   the room is held for the player (across connections) until it is left, and another
//   "single" room asked meanwhile is refused as already joined. The stored
//   answer (`SingleStageResReq`) is the held room's (STAGE_NOT_FOUND without
//   one). Each `GameReadyMsg` of a connection that holds a room gets a
//   `GameStartMsg` push; the play's pill, break, skill, pause and end
//   signals are counted. User matchmaking: a start is
//   answered at once, then a match (`MatchUserDone`) once the script's match
//   time has passed, or the time-out (`MatchUserTimeout`) once its time-out
//   has; both are judged on the server clock right after the start and at
//   every later frame of that connection (the client pings every few
//   seconds). A cancel of a running matchmaking succeeds; one after its end
//   fails.
// - the shop (DevGameServerShop.cpp): the verification of a store purchase
//   credits the diamonds of the script's pack to the player's wallet (as
//   paid diamonds) and answers the wallet; a pack the script does not know
//   is refused with PRODUCT_NOT_FOUND. The confirmation of diamond
//   transactions settles the ids this server issued to the player and
//   answers the player's diamonds; an id it never issued to the player is
//   refused with TRANSACTION_NOT_FOUND, one settled already with
//   FINISHED_TRANSACTION, and then none of the ask's ids is settled. Both
//   are counted, with what they asked; the script may refuse both with an
//   error.
// - the play's items (DevGameServerItems.cpp), each only while the player
//   holds a single-player room (else SINGLE_ROOM_NOT_IN_PLAY): a purchase
//   of game items at the item table's price (coins; the ruby price in
//   diamonds when the coins fall short and the row has one; diamonds for a
//   diamond row), credited to the player's items; a use takes one of the
//   player's items. A continue grants the master data's relay seconds (a
//   time stage) or pills (a pill stage), at most the relay limit of times
//   per room (none on a bonus stage); it is paid by the free-continue
//   event when asked (the script's free continues), else by a continue
//   ticket of the stage's kind the player holds, else in diamonds at the
//   pill-continue ticket's price. Diamonds spent (free ones first) come
//   with a new transaction id. Refusals: unknown item (ITEM_NOT_FOUND),
//   none held (INVALID_ITEM_COUNT), coins or diamonds short
//   (NOT_ENOUGH_COIN, NOT_ENOUGH_RUBY), continues used up
//   (CONTINUE_GAME_LIMIT_COUNT_OVER, or the event's daily code); a body
//   that does not parse, INVALID_REQUEST_PARAMETER. An accepted purchase or
//   continue carries the wallet the server holds for the player after it.
// - the character slots (there too): a character the player owns into a slot of a
//   mode (the doctor's slot 0 takes main characters and is never emptied,
//   slots 1 and 2 take assistants; a character moved from the mode's other
//   slot leaves it empty), answered with the player's characters; a costume
//   the player owns on a character the player owns (the normal one always);
//   a held badge worn (or none), answered with the worn type; a badge seen
//   loses its new mark. Counted.
// - the timed events (DevGameServerEvents.cpp): the script's running events
//   pushed as the whole list after every accepted game login; the one-way
//   asks for the events' and the event stages' progress answered by their
//   pushes with the script's progress; both asks counted. The daily
//   login-bonus claim takes the next stamp of the script's running
//   login-bonus event (its progress + 1, kept as the progress from then on)
//   and answers the seconds to the next daily reset (or the script's
//   value); with no login-bonus event running it is refused
//   (EVENT_INVALID_EVENT_ID), with the card full (the event's
//   MaxStampCount reached) too (EVENT_DAILY_LOGIN_BONUS_END_OF_STAMP).
//   The stamp's reward is not mailed.
// - the world map (DevGameServerWorld.cpp): a coin collect credits, for
//   every coin bit the request sets anew in the player's record, the value
//   of the server's own coin table (never the client's `coinValue`), keeps
//   the record (`worldCoin` of later logins) and answers the wallet; the
//   stage-event refresh (and the login's progress) name the script's
//   question-box stage. Both counted.
// - the scout (DevGameServerScout.cpp): the sample price record, the wallet
//   and items, the script's `scoutDiscounts` as the price-down's sale
//   prices, a draw paid from the player's record at the sale price while a
//   "ScoutPriceDown" event runs (short:
//   3006 coins, 3005 diamonds, 3012 tickets, 3022 medals) whose prize goes
//   round `SampleScoutPrizes` (items with a scout ticket, a ranked-up
//   character, items with a costume ticket 12001, a new assistant) and is
//   kept for `ScoutReqResult`; each banner ask pushed an answer naming
//   `scoutBannerUrl`.
// - the mailbox (DevGameServerMail.cpp): each player's game mail, made on
//   the first ask from `DevGameServerScript::mail` (unset: the sample mail
//   of `SampleMail`, expiries from the server clock). Receiving one mail or
//   all the asked ones grants their items (coins, diamonds as free ones,
//   count hearts, doctor medals, game items) to the player's record and
//   removes them; a character mail received by one adds the character at
//   rank 1, or raises a held one's rank-up gauge, and answers with its
//   record; a notice, an expired mail or unlimited-heart time is refused (by
//   one) or skipped (by all), and so is a character by all. Deleting removes the
//   mail. The friend mailbox (made like the game mail from
//   `DevGameServerScript::friendMail`, else `SampleFriendMail`) gives a gift
//   heart's heart once (to at most 30 a day: 7007) and deletes mail. All
//   counted; the script may refuse them all with `mailError`.
// - the world list (DevGameServerWorldList.cpp): the hidden-stage reward
//   claim of a world whose record has its hidden stage cleared and the
//   reward not yet received gives the script's hidden-stage rewards (game
//   items and coins into the player's record), marks the record received
//   and answers the rewards and the wallet; refused for a world without a
//   record (NOT_OPENED_WORLD), a hidden stage not cleared
//   (NOT_CLEARED_STAGE) or a reward received already
//   (ALREADY_RECEIVED_REWARD). Counted.
// - the missions (DevGameServerMissions.cpp): the player's list (the
//   script's, else the sample: one complete, one under way, one locked for
//   90 minutes), kept per player; a complete, open mission's reward is
//   credited to the player's wallet or items and answered with the wallet;
//   giving up answers at once. Either way the mission is replaced in its
//   place by a new one locked for an hour. Unknown, incomplete or locked
//   missions are refused (INVALID_MISSION_DATA).
// - the event world "AstrineEvent" (DevGameServerRichEvent.cpp): its
//   admission record (the script's type and prices, its finish and close
//   on this server's clock); each player's event progress, made from the
//   master data's event-world maps (map type 6: every stage uncleared, three
//   missions each) and kept for the server's life: a single-player play of
//   such a map that ends in a clear marks the stage cleared with its stars
//   and clears its missions (the clear; two stars; three stars), each mission
//   newly cleared adding one main and one bonus star piece (a failed play
//   changes nothing); the clear that brings the first star piece grants
//   the badge 500001 and the first three-star clear the badge 300002, each
//   once, in the result's gained badges and the player's record; the stage
//   map with the last cleared map id; the
//   event's state (pieces, the main rewards with what was received, the
//   current and next bonus rewards, whether admission was paid). A main
//   reward reached and not received, or the current bonus reward the bonus
//   pieces reach, is granted into the player's record and answered with
//   the reward after it; anything else is refused (EVENT_INVALID_EVENT_ID,
//   EVENT_INVALID_REWARD_INFO, RICH_EVENT_ALREADY_REWARDED,
//   RICH_EVENT_LACK_STARPIECES). Admission is sold for the ticket's
//   diamonds (free ones first), once (ALREADY_OWNED_ITEM), only for a paid
//   admission type (EVENT_INVALID_PROCESSING) and only when the diamonds
//   suffice (RICH_EVENT_ADMISSION_LACK_FEE). All counted.
// - the versus match (DevGameServerVersus.cpp). Pairing: two logged-in
//   players in "multi" matchmaking are matched at once; a lone one, once the
//   script's match time has passed, with the dummy opponent (userNo
//   `kDummyUserNo`, a fixed card, always ready, never reporting, its board
//   the start map); the time-out stays. Both get `MatchUserDone` (one room
//   id), then `UserMatchingRes` with both players' cards (the versus team in
//   slot order, the gauges' maxima 100 and both at 0) and the map of the
//   master data's maps under the script's versus key. Handshake: each
//   `MultiGameUserReadySigC` is answered with `MultiGameUserReadySigS`; when
//   both players are ready both get `GameStartSig`. Relay, naming the sender
//   (never trusting the client's userNo): a broadcast and a block drop reach
//   the opponent, a break reaches both with the gauges of our rule (attack
//   10 per virus removed + 5 per combo step above 1, skill 4 per virus
//   removed, its running total, the sender's reported virus count); relay
//   goes on after the end. Snapshots: every `versusSnapshotMilliseconds` a
//   player in play is asked for its board; the last answer of each is kept.
//   End: the first player to report no virus left wins; `MultiGameEndSigC`
//   makes its sender lose; after `versusMatchMilliseconds` the fewer viruses
//   win (equal: drawn), as a time-over; a player whose connection ends (or
//   who leaves the room, or matchmakes again) loses by give-up. The end
//   (`MultiGameEndSigS`, both players' entries) is followed by a final
//   snapshot round: an ask to each, and once both have answered, a second.
//   The clock, the snapshots, the time-over and the ends of connections are
//   judged at every frame of a player of the match (the client pings every
//   two seconds). Relay signals from a connection in no match, and bodies
//   that do not parse, are dropped and counted; the rest is counted too.
//   Attacks and skills (DevGameServerVersusSkills.cpp): the breaks'
//   attack points are kept per player; a full gauge's attack (100) sends
//   both players the attacked player's lines (the attacker's main character's
//   `multiAttackLine` full rows of 1-hp viruses) and empties it, one not
//   full is refused. A skill sends both its user's main character's versus
//   skill rows at its rank (none: refused) with lines for each
//   `M_PEER_REGEN_LINE` row, empties the skill gauge, and ends each row
//   that lasts (`rewardTime`) by `SkillEndSigS` when its time is up. Skill
//   reports reach the opponent. Against the dummy, the script's sparring
//   moves go out on their times: its skills on the player, a motion-only
//   skill, a fended-off attack, the player's own assistant's skill. On the script's timers: the guide naming
//   the upper hand (fewer viruses on the board last received), then one
//   regeneration line for the other (virus cells, every third a wall line;
//   drawn from the script's seed) and the hurry-up warning. A player whose
//   connection drops is held for the script's time: the opponent is told,
//   its login then says versus (`GAME_MODE_MULTI`) and takes the match up
//   again; the continue is answered with both cards and both boards as
//   last received (stage maps), a matching step with that step's next
//   message. Past the time it loses by give-up.
// - the league box (DevGameServerLeagueBox.cpp), per player: the state ask
//   is answered by the state push (the player's keys, the keys of the
//   league's box row, the cool-down end while it runs, today's resets and
//   their prices); an opening with the keys full and no cool-down spends
//   the keys, starts the cool-down (the row's, or the script's) and answers
//   every reward of the row's reward group as a candidate (its row index as
//   idx, the smallest amount), the script's first few granted at once; each
//   pick while picks are left (the row's reward count less the granted ones)
//   grants one candidate not yet won, drawn from the script's seed; a reset
//   of a running cool-down, while resets are left today and the diamonds
//   suffice, takes them (free ones first) with a new transaction id and
//   ends the cool-down. Refusals: NOT_ENOUGH_LEAGUE_BOX_KEY,
//   OPEN_LEAGUE_BOX_COOLDOWN, LEAGUE_BOX_INIT_MAX_COUNT,
//   LEAGUE_BOX_COOL_TIME_END, NOT_ENOUGH_RUBY, and the script's errors.
//   All counted.
// - the leaderboards (DevGameServerRank.cpp), from sample data around the
//   asking player: the single-player friends board of the script's number
//   of friends, paged as asked, the player at place 2 (and as `myRank`),
//   the first friends as notable ones; five versus friends with the player
//   at place 2; five global and three region players, the player last.
//   Each ask counted (the single board's pages in order); the script may
//   refuse them all with `rankError`. `PushLeagueRankDisplayMode` pushes
//   the versus boards' hide or show to every logged-in player.
// - the friends (DevGameServerFriends.cpp), each player's own from sample
//   data on the first ask: game friends Mika (9001) and Ren (9002), the
//   messenger friend Sora (9003); two open requests (one with an empty
//   request id and `friendPictureUrl` as its picture), two candidates (one
//   already asked). Their world-map places are in world 1 (the messenger
//   friend's sent whatever the ask's flags, each ask recorded); a request sent
//   to a candidate marks it asked, an accepted request makes a game friend,
//   a declined one goes, an unfriended game friend goes; a heart (also to a
//   friend of the boards) or a heart request to a friend cools down
//   (SNS_ALREADY_SENT_HEART, SNS_ALREADY_SENT_GIVE_ME_HEART). The invitation
//   link carries the token "inv-<userNo>", which names that player (or a
//   sample friend); any other token is GF_INVITE_TOKEN_EXPIRED_OR_INVALID.
//   Syncs and deletes of a service's friends are recorded. All counted; the
//   script may refuse them all with `friendsError`, or the candidates alone
//   with `candidateError`. The connected friends are Ren (9002, state 1:
//   free to play) and Mika (9001, state 2: busy); a challenge to a free
//   connected friend is answered at once with `FriendBattleInfoSigS` of the
//   script's `friendBattleOutcome` (0 with a room name), any other with
//   NOT_FRIEND_BATTLE_MATCHING_USER; withdrawals are counted. Other players
//   logged in at the time follow them in the list (GAME friends, free unless
//   in a match or an invitation); a challenge to one is pushed to that
//   player (`ReceiveFriendBattleSigS1_1`), whose acceptance sends both the
//   room "fb-<challenger>-<friend>" and whose refusal (MULTI_GAME_NOT_PLAY)
//   or silence (TIMEOUT, to both, after `friendBattleAnswerMilliseconds`)
//   reaches the challenger; once both players in that room asked for the
//   match (`UserMatchingReq`) it opens as a versus match of the two.
// Anything else stays unanswered. Tests may change the verdicts, cut a
// connection at its authentication, edit the login answers, hold them back,
// stop the end marker and answer frames themselves (`DevGameServerScript`).
//
// Threading: frames are handled on the peer thread; every public member may
// be called from any thread. `Stop` (and the destructor) end the peer's
// thread, bounded.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Event.pb.h"
#include "GameBase.pb.h"
#include "Mailbox.pb.h"
#include "Mission.pb.h"
#include "Multi.pb.h"
#include "MultiLeague.pb.h"
#include "Shop.pb.h"
#include "Single.pb.h"
#include "User.pb.h"
#include "rules/map/MapInfo.h"
#include "support/DevMasterData.h"
#include "support/LoopbackFramePeer.h"

namespace tavor::test {

struct DevGameServerScript {
    // The game's verdict on the token, in the authentication answer.
    devgame::ErrorCode authError = devgame::NONE;
    // Set: the realtime verdict of every authentication, whatever it carried.
    std::optional<com::velgrin::skarn::common::protocol::ResultCodeAuth> authResult;
    // True: a connection is cut, unanswered, when its authentication request
    // arrives (after the TLS handshake, during the session's sign-in).
    bool cutAtAuthentication = false;
    // The login answer's error.
    devgame::ErrorCode loginError = devgame::NONE;
    // Set: the realtime verdict of every login of an authenticated
    // connection, the game's answer still carried.
    std::optional<com::velgrin::skarn::common::protocol::ResultCodeLogin> loginResult;
    // False: the end marker of the map parts is never pushed.
    bool sendMapEnd = true;
    // Set: the master data's map part leaves out the stage maps of this
    // chapter, as a server that opens a world before the stage table of its
    // chapter is published (the server's own answers still know them).
    // Unset: all.
    std::optional<std::int32_t> stageTableLeftOutOfChapter;
    // False: master-data requests are recorded but never answered.
    bool answerMasterData = true;
    // The content reward's status: its error, how often it was given and
    // how often it can be.
    devgame::ErrorCode contentRewardError = devgame::NONE;
    std::int32_t contentRewardedCount = 0;
    std::int32_t contentRewardLimit = 1;
    // Tutorials the login answer lists as completed, besides the player's.
    std::vector<std::int32_t> loginTutorials;
    // Set: the practice map is refused with this error.
    std::optional<devgame::ErrorCode> practiceMapError;
    // False: a new player has the first stages' lessons (`kFirstLessons`)
    // behind them, as the item tutorials; true: a new player meets them.
    bool newToLessons = false;
    // False: a new player has the versus lessons (`kVersusLessons`) behind
    // them; true: the first visit to the versus lobby brings them.
    bool newToVersusLessons = false;
    // Set: edits each login answer last (on the server's thread).
    std::function<void(devgame::GameLoginRes&)> editLogin;
    // Set: edits each player when it is made (the server's own record, kept
    // from then on; on the server's thread).
    std::function<void(devgame::GameLoginRes&)> editNewPlayer;
    // Set: offered every frame before the server's own handling (on the
    // server's thread, outside its lock); true when it has answered the
    // frame, which then goes no further. A test's answers to messages this
    // server does not serve, or in place of its own.
    std::function<bool(LoopbackFramePeer& peer, LoopbackFramePeer::ConnectionId id,
                       const Skarn::Network::InternalPacket& frame)>
        answerFirst;
    // True: login requests are answered only by `ReleaseHeldLogins`.
    bool holdLogins = false;
    // True: the next scout draw is made and kept, but its answer is not
    // sent: the connection is cut instead (once; the flag clears itself).
    bool cutAfterScoutReq = false;
    // Not NONE: every clock request is refused with this error (no clock).
    devgame::ErrorCode clockError = devgame::NONE;
    // The hearts of a player made from now on; unset: the heart table's
    // maximum (a full count), nothing left to wait for.
    std::optional<devgame::UserHeartsData> newPlayerHearts;
    // The badges of a player made from now on (none worn unless marked).
    std::vector<devgame::UserBadgeData> newPlayerBadges;
    // Notification-badge counts by notification type; unlisted types count 0.
    std::map<std::int32_t, std::int32_t> badgeCounts;
    // Matchmaking: milliseconds from the start to a match (unset: never) and
    // to the time-out.
    std::optional<std::int64_t> matchAfterMilliseconds;
    std::int64_t matchTimeoutMilliseconds = 30000;
    // The versus match: how often a player in play is asked for its board,
    // and the match's length, both on the server clock; the key of its map
    // among the master data's maps; the coins the winner gets (unset: the
    // win reward of its league). Each end names the leagues before and after
    // by the MMR ranges of the master data's league rows, with the new
    // league's promotion reward on a rise; the winner's win-reward limit and
    // the seconds to its reset.
    std::int64_t versusSnapshotMilliseconds = 3000;
    std::int64_t versusMatchMilliseconds = 180000;
    std::string versusMapKey = "3-1-0";  // resources/stages/versus-1.map
    std::optional<std::int32_t> versusWinCoins;
    bool versusWinRewardMax = false;
    std::int64_t versusWinRewardResetSeconds = 0;
    // True: a time-over against the sparring opponent is the player's win.
    bool versusDummyLoses = false;
    // The season change the versus lobby's league question is answered
    // with, once per player (account): the MMR it falls to and the coins
    // paid per point taken (the server keeps both in its record). Unset, and
    // after that answer: no adjustment (error `NoLeagueAdjustment`).
    struct SeasonChange {
        std::int32_t adjustedMmr = 1000;
        std::int32_t coinPerMmrPoint = 1;
    };
    std::optional<SeasonChange> seasonChange;
    // A break's gauge gains per virus it removed: attack (plus 5 per combo
    // step above the first) and skill.
    std::int32_t versusAttackPerVirus = 10;
    std::int32_t versusSkillPerVirus = 10;
    // The match's lines and returns, each 0 for none: regeneration every
    // this long of play (the guide, then one line for the player without
    // the upper hand; every third a wall line), paused while a player is
    // away; the hurry-up warning this long before the time-over; how long a
    // player whose connection dropped is held for its return (0: it loses
    // at once). The seed of the lines' colours and columns.
    std::int64_t versusRegenMilliseconds = 0;
    std::int64_t versusRegenAlertMilliseconds = 0;
    std::int64_t versusRejoinMilliseconds = 0;
    std::uint32_t versusSeed = 1;
    // Faults of the continue answer, off by default: its `error` set to this
    // (0: none) with the boards as usual; the returning player's own board
    // sent as bytes no map reader takes.
    std::int32_t versusContinueError = 0;
    bool versusContinueUnreadableMap = false;
    // The start assistant skills every player's match card lists (the
    // dummy's too), in order.
    std::vector<devgame::MultiSkillInfo> versusStartSubSkills;
    // What the sparring opponent (the dummy) does in a match against it,
    // each move once, this long after the start (none: it only stands
    // there). `DevGameServer::SampleSparringMoves` gives one of each kind.
    struct VersusSparringMove {
        enum class Kind {
            // Its skill with these rows on the player's board; a row that
            // lasts (`rewardTime`) is ended by `SkillEndSigS` after its time.
            Skill,
            // The same signal with `onlySkillMotion`: nothing lands.
            MotionOnly,
            // An attack on the player without lines: the player fends it off.
            FendedAttack,
            // The player's own assistant in slot 1 (`SkillSubSigS`) with
            // these rows, at up to `cells` virus cells of the player's board
            // as last answered (the start map before any answer).
            AssistantSkill,
        };
        Kind kind = Kind::Skill;
        std::int64_t afterMilliseconds = 0;
        std::vector<devgame::SkillBaseData> rows;
        std::int32_t cells = 0;
    };
    std::vector<VersusSparringMove> versusSparringMoves;
    // The store's diamond packs the verification credits, by product id, and
    // the error of every verification and confirmation (NONE: each is
    // answered as above).
    std::map<std::string, std::int32_t> diamondPacks;
    devgame::ErrorCode shopError = devgame::NONE;
    // The diamond shop's list (its packs in order, the web-store link, the
    // offers of `loginSpecialOffers`, an optional spot-diamond pack), the
    // heart shop's two products (unset: its answer has none) and the error
    // of both lists and of every heart purchase (NONE: answered as above).
    std::vector<std::string> diamondShopList;
    std::string halvernStoreUrl;
    bool enableHalvernStore = false;
    std::optional<devgame::SpotDiamondData> spotDiamond;
    std::optional<devgame::HeartShopData> heartShop;
    devgame::ErrorCode shopListError = devgame::NONE;
    // The special offers pushed after every accepted game login (unset:
    // none). An offer without an end is given one loginOfferMilliseconds
    // after the server's clock, as a UTC date-time text.
    std::optional<devgame::SpecialOfferListSigS> loginSpecialOffers;
    std::int64_t loginOfferMilliseconds = 24 * 3600 * 1000;
    // The running events pushed after every accepted game login (unset: no
    // list is pushed), the player's progress the ask for every event's is
    // answered with, and the event stages' progress (unset: that ask stays
    // unanswered).
    std::optional<std::vector<devgame::EventInfo>> runningEvents;
    std::vector<devgame::EventProgressInfo> eventProgress;
    std::optional<devgame::EventStageProgressStateInfo> eventStageProgress;
    // The running events' start, end and close are milliseconds from the
    // server clock at each push, not from the epoch.
    bool eventTimesFromPush = false;
    // The discounted item rows `EventItemDiscountInfoReq` is answered with
    // (keys in this order, duplicates kept on the wire).
    std::vector<std::pair<std::int32_t, devgame::InReadyGameItemBaseData>> eventItemDiscounts;
    // The scout's sale prices `EventScoutDiscountInfoReq` is answered with
    // (in this order); while a "ScoutPriceDown" event runs, a draw paid in a
    // listed currency costs its sale price.
    std::vector<devgame::PaymentInfo> scoutDiscounts;
    // The login-bonus claim's seconds to the next stamp; unset: to the next
    // daily reset of the master data.
    std::optional<std::int32_t> loginBonusRemainSeconds;
    // The single-player room: false, its creation requests are counted but
    // never answered (a server that does not answer the stage-ready
    // handshake); set, the map bytes every answer carries in place of the
    // stage's (unreadable ones, say).
    bool answerSingleRooms = true;
    // Not NONE: every stage-ready handshake is refused with this error.
    devgame::ErrorCode singleRoomError = devgame::NONE;
    // The bonus stage's admission: the price of a paid play (taken from the
    // wallet when the room opens) and an error for the daily-progress ask.
    std::int32_t bonusStagePrice = 5;
    devgame::ItemType bonusStagePaymentType = devgame::ITEM_TYPE_DIAMOND;
    devgame::ErrorCode bonusStageError = devgame::NONE;
    // Free and paid plays counted as already played today by every player.
    std::int32_t bonusStageFreePlayed = 0;
    std::int32_t bonusStagePaidPlayed = 0;
    std::optional<std::string> singleMapData;
    // The play's result: not NONE, every GameResult carries this error;
    // else a clear earns the first-clear coins (first clear of the stage
    // only) and the experience.
    devgame::ErrorCode singleResultError = devgame::NONE;
    std::int32_t firstClearCoins = 50;
    std::int32_t clearExp = 10;
    // A hidden stage's first clear: its world's badge in `gainBadgeData`
    // and these rewards in `rewardList`, both kept in the player's record.
    // The first clear of a world's last stage hands out the world's badge
    // too; either gives it once.
    std::vector<devgame::RewardData> hiddenStageRewards = DefaultHiddenStageRewards();
    // The next this many room leaves are refused (LEAVE_ROOM_FAIL_CONTENT);
    // the room stays.
    int refuseLeaves = 0;
    // The world map: the coins a collect credits, by coin id (the sample
    // chapters' coin viruses), whatever value the client names; the
    // question-box stage the stage-event refresh answers (unset: none) and
    // how long it runs from the request, in milliseconds; an error for both
    // requests.
    std::map<std::int32_t, std::int32_t> worldCoinValues = DefaultWorldCoinValues();
    std::optional<std::string> questionBoxStage;
    std::int64_t questionBoxMilliseconds = 24 * 60 * 60 * 1000;
    devgame::ErrorCode worldMapError = devgame::NONE;
    // The play's items: not NONE, every purchase, use and continue is
    // refused with this error; the free continues the free-continue event
    // grants each player (for the server's life).
    devgame::ErrorCode playItemError = devgame::NONE;
    std::int32_t freeContinues = 0;
    // The world list's hidden-stage reward claim: not NONE, every claim is
    // refused with this error.
    devgame::ErrorCode hiddenRewardError = devgame::NONE;

    // The mailbox: every player's mail when first asked for (unset: the
    // sample mail), and an error for every mailbox request (NONE: answered).
    std::optional<std::vector<devgame::MailData1_2>> mail;
    devgame::ErrorCode mailError = devgame::NONE;
    std::optional<std::vector<devgame::FriendMailData1_2>> friendMail;
    // The missions of each player's first list ask (unset: the sample
    // missions, locked ones relative to the server clock at that ask), and
    // an error for every mission request.
    std::optional<std::vector<devgame::MissionData>> missions;
    devgame::ErrorCode missionError = devgame::NONE;
    // The event world "AstrineEvent": its admission type and ticket prices;
    // its finish and close in milliseconds since 1970 UTC on this server's
    // clock (each unset: 7 and 14 days after the server's first answer that
    // needs it); the number the stage-progress and purchase asks name it by
    // (0 names it too); its main rewards (by star pieces reached, in order)
    // and its bonus rewards (one after another; past the last, the last
    // again); an error for every event-world request (NONE: answered).
    devgame::RichEventAdmissionType richEventAdmissionType = devgame::RICH_EVENT_ADMISSION_TYPE_BOTH;
    std::int32_t richEventTicketDiamonds = 300;
    std::int32_t richEventTicketGold = 30000;
    std::optional<std::int64_t> richEventFinishAtMs;
    std::optional<std::int64_t> richEventCloseAtMs;
    std::int32_t richEventNumber = 1;
    std::vector<devgame::StarPieceReward> richEventMainRewards = DefaultRichEventMainRewards();
    std::vector<devgame::StarPieceReward> richEventBonusRewards = DefaultRichEventBonusRewards();
    devgame::ErrorCode richEventError = devgame::NONE;
    // Event-world stages (map ids) a player's event progress starts with
    // cleared: three stars, every mission and its star pieces, no badges;
    // the last one named is the last cleared.
    std::vector<std::string> richEventClearedStages;
    // The league box: the keys of a player made from now on (unset: none);
    // the cool-down after an opening in milliseconds (unset: the box row's
    // seconds); how many rewards an opening grants at once; the resets a
    // day and their prices (the sale price while `leagueBoxResetOnSale`);
    // the seed of the picks; errors for the state push, the opening and
    // every pick (NONE: answered as above).
    std::optional<std::int32_t> leagueBoxStartKeys;
    std::optional<std::int64_t> leagueBoxCooltimeMilliseconds;
    std::int32_t leagueBoxGrantedAtOpen = 0;
    std::int32_t leagueBoxResetsPerDay = 3;
    std::int32_t leagueBoxResetCost = 50;
    std::int32_t leagueBoxResetSaleCost = 30;
    bool leagueBoxResetOnSale = false;
    std::uint32_t leagueBoxSeed = 1;
    devgame::ErrorCode leagueBoxStateError = devgame::NONE;
    devgame::ErrorCode leagueBoxOpenError = devgame::NONE;
    devgame::ErrorCode leagueBoxSelectError = devgame::NONE;
    // The leaderboards: the friends on the single-player friends board (the
    // player one of them), and an error for every leaderboard ask.
    std::int32_t rankFriends = 250;
    devgame::ErrorCode rankError = devgame::NONE;
    // The friends: an error for every friend request, or for the
    // candidates alone (GF_RECOMMEND_FRIENDS_NOT_FOUND and the like).
    devgame::ErrorCode friendsError = devgame::NONE;
    // Refuses the settings' account requests (language, nickname, icon,
    // deactivation, the platform account's link record) with this code.
    devgame::ErrorCode accountError = devgame::NONE;
    devgame::ErrorCode candidateError = devgame::NONE;
    // The outcome of every friend-battle challenge to a free friend (0: the
    // battle goes ahead in the room "fb-<challenger>-<friend>"; none: no
    // outcome is sent).
    std::optional<std::int32_t> friendBattleOutcome = 0;
    // How long an invitation to another player waits for its answer.
    std::int64_t friendBattleAnswerMilliseconds = 30000;

    // The draw rates answered for each machine (`ScoutPercentReq`): by scout
    // type, (character code, per cent) in order; empty: the sample rates
    // (SampleScoutRates); a machine without an entry has an empty list.
    std::map<std::int32_t, std::vector<std::pair<std::int32_t, double>>> scoutRates;
    // The picture address each scout banner answer names; empty: none (the
    // client hides its banner).
    std::string scoutBannerUrl;
    // The picture address of the sample friend request that has one (Hana's,
    // of `MakeSampleFriends`); empty: she has no picture, as a friend without
    // one.
    std::string friendPictureUrl;
    // The messenger friend Sora's id on the messenger; empty: "sns-9003".
    std::string messengerFriendSnsUserId;
    // The answer to every costume-ticket pick; NONE grants doctors (codes 1
    // to 35), any other code answers INVALID_CHARACTER_CODE.
    devgame::ErrorCode costumePickError = devgame::NONE;

    // Basic machine: three doctors (one at the top rank, rate 0) and two
    // assistants; doctor machine: the three doctors.
    static std::map<std::int32_t, std::vector<std::pair<std::int32_t, double>>> SampleScoutRates();
    static std::vector<devgame::RewardData> DefaultHiddenStageRewards();
    static std::vector<devgame::MissionData> SampleMissions(std::int64_t nowMs);
    static std::map<std::int32_t, std::int32_t> DefaultWorldCoinValues();
    // At 3, 6, 9 and 15 main pieces: 100 coins, 5 diamonds, 2 mushrooms, 10
    // diamonds. Bonus: 2 pieces for 50 coins, 2 for a heart, 3 for 100 coins.
    static std::vector<devgame::StarPieceReward> DefaultRichEventMainRewards();
    static std::vector<devgame::StarPieceReward> DefaultRichEventBonusRewards();
};

struct DevGameServerOptions {
    std::uint16_t port = 0;  // 0: ephemeral
    std::optional<TestIdentity> identity = std::nullopt;
    std::string sessionPassword;  // the word the authentication must carry
    DevMasterData master;
    // Milliseconds since 1970 UTC; unset: the system clock.
    std::function<std::int64_t()> clockMilliseconds;
};

struct DevGameServerStats {
    int authentications = 0;
    int refusedAuthentications = 0;  // answered with a result other than AUTH_SUCCESS
    // Frames other than a new authentication that came on a connection whose
    // last authentication was refused; the gate drops them unanswered.
    int framesAfterRefusal = 0;
    int logins = 0;
    int masterRequests = 0;  // every part asked for, one-way included
    int clockRequests = 0;
    int pings = 0;
    int players = 0;
    int contentRewardRequests = 0;
    std::int32_t lastContentRewardIdx = -1;  // -1: none asked
    // Content rewards claimed after the data download (ReceiveContentRewardReq).
    int contentRewardsReceived = 0;
    int userLocations = 0;  // UserLocationSigC received
    int optOutMessages = 0;  // SetOptOutMsg received
    devgame::SetOptOutMsg lastOptOut;
    int badgeRequests = 0;  // NotificationBadgeReq answered
    // CompleteTutorialReq received, and how often each tutorial id came in one.
    int tutorialCompletionRequests = 0;
    std::map<std::int32_t, int> tutorialCompletions;
    // StartMultiTutorialReq received, with the map ids asked, in order.
    std::vector<std::string> practiceMapRequests;
    // The device facts of the last game login request (empty before one).
    std::string lastLoginDeviceId;
    std::string lastLoginDeviceLanguage;
    devgame::GameLoginReq lastLoginRequest;
    int drops = 0;          // connections cut by `DropConnections`
    int roomsCreated = 0;
    int namedRooms = 0;
    int matchStarts = 0;
    int matchCancels = 0;  // accepted ones
    int matchTimeouts = 0;
    int matches = 0;
    int purchaseVerifications = 0;
    int diamondShopLists = 0;      // DiamondShopReq answered
    int heartShopLists = 0;        // HeartShopReq answered
    int heartPurchases = 0;        // PurchaseReq that bought
    int purchaseRecoveries = 0;    // PurchaseRecoveredReq answered
    // The settings screens' account requests.
    int languageChanges = 0;
    std::map<std::int64_t, std::string> languages;  // user number -> last SetLanguageReq
    int nicknameChanges = 0;
    int nicknamesRefused = 0;
    int thumbnailChanges = 0;
    int deactivations = 0;
    std::string lastDeactivatedBaasUserId;
    // "<platform account id> <country>" of each accepted SetHalvernAccountInfoReq.
    std::vector<std::string> halvernAccountInfos;
    int specialOfferPushes = 0;    // SpecialOfferListSigS pushed at login
    std::vector<std::string> offerPopupCloses;  // SpecialOfferPopupCloseSigC: "productId/saleRound"
    std::map<std::string, std::int32_t> offerPurchases;  // verified purchases by "productId/saleRound"
    devgame::VerifyVCPurchaseReq lastVerification;
    int transactionConfirmations = 0;
    std::vector<std::string> confirmedTransactions;  // every id asked, in arrival order
    int eventListPushes = 0;
    int eventProgressRequests = 0;       // EventProgressReq received
    int eventStageProgressRequests = 0;  // GetEventStageProgressReq received
    int eventStageClears = 0;            // event-stage results recorded in its progress
    int loginBonusClaims = 0;            // ReceiveDailyLoginBonusEventReq answered
    int loginBonusStamps = 0;            // of them accepted
    int eventRewardClaims = 0;           // ReceiveEventRewardReq answered
    int eventRewardsGranted = 0;         // of them accepted (the step marked taken)
    // The single-player room and its play.
    int singleRooms = 0;          // "single" rooms answered with a stage
    int singleRoomsRefused = 0;   // unknown stage, or a room held already
    int storedStageAnswers = 0;   // SingleStageResReq answered
    std::string lastSelectStage;  // of the last "single" room asked
    int gameReadyMessages = 0;
    int gameStartPushes = 0;
    int pillSignals = 0;   // GamePillSig
    int breakSignals = 0;  // GameBreakBlockSig
    int skillSignals = 0;  // GameSkillSig
    int pauseSignals = 0;   // GamePause, either way
    int resumeSignals = 0;  // of which GamePause {false}
    int gameEndSignals = 0;  // GameEndSig
    int gameResults = 0;     // GameResult pushed
    int roomsLeft = 0;       // LeaveRoomReq answered with the room left
    int leavesRefused = 0;   // LeaveRoomReq refused by the script
    // The bonus stage (map type 7).
    int bonusProgressRequests = 0;  // BonusStageDailyProgressReq answered
    int bonusFreePlays = 0;
    int bonusPaidPlays = 0;
    // The world map.
    int worldCoinCollects = 0;       // CollectWorldMapRewardReq answered
    std::int32_t worldCoinsCredited = 0;  // coins those answers added
    int stageEventRefreshes = 0;     // RefreshStageEventInfoReq answered
    // The play's items.
    int itemPurchaseRequests = 0;  // BuyItemReq answered
    int itemsBought = 0;           // of them accepted
    int itemUseRequests = 0;       // UseItemReq answered
    int itemsUsed = 0;             // of them accepted
    int continueRequests = 0;      // ContinueGameReq answered
    int freeContinues = 0;         // accepted, paid by the event
    int ticketContinues = 0;       // accepted, paid by a continue ticket
    int paidContinues = 0;         // accepted, paid in diamonds
    int equipRequests = 0;         // EquipCharacterReq answered
    int equipChanges = 0;          // of them accepted
    std::vector<std::string> costumeChanges;  // "<mode> <code> <costume>" of each accepted CharacterCostumeChangeReq
    std::vector<std::int32_t> badgesWorn;      // EquipBadgeReq types accepted (0: taken off)
    std::vector<std::int32_t> badgeViews;      // BadgeViewSig types, in order
    // The scout (DevGameServerScout.cpp).
    int scoutDataRequests = 0;    // ScoutDataReq answered
    int scoutDiscountRequests = 0;  // EventScoutDiscountInfoReq answered
    int scoutDraws = 0;           // ScoutReq drawn (answered or cut)
    int scoutRetries = 0;         // ScoutReqResult answered
    std::vector<std::int32_t> scoutPayTypes;  // payItemType of each ScoutReq, in order
    std::vector<std::int32_t> scoutBanners;   // scoutType of each ScoutBannerSigC, in order
    std::vector<std::int32_t> tutorialDoctorChoices;  // chooseCharacterCode of each ScoutTutorialReq
    // The mailbox.
    int mailboxRequests = 0;        // MailboxReq answered
    int friendMailboxRequests = 0;  // FriendMailboxReq answered
    int mailReceives = 0;           // ReceiveItemReq answered
    int mailReceiveAlls = 0;        // ReceiveAllItemsReq answered
    int mailDeletes = 0;            // DeleteMailReq answered
    std::vector<std::int64_t> mailReceived;  // every mail id granted, in order
    int heartReceives = 0;                   // ReceiveHeartReq answered
    std::vector<std::int64_t> friendMailDeleted;  // friend mail ids deleted, in order
    // The world list.
    int hiddenRewardClaims = 0;  // HiddenStageRewardReq answered
    int hiddenRewardsGiven = 0;  // of them accepted
    // The missions.
    int missionListRequests = 0;    // MissionListReq answered
    int missionRewardRequests = 0;  // ReceiveMissionRewardReq answered
    int missionsReceived = 0;       // of them accepted
    int missionChangeRequests = 0;  // ChangeMissionReq answered
    int missionsChanged = 0;        // of them accepted
    // The event world.
    int richAdmissionRequests = 0;      // RichEventAdmissionInfoReq answered
    int richStageProgressRequests = 0;  // RichEventStageProgressReq answered
    int richInfoRequests = 0;           // RichEventInfoReq answered
    int starPieceClaims = 0;            // ReceiveStarPieceRewardReq answered
    int starPieceRewardsGiven = 0;      // of them accepted
    int admissionPurchases = 0;         // BuyRichEventAdmissionReq answered
    int admissionsSold = 0;             // of them accepted
    int richStageClears = 0;            // event-world plays that ended in a clear
    int richEventBadges = 0;            // the event's badges granted
    // The versus match.
    int versusPairings = 0;       // two players matched together
    int versusDummyMatches = 0;   // a lone player matched with the dummy
    int matchingPushes = 0;       // UserMatchingRes pushed
    int versusReadySignals = 0;   // MultiGameUserReadySigC of a player in a match
    int versusReadyAnswers = 0;   // MultiGameUserReadySigS pushed
    int versusStarts = 0;         // matches started (GameStartSig to both)
    int versusPings = 0;          // MultiGamePingSigC of a player in a match
    int broadcastsRelayed = 0;    // MultiGameBroadCastSigS pushed
    int blockDropsRelayed = 0;    // MultiGameBlockDropMsgS1_2 pushed
    int breaksRelayed = 0;        // MultiGameBreakBlockSigC turned into pushes
    int layPillSignals = 0;       // MultiGameLayPillSig
    int lastLinesSignals = 0;     // LastLinesSigC
    int afterBreakSignals = 0;    // MultiGameAfterBreakBlockSigC
    int gamePillMessages = 0;     // GamePillMsg
    int versusEndSignals = 0;     // MultiGameEndSigC of a player in a match
    int leagueAdjustmentAsks = 0;   // MultiLeagueAdjustmentSigC
    int seasonChangesGiven = 0;     // of them answered without error
    int versusEnds = 0;           // matches ended (MultiGameEndSigS to both)
    int versusGiveUps = 0;        // of them by a player gone
    int versusTimeOvers = 0;      // of them by the time
    int snapshotAsks = 0;         // MultiGameClientBlockMapMsgS pushed in play
    int snapshotAnswers = 0;      // MultiGameClientBlockMapMsgC of a player in a match
    int finalSnapshotAsks = 0;    // MultiGameClientBlockMapMsgS of the final rounds
    int finalSnapshotRounds = 0;  // final rounds whose second ask went out
    int versusSignals = 0;        // every versus signal received, in a match or not
    int versusRelaysDropped = 0;  // versus signals of a connection in no match
    int versusBadBodies = 0;      // versus signals whose body did not parse
    // Attacks, lines, skills and returns.
    int attacks = 0;              // SkillBaseAttackSigC turned into attack lines
    int attacksRefused = 0;       // of a gauge not full, or outside play
    int regenLines = 0;           // regeneration MultiGameNewLineSigS sent (per match, not per player)
    int wallRegens = 0;           // of them wall lines
    int guides = 0;               // newLinesGuideSigS sent
    int skillActives = 0;         // SkillActiveSigC turned into SkillActiveSigS
    int skillActivesRefused = 0;  // without skill rows, or outside play
    int skillEnds = 0;            // SkillEndSigS sent
    int skillReportsRelayed = 0;  // MultiGameSkillSigS1_3_5 pushed
    int skillUsedSignals = 0;     // MultiGameSkillUsedSigC
    int regenAlerts = 0;          // MultiGameRegenMapAlertS sent
    int versusDisconnects = 0;    // players held after their connection dropped
    int versusRejoins = 0;        // of them logged in again in time
    int continues = 0;            // MultiGameContinueRes1_2 pushed
    int continueSkillSignals = 0;   // MultiGameContinueSkillSigC
    int matchingStatusSignals = 0;  // MultiGameMatchingStatusSigC
    // The league box.
    int leagueBoxStates = 0;     // LeagueBoxRewardTimeRes1_2 pushed
    int leagueBoxOpens = 0;      // OpenLeagueBoxReq1_2 answered
    int leagueBoxOpened = 0;     // of them accepted
    int leagueBoxPicks = 0;      // SelectOpenLeagueBoxReq1_2 answered
    int leagueBoxPicked = 0;     // of them accepted
    int leagueBoxResets = 0;     // LeagueBoxInitCoolTimeReq1_2 answered
    int leagueBoxResetDone = 0;  // of them accepted
    // The leaderboards.
    std::vector<std::int32_t> singleLeaderboardPages;  // every page asked, in order (-1: unreadable)
    int multiFriendsLeaderboards = 0;  // MultiFriendsLeaderboardReq answered
    int globalLeaderboards = 0;        // MultiGlobalLeaderboardReq answered
    int regionLeaderboards = 0;        // MultiRegionLeaderboardReq answered
    int rankDisplayPushes = 0;         // ChangeLeagueRankDisplayModeSig pushed
    // The friends.
    int friendRequests = 0;                       // friend requests of any kind answered
    std::vector<std::string> friendsStageAsks;     // FriendsStageReq "<world> zinnet:<yes|no> facebook:<yes|no>"
    std::vector<std::string> friendSyncs;          // "<snsType> <count>" of each SyncSnsFriendsReq
    std::vector<std::string> friendDeletes;        // "<snsType> <snsUserId>" of each DeleteSnsFriendsReq
    std::vector<std::string> friendRequestsSent;   // "<target> <channel>" of each SendFriendRequestReq
    std::vector<std::string> friendRequestAnswers;  // "accept|decline <target> <requestId>"
    std::vector<std::int64_t> heartsSent;          // SendHeartReq targets accepted
    int connectedFriendLists = 0;                  // ConnectedFriendListReq answered
    std::vector<std::int64_t> friendBattleChallenges;  // FriendBattleSendSigC friends, in order
    int friendBattleCancels = 0;                   // FriendBattleCancelSigC received
    int friendBattleInvites = 0;                   // ReceiveFriendBattleSigS1_1 pushed to a player
    std::vector<std::int32_t> friendBattleAnswers;  // ReceiveFriendBattleSigC result codes, in order
    int friendBattleTimeouts = 0;                  // invitations that were not answered in time
    int friendBattleMatches = 0;                   // friend-battle rooms whose match opened
    std::vector<std::string> inviteTokens;         // FriendInfoByInviteTokenReq tokens, in order
    // The sparring opponent's moves made, by kind, and every SkillSubSigS
    // and skill change report (MultiGameSkillSigC1_3_5) a player sent.
    int sparringSkills = 0;
    int sparringMotions = 0;
    int sparringFendedAttacks = 0;
    int sparringAssistantSkills = 0;
    std::vector<devgame::SkillSubSigS> assistantSkillsSent;
    std::vector<devgame::MultiGameSkillSigC1_3_5> skillReports;
    // Every LastLinesSigC a player sent, in order.
    std::vector<devgame::LastLinesSigC> lastLines;
    // The last ones sent, for tests.
    std::optional<devgame::SkillActiveSigS> lastSkillActive;
    std::optional<devgame::MultiGameContinueRes1_2> lastContinue;
    // The last board answer of each player, by user number; the last end.
    std::map<std::int64_t, devgame::MultiGameClientBlockMapMsgC> lastBlockMaps;
    std::optional<devgame::MultiGameEndSigS> lastVersusEnd;
    // Diamond transactions: every id issued, and every id a confirmation
    // settled, in order.
    std::vector<std::string> issuedTransactions;
    std::vector<std::string> settledTransactions;
    // Scout rates asked, by scout type in order; costume picks, by code.
    std::vector<std::int32_t> scoutRateRequests;
    std::vector<std::int32_t> costumePicks;
};

// The sample events of a file like resources/devserver/events.json put into
// `script`: {"events": [EventInfo with "startSeconds", "endSeconds",
// "closeSeconds" from the push and "details" as an object], "progress":
// [EventProgressInfo], "eventStageProgress": EventStageProgressStateInfo,
// "itemDiscounts": {"key": InReadyGameItemBaseData}, "scoutDiscounts":
// [PaymentInfo]}, messages in their
// protobuf JSON form. Errors name the file and the member.
Result<void> LoadDevEvents(const std::filesystem::path& file, DevGameServerScript& script);
// The store's sample products (a JSON object: "packs", each with "sku",
// "amount" and "extraAmount", and "offers", each a special offer with
// "productId", "saleRound", "availableCount", "displayType", "location",
// "bannerImage", "title", "bannerTitle", "description"): every pack credits
// its diamonds, the offers are pushed at login.
Result<void> LoadDevStore(const std::filesystem::path& file, DevGameServerScript& script);

class DevGameServer {
public:
    // A nickname holding this is refused as banned (3001).
    static constexpr const char* kBannedNicknameTerm = "banned";
    static constexpr std::int32_t GameServiceId = 3;
    // The league answer's error when no season change is due.
    static constexpr devgame::ErrorCode NoLeagueAdjustment = devgame::INVALID_REQUEST_PARAMETER;
    // The tutorials every new player has completed: the stage-ready popup's
    // first item slot and all its item slots.
    static constexpr std::int32_t kMoveCountItemTutorial = 20220;
    static constexpr std::int32_t kReadyItemTutorial = 20230;
    // The lessons of the first stages: the scripted first stage, the
    // stage-ready popup's lesson, the full skill gauge and the rainbow pill;
    // the buddy screen's use button (its tutorial's last step); the opening
    // story, the first doctor's pick and the first assistant.
    static constexpr std::int32_t kFirstLessons[] = {10010, 10011, 10012, 10013, 10014, 20050,
                                                     20070, 10071, 50010, 10060, 10070};
    // The versus lobby's practice match and the versus game's lesson.
    static constexpr std::int32_t kVersusLessons[] = {40010, 40011};
    // The versus dummy opponent's user number.
    static constexpr std::int64_t kDummyUserNo = 9000000001;

    explicit DevGameServer(DevGameServerOptions options);
    ~DevGameServer();
    DevGameServer(const DevGameServer&) = delete;
    DevGameServer& operator=(const DevGameServer&) = delete;

    std::uint16_t Port() const { return peer.Port(); }
    const std::string& CaCertificatePem() const { return peer.CaCertificatePem(); }
    LoopbackFramePeer& Peer() { return peer; }
    void Stop() { peer.Stop(); }

    // Cuts every connection that has authenticated, as a lost network would;
    // the players stay. Returns how many were cut.
    int DropConnections();

    void SetScript(DevGameServerScript script);
    // Answers the login requests held back so far (as they were answered
    // when they came); returns how many.
    int ReleaseHeldLogins();
    // The script in force.
    DevGameServerScript Script() const;
    // Gives every player, and each one made from now on, this wallet (the
    // property data of their login answers); the players logged in now are
    // told at once by the wallet signal (`SyncPropertySig`).
    void SetWallets(const devgame::UserPropertyData& wallet);
    DevGameServerStats Stats() const;
    // Pushes `ChangeLeagueRankDisplayModeSig` to every logged-in player;
    // returns how many.
    int PushLeagueRankDisplayMode(bool deActivated);
    // Pushes the server notice `NoticeSigS` announcing content version
    // `version` ("chapters-characters") to every logged-in player; returns
    // how many.
    int PushContentsVersion(const std::string& version);
    // Pushes `sig` (a special-offer list) to every logged-in player; returns
    // how many.
    int PushSpecialOffers(const devgame::SpecialOfferListSigS& sig);
    // Pushes the script's running events (as after a login) to every
    // logged-in player again, the list the script holds now; returns how
    // many were told (none without a list).
    int PushRunningEventsToAll();
    // The server's time from now on, in milliseconds since 1970 UTC (a
    // test's clock, called on the server's thread); unset: the system clock.
    void SetClockMilliseconds(std::function<std::int64_t()> clock);
    // The clock text the server answers at `milliseconds` since 1970 UTC.
    static std::string ClockText(std::int64_t milliseconds);
    // The sample mail at server time `nowMilliseconds`: coins (1), hearts
    // (2), a game item (3), a notice (4), coins expiring in ten minutes (5)
    // and coins that expired a minute ago (6).
    static std::vector<devgame::MailData1_2> SampleMail(std::int64_t nowMilliseconds);
    // The sample friend mail: a gift heart (101) and a request for one (102).
    static std::vector<devgame::FriendMailData1_2> SampleFriendMail(std::int64_t nowMilliseconds);
    // Three sample badges, none worn: world 1 (normal, order 1), world 2
    // (gold, order 2) and event stage 1 (platinum, order 3).
    static std::vector<devgame::UserBadgeData> SampleBadges();
    // The sparring opponent's sample moves, from 5 s into the match one
    // every half second: the player's assistant making two question blocks
    // and breaking two blocks, a 3 s rotation lock, a motion-only skill, a
    // fended-off attack, a 3 s doubled fall speed, two question blocks, two
    // bubbles and two wood boxes.
    static std::vector<DevGameServerScript::VersusSparringMove> SampleSparringMoves();
    // Gives `player` a three-star clear of stage 1-1-0 as its last cleared
    // stage, the progress that opens the bonus stage; a player who has a
    // record of 1-1-0 keeps it.
    static void ClearFirstStage(devgame::GameLoginRes& player);
    // The map part `maps` without the stage maps of chapter `chapterNumber`.
    static devgame::MasterDataRes WithoutStageTableOfChapter(const devgame::MasterDataRes& maps,
                                                             std::int32_t chapterNumber);
    // Every main stage of world `worldIndex` in the master's maps, as
    // three-star clears, by main index.
    static std::vector<devgame::Stage> WorldStagesCleared(const DevMasterData& master, std::int32_t worldIndex);
    // Records `stages` as cleared (the last one the last cleared) with their
    // stars counted; stages the record holds already are kept.
    static void ClearStages(devgame::GameLoginRes& player, const std::vector<devgame::Stage>& stages);
    // The badge each player's record wears, by user number (none: absent).
    std::map<std::int64_t, std::int32_t> WornBadges() const;

private:
    using Frame = Skarn::Network::InternalPacket;
    void Handle(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // The session's authentication: the verdict on password and token (or
    // the script's), the service table and the game's answer; a refusal
    // leaves the connection unauthenticated behind the gate.
    void HandleAuthentication(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // True (the frame counted and dropped) when the connection's last
    // authentication was refused and `frame` is not a new authentication.
    bool GateRefused(LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // One-way signals that are only counted; true when `frame` was one.
    bool CountSignal(const Frame& frame);
    void HandleMasterData(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    static std::vector<devgame::MasterDataRes> SplitMapPart(const devgame::MasterDataRes& maps);
    devgame::GameLoginRes PlayerFor(const std::string& accountId);
    static void GiveStarterCharacters(devgame::OwnedCharactersData& owned);
    // Rooms and matchmaking; true when the frame was one of theirs.
    bool HandleSingleRoom(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame,
                          const com::velgrin::skarn::common::protocol::CreateRoomReq& request);
    // The single-player play's messages; true when the frame was one of them.
    bool HandleSinglePlay(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    bool HandleRoom(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // The shop's requests; true when the frame was one of them.
    bool HandleShop(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // The timed events' asks; true when the frame was one of them.
    bool HandleEvents(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // The login-bonus claim's answer (under mutex).
    devgame::ReceiveDailyLoginBonusEventRes ReceiveLoginBonus();
    // A counting event's step: the event listed, the step in its details,
    // the count reached and the step not taken; the step's coins and
    // diamonds go into the wallet the reply carries. Under `mutex`.
    devgame::ReceiveEventRewardRes ReceiveEventReward(LoopbackFramePeer::ConnectionId id,
                                                      const std::optional<devgame::ReceiveEventRewardReq>& request);
    // The bonus stage's daily progress; true when the frame was its ask.
    bool HandleBonusStage(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // World-map coins and the question box; true when the frame was one.
    bool HandleWorldMap(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // The hidden-stage reward claim; true when the frame was one.
    bool HandleWorldList(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // The versus lobby's league question; true when the frame was one.
    bool HandleLeagueAdjustment(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // The play's items and the character slots; true when the frame was one
    // of theirs.
    bool HandlePlayItems(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // Their answers (under mutex).
    devgame::BuyItemRes BuyItem(LoopbackFramePeer::ConnectionId id, const std::optional<devgame::BuyItemReq>& request);
    devgame::UseItemRes UseItem(LoopbackFramePeer::ConnectionId id, const std::optional<devgame::UseItemReq>& request);
    devgame::ContinueGameRes ContinueGame(LoopbackFramePeer::ConnectionId id,
                                          const std::optional<devgame::ContinueGameReq>& request);
    devgame::ErrorCode ChangeCostume(LoopbackFramePeer::ConnectionId id,
                                     const std::optional<devgame::CharacterCostumeChangeReq>& request);
    devgame::EquipCharacterRes EquipCharacter(LoopbackFramePeer::ConnectionId id,
                                              const std::optional<devgame::EquipCharacterReq>& request);
    // What every play-item ask needs: the player, a parsed body, the
    // script's consent and a held room; NONE with `accountId` set, or the
    // refusal (under mutex).
    devgame::ErrorCode PlayItemGate(LoopbackFramePeer::ConnectionId id, bool parsed, std::string& accountId);
    // A new transaction of `diamonds` spent by the account (under mutex).
    std::string IssueTransaction(const std::string& accountId, std::int32_t diamonds);
    // Settles the account's transactions `ids`: NONE, or the refusal, and
    // then none is settled (under mutex).
    devgame::ErrorCode SettleTransactions(const std::string& accountId,
                                          const google::protobuf::RepeatedPtrField<std::string>& ids);
    // A room of stage `stageId` opened for the account: a bonus stage's play
    // counts as free while free plays are left, else as paid (its price
    // taken from the wallet). Under mutex.
    void CountBonusStagePlay(const std::string& accountId, const std::string& stageId);
    // Pushes the script's running events, if any, to a user just logged in.
    void PushRunningEvents(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const std::string& subId);
    void PushLoginSpecialOffers(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const std::string& subId);
    // A verified purchase of a sale (a sale round above 0) counted for the
    // account (under mutex).
    void CountOfferPurchase(const std::string& accountId, const devgame::VerifyVCPurchaseReq& request);
    // The account's purchases of each offer written into it; an offer whose
    // limit the account reached is left out (under mutex).
    void ApplyOfferPurchases(const std::string& accountId, devgame::SpecialOfferShopData& shop) const;
    // The mailbox's requests; true when the frame was one of them.
    bool HandleMail(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    bool HandleScout(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // Each player's draws so far and the answer of the last one.
    struct ScoutRecord {
        std::int32_t draws = 0;
        std::optional<devgame::ScoutRes1_2> last;
    };
    std::map<std::string, ScoutRecord> scouts;  // by account, under mutex
    // The connection's player's mail, made when first asked for; null
    // without a player (under mutex).
    std::vector<devgame::MailData1_2>* MailOf(LoopbackFramePeer::ConnectionId id);
    struct FriendMailbox {
        std::vector<devgame::FriendMailData1_2> mail;
        std::int32_t heartsTaken = 0;
    };
    FriendMailbox* FriendMailOf(LoopbackFramePeer::ConnectionId id);
    bool HandleFriendMail(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // Grants one mail's item to the player's record; NONE, or the refusal
    // (under mutex).
    devgame::ErrorCode GrantMail(devgame::GameLoginRes& player, const devgame::MailData1_2& mail);
    // The missions' requests; true when the frame was one of them.
    bool HandleMissions(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // The account's mission list, made at its first use; a new mission in
    // place of one received or given up; a reward's claim (under mutex).
    std::vector<devgame::MissionData>& MissionsOf(const std::string& accountId);
    devgame::MissionData NextMission();
    devgame::ErrorCode ReceiveMission(LoopbackFramePeer::ConnectionId id,
                                      const std::optional<devgame::ReceiveMissionRewardReq>& request,
                                      devgame::ReceiveMissionRewardRes& res);
    // The leaderboards' requests; true when the frame was one of them.
    bool HandleRank(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // A friend of the friends boards (not the player); under the mutex.
    bool IsBoardFriend(std::int64_t userNo) const;
    struct FriendsState;
    FriendsState* FriendsOf(LoopbackFramePeer::ConnectionId id);
    bool HandleFriends(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    bool HandleScoutRates(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    bool HandleFriendBattle(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    bool HandleAccount(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // The league box's requests; true when the frame was one of them.
    bool HandleLeagueBox(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    struct LeagueBoxState {
        std::int64_t coolEndMs = 0;
        std::int32_t resetsToday = 0;
        std::vector<devgame::RewardData> candidates;
        std::vector<std::int32_t> won;  // idx of the candidates granted
        std::int32_t picksLeft = 0;
        std::uint32_t draws = 0;
    };
    // Under mutex: the player's box row (none without one), the state push,
    // the opening, a pick and a reset.
    std::optional<devgame::LeageBoxData> LeagueBoxRowOf(const devgame::GameLoginRes& player) const;
    devgame::LeagueBoxRewardTimeRes1_2 LeagueBoxStateOf(LoopbackFramePeer::ConnectionId id);
    devgame::OpenLeagueBoxRes1_2 OpenLeagueBox(LoopbackFramePeer::ConnectionId id);
    devgame::SelectOpenLeagueBoxRes1_2 PickLeagueBox(LoopbackFramePeer::ConnectionId id);
    devgame::LeagueBoxInitCoolTimeRes1_2 ResetLeagueBox(LoopbackFramePeer::ConnectionId id);
    // The event world's requests; true when the frame was one of them.
    bool HandleRichEvent(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // Each player's event progress (under mutex).
    struct RichEventProgress {
        std::map<std::string, devgame::Stage> stages;  // by map id
        std::string lastClearedMapId;
        std::int32_t mainPieces = 0;
        std::int32_t bonusPieces = 0;
        std::vector<std::int32_t> mainReceived;  // conditions received
        std::size_t bonusStep = 0;               // the current bonus reward
        bool paid = false;
    };
    RichEventProgress& RichEventOf(const std::string& accountId);
    // The admission record now (under mutex).
    devgame::RichEventAdmissionInfo AdmissionRecord();
    devgame::RichEventInfoRes RichEventInfo(const RichEventProgress& progress) const;
    // The answers to the progress and state asks (under mutex).
    devgame::ErrorCode StageProgress(LoopbackFramePeer::ConnectionId id,
                                     const std::optional<devgame::RichEventStageProgressReq>& request,
                                     devgame::RichEventStageProgressRes& res);
    devgame::ErrorCode EventState(LoopbackFramePeer::ConnectionId id,
                                  const std::optional<devgame::RichEventInfoReq>& request,
                                  devgame::RichEventInfoRes& res);
    devgame::ErrorCode ReceiveStarPiece(LoopbackFramePeer::ConnectionId id,
                                        const std::optional<devgame::ReceiveStarPieceRewardReq>& request,
                                        devgame::ReceiveStarPieceRewardRes& res);
    devgame::ErrorCode BuyAdmission(LoopbackFramePeer::ConnectionId id,
                                    const std::optional<devgame::BuyRichEventAdmissionReq>& request,
                                    devgame::BuyRichEventAdmissionRes& res);
    // A clear of an event-world map with `stars`: the stage and its missions
    // in the account's progress, the event's badges it earns into the
    // player's record and the result; true on its first clear (under mutex).
    bool RecordRichEventClear(const std::string& accountId, const MapInfo& map, std::int32_t stars,
                              devgame::GameLoginRes& player, devgame::GameResult& result);
    // A clear of an event-stage map with `stars` into the event-stage
    // progress; the round it completes adds the round's badge to the
    // player's record and the result. True on its first clear; the changed
    // progress is pushed after the result (under mutex).
    bool RecordEventStageClear(const std::string& accountId, const MapInfo& map, std::int32_t stars,
                               devgame::GameLoginRes& player, devgame::GameResult& result);
    // Accounts whose event-stage progress changed with their last result.
    std::set<std::string> eventStagePushes;
    // A badge the player does not hold yet, into the record and the result.
    void GrantRichEventBadge(devgame::GameLoginRes& player, devgame::BadgeType type, devgame::GameResult& result);
    // The connection's player, or null (under mutex).
    devgame::GameLoginRes* PlayerOf(LoopbackFramePeer::ConnectionId id);
    // Pushes the outcome of the connection's matchmaking once it is due.
    void CheckMatchmaking(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const std::string& subId);
    // Pushes held back until the lock is let go.
    struct Outbox {
        struct Item {
            LoopbackFramePeer::ConnectionId connection = 0;
            std::string subId;
            std::shared_ptr<google::protobuf::Message> body;
        };
        std::vector<Item> items;
        template <typename T>
        void Add(LoopbackFramePeer::ConnectionId connection, const std::string& subId, const T& body) {
            items.push_back(Item{connection, subId, std::make_shared<T>(body)});
        }
    };
    void Send(LoopbackFramePeer& p, const Outbox& out);
    // Friend battles between players (DevGameServerFriendBattle.cpp): an
    // invitation waits for its answer until `friendBattleAnswerMilliseconds`;
    // an accepted one names a "friendbattle" room whose match opens once both
    // players asked for it (`UserMatchingReq`).
    struct FriendBattleInvite {
        LoopbackFramePeer::ConnectionId inviter = 0;
        LoopbackFramePeer::ConnectionId invitee = 0;
        std::int64_t inviterNo = 0;
        std::int64_t sentAt = 0;  // server clock, milliseconds
    };
    struct FriendBattleRoom {
        LoopbackFramePeer::ConnectionId sides[2] = {0, 0};
        bool asked[2] = {false, false};
        bool opened = false;
    };
    std::vector<FriendBattleInvite> friendBattleInvites;         // under mutex
    std::map<std::string, FriendBattleRoom> friendBattleRooms;  // under mutex, by room name
    // The other players logged in now, as connected friends (busy while in
    // a match or an invitation); under mutex.
    std::vector<devgame::ConnectedFriendData> PlayersOnline(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id);
    // The connection of the player `userNo` logged in now, or 0 (under mutex).
    LoopbackFramePeer::ConnectionId OnlineConnectionOf(LoopbackFramePeer& p, std::int64_t userNo);
    // An invitation from `id` to the player on `invitee`, queued (under mutex).
    void InvitePlayer(LoopbackFramePeer::ConnectionId id, LoopbackFramePeer::ConnectionId invitee, Outbox& out);
    // The answers, the rooms' matching asks and the invitations' time-outs.
    bool HandleFriendBattlePlay(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    void CheckFriendBattleInvites(LoopbackFramePeer& p);
    // The versus match (DevGameServerVersus.cpp).
    struct VersusSide {
        LoopbackFramePeer::ConnectionId connection = 0;  // 0: the dummy, or gone
        std::string subId;
        std::string accountId;
        std::int64_t userNo = 0;
        bool dummy = false;
        bool ready = false;
        std::int32_t virusCount = 0;
        std::int32_t skillGauge = 0;
        std::int64_t lastSnapshotAt = 0;
        bool finalAnswered = false;
        std::int32_t attackPoints = 0;  // from the breaks, 0 after an attack or a lost guide
        std::optional<std::int64_t> droppedAt;  // held for its return since then
        std::optional<devgame::MultiGameClientBlockMapMsgC> board;  // its last board answer
    };
    // A lasting skill effect, ended by `SkillEndSigS` at `dueAt`.
    struct VersusSkillEnd {
        std::int64_t dueAt = 0;
        std::int64_t userNo = 0;
        devgame::SkillBaseData row;
    };
    struct VersusMatch {
        std::string roomId;
        VersusSide sides[2];
        bool started = false;
        bool ended = false;
        std::int64_t startedAt = 0;
        int finalRound = 0;  // final snapshot asks sent: 0, 1 or 2
        std::shared_ptr<const MapInfo> map;  // the start map; null when unreadable
        std::string mapData;
        std::uint32_t seed = 0;   // the next draw of the lines' colours and columns
        int regens = 0;
        std::int64_t lastRegenAt = 0;
        int lastGuided = 1;  // the side the last guide named
        bool alerted = false;
        std::vector<VersusSkillEnd> skillEnds;
        std::vector<bool> sparringDone;  // by move of the script, once made
    };
    // The match signals; true when the frame was one of them.
    bool HandleVersus(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame);
    // Snapshots, the time-over and ended connections of the connection's
    // match, judged now.
    void CheckVersus(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id);
    // The rest under mutex.
    // A "multi" matchmaker `id` paired with another one waiting; true when
    // paired.
    bool PairVersus(LoopbackFramePeer::ConnectionId id, const std::string& subId, Outbox& out);
    // A match of `first` against `second` (none: the dummy) opened, its
    // match pushes queued.
    // `announceRoom` false: the players are in their room already (a friend
    // battle), so only the matching answer goes out.
    void OpenVersus(LoopbackFramePeer::ConnectionId first, const std::string& firstSubId,
                    std::optional<std::pair<LoopbackFramePeer::ConnectionId, std::string>> second, Outbox& out,
                    bool announceRoom = true);
    VersusSide SideFor(LoopbackFramePeer::ConnectionId id, const std::string& subId);
    devgame::MatchingInfo CardOf(const VersusSide& side);
    // The match and the side index of the connection; null when in none.
    VersusMatch* VersusOf(LoopbackFramePeer::ConnectionId id, int& side);
    // Ends the match: `winner` 0 or 1, -1 drawn.
    void EndVersus(VersusMatch& match, int winner, devgame::GameEndType type, Outbox& out);
    // The connection leaves its match (a give-up when it has not ended).
    void LeaveVersus(LoopbackFramePeer::ConnectionId id, Outbox& out);
    void AskBoard(VersusSide& side, Outbox& out);
    // The ready handshake, a break and a board answer of side `self`.
    void VersusReady(VersusMatch& match, int self, const devgame::MultiGameUserReadySigC& sig, Outbox& out);
    void VersusBreak(VersusMatch& match, int self, const devgame::MultiGameBreakBlockSigC& sig, Outbox& out);
    void VersusBoard(VersusMatch& match, int self, const devgame::MultiGameClientBlockMapMsgC& sig, Outbox& out);
    // The final snapshot round's second ask, once every player still there
    // has answered the first.
    void FinishFinalRound(VersusMatch& match, Outbox& out);
    // Attacks, lines, skills and returns (DevGameServerVersusSkills.cpp).
    // A connection that ended: held for its return when the script gives
    // time for it and the match has not ended, else it leaves the match.
    void DropFromVersus(LoopbackFramePeer::ConnectionId id, Outbox& out);
    // The account's login on `id` takes up the match it was held in (or
    // whose connection has ended); true when it did. A hold whose time is
    // up ends by give-up instead.
    bool RejoinVersus(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const std::string& subId,
                      const std::string& accountId, Outbox& out);
    // A hold whose time is up ends the match by give-up.
    void ExpireVersusHolds(VersusMatch& match, std::int64_t now, Outbox& out);
    // The timers of a match in play: the warning, the regeneration and the
    // ends of lasting skills.
    void VersusTimers(VersusMatch& match, std::int64_t now, Outbox& out);
    void VersusRegen(VersusMatch& match, Outbox& out);
    // The sparring opponent's moves that are due (a match against it only).
    void VersusSparring(VersusMatch& match, std::int64_t now, Outbox& out);
    void SparringMove(VersusMatch& match, const DevGameServerScript::VersusSparringMove& move, std::int64_t now,
                      Outbox& out);
    // The side's main character's versus skill rows at its rank (in key
    // order), and its attack lines (1 without a statistics row).
    std::vector<devgame::SkillBaseData> VersusSkillRows(const VersusSide& side);
    std::int32_t AttackLinesOf(const VersusSide& side);
    void VersusAttack(VersusMatch& match, int self, Outbox& out);
    void VersusSkill(VersusMatch& match, int self, Outbox& out);
    void VersusContinue(VersusMatch& match, int self, Outbox& out);
    void VersusMatchingStatus(VersusMatch& match, int self, devgame::MatchingStatus status, Outbox& out);
    // To both players still there.
    template <typename T>
    void ToBoth(VersusMatch& match, const T& body, Outbox& out) {
        for (const VersusSide& side : match.sides) {
            if (!side.dummy && side.connection != 0) out.Add(side.connection, side.subId, body);
        }
    }

    DevGameServerOptions options;  // its clock under mutex
    mutable std::mutex mutex;
    DevGameServerScript script;                            // under mutex
    DevGameServerStats stats;                              // under mutex
    std::map<std::string, devgame::GameLoginRes> players;  // under mutex, by account id
    std::map<std::string, std::shared_ptr<FriendsState>> friendStates;  // under mutex, by account id
    std::map<LoopbackFramePeer::ConnectionId, std::string> accounts;  // under mutex
    // Verified purchases of each sale ("productId/saleRound"), by account id.
    std::map<std::string, std::map<std::string, std::int32_t>> offerPurchases;  // under mutex
    std::set<LoopbackFramePeer::ConnectionId> refusedConnections;     // under mutex
    // The sub id of each connection's game login, for pushes to its user.
    std::map<LoopbackFramePeer::ConnectionId, std::string> loginSubIds;  // under mutex
    std::int64_t nextUserNo = 100001;                      // under mutex
    std::optional<devgame::UserPropertyData> newPlayerWallet;  // under mutex
    struct Matchmaking {
        std::string roomType;
        std::int64_t startedAt = 0;  // server clock, milliseconds
        std::string subId;           // of the start
    };
    std::map<LoopbackFramePeer::ConnectionId, Matchmaking> matchmaking;  // under mutex
    int nextRoom = 1;                                                     // under mutex
    std::map<int, VersusMatch> versusMatches;                            // under mutex, by number
    std::map<LoopbackFramePeer::ConnectionId, int> versusOf;              // under mutex: each player's match
    int nextVersus = 1;                                                   // under mutex
    std::map<std::string, std::int32_t> versusWins;                       // under mutex, by account id
    std::set<std::string> seasonChanged;                                  // under mutex, by account id
    // The single-player room each player (account id) is held in, with its
    // answer; kept across that player's connections, as the server keeps
    // the user in the room.
    std::map<std::string, devgame::StageReadyRes> singleRooms;  // under mutex
    // Each player's game mail, by account id (under mutex).
    std::map<std::string, std::vector<devgame::MailData1_2>> mailboxes;
    std::map<std::string, FriendMailbox> friendMailboxes;  // under mutex
    // The result of each held room's play, by account (under mutex).
    std::map<std::string, devgame::GameResult> singleResults;
    // The result of the account's play (made once, then repeated); under mutex.
    devgame::GameResult ResultFor(const std::string& accountId, const devgame::GameEndSig& sig);
    // A hidden stage's first clear: the world's badge and the script's
    // rewards, in the result and in the player's record.
    // The world's badge, unless the player holds it.
    void GrantWorldBadge(devgame::GameLoginRes& player, std::int32_t worldIndex, devgame::GameResult& result);
    // No stage map of the master data lies further into the map's world.
    bool IsLastStageOfWorld(const MapInfo& map) const;
    // The first clear of a world's last stage opens the next world: both
    // worlds and the next world's chapters in the result, the next world
    // open in the player's record. Nothing when the master data has no
    // stage in the next world.
    void OpenNextWorld(devgame::GameLoginRes& player, const MapInfo& map, devgame::GameResult& result) const;
    void GrantHiddenStageClear(devgame::GameLoginRes& player, const MapInfo& map, devgame::GameResult& result);
    struct HeldLogin {
        LoopbackFramePeer::ConnectionId connection = 0;
        Frame request;
        com::velgrin::skarn::common::protocol::LoginRes answer;
    };
    std::vector<HeldLogin> heldLogins;  // under mutex
    struct BonusPlays {
        std::int32_t free = 0;
        std::int32_t paid = 0;
    };
    std::map<std::string, BonusPlays> bonusPlays;  // under mutex, by account id
    struct Transaction {
        std::string accountId;
        std::int32_t diamonds = 0;
        bool settled = false;
    };
    std::map<std::string, Transaction> transactions;  // under mutex, by id
    int nextTransaction = 1;                          // under mutex
    // Continues taken in the account's held room, and the event's free
    // continues taken by each account (under mutex).
    std::map<std::string, std::int32_t> singleContinues;
    std::map<std::string, std::int32_t> freeContinuesTaken;
    std::map<std::string, std::vector<devgame::MissionData>> missionLists;  // under mutex, by account id
    std::int32_t nextMissionId = 1001;                                      // under mutex
    std::map<std::string, RichEventProgress> richEvents;  // under mutex, by account id
    // The event's finish and close when the script sets none: fixed at the
    // first answer that needs them (under mutex).
    std::optional<std::int64_t> richEventStartedAt;
    std::map<std::string, LeagueBoxState> leagueBoxes;  // under mutex, by account id
    LoopbackFramePeer peer;  // last: its thread ends before the state above
};

}  // namespace tavor::test
