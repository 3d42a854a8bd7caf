#pragma once
// The question-box marker above the question-box stage, with its count-down
// to the box's end time.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "popups/stage/ready/StageReadyLinks.h"

namespace tavor {

class SingleGameInfo;

class QuestionBoxIcon : public MonoBehaviourUI, public HookOwner, public IStageReadyQuestionBoxIcon {
public:
    struct Services {
        // `questionBoxEndTime` is read from here.
        SingleGameInfo* singleGameInfo = nullptr;
        // The server's clock, milliseconds since the epoch.
        std::function<std::int64_t()> serverNowMs;
        // Optional: subscribes to `EventListChangedMessage` for the marker's
        // lifetime, and whether the question-box event is open at the server
        // clock (without it: whether the box has time left).
        std::function<engine::Subscription(std::function<void()> onChanged)> subscribeEventListChanged;
        std::function<bool()> isQuestionBoxEventOpen;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("singleGameInfo", singleGameInfo).Need("serverNowMs", serverNowMs);
        }
    };

    engine::Text* textTimer = nullptr;
    bool active = false;
    // The running one-second timer.
    engine::TaskHandle disposable{};

    // The marker listens to the event-list changes from the time it is first
    // active in a scene, for its lifetime: a template never does, each copy
    // listens for itself.
    void SetServices(Services services);
    std::string HookOwnerName() const override { return "QuestionBoxIcon"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void SetActive(bool value);
    void SetTimer() override;
    // True while time is left.
    bool UpdateTimer();
    // Hides the marker and waits a second before showing it again when
    // `active`; the task runs on the marker.
    void Reactive();
    // The event list changed: a closed question-box event clears the stage
    // id and hides the marker.
    void OnEventListChanged();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ListenToEventList();

    Services _services;
    bool _awakeDone = false;
    bool _listening = false;
};

}  // namespace tavor
