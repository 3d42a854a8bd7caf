#pragma once
// One target of the mission panel: a picture of the target (one picture, or
// up to four colour slots for a coloured target), the remaining count
// ("x12", or "x?" for 0) and the tick shown once the target is cleared.
//
// States: hidden → set up (count n, not cleared) → counting → cleared. A
// cleared block neither counts down nor up. Every widget may be left unset
// on the template; an unset one is skipped.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rules/RulesProto.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/TweenComponents.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "rules/map/MapInfo.h"

namespace tavor {

class PuxGameBaseObj;

// The mission pictures of the sprite resource. Either may stay unset: the
// picture is then empty.
struct MissionPictures {
    std::function<engine::Sprite(proto::BlockStatus)> ofStatus;
    std::function<engine::Sprite(proto::BlockType, proto::ColorType)> ofBlock;

    engine::Sprite Status(proto::BlockStatus status) const { return ofStatus ? ofStatus(status) : engine::Sprite(); }
    engine::Sprite Block(proto::BlockType type, proto::ColorType color) const {
        return ofBlock ? ofBlock(type, color) : engine::Sprite();
    }
};

class PuxGameMissionBlock : public MonoBehaviourUI {
public:
    PuxGameMissionBlock() = default;
    // A copy takes the template's widgets and settings, not the count.
    PuxGameMissionBlock(const PuxGameMissionBlock& other);
    // The block's widgets as its template holds them (picture, four colour
    // slots, count, tick and its pop), made inactive below parent.
    static PuxGameMissionBlock* MakeWidget(const std::string& name, engine::Transform* parent);
    // The same widgets added below the object of `block`.
    static void AddParts(PuxGameMissionBlock& block);

    void SetPictures(MissionPictures pictures) { _pictures = std::move(pictures); }

    // Sets the block up and shows it.
    void SetMissionBlock(const MapInfo& mapInfo, proto::MissionType missionType,
                         const MapInfo::MissionBlock& missionBlock, std::int32_t count, bool useColoredMissionBlock);
    // Whether a broken piece counts for this block; false while hidden.
    bool IsMissionBlock(proto::BlockType blockType, proto::BlockStatus status, proto::ColorType colorType,
                        const PuxGameBaseObj* gameBlockObj, std::int32_t hp) const;
    // Counts one down: false (and cleared) when nothing was left, false when
    // already cleared, else true.
    bool CheckMissionBlock();
    bool CheckMissionBlock(proto::BlockType blockType, proto::BlockStatus status, proto::ColorType colorType,
                           const PuxGameBaseObj* gameBlockObj, std::int32_t hp);
    // Counts one up when an added piece matches (never while cleared).
    void AddMissionBlock(proto::BlockType blockType, proto::BlockStatus statusType, proto::ColorType colorType);
    // The count text, then the tick once cleared (it pops once).
    void RefreshMissionCount();
    // Without refreshing.
    void SetMissionCount(std::int32_t count, bool isCleared);
    virtual void RefreshTextCount();

    proto::ColorType colorType() const { return _colorType; }
    void SetColorType(proto::ColorType color) { _colorType = color; }
    std::int32_t missionGimmickBlockType() const { return _missionBlockType; }
    void SetMissionGimmickBlockType(std::int32_t kind) { _missionBlockType = kind; }
    proto::MissionType missionType() const { return _missionType; }
    void SetMissionType(proto::MissionType type) { _missionType = type; }
    std::int32_t missionCount() const { return _count.Value(); }
    void SetMissionCountValue(std::int32_t count) { _count.SetValue(count); }
    engine::ReadOnlyReactiveProperty<std::int32_t> MissionCountProperty() const { return _count.AsReadOnly(); }
    // Shown: the block's own active flag.
    bool IsShown() const { return gameObject().activeSelf(); }

    // "x12"; "x?" for 0.
    static std::string CountText(std::int32_t count);

    engine::Ref<engine::GameObject> blockColorsObj;
    engine::Ref<engine::GameObject> blockObj;
    std::vector<engine::Ref<engine::Image>> imgBlockColors;
    engine::Ref<engine::Image> imgBlock;
    engine::Ref<engine::Text> textCount;
    engine::Ref<engine::GameObject> checkObj;
    engine::Ref<engine::TweenScale> twsCheck;
    bool IsCleared = false;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ShowSlot(std::size_t slot, engine::Sprite sprite);
    engine::Sprite PictureOf(const MapInfo::MissionBlock& entry, proto::ColorType color) const;

    proto::ColorType _colorType = proto::COLOR_TYPE_NONE;
    std::int32_t _missionBlockType = 0;
    proto::MissionType _missionType = proto::MISSION_TYPE_ALL_VIRUS;
    engine::ReactiveProperty<std::int32_t> _count{0};
    MissionPictures _pictures;
};

}  // namespace tavor
