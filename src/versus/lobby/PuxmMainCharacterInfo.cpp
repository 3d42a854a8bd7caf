/*
 * Draws the versus team from the player's equipment and turns taps on it into popups and unequip
 * requests. SetCharacterInfo is the full redraw: slot 0 is the doctor, and slot n after it belongs
 * to card n - 1. A tap on a character reads its slot afresh and opens the character info with
 * callbacks that lead to the buddy screen or to the server request. An unequip changes the local
 * equipment only when the server has agreed, and _unequipping keeps it to one request per slot at
 * a time.
 */
#include "versus/lobby/PuxmMainCharacterInfo.h"

#include "app/player/GlobalMyInfo.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Debug.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "versus/lobby/AttackLineIcon.h"

namespace tavor {

namespace {

constexpr proto::GameMode kMulti = proto::GAME_MODE_MULTI;

// Codes outside both ranges count as neither: 36 would open the character info with isMain false
// and lead to the buddy screen unscrolled.
bool IsDoctor(proto::CharacterCode code) { return code >= 1 && code <= 35; }
bool IsAssistant(proto::CharacterCode code) { return code >= 1000 && code <= 1057; }

}  // namespace

void PuxmMainCharacterInfo::Start() {
    if (engine::Button* doctor = btnSelectMainCharacter.Get()) {
        _doctorTap = doctor->onClick.Subscribe([this] { OpenPopupCharInfo(proto::SLOT_TYPE_1); });
    }
    // SetCharacterInfo may return without drawing, so the cards are made inactive first.
    for (const auto& card : subCharacterCard) {
        if (PuxGameCharacterCard* c = card.Get()) c->InactiveCharacter();
    }
    SetCharacterInfo();
}

void PuxmMainCharacterInfo::OnDestroy() {
    *_alive = false;
    _doctorTap.Dispose();
}

proto::CharacterCode PuxmMainCharacterInfo::Equipped(proto::CharacterSlotType slot) const {
    const GlobalMyInfo* me = Me();
    const CharacterEquip* equip = me != nullptr ? me->GetAllCharacter(kMulti) : nullptr;
    // NONE stands for no player data, no equipment and a slot out of range alike, so callers need
    // only one test.
    if (equip == nullptr || slot < 0 || slot >= static_cast<int>(equip->code.size())) return proto::CHARACTER_CODE_NONE;
    return equip->code[static_cast<std::size_t>(slot)].Value();
}

void PuxmMainCharacterInfo::SetCharacterInfo() {
    const GlobalMyInfo* me = Me();
    const CharacterEquip* equip = me != nullptr ? me->GetAllCharacter(kMulti) : nullptr;
    // Me() is null without services, so from here on _services can be used unchecked.
    if (equip == nullptr) return;
    bool empty = true;
    for (const auto& code : equip->code) empty = empty && code.Value() == proto::CHARACTER_CODE_NONE;
    if (empty) return;
    if (_services->popups.IsPopupOpen(CharInfoPopupName) || _services->popups.IsPopupOpen(ScoutPopupName)) return;
    const proto::CharacterCode doctor = equip->code[0].Value();
    if (_services->showDoctor) _services->showDoctor(doctor);
    ShowAttackLineIcon(_services->master, doctor, sprBomb, imgBomb.Get());
    if (engine::Text* grade = textGrade.Get()) grade->text = std::to_string(me->GetCharacterRank(doctor));
    for (std::size_t i = 0; i < subCharacterCard.size(); ++i) {
        PuxGameCharacterCard* card = subCharacterCard[i].Get();
        if (card == nullptr) continue;
        const auto slot = static_cast<proto::CharacterSlotType>(i + 1);
        // The two cards read code[1] and code[2], so the equipment must hold three slots.
        const proto::CharacterCode code = equip->code[i + 1].Value();
        const GlobalMyInfo::CharacterData::Info* info =
            code != proto::CHARACTER_CODE_NONE ? me->GetCharacterInfo(code) : nullptr;
        // A code with no entry in the player data is drawn as an empty slot too.
        if (info == nullptr) {
            SetEmptyCard(i);
            continue;
        }
        // The tap keeps the slot, not the code, so it opens whoever is equipped at that time.
        card->SetCharacterCard(&info->data, false, kMulti, [this, slot] { OpenPopupCharInfo(slot); }, true);
        card->Equip(true, false);
        card->InactiveName();
    }
}

void PuxmMainCharacterInfo::SetEmptyCard(std::size_t index) {
    PuxGameCharacterCard* card = subCharacterCard[index].Get();
    if (card == nullptr) return;
    card->SetEmptySlot(false, [this] {
        if (_services) _services->sounds.Effect(SOUND_COMMON::Click_1);
        OpenBuddy(true);
    });
    card->InactiveName();
}

void PuxmMainCharacterInfo::OpenPopupCharInfo(proto::CharacterSlotType slot) {
    const proto::CharacterCode code = Equipped(slot);
    if (code == proto::CHARACTER_CODE_NONE || !_services || !_services->openPopup || _services->me == nullptr) return;
    LobbyCharInfoArgs args;
    args.characterCode = code;
    // Without an entry for the code the popup opens with costume, rank and gauge at 0.
    if (const GlobalMyInfo::CharacterData::Info* info = _services->me->GetCharacterInfo(code)) {
        args.characterCostumeType = info->data.charactercostumetype();
        args.rank = info->data.rank();
        args.rankUpGauge = info->data.rankupgauge();
    }
    args.isMain = IsDoctor(code);
    const bool assistant = IsAssistant(code);
    // The popup may hold these callbacks longer than this object lives; the weak pointer expires
    // with the object, and this is not touched after that.
    args.UseSelect = [this, alive = std::weak_ptr<bool>(_alive), assistant] {
        if (!alive.expired()) OpenBuddy(assistant);
    };
    args.UnequipEvent = [this, alive = std::weak_ptr<bool>(_alive), slot] {
        if (!alive.expired()) OnButtonUnequipCharacter(slot);
    };
    _services->openPopup(CharInfoPopupName, args, [this, alive = std::weak_ptr<bool>(_alive), slot] {
        if (!alive.expired() && slot == proto::SLOT_TYPE_1 && _services->setDoctorSkin) _services->setDoctorSkin();
    });
    _services->sounds.Effect(SOUND_COMMON::Click_1);
}

void PuxmMainCharacterInfo::OnButtonUnequipCharacter(proto::CharacterSlotType slot) {
    if (slot != proto::SLOT_TYPE_2 && slot != proto::SLOT_TYPE_3) return;
    if (!_services || !_services->connection.IsConnected() || !_services->equipRequest) {
        // Offline the server would keep the assistant: the slot stays as it is.
        engine::Debug::LogWarning("versus lobby: unequip refused (offline)");
        return;
    }
    // Each slot has its own flag, set before sending in case the answer comes back within the
    // call. SLOT_TYPE_2 uses flag 1 and card 0.
    auto& pending = _unequipping[static_cast<std::size_t>(slot)];
    if (pending) return;
    pending = true;
    proto::EquipCharacterReq req;
    req.set_changecharactercode(proto::CHARACTER_CODE_NONE);
    req.set_characterslot(slot);
    req.set_gamemode(kMulti);
    _services->equipRequest(req, [this, alive = std::weak_ptr<bool>(_alive),
                                 slot](std::optional<proto::EquipCharacterRes> res) {
        if (alive.expired()) return;
        // Cleared before the result is looked at, so a refused unequip can be tried again.
        _unequipping[static_cast<std::size_t>(slot)] = false;
        if (!res || res->error() != proto::NONE) {
            // No answer at all is logged as 3, an answer with its own error number.
            engine::Debug::LogWarning("versus lobby: unequip refused (" +
                                      std::to_string(res ? static_cast<int>(res->error()) : 3) + ")");
            return;
        }
        if (GlobalMyInfo* me = Me()) {
            // Both copies of the slot are emptied together, so they agree once the server has
            // accepted.
            me->SetSlot(kMulti, slot, proto::CHARACTER_CODE_NONE);
            me->SetServerSlot(kMulti, slot, proto::CHARACTER_CODE_NONE);
        }
        SetEmptyCard(static_cast<std::size_t>(slot) - 1);
        engine::Debug::Log("versus lobby: unequipped slot " + std::to_string(static_cast<int>(slot)));
    });
}

void PuxmMainCharacterInfo::OpenBuddy(bool moveScrollSubCharacterArea) {
    if (_services && _services->popups.TopPopupName() == BuddyPopupName) return;
    auto open = [this, moveScrollSubCharacterArea] {
        if (_services && _services->openPopup) _services->openPopup(BuddyPopupName, LobbyBuddyArgs{moveScrollSubCharacterArea}, {});
    };
    if (_services && _services->contentCheck) {
        _services->contentCheck(std::move(open));
    } else {
        open();
    }
}

}  // namespace tavor
