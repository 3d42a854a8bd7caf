/*
 * Runs the equip flow of a screen with a scrolling character list and a panel of three equip
 * cards. A tap on a row or card either opens the information popup or sets a list mode, and the
 * mode subscription then filters the list and shakes, focuses or dims the cards. While a mode
 * other than NONE is active, the next tap goes to ApplyPick, which plans the swap, ends the mode,
 * sends the slot change and redraws the card and the list. The two classes reach each other
 * through buddyPopup, and the current mode is mirrored in a static that the cards read. Data a
 * mode depends on, such as the opened row or the sub code to change, has to be stored before the
 * mode is set, because the mode handler and the next pick read it.
 */
#include "characters/buddy/BuddyCharacterList.h"

#include <algorithm>
#include <utility>

#include "assets/sound/SoundKeys.h"
#include "characters/buddy/BuddyPopup.h"
#include "characters/info/PopupCharInfo.h"
#include "engine/Engine.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/ui/Canvas.h"
#include "ui/popup/PopupManager.h"
#include "ui/screen/ResizeSafeArea.h"

namespace tavor {

namespace {

// The empty slot. It also serves as the "from" or "to" of a change that fills or clears a slot.
constexpr proto::CharacterCode kNone = proto::CHARACTER_CODE_NONE;
// Passed to SelecedSubCardsFocusing to mean every sub card instead of one character; the search by
// code is skipped for it.
constexpr proto::CharacterCode kSubMax = static_cast<proto::CharacterCode>(1058);

const BuddyServices& ListServices() { return BuddyServices::Get(); }

// Null when the hook is not installed, so callers check the result before reading player data.
GlobalMyInfo* BuddyMyInfo() { return ListServices().myInfo ? ListServices().myInfo() : nullptr; }

void PlayEffectSound(const std::string& key, SOUND_DATA_TYPE type = SOUND_DATA_TYPE::Effect,
                     SOUND_PLAY_TYPE play = SOUND_PLAY_TYPE::Once) {
    ListServices().sounds.Play(key, type, play);
}

// Stops by sound type, not by key, so it ends the looping shake sound without knowing which cards
// started it.
void StopEffectLoop() {
    ListServices().sounds.Stop(SOUND_DATA_TYPE::EffectLoop);
}

void PlayShakeSound() {
    PlayEffectSound(SoundKeyText(SOUND_BUDDY::CharacterList_Costume_SubSlot_Notice01), SOUND_DATA_TYPE::EffectLoop,
                    SOUND_PLAY_TYPE::Loop);
}

// The codes equipped in a game mode: entry 0 is the main slot, entries 1 and 2 the sub slots.
// Without player data or an entry for the mode, the three read as empty instead of failing.
std::array<proto::CharacterCode, 3> SlotsOf(proto::GameMode mode) {
    std::array<proto::CharacterCode, 3> slots{kNone, kNone, kNone};
    if (const GlobalMyInfo* my = BuddyMyInfo()) {
        if (const auto* equip = my->GetAllCharacter(mode)) {
            for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = equip->code[i].Value();
        }
    }
    return slots;
}

// Reads the costume from the player data at the time of the call; a character the player data does
// not know gives COSTUME_TYPE_NONE.
proto::CharacterCostumeType CostumeOf(proto::CharacterCode code) {
    const GlobalMyInfo* my = BuddyMyInfo();
    const auto* info = my ? my->GetCharacterInfo(code) : nullptr;
    return info ? info->data.charactercostumetype() : proto::COSTUME_TYPE_NONE;
}

// The cards shake while a change runs.
PuxGameCharacterCard::Doors CardDoors() {
    PuxGameCharacterCard::Doors doors;
    if (ListServices().list.cardDoors) doors = ListServices().list.cardDoors();
    // Assigned after the hook's doors are copied in, so this test replaces one supplied by the
    // hook. It reads the static mode and therefore needs no pointer to a list.
    doors.isChangeMode = [] { return BuddyCharacterList::IsCharacterListChangeMode(); };
    return doors;
}

}  // namespace

// ---- BuddyCharacterList ----

void BuddyCharacterList::Awake() {
    // The static outlives a single screen, so it is cleared before the subscription to keep an
    // earlier screen's mode from reaching the new cards.
    s_curCharListMode = CharacterListMode::NONE;
    _modeWatch = _charListMode.Subscribe([this](const CharacterListMode& mode) { OnListModeChanged(mode); });
}

void BuddyCharacterList::OnDestroy() {
    // The watch goes first, so that no mode change can reach this object or write the static again
    // during teardown.
    _modeWatch.Dispose();
    s_curCharListMode = CharacterListMode::NONE;
    MonoBehaviourUI::OnDestroy();
}

void BuddyCharacterList::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    buddyPopup = Remap(map, buddyPopup);
    charListScrollerController = Remap(map, charListScrollerController);
    tutorialSubFungrelBtn = Remap(map, tutorialSubFungrelBtn);
}

