#pragma once
// The communicator's two broadcast points: every received message (to the
// current updater) and the send switch of every user agent's packet manager.
//
// Threading: pump thread only.
#include "realtime/MulticastDelegate.h"
#include "realtime/wire/InternalPacket.h"

namespace Skarn::Network {

struct EventProcedure {
    MulticastDelegate<InternalPacket&> ReceivePacket;
    MulticastDelegate<bool> SetPacketManagerSendEnable;
};

}  // namespace Skarn::Network
