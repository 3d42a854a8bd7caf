// Rooms, matchmaking and friend battles on the game user, over the recording
// socket: the base commands and their payloads, the room events' boxes and
// scene switches, and the friend-battle pushes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Multi.pb.h"
#include "Single.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "app/play/GlobalPlayInfo.h"
#include "assets/sound/AudioClipTable.h"
#include "assets/sound/SoundKeys.h"
#include "session/BrisaNetFixture.h"
#include "support/FakeGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using frames::FromPayloads;

// Wraps a game message the way the server does inside a base reply. The two ids come from the
// message's descriptor, because the receiver finds a payload's type through them and not by name.
template <typename T>
wire::Payload WirePayloadOf(const T& message) {
    wire::Payload payload;
    payload.set_desc_id(Skarn::RealtimeProtocols::ProtocolIdOf(T::descriptor()));
    payload.set_msg_index(Skarn::RealtimeProtocols::MessageIndexOf(T::descriptor()));
    payload.set_data(message.SerializeAsString());
    return payload;
}

// A logged-in game user whose room services lead to plain members: the callbacks record scenes,
// sounds and invitations, and the popup flags answer its questions. Tests set the members, let
// frames through and read them back.
class BrisaUserRoomsTest : public BrisaNetFixture {
protected:
    void SetUp() override {
        // The base must run first, as it resets the engine and fetches net. The services it
        // installs are then replaced by the fuller set built here.
        BrisaNetFixture::SetUp();
        BrisaNetServices services = Services();
        // A fresh set from Services() has no socket maker, so this one must be given before
        // LogIn() below.
        services.makeSocket = [this](Skarn::Socket::CurrentSocketEvents events) {
            socket = std::make_shared<Skarn::Socket::SkarnRecordingSocket>(std::move(events));
            ++socketsMade;
            return socket;
        };
        services.rooms.playInfo = [this] { return &play; };
        services.rooms.myInfo = [this] { return &myInfo; };
        services.rooms.goToScene = [this](SCENE_TYPE scene) { scenes.push_back(scene); };
        services.rooms.playEffect = [this](const std::string& key) { sounds.push_back(key); };
        services.rooms.socialLinks = [] { return SocialLinks{true, false}; };
        services.rooms.isFriendBattleRequestOpen = [this] { return requestPopupOpen; };
        // Reading the flag clears it, so an accepted challenge can be taken once; a second
        // question gets false until a test sets it again.
        services.rooms.takeAcceptedChallenge = [this] { return std::exchange(acceptedChallenge, false); };
        // Opening the popup also flips the flag that isFriendBattleRequestOpen reads, so a second
        // invitation finds the first one still on screen.
        services.rooms.openFriendBattleRequest = [this](const BrisaUser::FriendBattleInvitation& args) {
            invitations.push_back(args.strNickName);
            requestPopupOpen = true;
            return true;
        };
        services.rooms.closeFriendBattleRequest = [this] {
            requestPopupOpen = false;
            ++requestPopupCancels;
        };
        services.rooms.isFriendBattlePopupOpen = [this] { return friendBattlePopupOpen; };
        // The services go in before the login, which already needs the socket maker.
        net->SetServices(std::move(services));
        LogIn();
        // The last frame of the login tells which service the user lives on. Push() addresses its
        // frames to that id.
        serviceId = Sent().back().ServiceId();
    }

    // Called while the members are still being initialised, for myInfo, so it must not read
    // members declared after that. The clock stands still at 10.
    GlobalMyInfo::Services MyInfoServices() {
        GlobalMyInfo::Services s;
        s.unscaledTime = [] { return 10.0; };
        return s;
    }
    // The base command the client wrote last, of type T.
    template <typename T>
    std::optional<Frame> LastSent() const {
        // Searches what the client wrote since the socket was made, so an earlier test step's
        // command is returned when no newer one exists.
        const auto frames = SentOf<T>();
        if (frames.empty()) return std::nullopt;
        return frames.back();
    }
    template <typename T>
    void ReplyToLast(const google::protobuf::Message& reply) {
        // The first pump writes out a command that is still queued, the last one delivers the
        // reply to its handlers.
        Pump();
        const auto frame = LastSent<T>();
        // A failed assertion leaves this helper only; the calling test runs on, which is why the
        // message names the missing type.
        ASSERT_TRUE(frame) << "not sent: " << T::descriptor()->name();
        Reply(*frame, reply);
        Pump();
    }
    // A push, then one more frame for what its handlers queued.
    void Push(const google::protobuf::Message& message) {
        // Sequence 0 marks a frame that answers no request.
        ServerSends(message, 0, serviceId);
        Pump();
        Pump();
    }
    // Expected sounds go through the same key conversion as the game's, so the tests compare keys
    // without writing out their text form.
    static std::string Sound(SOUND_MAIN_PUXM key) { return AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(key); }
    // Files three callbacks that record what they are given or count their calls. The tests tell
    // the outcomes apart by which of them moved.
    void StartMatchmaking() {
        ASSERT_TRUE(net->User().OnMatchMake(
            BrisaUser::RoomTypeMulti, [this](bool possible) { cancelPossible.push_back(possible); },
            [this] { ++timeOuts; }, [this] { ++errors; }));
    }

