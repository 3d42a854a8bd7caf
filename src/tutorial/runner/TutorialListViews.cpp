/*
 * Turns taps on tutorial list rows and replay buttons into replays, and decides whether the
 * child-account blocker is shown. A row remembers the entry it was last given and chooses what to
 * open by the entry's type. Tips and demos go through hooks in a process-wide services slot, while
 * auto-played lessons and the replay button go to TutorialManager. The blocker reads the services
 * once in its Awake, so they have to be installed before that.
 */
#include "tutorial/runner/TutorialListViews.h"

#include <utility>

#include "assets/sound/SoundKeys.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "foundation/ServicesSlot.h"
#include "proto/messages/EnumNames.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

ServicesSlot<TutorialViewServices>& TutorialViewServicesSlot() {
    // A function-local static is built on first use, so installing services does not depend on the
    // initialization order of globals in other sources.
    static ServicesSlot<TutorialViewServices> slot;
    return slot;
}

}  // namespace

void TutorialViewServices::Set(TutorialViewServices services) { TutorialViewServicesSlot().Install(std::move(services)); }
void TutorialViewServices::Clear() { TutorialViewServicesSlot().Clear(); }
const TutorialViewServices* TutorialViewServices::Get() { return TutorialViewServicesSlot().Get(); }

void TutorialViewServices::DeclareRequired(RequiredHooks& hooks) const {
    // Only the two hooks are declared: `account` is a reference and cannot be left empty.
    hooks.Need("openTipPopup", openTipPopup).Need("openDemoReplayPopup", openDemoReplayPopup);
}

void TutorialListSlotView::DeclareRequired(RequiredHooks& hooks) const {
    TutorialViewServicesSlot().DeclareRequired(hooks, "services");
}

// ---- The list row ----

std::string TutorialListSlotView::LabelOf(std::int32_t eventId) {
    return EnumName(static_cast<proto::TutorialEventKey>(eventId));
}

void TutorialListSlotView::Awake() {
    // An entry handed over before Awake is dropped here, so SetData has to come after it.
    cachedTutotialInfo = nullptr;
    if (engine::Button* link = btnLink.Get()) link->onClick.Subscribe([this] { OnClickLink(); }).AddTo(lifetime());
}

void TutorialListSlotView::OnCopied(const engine::CopyMap& map) {
    txtTutorial = Remap(map, txtTutorial);
    txtNumber = Remap(map, txtNumber);
    btnLink = Remap(map, btnLink);
}

// Keeps the pointer, not a copy: the entry must stay alive until the row is gone or gets another
// one. Index 0 is shown as number 1. With a null entry only the number is updated, and a tap opens
// nothing.
void TutorialListSlotView::SetData(TutorialInfo* tutorialInfo, int dataIndex) {
    cachedTutotialInfo = tutorialInfo;
    if (engine::Text* number = txtNumber.Get()) number->text = std::to_string(dataIndex + 1);
    engine::Text* title = txtTutorial.Get();
    if (title == nullptr || tutorialInfo == nullptr) return;
    const std::string label = LabelOf(tutorialInfo->baseData.eventid());
    title->text = Localization::ConvertToRichText(
        Localization::Inst().GetText(MS_FILE_TYPE::Popup_Setting, label).Text(), title->fontSize);
}

void TutorialListSlotView::OnClickLink() {
    // Played before the checks, so a tap is heard even when nothing opens.
    SoundManager::PlayEffect(SOUND_COMMON::Click_1);
    TutorialInfo* entry = cachedTutotialInfo;
    const TutorialViewServices* services = TutorialViewServices::Get();
    // Without installed services no type opens anything, auto-played lessons included.
    if (entry == nullptr || services == nullptr) return;
    const TutorialViewServices& s = *services;
    switch (entry->baseData.tutorialtype()) {
        case proto::TUTORIAL_TYPE_POPUP_IMAGE:
            // Only the first detail's message key is used. The empty test must come first, as
            // front() on an empty list is undefined.
            if (!entry->detailList.empty() && s.openTipPopup) s.openTipPopup(entry->detailList.front().tutorialmsgkey());
            break;
        case proto::TUTORIAL_TYPE_DEMO:
            if (s.openDemoReplayPopup) s.openDemoReplayPopup(*entry);
            break;
        case proto::TUTORIAL_TYPE_AUTO_PLAY:
            if (TutorialManager* manager = TutorialManager::GetInstance()) {
                manager->OpenReplayTutorialPopup(*entry, {}, {}, false, SCENE_TYPE::LobbyScene);
            }
            break;
        default: break;
    }
}

// ---- The replay button ----

void TutorialReplayButton::Awake() {
    engine::Button* button = GetComponent<engine::Button>();
    // The component works only on the same object as its button; elsewhere it stays idle.
    if (button == nullptr) return;
    button->onClick
        .Subscribe([this] {
            // Looked up at the tap, not in Awake, so a manager created later is still found. The
            // event key and cleared count are likewise read at the tap.
            TutorialManager* manager = TutorialManager::GetInstance();
            if (manager == nullptr || manager->OnTutorial()) return;
            manager->ResetClearValueOfTutorial(tutorialEventKey, clearedCount);
        })
        .AddTo(lifetime());
}

// ---- The replay question ----

void TutorialReplayPopup::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    // Without readable Args the other popups stay open, just as with the flag set to false.
    if (args == nullptr || !args->CloseAllButThis) return;
    if (PopupManager* stack = PopupManager::Inst()) stack->CloseAllButThis<TutorialReplayPopup>();
}

// ---- The child-account blocker ----

void TutorialChildUserSnsBlocker::Awake() {
    const TutorialViewServices* s = TutorialViewServices::Get();
    // Missing services count as "not a legal request user", which leaves the blocker shown. A
    // later change of the account state does not switch it again.
    const bool legalRequest = s != nullptr && s->account.IsLegalRequestUser();
    gameObject().SetActive(!legalRequest);
}

}  // namespace tavor
