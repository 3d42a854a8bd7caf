#pragma once
// One request (or one-way message) ready to go: its wire header, the complete
// frame, and the bookkeeping of sends, resends and time-outs.
//
// Times are seconds on the connector's monotonic clock (never the wall clock).
// Threading: owned by one packet manager on the pump thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base.pb.h"
#include "realtime/wire/InternalPacket.h"

namespace Skarn::Network {

class RequestObject {
public:
    using WireHeader = com::velgrin::skarn::common::protocol::Header;
    using ResponseCallback = std::function<void(InternalPacket&)>;

    RequestObject() = default;
    RequestObject(WireHeader header, std::string frame, std::int32_t retryCount, std::int32_t timeoutSecond)
        : header(std::move(header)), byteSend(std::move(frame)), retryCount(retryCount), timeoutSecond(timeoutSecond) {}

    WireHeader header;
    std::string byteSend;
    std::int32_t sendCount = 0;
    std::int32_t retryCount = 0;
    std::int32_t timeoutSecond = 0;
    // Clock reading of the last send; none until the first.
    std::optional<double> sendTime;
    ResponseCallback responseCallback;

    // One more send, now.
    void SetSendTimestamp(double now) {
        ++sendCount;
        sendTime = now;
    }
    std::int32_t GetSendCount() const { return sendCount; }
    // The message name from the header ("" when unknown), for logs.
    std::string getCommand() const;
    // A base-protocol (-2) or internal (-3) message.
    bool isCommandProtocol() const;
    // A sequence-numbered request (seq != 0).
    bool IsRequest() const { return header.seq() != 0; }
    // Due for a resend: at least `timeoutSecond` since the last send.
    bool IsTimeout(double now) const;
    // Resends used up and `timeoutSecond` passed since the last send. A request
    // therefore goes out retryCount + 1 times, timeoutSecond apart, and
    // expires timeoutSecond after the last send.
    bool IsExpired(double now) const;

private:
    double Elapsed(double now) const { return sendTime ? now - *sendTime : 0.0; }
};

}  // namespace Skarn::Network