    // Declaration order matters here: play is built on playServer, and myInfo on master, so each
    // has to follow what it uses.
    FakeGameServer playServer;
    GlobalPlayInfo play{playServer};
    // Neither the path nor the function supplies data, so the tests depend on nothing stored on
    // disk.
    GlobalMaster master{"/nonexistent/tavor-rooms-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo myInfo{master, MyInfoServices()};
    std::int32_t serviceId = 0;
    std::vector<SCENE_TYPE> scenes;
    std::vector<std::string> sounds;
    std::vector<std::string> invitations;
    bool requestPopupOpen = false;
    bool acceptedChallenge = false;
    int requestPopupCancels = 0;
    bool friendBattlePopupOpen = false;
    std::vector<bool> cancelPossible;
    int timeOuts = 0;
    int errors = 0;
    int cancels = 0;
};

TEST_F(BrisaUserRoomsTest, TheSingleRoomCarriesTheStageAndItsItems) {
    game::UseItemData item;
    item.set_itemcode(game::ITEM_CODE_GACHA_TICKET_NORMAL);
    const std::vector<game::UseItemData> items = {item};
    std::vector<std::string> answers;
    // The items are handed over by pointer; the failure cases below pass null for both the items
    // and the callback.
    ASSERT_TRUE(net->User().ReadySingleStage("1-1-1", &items,
                                             [&](auto&, Skarn::Defines::ResultCodeCreateRoom result,
                                                 const std::string& roomId, const Skarn::Payload&) {
                                                 // Result and room id are joined into one string, so
                                                 // a single comparison covers the number of calls and
                                                 // both values.
                                                 answers.push_back(std::to_string(static_cast<int>(result)) + ":" + roomId);
                                             }));
    Pump();
    // The body is read from the frame on the wire, so the checks cover the finished request and
    // not just the arguments.
    const auto frame = LastSent<wire::CreateRoomReq>();
    ASSERT_TRUE(frame);
    const auto req = BodyOf<wire::CreateRoomReq>(*frame);
    EXPECT_EQ(req.room_type(), "single");
    const auto ready = FromPayloads<game::StageReadyReq>(req.payload());
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->gamemode(), game::GAME_MODE_SINGLE);
    EXPECT_EQ(ready->selectstage(), "1-1-1");
    ASSERT_EQ(ready->useitemdata_size(), 1);
    EXPECT_EQ(ready->useitemdata(0).itemcode(), game::ITEM_CODE_GACHA_TICKET_NORMAL);

    // The result code is left at its default, which reads as 0 and makes this reply a success.
    wire::CreateRoomRes res;
    res.set_room_id("r-1");
    *res.add_payload() = WirePayloadOf(game::StageReadyRes());
    Reply(*frame, res);
    Pump();
    EXPECT_THAT(answers, ElementsAre("0:r-1"));
    // The reply carried a StageReadyRes, which keeps the failure box away; a success without it is
    // a failure in the cases below.
    EXPECT_THAT(ui.boxes, IsEmpty());
}

// One reply to the room request: its result code, whether it carries the stage message, and
// whether the player is to see the failure box.
struct CreateRoomCase {
    const char* name;
    wire::ResultCodeCreateRoom result;
    bool stageReply;
    bool failureBox;
    friend void PrintTo(const CreateRoomCase& row, std::ostream* os) { *os << row.name; }
};

class BrisaUserCreateRoomTest : public BrisaUserRoomsTest, public ::testing::WithParamInterface<CreateRoomCase> {};

