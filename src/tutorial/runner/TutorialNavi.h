#pragma once
// Page dots of the image-tutorial popup: one dot per page (none for a single
// page), the current one lit, and the left, right and next buttons shown as
// the page allows.
//
// The owning popup implements `TutorialNaviPopup`; the navi calls its page
// handlers on taps of `left` and `right` and switches its next button.
//
// Threading: main thread only.
#include <functional>
#include <vector>

#include "Common.pb.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "skills/characters/GameModeUIBase.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// What the page dots need of the popup that holds them.
class TutorialNaviPopup {
public:
    virtual ~TutorialNaviPopup() = default;
    virtual void OnClickLeft() = 0;
    virtual void OnClickRight() = 0;
    // The popup's next button, or none.
    virtual engine::GameObject* NextButton() = 0;
};

class TutorialNaviCircle final : public engine::Component {
public:
    engine::Ref<engine::GameObject> on;

    bool On() const;
    // Switches the lit part only when it differs.
    void SetOn(bool lit);
    void Init();
    void Hide();

protected:
    void OnCopied(const engine::CopyMap& map) override { on = Remap(map, on); }
};

class TutorialNavi final : public engine::Component {
public:
    struct Services {
        // The play session's game mode, given to the game-mode elements.
        std::function<proto::GameMode()> currentGameMode;
    };
    void SetServices(Services services) { _services = std::move(services); }

    TutorialNavi() = default;
    // A copy keeps the layout and services; it binds to a popup itself.
    TutorialNavi(const TutorialNavi& other)
        : Component(other),
          left(other.left),
          right(other.right),
          circleTr(other.circleTr),
          circleTemplate(other.circleTemplate),
          gameModeUI(other.gameModeUI),
          listCircle(other.listCircle),
          pageCount(other.pageCount),
          _services(other._services) {}

    engine::Ref<engine::Button> left;
    engine::Ref<engine::Button> right;
    engine::Ref<engine::Transform> circleTr;
    // A template outside the scenes, carrying a TutorialNaviCircle.
    engine::Ref<engine::GameObject> circleTemplate;
    std::vector<engine::Ref<GameModeUIBase>> gameModeUI;
    std::vector<engine::Ref<TutorialNaviCircle>> listCircle;
    int pageCount = 0;

    // The popup must outlive the navi (it holds it).
    void OnAwake(TutorialNaviPopup* popup);
    void Init(int count, int startIndex);
    void ActiveIndex(int index);
    void ShowNextButton(bool next);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    Services _services;
    TutorialNaviPopup* _popup = nullptr;
    // End with the navi, or when OnAwake binds again.
    std::vector<engine::Subscription> _buttons;
};

}  // namespace tavor
