#pragma once
// The opponent's board drawn small beside the own board in a versus match.
//
// The widget keeps a cell model of the opponent's board (one BlockInfo per
// cell) and paints it into a texture of its own: cell (x, y) covers the
// pixels from (x * blockSizeX, y * blockSizeY), pixel row 0 being the
// picture's lower edge. It never runs the rules; every change comes from
// outside as whole cells. Callers repaint in batches: any number of SetBlock
// and BreakBlock calls (which write pixels only), then one ApplyTexture (the
// upload, which also reports the opponent's lowest occupied line).
//
// Cell pictures come from the sprite store (per block type and colour, per
// hit points, status overlays); each is blockSizeX x blockSizeY pixels. A
// picture without pixels counts as missing: the model changes, the old
// pixels stay. An overlay is laid over the cell picture pixel by pixel:
// rgb = clamp01(image * (1 - overlay.a) + overlay * overlay.a) and
// alpha = clamp01(image.a + overlay.a).
//
// Doors (set by the owner before the widget starts): the sprite store
// (required), the lowest-line report after each upload, the two new-line
// effects and the attack-line colours (optional: without them nothing is
// reported or shown, and the colour is white).
//
// Threading: main thread only. No call calls back into its caller except
// through the lowest-line door inside ApplyTexture. The disconnected
// marker's hide timer is a task of this component on scaled game time and
// ends with it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/repeated_field.h>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "assets/resources/ColorResource.h"
#include "assets/resources/SpriteResource.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Math.h"
#include "engine/animation/TweenComponents.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/RequiredHooks.h"
#include "foundation/containers/Point.h"
#include "rules/map/MapInfo.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class PuxEffectManager;

using StatusInfoList = google::protobuf::RepeatedPtrField<proto::BlockStatusInfo>;

// One cell of the mini-board.
struct MiniMapBlock {
    proto::BlockInfo blockInfo;
    Point point;
};

struct MiniMapDoors {
    // The cell pictures; required.
    const SpriteResource* sprites = nullptr;
    // The enemy-condition marker's SetCondition, given the lowest line after
    // each upload.
    std::function<void(int)> reportLowestLine;
    // PuxEffectManager::ShowBlockDownEffect and ShowBlockDownGuideEffect.
    std::function<void(engine::Vector3 position, float scale, engine::Color lineColor)> showBlockDownEffect;
    std::function<void(engine::Vector3 position, float scale, bool isWin)> showBlockDownGuideEffect;
    // ColorResource::GetMultiAttackLineColor.
    std::function<engine::Color(MultiAttackLine line)> multiAttackLineColor;

    void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("sprites", sprites); }
};

// The effect doors over an effect manager (kept by handle: a destroyed
// manager shows nothing).
void BindMiniMapEffects(MiniMapDoors& doors, PuxEffectManager* effects);
// The colour door over a colour resource (kept by handle).
void BindMiniMapColors(MiniMapDoors& doors, ColorResource* colors);

class PuxmGameBoardMiniMap final : public engine::Component, public HookOwner {
public:
    // Reward types of the attack skills shown on the mini-map.
    static constexpr std::int32_t kMAttackPillLock = 3004;
    static constexpr std::int32_t kMAttackPillSpeed = 3005;
    static constexpr std::int32_t kMAttackPillSpawn = 3009;
    static constexpr std::int32_t kMPeerRegenLine = 3025;
    // How long the disconnected marker stays after the last show (seconds).
    static constexpr double kDisconnectShowSeconds = 2.0;

    // ---- Scene fields ----
    int blockSizeX = 12;
    int blockSizeY = 12;
    engine::Ref<engine::Image> imageMiniMap;
    engine::Ref<engine::RectTransform> rectTransformForBlock;
    // The grid frame under the picture; the heads-up display shakes it.
    engine::Ref<engine::GameObject> enemyGrid;
    engine::Ref<engine::GameObject> minimapWarnigEffect;
    engine::Ref<engine::Image> imgLockSkill;
    engine::Ref<engine::Image> imgCapsuleSpeedUpSkill;
    engine::Ref<engine::TweenScale> tsMinimap;
    engine::Ref<engine::GameObject> efConditionMinimap;
    engine::Ref<engine::Animator> animPinch;
    engine::Ref<engine::GameObject> disconnectEnemy;
    engine::Ref<engine::GameObject> efGorvathSkill;

    PuxmGameBoardMiniMap() = default;
    // Copies (the template) take the scene fields, none of the runtime state.
    PuxmGameBoardMiniMap(const PuxmGameBoardMiniMap& other);

    void SetDoors(MiniMapDoors doors) { _doors = std::move(doors); }
    const MiniMapDoors& doors() const { return _doors; }
    std::string HookOwnerName() const override { return "PuxmGameBoardMiniMap"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _doors.DeclareRequired(hooks); }

    // Reads the cell pictures of the sprite store (also run when the widget
    // starts); enables the picture, stops the pulse, hides the soon-win
    // effect and the disconnected marker.
    void InitImageCaches();

    // At field start: hides the picture.
    void OnStart();
    // (Re)builds model and texture from the map's start layout. Without a
    // map nothing changes.
    void OnGameReady(std::shared_ptr<const MapInfo> mapData);

