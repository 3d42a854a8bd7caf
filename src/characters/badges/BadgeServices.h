#pragma once
// What the badge views need of the running client, process-wide (the badge
// views are laid out in many screens): the player's badges and their
// requests, the master rows, texts, pictures and the connection, the sounds
// and the small loading indicator. All hooks required.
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
#include "foundation/ServicesSlot.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"

namespace tavor {

struct BadgeServices {
    // Effects by key text ("SOUND_LOBBY.CharacterSelect_GameMode").
    Sounds& sounds;
    // The small loading indicator, on while a badge is worn or taken off.
    BusyIndicator& indicator;
    // The badge views' labels.
    Texts& texts;
    // The error box of a failed wear.
    Boxes& boxes;
    // The player's badges (the player data's badge store).
    std::function<BadgeData*()> badges{};
    // The badge requests (wear, take off, seen).
    std::function<CharacterBadgeRequests*()> requests{};
    // The master row of a badge type and grade, or null.
    std::function<const proto::BadgeBaseData*(std::int32_t type, std::int32_t grade)> badgeRow{};
    // Loads the sprite `name` of bundle "badge"; the callback may never run.
    std::function<void(const std::string& name, std::function<void(engine::Sprite)> onLoaded)> loadPicture{};
    // The game server's connection is up and its user agent logged in.
    std::function<bool()> isConnected{};
    // Preferences: an integer by key, with its default; and writing it.
    std::function<std::int32_t(const std::string& key, std::int32_t fallback)> getInt{};
    std::function<void(const std::string& key, std::int32_t value)> setInt{};

    void DeclareRequired(RequiredHooks& hooks) const;

    static void Set(BadgeServices services);
    static void Clear();
    // The installed services, or null.
    static const BadgeServices* Get();
};

// The text of a label through the services (empty without them).
std::string BadgeText(MS_FILE_TYPE file, std::string_view label);

}  // namespace tavor
