/*
 * Turns the opponent's board changes into stored cells and then into texture pixels. SetBlock,
 * BreakBlock and MoveDownBlocks change the cell records; PaintCell picks cached pixels by type,
 * colour and hit points, lays the status overlay on them and hands them to WriteBlockPixels.
 * ApplyTexture then uploads the result and reports the lowest line. InitImageCaches has to run
 * with a sprite store before OnGameReady, or occupied cells find no pixels to paint. OnGameReady
 * sets the board size, the texture and the scratch buffers; until then the size is 0 and every
 * cell position counts as outside. The skill marks, the soon-win effect and the disconnected
 * marker only switch scene objects and do not touch the cells.
 */
#include "versus/game/board/PuxmGameBoardMiniMap.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/Transform.h"
#include "skills/effects/PuxEffectManager.h"

namespace tavor {

namespace {

constexpr engine::Color32 kClear{0, 0, 0, 0};

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
// Rounds to the nearest byte instead of cutting off: 0.5 becomes 128, not 127.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Mixes the colours by the overlay's alpha but adds the two alphas. Image red 200 under overlay
// red 0 with alpha 128 gives 100; a transparent image under that overlay gets alpha 128.
engine::Color32 Blend(engine::Color32 image, engine::Color32 overlay) {
    const float a = overlay.a / 255.0f;
    const auto channel = [a](std::uint8_t i, std::uint8_t o) { return ToByte(i / 255.0f * (1.0f - a) + o / 255.0f * a); };
    return {channel(image.r, overlay.r), channel(image.g, overlay.g), channel(image.b, overlay.b),
            ToByte(image.a / 255.0f + a)};
}

// The pixels of a picture; empty without readable pixels (a missing picture).
std::vector<engine::Color32> PixelsOf(const engine::Texture& texture) {
    const auto px = texture.GetPixels();
    // Copies the pixels out, so the caches own them and hold no view into the texture.
    return {px.begin(), px.end()};
}

// Walks the descriptor by index because enum numbers may have gaps. Callers must spell out Enum,
// since it cannot be deduced from a lambda.
template <class Enum, class Descriptor>
void ForEachValue(const Descriptor* descriptor, const std::function<void(Enum)>& visit) {
    for (int i = 0; i < descriptor->value_count(); ++i) visit(static_cast<Enum>(descriptor->value(i)->number()));
}

bool IsWall(const MiniMapBlock& block) { return block.blockInfo.blocktype() == proto::BLOCK_TYPE_GIMMICK_WALL; }

}  // namespace

void BindMiniMapEffects(MiniMapDoors& doors, PuxEffectManager* effects) {
    engine::Ref<PuxEffectManager> ref(effects);
    doors.showBlockDownEffect = [ref](engine::Vector3 position, float scale, engine::Color color) {
        if (PuxEffectManager* e = ref.Get()) e->ShowBlockDownEffect(position, scale, color);
    };
    doors.showBlockDownGuideEffect = [ref](engine::Vector3 position, float scale, bool isWin) {
        if (PuxEffectManager* e = ref.Get()) e->ShowBlockDownGuideEffect(position, scale, isWin);
    };
}

void BindMiniMapColors(MiniMapDoors& doors, ColorResource* colors) {
    engine::Ref<ColorResource> ref(colors);
    doors.multiAttackLineColor = [ref](MultiAttackLine line) {
        const ColorResource* c = ref.Get();
        // A destroyed resource answers white, the same colour OnGameNewLineSig takes when the door
        // is not set.
        return c ? c->GetMultiAttackLineColor(line) : engine::Color::white();
    };
}

// The copied handles still name the source's objects until OnCopied remaps them. The doors are not
// copied, so a copy needs its own SetDoors call.
PuxmGameBoardMiniMap::PuxmGameBoardMiniMap(const PuxmGameBoardMiniMap& other)
    : Component(other),
      HookOwner(other),
      blockSizeX(other.blockSizeX),
      blockSizeY(other.blockSizeY),
      imageMiniMap(other.imageMiniMap),
      rectTransformForBlock(other.rectTransformForBlock),
      enemyGrid(other.enemyGrid),
      minimapWarnigEffect(other.minimapWarnigEffect),
      imgLockSkill(other.imgLockSkill),
      imgCapsuleSpeedUpSkill(other.imgCapsuleSpeedUpSkill),
      tsMinimap(other.tsMinimap),
      efConditionMinimap(other.efConditionMinimap),
      animPinch(other.animPinch),
      disconnectEnemy(other.disconnectEnemy),
      efGorvathSkill(other.efGorvathSkill) {}

// Each scene handle taken by the copy constructor has to be remapped here too. One left out would
// make the copy drive the source widget's object, so a new scene handle needs a line in both
// places.
void PuxmGameBoardMiniMap::OnCopied(const engine::CopyMap& map) {
    imageMiniMap = Remap(map, imageMiniMap);
    rectTransformForBlock = Remap(map, rectTransformForBlock);
    enemyGrid = Remap(map, enemyGrid);
    minimapWarnigEffect = Remap(map, minimapWarnigEffect);
    imgLockSkill = Remap(map, imgLockSkill);
    imgCapsuleSpeedUpSkill = Remap(map, imgCapsuleSpeedUpSkill);
    tsMinimap = Remap(map, tsMinimap);
    efConditionMinimap = Remap(map, efConditionMinimap);
    animPinch = Remap(map, animPinch);
    disconnectEnemy = Remap(map, disconnectEnemy);
    efGorvathSkill = Remap(map, efGorvathSkill);
}

void PuxmGameBoardMiniMap::Start() { InitImageCaches(); }

// ---- Picture caches ----

void PuxmGameBoardMiniMap::InitImageCaches() {
    if (engine::Image* image = imageMiniMap.Get()) image->SetEnabled(true);
    if (engine::TweenScale* pulse = tsMinimap.Get()) pulse->SetEnabled(false);
    SetShown(efConditionMinimap, false);
    // Clearing first means a second run keeps no picture of an earlier store. Without a sprite
    // store the caches stay empty.
    _blockTypeTextureTextures.clear();
    _blockTypeTexturePixels.clear();
    _blockStatusTexturePixels.clear();
    _blockTypeTexture_ByHP.clear();
    _blockTypePixels_ByHP.clear();
    if (const SpriteResource* sprites = _doors.sprites) {
        ForEachValue<proto::BlockType>(proto::BlockType_descriptor(), [&](proto::BlockType type) {
            std::vector<engine::Texture> hp = sprites->GetMiniBlockHpTexture(type);
            auto& hpPixels = _blockTypePixels_ByHP[type];
            // A picture without pixels still gets an empty entry, so that index hp - 1 keeps
            // matching the hit points.
            for (const engine::Texture& t : hp) hpPixels.push_back(PixelsOf(t));
            _blockTypeTexture_ByHP[type] = std::move(hp);
            ForEachValue<proto::ColorType>(proto::ColorType_descriptor(), [&](proto::ColorType color) {
                engine::Texture t = sprites->GetMiniColorBlock(type, color);
                // A colour without a picture gets no entry, which is how CellPixels later
                // recognises it as missing.
                if (!t) return;
                if (t.hasPixels() && !t.GetPixels().empty()) _blockTypeTexturePixels[type][color] = PixelsOf(t);
                _blockTypeTextureTextures[type][color] = std::move(t);
            });
        });
        ForEachValue<proto::BlockStatus>(proto::BlockStatus_descriptor(), [&](proto::BlockStatus status) {
            const engine::Texture t = sprites->GetMiniBlockStatus(status);
            // A status without pixels gets no entry either; PaintCell then draws the cell without
            // an overlay.
            if (t && !t.GetPixels().empty()) _blockStatusTexturePixels[status] = PixelsOf(t);
        });
    }
    ShowDisconnectEnemy(false);
}

// ---- Building ----

void PuxmGameBoardMiniMap::OnStart() {
    if (engine::Image* image = imageMiniMap.Get()) image->SetEnabled(false);
}

void PuxmGameBoardMiniMap::OnGameReady(std::shared_ptr<const MapInfo> map) {
    if (!map) return;
    mapData = std::move(map);
    _listApplySkill.clear();
    engine::Image* image = imageMiniMap.Get();
    if (image) image->SetEnabled(true);
    SetShown(animPinch, false);
    SetShown(minimapWarnigEffect, false);
    SetShown(imgLockSkill, false);
    SetShown(imgCapsuleSpeedUpSkill, false);
    m_textureMiniMap = {};
    _spriteMiniMap = {};

    // A scene value of 0 or less becomes 1, which keeps the pixel counts below positive before
    // they are cast to an unsigned size.
    blockSizeX = std::max(blockSizeX, 1);
    blockSizeY = std::max(blockSizeY, 1);
    mapWidth = std::clamp(mapData->width, 0, MapInfo::MaxBoardSide);
    mapHeight = std::clamp(mapData->height, 0, MapInfo::MaxBoardSide);
    imageWidth = blockSizeX * mapWidth;
    imageHeight = blockSizeY * mapHeight;
    m_textureMiniMap = engine::Texture::CreateWithPixels("MiniMap", imageWidth, imageHeight, kClear);
    m_textureMiniMap.SetFilterMode(engine::FilterMode::Point);
    _spriteMiniMap = engine::Sprite::Create("MiniMap", m_textureMiniMap, {}, {0.5f, 0.5f}, 100.0f);
    if (engine::RectTransform* rect = image ? image->GetComponent<engine::RectTransform>() : nullptr;
        rect && imageWidth > 0 && imageHeight > 0) {
        // The on-screen size the scene laid out stays, also across rebuilds.
        engine::Transform& t = rect->transform();
        // The size on screen is sizeDelta times scale. With a width of 144 at scale 1 and an 84
        // pixel image, sizeDelta becomes 84 and the scale 144 / 84, about 1.71. The next rebuild
        // multiplies them back to 144, so the picture does not drift.
        float shownWidth = rect->sizeDelta.x * t.localScale.x;
        float shownHeight = rect->sizeDelta.y * t.localScale.y;
        // Written as a negated comparison so that NaN also falls back to the image's own pixel
        // size.
        if (!(shownWidth > 0.0f) || !(shownHeight > 0.0f)) {
            shownWidth = static_cast<float>(imageWidth);
            shownHeight = static_cast<float>(imageHeight);
        }
        rect->sizeDelta = {static_cast<float>(imageWidth), static_cast<float>(imageHeight)};
        t.localScale = {shownWidth / static_cast<float>(imageWidth), shownHeight / static_cast<float>(imageHeight), 0.0f};
    }
    const std::size_t cellPixels = static_cast<std::size_t>(blockSizeX) * static_cast<std::size_t>(blockSizeY);
    // Both buffers hold exactly one cell and must be sized before the loop below, because
    // PaintCell fills as many pixels as _blockBuffer has.
    _blockBuffer.assign(cellPixels, kClear);
    _clearBlock.assign(cellPixels, kClear);

    // Replaces every record, so nothing of an earlier map remains. The order is column by column,
    // as Cell expects: with height 12, cell (2, 3) is entry 27.
    miniBlocks.assign(static_cast<std::size_t>(mapWidth) * static_cast<std::size_t>(mapHeight), MiniMapBlock());
    for (int x = 0; x < mapWidth; ++x) {
        for (int y = 0; y < mapHeight; ++y) {
            MiniMapBlock& cell = Cell(x, y);
            proto::BlockInfo& info = cell.blockInfo;
            info.set_uid(y + x * mapWidth);
            info.set_posx(x);
            info.set_posy(y);
            if (const auto start = mapData->GetStartMap(x, y)) {
                info.set_blocktype(start->blockType);
                info.set_colortype1(start->colorType1);
                info.set_colortype2(start->colorType2);
                info.set_hp(start->hp);
                if (start->statusInfoList) {
                    // The order of the list matters: PaintCell and BreakBlock both look at the
                    // last entry.
                    for (const MapInfo::BlockStatusInfo& s : *start->statusInfoList) *info.add_statusinfolist() = s.ToProto();
                }
            }
            cell.point = Point(x, y);
            PaintCell(x, y);
        }
    }
    m_textureMiniMap.SetWrapMode(engine::TextureWrapMode::Clamp);
    ApplyTexture();
}

// ---- Cells ----

void PuxmGameBoardMiniMap::CopyStatuses(const StatusInfoList& from, StatusInfoList& to) {
    if (&from == &to) return;
    // Element by element, so the list's kept elements are reused.
    while (to.size() > from.size()) to.RemoveLast();
    for (int i = 0; i < from.size(); ++i) {
        proto::BlockStatusInfo* entry = i < to.size() ? to.Mutable(i) : to.Add();
        // Status and value are the only fields carried over.
        entry->set_status(from.Get(i).status());
        entry->set_value(from.Get(i).value());
    }
}

void PuxmGameBoardMiniMap::SetBlock(Point pos, proto::BlockType blockType, const StatusInfoList& statusInfoList,
                                    proto::ColorType color1, proto::ColorType color2, std::int32_t hp) {
    if (!Inside(pos.x, pos.y)) return;
    proto::BlockInfo& info = Cell(pos.x, pos.y).blockInfo;
    // For an occupied cell without statuses, a colour of None means "keep the stored one". A red
    // cell set again with colour None stays red. If the cell is emptied or has a status entry,
    // None is stored as given.
    const bool keepColours = blockType != proto::BLOCK_TYPE_NONE && statusInfoList.empty();
    info.set_blocktype(blockType);
    info.set_hp(hp);
    CopyStatuses(statusInfoList, *info.mutable_statusinfolist());
    if (!(keepColours && color1 == proto::COLOR_TYPE_NONE)) info.set_colortype1(color1);
    if (!(keepColours && color2 == proto::COLOR_TYPE_NONE)) info.set_colortype2(color2);
    PaintCell(pos.x, pos.y);
}

void PuxmGameBoardMiniMap::SetBlock(Point pos, proto::BlockType blockType, const StatusInfoList& blockStatusInfo) {
    if (!Inside(pos.x, pos.y)) return;
    const proto::BlockInfo& info = Cell(pos.x, pos.y).blockInfo;
    SetBlock(pos, blockType, blockStatusInfo, info.colortype1(), info.colortype2(), info.hp());
}

// A hit is taken first by the last status entry and only then by the hit points. The result is
// built from the type, colour and hit points passed in; the stored type serves as a guard and as a
// fallback for dust.
void PuxmGameBoardMiniMap::BreakBlock(std::int32_t uid, Point pos, proto::BlockType type,
                                      StatusInfoList& blockStatusInfo, proto::ColorType color, std::int32_t hp) {
    (void)uid;
    if (!Inside(pos.x, pos.y)) return;
    const proto::BlockType stored = Cell(pos.x, pos.y).blockInfo.blocktype();
    // Breaks on empty cells and walls are dropped before the caller's status list is touched.
    if (stored == proto::BLOCK_TYPE_NONE || stored == proto::BLOCK_TYPE_GIMMICK_WALL) return;
    if (!blockStatusInfo.empty()) {
        proto::BlockStatusInfo& last = *blockStatusInfo.Mutable(blockStatusInfo.size() - 1);
        // Read before the next line may overwrite it with None; the choices below depend on the
        // status the cell had when it was hit.
        const proto::BlockStatus s = last.status();
        // The used-up entry stays in the list. The list is therefore not empty, and SetBlock
        // stores the given colours even when they are None.
        if (last.value() <= 1) last.set_status(proto::BLOCK_STATUS_NONE);
        // None, a helmet that is off, cloud, and dust over a known type let the hit through to the
        // hit points. With any other status the block survives and is stored with 1 hit point.
        const bool toHitPoints = (s == proto::BLOCK_STATUS_DUST && type != proto::BLOCK_TYPE_NONE) ||
                                 s == proto::BLOCK_STATUS_NONE || s == proto::BLOCK_STATUS_HELMET_OFF ||
                                 s == proto::BLOCK_STATUS_CLOUD;
        if (!toHitPoints) {
            // Dust reported without a type keeps the stored block type, as painting None would
            // empty the cell.
            const proto::BlockType painted =
                s == proto::BLOCK_STATUS_DUST && type == proto::BLOCK_TYPE_NONE ? stored : type;
            SetBlock(pos, painted, blockStatusInfo, color, proto::COLOR_TYPE_NONE, 1);
            return;
        }
    }
    proto::BlockType after = type;
    proto::ColorType afterColour = color;
    // With hp 3 the block stays and is stored with 2. With hp 1 it is gone: type and colour become
    // None and 0 is stored.
    if (hp < 2) {
        // A used-up type in this range turns into BLOCK_TYPE_HELP_RANDOM and keeps its colour
        // instead of leaving an empty cell. The test relies on the enum numbers between the two
        // bounds belonging together.
        if (type >= proto::BLOCK_TYPE_HELP_RANDOM && type <= proto::BLOCK_TYPE_HELP_RANDOM_MAX) {
            after = proto::BLOCK_TYPE_HELP_RANDOM;
        } else {
            after = proto::BLOCK_TYPE_NONE;
            afterColour = proto::COLOR_TYPE_NONE;
        }
    }
    // The second colour is passed as None; by SetBlock's rule it survives on a remaining block
    // without statuses and is cleared with an emptied one.
    SetBlock(pos, after, blockStatusInfo, afterColour, proto::COLOR_TYPE_NONE, hp - 1);
}

void PuxmGameBoardMiniMap::MoveDownBlocks(int moveLine) {
    if (moveLine < 1) return;
    for (int x = 0; x < mapWidth; ++x) {
        // Runs upward so that each cell is read before it is overwritten. With moveLine 2, row 2
        // goes to row 0 and is emptied, then row 4 fills it two steps later. Running downward
        // would overwrite rows that had not moved yet. Whatever stood in the lowest moveLine rows
        // is replaced.
        for (int j = 0; moveLine + j < mapHeight; ++j) {
            MiniMapBlock& from = Cell(x, moveLine + j);
            // Walls stay in place; the cell such a wall would have moved into keeps its content.
            if (IsWall(from)) continue;
            proto::BlockInfo& src = from.blockInfo;
            proto::BlockInfo& dst = Cell(x, j).blockInfo;
            // An exact copy: the colours move with the cell even when None.
            dst.set_blocktype(src.blocktype());
            CopyStatuses(src.statusinfolist(), *dst.mutable_statusinfolist());
            dst.set_colortype1(src.colortype1());
            dst.set_colortype2(src.colortype2());
            dst.set_hp(src.hp());
            PaintCell(x, j);
            src.set_blocktype(proto::BLOCK_TYPE_NONE);
            src.mutable_statusinfolist()->Clear();
            src.set_colortype1(proto::COLOR_TYPE_NONE);
            src.set_colortype2(proto::COLOR_TYPE_NONE);
            src.set_hp(1);
            PaintCell(x, moveLine + j);
        }
    }
    ApplyTexture();
}

void PuxmGameBoardMiniMap::OnGameNewLineSig(google::protobuf::RepeatedPtrField<proto::BlockInfo>& newBlockInfo,
                                            bool isAutoRegen) {
    const int width = mapWidth;
    // Only full rows count for the shift: 14 cells at width 7 move the board by 2 lines, while
    // fewer than 7 move nothing.
    const int moveLine = width > 0 ? newBlockInfo.size() / width : 0;
    MoveDownBlocks(moveLine);
    // Searched after the shift. Walls do not move, so the new lines go in below them: with 12 rows
    // and one wall row on top, this is 10.
    const int top = FindHigherLine();
    if (width > 0) {
        for (int i = 0; i < newBlockInfo.size(); ++i) {
            proto::BlockInfo& cell = *newBlockInfo.Mutable(i);
            // The list fills rows from the top down. At width 7 and top 10, entries 0 to 6 get y
            // 10 and entries 7 to 13 get y 9. The column comes from the message itself.
            cell.set_posy(top - i / width);
            SetBlock(Point(cell.posx(), cell.posy()), cell.blocktype(), cell.statusinfolist(), cell.colortype1(),
                     cell.colortype2(), cell.hp());
        }
    }
    // MoveDownBlocks has already uploaded the shifted board, but without the new lines, so they
    // need this second upload. The lowest line is then reported twice for one message.
    ApplyTexture();
    if (moveLine < 1 || isAutoRegen || !_doors.showBlockDownEffect) return;
    const engine::Color colour = _doors.multiAttackLineColor
                                     ? _doors.multiAttackLineColor(static_cast<MultiAttackLine>(moveLine))
                                     : engine::Color::white();
    for (int k = 0; k < moveLine; ++k) {
        engine::Vector3 at = BlockWorldPosition(0, top - k);
        // Moves from the centre of column 0 to the effect's place; the downward half cell is an
        // integer division, 6 for a cell height of 12. These offsets are not scaled with the
        // picture.
        at = at + engine::Vector3{59.0f, -static_cast<float>(blockSizeY / 2), 0.0f};
        _doors.showBlockDownEffect(at, 0.26f, colour);
    }
}

void PuxmGameBoardMiniMap::OnGameNewLineGuideSig(bool isWin) {
    int walls = 0;
    if (mapWidth > 0) {
        // Stops before row 0, so at most height - 1 walls count. Two walls with 12 pixel cells put
        // the guide at 413 - 24 = 389.
        for (int y = mapHeight - 1; y >= 1 && IsWall(Cell(0, y)); --y) ++walls;
    }
    if (_doors.showBlockDownGuideEffect) {
        _doors.showBlockDownGuideEffect({254.0f, 413.0f - static_cast<float>(walls * blockSizeY), 0.0f}, 0.275f, isWin);
    }
}

// ---- Painting ----

const PuxmGameBoardMiniMap::Pixels* PuxmGameBoardMiniMap::CellPixels(proto::BlockType type, proto::ColorType color,
                                                                     std::int32_t hp) {
    // The picture for type and colour has to exist even when a hit point picture would be chosen;
    // without it the cell counts as having no picture.
    const auto byType = _blockTypeTexturePixels.find(type);
    if (byType == _blockTypeTexturePixels.end()) return nullptr;
    const auto byColour = byType->second.find(color);
    if (byColour == byType->second.end()) return nullptr;
    if (hp > 0) {
        const auto byHp = _blockTypePixels_ByHP.find(type);
        // Entry 0 belongs to 1 hit point, so hp 2 reads entry 1. If hp exceeds the number of
        // pictures, or that picture has no pixels, the plain colour picture is used.
        if (byHp != _blockTypePixels_ByHP.end() && byHp->second.size() >= static_cast<std::size_t>(hp) &&
            !byHp->second[static_cast<std::size_t>(hp - 1)].empty()) {
            return &byHp->second[static_cast<std::size_t>(hp - 1)];
        }
    }
    return &byColour->second;
}

void PuxmGameBoardMiniMap::PaintCell(int x, int y) {
    if (!m_textureMiniMap) return;
    const proto::BlockInfo& info = Cell(x, y).blockInfo;
    if (info.blocktype() == proto::BLOCK_TYPE_NONE) {
        // An empty cell is wiped without looking at its statuses, so no overlay shows on it.
        WriteBlockPixels(x, y, _clearBlock);
        return;
    }
    const Pixels* image = CellPixels(info.blocktype(), info.colortype1(), info.hp());
    if (!image) return;
    // Only the last status entry is drawn, the same one BreakBlock works on.
    const proto::BlockStatus status = info.statusinfolist().empty()
                                          ? proto::BLOCK_STATUS_NONE
                                          : info.statusinfolist(info.statusinfolist_size() - 1).status();
    const auto overlayIt = _blockStatusTexturePixels.find(status);
    const Pixels* overlay = overlayIt == _blockStatusTexturePixels.end() ? nullptr : &overlayIt->second;
    // A picture of another size is read index for index; missing pixels are
    // transparent.
    for (std::size_t i = 0; i < _blockBuffer.size(); ++i) {
        const engine::Color32 pixel = i < image->size() ? (*image)[i] : kClear;
        _blockBuffer[i] = overlay ? Blend(pixel, i < overlay->size() ? (*overlay)[i] : kClear) : pixel;
    }
    WriteBlockPixels(x, y, _blockBuffer);
}

void PuxmGameBoardMiniMap::WriteBlockPixels(int x, int y, const Pixels& block) {
    const int textureWidth = m_textureMiniMap.width();
    const int textureHeight = m_textureMiniMap.height();
    if (textureWidth <= 0 || textureHeight <= 0) return;
    // The block sizes are public fields and can differ from those the texture was built with, so
    // the start and extent are held inside the texture.
    const int px = std::min(x * blockSizeX, textureWidth - 1);
    const int py = std::min(y * blockSizeY, textureHeight - 1);
    const int w = std::min(blockSizeX, textureWidth - px);
    const int h = std::min(blockSizeY, textureHeight - py);
    if (w == blockSizeX && h == blockSizeY) {
        m_textureMiniMap.SetPixels(px, py, w, h, block);
        return;
    }
    // Clipped at the texture's edge, row by row.
    for (int row = 0; row < h; ++row) {
        // Rows in the source stay blockSizeX apart even when fewer pixels are written: at width
        // 12, row 2 starts at pixel 24.
        m_textureMiniMap.SetPixels(px, py + row, w, 1,
                                   std::span<const engine::Color32>(block).subspan(
                                       static_cast<std::size_t>(row * blockSizeX), static_cast<std::size_t>(w)));
    }
}

void PuxmGameBoardMiniMap::ApplyTexture() {
    if (!m_textureMiniMap) return;
    m_textureMiniMap.Apply();
    if (engine::Image* image = imageMiniMap.Get()) image->overrideSprite = _spriteMiniMap;
    // Comes last, so the receiver is called with the upload done and the sprite set.
    if (_doors.reportLowestLine) _doors.reportLowestLine(FindLowermostLine());
}

// ---- Queries ----

int PuxmGameBoardMiniMap::FindLowermostLine() const {
    int lowest = -1;
    for (int x = 0; x < mapWidth; ++x) {
        for (int y = 0; y < mapHeight; ++y) {
            if (Cell(x, y).blockInfo.blocktype() == proto::BLOCK_TYPE_NONE) continue;
            if (lowest < 0 || y < lowest) lowest = y;
            // The first occupied cell from below settles a column; higher ones cannot lower the
            // result.
            break;
        }
    }
    return lowest;
}

int PuxmGameBoardMiniMap::FindHigherLine() const {
    int found = mapHeight - 1;
    for (int x = 0; x < mapWidth; ++x) {
        for (int y = mapHeight - 1; y >= 0; --y) {
            if (IsWall(Cell(x, y))) continue;
            found = y;
            break;
        }
    }
    return found;
}

engine::Vector3 PuxmGameBoardMiniMap::BlockWorldPosition(int x, int y) const {
    const engine::Image* image = imageMiniMap.Get();
    const engine::Transform& picture = image ? image->transform() : transform();
    const Point point = Inside(x, y) ? Cell(x, y).point : Point(x, y);
    const engine::Vector3 s = picture.localScale;
    // Adds half a cell to reach the centre. With 12 pixel cells and a scale of 0.5, column 2 lies
    // 0.5 * 2.5 * 12 = 15 to the right of the picture's position. Cells outside the board are
    // computed the same way.
    return picture.position() + engine::Vector3{s.x * (static_cast<float>(point.x) + 0.5f) * static_cast<float>(blockSizeX),
                                                s.y * (static_cast<float>(point.y) + 0.5f) * static_cast<float>(blockSizeY),
                                                0.0f};
}

engine::RectTransform* PuxmGameBoardMiniMap::GetRectTransformOfBlock(int x, int y) {
    engine::RectTransform* helper = rectTransformForBlock.Get();
    if (!helper) return nullptr;
    helper->transform().SetPosition(BlockWorldPosition(x, y));
    helper->transform().localScale = {0.33333f, 0.33333f, 0.0f};
    helper->sizeDelta = {static_cast<float>(blockSizeX), static_cast<float>(blockSizeY)};
    return helper;
}

const MiniMapBlock* PuxmGameBoardMiniMap::BlockAt(int x, int y) const { return Inside(x, y) ? &Cell(x, y) : nullptr; }

std::string PuxmGameBoardMiniMap::CellText() const {
    std::string text;
    for (int y = mapHeight - 1; y >= 0; --y) {
        for (int x = 0; x < mapWidth; ++x) {
            if (x > 0) text += ' ';
            const proto::BlockInfo& info = Cell(x, y).blockInfo;
            if (info.blocktype() == proto::BLOCK_TYPE_NONE) {
                text += '.';
                continue;
            }
            text += std::to_string(static_cast<int>(info.blocktype())) + ":" +
                    std::to_string(static_cast<int>(info.colortype1())) + ":" + std::to_string(info.hp());
        }
        text += '\n';
    }
    return text;
}

// ---- Attack skills, condition, disconnection ----

void PuxmGameBoardMiniMap::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void PuxmGameBoardMiniMap::SkillApplyMiniMap(const proto::SkillBaseData& skillData) {
    // A reward time above 0 marks the skill as lasting.
    SkillApplyMiniMap(skillData.rewardtype(), skillData.rewardtime() > 0.0f);
}

void PuxmGameBoardMiniMap::SkillApplyMiniMap(std::int32_t rewardType, bool timed) {
    // SkillEndMiniMap does not switch this warning off; OnGameReady does.
    if (engine::GameObject* warning = minimapWarnigEffect.Get(); warning && !warning->activeSelf()) {
        warning->SetActive(true);
    }
    SetSkillApply(true, rewardType);
    // A type is remembered once, so applying the same lasting skill twice still needs just one end
    // to forget it.
    if (timed && std::find(_listApplySkill.begin(), _listApplySkill.end(), rewardType) == _listApplySkill.end()) {
        _listApplySkill.push_back(rewardType);
    }
}

void PuxmGameBoardMiniMap::SkillEndMiniMap(std::int32_t rewardType) {
    SetSkillApply(false, rewardType);
    const auto last = std::find(_listApplySkill.rbegin(), _listApplySkill.rend(), rewardType);
    // The base of a reverse iterator points one element further on, hence the step before
    // converting. In {3004, 3005}, a match on 3004 has base 3005; after the step, base is 3004
    // itself. A type that was not remembered only has its mark hidden.
    if (last != _listApplySkill.rend()) _listApplySkill.erase(std::next(last).base());
}

void PuxmGameBoardMiniMap::SetSkillApply(bool isShow, std::int32_t rewardType) {
    switch (rewardType) {
        case kMAttackPillLock: SetShown(imgLockSkill, isShow); break;
        // Speed and spawn share one mark.
        case kMAttackPillSpeed:
        case kMAttackPillSpawn: SetShown(imgCapsuleSpeedUpSkill, isShow); break;
        case kMPeerRegenLine: SetShown(efGorvathSkill, isShow); break;
        default: break;
    }
}

void PuxmGameBoardMiniMap::SetCondition(bool isSoonWin) {
    engine::GameObject* effect = efConditionMinimap.Get();
    if (!effect) return;
    // The pulse restarts only when the effect goes from hidden to shown, so repeated calls with
    // true do not make it jump. The check must come before SetActive below changes that state.
    if (isSoonWin && !effect->activeSelf()) {
        if (engine::TweenScale* pulse = tsMinimap.Get()) {
            pulse->ResetToBeginning();
            pulse->PlayForward();
        }
    }
    effect->SetActive(isSoonWin);
}

void PuxmGameBoardMiniMap::ShowDisconnectEnemy(bool isShow) {
    engine::GameObject* marker = disconnectEnemy.Get();
    if (!marker) return;
    marker->SetActive(isShow);
    if (!isShow) return;
    // Drops the running timer so that it cannot hide the marker early: shown at 0 and again at 1.5
    // seconds, it disappears at 3.5.
    StopTask(_coDisconnectCheck);
    // Without an active component no timer starts, and the marker stays until something else hides
    // it.
    if (isActiveAndEnabled()) _coDisconnectCheck = StartTask(CoDisconnectCheck());
}

engine::Task PuxmGameBoardMiniMap::CoDisconnectCheck() {
    co_await engine::WaitForSeconds(kDisconnectShowSeconds);
    // Looked up again after the wait, since the marker may have been destroyed in the meantime.
    if (engine::GameObject* marker = disconnectEnemy.Get()) marker->SetActive(false);
}

}  // namespace tavor
