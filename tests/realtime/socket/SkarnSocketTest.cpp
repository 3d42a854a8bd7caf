// The socket wrapper over the recording implementation.
#include "realtime/socket/SkarnSocket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "realtime/socket/SkarnRecordingSocket.h"
#include "realtime/socket/SocketEventRecorder.h"

namespace tavor::test {
namespace {

using Kind = SocketEventRecorder::Kind;
using Skarn::Socket::SkarnRecordingSocket;
using Skarn::Socket::SkarnSocket;
using Skarn::Socket::SocketException;

class SkarnSocketTest : public ::testing::Test {
protected:
    SocketEventRecorder events;
    std::shared_ptr<SkarnSocket> wrapper = events.NewWrapper();
    std::shared_ptr<SkarnRecordingSocket> fake = std::make_shared<SkarnRecordingSocket>(wrapper->EventsOfThis());
};

TEST_F(SkarnSocketTest, FreshWrapperHasNoSocket) {
    EXPECT_FALSE(wrapper->IsConnected());
    EXPECT_FALSE(wrapper->Send(std::string_view("x")));
    wrapper->Close();  // nothing to close, nothing raised
    EXPECT_TRUE(events.Events().empty());
}

TEST_F(SkarnSocketTest, ForwardsEventsWithTheLatestConnectSeq) {
    wrapper->Connect(-9, "::1", 7000, fake);
    ASSERT_EQ(fake->Connects().size(), 1u);
    EXPECT_EQ(fake->Connects()[0].ip, "::1");
    EXPECT_EQ(fake->Connects()[0].port, 7000);
    EXPECT_EQ(wrapper->ConnectSeq(), -9);
    EXPECT_FALSE(wrapper->IsConnected());

    fake->RaiseConnected();
    EXPECT_TRUE(wrapper->IsConnected());
    fake->RaiseReceived({1, 2, 3});
    fake->RaiseError(SocketException{std::make_error_code(std::errc::io_error), "boom"});
    fake->RaiseClosed();

    const auto all = events.Events();
    ASSERT_EQ(events.Kinds(), (std::vector<Kind>{Kind::Connect, Kind::Error, Kind::Disconnect}));
    EXPECT_EQ(all[0].connectSeq, -9);
    EXPECT_EQ(all[1].text, "boom");
    EXPECT_EQ(all[2].text, "Disconnected");
    EXPECT_EQ(events.Received(), std::string("\x01\x02\x03", 3));
    EXPECT_FALSE(wrapper->IsConnected());
}

TEST_F(SkarnSocketTest, SendAndCloseReachTheImplementation) {
    wrapper->Connect(-1, "10.0.0.1", 1, fake);
    EXPECT_FALSE(wrapper->Send(std::string_view("early"))) << "not connected yet";
    fake->RaiseConnected();
    const std::vector<std::uint8_t> frame{0, 0, 2, 'h', 'i'};
    ASSERT_TRUE(wrapper->Send(std::span<const std::uint8_t>(frame)));
    ASSERT_EQ(fake->Sent().size(), 1u);
    EXPECT_EQ(fake->Sent()[0], frame);

    wrapper->Close();
    EXPECT_EQ(fake->CloseCount(), 1);
    EXPECT_EQ(events.Kinds(), (std::vector<Kind>{Kind::Connect, Kind::Disconnect}));
}

TEST_F(SkarnSocketTest, ReconnectingReplacesTheImplementation) {
    wrapper->Connect(-1, "a", 1, fake);
    auto second = std::make_shared<SkarnRecordingSocket>(wrapper->EventsOfThis());
    wrapper->Connect(-2, "b", 2, second);
    EXPECT_EQ(wrapper->Implementation(), second);
    second->RaiseConnected();
    EXPECT_EQ(events.Events().back().connectSeq, -2);
}

// A subscription holds only what the wrapper reports to, so an I/O thread
// inside a callback never keeps the wrapper (or the implementation it owns)
// alive. The next attempt, or the wrapper's end, ends the subscription for the
// implementation; a callback already under way still delivers, stamped with
// its own attempt, so the receiver can tell it from the current one.
TEST(SkarnSocketSubscriptionTest, EndsWithTheNextAttemptOrTheWrapperAndNeverHoldsTheWrapper) {
    SocketEventRecorder events;
    auto wrapper = events.NewWrapper();
    const std::weak_ptr<SkarnSocket> watch = wrapper;
    const auto subscribe = wrapper->EventsOfThis();
    auto fake = std::make_shared<SkarnRecordingSocket>(subscribe);

    wrapper->Connect(-1, "a", 1, fake);
    const auto firstAttempt = wrapper->Attempt();
    auto late = subscribe();  // a callback of the first attempt, under way
    wrapper->Connect(-2, "a", 1, fake);
    const auto secondAttempt = wrapper->Attempt();
    ASSERT_NE(firstAttempt.id, 0u);
    EXPECT_NE(secondAttempt.id, firstAttempt.id);
    EXPECT_NE(subscribe(), late) << "the second attempt has a subscription of its own";

    late->OnConnect();
    fake->RaiseConnected();
    const auto all = events.Events();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].attempt, firstAttempt.id);
    EXPECT_EQ(all[0].connectSeq, -1);
    EXPECT_EQ(all[1].attempt, secondAttempt.id);
    EXPECT_EQ(all[1].connectSeq, -2);

    wrapper.reset();
    EXPECT_TRUE(watch.expired()) << "no subscription keeps the wrapper";
    EXPECT_EQ(subscribe(), nullptr);
    late->OnDisconnect();  // reaches only the recorder
    fake->RaiseClosed();   // the implementation's subscription ended with the wrapper
    EXPECT_EQ(events.Kinds(), (std::vector<Kind>{Kind::Connect, Kind::Connect, Kind::Disconnect}));
}

}  // namespace
}  // namespace tavor::test