// The box depends on result and payload together, so the rows vary both. With null items and
// callback the boxes must still appear, as they come from the user itself and not from the caller.
TEST_P(BrisaUserCreateRoomTest, AFailedSingleRoomShows5020ThenTheRestartBox) {
    ASSERT_TRUE(net->User().ReadySingleStage("1-1-1", nullptr, nullptr));
    wire::CreateRoomRes res;
    res.set_result_code(GetParam().result);
    if (GetParam().stageReply) *res.add_payload() = WirePayloadOf(game::StageReadyRes());
    ReplyToLast<wire::CreateRoomReq>(res);
    // The two harmless rows end here; the rest of the test follows the boxes.
    if (!GetParam().failureBox) {
        EXPECT_THAT(ui.boxes, IsEmpty());
        return;
    }
    ASSERT_EQ(ui.OpenBoxes().size(), 1u);
    EXPECT_EQ(ui.OpenBoxes()[0]->code, game::SINGLE_ROOM_CREATE_FAIL);
    // At least one hide is enough: the blocker must be gone so that the box can be used.
    EXPECT_GE(ui.indicatorHides, 1);
    ui.Close(0, SessionBoxResult::CANCEL);  // whatever the result
    // Closing the first box is what opens the second, so there is again exactly one open box, now
    // with code UNKNOWN.
    ASSERT_EQ(ui.OpenBoxes().size(), 1u);
    EXPECT_EQ(ui.OpenBoxes()[0]->code, game::UNKNOWN);
    ui.CloseFirst();
    // The restart comes from closing the second box, which makes this failure final for the
    // running game.
    EXPECT_EQ(ui.restarts, 1);
}

