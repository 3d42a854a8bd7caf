/*
 * Fills the callback slots of the chapter and map services with lambdas that open the error box,
 * send the report and reach the root's content store. Wiring itself only looks up the root; the
 * rest happens when the map or a chapter calls a hook.
 */
#include "client/lobby/WorldMapWiring.h"

#include <string>
#include <utility>

#include "app/root/Global.h"
#include "app/stores/ContentManagement.h"
#include "client/root/RestartingErrorBox.h"
#include "engine/Debug.h"
#include "sdk/LogReportHelper.h"

namespace tavor {

void SetChapterFaultHooks(LobbyChapter::Services& services) {
    services.openErrorBox = [](std::int32_t errorCode) {
        engine::Debug::Log("world map: error box " + std::to_string(errorCode));
        OpenRestartingErrorBox(errorCode, POPUP_DEPTH::OVER_THE_TUTORIAL);
    };
    services.sendReport = [](std::int32_t errorCode, std::string_view message) {
        LogReportHelper::SendReportWithMessage(static_cast<ErrorCode>(errorCode), message, false);
    };
}

void SetChapterContentHooks(LobbyWorldMap::Services& services) {
    // The map is the lobby scene's: it ends before the root.
    Global* root = &Global::Inst();
    services.updateChapterDataIfAvailable = [root](std::function<void()> action) {
        // The action is moved on, not run here; the content store decides when it runs.
        root->Contents().UpdateChapterDataIfAvailable(std::move(action));
    };
    services.memCleanUnusedAssets = [root] { root->MemCleanUnusedAssets(); };
}

}  // namespace tavor
