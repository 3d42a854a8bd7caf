#pragma once
// What the league views read of the world: the master tables, the player's
// league figures, texts of the message files, item pictures and sounds.
// Set by the client assembly; the hooks the views cannot work without are
// declared to the seam check.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "Common.pb.h"
#include "assets/text/MsFileType.h"
#include "engine/render/Sprite.h"
#include "foundation/RequiredHooks.h"
#include "roles/Items.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"

namespace tavor {

class GlobalMaster;
class GlobalMyInfo;
class GlobalPlayInfo;

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct LeagueViewServices {
    // Roles first; the hooks start empty.
    Sounds& sounds;
    // The league and reward labels.
    Texts& texts;
    // The rewards' pictures.
    Items& items;
    const GlobalMaster* master = nullptr;
    GlobalMyInfo* me = nullptr;
    // The badge copies the session's game mode into its default setting.
    GlobalPlayInfo* play = nullptr;
    // Opens the league list (the badge's button).
    std::function<void()> openLeagueList{};

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("master", master).Need("me", me);
    }
};

// The text of `key` in a message file through the services (the key itself
// without services or without a text service).
std::string LeagueText(const LeagueViewServices* services, MS_FILE_TYPE file, const char* key);

}  // namespace tavor
