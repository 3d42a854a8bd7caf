// The agent base: user ids, command handler lookup, MultiMessage expansion,
// typed listeners, and the agent manager's service map and routing.
#include "realtime/agents/Agent.h"

#include <gtest/gtest.h>

#include "realtime/ConnectorFixture.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/agents/InvalidServeiceId.h"
#include "realtime/agents/InvalidServiceName.h"

namespace tavor::test {
namespace {

using Skarn::AgentHelper;
using Skarn::Defines::ErrorCode;

// Checks the agent base class and the agent manager through a connector whose fixture supplies
// `user`, the user agent under test. The handler test calls the agent's timeout and error entry
// points directly. The message tests log in, queue frames with ServerSends and let Pump dispatch
// them, so each expectation on a listener stands after a pump. The service map tests change the
// manager that the connector owns, which is also the one a user agent's request consults for its
// service.
class AgentTest : public ConnectorFixture {};

// The colon belongs to the sub id: "A" and "7" give "A:7", while an empty sub id gives plain "A"
// again, with no trace of the earlier join.
TEST_F(AgentTest, UserIdJoinsAccountAndSubId) {
    user->SetAccountId("A");
    EXPECT_EQ(user->GetUserId(), "A");
    user->SetSubId("7");
    EXPECT_EQ(user->GetUserId(), "A:7");
    user->SetSubId("");
    EXPECT_EQ(user->GetUserId(), "A");
}

// The request and response indexes differ on purpose, so a test can tell which of the two a lookup
// compares. Errors are kept in arrival order.
class BaseHandler : public Skarn::CommandHandler {
public:
    using CommandHandler::CommandHandler;
    std::int32_t GetRequestPacketIndex() const override { return 9; }
    std::int32_t GetResponsePacketIndex() const override { return 10; }
    void OnError(ErrorCode code) override { errors.push_back(code); }
    std::vector<ErrorCode> errors;
};
// Adds no behaviour; it exists to have a runtime type other than BaseHandler for the exact-type
// lookup.
class DerivedHandler final : public BaseHandler {
public:
    using BaseHandler::BaseHandler;
};

TEST_F(AgentTest, HandlersAreFoundByExactTypeAndByFileAndIndex) {
    // The agent takes ownership of the handler, and the returned reference is how the test still
    // reaches it.
    auto& derived = user->AddCommandHandler(std::make_unique<DerivedHandler>(connector.core(), *user));
    EXPECT_EQ(user->GetCommandHandler<BaseHandler>(), nullptr) << "a derived handler is not a base match";
    EXPECT_EQ(user->GetCommandHandler<DerivedHandler>(), &derived);

    EXPECT_FALSE(user->OnTimeout(-2, 4)) << "no handler requests index 4";
    EXPECT_FALSE(user->OnTimeout(2, 9)) << "same index, another file";
    EXPECT_TRUE(derived.errors.empty());
    // An expiry is matched by the request index 9 and an error reply by the response index 10.
    // Both need file id -2 as well, and both end in the same OnError.
    EXPECT_TRUE(user->OnTimeout(-2, 9));
    EXPECT_TRUE(user->OnErrorCommand(-2, 10, ErrorCode::SYSTEM_ERROR));
    EXPECT_EQ(derived.errors, (std::vector<ErrorCode>{ErrorCode::TIMEOUT, ErrorCode::SYSTEM_ERROR}));
}

TEST_F(AgentTest, MultiMessagePartsReachListenersByPriorityAndTheEnvelopeNever) {
    ConnectAndLogIn();
    std::vector<std::string> order;
    AgentHelper::AddListener<wire::Notice>(*user, [&](Skarn::Agent&, const wire::Notice&) { order.push_back("notice"); });
    AgentHelper::AddListener<game::SessionAuthenticateRes>(
        *user, [&](Skarn::Agent&, const game::SessionAuthenticateRes&) { order.push_back("game"); });
    // Stays at 0 because the envelope is opened before typed dispatch: listeners hear the parts,
    // not the MultiMessage itself.
    int envelopes = 0;
    AgentHelper::AddListener<wire::MultiMessage>(*user, [&](Skarn::Agent&, const wire::MultiMessage&) { ++envelopes; });

    wire::MultiMessage multi;
    // A part carries the descriptor id and message index of its type beside the bytes, since
    // serialized protobuf data does not say which message it is.
    auto add = [&](const google::protobuf::Message& m, int priority) {
        auto* p = multi.add_payload();
        p->set_desc_id(Skarn::RealtimeProtocols::ProtocolIdOf(m.GetDescriptor()));
        p->set_msg_index(Skarn::RealtimeProtocols::MessageIndexOf(m.GetDescriptor()));
        p->set_data(m.SerializeAsString());
        p->set_priority(priority);
    };
    // The notice is added first but with priority 2, the game message second with 1. The expected
    // order "game", "notice" therefore shows that the lower number wins over the position in the
    // list.
    add(wire::Notice(), 2);
    add(game::SessionAuthenticateRes(), 1);
    ServerSends(multi, 0);
    Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"game", "notice"}));
    EXPECT_EQ(envelopes, 0);
}