// Looked up through the popup on each call; null while either link is unset, which callers treat
// as "no panel".
BuddyCharacterSlot* BuddyCharacterList::Slots() const { return buddyPopup ? buddyPopup->characterSlot : nullptr; }

// Turns a mode into what the player sees: LookOf picks the filter, the dimming and the card
// effects, and this method applies them to the list and the panel.
void BuddyCharacterList::OnListModeChanged(CharacterListMode mode) {
    // Read before the static is overwritten, since it still holds the previous mode here; the
    // scroll decision at the end needs it.
    const bool wasSubMode = tavor::IsSubCharacterChangeMode(s_curCharListMode);
    s_curCharListMode = mode;
    _isChangeMode = mode == CharacterListMode::NONE;
    // The first notification only records the mode. Filtering and card effects start with the
    // second one.
    if (!_onInit) {
        _onInit = true;
        return;
    }
    const ListModeLook look = LookOf(mode);
    SetFilterCharacterList(look.filter);
    BuddyCharacterSlot* slots = Slots();
    if (slots) {
        slots->SetEnableDimBG(look.dim);
        using Cards = ListModeLook::EquipCards;
        switch (look.equipCards) {
            case Cards::ShakeMain: slots->ShakeMainCards(); break;
            case Cards::FocusMain: slots->SelecedMainCardsFocusing(); break;
            case Cards::FocusAndShakeSub:
                // The slot index is -1 because no single slot is meant; together with kSubMax this
                // focuses every sub card.
                slots->SelecedSubCardsFocusing(kSubMax, -1);
                slots->ShakeSubCards();
                break;
            case Cards::FocusSub:
                slots->SelecedSubCardsFocusing(_changeSubCharacterCode, _changeSubCharacterCodeNoneSlotIndex);
                break;
            case Cards::StopAll:
                slots->StopShakeAll();
                slots->FocusOffAll();
                break;
        }
    }
    if (look.shakeList && charListScrollerController) charListScrollerController->ShakeCardsInView();
    // Leaving a sub change returns the list to the sub characters. This comes last because the
    // filter step above runs the list's Init, and the position has to be set on the rebuilt list.
    if ((mode == CharacterListMode::NONE || mode == CharacterListMode::UNEQUIP_SUB_CHARACTER) && wasSubMode) {
        MoveScrollPositionToSubCharacter();
    }
}

// Connects the scroller to this screen. The mode is reset even without a scroller; the services
// and callbacks are in place before the game mode and filter make the scroller build its rows.
void BuddyCharacterList::OnStart(proto::GameMode mode) {
    _curGameMode = mode;
    _charListMode.SetValue(CharacterListMode::NONE);
    if (charListScrollerController == nullptr) return;
    charListScrollerController->gameObject().SetActive(true);
    CharListServices services = ListServices().list;
    // The player data and shake sound are only filled in where the shared services leave them
    // empty, while cardDoors is replaced in every case so that the cards follow this list's mode.
    if (!services.myInfo) services.myInfo = []() -> const GlobalMyInfo* { return BuddyMyInfo(); };
    if (!services.playShakeSound) services.playShakeSound = PlayShakeSound;
    services.cardDoors = CardDoors;
    charListScrollerController->SetServices(std::move(services));
    charListScrollerController->onSelectInfo = [this](const CharListScrollerData& row) { SelectCharacterCard(row); };
    charListScrollerController->onSelectUse = [this](const CharListScrollerData& row) { SetUseCharacerTarget(row); };
    charListScrollerController->SetGameMode(mode);
    SetFilterCharacterList(CharacterFilterTypes::ALL_CHARACTERS);
}

