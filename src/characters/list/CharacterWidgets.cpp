/*
 * Fills three small character widgets with what the caller gives them: a render texture on a raw
 * image, a type mark with lit level marks, and a thumbnail cell. A copied widget runs the base
 * step in OnCopied first and then remaps its own object pointers. A new object pointer field needs
 * its own line there, or the copy keeps pointing at the source's object.
 */
#include "characters/list/CharacterWidgets.h"

namespace tavor {

void CharacterTextureSetter::Start() {
    auto* image = gameObject().GetComponent<engine::RawImage>();
    const PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
    if (image != nullptr && manager != nullptr) image->texture = manager->GetModelRenderTexture(modelControllerType);
}

void CharacterLevelInfo::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    typeMark = Remap(map, typeMark);
    for (auto& level : levelObj) level = Remap(map, level);
}

void CharacterLevelInfo::SetData(bool isMain, std::int32_t rank, std::int32_t rankUpGauge) {
    _isMain = isMain;
    _rank = rank;
    if (typeMark) {
        if (rank < 1) {
            typeMark->sprite = isMain ? mainDisableMark : subDisableMark;
        } else {
            typeMark->sprite = isMain ? mainMark : subMark;
        }
    }
    if (rank == 1) {
        if (!levelObj.empty()) SetObjectActive(levelObj.front(), true);
        return;
    }
    // Rank 3 lights two marks with an empty gauge and three with a filled one. The comparison
    // below is signed because rank 0 can give a limit of -1, which as an unsigned number would
    // light the whole row.
    const std::int32_t limit = rankUpGauge > 0 ? rank : rank - 1;
    for (std::size_t i = 0; i < levelObj.size(); ++i) {
        SetObjectActive(levelObj[i], static_cast<std::int32_t>(i) < limit);
    }
}

void CharacterSlot::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    imagePanel = Remap(map, imagePanel);
    imageMark = Remap(map, imageMark);
    character = Remap(map, character);
    change = Remap(map, change);
}

void CharacterSlot::SetButton(bool interactable) {
    if (change) change->interactable = interactable;
}

void CharacterSlot::SetType(proto::CharacterCode code) {
    if (imagePanel) imagePanel->sprite = mainPanel;
    if (imageMark) imageMark->sprite = mainMark;
    if (character == nullptr) return;
    if (code == proto::CHARACTER_CODE_NONE) {
        character->gameObject().SetActive(false);
        return;
    }
    character->gameObject().SetActive(true);
    if (!thumbnail) return;
    const engine::Ref<engine::Image> target(character);
    // The picture may arrive after the image is gone, so the callback holds a Ref and tests it.
    thumbnail(code, [target](engine::Sprite sprite) {
        if (engine::Image* image = target.Get()) image->sprite = std::move(sprite);
    });
}

}  // namespace tavor
