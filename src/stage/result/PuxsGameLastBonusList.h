#pragma once
// One row of the last bonus: its icon, amount and (for the remaining pills
// or seconds) the count, and the count-down that turns the remaining units
// into score one by one with the master data's bonus maps.
//
// The last bonus hands every row its services when it initialises the rows.
//
// Threading: main thread only. Icons that load later are set from the
// loader's callback on a later frame (a row gone by then is skipped).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "roles/Items.h"
#include "roles/Sounds.h"
#include "rules/PuxSound.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct PuxsGameLastBonusListServices {
    using SpriteCallback = std::function<void(engine::Sprite)>;

    // The rows' sounds (of SOUND_GAME_PUXS).
    Sounds& sounds;
    // The item row's icon.
    Items& items;
    // The master data's score tables (the remaining pills' and seconds' bonus
    // maps); none while no master data is held. Required.
    std::function<const proto::DrQuilloBaseData::Score*()> scoreTable{};
    // The character icons; unset: the row keeps the picture it has. They
    // answer once, possibly after the call returned.
    std::function<void(std::int32_t characterCode, SpriteCallback)> profileThumbnailIcon{};
    std::function<void(std::int32_t code, SpriteCallback)> characterSkillIcon{};

    void DeclareRequired(RequiredHooks& hooks) const { hooks.Need("scoreTable", scoreTable); }
};

class PuxsGameLastBonusList : public engine::Component {
public:
    // The row kinds, also the rows' indexes in the last bonus.
    enum class BonusTypes : std::int32_t {
        REMAINING_PILL = 0,
        REMAINING_TIME = 1,
        SUB_CHARACTER_1 = 2,
        SUB_CHARACTER_2 = 3,
        ITEM = 4,
        MAX = 5,
    };

    static constexpr std::int32_t LIMIT_SLOW_COUNT = 8;
    // The count animation of each limit row, by BonusTypes.
    static constexpr std::array<std::string_view, 2> _countAniName{"AN_LastBonus_A_List_Pill_Count",
                                                                   "AN_LastBonus_A_List_Time_Count"};
    static constexpr float kCountSpeed = 1.3f;
    static constexpr float kCountFastSpeed = 4.0f;
    static constexpr float kFireworkSpeed = kCountSpeed - 0.1f;
    static constexpr float kItemIconSize = 85.0f;

    PuxsGameLastBonusList() = default;
    // A copy takes the scene references, none of the running state.
    PuxsGameLastBonusList(const PuxsGameLastBonusList& other);

    void SetServices(PuxsGameLastBonusListServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }

    // Looks up the row's animation, hides the row, clears IsEnd.
    void Init();
    // The remaining count into countText and "0" into scoreText.
    void SetCount(BonusTypes type, std::int32_t count);
    // The amount (grouped digits) and, for the assistant and item rows, the
    // icon of iconIdx (-1: none).
    void SetData(BonusTypes type, std::int32_t score, std::int32_t iconIdx);
    // Shows the row with its sound.
    void Show();
    // Show, then (re)start the count-down; rows other than the two limit
    // rows only show.
    void ShowPlayType(engine::Animation* fireworkAni);

    BonusTypes Type() const { return _type; }
    bool IsEnd() const { return _isEnd; }
    std::int32_t RemainingCount() const { return _remaingCount; }
    bool IsCounting() const;

    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Transform> trPanel;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task CoBonusListCount(engine::Ref<engine::Animation> fireworkAni);
    void SetIcon(std::int32_t iconIdx);
    // The value of counted unit n for this row's map.
    std::int32_t UnitValue(std::int32_t n) const;
    void PlaySound(SOUND_GAME_PUXS key) const;

    std::optional<PuxsGameLastBonusListServices> _services;
    BonusTypes _type = BonusTypes::REMAINING_PILL;
    engine::Ref<engine::Animation> _animation;
    engine::TaskHandle _coBonusListCount;
    std::int32_t _remaingCount = 0;
    bool _isEnd = false;
};

}  // namespace tavor
