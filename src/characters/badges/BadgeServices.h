#pragma once
// What the badge views need of the running client, process-wide (the badge
// views are laid out in many screens): the player's badges and their
// requests, the master rows, texts, pictures and the connection. All
// required but the sound and the indicator.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "app/player/BadgeData.h"
#include "app/player/CharacterBadgeRequests.h"
#include "assets/text/MsFileType.h"
#include "engine/render/Sprite.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

struct BadgeServices {
    // The player's badges (the player data's badge store).
    std::function<BadgeData*()> badges;
    // The badge requests (wear, take off, seen).
    std::function<CharacterBadgeRequests*()> requests;
    // The master row of a badge type and grade, or null.
    std::function<const proto::BadgeBaseData*(std::int32_t type, std::int32_t grade)> badgeRow;
    // The plain text of a label of a message file.
    std::function<std::string(MS_FILE_TYPE file, std::string_view label)> text;
    // Loads the sprite `name` of bundle "badge"; the callback may never run.
    std::function<void(const std::string& name, std::function<void(engine::Sprite)> onLoaded)> loadPicture;
    // The game server's connection is up and its user agent logged in.
    std::function<bool()> isConnected;
    // The error box for a code.
    std::function<void(proto::ErrorCode code)> showError;
    // Preferences: an integer by key, with its default; and writing it.
    std::function<std::int32_t(const std::string& key, std::int32_t fallback)> getInt;
    std::function<void(const std::string& key, std::int32_t value)> setInt;

    // ---- Optional ----
    // A sound by its key text ("SOUND_LOBBY.CharacterSelect_GameMode"); unset:
    // silent.
    std::function<void(const std::string& name)> playSound;
    // The small loading indicator on and off; unset: none.
    std::function<void(bool on)> miniIndicator;

    void DeclareRequired(RequiredHooks& hooks) const;

    static void Set(BadgeServices services);
    static const BadgeServices& Get();
};

// The text of a label through the services (empty without them).
std::string BadgeText(MS_FILE_TYPE file, std::string_view label);

}  // namespace tavor
