#pragma once
// What the scout's result, reward and rates views reach of the running
// client: the player data, the master data, texts, sprites, the sounds, the
// shared 3D character, analytics and the costume request. One set for the
// whole client, set by the client assembly (or a test) while views live.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/master/GlobalTable.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/text/MsFileType.h"
#include "engine/render/Sprite.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Items.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"

namespace tavor {

struct ScoutViewServices {
    // Analytics tags of a received character, as the analytics service names them.
    enum class CharacterTag : std::int32_t { CHANGE = 0, COUNT_UP = 1, REACH_LIMIT = 2 };
    // Play modes of an item event.
    enum class ItemPlayMode : std::int32_t { NONE = 0, SINGLE = 2 };

    // Effects by group and key ("SOUND_SCOUT", "Get_Main").
    Sounds& sounds;
    // Plain text, and rich text sized for the label.
    Texts& texts;
    // The rewards' and payments' pictures.
    Items& items;
    std::function<GlobalMyInfo*()> myInfo{};
    std::function<const GlobalMaster*()> master{};
    // The player's language code, for numbers.
    std::function<std::string()> languageCode{};
    std::function<void(std::int32_t code, std::function<void(engine::Sprite)>)> characterNormal{};
    std::function<void(std::int32_t code, std::function<void(engine::Sprite)>)> profileThumbnail{};
    // The client table's size row of a character (arrow placements).
    std::function<std::optional<CharacterSizePropertyData>(proto::CharacterCode code)> sizeProperty{};
    // The shared character display's Main controller.
    std::function<void(proto::CharacterCode code, proto::CharacterCostumeType costume)> showMainCharacter{};
    std::function<void()> deactivateMainCharacter{};
    // Analytics; `flush` sends what is queued.
    std::function<void(const std::vector<proto::ItemData>& items, ItemPlayMode mode)> trackGetItems{};
    std::function<void(CharacterTag tag, proto::CharacterCode code)> trackCharacter{};
    std::function<void(proto::CharacterCode code, std::int32_t rank, std::int32_t owned, std::int32_t topRank)>
        updateUserCharacterInfo{};
    std::function<void(proto::CharacterCode code)> trackCostumeTicket{};
    std::function<void()> flush{};
    // A fault report (logging off), and the error box of a code.
    std::function<void(std::int32_t code, const std::string& message)> report{};
    std::function<void(std::int32_t code)> showErrorBox{};
    // Spends a costume ticket on the doctor; `onDone` with the outcome (false:
    // no answer or an error).
    std::function<void(proto::CharacterCode code, std::function<void(bool ok)> onDone)> pickCostume{};
    // The play session's scout state back to Idle (a result was closed).
    std::function<void()> scoutIdle{};
    // A character's skill text for a mode.
    std::function<std::string(proto::GameMode mode, proto::CharacterCode code)> skillText{};

    void DeclareRequired(RequiredHooks& hooks) const;
    static void Set(ScoutViewServices services);
    static void Clear();
    // The installed services; without them, empty hooks with silent sounds
    // (each call does nothing).
    static const ScoutViewServices& Get();
    // The installed services, or null.
    static const ScoutViewServices* Installed();
};

}  // namespace tavor