void BuddyCharacterList::SetGameMode(proto::GameMode mode) {
    _curGameMode = mode;
    _charListMode.SetValue(CharacterListMode::NONE);
    if (charListScrollerController) charListScrollerController->SetGameMode(mode);
    SetFilterCharacterList(CharacterFilterTypes::ALL_CHARACTERS);
}

// Init has to follow SetFilterType, as it rebuilds the rows with the new filter.
void BuddyCharacterList::SetFilterCharacterList(CharacterFilterTypes filter) {
    if (charListScrollerController == nullptr) return;
    charListScrollerController->SetFilterType(filter);
    charListScrollerController->Init();
}

void BuddyCharacterList::ResetCurrentCharacterListMode() {
    // Clearing the static first makes the mode handler see NONE as the previous mode, so a reset
    // does not count as leaving the mode that was running.
    s_curCharListMode = CharacterListMode::NONE;
    _charListMode.SetValue(CharacterListMode::NONE);
}

void BuddyCharacterList::SelectCharacterCard(const CharListScrollerData& row) {
    // With a mode running, the tapped row is the pick for that change and no information opens.
    // The slot is -1 because a list row belongs to no equip card.
    if (_charListMode.Value() != CharacterListMode::NONE) {
        if (BuddyCharacterSlot* slots = Slots()) slots->SelectEquipCard(row.isMain, row.characterCode, false, -1);
        return;
    }
    OpenPopupCharInfo(row);
}

// Acts on main rows that are not yet equipped, by clicking the main card as if the player had
// tapped it. Sub rows are ignored, since there are two sub slots to choose from.
void BuddyCharacterList::SetUseCharacerTarget(const CharListScrollerData& row) {
    if (!row.isMain || row.equipped) return;
    BuddyCharacterSlot* slots = Slots();
    if (slots && !slots->equipMainCard.empty() && slots->equipMainCard[0]) slots->equipMainCard[0]->OnClick_Card();
}

