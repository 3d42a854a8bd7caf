/*
 * Carries one mission target from set-up to its tick. SetMissionBlock stores what to match and how
 * many, and chooses the pictures; IsMissionBlock then tests broken pieces against that,
 * CheckMissionBlock takes one off, and AddMissionBlock puts one on for a matching new piece.
 * Counting changes only the number and IsCleared: the text and the tick follow when
 * RefreshMissionCount is called. The kind to match is one integer that holds either a status or a
 * block type.
 */
#include "stage/missions/PuxGameMissionBlock.h"

#include <algorithm>
#include <array>

#include "board/pieces/PuxGameBaseObj.h"
#include "board/pieces/special/PuxGameBlockMissionLockedDoorObj.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "rules/logic/PuxGameLogic.h"

namespace tavor {

// The object is switched off last, so a new block matches no piece until SetMissionBlock activates
// it.
PuxGameMissionBlock* PuxGameMissionBlock::MakeWidget(const std::string& name, engine::Transform* parent) {
    auto& e = engine::Engine::Instance();
    auto* obj = e.CreateObject(name, parent);
    obj->AddComponent<engine::RectTransform>();
    auto* block = obj->AddComponent<PuxGameMissionBlock>();
    AddParts(*block);
    obj->SetActive(false);
    return block;
}

void PuxGameMissionBlock::AddParts(PuxGameMissionBlock& block) {
    auto& e = engine::Engine::Instance();
    engine::GameObject* obj = &block.gameObject();
    auto* colors = e.CreateObject("Colors", &obj->transform());
    block.blockColorsObj = colors;
    for (int i = 0; i < 4; ++i) {
        auto* slot = e.CreateObject("Slot" + std::to_string(i), &colors->transform());
        // Each image gets a slot object of its own as parent; SetMissionBlock and ShowSlot switch
        // the image and that parent together.
        block.imgBlockColors.emplace_back(e.CreateObject("Image", &slot->transform())->AddComponent<engine::Image>());
    }
    auto* single = e.CreateObject("Picture", &obj->transform());
    block.blockObj = single;
    block.imgBlock = single->AddComponent<engine::Image>();
    block.textCount = e.CreateObject("Count", &obj->transform())->AddComponent<engine::Text>();
    block.checkObj = e.CreateObject("Check", &obj->transform());
    auto* pop = e.CreateObject("CheckPop", &obj->transform())->AddComponent<engine::TweenScale>();
    pop->duration = 0.3;
    block.twsCheck = pop;
}

namespace {

bool IsVirusKind(proto::BlockType type) {
    return type == proto::BLOCK_TYPE_VIRUS || type == proto::BLOCK_TYPE_MOVE_VIRUS;
}

// Broken through: no hindering status, and either the mission coin brick or
// a piece with less than 2 hit points left.
bool BrokeThrough(proto::BlockType type, proto::BlockStatus status, std::int32_t hp) {
    // With an unhindered status, an ordinary piece at hp 2 does not count and one at hp 1 does;
    // the coin brick counts at either.
    return PuxGameLogic::IsUnhinderedStatus(status) &&
           (type == proto::BLOCK_TYPE_GIMMICK_MISSION_COIN_BRICK || hp < 2);
}

void SetGameObjectActive(engine::Component* c, bool active) {
    if (c) MonoBehaviourUI::SetObjectActive(&c->gameObject(), active);
}

}  // namespace

// Mission type, kind, colour and the cleared flag fall back to their defaults as well, so a copy
// needs its own SetMissionBlock. The widget references still name the source's widgets until
// OnCopied remaps them.
PuxGameMissionBlock::PuxGameMissionBlock(const PuxGameMissionBlock& other)
    : MonoBehaviourUI(other),
      blockColorsObj(other.blockColorsObj),
      blockObj(other.blockObj),
      imgBlockColors(other.imgBlockColors),
      imgBlock(other.imgBlock),
      textCount(other.textCount),
      checkObj(other.checkObj),
      twsCheck(other.twsCheck),
      _pictures(other._pictures) {}

// Each widget reference of the class must be listed here, or the copy would go on drawing into the
// template's widget.
void PuxGameMissionBlock::OnCopied(const engine::CopyMap& map) {
    blockColorsObj = Remap(map, blockColorsObj);
    blockObj = Remap(map, blockObj);
    RemapAll(map, imgBlockColors);
    imgBlock = Remap(map, imgBlock);
    textCount = Remap(map, textCount);
    checkObj = Remap(map, checkObj);
    twsCheck = Remap(map, twsCheck);
}

std::string PuxGameMissionBlock::CountText(std::int32_t count) {
    return count == 0 ? std::string("x?") : "x" + std::to_string(count);
}

engine::Sprite PuxGameMissionBlock::PictureOf(const MapInfo::MissionBlock& entry, proto::ColorType color) const {
    // A status takes precedence over the block type, and its picture ignores the colour.
    if (entry.statusType != proto::BLOCK_STATUS_NONE) return _pictures.Status(entry.statusType);
    return _pictures.Block(entry.blockType, color);
}

void PuxGameMissionBlock::ShowSlot(std::size_t slot, engine::Sprite sprite) {
    if (slot >= imgBlockColors.size()) return;
    engine::Image* image = imgBlockColors[slot].Get();
    if (!image) return;
    image->sprite = std::move(sprite);
    SetGameObjectActive(image, true);
    if (engine::Transform* parent = image->transform().parent()) SetObjectActive(&parent->gameObject(), true);
}

// Also works on a block that has already been used: it first undoes what an earlier target left
// behind (slots, tick, hidden count text), then stores the new target and picks the pictures.
void PuxGameMissionBlock::SetMissionBlock(const MapInfo& mapInfo, proto::MissionType missionType,
                                          const MapInfo::MissionBlock& missionBlock, std::int32_t count,
                                          bool useColoredMissionBlock) {
    IsCleared = false;
    SetObjectActive(blockColorsObj, useColoredMissionBlock);
    SetObjectActive(blockObj, !useColoredMissionBlock);
    // All slots go off first, since an earlier target may have lit more of them than this one
    // will.
    for (const auto& slot : imgBlockColors) {
        engine::Image* image = slot.Get();
        if (!image) continue;
        SetGameObjectActive(image, false);
        if (engine::Transform* parent = image->transform().parent()) SetObjectActive(&parent->gameObject(), false);
    }
    SetObjectActive(checkObj, false);
    SetGameObjectActive(twsCheck.Get(), false);
    SetEnabled(true);
    // IsMissionBlock reads this active flag, so the block starts to count from here.
    SetObjectActive(&gameObject(), true);

    // Set before the text is refreshed, which reads the count back.
    _count.SetValue(count);
    if (engine::Text* text = textCount.Get()) {
        // RefreshMissionCount hides the text when a target is cleared, so it has to be shown
        // again.
        SetGameObjectActive(text, true);
        RefreshTextCount();
    }

    _colorType = missionBlock.colorType;
    // Holds the status number if the entry has a status, otherwise the block type number.
    // IsMissionBlock and AddMissionBlock compare against it accordingly.
    _missionBlockType = missionBlock.statusType != proto::BLOCK_STATUS_NONE
                            ? static_cast<std::int32_t>(missionBlock.statusType)
                            : static_cast<std::int32_t>(missionBlock.blockType);
    _missionType = missionType;

    if (!useColoredMissionBlock) {
        if (engine::Image* image = imgBlock.Get()) image->sprite = PictureOf(missionBlock, missionBlock.colorType);
        return;
    }
    static constexpr std::array<proto::BlockType, 2> kViruses{proto::BLOCK_TYPE_VIRUS, proto::BLOCK_TYPE_MOVE_VIRUS};
    const std::array<proto::BlockType, 1> own{missionBlock.blockType};
    // A virus target gathers the colours of still and moving viruses together, as IsVirusKind lets
    // both count.
    const std::vector<proto::ColorType> colors = IsVirusKind(missionBlock.blockType)
                                                     ? mapInfo.GetAllColors(kViruses)
                                                     : mapInfo.GetAllColors(own);
    if (colors.size() == 1) {
        if (engine::Image* image = imgBlock.Get()) image->sprite = PictureOf(missionBlock, colors[0]);
    } else if (colors.size() > 1) {
        // Two colours fill slots 0 and 1; three or more fill from slot 3 down.
        for (std::size_t k = 0; k < colors.size(); ++k) {
            if (colors.size() == 2) {
                ShowSlot(k, _pictures.Block(missionBlock.blockType, colors[k]));
            } else if (k <= 3) {
                // Three colours land in slots 3, 2 and 1 and slot 0 stays off; a fifth colour (k =
                // 4) has no slot and is left out.
                ShowSlot(3 - k, _pictures.Block(missionBlock.blockType, colors[k]));
            }
        }
    }
    // Replaces the choice made at the top: a single colour uses the plain picture even though
    // colours were asked for, and with no colour on the map both pictures are off and the count
    // stands alone.
    SetObjectActive(blockColorsObj, colors.size() > 1);
    SetObjectActive(blockObj, colors.size() == 1);
}

bool PuxGameMissionBlock::IsMissionBlock(proto::BlockType blockType, proto::BlockStatus status,
                                         proto::ColorType colorType, const PuxGameBaseObj* gameBlockObj,
                                         std::int32_t hp) const {
    if (!IsShown()) return false;
    const bool broke = BrokeThrough(blockType, status, hp);
    switch (_missionType) {
        case proto::MISSION_TYPE_ALL_VIRUS:
            return IsVirusKind(blockType) && broke;
        case proto::MISSION_TYPE_SELECT_VIRUS:
            return IsVirusKind(blockType) && broke && colorType == _colorType;
        case proto::MISSION_TYPE_SELECT_GIMMICK:
            // Three ways to count: the status itself matches, whatever the hit points; the block
            // type matches and the piece is broken through; or a virus brick status meets a brick
            // target.
            return static_cast<std::int32_t>(status) == _missionBlockType ||
                   (broke && static_cast<std::int32_t>(blockType) == _missionBlockType) ||
                   (status == proto::BLOCK_STATUS_VIRUS_BRICK && _missionBlockType == proto::BLOCK_TYPE_GIMMICK_BRICK);
        case proto::MISSION_TYPE_BIG_COIN:
            return blockType == proto::BLOCK_TYPE_SPECIAL_BIG_COIN;
        case proto::MISSION_TYPE_TURN_ON_LIGHT_BULB:
            return blockType == proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB && broke;
        case proto::MISSION_TYPE_OPEN_DOOR: {
            if (blockType != proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR || !broke) return false;
            // The cast gives null for a null piece or one of another class, and then the door does
            // not count.
            const auto* door = dynamic_cast<const PuxGameBlockMissionLockedDoorObj*>(gameBlockObj);
            return door && door->Opend();
        }
        default:
            return false;
    }
}

bool PuxGameMissionBlock::CheckMissionBlock() {
    // Nothing left to take: the target becomes cleared, but the caller learns that this piece was
    // not counted.
    if (_count.Value() < 1) {
        IsCleared = true;
        return false;
    }
    // Reached with a count above 0 when SetMissionCount marked the block cleared early.
    if (IsCleared) return false;
    _count.SetValue(std::max(0, _count.Value() - 1));
    // From 2, the first call leaves 1, the second leaves 0 and clears while still returning true,
    // and the third returns false.
    if (_count.Value() < 1) IsCleared = true;
    return true;
}

bool PuxGameMissionBlock::CheckMissionBlock(proto::BlockType blockType, proto::BlockStatus status,
                                            proto::ColorType colorType, const PuxGameBaseObj* gameBlockObj,
                                            std::int32_t hp) {
    return IsMissionBlock(blockType, status, colorType, gameBlockObj, hp) && CheckMissionBlock();
}

// Matches by type, status and colour alone: an added piece is not yet broken and a door not yet
// open, so the tests of IsMissionBlock for these do not apply, nor does the one for being shown.
void PuxGameMissionBlock::AddMissionBlock(proto::BlockType blockType, proto::BlockStatus statusType,
                                          proto::ColorType colorType) {
    if (IsCleared) return;
    bool counts = false;
    switch (_missionType) {
        case proto::MISSION_TYPE_ALL_VIRUS:
            counts = IsVirusKind(blockType);
            break;
        case proto::MISSION_TYPE_SELECT_VIRUS:
            counts = IsVirusKind(blockType) && colorType == _colorType;
            break;
        case proto::MISSION_TYPE_SELECT_GIMMICK:
            // Must come first: the last branch would compare the virus brick status with the
            // brick's block type number and miss it.
            if (statusType == proto::BLOCK_STATUS_VIRUS_BRICK && _missionBlockType == proto::BLOCK_TYPE_GIMMICK_BRICK) {
                counts = true;
            } else if (statusType == proto::BLOCK_STATUS_NONE) {
                counts = static_cast<std::int32_t>(blockType) == _missionBlockType;
            } else {
                counts = static_cast<std::int32_t>(statusType) == _missionBlockType;
            }
            break;
        case proto::MISSION_TYPE_BIG_COIN:
            counts = blockType == proto::BLOCK_TYPE_SPECIAL_BIG_COIN;
            break;
        case proto::MISSION_TYPE_TURN_ON_LIGHT_BULB:
            counts = blockType == proto::BLOCK_TYPE_GIMMICK_MISSION_LIGHT_BULB;
            break;
        case proto::MISSION_TYPE_OPEN_DOOR:
            counts = blockType == proto::BLOCK_TYPE_GIMMICK_MISSION_DOOR;
            break;
        default:
            break;
    }
    if (counts) _count.SetValue(std::max(0, _count.Value() + 1));
}

void PuxGameMissionBlock::RefreshTextCount() {
    if (engine::Text* text = textCount.Get()) text->text = CountText(_count.Value());
}

void PuxGameMissionBlock::RefreshMissionCount() {
    RefreshTextCount();
    if (!IsCleared) return;
    engine::GameObject* check = checkObj.Get();
    // An active tick means the pop has already played; without this return each further refresh
    // would start it again.
    if (check && check->activeSelf()) return;
    SetObjectActive(check, true);
    if (engine::TweenScale* pop = twsCheck.Get()) {
        SetObjectActive(&pop->gameObject(), true);
        // Rewinds first, so a block used for a second target pops from the start again.
        pop->ResetToBeginning();
        pop->PlayForward();
    }
    SetGameObjectActive(textCount.Get(), false);
}

// Stores both values as given, without deriving one from the other: a block can be cleared with a
// count left.
void PuxGameMissionBlock::SetMissionCount(std::int32_t count, bool isCleared) {
    _count.SetValue(count);
    IsCleared = isCleared;
}

}  // namespace tavor
