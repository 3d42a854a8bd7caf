/*
 * Fills a character card from a record or a code: frame, portrait, name, rank gauge, lock and
 * badge, and passes its taps on. Each fill first hides all of these and then turns on what the new
 * character needs, so nothing from the last one shows through. CharacterCode and the flags set
 * early in SetCharacterCard are read by the later steps, and CharacterCode also tells late
 * portrait answers whether they still belong to the card. Player data, rank rows and pictures are
 * reached through the callbacks in `_doors`, and an empty one leaves its part of the card blank or
 * locked.
 */
#include "skills/characters/PuxGameCharacterCard.h"

#include <algorithm>
#include <utility>

#include "Result.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/resources/CharacterAssetNames.h"
#include "assets/resources/SpriteResource.h"
#include "assets/text/TextService.h"
#include "engine/Engine.h"
#include "foundation/logging/ErrorReport.h"

namespace tavor {

namespace {

// Positions in the sprite and colour lists of the card's selectors, which must hold the main look
// first and the sub look second.
constexpr int kMainIndex = 0;
constexpr int kSubIndex = 1;

// Codes 1 to 35 count as main characters; 36 and above are treated as subs.
bool IsDoctor(proto::CharacterCode code) { return code >= 1 && code <= 35; }


}  // namespace

// The callbacks keep references to `player` and `master`, so both stores must outlive every card
// that uses these doors. isChangeMode is not filled here.
PuxGameCharacterCard::Doors PuxGameCharacterCard::FromStores(const GlobalMyInfo& player, const GlobalMaster& master,
                                                             SpriteResource* sprites) {
    Doors doors;
    doors.characterInfo = [&player](proto::CharacterCode code) -> std::optional<Record> {
        const auto* info = player.GetCharacterInfo(code);
        if (!info) return std::nullopt;
        // The data and the costume list are put in a Record of their own, so the caller does not
        // hold a pointer into the store.
        return Record{info->data, info->costumList};
    };
    doors.rankUpGauge = [&master](proto::CharacterCode code, std::int32_t rank) -> std::optional<std::int32_t> {
        const auto* row = master.GetRankUpData(code, rank);
        if (!row) return std::nullopt;
        return row->gauge();
    };
    // Without a sprite resource requestPicture stays empty, and RequestPortrait then leaves the
    // portrait hidden.
    if (sprites) {
        engine::Ref<SpriteResource> ref(sprites);
        doors.requestPicture = [ref](int kind, proto::CharacterCode code, SpriteCallback done) {
            SpriteResource* resource = ref.Get();
            // The resource may be destroyed after the doors were made. The callback is still
            // answered, with an empty sprite, so the asker is not left waiting.
            if (!resource) {
                done({});
                return;
            }
            switch (kind) {
            case TYPE_THUMBNAIL_DISABLE: resource->GetCharacterDisableThumbnail(code, std::move(done)); break;
            case TYPE_THUMBNAIL_CHARACTER: resource->GetCharacterThumbnail(code, std::move(done)); break;
            default: resource->GetProfileThumbnailIcon(code, std::move(done)); break;
            }
        };
    }
    return doors;
}

void PuxGameCharacterCard::Start() {
    // This resets the slot role, so SetEquipSlotCard has to be called after Start; an earlier call
    // would be undone.
    _isEquipSlot = false;
    _isMainSlot = false;
    // The handler captures `this` bare, which is why the subscription is tied to the card's
    // lifetime.
    if (btnCard) btnCard->onClick.Subscribe([this] { OnClick_Card(); }).AddTo(lifetime());
}

// Points the copy's references at the copied parts. A new component reference needs its own line
// here, or the copy would go on driving the part of the card it was copied from.
void PuxGameCharacterCard::OnCopied(const engine::CopyMap& map) {
    aniShaking = Remap(map, aniShaking);
    btnCard = Remap(map, btnCard);
    emptyObj = Remap(map, emptyObj);
    efFocusObj = Remap(map, efFocusObj);
    efCancelObj = Remap(map, efCancelObj);
    basicCardObj = Remap(map, basicCardObj);
    disableCardObj = Remap(map, disableCardObj);
    equipCardObj = Remap(map, equipCardObj);
    imgBasicFrame = Remap(map, imgBasicFrame);
    imgPatternFrame = Remap(map, imgPatternFrame);
    imgDisableFrame = Remap(map, imgDisableFrame);
    txtBasicName = Remap(map, txtBasicName);
    txtEquipMainCharacterName = Remap(map, txtEquipMainCharacterName);
    txtEquipSubCharacterName = Remap(map, txtEquipSubCharacterName);
    imgCharacterPortrait = Remap(map, imgCharacterPortrait);
    lockObj = Remap(map, lockObj);
    imgMainRankFrame = Remap(map, imgMainRankFrame);
    txtMainRankLevel = Remap(map, txtMainRankLevel);
    rankGaugeObj = Remap(map, rankGaugeObj);
    imgRankGaugeColor = Remap(map, imgRankGaugeColor);
    imgRankGauge = Remap(map, imgRankGauge);
    txtRankGauge = Remap(map, txtRankGauge);
    costumeBedge = Remap(map, costumeBedge);
}

void PuxGameCharacterCard::LateUpdate() {
    if (!_isChangeModeShaking) return;
    // Cleared first, so one fill in change mode starts the shake once and not every frame.
    _isChangeModeShaking = false;
    Shake(true, 0);
}

void PuxGameCharacterCard::SetActive(const engine::Ref<ImageSelector>& selector, bool active) {
    // The test comes first because taking gameObject() dereferences the selector.
    if (selector) SetObjectActive(&selector->gameObject(), active);
}

// Without the check every character counts as owned. With it, the character needs a record of rank
// 1 or more: a missing record, a rank of 0 or an unset door all mean locked.
bool PuxGameCharacterCard::Owned(proto::CharacterCode code) const {
    if (!_isHaveCheck) return true;
    if (!_doors.characterInfo) return false;
    const auto record = _doors.characterInfo(code);
    return record && record->data.rank() > 0;
}

// `data` is read only during the call and is not kept, so it may point at a local of the caller.
void PuxGameCharacterCard::SetCharacterCard(const proto::CharacterData* data, bool drop, proto::GameMode mode,
                                            std::function<void()> onCallBack, bool isHaveCheck) {
    (void)drop;
    (void)mode;
    _isEmptySlot = false;
    _isHaveCheck = isHaveCheck;
    InactiveCharacter();
    InactiveDefaultFrame();
    InactiveEquippedFrame();
    InactiveName();
    InactiveRank();
    SetVisibleEmptyFrame(false);
    SetVisibleBadge(false);
    // In change mode the shake is left to LateUpdate; otherwise a shake still running from the
    // last fill is stopped now.
    if (_doors.isChangeMode && _doors.isChangeMode()) {
        _isChangeModeShaking = true;
    } else {
        _isChangeModeShaking = false;
        Shake(false, 0);
    }
    // Without data the card stays as cleared above, with not even the empty frame showing.
    if (!data) return;

    const proto::CharacterCode code = data->charactercode();
    _isMainCharacter = IsDoctor(code);
    // Has to be set before the steps below: SetCharacterIcon, Equip and the portrait answers read
    // this member and not the local `code`.
    CharacterCode = code;
    if (code == proto::CHARACTER_CODE_NONE) {
        SetVisibleEmptyFrame(true);
        _onCallBack = std::move(onCallBack);
        return;
    }
    // An equip slot takes one kind only. Code 36 in the main slot, or code 35 in a sub slot, is
    // reported and the card stays blank.
    if (_isEquipSlot) {
        if (_isMainSlot && !_isMainCharacter) {
            ErrorReport::Send(proto::UNKNOWN,
                              "PuxGameChracterCard.SetCharacterCard, Trying to install a Sub Character in the Main "
                              "Character Slot.");
            return;
        }
        if (!_isMainSlot && _isMainCharacter) {
            ErrorReport::Send(proto::UNKNOWN,
                              "PuxGameChracterCard.SetCharacterCard, Trying to install a Main Character in the Sub "
                              "Character Slot.");
            return;
        }
    }

    const int nameSize = txtBasicName ? txtBasicName->fontSize : 14;
    const std::string member = CharacterMemberName(code);
    auto texts = TextService();
    // The label's own font size goes into the rich text. Without a text service the code's member
    // name is shown in place of the translated one.
    SetCharacterName(texts ? texts->GetRichText(TEXT_FILE_CHARACTER_LIST, member, nameSize) : member);
    SetCharacterIcon(proto::GAME_MODE_NONE, _isMainCharacter);
    const bool owned = Owned(code);
    // Whether the card is locked comes from Owned, while the rank and gauge shown come from
    // `data`, so a caller can show values other than the player's own.
    SetCharacterRank(owned, data->rank(), data->rankupgauge(), _isMainCharacter, code);
    // The badge asks the player's record, not `data`, and ignores isHaveCheck: it needs a main
    // character with the rare costume and a rank above 0.
    if (_isMainCharacter && _doors.characterInfo) {
        const auto record = _doors.characterInfo(code);
        const bool rare = record && std::find(record->costumList.begin(), record->costumList.end(),
                                              proto::COSTUME_TYPE_RARE) != record->costumList.end();
        if (rare && record->data.rank() > 0) SetVisibleBadge(true);
    }
    _onCallBack = std::move(onCallBack);
}

void PuxGameCharacterCard::SetCharacterCard(proto::CharacterCode code, bool drop, proto::GameMode mode,
                                            std::function<void(proto::CharacterCode)> onCallBack, bool isHaveCheck) {
    std::optional<Record> record;
    if (_doors.characterInfo) record = _doors.characterInfo(code);
    if (!record) {
        SetCharacterCard(nullptr, drop, mode, nullptr, isHaveCheck);
        return;
    }
    const proto::CharacterCode recorded = record->data.charactercode();
    std::function<void()> tap;
    // An empty callback must stay empty. Wrapped in a lambda it would pass the test in
    // OnClick_Card and throw when called. The tap reports the code from the record, not the one
    // asked for.
    if (onCallBack) tap = [onCallBack = std::move(onCallBack), recorded] { onCallBack(recorded); };
    SetCharacterCard(&record->data, drop, mode, std::move(tap), isHaveCheck);
}

void PuxGameCharacterCard::SetEmptySlot(bool isMain, std::function<void()> onEmpty) {
    (void)isMain;
    // From here taps go to `_onEmpty`, until the next SetCharacterCard clears the flag.
    _isEmptySlot = true;
    InactiveCharacter();
    InactiveDefaultFrame();
    InactiveEquippedFrame();
    InactiveName();
    InactiveRank();
    SetVisibleEmptyFrame(true);
    SetVisibleBadge(false);
    _onEmpty = std::move(onEmpty);
}

void PuxGameCharacterCard::SetEquipSlotCard(bool isMainSlot) {
    _isEquipSlot = true;
    _isMainSlot = isMainSlot;
}

void PuxGameCharacterCard::Equip(bool equip, bool isMain) {
    // The frame is turned off before the code is tested, so a card holding no character cannot
    // keep an equipped look.
    SetObjectActive(equipCardObj, false);
    if (CharacterCode == proto::CHARACTER_CODE_NONE) return;
    SetObjectActive(equipCardObj, equip);
    // Only the label of the given kind is switched. The other one is expected to be hidden
    // already, as InactiveName does at each fill.
    if (isMain) {
        if (txtEquipMainCharacterName) SetObjectActive(&txtEquipMainCharacterName->gameObject(), equip);
    } else if (txtEquipSubCharacterName) {
        SetObjectActive(&txtEquipSubCharacterName->gameObject(), equip);
    }
}

void PuxGameCharacterCard::Shake(bool on, int pattern) {
    if (!aniShaking) return;
    if (!on) {
        aniShaking->Stop();
        return;
    }
    // A clip that is still playing, the select one included, is left to run, so repeated calls do
    // not restart the shake from its first frame.
    if (aniShaking->isPlaying()) return;
    aniShaking->Play(pattern != 0 ? ANIMATIONNAME_SHAKING02 : ANIMATIONNAME_SHAKING01);
}

void PuxGameCharacterCard::Select() {
    if (aniShaking) aniShaking->Play(ANIMATIONNAME_SELECT);
}

void PuxGameCharacterCard::SetFocuseEffect(bool on) { SetObjectActive(efFocusObj, on); }
void PuxGameCharacterCard::SetCancelEffect(bool on) { SetObjectActive(efCancelObj, on); }

void PuxGameCharacterCard::SetCharacterName(const std::string& name) {
    // All three labels get the text, whichever is visible, so the basic and equipped looks can be
    // switched without setting the name again.
    for (const auto* text : {&txtBasicName, &txtEquipMainCharacterName, &txtEquipSubCharacterName}) {
        if (*text) (*text)->text = name;
    }
}

void PuxGameCharacterCard::SetVisibleEmptyFrame(bool visible) { SetObjectActive(emptyObj, visible); }
void PuxGameCharacterCard::SetVisibleBadge(bool visible) { SetObjectActive(costumeBedge, visible); }

// The lock is the opposite of the rank: hiding the rank this way shows the lock. InactiveRank is
// the one that hides both.
void PuxGameCharacterCard::SetVisibleRank(bool visible, bool isMain) {
    SetObjectActive(lockObj, !visible);
    SetActive(imgMainRankFrame, visible);
    if (visible && imgMainRankFrame) imgMainRankFrame->SelectSprite(isMain ? kMainIndex : kSubIndex);
    SetObjectActive(rankGaugeObj, visible);
}

void PuxGameCharacterCard::SetCharacterRank(bool visible, std::int32_t rank, std::int32_t gauge, bool isMain,
                                            proto::CharacterCode code) {
    SetVisibleRank(visible, isMain);
    if (!visible) return;
    if (txtMainRankLevel) txtMainRankLevel->text = std::to_string(rank);
    if (imgRankGaugeColor) imgRankGaugeColor->SelectColor(isMain ? kMainIndex : kSubIndex);

    std::optional<std::int32_t> rowGauge;
    // The row for the current rank gives the amount to reach. Without a row the text stays empty
    // and the fill 0.
    if (_doors.rankUpGauge) rowGauge = _doors.rankUpGauge(code, rank);
    std::string text;
    float fill = 0.0f;
    // With a gauge of 30 and a row of 120 the text is "30/120" and the fill 0.25. The casts
    // matter, as integer division would give 0 until the gauge is full.
    if (rowGauge) {
        text = std::to_string(gauge) + "/" + std::to_string(*rowGauge);
        // A row without a gauge would divide by zero; it shows an empty gauge.
        fill = *rowGauge > 0 ? static_cast<float>(gauge) / static_cast<float>(*rowGauge) : 0.0f;
        // Rank 5 is shown as the highest: its text replaces the count and the bar is full whatever
        // the gauge holds.
        if (rank == 5) {
            auto texts = TextService();
            const int size = txtRankGauge ? txtRankGauge->fontSize : 14;
            text = texts ? texts->GetRichText(TEXT_FILE_SCOUT, TEXT_KEY_SCOUT_RANK_MAX, size) : TEXT_KEY_SCOUT_RANK_MAX;
            fill = 1.0f;
        }
    }
    if (txtRankGauge) txtRankGauge->text = text;
    if (imgRankGauge) imgRankGauge->SetFillAmount(fill);
}

// Chooses one of three looks: disabled for a character not owned, equipped when isRegular is set,
// basic otherwise. InactiveDefaultFrame and InactiveEquippedFrame must have run first, because the
// looks not chosen are not turned off here.
void PuxGameCharacterCard::SetCharacterIcon(proto::GameMode mode, bool isMain) {
    (void)mode;
    const int index = isMain ? kMainIndex : kSubIndex;
    if (_isHaveCheck && !Owned(CharacterCode)) {
        SetObjectActive(disableCardObj, true);
        SetActive(imgDisableFrame, true);
        if (imgDisableFrame) imgDisableFrame->SelectSprite(index);
        if (txtBasicName) SetObjectActive(&txtBasicName->gameObject(), true);
        RequestPortrait(CharacterCode, TYPE_THUMBNAIL_DISABLE);
        return;
    }
    if (isRegular) {
        Equip(true, _isMainCharacter);
    } else {
        SetObjectActive(basicCardObj, true);
        SetActive(imgBasicFrame, true);
        if (imgBasicFrame) imgBasicFrame->SelectSprite(index);
        SetActive(imgPatternFrame, true);
        if (imgPatternFrame) imgPatternFrame->SelectSprite(index);
        // The names were hidden with the old look; the normal look shows its own.
        if (txtBasicName) SetObjectActive(&txtBasicName->gameObject(), true);
    }
    RequestPortrait(CharacterCode, isMain ? TYPE_THUMBNAIL_CHARACTER : TYPE_THUMBNAIL_PROFILE);
}

void PuxGameCharacterCard::ShowPortrait(const engine::Sprite& sprite) {
    if (!imgCharacterPortrait) return;
    imgCharacterPortrait->sprite = sprite;
    SetObjectActive(&imgCharacterPortrait->gameObject(), true);
}

// The answer may come during this call or much later, so it goes through a Ref to the card. Until
// a picture arrives the portrait stays hidden, as InactiveCharacter left it.
void PuxGameCharacterCard::RequestPortrait(proto::CharacterCode code, int kind) {
    if (!_doors.requestPicture) return;
    engine::Ref<PuxGameCharacterCard> self(this);
    _doors.requestPicture(kind, code, [self, code, kind](engine::Sprite sprite) {
        PuxGameCharacterCard* card = self.Get();
        if (!card) return;
        // A later fill may have changed the code while the answer was on its way.
        if (card->CharacterCode != code) return;
        if (sprite) {
            card->ShowPortrait(sprite);
            return;
        }
        // An empty sprite starts the retry. The task runs on the engine's runner and not as a task
        // of this card, so it has to check for itself that the card still exists.
        engine::Engine::Instance().tasks().Start(card->SetThumnailIcon(card->imgCharacterPortrait, code, kind));
    });
}

engine::Task PuxGameCharacterCard::SetThumnailIcon(engine::Ref<engine::Image> image, proto::CharacterCode code,
                                                   int kind) {
    // After a wait `this` may be gone, so the loop reaches the card only through this Ref, read
    // again on every round.
    engine::Ref<PuxGameCharacterCard> self(this);
    int tries = 0;
    // Two rounds at most: failures take `tries` from 0 to 1 to 2, and a picture sets it to 2 at
    // once. Each round ends with a wait of one fixed step, the last one too.
    while (tries <= 1) {
        PuxGameCharacterCard* card = self.Get();
        // A card filled with another character since keeps its new portrait.
        if (!card || !card->_doors.requestPicture || card->CharacterCode != code) co_return;
        // Shared with the callback, so an answer that comes after this round has ended still
        // writes to live memory.
        auto answered = std::make_shared<std::optional<engine::Sprite>>();
        card->_doors.requestPicture(kind, code, [answered](engine::Sprite sprite) { *answered = std::move(sprite); });
        if (answered->has_value() && **answered) {
            // The image is a separate object and may be destroyed while the card lives on.
            if (image) {
                image->sprite = **answered;
                SetObjectActive(&image->gameObject(), true);
            }
            tries = 2;
        } else {
            ++tries;
        }
        co_await engine::WaitForSeconds(engine::Engine::Instance().time().fixedDeltaTime());
    }
}

void PuxGameCharacterCard::InactiveCharacter() {
    if (imgCharacterPortrait) SetObjectActive(&imgCharacterPortrait->gameObject(), false);
}

void PuxGameCharacterCard::InactiveDefaultFrame() {
    SetObjectActive(basicCardObj, false);
    SetObjectActive(disableCardObj, false);
    SetActive(imgBasicFrame, false);
    SetActive(imgPatternFrame, false);
    SetActive(imgDisableFrame, false);
}

void PuxGameCharacterCard::InactiveEquippedFrame() { SetObjectActive(equipCardObj, false); }

void PuxGameCharacterCard::InactiveName() {
    for (const auto* text : {&txtBasicName, &txtEquipMainCharacterName, &txtEquipSubCharacterName}) {
        if (*text) SetObjectActive(&(*text)->gameObject(), false);
    }
}

void PuxGameCharacterCard::InactiveRank() {
    SetActive(imgMainRankFrame, false);
    SetObjectActive(rankGaugeObj, false);
    // The lock goes too, so a cleared card looks neither owned nor locked until SetVisibleRank
    // decides.
    SetObjectActive(lockObj, false);
}

void PuxGameCharacterCard::OnClick_Card() {
    // The empty flag wins: a character callback left from an earlier fill is not called while the
    // slot is empty, even when `_onEmpty` is unset.
    if (_isEmptySlot) {
        if (_onEmpty) _onEmpty();
        return;
    }
    if (_onCallBack) _onCallBack();
}

}  // namespace tavor