// Takes the row by value because the costume is refreshed in it before it is stored and handed to
// the popup.
void BuddyCharacterList::OpenPopupCharInfo(CharListScrollerData row) {
    PlayEffectSound(SoundKeyText(SOUND_COMMON::Click_1));
    row.characterCostumeType = CostumeOf(row.characterCode);
    // Kept for the whole change: ApplyPick later reads its code as the character the change
    // started from.
    _opened = row;
    // An equipped row tapped in the list starts its change at once. The same character tapped on
    // its equip card arrives with regularCard set and gets the popup instead.
    if (!row.regularCard && row.equipped) {
        if (row.isMain) {
            _charListMode.SetValue(CharacterListMode::CHANGE_MAIN_CHARACTER);
        } else {
            // Stored before the mode, because the mode handler passes this code on to focus the
            // matching sub card.
            _changeSubCharacterCode = row.characterCode;
            _charListMode.SetValue(CharacterListMode::CHANGE_SUB_CHARACTER);
        }
        return;
    }
    PopupManager* stack = ListServices().stack ? ListServices().stack() : PopupManager::Inst();
    if (stack == nullptr) return;
    PopupCharInfo::Args args;
    args.Data = row;
    args.GameMode = _curGameMode;
    args.CallByCharacterList = true;
    // The popup may outlive this list, so its callbacks hold a reference and look the list up
    // again when they run, doing nothing if it is gone.
    const engine::Ref<BuddyCharacterList> self(this);
    const proto::CharacterCode code = row.characterCode;
    if (row.isMain) {
        if (!row.equipped) {
            args.UseSelect = [self] {
                BuddyCharacterList* list = self.Get();
                if (list == nullptr) return;
                // The mode must be set before the click: SelectEquipCard sees a running mode and
                // applies the pick, where in NONE it would open information. There is one main
                // slot, so the player need not choose it.
                list->_charListMode.SetValue(CharacterListMode::USE_MAIN_CHARACTER);
                BuddyCharacterSlot* slots = list->Slots();
                if (slots && !slots->equipMainCard.empty() && slots->equipMainCard[0]) {
                    slots->equipMainCard[0]->OnClick_Card();
                }
            };
        } else {
            args.UseSelect = [self] {
                if (BuddyCharacterList* list = self.Get()) {
                    list->_charListMode.SetValue(CharacterListMode::CHANGE_MAIN_CHARACTER);
                }
            };
        }
    } else {
        if (!row.equipped) {
            args.UseSelect = [self] {
                if (BuddyCharacterList* list = self.Get()) {
                    // Only the mode is set here; the change waits until the player taps one of the
                    // sub cards.
                    list->_charListMode.SetValue(CharacterListMode::USE_SUB_CHARACTER);
                }
            };
        } else {
            args.UseSelect = [self, code] {
                if (BuddyCharacterList* list = self.Get()) {
                    list->_changeSubCharacterCode = code;
                    list->_charListMode.SetValue(CharacterListMode::CHANGE_SUB_CHARACTER);
                }
            };
        }
        args.UnequipEvent = [self] {
            BuddyCharacterList* list = self.Get();
            if (list == nullptr) return;
            // Unequipping is a pick of "no character": with the mode set, the call below goes
            // straight to ApplyPick with kNone and finishes without another tap.
            list->_charListMode.SetValue(CharacterListMode::UNEQUIP_SUB_CHARACTER);
            if (BuddyCharacterSlot* slots = list->Slots()) slots->SelectEquipCard(false, kNone, false, -1);
        };
    }
    stack->Open(PopupNameOf<PopupCharInfo>(), std::move(args),
                [self](PopupHandle&) {
                    // The stored row is a copy, so its costume is read again here in case it
                    // changed while the popup was open.
                    BuddyCharacterList* list = self.Get();
                    if (list && list->_opened) list->_opened->characterCostumeType = CostumeOf(list->_opened->characterCode);
                },
                true, POPUP_DEPTH::DEFAULT);
}

// Updates the equipped marks in the loaded rows. From 5 to 7 clears row 5 and marks row 7; a kNone
// on either side skips that half. With equal codes the row is cleared and then marked again, so it
// ends up equipped.
void BuddyCharacterList::ChangeCharacterCard(proto::CharacterCode from, proto::CharacterCode to) {
    if (charListScrollerController == nullptr) return;
    auto& data = const_cast<std::vector<CharListScrollerData>&>(charListScrollerController->Data());
    for (CharListScrollerData& row : data) {
        if (row.IsBlank()) continue;
        if (from != kNone && row.characterCode == from) row.equipped = false;
        if (to != kNone && row.characterCode == to) row.equipped = true;
    }
    charListScrollerController->RefreshView();
}

void BuddyCharacterList::RefreshCharacterList(proto::GameMode mode) {
    if (charListScrollerController == nullptr) return;
    // Reloads the rows from the player data, so a slot change has to be written before this call
    // to show up.
    charListScrollerController->RefreshAllData(mode == proto::GAME_MODE_NONE ? _curGameMode : mode);
    charListScrollerController->RefreshView();
}

void BuddyCharacterList::SetSorting() {
    if (charListScrollerController == nullptr) return;
    charListScrollerController->Sort();
    charListScrollerController->RefreshView();
}

void BuddyCharacterList::OnValueChangedSortingType() {
    SetSorting();
    PlayEffectSound(SoundKeyText(SOUND_COMMON::Click_1));
}

