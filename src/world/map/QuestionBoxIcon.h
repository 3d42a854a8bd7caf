#pragma once
// The question-box marker above the question-box stage, with its count-down
// to the box's end time.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class SingleGameInfo;

class QuestionBoxIcon : public MonoBehaviourUI, public HookOwner {
public:
    struct Services {
        // `questionBoxEndTime` is read from here.
        SingleGameInfo* singleGameInfo = nullptr;
        // The server's clock, milliseconds since the epoch.
        std::function<std::int64_t()> serverNowMs;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("singleGameInfo", singleGameInfo).Need("serverNowMs", serverNowMs);
        }
    };

    engine::Text* textTimer = nullptr;
    bool active = false;
    // The running one-second timer.
    engine::TaskHandle disposable{};

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "QuestionBoxIcon"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void SetActive(bool value);
    void SetTimer();
    // True while time is left.
    bool UpdateTimer();
    void Reactive();

private:
    Services _services;
};

}  // namespace tavor
