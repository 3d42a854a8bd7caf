// Typed requests and push listeners on an agent: the listener registry keyed
// by (agent, message type, object and method), delivery over a snapshot, and
// the typed reply of a request.
#include "realtime/agents/AgentHelper.h"

#include <gtest/gtest.h>
#include <google/protobuf/empty.pb.h>

#include "realtime/agents/UserAgentFixture.h"

namespace tavor::test {
namespace {

using Skarn::AgentHelper;
using Skarn::Defines::ErrorCode;

// Two overloads of one name: one object listening to two message types.
struct Screen {
    std::vector<std::string> got;
    void On(UserAgent& a, const game::SessionAuthenticateRes&) { got.push_back("res@" + a.GetSubId()); }
    void On(UserAgent&, const game::SessionAuthenticateReq& m) { got.push_back("req:" + m.idtoken()); }
    void Other(UserAgent&, const game::SessionAuthenticateRes&) { got.push_back("other"); }
};
using ResMethod = void (Screen::*)(UserAgent&, const game::SessionAuthenticateRes&);
using ReqMethod = void (Screen::*)(UserAgent&, const game::SessionAuthenticateReq&);

class AgentHelperTest : public UserAgentFixture {
protected:
    void SetUp() override { ConnectAndLogIn(); }
    void PushRes() { Push(game::SessionAuthenticateRes()); }
    void PushReq(const std::string& token) { Push(GameRequest(token)); }
};

TEST_F(AgentHelperTest, AFreshlyMadeBindingOfTheSameObjectAndMethodRemovesTheListener) {
    Screen screen;
    ASSERT_TRUE(AgentHelper::AddListener(*agent, &screen, static_cast<ResMethod>(&Screen::On)));
    EXPECT_TRUE(AgentHelper::ContainsListener<game::SessionAuthenticateRes>(*agent));
    PushRes();
    Pump();
    // Another binding, made separately, of the same object and method.
    ResMethod again = &Screen::On;
    EXPECT_TRUE(AgentHelper::RemoveListener(*agent, &screen, again));
    EXPECT_FALSE(AgentHelper::ContainsListener<game::SessionAuthenticateRes>(*agent));
    EXPECT_EQ(agent->GetListenerRegistry().Size(), 0u);
    EXPECT_FALSE(AgentHelper::RemoveListener(*agent, &screen, again)) << "already removed";
    PushRes();
    Pump();
    EXPECT_EQ(screen.got, (std::vector<std::string>{"res@"}));
}

TEST_F(AgentHelperTest, OneObjectListensToTwoTypesAndRemovingOneLeavesNoWrapperFiring) {
    Screen screen;
    ASSERT_TRUE(AgentHelper::AddListener(*agent, &screen, static_cast<ResMethod>(&Screen::On)));
    ASSERT_TRUE(AgentHelper::AddListener(*agent, &screen, static_cast<ReqMethod>(&Screen::On)));
    EXPECT_EQ(agent->GetListenerRegistry().Size(), 2u);
    EXPECT_TRUE(AgentHelper::RemoveListener(*agent, &screen, static_cast<ResMethod>(&Screen::On)));
    PushRes();
    PushReq("x");
    Pump();
    EXPECT_EQ(screen.got, (std::vector<std::string>{"req:x"}));
    EXPECT_TRUE(AgentHelper::ContainsListener(*agent, &screen, static_cast<ReqMethod>(&Screen::On)));
    EXPECT_FALSE(AgentHelper::ContainsListener(*agent, &screen, static_cast<ResMethod>(&Screen::On)));
}

TEST_F(AgentHelperTest, TheSameListenerOnTwoAgentsIsTwoEntries) {
    auto& second = connector.CreateUserAgent<UserAgent>("game", "2");
    Screen screen;
    ASSERT_TRUE(AgentHelper::AddListener(*agent, &screen, &Screen::Other));
    ASSERT_TRUE(AgentHelper::AddListener(second, &screen, &Screen::Other));
    EXPECT_TRUE(AgentHelper::RemoveListener(*agent, &screen, &Screen::Other));
    EXPECT_FALSE(AgentHelper::ContainsListener<game::SessionAuthenticateRes>(*agent));
    EXPECT_TRUE(AgentHelper::ContainsListener<game::SessionAuthenticateRes>(second));
}

TEST_F(AgentHelperTest, ADuplicateRegistrationFailsAndTheFirstStays) {
    Screen screen;
    ASSERT_TRUE(AgentHelper::AddListener(*agent, &screen, &Screen::Other));
    EXPECT_FALSE(AgentHelper::AddListener(*agent, &screen, &Screen::Other));
    Screen* none = nullptr;
    EXPECT_FALSE(AgentHelper::AddListener(*agent, none, &Screen::Other)) << "a null object registers nothing";
    PushRes();
    Pump();
    EXPECT_EQ(screen.got, (std::vector<std::string>{"other"}));
}

// Removal during delivery: the removed listener and the ones behind it still
// get the message being delivered; from the next one on, it is gone.
struct SelfRemover {
    std::vector<std::string>* log;
    void First(UserAgent& a, const game::SessionAuthenticateRes&) {
        log->push_back("first");
        EXPECT_TRUE(AgentHelper::RemoveListener(a, this, &SelfRemover::First));
    }
    void Second(UserAgent&, const game::SessionAuthenticateRes&) { log->push_back("second"); }
};

TEST_F(AgentHelperTest, AListenerRemovedDuringItsOwnDeliveryStillGetsThatMessage) {
    std::vector<std::string> log;
    SelfRemover remover{&log};
    ASSERT_TRUE(AgentHelper::AddListener(*agent, &remover, &SelfRemover::First));
    ASSERT_TRUE(AgentHelper::AddListener(*agent, &remover, &SelfRemover::Second));
    PushRes();
    Pump();
    PushRes();
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second"}));
}

void FreeListener(UserAgent&, const game::SessionAuthenticateRes&) {}

TEST_F(AgentHelperTest, ContainsListenerSeesRawAndTypedListenersUntilTheLastIsRemoved) {
    using T = game::SessionAuthenticateRes;
    EXPECT_FALSE(AgentHelper::ContainsListener<T>(*agent));
    auto token = AgentHelper::AddPacketListener<T>(*agent, [](Skarn::Network::InternalPacket&) {});
    ASSERT_TRUE(AgentHelper::AddListener(*agent, &FreeListener));
    EXPECT_TRUE(AgentHelper::RemoveListener(*agent, token));
    EXPECT_TRUE(AgentHelper::ContainsListener<T>(*agent)) << "the typed one remains";
    EXPECT_TRUE(AgentHelper::RemoveListener(*agent, &FreeListener));
    EXPECT_FALSE(AgentHelper::ContainsListener<T>(*agent));
}

TEST_F(AgentHelperTest, AListenerOfAnUnregisteredFileIsFiledUnderMinusOneAndHearsNothing) {
    int calls = 0;
    auto token = AgentHelper::AddListener<google::protobuf::Empty>(
        *agent, [&](Skarn::Agent&, const google::protobuf::Empty&) { ++calls; });
    EXPECT_EQ(token.descId, -1);
    EXPECT_EQ(token.msgIndex, 0);
    // Index 0 of a registered game file.
    wire::Header header;
    header.set_desc_id(AgentHelper::DescIdOf<game::SessionAuthenticateReq>());
    header.set_msg_index(0);
    header.set_service_id(3);
    std::string frame;
    Skarn::Network::FrameWriter::AppendFrame(frame, header, "");
    socket->RaiseReceived(std::vector<std::uint8_t>(frame.begin(), frame.end()));
    Pump();
    EXPECT_EQ(calls, 0);
}

TEST_F(AgentHelperTest, TypedRequestHandsOverTheParsedReplyOrNothingOnAnError) {
    std::vector<std::string> got;
    auto onReply = [&](Skarn::Agent&, const game::SessionAuthenticateRes* reply, ErrorCode e) {
        got.push_back(std::string(reply ? "reply" : "null") + std::to_string(static_cast<int>(e)));
    };
    ASSERT_TRUE(AgentHelper::Request<game::SessionAuthenticateRes>(*agent, Skarn::Packet(GameRequest()), onReply));
    Pump();
    Reply(game::SessionAuthenticateRes());
    Pump();
    ASSERT_TRUE(AgentHelper::Request<game::SessionAuthenticateRes>(*agent, Skarn::Packet(GameRequest()), onReply));
    Pump();
    Reply(game::SessionAuthenticateRes(), 5);
    Pump();
    ASSERT_TRUE(AgentHelper::Request<game::SessionAuthenticateRes>(*agent, Skarn::Packet(GameRequest()), onReply));
    Pump();
    std::string frame;
    wire::Header header = HeaderOf(game::SessionAuthenticateRes(), agent->GetPacketManager().RequestInFlightSeq(), 3, 0);
    Skarn::Network::FrameWriter::AppendFrame(frame, header, std::string("\xff\xff\xff", 3));
    socket->RaiseReceived(std::vector<std::uint8_t>(frame.begin(), frame.end()));
    Pump();
    EXPECT_EQ(got, (std::vector<std::string>{"reply0", "null1", "null1"}));
}

}  // namespace
}  // namespace tavor::test
