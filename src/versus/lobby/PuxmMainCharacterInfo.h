#pragma once
// The player's versus team on the lobby panel: the doctor (slot 0) as the
// main 3D model with its rank and attack-line icon, and the two assistants
// as cards. A tap on a character opens its character info; a tap on an
// empty assistant slot opens the buddy screen scrolled to the assistants.
// Nothing is redrawn without versus equipment or while a character info or
// the scout is open.
//
// Unequipping an assistant asks the game server (`EquipCharacterReq` with
// no character) and empties the slot only once the answer carries no
// error; offline it is refused (nothing changes). The doctor is never
// unequipped.
//
// Log lines: "versus lobby: unequipped slot <n>", "versus lobby: unequip
// refused (<why>)".
//
// Threading: main thread only; the answer arrives in the facade's pump.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "User.pb.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Connection.h"
#include "roles/Popups.h"
#include "roles/Sounds.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalMaster;
class GlobalMyInfo;
class PuxGameCharacterCard;

// `PopupCharInfo.Args` with its `CharListScrollerData`, as the lobby fills it.
struct LobbyCharInfoArgs {
    proto::CharacterCode characterCode = proto::CHARACTER_CODE_NONE;
    std::int32_t characterCostumeType = 0;
    std::int32_t rank = 0;
    std::int32_t rankUpGauge = 0;
    bool equipped = true;
    bool isMain = false;
    proto::GameMode GameMode = proto::GAME_MODE_MULTI;
    bool HideSelectButton = true;
    std::function<void()> UseSelect;
    std::function<void()> UnequipEvent;
};

// `BuddyPopup.Args`.
struct LobbyBuddyArgs {
    bool moveScrollSubCharacterArea = false;
};

class PuxmMainCharacterInfo : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr const char* CharInfoPopupName = "PopupCharInfo";
    static constexpr const char* ScoutPopupName = "ScoutPopup";
    static constexpr const char* BuddyPopupName = "BuddyPopup";

    struct Services {
        // Roles first; the hooks start empty.
        Sounds& sounds;
        // No redraw under a character info or the scout; no second buddy
        // screen over the buddy screen.
        Popups& popups;
        // No equip request while the socket is down.
        Connection& connection;
        GlobalMyInfo* me = nullptr;
        // The versus stat rows (attack lines); null: the icon stays.
        const GlobalMaster* master = nullptr;
        // Opens a popup by name, dimmed at DEFAULT; `onClosed` once closed.
        // False (and no call) when the stack holds no such popup.
        std::function<bool(const std::string& name, PopupParam param, std::function<void()> onClosed)> openPopup{};
        // The main model at the versus lobby's place showing the doctor
        // (no costume, state NONE); the costume the player owns for the
        // model's current character.
        std::function<void(proto::CharacterCode doctor)> showDoctor{};
        std::function<void()> setDoctorSkin{};
        std::function<void(std::function<void()> then)> contentCheck{};
        // The blocking `EquipCharacterReq`; its answer (none when it failed).
        std::function<void(const proto::EquipCharacterReq& req,
                           std::function<void(std::optional<proto::EquipCharacterRes>)> done)>
            equipRequest{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("me", me)
                .Need("openPopup", openPopup)
                .Need("showDoctor", showDoctor)
                .Need("equipRequest", equipRequest);
        }
    };

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    std::string HookOwnerName() const override { return "PuxmMainCharacterInfo"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void SetCharacterInfo();
    void OpenPopupCharInfo(proto::CharacterSlotType slot);
    void OnButtonUnequipCharacter(proto::CharacterSlotType slot);
    void OpenBuddy(bool moveScrollSubCharacterArea);

    std::vector<engine::Sprite> sprBomb;  // index = attack line - 1
    engine::Ref<engine::Image> imgBomb;
    engine::Ref<engine::Text> textGrade;
    engine::Ref<engine::Button> btnSelectMainCharacter;
    std::array<engine::Ref<PuxGameCharacterCard>, 2> subCharacterCard;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    proto::CharacterCode Equipped(proto::CharacterSlotType slot) const;
    void SetEmptyCard(std::size_t index);

    // The installed services' player data, or null.
    GlobalMyInfo* Me() const { return _services ? _services->me : nullptr; }

    std::optional<Services> _services;
    engine::Subscription _doctorTap;
    // Unequips waiting for the server, by slot: a second tap sends nothing.
    std::array<bool, 3> _unequipping{};
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