void BuddyCharacterList::SelectCharacterSlot(CharacterListSlot* slot) {
    if (charListScrollerController) charListScrollerController->SelectSlot(slot);
}

void BuddyCharacterList::MoveScrollPositionToSubCharacter() {
    if (charListScrollerController) charListScrollerController->MoveScrollPositionToSubCharacter();
}

CharacterListSlot* BuddyCharacterList::FindCharacterSlot(proto::CharacterCode code) const {
    return charListScrollerController ? charListScrollerController->FindSlot(code) : nullptr;
}

// Places the tutorial button exactly over a row's select button. It becomes a child of that
// button, so it follows the row when the list scrolls; a missing slot or button leaves it as it
// was.
void BuddyCharacterList::SetTutorialSubFungrelBtn(CharacterListSlot* slot) {
    if (slot == nullptr || tutorialSubFungrelBtn == nullptr || slot->selectBtn == nullptr) return;
    engine::Transform& button = slot->selectBtn->transform();
    tutorialSubFungrelBtn->transform().SetParent(&button);
    tutorialSubFungrelBtn->transform().SetAsLastSibling();
    tutorialSubFungrelBtn->transform().SetPosition(button.position());
    auto* from = button.gameObject().GetComponent<engine::RectTransform>();
    auto* to = tutorialSubFungrelBtn->GetComponent<engine::RectTransform>();
    if (from && to) to->sizeDelta = from->sizeDelta;
    tutorialSubFungrelBtn->SetActive(true);
}

void BuddyCharacterList::SetScrollLockCharacterList(bool on) {
    _scrollLocked = !on;
}

// ---- BuddyCharacterSlot ----

void BuddyCharacterSlot::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    buddyPopup = Remap(map, buddyPopup);
    equipSlotRectTransform = Remap(map, equipSlotRectTransform);
    efMainCharacterChange = Remap(map, efMainCharacterChange);
    efSubCharacterChange = Remap(map, efSubCharacterChange);
    efCharacterUnequip = Remap(map, efCharacterUnequip);
    efCharacterListDimBG = Remap(map, efCharacterListDimBG);
    for (auto& card : equipMainCard) card = Remap(map, card);
    for (auto& card : equipSubCard) card = Remap(map, card);
    // Effect instances belong to the panel that created them; the copy starts with none and
    // InitEffect makes its own.
    _effects = {};
}

void BuddyCharacterSlot::Start() {
    InitEffect();
    if (equipSlotRectTransform && ResizeSafeArea::IsNotchDevice()) {
        // The shift is subtracted from the current position, so it belongs in Start, which runs
        // once; repeating it would push the panel further down each time.
        const float down = ResizeSafeArea::HasLongNotchDevice() ? ResizeSafeArea::AdjustPaddingValue(18.0f) : 25.0f;
        equipSlotRectTransform->anchoredPosition.y -= down;
    }
}

// Creates the three effect instances on the first call and, on later calls, hides the existing
// ones and renews their order. Start and SetSlot both use it, so either may come first.
void BuddyCharacterSlot::InitEffect() {
    int order = 10;
    if (const PopupManager* stack = PopupManager::Inst()) order = stack->LastOrder() + 10;
    if (buddyPopup) {
        // The popup's own canvas takes precedence over the stack estimate. With a last order of 40
        // the stack gives 50, but a canvas at 50 gives 51, just above the popup.
        if (auto* canvas = buddyPopup->gameObject().GetComponent<engine::Canvas>()) order = canvas->sortingOrder + 1;
    }
    const std::array<engine::GameObject*, 3> templates{efMainCharacterChange, efSubCharacterChange, efCharacterUnequip};
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (_effects[i] == nullptr) {
            // Ends the loop at the first missing template, so the effects after it get no instance
            // in this call; the show methods do nothing for a null entry.
            if (templates[i] == nullptr) break;
            _effects[i] = engine::Engine::Instance().Instantiate(*templates[i], &transform());
            if (_effects[i] == nullptr) break;
        }
        _effects[i]->SetActive(false);
        for (auto* renderer : _effects[i]->GetComponentsInChildren<engine::ParticleSystemRenderer>(true)) {
            renderer->sortingOrder = order;
        }
    }
    SetEnableDimBG(false);
}