    // Write and paint one cell (no upload). Outside the board: ignored.
    void SetBlock(Point pos, proto::BlockType blockType, const StatusInfoList& statusInfoList,
                  proto::ColorType color1, proto::ColorType color2, std::int32_t hp);
    // The same, keeping the cell's stored colours and hit points.
    void SetBlock(Point pos, proto::BlockType blockType, const StatusInfoList& blockStatusInfo);
    // One broken cell of the opponent (no upload). A status entry of value 1
    // or less that the break uses up is set to None in `blockStatusInfo`.
    void BreakBlock(std::int32_t uid, Point pos, proto::BlockType type, StatusInfoList& blockStatusInfo,
                    proto::ColorType color, std::int32_t hp);
    // Shifts every non-wall cell down by `moveLine` lines, then uploads;
    // nothing for moveLine < 1.
    void MoveDownBlocks(int moveLine);
    // Pushes the new lines in (their posY are set in the list), uploads and,
    // unless automatic, shows one arrival effect per line.
    void OnGameNewLineSig(google::protobuf::RepeatedPtrField<proto::BlockInfo>& newBlockInfo, bool isAutoRegen);
    void OnGameNewLineGuideSig(bool isWin);
    // Uploads the texture to the picture and reports the lowest line.
    // Nothing before the first OnGameReady.
    void ApplyTexture();

    // Lowest y of any occupied cell (walls count), -1 when none.
    int FindLowermostLine() const;
    // Highest y that is not a regen wall (height - 1 when none).
    int FindHigherLine() const;
    // The one helper rectangle, moved over cell (x, y); use it at once.
    engine::RectTransform* GetRectTransformOfBlock(int x, int y);

    // ---- Attack skills, condition and disconnection ----
    void SkillApplyMiniMap(const proto::SkillBaseData& skillData);
    // `timed`: the skill lasts (it is remembered until its end).
    void SkillApplyMiniMap(std::int32_t rewardType, bool timed);
    void SkillEndMiniMap(const proto::SkillBaseData& skillData) { SkillEndMiniMap(skillData.rewardtype()); }
    void SkillEndMiniMap(std::int32_t rewardType);
    void SetSkillApply(bool isShow, std::int32_t rewardType);
    const std::vector<std::int32_t>& ListApplySkill() const { return _listApplySkill; }
    void SetCondition(bool isSoonWin);
    void ShowDisconnectEnemy(bool isShow);

    // ---- Reading ----
    int GetMapWidth() const { return mapWidth; }
    int GetMapHeight() const { return mapHeight; }
    const MiniMapBlock* BlockAt(int x, int y) const;
    const engine::Texture& texture() const { return m_textureMiniMap; }
    int ImageWidth() const { return imageWidth; }
    int ImageHeight() const { return imageHeight; }
    const std::shared_ptr<const MapInfo>& MapData() const { return mapData; }
    // The model as text: one line per row from height - 1 down to 0, cells
    // separated by one space, each "<blockType>:<colorType1>:<hp>" with the
    // enum values as integers, "." for an empty cell (type None). Lines end
    // with "\n". Empty before OnGameReady.
    std::string CellText() const;

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    using Pixels = std::vector<engine::Color32>;

    bool Inside(int x, int y) const { return x >= 0 && x < mapWidth && y >= 0 && y < mapHeight; }
    MiniMapBlock& Cell(int x, int y) { return miniBlocks[static_cast<std::size_t>(x * mapHeight + y)]; }
    const MiniMapBlock& Cell(int x, int y) const { return miniBlocks[static_cast<std::size_t>(x * mapHeight + y)]; }
    // The world position of cell (x, y)'s centre on the picture.
    engine::Vector3 BlockWorldPosition(int x, int y) const;
    // Paints the stored cell (x, y).
    void PaintCell(int x, int y);
    void WriteBlockPixels(int x, int y, const Pixels& block);
    const Pixels* CellPixels(proto::BlockType type, proto::ColorType color, std::int32_t hp);
    static void CopyStatuses(const StatusInfoList& from, StatusInfoList& to);
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
    template <class T>
    static void SetShown(const engine::Ref<T>& component, bool shown) {
        if (T* c = component.Get()) c->gameObject().SetActive(shown);
    }
    engine::Task CoDisconnectCheck();

    MiniMapDoors _doors;

    // ---- Model and texture ----
    std::vector<MiniMapBlock> miniBlocks;  // [x * height + y]
    int mapWidth = 0;
    int mapHeight = 0;
    engine::Texture m_textureMiniMap;
    engine::Sprite _spriteMiniMap;
    int imageWidth = 0;
    int imageHeight = 0;
    std::shared_ptr<const MapInfo> mapData;

    // ---- Picture caches ----
    std::map<proto::BlockType, std::map<proto::ColorType, engine::Texture>> _blockTypeTextureTextures;
    std::map<proto::BlockType, std::map<proto::ColorType, Pixels>> _blockTypeTexturePixels;
    std::map<proto::BlockStatus, Pixels> _blockStatusTexturePixels;
    std::map<proto::BlockType, std::vector<engine::Texture>> _blockTypeTexture_ByHP;
    // Pixels of the HP pictures (empty for an absent one).
    std::map<proto::BlockType, std::vector<Pixels>> _blockTypePixels_ByHP;
    // Scratch for one cell's pixels, kept so a steady frame allocates nothing.
    Pixels _blockBuffer;
    Pixels _clearBlock;

    std::vector<std::int32_t> _listApplySkill;
    engine::TaskHandle _coDisconnectCheck;
};

}  // namespace tavor