TEST_F(AgentTest, TypedListenerCanBeRemovedAndSkipsBodiesThatDoNotParse) {
    ConnectAndLogIn();
    int calls = 0;
    auto token = AgentHelper::AddListener<game::SessionAuthenticateRes>(
        *user, [&](Skarn::Agent&, const game::SessionAuthenticateRes&) { ++calls; });
    EXPECT_TRUE(AgentHelper::ContainsListener<game::SessionAuthenticateRes>(*user));
    // The header names a valid SessionAuthenticateRes, so the listener is the right one by type.
    // Three 0xFF bytes are a varint cut short, the parse fails, and the callback must not run.
    ServerSends(HeaderOf(game::SessionAuthenticateRes(), 0, 3), std::string("\xff\xff\xff", 3));
    Pump();
    EXPECT_EQ(calls, 0);
    ServerSends(game::SessionAuthenticateRes(), 0);
    Pump();
    EXPECT_EQ(calls, 1);
    // A token works once: the second removal finds nothing and returns false.
    EXPECT_TRUE(AgentHelper::RemoveListener(*user, token));
    EXPECT_FALSE(AgentHelper::RemoveListener(*user, token));
    EXPECT_FALSE(AgentHelper::ContainsListener<game::SessionAuthenticateRes>(*user));
    ServerSends(game::SessionAuthenticateRes(), 0);
    Pump();
    EXPECT_EQ(calls, 1);
}

TEST_F(AgentTest, ServiceMapKeepsInsertionOrderAndReplacesDuplicates) {
    auto& agents = connector.core().agentManager();
    // The empty name maps to -1 before anything is added, and this entry counts: with "game" and
    // "chat" the total is 3, as the second "game" replaces the first.
    EXPECT_EQ(agents.GetServiceId(""), -1);
    agents.AddServiceId("game", 3);
    agents.AddServiceId("chat", 3);
    agents.AddServiceId("game", 5);
    EXPECT_EQ(agents.GetServiceId("game"), 5);
    // Once "game" has moved from 3 to 5, id 3 must lead to "chat" alone, so a replacement also has
    // to show in the lookup by id.
    EXPECT_EQ(agents.GetServiceName(3), "chat");
    EXPECT_EQ(agents.ServiceIdCount(), 3u);
    EXPECT_THROW(agents.GetServiceId("nope"), Skarn::Exceptions::InvalidServiceName);
    EXPECT_THROW(agents.GetServiceName(99), Skarn::Exceptions::InvalidServeiceId);
    agents.ClearServiceIds();
    // Clearing leaves one entry, and "game" is gone with the rest, which is what makes the request
    // below fail.
    EXPECT_EQ(agents.ServiceIdCount(), 1u);
    // A user agent whose service is unknown cannot send.
    Skarn::Packet packet(ConnectorFixture::GameRequest());
    EXPECT_THROW(user->InternalRequest(packet, nullptr), Skarn::Exceptions::InvalidServiceName);
}

TEST_F(AgentTest, MessagesGoToTheAgentOfTheirServiceAndSubId) {
    ConnectAndLogIn();
    auto& agents = connector.core().agentManager();
    EXPECT_EQ(&connector.CreateUserAgent<TestUserAgent>("game", ""), user) << "one agent per service and sub id";
    auto& second = connector.CreateUserAgent<TestUserAgent>("game", "2");
    EXPECT_NE(&second, user);

    // Builds a frame that differs only in service id and sub id, so nothing else can explain the
    // agent chosen.
    auto packetFor = [](std::int32_t serviceId, const std::string& subId) {
        Skarn::Network::Header header(2, 1);
        header.MutableBaseHeader().set_service_id(serviceId);
        header.MutableBaseHeader().set_sub_id(subId);
        return Skarn::Network::InternalPacket(header, Skarn::Packet(2, 1, ""));
    };
    auto p1 = packetFor(3, "");
    auto p2 = packetFor(3, "2");
    auto p3 = packetFor(42, "x");
    EXPECT_EQ(agents.FindAgent(p1), user);
    EXPECT_EQ(agents.FindAgent(p2), &second);
    // Service 42 has no user agent, and such a frame falls back to the session agent instead of
    // yielding null.
    EXPECT_EQ(agents.FindAgent(p3), &session());

    EXPECT_TRUE(connector.IsLoggedIn("game", ""));
    EXPECT_FALSE(connector.IsLoggedIn("game", "other")) << "sub id must match";
    EXPECT_FALSE(connector.IsLoggedIn("game", "2")) << "that agent is not logged in";
}

}  // namespace
}  // namespace tavor::test