// There is one instance per effect, moved under the given transform and centred there. Showing it
// on a second card therefore takes it away from the first.
void BuddyCharacterSlot::ShowEffect(int which, engine::Transform& parent) {
    engine::GameObject* effect = _effects[static_cast<std::size_t>(which)];
    if (effect == nullptr) return;
    effect->transform().SetParent(&parent);
    effect->transform().localPosition = {};
    effect->SetActive(true);
    if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play();
}

void BuddyCharacterSlot::ShowChangeEffect(engine::Transform& parent, bool isMain) {
    // Checked here as well as in ShowEffect, so that the sound is not played without its effect.
    if (_effects[isMain ? 0 : 1] == nullptr) return;
    ShowEffect(isMain ? 0 : 1, parent);
    PlayEffectSound(SoundKeyText(SOUND_BUDDY::CharacterList_Costume_MainSlot_in01));
}

void BuddyCharacterSlot::ShowUnequipEffect(engine::Transform& parent) { ShowEffect(2, parent); }

void BuddyCharacterSlot::SetEnableDimBG(bool on) { SetObjectActive(efCharacterListDimBG, on); }

void BuddyCharacterSlot::StopShakeAll() {
    for (auto* card : equipMainCard) {
        if (card) card->Shake(false, 0);
    }
    for (auto* card : equipSubCard) {
        if (card) card->Shake(false, 0);
    }
    StopEffectLoop();
}

void BuddyCharacterSlot::FocusOffAll() {
    for (auto* card : equipMainCard) {
        if (card) card->SetFocuseEffect(false);
    }
    for (auto* card : equipSubCard) {
        if (card) card->SetFocuseEffect(false);
    }
}

void BuddyCharacterSlot::ShakeMainCards() {
    for (std::size_t i = 0; i < equipMainCard.size(); ++i) {
        // The second argument alternates 0, 1, 0 along the row, so neighbouring cards get
        // different shake variants.
        if (equipMainCard[i]) equipMainCard[i]->Shake(true, static_cast<int>(i % 2));
    }
    PlayShakeSound();
}

void BuddyCharacterSlot::ShakeSubCards() {
    for (std::size_t i = 0; i < equipSubCard.size(); ++i) {
        if (!equipSubCard[i]) continue;
        equipSubCard[i]->Shake(true, static_cast<int>(i % 2));
        equipSubCard[i]->SetFocuseEffect(true);
    }
    PlayShakeSound();
}

void BuddyCharacterSlot::SelecedMainCardsFocusing() {
    for (auto* card : equipMainCard) {
        if (card) card->SetFocuseEffect(true);
    }
}

// Tries three targets in order: the empty card at slotIndex, the first card showing the code, then
// every sub card. With kNone and index 1 it focuses the second card if that is empty.
void BuddyCharacterSlot::SelecedSubCardsFocusing(proto::CharacterCode code, int slotIndex) {
    // The index counts only for an empty pick. The list keeps its last index after a change, so a
    // real code must not be steered by it.
    if (slotIndex != -1 && code == kNone && slotIndex >= 0 && slotIndex < static_cast<int>(equipSubCard.size())) {
        PuxGameCharacterCard* card = equipSubCard[static_cast<std::size_t>(slotIndex)];
        if (card && card->CharacterCode == kNone) {
            card->SetFocuseEffect(true);
            return;
        }
    }
    if (code != kSubMax) {
        for (auto* card : equipSubCard) {
            if (card && card->CharacterCode == code) {
                card->SetFocuseEffect(true);
                return;
            }
        }
    }
    for (auto* card : equipSubCard) {
        if (card) card->SetFocuseEffect(true);
    }
}

