/*
 * Creates the opponent's mini-board widget with its child objects, then gives it the pictures,
 * colours and effects it draws with. BuildMiniMap fills the widget's fields first and passes the
 * doors last; the root overload of MiniMapDoorsOf finds the shared resources and leaves the
 * gathering to the other overload. SetMiniMapLowestLineReport has to come after the build, which
 * sets a fresh set of doors without a report.
 */
#include "client/versus/VersusMiniMapParts.h"

#include <utility>

#include "app/root/Global.h"
#include "app/root/GlobalResources.h"
#include "client/UiTemplateParts.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/animation/TweenComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "skills/effects/PuxEffectManager.h"

namespace tavor {

namespace {

using ui_parts::Child;

}  // namespace

MiniMapDoors MiniMapDoorsOf(const SpriteResource* sprites, ColorResource* colors, PuxEffectManager* effects) {
    MiniMapDoors doors;
    doors.sprites = sprites;
    if (colors) BindMiniMapColors(doors, colors);
    if (effects) BindMiniMapEffects(doors, effects);
    return doors;
}

// A null root, an empty holder or a holder without the component leaves that pointer null, and the
// door is then not bound. The effect manager does not come from the root, so it is still offered
// when the root is null.
MiniMapDoors MiniMapDoorsOf(const Global* root) {
    const SpriteResource* sprites = nullptr;
    ColorResource* colors = nullptr;
    if (root) {
        if (engine::GameObject* holder = root->Resources().sprite.Get()) sprites = holder->GetComponent<SpriteResource>();
        if (engine::GameObject* holder = root->Resources().color.Get()) colors = holder->GetComponent<ColorResource>();
    }
    return MiniMapDoorsOf(sprites, colors, PuxEffectManager::Inst());
}

PuxmGameBoardMiniMap* BuildMiniMap(engine::Transform* parent, const MiniMapLooks& looks, const Global* root) {
    engine::GameObject* top = engine::GameObject::Create(kMiniMapObject, parent);
    top->transform().localPosition = looks.position;
    auto* miniMap = top->AddComponent<PuxmGameBoardMiniMap>();
    miniMap->blockSizeX = looks.blockSizeX;
    miniMap->blockSizeY = looks.blockSizeY;

    engine::GameObject* grid = Child(*top, "EnemyGrid");
    miniMap->enemyGrid = grid;
    engine::GameObject* picture = Child(*top, "ImageMiniMap");
    // The size comes straight from the looks, 96 by 192 by default, and is not worked out from the
    // block sizes.
    picture->GetComponent<engine::RectTransform>()->sizeDelta = looks.size;
    miniMap->imageMiniMap = picture->AddComponent<engine::Image>();
    miniMap->tsMinimap = picture->AddComponent<engine::TweenScale>();
    miniMap->rectTransformForBlock = Child(*top, "RectTransformForBlock")->GetComponent<engine::RectTransform>();
    miniMap->minimapWarnigEffect = Child(*top, "MinimapWarningEffect", false);
    miniMap->imgLockSkill = Child(*top, "ImgLockSkill", false)->AddComponent<engine::Image>();
    miniMap->imgCapsuleSpeedUpSkill = Child(*top, "ImgCapsuleSpeedUpSkill", false)->AddComponent<engine::Image>();
    miniMap->efConditionMinimap = Child(*top, "EfConditionMinimap", false);
    miniMap->animPinch = Child(*top, "AnimPinch", false)->AddComponent<engine::Animator>();
    miniMap->disconnectEnemy = Child(*top, "DisconnectEnemy", false);
    miniMap->efGorvathSkill = Child(*top, "EfRegenLineSkill", false);

    miniMap->SetDoors(MiniMapDoorsOf(root));
    return miniMap;
}

// Works on a copy of the widget's current doors, so the sprites, colours and effects set by the
// build are kept and just the report changes.
void SetMiniMapLowestLineReport(PuxmGameBoardMiniMap& miniMap, std::function<void(int)> report) {
    MiniMapDoors doors = miniMap.doors();
    doors.reportLowestLine = std::move(report);
    miniMap.SetDoors(std::move(doors));
}

}  // namespace tavor
