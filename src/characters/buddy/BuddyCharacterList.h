#pragma once
// The buddy screen's core: the character list with its selection state
// (the list modes of BuddyEquip.h) and the equip-slot panel with one doctor
// card and two assistant cards. A pick is written into the player data's
// slots of the screen's game mode at once and sent through the slot
// requests; the screen never waits for the answer.
//
// Threading: main thread only. The character cards read the static mode
// tests without a reference to the screen.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "Common.pb.h"
#include "characters/buddy/BuddyEquip.h"
#include "characters/list/CharListScrollerController.h"
#include "engine/Object.h"
#include "engine/tasks/Observable.h"
#include "foundation/MonoBehaviourUI.h"
#include "skills/characters/PuxGameCharacterCard.h"

namespace tavor {

class BuddyPopup;
class BuddyCharacterSlot;

class BuddyCharacterList : public MonoBehaviourUI {
public:
    BuddyCharacterList() = default;
    BuddyCharacterList(const BuddyCharacterList& other)
        : MonoBehaviourUI(other),
          buddyPopup(other.buddyPopup),
          charListScrollerController(other.charListScrollerController),
          tutorialSubFungrelBtn(other.tutorialSubFungrelBtn) {}

    BuddyPopup* buddyPopup = nullptr;
    CharListScrollerController* charListScrollerController = nullptr;
    engine::GameObject* tutorialSubFungrelBtn = nullptr;

    proto::GameMode CurGameMode() const { return _curGameMode; }
    const std::optional<CharListScrollerData>& CurOpenedCharacterData() const { return _opened; }
    engine::ReactiveProperty<CharacterListMode>& CharListMode() { return _charListMode; }
    bool IsChangeMode() const { return _isChangeMode; }
    proto::CharacterCode ChangeSubCharacterCode() const { return _changeSubCharacterCode; }
    int ChangeSubCharacterCodeNoneSlotIndex() const { return _changeSubCharacterCodeNoneSlotIndex; }

    // One value for the whole program (one buddy screen at a time).
    static CharacterListMode CurCharListMode() { return s_curCharListMode; }
    static bool IsCharacterListEquipMode() { return tavor::IsCharacterListEquipMode(s_curCharListMode); }
    static bool IsCharacterListChangeMode() { return tavor::IsCharacterListChangeMode(s_curCharListMode); }
    static bool IsSubCharacterChangeMode() { return tavor::IsSubCharacterChangeMode(s_curCharListMode); }

    void OnStart(proto::GameMode mode);
    void SetGameMode(proto::GameMode mode);
    void SetFilterCharacterList(CharacterFilterTypes filter);
    void ResetCurrentCharacterListMode();
    void ResetChangeCharacterCode() { _changeSubCharacterCode = proto::CHARACTER_CODE_NONE; }
    void SetChangeCharacterCodeNoneSlotIndex(int index) { _changeSubCharacterCodeNoneSlotIndex = index; }
    void SetChangeSubCharacterCode(proto::CharacterCode code) { _changeSubCharacterCode = code; }
    // A tap on a list row.
    void SelectCharacterCard(const CharListScrollerData& row);
    // The use action of a doctor row not equipped: a click on the doctor card.
    void SetUseCharacerTarget(const CharListScrollerData& row);
    // Information for a row, or the start of a change for an equipped list row.
    void OpenPopupCharInfo(CharListScrollerData row);
    void ChangeCharacterCard(proto::CharacterCode from, proto::CharacterCode to);
    // NONE: the list's own mode.
    void RefreshCharacterList(proto::GameMode mode);
    void SetSorting();
    void OnValueChangedSortingType();
    void SelectCharacterSlot(CharacterListSlot* slot);
    void MoveScrollPositionToSubCharacter();
    // Tutorial hooks.
    CharacterListSlot* FindCharacterSlot(proto::CharacterCode code) const;
    void SetTutorialSubFungrelBtn(CharacterListSlot* slot);
    engine::GameObject* GetTutorialSubCharacterFungrelBtn() const { return tutorialSubFungrelBtn; }
    void SetScrollLockCharacterList(bool on);
    bool ScrollLocked() const { return _scrollLocked; }