void BuddyCharacterSlot::FillCard(PuxGameCharacterCard& card, bool isMain, proto::CharacterCode code, int index,
                                  proto::GameMode mode) {
    const engine::Ref<BuddyCharacterSlot> self(this);
    // Each card remembers its side and index, and the tap reports the character shown. The panel
    // is looked up again at tap time, so a card that outlives it does nothing.
    auto onTap = [self, isMain, index](proto::CharacterCode shown) {
        if (BuddyCharacterSlot* panel = self.Get()) panel->SelectEquipCard(isMain, shown, true, index);
    };
    if (code == kNone) {
        // The empty frame keeps the tap, which starts a change from none.
        proto::CharacterData empty;
        empty.set_charactercode(kNone);
        card.SetCharacterCard(&empty, false, mode, [onTap] { onTap(kNone); });
    } else {
        card.SetCharacterCard(code, false, mode, onTap);
    }
}

// Redraws the whole panel from the player data of one game mode. For slots {5, 1001, none} the
// main card shows 5, the first sub card 1001 and the second an empty frame.
void BuddyCharacterSlot::SetSlot(proto::GameMode mode) {
    StopEffectLoop();
    const std::array<proto::CharacterCode, 3> slots = SlotsOf(mode);
    for (auto* cards : {&equipMainCard, &equipSubCard}) {
        for (auto* card : *cards) {
            // The doors go in before the cards are filled below, so filling already works with
            // them.
            if (card) card->SetDoors(CardDoors());
        }
    }
    for (auto* card : equipMainCard) {
        if (!card) continue;
        card->SetEquipSlotCard(true);
        // Every card is hidden first; only those that get a slot below are shown again, so surplus
        // cards stay hidden.
        card->gameObject().SetActive(false);
    }
    for (auto* card : equipSubCard) {
        if (!card) continue;
        card->SetEquipSlotCard(false);
        card->gameObject().SetActive(false);
    }
    InitEffect();
    if (!equipMainCard.empty() && equipMainCard[0]) {
        PuxGameCharacterCard& card = *equipMainCard[0];
        FillCard(card, true, slots[0], 0, mode);
        card.Equip(true, true);
        card.Shake(false, 0);
        card.SetFocuseEffect(false);
        card.gameObject().SetActive(true);
    }
    // The limit of 2 keeps i + 1 inside the three slots, however many cards the panel holds.
    for (std::size_t i = 0; i < equipSubCard.size() && i < 2; ++i) {
        if (!equipSubCard[i]) continue;
        PuxGameCharacterCard& card = *equipSubCard[i];
        FillCard(card, false, slots[i + 1], static_cast<int>(i), mode);
        card.Equip(true, false);
        card.Shake(false, 0);
        card.SetFocuseEffect(false);
        card.gameObject().SetActive(true);
    }
}

// The meeting point of card taps and list picks. A running mode makes the tap a pick; otherwise a
// character opens its information and an empty card starts a change from none.
void BuddyCharacterSlot::SelectEquipCard(bool isMain, proto::CharacterCode characterCode, bool regularCard, int slot) {
    if (buddyPopup) buddyPopup->SelectSlot(nullptr);
    BuddyCharacterList* list = buddyPopup ? buddyPopup->characterList : nullptr;
    if (BuddyCharacterList::CurCharListMode() != CharacterListMode::NONE) {
        ApplyPick(isMain, characterCode);
        return;
    }
    if (list == nullptr) return;
    if (characterCode != kNone) {
        const GlobalMyInfo* my = BuddyMyInfo();
        const auto* info = my ? my->GetCharacterInfo(characterCode) : nullptr;
        // Reached for a character the player data does not hold, and also when there is no player
        // data, so my is non-null below.
        if (info == nullptr) return;
        CharListScrollerData row;
        row.characterCode = characterCode;
        row.characterCostumeType = info->data.charactercostumetype();
        row.equipped = my->IsEquippedCharacter(list->CurGameMode(), characterCode);
        // The side comes from the code, not from the isMain argument: 35 is a main character, 36
        // is not.
        row.isMain = characterCode < 36;
        row.rank = info->data.rank();
        row.rankUpGauge = info->data.rankupgauge();
        row.regularCard = regularCard;
        list->OpenPopupCharInfo(row);
        return;
    }
    if (isMain) {
        list->CharListMode().SetValue(CharacterListMode::CHANGE_MAIN_CHARACTER_FROM_NONE);
    } else {
        // Clears the code left from an earlier change and stores the tapped slot before the mode
        // is set, so the focus step picks this empty card and not the earlier character's.
        list->ResetChangeCharacterCode();
        list->SetChangeCharacterCodeNoneSlotIndex(slot);
        list->CharListMode().SetValue(CharacterListMode::CHANGE_SUB_CHARACTER_FROM_NONE);
    }
    PlayEffectSound(SoundKeyText(SOUND_COMMON::Click_1));
}

