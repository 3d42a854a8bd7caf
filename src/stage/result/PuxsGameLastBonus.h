#pragma once
// The last bonus after a cleared stage: one row per leftover bonus (the
// remaining pills or seconds, up to two assistants' score skills, the
// score-bonus item), a trail from each row to the HUD's score that adds the
// row's amount to the displayed score when it lands, then the play state
// moves to Result.
//
// The amounts are fixed when ShowLastBonus(true) is called: the board's
// remaining count and remaining-limit bonus, the assistant skills applied in
// the game (in their order) and the items of the game over the displayed
// score of that moment. Each amount shown is added to User 0's displayed
// score exactly once: when its trail lands, or at once when no trail can fly
// (no trail door, or the door refuses it).
//
// Threading: main thread only. The sequence, the firework sound and the skip
// are tasks of this component (hiding it ends them). A trail's landing
// arrives from the effect manager on the main thread, possibly inside the
// door's call; once the component is destroyed a landing does nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/play/GlobalPlayInfo.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Math.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/Items.h"
#include "roles/Sounds.h"
#include "skills/manager/PuxSkillManager.h"
#include "stage/result/PuxsGameLastBonusList.h"

namespace tavor {

class PuxsGameField;

// What the board fixed at the game end: the pills or whole seconds left and
// the bonus they are worth.
struct LastBonusRemaining {
    std::int32_t pillOrTimeCount = 0;
    std::int32_t remainingBonusScore = 0;
};

struct PuxsGameLastBonusServices {
    using TrailLanded = std::function<void()>;

    // The bonus's sounds, the rows' alike; its effects stopped at the end.
    Sounds& sounds;
    // The item row's icon.
    Items& items;
    // The stage map, the items of the game, User 0's displayed score and the
    // play state. Required.
    GlobalPlayInfo* playInfo = nullptr;
    // The board's remaining count and bonus. Unset: read from the field's
    // board (0 and 0 without one).
    // optional: the field's board answers, as in the client
    std::function<LastBonusRemaining()> remaining{};
    // The assistant skills applied in this game, in their order
    // (PuxSkillManager::ListSubSkillApplyData). Required.
    std::function<std::vector<PuxSkillManager::SkillInfo>()> subSkillApplyData{};
    // Flies a last-bonus trail (PuxEffectManager::ShowLastBonusTrail);
    // false when it was not handed to an effect manager. Required.
    std::function<bool(engine::Vector3 start, engine::Vector3 end, float waitTime, float animTime, TrailLanded)>
        showLastBonusTrail{};
    // Where the HUD's score display wants the gains
    // (PuxsGameScoreBase::LastBonusGainEffectPos); none without a display,
    // and unset alike: the gain effect stays where it is.
    std::function<std::optional<engine::Vector2>()> lastBonusGainEffectPos{};
    // Handed to every row (the same sounds, the bonus maps, icons).
    PuxsGameLastBonusListServices list{.sounds = sounds, .items = items};

    void DeclareRequired(RequiredHooks& hooks) const {
        hooks.Need("playInfo", playInfo)
            .Need("subSkillApplyData", subSkillApplyData)
            .Need("showLastBonusTrail", showLastBonusTrail)
            .NeedAll("list", list);
    }
};

class PuxsGameLastBonus : public engine::Component, public HookOwner {
public:
    using BonusTypes = PuxsGameLastBonusList::BonusTypes;

    struct BonusInfo {
        std::int32_t type = 0;
        std::int32_t score = 0;
        bool operator==(const BonusInfo&) const = default;
    };

    static constexpr int kRows = static_cast<int>(BonusTypes::MAX);
    static constexpr const char* kStartClip = "AN_LastBonus_BG_Start";
    static constexpr double kRowWait = 0.08;
    static constexpr double kBeforeTrailsWait = 0.83;
    static constexpr float kFirstTrailDelay = 0.3f;
    static constexpr float kTrailSeconds = 0.35f;
    static constexpr double kTrailWait = 0.08;
    static constexpr double kScoreLoopWait = 1.0;
    static constexpr double kScoreEndWait = 0.75;
    static constexpr double kFireworkSoundWait = 0.083;
    static constexpr double kSkipWait = 0.2;
    static constexpr float kTrailStartRight = 150.0f;

    PuxsGameLastBonus() = default;
    // A copy takes the scene references, none of the running state.
    PuxsGameLastBonus(const PuxsGameLastBonus& other);

    void SetServices(PuxsGameLastBonusServices services);
    // The installed services; until then silent ones with nothing set.
    const PuxsGameLastBonusServices& Services() const;
    std::string HookOwnerName() const override { return "PuxsGameLastBonus"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // Hides the bonus and binds it to its field.
    void OnInit(PuxsGameField& gameField);
    // Starts the sequence with freshly computed amounts (true) or hides it.
    void ShowLastBonus(bool isShow);
    // Stops the sounds and moves to Result 0.2 s later; a running sequence
    // goes on.
    engine::Task CoLastBonusSkip();

    const std::array<BonusInfo, kRows>& BonusScore() const { return _bonusScore; }
    const std::array<bool, kRows>& IsShowRemainingTrail() const { return _isShowRemainingTrail; }
    bool IsRunning() const;

    engine::Ref<engine::Animator> animLastBonus;
    // Indexed by BonusTypes.
    std::vector<engine::Ref<PuxsGameLastBonusList>> bonusList;
    engine::Ref<engine::GameObject> lastBonusGainEffect;
    engine::Ref<engine::Animation> fireworkAni;
    std::vector<engine::Ref<engine::GameObject>> objFirework;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task CoStartLastBonus(int limitRow);
    engine::Task CoFireworkSounds();
    void ComputeBonusScore(int limitRow);
    void ShowRow(int row, std::int32_t iconIdx);
    void ShowLastBonusTrail(float startDelay, engine::Vector3 start, std::int32_t amount);
    void OnTrailLanded(std::int32_t amount);
    LastBonusRemaining Remaining() const;
    PuxsGameLastBonusList* Row(int row) const;
    void InitRows();
    void SetBackgroundShown(bool shown);
    double StartClipSeconds() const;
    void PlaySound(SOUND_GAME_PUXS key, SOUND_DATA_TYPE type = SOUND_DATA_TYPE::Effect,
                   SOUND_PLAY_TYPE play = SOUND_PLAY_TYPE::Once) const;
    void StopSounds() const;

    std::optional<PuxsGameLastBonusServices> _services;
    engine::Ref<PuxsGameField> _puxsGameField;
    engine::TaskHandle _coStartLastBonus;
    engine::TaskHandle _coFireworkSounds;
    std::array<BonusInfo, kRows> _bonusScore{};
    std::array<bool, kRows> _isShowRemainingTrail{};
};

}  // namespace tavor
