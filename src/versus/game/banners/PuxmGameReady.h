#pragma once
// The start of a versus match on screen: the "go" banner with its sound,
// then, 1 s later, the field's start action (play begins), the assistants'
// start cut-ins (my target-1 entries as listed, and either player's
// target-3 characters once each), my assistants' start skills registered
// with the skill manager, an end signal that came before the start handed
// to the field, and the pills allowed to spawn once the cut-ins have
// shown (0.2 s, then 0.5 s per cut-in). During a tutorial there is no
// banner and no cut-in, the start action runs on the next frame, and the
// play condition goes to the tutorial manager when the tutorial is over.
//
// The widget also offers the loading dots and the count display.
//
// Threading: main thread only. The start task and the dots are this
// widget's tasks; a second ShowStart replaces the running start task.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Multi.pb.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "roles/Sounds.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GlobalPlayInfo;
class PuxmGameField;
class PuxmStillCutController;

class PuxmGameReady final : public engine::Component, public HookOwner {
public:
    static constexpr double kGoSeconds = 1.0;
    static constexpr double kCutInLeadSeconds = 0.2;
    static constexpr double kCutInSeconds = 0.5;
    static constexpr double kLoadingDotSeconds = 0.5;
    // Skill targets of the start rows: mine only, and both players' once.
    static constexpr std::int32_t kTargetMine = 1;
    static constexpr std::int32_t kTargetBoth = 3;

    struct Doors {
        Sounds& sounds;
        // Tells the tutorial manager that versus play has begun.
        std::function<void()> reportIngamePlaying{};
    };

    engine::Ref<engine::Text> loadingText;
    std::vector<engine::Ref<engine::GameObject>> countObj;
    engine::Ref<engine::GameObject> goObj;
    // The top area's assistant cut-in.
    engine::Ref<PuxmStillCutController> stillCutController;

    void SetDoors(Doors doors) { _doors.emplace(std::move(doors)); }
    std::string HookOwnerName() const override { return "PuxmGameReady"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnStart(PuxmGameField& gameField);
    void ShowStart(std::function<void()> callBack);
    void ShowLoading(bool isShow);
    void ShowCountDown(int count);

    // The assistants that the start shows, in order.
    static std::vector<proto::CharacterCode> StartCutIns(const GlobalPlayInfo& info);
    bool IsStarting() const;

private:
    bool OnTutorial() const;
    void HideCount();
    void RegisterMySubSkills(const GlobalPlayInfo& info);
    engine::Task WaitStart(std::function<void()> callBack);
    engine::Task LoadingDots();

    std::optional<Doors> _doors;
    engine::Ref<PuxmGameField> _gameField;
    engine::TaskHandle _coWaitStart;
    engine::TaskHandle _coLoading;
    int _prevCount = -1;
};

}  // namespace tavor
