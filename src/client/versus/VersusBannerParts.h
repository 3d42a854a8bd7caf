#pragma once
// The banners of the versus game scene as the client builds them: the
// ready widget (the "go" banner, the count display and the loading dots),
// the assistant and main-character still cuts, the hurry-up banner, the
// end banners with the outcome, and the pause panel, each under the versus
// canvas with its doors; and the HUD door's banner calls over them.
//
// The field's start resets the ready, hurry-up and finish widgets
// (`VersusBanners::OnStart`) and then runs the ready sequence. The outcome's
// two 3D characters and the pause button belong to the top area, which
// sets `finish`'s outcome controllers and calls `pause->Pause()`.
//
// Main thread only: built inside the versus scene's build, before the scene
// root is active, so each widget wakes with its doors in place.
#include <functional>

#include "Common.pb.h"
#include "assets/sound/SoundKeys.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "versus/game/hud/PuxmGameHud.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalPlayInfo;
class PuxmGameField;
class PuxmGameFinish;
class PuxmGameResultMain;
class PuxmGameHurryUp;
class PuxmGameOutcome;
class PuxmGamePause;
class PuxmGameReady;
class PuxmStillCut;
class PuxmStillCutController;

struct VersusBannerDoors {
    // The banners' sounds: the ready, the still cuts and the end.
    Sounds& sounds;
    // The pause panel's way home.
    Scenes& scenes;
    GlobalPlayInfo* playInfo = nullptr;
    std::function<void()> reportIngamePlaying{};
    std::function<void(proto::CharacterCode, std::function<void(const engine::Sprite&)>)> stillCutPicture{};
    // The result screen's `Show`.
    std::function<void()> showResult{};
    std::function<void(std::function<void(int result)>)> leaveRoom{};
};

struct VersusBanners {
    engine::Ref<PuxmGameReady> ready;
    engine::Ref<PuxmStillCutController> stillCutController;
    engine::Ref<PuxmStillCut> stillCut;
    engine::Ref<PuxmGameHurryUp> hurryUp;
    engine::Ref<PuxmGameFinish> finish;
    engine::Ref<PuxmGameOutcome> outcome;
    engine::Ref<PuxmGamePause> pause;
    // Set by the scene's build once the result screen is made.
    engine::Ref<PuxmGameResultMain> result;

    // The field's start: the ready, hurry-up and finish widgets reset, the
    // result screen hidden.
    void OnStart(PuxmGameField& field) const;
    // Resets the widgets and runs the ready sequence (the field's showStart).
    void ShowStart(PuxmGameField& field, std::function<void()> onDone) const;
};

// Builds the widgets under `canvas`.
VersusBanners BuildVersusBanners(engine::GameObject& canvas, VersusBannerDoors doors);

// The doors over the running client: the sound manager, the tutorial
// manager, the sprite store's assistant pictures, the scene flow; `leaveRoom`
// is the scene's room link.
VersusBannerDoors LiveVersusBannerDoors(GlobalPlayInfo* playInfo,
                                        std::function<void(std::function<void(int result)>)> leaveRoom);

// The HUD's banner calls over the widgets; the rest of the HUD is the base's.
class VersusBannerHud : public PuxmGameHud {
public:
    explicit VersusBannerHud(VersusBanners banners) : _banners(std::move(banners)) {}

    void ShowHurryUp() override;
    void ShowSubStillCut(proto::CharacterCode character) override;
    void ShowFinish() override;
    void ShowTimesUp() override;
    void ShowOutGame(const std::string& message) override;

    const VersusBanners& Banners() const { return _banners; }

private:
    VersusBanners _banners;
};

}  // namespace tavor
