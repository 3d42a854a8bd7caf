#pragma once
// The main character's skill button on the play screen: the skill icon in
// its slot ring, a radial gauge filled by the character's skill points, the
// gain and full effects, and the press that starts the skill.
//
// The gauge follows `User[0].characterInfo[0].sp` of the play info; its
// fill is sp / maxSp. A maximum of 0 or less (or a value that is not a
// number) shows an empty gauge that never counts as full. Becoming full
// turns the button on, plays Skill_Full once and a reminder Skill_Full_Noti
// at 2, 4 and 6 s; falling below full turns both off.
//
// The press runs behind the still-cut: state Skill and GameSkillSig start at
// once; after the character's still-cut delay, state Play, GameSkillSig end
// and the action given by SetSkill. Without a still-cut door the button ends
// the skill state itself after the same delay.
//
// Threading: main thread only. The SP subscription and the reminder end
// with the component; the still-cut's end after destruction does nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Common.pb.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/RequiredHooks.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"
#include "rules/PuxSound.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GameServerRequests;
class GlobalPlayInfo;
class PuxGameField;
class PuxSkillManager;
class Pux3DModelController;

// The doors of the button. playInfo and setNeedCondition (the full gauge's
// report to the tutorials) are required; the other hooks are optional:
// unset, nothing is sent, asked or shown.
struct PuxGameCharacterSkillServices {
    // The full gauge's reminders and the still-cut's sound, played once.
    Sounds& sounds;
    // Whether a tutorial runs.
    Tutorials& tutorials;
    GlobalPlayInfo* playInfo = nullptr;
    // GameSkillSig start and end, one-way.
    GameServerRequests* server = nullptr;
    // The tutorial's need condition with the button's position.
    std::function<void(std::int32_t kind, bool on, engine::Vector2 position)> setNeedCondition{};
    // The character's skill icon, delivered later or at once.
    std::function<void(proto::CharacterCode, std::function<void(engine::Sprite)>)> getSkillIcon{};
    // The slot ring's colour for a character.
    std::function<engine::Color(proto::CharacterCode)> getSlotColor{};
    // The main 3D character (JUMP when the gauge fills, SKILL_A_1 on a press).
    std::function<Pux3DModelController*()> mainModel{};
    // The still-cut: initialised for a character, then shown with the
    // delay; it calls `onEnd` once the delay has passed.
    std::function<void(proto::CharacterCode)> initStillCut{};
    std::function<void(float delay, std::function<void()> onEnd)> showStillCut{};
};

class PuxGameCharacterSkill : public engine::Component, public HookOwner {
public:
    // The still-cut's delay and sound (a SOUND_GAME_PUXS key, empty for
    // none) of a main character.
    struct StillCut {
        float delay = 0.0f;
        std::string sound;
    };
    static StillCut StillCutOf(proto::CharacterCode code);
    // The fill of sp over max: 0 for a maximum of 0 or less and for values
    // that are not numbers; above 1 when sp exceeds the maximum.
    static float GaugeFill(float sp, float max);
    // The action of a press that uses the main character's skill on the
    // manager (slot 0); nothing once the manager is gone.
    static std::function<void()> UseMainSkill(PuxSkillManager& manager);

    // Set on the screen's template; any may be absent.
    engine::Ref<engine::GameObject> objSkill;
    engine::Ref<engine::Image> imgSlot;
    engine::Ref<engine::Image> imgSkillIcon;
    engine::Ref<engine::Image> imgSkillGauge;
    engine::Ref<engine::Button> btnSkill;
    engine::Ref<engine::ParticleSystem> spGainParticle;
    engine::Ref<engine::ParticleSystem> maxSpParticle;
    engine::Ref<engine::GameObject> maxSpGainEffect;
    engine::Ref<engine::GameObject> partSpGainEffect;
    engine::Ref<engine::Image> partSpGainImage;
    engine::Ref<engine::RectTransform> rtGaugeEdge;

    PuxGameCharacterSkill() = default;
    // A copy follows nothing and has no doors.
    PuxGameCharacterSkill(const PuxGameCharacterSkill& other);

    void SetServices(PuxGameCharacterSkillServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "PuxGameCharacterSkill"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // The creation hook: hides the icon and the edge, keeps the slot ring's
    // colour, and follows the button's clicks. Awake runs it; a button set
    // after Awake is followed by calling it again.
    void OnCreate();
    void OnGameReady(PuxGameField& field) { _gameField = &field; }
    virtual void SetSkill(proto::CharacterCode characterCode, std::function<void()> action);
    // The press; nothing while the button is off.
    virtual void OnClick_Skill();

    void SetSkillIcon(const engine::Sprite* sprite);
    void ShowMaxGainEffect();
    void ShowPartGainEffect(float value);
    void UpdateSkillGuage(float n, float max);

    // ---- State (for tests and the host) ----
    float Fill() const { return _fill; }
    bool IsFull() const { return _fill >= 1.0f; }
    bool IsReminderRunning() const { return _reminderRunning; }
    proto::CharacterCode ShownCharacter() const { return _characterCode; }
    engine::Color OriginSkillSlotColor() const { return _originSkillSlotColor; }
    PuxGameField* GameField() const { return _gameField; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

    void PlaySound(const std::string& keyText, SOUND_DATA_TYPE dataType) const;
    void SendSkillSig(bool start) const;
    // Runs the action given by SetSkill (a subclass's own press).
    void RunClickAction() const {
        if (_onClick) _onClick();
    }

    // The installed services' play info; null before any.
    GlobalPlayInfo* PlayInfo() const { return _services ? _services->playInfo : nullptr; }

    std::optional<PuxGameCharacterSkillServices> _services;

private:
    void OnSpChanged(float x);
    void StopReminder();
    void EndSkill();

    std::function<void()> _onClick;
    engine::Subscription disposerOfUserMP;
    engine::Subscription _clicks;
    engine::Subscription disposerOfSkillFullNotiSound;
    engine::Subscription _stillCutTimer;
    bool _reminderRunning = false;
    PuxGameField* _gameField = nullptr;
    engine::Color _originSkillSlotColor = engine::Color::white();
    proto::CharacterCode _characterCode = proto::CHARACTER_CODE_NONE;
    // The fill before the image's clamp: above 1 still reads as full.
    float _fill = 0.0f;
    // Cleared on destruction so a still-cut that ends later does nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
