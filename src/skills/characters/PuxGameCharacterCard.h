#pragma once
// The card that shows one character (a doctor or an assistant) in lists and
// slots: frame, name, portrait, rank with its rank-up gauge, the greyed look
// of a character the player does not own, the rare-costume badge, an empty
// slot, the change-mode shaking and the tap.
//
// The card reads the player's records, the rank-up rows, the pictures and
// the list's change mode through `Doors` (FromStores fills them from the
// stores); an empty door reads as "no record", "no row", "no picture" and
// "not in a change mode".
//
// Threading: main thread only. Picture answers may come later; a picture
// retry runs on the engine's task runner and ends by itself when the card is
// gone.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "User.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "ui/widgets/icons/ImageSelector.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalMyInfo;
class GlobalMaster;
class SpriteResource;

class PuxGameCharacterCard : public MonoBehaviourUI {
public:
    static constexpr const char* ANIMATIONNAME_SHAKING01 = "FX_CharacterList_Shaking01";
    static constexpr const char* ANIMATIONNAME_SHAKING02 = "FX_CharacterList_Shaking02";
    static constexpr const char* ANIMATIONNAME_SELECT = "FX_CharacterList_Select";
    static constexpr const char* TEXT_KEY_SCOUT_RANK_MAX = "Scout_Rank_Max";
    static constexpr const char* TEXT_FILE_SCOUT = "Scene_Scout";
    static constexpr const char* TEXT_FILE_CHARACTER_LIST = "Popup_CharacterList";
    static constexpr int TYPE_THUMBNAIL_DISABLE = 0;
    static constexpr int TYPE_THUMBNAIL_CHARACTER = 1;
    static constexpr int TYPE_THUMBNAIL_PROFILE = 2;

    struct Record {
        proto::CharacterData data;
        std::vector<std::int32_t> costumList;
    };
    using SpriteCallback = std::function<void(engine::Sprite)>;
    struct Doors {
        // The player's record of a code; nullopt without one.
        std::function<std::optional<Record>(proto::CharacterCode)> characterInfo;
        // The rank-up row's gauge for a code at a rank; nullopt without a row.
        std::function<std::optional<std::int32_t>(proto::CharacterCode, std::int32_t)> rankUpGauge;
        // Requests a picture of a kind (TYPE_THUMBNAIL_*); answers an empty
        // sprite when there is none. May answer before it returns.
        std::function<void(int kind, proto::CharacterCode, SpriteCallback)> requestPicture;
        // The character list is in a change mode.
        std::function<bool()> isChangeMode;
    };
    // Doors over the player's records, the master's rank-up rows and the
    // sprite resource (null: no pictures). The stores must outlive the card.
    static Doors FromStores(const GlobalMyInfo& player, const GlobalMaster& master, SpriteResource* sprites);

    void SetDoors(Doors doors) { _doors = std::move(doors); }

    // Fills the card from a record (nullptr: none). The drop flag and the
    // mode do not change the card.
    void SetCharacterCard(const proto::CharacterData* data, bool drop, proto::GameMode mode,
                          std::function<void()> onCallBack, bool isHaveCheck = true);
    // Fills the card from the player's record for the code; a tap passes the
    // record's code.
    void SetCharacterCard(proto::CharacterCode code, bool drop, proto::GameMode mode,
                          std::function<void(proto::CharacterCode)> onCallBack, bool isHaveCheck = true);
    void SetEmptySlot(bool isMain, std::function<void()> onEmpty);
    void SetEquipSlotCard(bool isMainSlot);
    void Equip(bool equip, bool isMain);
    void Shake(bool on, int pattern);
    void Select();
    void SetFocuseEffect(bool on);
    void SetCancelEffect(bool on);
    void SetCharacterName(const std::string& name);
    void SetVisibleEmptyFrame(bool visible);
    void SetVisibleBadge(bool visible);
    void SetVisibleRank(bool visible, bool isMain);
    void SetCharacterRank(bool visible, std::int32_t rank, std::int32_t gauge, bool isMain, proto::CharacterCode code);
    void SetCharacterIcon(proto::GameMode mode, bool isMain);
    void InactiveCharacter();
    void InactiveDefaultFrame();
    void InactiveEquippedFrame();
    void InactiveName();
    void InactiveRank();
    void OnClick_Card();
    // Requests a picture of the kind until one arrives or two answers were
    // empty, one request per fixed step.
    engine::Task SetThumnailIcon(engine::Ref<engine::Image> image, proto::CharacterCode code, int kind);

    bool IsMainCharacter() const { return _isMainCharacter; }
    bool IsEmptySlot() const { return _isEmptySlot; }

    proto::CharacterCode CharacterCode = proto::CHARACTER_CODE_NONE;

    engine::Ref<engine::Animation> aniShaking;
    engine::Ref<engine::Button> btnCard;
    engine::Ref<engine::GameObject> emptyObj;
    engine::Ref<engine::GameObject> efFocusObj;
    engine::Ref<engine::GameObject> efCancelObj;
    bool isRegular = false;
    engine::Ref<engine::GameObject> basicCardObj;
    engine::Ref<engine::GameObject> disableCardObj;
    engine::Ref<engine::GameObject> equipCardObj;
    engine::Ref<ImageSelector> imgBasicFrame;
    engine::Ref<ImageSelector> imgPatternFrame;
    engine::Ref<ImageSelector> imgDisableFrame;
    engine::Ref<engine::Text> txtBasicName;
    engine::Ref<engine::Text> txtEquipMainCharacterName;
    engine::Ref<engine::Text> txtEquipSubCharacterName;
    engine::Ref<engine::Image> imgCharacterPortrait;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<ImageSelector> imgMainRankFrame;
    engine::Ref<engine::Text> txtMainRankLevel;
    engine::Ref<engine::GameObject> rankGaugeObj;
    engine::Ref<ImageSelector> imgRankGaugeColor;
    engine::Ref<engine::Image> imgRankGauge;
    engine::Ref<engine::Text> txtRankGauge;
    engine::Ref<engine::GameObject> costumeBedge;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool Owned(proto::CharacterCode code) const;
    void RequestPortrait(proto::CharacterCode code, int kind);
    void ShowPortrait(const engine::Sprite& sprite);
    static void SetActive(const engine::Ref<ImageSelector>& selector, bool active);

    Doors _doors;
    std::function<void()> _onCallBack;
    std::function<void()> _onEmpty;
    bool _isMainCharacter = false;
    bool _isEmptySlot = false;
    bool _isHaveCheck = true;
    bool _isChangeModeShaking = false;
    bool _isEquipSlot = false;
    bool _isMainSlot = false;
};

}  // namespace tavor
