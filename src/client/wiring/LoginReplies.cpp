/*
 * Installs a refusal hook that logs the raw code, then passes it on as an ErrorCode; the
 * assignment replaces any hook already set.
 */
#include "client/wiring/LoginReplies.h"

#include <string>

#include "app/Error.h"
#include "engine/Debug.h"
#include "session/BrisaNet.h"
#include "ui/popup/login/LoginRefusal.h"

namespace tavor {

void AddLoginReplies(BrisaNetServices& net) {
    net.onLoginResultError = [](int code) {
        engine::Debug::LogWarning("box: login refused: " + std::to_string(code));
        LoginRefusal::OnLoginResultError(static_cast<ErrorCode>(code));
    };
}

}  // namespace tavor
