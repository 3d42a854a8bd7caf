#pragma once
// The push-messaging service's events as the client sees them: a device
// token (new or refreshed) and an arriving message. The host's push service
// raises them on the main thread.
//
// Threading: main thread only (engine subjects).
#include <string>

#include "engine/tasks/Observable.h"
#include "foundation/Singleton.h"

namespace tavor {

class PushMessaging : public Singleton<PushMessaging> {
public:
    engine::Subject<std::string> TokenReceived;
    engine::Subject<std::string> MessageReceived;
};

}  // namespace tavor