// Finishes a change: clears the card effects, plans the swap, ends the mode, sends the slot and
// updates the card and the list. The effects are cleared even when the plan leads to nothing.
void BuddyCharacterSlot::ApplyPick(bool isMain, proto::CharacterCode tapped) {
    BuddyCharacterList* list = buddyPopup ? buddyPopup->characterList : nullptr;
    for (auto* cards : {&equipMainCard, &equipSubCard}) {
        for (auto* card : *cards) {
            if (!card) continue;
            card->Shake(false, 0);
            card->SetFocuseEffect(false);
            card->SetCancelEffect(false);
        }
    }
    StopEffectLoop();
    if (list == nullptr) return;
    const proto::GameMode mode = list->CurGameMode();
    std::optional<proto::CharacterCode> opened;
    if (list->CurOpenedCharacterData()) opened = list->CurOpenedCharacterData()->characterCode;
    // Planned before the mode is reset and the slot is sent, because both the running mode and the
    // old slots are inputs to the plan.
    const PickPlan plan = PlanPick(list->CharListMode().Value(), opened, tapped, SlotsOf(mode));
    // Ends the mode even if the plan does not proceed, so a tap that changes nothing still closes
    // the change.
    list->CharListMode().SetValue(CharacterListMode::NONE);
    if (!plan.proceeds) return;
    if (plan.slot) SendEquippedCharacter(mode, *plan.slot, plan.to);
    list->ChangeCharacterCard(plan.from, plan.to);

    std::vector<PuxGameCharacterCard*>& side = isMain ? equipMainCard : equipSubCard;
    for (std::size_t i = 0; i < side.size(); ++i) {
        PuxGameCharacterCard* card = side[i];
        // The card is found by the character it still shows, so this comparison has to come before
        // FillCard. The loop ends after the first match and redraws one card.
        if (card == nullptr || card->CharacterCode != plan.from) continue;
        FillCard(*card, isMain, plan.to, static_cast<int>(i), mode);
        card->Equip(true, isMain);
        if (isMain) {
            // A main card filled from empty gets no effect. On the sub side a new character plays
            // the change effect, a cleared slot the unequip effect, and empty to empty nothing.
            if (plan.from != kNone) ShowChangeEffect(card->transform(), true);
        } else if (plan.to != kNone) {
            ShowChangeEffect(card->transform(), false);
        } else if (plan.from != kNone) {
            ShowUnequipEffect(card->transform());
        }
        break;
    }
    // Runs after the slot was written, so the reloaded rows carry the new equipped marks; sorting
    // follows because it depends on those rows.
    list->RefreshCharacterList(mode);
    list->SetSorting();
}

// slotIdx counts across both sides: 0 is the main card, and sub card i is i + 1. SendUlmeter
// follows the slot request and runs even when no changeSlot hook is installed.
void BuddyCharacterSlot::SendEquippedCharacter(proto::GameMode mode, int slotIdx, proto::CharacterCode code) {
    if (ListServices().changeSlot)
        ListServices().changeSlot(mode, static_cast<proto::CharacterSlotType>(slotIdx), code);
    if (buddyPopup) buddyPopup->SendUlmeter();
}

}  // namespace tavor
