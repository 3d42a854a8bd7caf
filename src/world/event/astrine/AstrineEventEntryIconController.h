#pragma once
// The lobby's way into the event world: an icon that shows once the
// event's admission record has arrived and hides for good when the event
// closes. Once a second it looks at the record on the server clock; after
// the finish it asks the server once for the event's state
// (`RichEventInfoReq`, no input blocker) and stays only while a main
// star-piece reward waits to be collected. A failed ask leaves the icon as
// it is, its button not interactable, and is not asked again. A tap loads
// the event world through the admission manager (behind the service gate).
//
// Logs "event entry icon: shown <id>" and "event entry icon: hidden <id>"
// when it shows and hides.
//
// Threading: main thread only; the timer, the record's callback and the
// answer run on the main thread and are dropped once the icon is gone.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Event.pb.h"
#include "app/stores/RichEventAdmissionInfoManager.h"
#include "engine/GameObject.h"
#include "engine/tasks/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "proto/rules/ServerClockText.h"
#include "roles/Clock.h"

namespace tavor {

class AstrineEventEntryIconController : public MonoBehaviourUI, public HookOwner {
public:
    static constexpr double CheckSeconds = 1.0;

    struct Services {
        // The server's now; none before the clock is set.
        Clock& clock;
        // The admission records; must outlive the icon. Required.
        RichEventAdmissionInfoManager* admission = nullptr;
        // Sends `RichEventInfoReq` without the input blocker; none: no
        // answer. Required.
        std::function<void(std::function<void(std::optional<proto::RichEventInfoRes>)>)> requestEventInfo{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("admission", admission).Need("requestEventInfo", requestEventInfo);
        }
    };

    AstrineEventEntryIconController() = default;
    AstrineEventEntryIconController(const AstrineEventEntryIconController& other)
        : MonoBehaviourUI(other),
          HookOwner(other),
          _root(other._root),
          _clearText(other._clearText),
          _redDot(other._redDot),
          _entryButton(other._entryButton),
          _services(other._services) {}
    ~AstrineEventEntryIconController() override;

    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Text> _clearText;
    engine::Ref<engine::Image> _redDot;
    engine::Ref<engine::Button> _entryButton;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "AstrineEventEntryIconController"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    // The once-a-second check.
    void ValidateIconState();
    void OnClick();
    void Hide();

    const RichEventAdmissionInfoManager::Record& AdmissionInfo() const { return _admissionInfo; }
    std::optional<bool> IsRewardExist() const { return _isRewardExist; }
    // The icon shows: its object and its root are active.
    bool IsShown() const;

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnAdmissionInfo(const RichEventAdmissionInfoManager::Record& record);
    void OnEventInfo(const std::optional<proto::RichEventInfoRes>& answer);
    void SetButtonInteractable(bool interactable);
    bool ButtonInteractable() const;

    std::optional<Services> _services;
    engine::Subscription _timeObserver;
    engine::Subscription _click;
    RichEventAdmissionInfoManager::Record _admissionInfo;
    std::optional<bool> _isRewardExist;
    // Without an entry button, the mark of a check under way.
    bool _checking = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