    // Clears the program-wide mode (tests; a new screen starts at NONE).
    static void ResetForTests() { s_curCharListMode = CharacterListMode::NONE; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnListModeChanged(CharacterListMode mode);
    BuddyCharacterSlot* Slots() const;

    static inline CharacterListMode s_curCharListMode = CharacterListMode::NONE;

    engine::ReactiveProperty<CharacterListMode> _charListMode{CharacterListMode::NONE};
    engine::Subscription _modeWatch;
    bool _onInit = false;
    bool _isChangeMode = true;
    bool _scrollLocked = false;
    proto::GameMode _curGameMode = proto::GAME_MODE_SINGLE;
    std::optional<CharListScrollerData> _opened;
    proto::CharacterCode _changeSubCharacterCode = proto::CHARACTER_CODE_NONE;
    int _changeSubCharacterCodeNoneSlotIndex = -1;
};

class BuddyCharacterSlot : public MonoBehaviourUI {
public:
    BuddyCharacterSlot() = default;
    BuddyCharacterSlot(const BuddyCharacterSlot& other)
        : MonoBehaviourUI(other),
          buddyPopup(other.buddyPopup),
          equipSlotRectTransform(other.equipSlotRectTransform),
          efMainCharacterChange(other.efMainCharacterChange),
          efSubCharacterChange(other.efSubCharacterChange),
          efCharacterUnequip(other.efCharacterUnequip),
          efCharacterListDimBG(other.efCharacterListDimBG),
          equipMainCard(other.equipMainCard),
          equipSubCard(other.equipSubCard) {}

    BuddyPopup* buddyPopup = nullptr;
    engine::RectTransform* equipSlotRectTransform = nullptr;
    // Effect templates; an instance is made under the panel on first use.
    engine::GameObject* efMainCharacterChange = nullptr;
    engine::GameObject* efSubCharacterChange = nullptr;
    engine::GameObject* efCharacterUnequip = nullptr;
    engine::GameObject* efCharacterListDimBG = nullptr;
    std::vector<PuxGameCharacterCard*> equipMainCard;  // entry 0: slot 0
    std::vector<PuxGameCharacterCard*> equipSubCard;   // entry i: slot i + 1

    void SetSlot(proto::GameMode mode);
    // A tap on an equip card (regularCard) or a pick from the list (slot -1).
    void SelectEquipCard(bool isMain, proto::CharacterCode characterCode, bool regularCard, int slot);
    void SendEquippedCharacter(proto::GameMode mode, int slotIdx, proto::CharacterCode code);

    void InitEffect();
    void ShowChangeEffect(engine::Transform& parent, bool isMain);
    void ShowUnequipEffect(engine::Transform& parent);
    void SetEnableDimBG(bool on);
    void StopShakeAll();
    void FocusOffAll();
    void ShakeMainCards();
    void ShakeSubCards();
    void SelecedMainCardsFocusing();
    void SelecedSubCardsFocusing(proto::CharacterCode code, int slotIndex);

    // The particle instances (none before InitEffect made them).
    engine::GameObject* MainChangeEffect() const { return _effects[0]; }
    engine::GameObject* SubChangeEffect() const { return _effects[1]; }
    engine::GameObject* UnequipEffect() const { return _effects[2]; }

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ApplyPick(bool isMain, proto::CharacterCode tapped);
    void FillCard(PuxGameCharacterCard& card, bool isMain, proto::CharacterCode code, int index, proto::GameMode mode);
    void ShowEffect(int which, engine::Transform& parent);

    std::array<engine::GameObject*, 3> _effects{};
};

}  // namespace tavor
