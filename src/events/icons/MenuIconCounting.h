#pragma once
// The lobby icon of a counting event: a bar of the player's progress, a dot
// while a reached step waits to be taken, and the clear tag in place of the
// bar once every step is taken. A tap opens the event's popup with a copy of
// the progress. `MenuIconCollectStars` and `MenuIconVirusRemoval` differ in
// the context they look up and the popup they open.
//
// The icon reads the registry when it wakes and when its popup closes; it
// does not follow later pushes.
//
// Threading: main thread only.
#include <memory>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "events/counting/PopupEventCounting.h"
#include "foundation/MonoBehaviourUI.h"
#include "session/events/PuxEventManager.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

class MenuIconCounting : public MonoBehaviourUI {
public:
    engine::Ref<engine::Button> _menuButton;
    engine::Ref<engine::Slider> _progressBar;
    engine::Ref<engine::GameObject> _redDot;
    engine::Ref<engine::GameObject> _clearTag;

    void RefreshBar();
    void RefreshDotAndTag();
    void OnClickMenu();

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;
    virtual const PuxEventCountingContext* FindContext() const = 0;
    // Opens the popup with a copy of `context`; `onClosed` when it closes.
    virtual void OpenPopup(const PuxEventCountingContext& context, PopupManager::CloseCallback onClosed) const = 0;
};

template <class Context, class Popup>
class MenuIconCountingOf : public MenuIconCounting {
protected:
    const PuxEventCountingContext* FindContext() const override {
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        return registry != nullptr ? registry->GetEventContext<Context>() : nullptr;
    }
    void OpenPopup(const PuxEventCountingContext& context, PopupManager::CloseCallback onClosed) const override {
        PopupManager* stack = PopupManager::Inst();
        if (stack == nullptr) return;
        typename Popup::Args args;
        args.Context = std::make_shared<Context>(static_cast<const Context&>(context));
        stack->Open<Popup>(std::move(args), std::move(onClosed), true, POPUP_DEPTH::DEFAULT);
    }
};

class MenuIconCollectStars final : public MenuIconCountingOf<PuxEventCollectStarsContext, PopupEventCollectStars> {};
class MenuIconVirusRemoval final : public MenuIconCountingOf<PuxEventVirusRemovalContext, PopupEventVirusRemoval> {};

}  // namespace tavor
