#pragma once
// Small views that let a player meet a tutorial again on ordinary screens:
// - `TutorialListSlotView`: a row of the settings' tutorial list; a tap
//   opens the entry by its type (a tip popup, the demo replay, the replay
//   question for an auto-played lesson; nothing for other types).
// - `TutorialReplayButton`: makes a tutorial runnable again, unless one runs.
// - `TutorialReplayPopup`: the replay question; OK replays, EXIT runs the
//   opener's exit action (TutorialManager::OpenReplayTutorialPopup).
// - `TutorialChildUserSnsBlocker`: shown unless the platform account is a
//   legal-guardian-request (under 13) user.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "app/master/TutorialTable.h"
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "roles/Account.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

// What the views need of the client; installed by the client assembly.
struct TutorialViewServices {
    // The platform account's legal-guardian-request state.
    Account& account;
    // Opens `PopupTutorial` with that tip id (dimmed, depth 20).
    std::function<void(const std::string& tutorialId)> openTipPopup{};
    // Opens `PopupReplayDemoTutorial` with the entry (dimmed, depth 20).
    std::function<void(TutorialInfo& entry)> openDemoReplayPopup{};

    static void Set(TutorialViewServices services);
    static void Clear();
    // The installed set, or null.
    static const TutorialViewServices* Get();
    void DeclareRequired(RequiredHooks& hooks) const;
};

class TutorialListSlotView final : public engine::Component, public HookOwner {
public:
    TutorialListSlotView() = default;
    // A copy takes the layout, not the entry.
    TutorialListSlotView(const TutorialListSlotView& other)
        : Component(other), txtTutorial(other.txtTutorial), txtNumber(other.txtNumber), btnLink(other.btnLink) {}

    engine::Ref<engine::Text> txtTutorial;
    engine::Ref<engine::Text> txtNumber;
    engine::Ref<engine::Button> btnLink;

    std::string HookOwnerName() const override { return "TutorialListSlotView"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // The row `dataIndex` (from 0) shows `tutorialInfo`.
    void SetData(TutorialInfo* tutorialInfo, int dataIndex);
    void OnClickLink();
    const TutorialInfo* CachedTutorialInfo() const { return cachedTutotialInfo; }

    // The label of an event id in `Popup_Setting`: its member name
    // ("AutoBasicPlay" for 10010), else the number in decimal.
    static std::string LabelOf(std::int32_t eventId);

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    TutorialInfo* cachedTutotialInfo = nullptr;
};

class TutorialReplayButton final : public engine::Component {
public:
    std::int32_t tutorialEventKey = 0;
    std::int32_t clearedCount = 0;

protected:
    void Awake() override;
};

class TutorialReplayPopup final : public PopupBase {
public:
    struct Args {
        bool CloseAllButThis = false;
    };

    void OnShow(const PopupParam& param) override;
};

class TutorialChildUserSnsBlocker final : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace tavor
