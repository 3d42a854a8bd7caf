#pragma once
// The store-review prompt: asks whether the player likes the game, then
// sends a yes to the store's review page and a no to the feedback page.
// The answer is kept in the preferences so that the prompt is not repeated;
// a skip reserves one more prompt a week later, a second skip ends it.
// `AppReviewPrompt::Show` opens it and holds the lobby's wait until it
// closes, however it closes.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "settings/hub/HubClicks.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

struct AppReviewServices {
    // Roles first; the hooks start empty.
    Sounds& sounds;
    // The prompt's labels ("Popup_AppReview").
    Texts& texts;
    // The store's review page.
    std::function<void()> openStoreReview{};
    // The feedback page with the player's number and nickname.
    std::function<void()> openFeedback{};
    // Stores the local date-time a week from now as the next prompt's.
    std::function<void()> reserveNext{};
    // The player data's `waitForAppReview`.
    std::function<void(bool waiting)> setWaiting{};

    void DeclareRequired(RequiredHooks& hooks) const;
    static void Set(AppReviewServices services);
    static void Clear();
    // The installed services, or null (the prompt then does nothing).
    static const AppReviewServices* Get();
    // The installed services' declaration, or "services" as missing.
    static void DeclareInstalled(RequiredHooks& hooks);
};

class PopupAppReview : public PopupBase, public HookOwner {
public:
    enum class EReviewPhase : std::int32_t { InduceReview = 0, StoreReview = 1, Feedback = 2 };
    // The blocker's time before the store answer closes the prompt.
    static constexpr double kStoreCloseSeconds = 0.5;

    engine::Ref<engine::Text> txtMessage;
    engine::Ref<engine::Button> btnCancel;
    engine::Ref<engine::Button> btnOk;
    engine::Ref<engine::Button> btnSkip;
    engine::Ref<engine::Text> txtCancel;
    engine::Ref<engine::Text> txtOk;

    std::string HookOwnerName() const override { return "PopupAppReview"; }
    void DeclareRequired(RequiredHooks& hooks) const override { AppReviewServices::DeclareInstalled(hooks); }

    void OnShow(const PopupParam& param) override;
    void Refresh();
    void OnClickOk();
    void OnClickCancel();
    void OnClickSkip();

    EReviewPhase Phase() const { return phase; }

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task CoCloseAfterStore();

    EReviewPhase phase = EReviewPhase::InduceReview;
    HubClicks _clicks;
};

// `NativeFunctionManager.ShowRequestReview`'s prompt.
struct AppReviewPrompt {
    static void Show();
};

}  // namespace tavor
