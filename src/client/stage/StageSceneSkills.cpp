/*
 * Connects the skill effects, the skill cut-in and the skill button's face to the widgets of the
 * running stage. The effects get the places of the play-limit counters and a score board made of
 * the gauge's canvas and a way to listen for its completion. The button reaches the cut-in through
 * two doors that hold a reference, so they still answer once the cut-in is gone. These functions
 * only wire things up; the work happens later, when the doors and listeners are called.
 */
#include "client/stage/StageSceneSkills.h"

#include <memory>
#include <utility>

#include "app/root/Global.h"
#include "client/ClientRoles.h"
#include "assets/sound/SoundManager.h"
#include "engine/ui/Canvas.h"
#include "skills/manager/PooledSkillEffects.h"
#include "stage/characters/PuxGameStillCut.h"
#include "stage/characters/PuxsGameSkillButtonIcon.h"
#include "stage/limits/PuxGamePlayLimit.h"
#include "stage/score/PuxsGameScore.h"

namespace tavor {

namespace {

engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* o = object.Get();
    return o ? &o->transform() : nullptr;
}

// The gauge's one-shot completion event as a lasting listener: it adds
// itself again at each raise until its subscription ends.
struct GaugeListener : std::enable_shared_from_this<GaugeListener> {
    engine::Ref<PuxsGameScoreGauge> gauge;
    std::function<void(engine::Vector2)> onFinished;
    // Turned off when the subscription ends. A listener already added to the gauge's event stays
    // there until the next raise, and this flag makes it return without adding itself again.
    bool listening = true;

    // Needs the object to be owned by a shared_ptr already, since weak_from_this is empty
    // otherwise and the listener would never answer. The event holds only the weak pointer, so it
    // doesn't keep the listener alive.
    void Arm() {
        PuxsGameScoreGauge* g = gauge.Get();
        if (!g) return;
        std::weak_ptr<GaugeListener> weak = weak_from_this();
        g->OnFinished.AddListener([weak](engine::Vector3 at) {
            const std::shared_ptr<GaugeListener> self = weak.lock();
            if (!self || !self->listening) return;
            // The event drops a listener after one raise, so each raise has to add the next one:
            // the first raise arms for the second, the second for the third. Without this line
            // only the first completion would be reported.
            self->Arm();
            // Only x and y are passed on: a completion at (3, 5, 9) is reported as (3, 5).
            if (self->onFinished) self->onFinished({at.x, at.y});
        });
    }
};

}  // namespace

// The two halves are independent. A missing limit leaves the play-limit targets untouched, and a
// score widget that isn't a PuxsGameScore, or has no gauge, leaves the score board unset.
void WireStageSkillTargets(PooledSkillEffects& effects, PuxGamePlayLimit* limit, PuxsGameScoreBase* score) {
    if (limit) effects.SetPlayLimit(TransformOf(limit->countLimit), TransformOf(limit->timeLimit));
    auto* withGauge = dynamic_cast<PuxsGameScore*>(score);
    PuxsGameScoreGauge* gauge = withGauge ? withGauge->scoreGague.Get() : nullptr;
    if (!gauge) return;
    // The gauge draws in a canvas of its own, raised above the cut-in while
    // the score skill plays.
    engine::Canvas* canvas = gauge->GetComponent<engine::Canvas>();
    // An existing canvas is used again, so wiring the same gauge twice doesn't add a second one.
    if (!canvas) canvas = gauge->gameObject().AddComponent<engine::Canvas>();
    PooledSkillEffects::ScoreBoard board;
    board.canvas = canvas;
    // Each call makes a listener of its own. The returned subscription holds the one lasting
    // shared_ptr to it, so the caller has to keep the subscription for as long as it wants to hear
    // of completions.
    board.listen = [ref = engine::Ref<PuxsGameScoreGauge>(gauge)](std::function<void(engine::Vector2)> onFinished) {
        auto listener = std::make_shared<GaugeListener>();
        listener->gauge = ref;
        listener->onFinished = std::move(onFinished);
        listener->Arm();
        return engine::Subscription([listener] {
            listener->listening = false;
            listener->onFinished = nullptr;
        });
    };
    effects.SetScoreBoard(std::move(board));
}

void BuildStageStillCut(engine::GameObject& hud, GlobalPlayInfo* playInfo, PuxGameCharacterSkillServices& button) {
    engine::GameObject* object = engine::GameObject::Create("StillCut", &hud.transform());
    auto* stillCut = object->AddComponent<PuxGameStillCut>();
    PuxGameStillCut::Services s{.sounds = Roles().sounds};
    s.playInfo = playInfo;
    s.server = &Global::Inst().Server();
    stillCut->SetServices(std::move(s));
    // The doors outlive this function and may outlive the cut-in, so they hold a reference that is
    // checked at each call instead of a bare pointer.
    const engine::Ref<PuxGameStillCut> ref(stillCut);
    button.initStillCut = [ref](proto::CharacterCode code) {
        if (PuxGameStillCut* cut = ref.Get()) cut->OnInit(code);
    };
    button.showStillCut = [ref](float delay, std::function<void()> onEnd) {
        // With the cut-in gone, `onEnd` is called at once and the delay is ignored, so a skill
        // that waits for the end of the cut-in still goes on.
        if (PuxGameStillCut* cut = ref.Get()) {
            cut->ShowStillCut(std::move(onEnd), delay);
        } else if (onEnd) {
            onEnd();
        }
    };
}

// The face sits on the button's own object and draws into the button's images. Slot colour and
// skill icon come from the button's doors, but the gauge picture comes from the stage's. All are
// taken as they stand now, so both sets must be filled before this call.
void BuildSkillButtonFace(PuxsGameCharacterSkill& button, GlobalPlayInfo* playInfo,
                          const PuxGameCharacterSkillServices& buttonDoors,
                          const PuxsGameCharacterSkill::StageServices& stageDoors) {
    auto* face = button.gameObject().AddComponent<PuxsGameSkillButtonIcon>();
    face->imgSlotBg = button.imgSlot;
    face->imgSkillIcons = button.imgSkillIcon;
    face->imgSkillGauge = button.imgSkillGauge;
    PuxsGameSkillButtonIcon::Services s;
    s.playInfo = playInfo;
    s.slotColor = buttonDoors.getSlotColor;
    s.getSkillIcon = buttonDoors.getSkillIcon;
    s.getSkillGauge = stageDoors.getSkillGauge;
    face->SetServices(std::move(s));
}

}  // namespace tavor