// "AlreadyJoined" is not a success and has no stage, yet shows no box. "Refused" does carry the
// stage message and still fails, so a payload does not make up for a bad result code.
INSTANTIATE_TEST_SUITE_P(
    Room, BrisaUserCreateRoomTest,
    ::testing::Values(CreateRoomCase{"StageReply", wire::CREATE_ROOM_SUCCESS, true, false},
                      CreateRoomCase{"AlreadyJoined", wire::CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM, false, false},
                      CreateRoomCase{"SuccessWithoutStage", wire::CREATE_ROOM_SUCCESS, false, true},
                      CreateRoomCase{"Refused", wire::CREATE_ROOM_FAIL_CONTENT, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The room entries the game does not make, on the wire: which base command,
// which room type and which game message (its bytes written by hand) each
// mode sends. A named versus room carries the play session's mode, not the
// one asked for.
TEST_F(BrisaUserRoomsTest, AutoJoinRoomsSendTheirModesRoomAndMessage) {
    using Bytes = std::string;
    game::UseItemData ticket;
    ticket.set_itemcode(game::ITEM_CODE_GACHA_TICKET_NORMAL);  // 12000
    const std::vector<game::UseItemData> items = {ticket};
    // The literal is split around the stage name because a hex escape swallows the hex digits that
    // follow it: "\x05" directly before "1" would be read as one longer escape. The length 14
    // counts the bytes and must change with them.
    const Bytes singleStage("\x08\x01\x12\x05" "1-1-2" "\x1a\x03\x08\xe0\x5d", 14);
    // An empty command means that nothing may be sent and that the call returns false. A row with
    // a payload also needs a message descriptor, which the id checks at the end use.
    const struct {
        const char* name;
        std::function<bool()> call;
        const char* command;  // empty: nothing sent
        const char* roomName;  // of a named room
        const char* roomType;
        std::optional<Bytes> payload;  // the game message's bytes; none: no payload
        const google::protobuf::Descriptor* message;
    } cases[] = {
        {"versus room", [&] { return net->User().AutoJoinRoom(game::GAME_MODE_MULTI, 1500, "1-1-2", &items); },
         "CreateRoomReq", "", "multi", Bytes("\x08\x01", 2), game::UserMatchingReq::descriptor()},
        {"single room", [&] { return net->User().AutoJoinRoom(game::GAME_MODE_SINGLE, 0, "1-1-2", &items); },
         "CreateRoomReq", "", "single", singleStage, game::StageReadyReq::descriptor()},
        {"no mode", [&] { return net->User().AutoJoinRoom(game::GAME_MODE_NONE, 0, "1-1-2", &items); }, "", "",
         "", std::nullopt, nullptr},
        {"named versus room", [&] { return net->User().NamedAutoJoinRoom(game::GAME_MODE_MULTI, "room-7"); },
         "NamedRoomReq", "room-7", "multi", Bytes("\x08\x01", 2), game::UserMatchingReq::descriptor()},
        {"named room of another mode", [&] { return net->User().NamedAutoJoinRoom(game::GAME_MODE_SINGLE, "room-8"); },
         "NamedRoomReq", "room-8", "", std::nullopt, nullptr},
    };
    // The play session is in single mode throughout.
    play.gameMode.SetValue(game::GAME_MODE_SINGLE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The socket keeps the frames of earlier rows, so each row compares with counts taken just
        // before its call.
        const std::size_t creates = SentOf<wire::CreateRoomReq>().size();
        const std::size_t named = SentOf<wire::NamedRoomReq>().size();
        // The return value tells whether a command was issued, so it must be true exactly for the
        // rows that name one.
        EXPECT_EQ(c.call(), *c.command != '\0');
        Pump();
        google::protobuf::RepeatedPtrField<wire::Payload> payloads;
        std::string roomType;
        // Turned into a string first, since comparing the two character pointers would compare
        // addresses.
        if (std::string(c.command) == "CreateRoomReq") {
            ASSERT_EQ(SentOf<wire::CreateRoomReq>().size(), creates + 1);
            // The other command's count must stand still, which rules out a row that sends both.
            EXPECT_EQ(SentOf<wire::NamedRoomReq>().size(), named);
            const auto frame = *LastSent<wire::CreateRoomReq>();
            const auto req = BodyOf<wire::CreateRoomReq>(frame);
            roomType = req.room_type();
            payloads = req.payload();
            // The agent sends the next command once this one is answered.
            wire::CreateRoomRes res;
            // This result is chosen because it closes the request without a stage message and
            // without opening the failure box; a plain success with no payload would start the
            // failure path.
            res.set_result_code(wire::CREATE_ROOM_FAIL_ALREADY_JOINED_ROOM);
            Reply(frame, res);
            Pump();
        } else if (std::string(c.command) == "NamedRoomReq") {
            ASSERT_EQ(SentOf<wire::NamedRoomReq>().size(), named + 1);
            EXPECT_EQ(SentOf<wire::CreateRoomReq>().size(), creates);
            const auto frame = *LastSent<wire::NamedRoomReq>();
            const auto req = BodyOf<wire::NamedRoomReq>(frame);
            EXPECT_EQ(req.room_id(), c.roomName);
            // The user joins by itself in both named rows, never as a party.
            EXPECT_FALSE(req.party());
            roomType = req.room_type();
            payloads = req.payload();
            Reply(frame, wire::NamedRoomRes());
            Pump();
        } else {
            EXPECT_EQ(SentOf<wire::CreateRoomReq>().size(), creates);
            EXPECT_EQ(SentOf<wire::NamedRoomReq>().size(), named);
            // With no frame there is neither a room type nor a payload to compare.
            continue;
        }
        EXPECT_EQ(roomType, c.roomType);
        // "named room of another mode" still sends its request, but with an empty room type and no
        // game message.
        if (!c.payload) {
            EXPECT_TRUE(payloads.empty());
            continue;
        }
        ASSERT_EQ(payloads.size(), 1);
        EXPECT_EQ(payloads[0].desc_id(), Skarn::RealtimeProtocols::ProtocolIdOf(c.message));
        EXPECT_EQ(payloads[0].msg_index(), Skarn::RealtimeProtocols::MessageIndexOf(c.message));
        // Bytes are compared instead of parsed fields, so an extra field or a changed field number
        // would be noticed as well.
        EXPECT_EQ(payloads[0].data(), *c.payload);
    }
}

TEST_F(BrisaUserRoomsTest, MatchmakingSendsThePlayModeAndAFailedStartLeavesTheRoomOnOk) {
    // OnMatchMake is not given a mode; it has to take it from the play session, so it is set
    // before the call.
    play.gameMode.SetValue(game::GAME_MODE_MULTI);
    StartMatchmaking();
    Pump();
    const auto frame = LastSent<wire::MatchUserStartReq>();
    ASSERT_TRUE(frame);
    const auto req = BodyOf<wire::MatchUserStartReq>(*frame);
    EXPECT_EQ(req.room_type(), "multi");
    const auto matching = FromPayloads<game::UserMatchingReq>(req.payload());
    ASSERT_TRUE(matching);
    EXPECT_EQ(matching->gamemode(), game::GAME_MODE_MULTI);

    wire::MatchUserStartRes res;
    res.set_result_code(wire::MATCH_USER_START_FAIL_MATCH_UNKNOWN_ERROR);
    Reply(*frame, res);
    Pump();
    // The callback gets true even though the start was refused, so it reports that the screen may
    // offer the cancel again and not that matchmaking runs.
    EXPECT_THAT(cancelPossible, ElementsAre(true));
    ASSERT_EQ(ui.OpenBoxes().size(), 1u);
    EXPECT_EQ(ui.OpenBoxes()[0]->message.messageLabel, "ConnectionClosed_Explain");
    EXPECT_EQ(ui.OpenBoxes()[0]->message.messageFile, MS_FILE_TYPE::Base_Error);
    EXPECT_EQ(ui.OpenBoxes()[0]->message.titleLabel, "Notice");
    // The error callback waits for the player: it must not have run while the box is still open.
    EXPECT_EQ(errors, 0);
    ui.CloseFirst();
    Pump();
    // OK does two things, in this test seen after one pump: it asks to leave the room and it calls
    // the error callback, without waiting for the server to confirm.
    EXPECT_EQ(SentOf<wire::LeaveRoomReq>().size(), 1u);
    EXPECT_EQ(errors, 1);
    // The agent holds back the next command until this one is answered, so without the reply the
    // second start would not reach the wire.
    ReplyToLast<wire::LeaveRoomReq>(wire::LeaveRoomRes());

    // A start that succeeds resets the matching status.
    play.multiMatchingStatus = 5;
    StartMatchmaking();
    ReplyToLast<wire::MatchUserStartReq>(wire::MatchUserStartRes());
    // 5 is just a value other than 0, so that the reset on success becomes visible. The callback
    // has by then run once per start.
    EXPECT_EQ(play.multiMatchingStatus, 0);
    EXPECT_THAT(cancelPossible, ElementsAre(true, true));
}

TEST_F(BrisaUserRoomsTest, ATimeOutPlaysItsSoundShowsItsBoxAndAFailedCancelStillEnds) {
    // The start must be answered first; the time-out then arrives as a push on its own.
    StartMatchmaking();
    ReplyToLast<wire::MatchUserStartReq>(wire::MatchUserStartRes());
    Push(wire::MatchUserTimeout());
    // This flag outlives the push and changes how the cancel further down ends.
    EXPECT_TRUE(play.matchTimeOut.Value());
    EXPECT_THAT(sounds, ElementsAre(Sound(SOUND_MAIN_PUXM::Matching_TimeOut)));
    ASSERT_EQ(ui.OpenBoxes().size(), 1u);
    EXPECT_EQ(ui.OpenBoxes()[0]->message.messageLabel, "Multi_MatchmakeTimeout");
    EXPECT_EQ(ui.OpenBoxes()[0]->message.messageFile, MS_FILE_TYPE::Scene_Game_Multi);
    EXPECT_EQ(ui.OpenBoxes()[0]->depth, kPopupDepthDefault);
    ui.CloseFirst();
    // The caller's time-out callback has run once the player has closed the box.
    EXPECT_EQ(timeOuts, 1);

    ASSERT_TRUE(net->User().OnMatchCancel(BrisaUser::RoomTypeMulti, [this] { ++cancels; }));
    wire::MatchUserCancelRes failed;
    failed.set_result_code(wire::MATCH_USER_CANCEL_FAIL_MATCH_UNKNOWN_ERROR);
    ReplyToLast<wire::MatchUserCancelReq>(failed);
    // The server refuses the cancel, but after a time-out the callback runs anyway, so the caller
    // is not left waiting. Without a time-out the same kind of failure calls nothing, as the next
    // test shows.
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(BodyOf<wire::MatchUserCancelReq>(*LastSent<wire::MatchUserCancelReq>()).room_type(), "multi");
}

TEST_F(BrisaUserRoomsTest, NullCallbacksKeepThePreviousOnesAndACancelReplacesItsOwn) {
    StartMatchmaking();
    // A second start with null callbacks is still sent, and the callbacks of the first remain
    // filed for it.
    ASSERT_TRUE(net->User().OnMatchMake(BrisaUser::RoomTypeMulti, nullptr, nullptr, nullptr));
    ReplyToLast<wire::MatchUserStartReq>(wire::MatchUserStartRes());
    // Two starts were issued, so there are two requests to answer; the second one follows once the
    // first has its reply. The kept callback therefore runs twice.
    ReplyToLast<wire::MatchUserStartReq>(wire::MatchUserStartRes());
    EXPECT_THAT(cancelPossible, ElementsAre(true, true));
    wire::MatchUserDone done;
    done.set_room_id("m-1");
    Push(done);
    // The match being made calls the same callback a third time. Just the number of calls is
    // checked here, not the value passed.
    EXPECT_EQ(cancelPossible.size(), 3u);

    // Not timed out: a failed cancel calls nothing; a null cancel replaces the kept one.
    ASSERT_TRUE(net->User().OnMatchCancel(BrisaUser::RoomTypeMulti, [this] { ++cancels; }));
    wire::MatchUserCancelRes failed;
    failed.set_result_code(wire::MATCH_USER_CANCEL_FAIL_CONTENT);
    ReplyToLast<wire::MatchUserCancelReq>(failed);
    // The reply was a failure and matchmaking had not timed out, so the cancel counts as not done.
    EXPECT_EQ(cancels, 0);
    // No new cancel was issued, so this answers the same frame again. Its sequence number is
    // already settled and the reply must be dropped.
    ReplyToLast<wire::MatchUserCancelReq>(wire::MatchUserCancelRes());
    EXPECT_EQ(cancels, 0) << "the reply belongs to the first cancel, already answered";
    ASSERT_TRUE(net->User().OnMatchCancel(BrisaUser::RoomTypeMulti, [this] { ++cancels; }));
    ReplyToLast<wire::MatchUserCancelReq>(wire::MatchUserCancelRes());
    // After the failed attempt a new cancel works normally and runs its callback once.
    EXPECT_EQ(cancels, 1);
    ASSERT_TRUE(net->User().OnMatchCancel(BrisaUser::RoomTypeMulti, nullptr));
    ReplyToLast<wire::MatchUserCancelReq>(wire::MatchUserCancelRes());
    // Null clears the cancel callback, unlike the matchmaking ones, so the count stays at 1
    // although this cancel succeeded.
    EXPECT_EQ(cancels, 1);
}

// One entry into a named room. keysAfter is the player's key count afterwards: 3 when nothing is
// added, 3 + 2 = 5 when the pending keys are.
struct NamedRoomCase {
    const char* name;
    game::GameMode mode;
    bool friendBattle;
    bool entersVersus;
    std::int32_t keysAfter;
    friend void PrintTo(const NamedRoomCase& row, std::ostream* os) { *os << row.name; }
};

class BrisaUserNamedRoomTest : public BrisaUserRoomsTest, public ::testing::WithParamInterface<NamedRoomCase> {};

// The keys gathered in play are credited on entering a versus room and must not be credited for a
// friend battle, although both switch to the same scene.
TEST_P(BrisaUserNamedRoomTest, EntersTheVersusSceneAndAddsPendingKeysOutsideFriendBattles) {
    const NamedRoomCase& c = GetParam();
    play.gameMode.SetValue(c.mode);
    play.isFriendBattle = c.friendBattle;
    play.getBoxKey = 2;
    myInfo.multiBoxKey.SetValue(3);
    // The room is asked for on the user agent directly, so the test exercises the reaction to the
    // room event and not the methods that prepare a join.
    ASSERT_TRUE(net->User().UserAgent()->NamedRoom("multi", "room-9", false));
    ReplyToLast<wire::NamedRoomReq>(wire::NamedRoomRes());
    EXPECT_EQ(myInfo.multiBoxKey.Value(), c.keysAfter);
    // Crediting the keys also empties the pending count, or the next room would add them again. If
    // they were not credited, the 2 must still be there.
    EXPECT_EQ(play.getBoxKey, c.keysAfter == 5 ? 0 : 2);
    if (c.entersVersus) {
        EXPECT_THAT(scenes, ElementsAre(SCENE_TYPE::PuxmGameScene));
    } else {
        EXPECT_THAT(scenes, IsEmpty());
    }
}

// In "FriendBattle" the mode is single and the versus scene is entered all the same, so the
// friend-battle flag alone is enough. It also keeps the count at 3.
INSTANTIATE_TEST_SUITE_P(
    Room, BrisaUserNamedRoomTest,
    ::testing::Values(NamedRoomCase{"Single", game::GAME_MODE_SINGLE, false, false, 3},
                      NamedRoomCase{"Versus", game::GAME_MODE_MULTI, false, true, 5},
                      NamedRoomCase{"FriendBattle", game::GAME_MODE_SINGLE, true, true, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrisaUserRoomsTest, AFailedNamedRoomAndALeftRoom) {
    play.gameMode.SetValue(game::GAME_MODE_MULTI);
    ASSERT_TRUE(net->User().UserAgent()->NamedRoom("multi", "room-9", false));
    wire::NamedRoomRes refused;
    refused.set_result_code(wire::NAMED_ROOM_FAIL_CONTENT);
    ReplyToLast<wire::NamedRoomReq>(refused);
    // The mode is versus, which would switch scenes on success, so the empty list is due to the
    // refused result.
    EXPECT_THAT(scenes, IsEmpty());

    play.isMatched.SetValue(true);
    // No callback is passed: clearing the matched state belongs to the room event and must not
    // depend on a caller.
    ASSERT_TRUE(net->User().UserAgent()->LeaveRoom(nullptr));
    ReplyToLast<wire::LeaveRoomReq>(wire::LeaveRoomRes());
    EXPECT_FALSE(play.isMatched.Value());
}

// Where the player is, whether a request popup is already open, and whether the invitation may be
// shown there.
struct InvitationCase {
    const char* name;
    game::UserLocationCode location;
    bool popupOpen;
    bool shown;
    friend void PrintTo(const InvitationCase& row, std::ostream* os) { *os << row.name; }
};

class BrisaUserInvitationTest : public BrisaUserRoomsTest, public ::testing::WithParamInterface<InvitationCase> {};

TEST_P(BrisaUserInvitationTest, OutsideTheWorldMapAndVersusLobbyOrWithThePopupOpenIsRefusedAtOnce) {
    const InvitationCase& c = GetParam();
    myInfo.Location().SetValue(c.location);
    requestPopupOpen = c.popupOpen;
    // The pushes are listened for on demand, so the handlers must be filed before the invitation
    // arrives.
    net->User().ListenFriendBattlePushes();
    game::ReceiveFriendBattleSigS1_1 invitation;
    invitation.set_frienduserno(777);
    invitation.set_nickname("Ann");
    Push(invitation);
    // Collected after both pumps of Push(), so an immediate refusal is already on the wire.
    const auto answers = SentOf<game::ReceiveFriendBattleSigC>();
    if (c.shown) {
        EXPECT_THAT(invitations, ElementsAre("Ann"));
        // A shown invitation sends nothing yet; the answer is up to the player.
        EXPECT_TRUE(answers.empty());
    } else {
        EXPECT_THAT(invitations, IsEmpty());
        ASSERT_EQ(answers.size(), 1u);
        const auto answer = BodyOf<game::ReceiveFriendBattleSigC>(answers[0]);
        // The refusal is sent without asking the player. It carries result code 1 and repeats the
        // inviter's number.
        EXPECT_EQ(answer.resultcode(), 1);
        EXPECT_EQ(answer.frienduserno(), 777);
        // The two link flags come from the socialLinks service, which the fixture fixes at true
        // and false, so swapping them would be caught.
        EXPECT_TRUE(answer.islinkedzinnet());
        EXPECT_FALSE(answer.islinkedfacebook());
    }
    // The refusal is silent: the player who is busy elsewhere sees no box.
    EXPECT_THAT(ui.boxes, IsEmpty());
}

// "PopupOpen" uses the same location as "WorldMap", which is shown, so the open popup is the sole
// reason for its refusal. "OwnInvitationWaiting" covers a player already waiting for a match.
INSTANTIATE_TEST_SUITE_P(
    FriendBattle, BrisaUserInvitationTest,
    ::testing::Values(InvitationCase{"WorldMap", game::WORLD, false, true},
                      InvitationCase{"VersusLobby", game::MULTI, false, true},
                      InvitationCase{"Stage", game::LOCATION_NONE, false, false},
                      InvitationCase{"OwnInvitationWaiting", game::MULTI_GAME_MATCHING, false, false},
                      InvitationCase{"PopupOpen", game::WORLD, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrisaUserRoomsTest, ASecondInvitationWhileThePopupIsOpenIsRefused) {
    myInfo.Location().SetValue(game::WORLD);
    net->User().ListenFriendBattlePushes();
    net->User().ListenFriendBattlePushes();  // filed once only
    game::ReceiveFriendBattleSigS1_1 invitation;
    invitation.set_frienduserno(1);
    invitation.set_nickname("Ann");
    // The first invitation opens the popup through the fixture's service, and nothing closes it
    // before the second arrives.
    Push(invitation);
    invitation.set_frienduserno(2);
    invitation.set_nickname("Bob");
    Push(invitation);
    EXPECT_THAT(invitations, ElementsAre("Ann"));
    const auto answers = SentOf<game::ReceiveFriendBattleSigC>();
    // One answer proves two things: Ann's invitation is still open, and the second listen call did
    // not file another handler, which would have refused Bob twice.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(BodyOf<game::ReceiveFriendBattleSigC>(answers[0]).frienduserno(), 2);
}

TEST_F(BrisaUserRoomsTest, AGoAheadJoinsTheNamedFriendBattleRoomWithoutPendingKeys) {
    net->User().ListenFriendBattlePushes();
    // Both counts are set to values that would give 1 + 4 = 5 if the keys were credited, so an
    // unwanted credit could not go unnoticed.
    play.getBoxKey = 4;
    myInfo.multiBoxKey.SetValue(1);
    game::FriendBattleInfoSigS outcome;
    outcome.set_roomname("fb-42");
    // The result code is left at its default, which stands for a go-ahead; the room name is all
    // the push needs to add.
    Push(outcome);
    const auto frame = LastSent<wire::NamedRoomReq>();
    ASSERT_TRUE(frame);
    const auto req = BodyOf<wire::NamedRoomReq>(*frame);
    EXPECT_EQ(req.room_type(), "friendbattle");
    EXPECT_EQ(req.room_id(), "fb-42");
    EXPECT_FALSE(req.party());
    const auto matching = FromPayloads<game::UserMatchingReq>(req.payload());
    ASSERT_TRUE(matching);
    // The mode is versus although the test never set one in the play session, so the friend-battle
    // join supplies it.
    EXPECT_EQ(matching->gamemode(), game::GAME_MODE_MULTI);
    // The flag must be up before the room answers, because the room event reads it to decide about
    // the scene and the keys.
    EXPECT_TRUE(play.isFriendBattle);

    Reply(*frame, wire::NamedRoomRes());
    Pump();
    EXPECT_THAT(scenes, ElementsAre(SCENE_TYPE::PuxmGameScene));
    EXPECT_EQ(myInfo.multiBoxKey.Value(), 1);
    // The pending keys stay pending, rather than being lost, until an ordinary versus room credits
    // them.
    EXPECT_EQ(play.getBoxKey, 4);
}

TEST_F(BrisaUserRoomsTest, ARefusedOutcomeShowsItsBoxOnlyWhileSomeoneWaits) {
    net->User().ListenFriendBattlePushes();
    game::FriendBattleInfoSigS outcome;
    outcome.set_resultcode(game::NOT_FRIEND_BATTLE_MATCHING_USER);
    // Nobody waits: nothing.
    Push(outcome);
    // Waiting alone is not enough: a popup that shows the waiting must be open too, otherwise the
    // push is passed over without a box or a sound.
    play.fbState.SetValue(FRIEND_BATTLE_STATE::MatchingWait);
    Push(outcome);  // waiting, but the friend-battle popup is closed
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_THAT(sounds, IsEmpty());

    friendBattlePopupOpen = true;
    Push(outcome);
    // With state and popup both in place, this code brings a box under its own error code together
    // with the button sound.
    ASSERT_EQ(ui.OpenBoxes().size(), 1u);
    EXPECT_EQ(ui.OpenBoxes()[0]->code, game::NOT_FRIEND_BATTLE_MATCHING_USER);
    EXPECT_THAT(sounds, ElementsAre(AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(SOUND_COMMON::SFX_Button_in01)));
    ui.CloseFirst();
    // Closing the box ends the waiting, which is why the second half has to set the state again.
    EXPECT_EQ(play.fbState.Value(), FRIEND_BATTLE_STATE::None);

    // Any other code, with the invitation popup open: "Multi_BattleImpossible";
    // OK closes the popup with CANCEL.
    friendBattlePopupOpen = false;
    // Here the invited side waits, so the request popup is the open one instead of the
    // friend-battle popup.
    requestPopupOpen = true;
    play.fbState.SetValue(FRIEND_BATTLE_STATE::MatchingWait);
    outcome.set_resultcode(game::UNKNOWN);
    Push(outcome);
    ASSERT_EQ(ui.OpenBoxes().size(), 1u);
    EXPECT_EQ(ui.OpenBoxes()[0]->message.messageLabel, "Multi_BattleImpossible");
    EXPECT_EQ(ui.OpenBoxes()[0]->message.messageFile, MS_FILE_TYPE::Popup_Multi);
    ui.CloseFirst();
    // The close service ran once, and with it the popup flag went back to closed. The box has to
    // be confirmed first.
    EXPECT_EQ(requestPopupCancels, 1);
    EXPECT_EQ(play.fbState.Value(), FRIEND_BATTLE_STATE::None);
    // Checked over the whole test: none of the four refused outcomes led to a room request.
    EXPECT_TRUE(SentOf<wire::NamedRoomReq>().empty());
}

TEST_F(BrisaUserRoomsTest, AFailedOutcomeAfterAnAcceptTakesDownTheBlockerOnce) {
    net->User().ListenFriendBattlePushes();
    game::FriendBattleInfoSigS outcome;
    outcome.set_resultcode(game::UNKNOWN);
    // Nobody waits and nothing was accepted: the indicator is left alone.
    const int before = ui.indicatorHides;
    // The case without an accepted challenge comes first, so the hide counted below can be put
    // down to the accepted one.
    Push(outcome);
    EXPECT_EQ(ui.indicatorHides, before);
    // Accepted, the request popup already closed: the blocker comes down, no box.
    acceptedChallenge = true;
    Push(outcome);
    // The accepted challenge had put up a blocker that no popup is left to remove, so the failed
    // outcome itself must take it down.
    EXPECT_EQ(ui.indicatorHides, before + 1);
    EXPECT_THAT(ui.boxes, IsEmpty());
    Push(outcome);
    // The previous push consumed the accepted flag, so the same outcome now changes nothing.
    // Hiding again could take away an indicator that belongs to something else.
    EXPECT_EQ(ui.indicatorHides, before + 1);
}

TEST_F(BrisaUserRoomsTest, TheVersusEndIsKeptInThePlaySession) {
    // Filed separately from the friend-battle pushes; the end of a versus game is listened for by
    // its own call.
    net->User().ListenMultiGameEnd();
    game::MultiGameEndSigS end;
    end.set_gameendtype(game::GAME_END_TYPE_NONE);
    // An empty entry is enough, as the test only needs the stored message to differ from a fresh
    // one, which has no entries.
    end.add_endresult();
    Push(end);
    EXPECT_EQ(play.multiGameEnd.endresult_size(), 1);
}

}  // namespace
}  // namespace tavor::test
