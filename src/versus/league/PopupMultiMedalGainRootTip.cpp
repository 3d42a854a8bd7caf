#include "versus/league/PopupMultiMedalGainRootTip.h"

#include "assets/sound/SoundKeys.h"

namespace tavor {

// Its roles are all it needs.
void PopupMultiMedalGainRootTip::Services::DeclareRequired(RequiredHooks&) const {}

void PopupMultiMedalGainRootTip::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    imgMedal = Remap(map, imgMedal.Get());
}

void PopupMultiMedalGainRootTip::OnAwake() {
    if (imgMedal) imgMedal->gameObject().SetActive(false);
}

void PopupMultiMedalGainRootTip::OnShow(const PopupParam& param) {
    PopupBase::OnShow(param);
    if (_services) _services->sounds.Effect(SOUND_MAIN_PUXM::Gain_Doctor_Medal);
    if (!imgMedal) return;
    // The medal is a goods icon: no item code of its own.
    if (_services) {
        const auto none = static_cast<std::int32_t>(proto::ITEM_CODE_NONE);
        imgMedal->sprite = _services->items.Icon(none, proto::ITEM_TYPE_DOCTOR_MEDAL);
    }
    imgMedal->gameObject().SetActive(true);
}

}  // namespace tavor
