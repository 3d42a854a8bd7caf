/*
 * Points a copied panel at its own canvas, raises that canvas one order per enable, and hides
 * without destroying it.
 */
#include "characters/info/PopupMultiChaInfo.h"

namespace tavor {

void PopupMultiChaInfo::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    canvas = Remap(map, canvas.Get());
}

void PopupMultiChaInfo::OnEnable() {
    if (canvas) canvas->sortingOrder += 1;
}

void PopupMultiChaInfo::OnExitButtonClicked() {
    PlayButtonSound();
    gameObject().SetActive(false);
}

}  // namespace tavor
