// Cost of one connector pump (`Connector::Update`) that delivers N received
// pushes to a listener, over the recording socket: framing already done by the
// socket thread's splitter is included, as it is on the device.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base.pb.h"
#include "realtime/Connector.h"
#include "realtime/agents/AgentHelper.h"
#include "realtime/agents/AgentManager.h"
#include "realtime/agents/SessionAgent.h"
#include "realtime/queue/Communicator.h"
#include "realtime/socket/SkarnRecordingSocket.h"
#include "realtime/wire/FrameWriter.h"

namespace {

namespace proto = com::velgrin::skarn::common::protocol;

// N Notice pushes in one received chunk.
std::vector<std::uint8_t> Pushes(std::int64_t n) {
    // No field is set on the notice, and its body is serialized once and reused, so the N frames
    // are identical and a larger N adds frames, not bigger messages.
    proto::Notice notice;
    const std::string body = notice.SerializeAsString();
    proto::Header header;
    header.set_desc_id(Skarn::RealtimeProtocols::ProtocolIdOf(proto::Notice::descriptor()));
    header.set_msg_index(Skarn::RealtimeProtocols::MessageIndexOf(proto::Notice::descriptor()));
    header.set_service_id(-1);
    std::string stream;
    for (std::int64_t i = 0; i < n; ++i) Skarn::Network::FrameWriter::AppendFrame(stream, header, body);
    return {stream.begin(), stream.end()};
}

void BM_PumpWithQueuedPushes(benchmark::State& state) {
    // The connector reads this variable through its clock lambda, so it is declared first and
    // outlives the connector; time moves only when the loop adds to it.
    double now = 0;
    Skarn::ConnectorConfig config;
    config.pingInterval = 0;
    Skarn::Connector connector(config, [&now] { return now; });
    auto socket = std::make_shared<Skarn::Socket::SkarnRecordingSocket>(connector.CurrentSocketEvents());
    connector.core().communicator().Connect(-2, "127.0.0.1", 1, socket);
    socket->RaiseConnected();
    connector.Update();
    connector.GetSessionAgent().SetAuthenticated(true);

    std::int64_t delivered = 0;
    Skarn::AgentHelper::AddListener<proto::Notice>(connector.GetSessionAgent(),
                                                  [&delivered](Skarn::Agent&, const proto::Notice&) { ++delivered; });
    // Built once before the loop, so encoding the frames is not timed. With an argument of 0 the
    // chunk is empty and the loop measures a pump with nothing to deliver.
    const auto chunk = Pushes(state.range(0));
    for (auto _ : state) {
        socket->RaiseReceived(chunk);
        // One 16 ms step per pump, about 60 pumps per simulated second.
        now += 0.016;
        connector.Update();
    }
    // Each iteration must deliver its whole chunk by the last Update: 1000 iterations of 16 pushes
    // need 16000 calls of the listener, and a single push still queued marks the run as failed.
    if (delivered != state.iterations() * state.range(0)) state.SkipWithError("pushes were lost");
    state.SetItemsProcessed(delivered);
}
BENCHMARK(BM_PumpWithQueuedPushes)->Arg(0)->Arg(1)->Arg(16)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
