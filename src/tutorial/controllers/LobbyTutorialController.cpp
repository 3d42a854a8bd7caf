/*
 * Turns a lobby tutorial entry into a list of steps. LoadTutorialScenarios looks the event id up
 * in a table and calls the matching script, which appends steps to the base's list and returns;
 * the lambdas it leaves behind run later, when the runner reaches their step. What a script reads
 * outside a lambda, such as the active stage-ready popup, is therefore fixed at load time. Steps
 * pass results on through shared flags that a popup callback sets and a wait polls, and effects on
 * screen are kept in members until a later step drops them. BeginTutorial blocks lobby input and
 * map dragging, and EndTutorial gives both back.
 */
#include "tutorial/controllers/LobbyTutorialController.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "assets/sound/SoundKeys.h"
#include "characters/buddy/BuddyPopup.h"
#include "engine/Engine.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "engine/GameObject.h"
#include "stage/items/PuxsGameItemSlot.h"
#include "popups/rewards/PopupChapterClearRewardCharacter.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "proto/rules/PuxEvent.h"
#include "session/events/PuxEventContext.h"
#include "session/events/PuxEventManager.h"
#include "sdk/halvern/PopupLinkHalvern.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "popups/stage/ready/views/PopupStageReady_StartButton.h"
#include "tutorial/engine/TutorialManager.h"
#include "tutorial/runner/TutorialSelectableUITrigger.h"
#include "tutorial/runner/TutorialTipStep.h"
#include "ui/popup/PopupManager.h"
#include "world/lobby/LobbyBottomMenu.h"
#include "world/lobby/LobbyMenu.h"
#include "world/lobby/LobbyScene.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyWorldMap.h"

namespace tavor {

namespace {

using Script = void (LobbyTutorialController::*)(TutorialInfo&);

// One row of the lookup: the event id, the funnel value reported when the row is chosen (none
// means nothing is reported), and the member function that appends the steps.
struct LobbyScript {
    std::int32_t eventId;
    std::optional<SequenceValueType> funnel;
    Script script;
};

using L = LobbyTutorialController;
// Ids are unique here and the search takes the first match, so the order of rows carries no
// meaning. An id without a row gets the generic script, so an entry that must show nothing needs a
// row with TutorialNone.
constexpr std::array kScripts = {
    LobbyScript{10010, SequenceValueType::START_TUTORIAL, &L::TutorialGeneric},       // AutoBasicPlay
    LobbyScript{10014, std::nullopt, &L::TutorialAfterBasicRuleTutorial},            // AutoBasicPlay5
    LobbyScript{10053, std::nullopt, &L::TutorialAfterPassRuleTutorial},             // AutoPillPass4
    LobbyScript{10083, std::nullopt, &L::TutorialAfterPassRuleTutorial},             // AutoPillPass4Pre
    LobbyScript{10060, std::nullopt, &L::TutorialCharacterSelect},                   // DemoMainCharacter
    LobbyScript{10061, std::nullopt, &L::TutorialNone},                              // AutoScout
    LobbyScript{10070, SequenceValueType::BUDDY, &L::TutorialEquipSubCharacter},     // AutoCharacterList
    LobbyScript{20082, SequenceValueType::HALVERN_ACCOUNT_LINK, &L::TutorialLinkHalvern},  // DemoLinkAccount
    LobbyScript{20091, SequenceValueType::FRIEND_MULTI, &L::TutorialFriendAndMultiContents},  // DemoMultiOpen
    LobbyScript{20110, std::nullopt, &L::TutorialGeneric},                           // DemoFriend
    LobbyScript{20220, std::nullopt, &L::TutorialOpenFirstItemSlot},                 // DemoMoveCountItem
    LobbyScript{20230, std::nullopt, &L::TutorialAllOpenItemSlot},                   // DemoReadyItem
    LobbyScript{20150, std::nullopt, &L::TutorialSnsLinkPopup},                      // DemoSnsLinkPopup
    LobbyScript{20400, std::nullopt, &L::TutorialDownloadAsetBundles},               // DemoDownloadAssetBundles
    LobbyScript{20170, std::nullopt, &L::TutorialInputNickname},                     // DemoNickname
    LobbyScript{21000, std::nullopt, &L::TutorialFirstEnterEventStage},              // DemoEventStage
    LobbyScript{50010, SequenceValueType::INTRODUCTION_STORY_1, &L::TutorialNone},  // CutsceneMainStory
    LobbyScript{50020, SequenceValueType::STORY_2, &L::TutorialNone},                // CutsceneSecondStory
};

// Its clear state decides whether TutorialEquipSubCharacter still has to download the bundles.
constexpr std::int32_t kDownloadEntry = 20400;
// Completed in the same request as kDownloadEntry once that download has finished.
constexpr std::int32_t kDownloadNotice = 20700;

// Null when there is no popup manager or the stage-ready popup is not the active one, so callers
// have to test the result.
PopupStageReady* ActiveStageReady() {
    PopupManager* stack = PopupManager::GetInstance();
    return stack != nullptr ? stack->GetActivePopup<PopupStageReady>() : nullptr;
}

constexpr std::int32_t kMoveCountItem = 20220;
constexpr std::int32_t kNicknameEntry = 20170;
constexpr std::int32_t kLinkAccountEntry = 20082;
constexpr std::int32_t kReadyItem = 20230;
// Added to the slot button's position, which puts the unlock burst 9 units higher on y.
const engine::Vector3 kSlotUnlockOffset{0, 9, 0};

// The items the open stage-ready popup's map readies, in the master's order.
std::vector<const gameproto::InReadyGameItemBaseData*> ReadyItems(const PopupStageReady* popup) {
    // Index i of the result is paired with item slot i by the scripts below. The list is a copy,
    // but its pointers refer to master data that is not owned here; steps capture them, so that
    // data must outlive the tutorial.
    Global* root = Global::GetInstance();
    if (popup == nullptr || root == nullptr || !popup->GetMapInfo()) return {};
    auto items = root->Master().GetEquipItemDataFromStageData(popup->GetMapInfo()->id);
    return items ? *items : std::vector<const gameproto::InReadyGameItemBaseData*>{};
}

// Gives 0 when there is no root or the player info is not a GlobalMyInfo.
std::int32_t Owned(std::int32_t itemId) {
    Global* root = Global::GetInstance();
    const auto* my = root != nullptr ? dynamic_cast<const GlobalMyInfo*>(root->MyInfo()) : nullptr;
    return my != nullptr ? my->GetItemQuantity(static_cast<proto::ItemCode>(itemId)) : 0;
}

// k counts from 0; an index past the last slot gives null instead of reading out of range.
PuxsGameItemSlot* SlotOf(const PopupStageReady* popup, std::size_t k) {
    if (popup == nullptr || k >= popup->GetItemSlot().size()) return nullptr;
    return popup->GetItemSlot()[k].Get();
}

// Without a manager the answer is false, so callers treat the tutorial as still to be done.
bool IsClear(std::int32_t eventId) {
    const TutorialManager* manager = TutorialManager::GetInstance();
    return manager != nullptr && manager->IsClearTutorial(static_cast<TutorialEventKey>(eventId));
}

}  // namespace

// Copies the templates and the doors only. The scene, the picker and the effects on screen are
// left out, so a copy never drops objects that the source created; Init has to find the scene
// again.
LobbyTutorialController::LobbyTutorialController(const LobbyTutorialController& other)
    : TutorialBase(other),
      unlockItemSlotTemplate(other.unlockItemSlotTemplate),
      menuUnlockTemplate(other.menuUnlockTemplate),
      largeMenuUnlockTemplate(other.largeMenuUnlockTemplate),
      circleHighlightTemplate(other.circleHighlightTemplate),
      characterPickerTemplate(other.characterPickerTemplate),
      _doors(other._doors) {}

// Passes the template references through the copy map. A new template field needs a line both here
// and in the copy constructor.
void LobbyTutorialController::OnCopied(const engine::CopyMap& map) {
    unlockItemSlotTemplate = Remap(map, unlockItemSlotTemplate);
    menuUnlockTemplate = Remap(map, menuUnlockTemplate);
    largeMenuUnlockTemplate = Remap(map, largeMenuUnlockTemplate);
    circleHighlightTemplate = Remap(map, circleHighlightTemplate);
    characterPickerTemplate = Remap(map, characterPickerTemplate);
}

// A null object, or one without a LobbyScene, leaves lobbyScene empty; the code below tests for
// that and skips its scene work.
void LobbyTutorialController::Init(engine::GameObject* lobbyObj) {
    lobbyScene = lobbyObj != nullptr ? lobbyObj->GetComponent<LobbyScene>() : nullptr;
    TutorialBase::Init(lobbyObj);
    // Set after the base's Init, so this value stands whatever the base does there.
    ContentType = TutorialContentType::LobbyTutorial;
}

// Input is blocked before the base begins the tutorial, so the lobby is already held when the
// base's part starts.
engine::Task LobbyTutorialController::BeginTutorial(TutorialInfo& tutorialInfo) {
    if (LobbyScene* scene = lobbyScene.Get()) {
        scene->BlockInput(true, false);
        LobbyWorldMap* map = scene->world != nullptr ? scene->world->worldMap : nullptr;
        if (map != nullptr && map->Dragging() != nullptr) {
            // Remembered before it is switched off, because EndTutorial restores this value and
            // not simply true: a map that could not be dragged before stays that way.
            prevEnableDragOfWorldMap = map->EnableDrag();
            map->SetEnableDrag(false);
        }
    }
    auto base = TutorialBase::BeginTutorial(tutorialInfo);
    co_await base;
}

// Reports the granted items first, while the stage-ready popup can still be read, then releases
// the lobby, and lets the base finish last.
engine::Task LobbyTutorialController::EndTutorial(TutorialInfo& tutorialInfo) {
    const std::int32_t id = tutorialInfo.baseData.eventid();
    if (id == kReadyItem || id == kMoveCountItem) {
        const std::size_t count = ReadyItems(ActiveStageReady()).size();
        // The two item tutorials split the list between them. With 3 ready items, kReadyItem
        // reports indices 1 and 2 and kMoveCountItem reports index 0. With a single item
        // kReadyItem reports nothing.
        if (id == kReadyItem && count > 1) TrackReadyItems(1, count);
        if (id == kMoveCountItem && count > 0) TrackReadyItems(0, 1);
    }
    if (LobbyScene* scene = lobbyScene.Get()) {
        scene->BlockInput(false, true);
        LobbyWorldMap* map = scene->world != nullptr ? scene->world->worldMap : nullptr;
        if (map != nullptr && map->Dragging() != nullptr) map->SetEnableDrag(prevEnableDragOfWorldMap);
    }
    auto base = TutorialBase::EndTutorial(tutorialInfo);
    co_await base;
}

void LobbyTutorialController::LoadTutorialScenarios(TutorialInfo& tutorialInfo) {
    // Tested before the table, so a tip entry gets its single popup step and no funnel report even
    // if its id has a row.
    if (IsTipPopupEntry(tutorialInfo)) {
        AddScenarioData(TutorialTipPopupStep(tutorialInfo));
        return;
    }
    const std::int32_t id = tutorialInfo.baseData.eventid();
    for (const LobbyScript& entry : kScripts) {
        if (entry.eventId != id) continue;
        // Sent while the steps are being built, not when they run, so it also goes out for a
        // script that appends none, as for 50010.
        Track(entry.funnel);
        (this->*entry.script)(tutorialInfo);
        return;
    }
    // Reached only by ids without a row.
    TutorialGeneric(tutorialInfo);
}

void LobbyTutorialController::Track(std::optional<SequenceValueType> value) {
    if (value && _doors) _doors->analytics.TrackFunnelStep(static_cast<std::int32_t>(*value));
}

// The range is half-open and cut to the list's length: from 1 to 3 over two items reports index 1
// alone. Each item is reported with quantity 1.
void LobbyTutorialController::TrackReadyItems(std::size_t from, std::size_t to) {
    const PopupStageReady* popup = ActiveStageReady();
    const auto items = ReadyItems(popup);
    // ReadyItems copes with a missing popup or map itself, but the map info is dereferenced below,
    // so it is tested again here.
    if (!_doors || popup == nullptr || !popup->GetMapInfo()) return;
    constexpr std::int32_t kItemReasonGamePlay = 2;  // the analytics' G_GAME_PLAY
    const MapInfo& map = *popup->GetMapInfo();
    for (std::size_t i = from; i < to && i < items.size(); ++i) {
        if (items[i] == nullptr) continue;
        _doors->analytics.TrackStageItem(kItemReasonGamePlay, items[i]->itemid(), 1, map.worldIndex, map.chapterIndex,
                                         map.mapType);
    }
    // Once after the loop, so the items go out together and not one flush per item.
    _doors->analytics.Flush();
}

// Shows one burst at a button and plays the sound once per call, so unlocking two slots gives two
// bursts and two sounds. The burst is stored in _menuUnlocks, and the script has to add a later
// step that drops it.
void LobbyTutorialController::ShowSlotUnlock(engine::Button* at) {
    if (at == nullptr || !unlockItemSlotTemplate) return;
    engine::GameObject* effect = MakeHidden(unlockItemSlotTemplate);
    if (effect == nullptr) return;
    const engine::Vector3 p = at->transform().position();
    SetActive(true, effect, {p.x + kSlotUnlockOffset.x, p.y + kSlotUnlockOffset.y, p.z + kSlotUnlockOffset.z});
    _menuUnlocks.emplace_back(effect);
    Play(SoundKeyText(SOUND_COMMON::SFX_Item_Button_Unlock));
}

void LobbyTutorialController::Play(const std::string& key) const {
    if (_doors) _doors->sounds.Effect(key);
}

// Takes the reference itself and clears it after the destroy, so a second Drop on the same member
// does nothing.
void LobbyTutorialController::Drop(engine::Ref<engine::GameObject>& effect) {
    if (effect) engine::Engine::Instance().Destroy(effect.Get());
    effect = nullptr;
}

// Returns an inactive copy under the controller at its local origin, or null without a template.
// The caller places and shows it through SetActive, so it is not seen at the wrong spot first.
engine::GameObject* LobbyTutorialController::MakeHidden(const engine::Ref<engine::GameObject>& effectTemplate) {
    if (!effectTemplate) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*effectTemplate, &transform());
    if (copy != nullptr) {
        copy->transform().localPosition = {};
        copy->SetActive(false);
    }
    return copy;
}

// ---- Scripts ----

void LobbyTutorialController::TutorialGeneric(TutorialInfo& tutorialInfo) {
    // The dimming is a step of its own before and after the lines, because this function only
    // builds the list; calling SetDimmed directly would dim at load time.
    AddScenarioData(0, [this] { SetDimmed(true); }, {}, {});
    int next = 0;
    // The work is in the condition: each call appends the step for the next line and moves next
    // on, until -1 says that no line is left.
    while (ShowSpeechBubbleGuide(tutorialInfo, next) != -1) {
    }
    AddScenarioData(0, [this] { SetDimmed(false); }, {}, {});
}

// Appends no steps. Its rows keep their ids away from the generic script while a funnel value in
// the row is still reported.
void LobbyTutorialController::TutorialNone(TutorialInfo& tutorialInfo) { (void)tutorialInfo; }

void LobbyTutorialController::TutorialSnsLinkPopup(TutorialInfo& tutorialInfo) {
    // Decided at load time: such a user gets an empty script. Without doors the question cannot be
    // asked and the lines are shown.
    if (_doors && _doors->account.IsLegalRequestUser()) return;
    TutorialGeneric(tutorialInfo);
}

// One line, then a tap on the popup's OK button with the hand over it. The popup has to be active
// when the script loads, since the button is looked up here and not in the step.
void LobbyTutorialController::TutorialAfterBasicRuleTutorial(TutorialInfo& tutorialInfo) {
    int next = 0;
    ShowSpeechBubbleGuide(tutorialInfo, next);
    PopupStageReady* popup = ActiveStageReady();
    engine::Ref<engine::Button> ok(popup != nullptr ? popup->okButton.Get() : nullptr);
    WaitButtonToClick(
        ok.Get(), 0, 2.0,
        [this, ok] {
            // The position is read when the step starts, not at load, so the hand lands where the
            // button is by then.
            if (ok) SetActive(true, ClickHandEffect.Get(), ok->transform().position());
        },
        [this] { SetActive(false, ClickHandEffect.Get()); }, true);
}

// Works like TutorialAfterBasicRuleTutorial, but the button belongs to a component searched for
// among the popup's children.
void LobbyTutorialController::TutorialAfterPassRuleTutorial(TutorialInfo& tutorialInfo) {
    PopupStageReady* popup = ActiveStageReady();
    auto* start = popup != nullptr ? popup->gameObject().GetComponentInChildren<PopupStageReady_StartButton>() : nullptr;
    engine::Ref<engine::Button> button(start != nullptr ? start->btnStart.Get() : nullptr);
    int next = 0;
    ShowSpeechBubbleGuide(tutorialInfo, next);
    WaitButtonToClick(
        button.Get(), 0, 2.0,
        [this, button] {
            if (button) SetActive(true, ClickHandEffect.Get(), button->transform().position());
        },
        [this] { SetActive(false, ClickHandEffect.Get()); }, true);
}

// The picker is created hidden at load time. The second line's after-action shows it, the next
// step waits until it is inactive again, one more line follows, and the last step destroys it.
void LobbyTutorialController::TutorialCharacterSelect(TutorialInfo& tutorialInfo) {
    if (characterPickerTemplate) {
        engine::GameObject* copy = engine::Instantiate(characterPickerTemplate->gameObject(), &transform());
        if (copy != nullptr) {
            copy->SetActive(false);
            // The type needs its namespace here, because inside this class the bare name means the
            // member function.
            _picker = copy->GetComponent<tavor::TutorialCharacterSelect>();
        }
    }
    int next = 0;
    ShowSpeechBubbleGuide(tutorialInfo, next);
    ShowSpeechBubbleGuide(tutorialInfo, next, {}, [this] {
        if (LobbyScene* scene = lobbyScene.Get()) scene->BlockInput(true, false);
        // The picker must be visible before the next step starts: that step takes an inactive
        // picker as a finished choice and would otherwise end at once.
        if (_picker) _picker->ShowTutorialCharacterSelect();
    });
    AddScenarioData(
        0, {},
        [this] {
            if (LobbyScene* scene = lobbyScene.Get()) scene->BlockInput(false, true);
        },
        [this](bool& success) {
            // Reports success on every check, also while still waiting; the return value alone
            // says whether the step is over. The other waits in these scripts do the same.
            success = true;
            if (!_picker || _picker->gameObject().activeSelf()) return false;
            LobbyScene* scene = lobbyScene.Get();
            // Runs once, on the check that ends the wait, so the lobby shows the chosen character
            // before the closing line.
            if (scene != nullptr && scene->world != nullptr) scene->world->RefreshCharacterImage();
            return true;
        });
    ShowSpeechBubbleGuide(tutorialInfo, next);
    AddScenarioData(0, [this] {
        if (_picker) engine::Engine::Instance().Destroy(&_picker->gameObject());
        _picker = nullptr;
    }, {}, {});
}

// Shows the new menu buttons with bursts behind a blocker, requests completion after
// kUnlockSeconds, and then shows the closing line. The bursts stay up through that line.
void LobbyTutorialController::TutorialFriendAndMultiContents(TutorialInfo& tutorialInfo) {
    int next = 0;
    ShowSpeechBubbleGuide(tutorialInfo, next);
    // The menu is looked up inside the step, so it is the one present when the step runs, unlike
    // the buttons other scripts capture at load.
    AddScenarioData(0, [this] {
        LobbyScene* scene = lobbyScene.Get();
        LobbyMenu* menu = scene != nullptr ? scene->menu : nullptr;
        LobbyBottomMenu* bottom = menu != nullptr ? menu->lobbyBottomMenu : nullptr;
        const auto burst = [this](const engine::Ref<engine::GameObject>& effectTemplate, engine::Button* at,
                                  engine::Vector3 offset) {
            if (at == nullptr) return;
            engine::GameObject* effect = MakeHidden(effectTemplate);
            if (effect == nullptr) return;
            const engine::Vector3 p = at->transform().position();
            SetActive(true, effect, {p.x + offset.x, p.y + offset.y, p.z + offset.z});
            _menuUnlocks.emplace_back(effect);
        };
        // Both templates are required: with one missing no burst is shown at all, yet the blocker
        // and the sound still follow.
        if (menuUnlockTemplate && largeMenuUnlockTemplate) {
            if (bottom != nullptr) {
                burst(menuUnlockTemplate, bottom->btnScout, {});
                burst(menuUnlockTemplate, bottom->btnFriend, {});
                // The multi button alone takes the large template, shifted left and up from the
                // button's position.
                burst(largeMenuUnlockTemplate, bottom->btnMulti, {-4.499992f, 3.600024f, 0});
            }
            if (menu != nullptr) {
                burst(menuUnlockTemplate, menu->navigation, {});
                burst(menuUnlockTemplate, menu->mission, {});
            }
        }
        SetBlocker(true);
        Play(SoundKeyText(SOUND_COMMON::SFX_Menu_Unlock));
        Play(SoundKeyText(SOUND_COMMON::SFX_Menu_Unlock));
    }, {}, {});
    // The steps run after this function has returned, so they keep a pointer to the entry; the
    // entry must outlive them.
    TutorialInfo* entry = &tutorialInfo;
    TutorialBase::WaitFor(kUnlockSeconds, {}, [this, entry] {
        // Marked and requested here, before the closing line, so completion does not depend on the
        // player reading to the end.
        entry->isClear = true;
        CompleteTutorialReq(*entry);
    });
    TutorialBase::WaitFor(1.0f);
    ShowSpeechBubbleGuide(tutorialInfo, next);
    AddScenarioData(0, [this] {
        for (auto& effect : _menuUnlocks) Drop(effect);
        _menuUnlocks.clear();
        SetBlocker(false);
    }, {}, {});
}

// Plays the unlocking of one slot: empty it under the first line, show the burst, fill it, then
// ask for a tap on it.
void LobbyTutorialController::TutorialOpenItemSlot(TutorialInfo& tutorialInfo, int slotNumber) {
    // Slot numbers count from 1: number 3 gives index 2. Numbers 0 and below are clamped to index
    // 0, which also keeps the cast to an unsigned type from wrapping.
    const std::size_t k = static_cast<std::size_t>(std::max(slotNumber - 1, 0));
    PopupStageReady* popup = ActiveStageReady();
    engine::Ref<PuxsGameItemSlot> slot(SlotOf(popup, k));
    const auto items = ReadyItems(popup);
    const gameproto::InReadyGameItemBaseData* item = k < items.size() ? items[k] : nullptr;
    int next = 0;
    ShowSpeechBubbleGuide(
        tutorialInfo, next,
        [slot] {
            if (slot) slot->SetItemSlot(nullptr, 0);
        },
        [this] { SetBlocker(true); });
    TutorialBase::WaitFor(
        1.5f, [this, slot] { ShowSlotUnlock(slot ? slot->btnItemSlot.Get() : nullptr); },
        [slot, item] {
            // The quantity is read when the wait ends, not at load, so it is the current one.
            // Without an item for this index the slot stays empty.
            if (slot && item != nullptr) slot->SetItemSlot(item, Owned(item->itemid()));
        });
    // Keeps the burst for 2 more seconds over the filled slot before it is destroyed.
    TutorialBase::WaitFor(2.0f, {}, [this] {
        for (auto& effect : _menuUnlocks) Drop(effect);
        _menuUnlocks.clear();
    });
    for (int line = 0; line < 3; ++line) ShowSpeechBubbleGuide(tutorialInfo, next);
    if (slot && slot->btnItemSlot) {
        WaitButtonToClick(
            slot->btnItemSlot.Get(), 0, 2.0, [this] { SetBlocker(false); },
            [] { PopupStageReady::SetAutoSelectItemInNextGame(false); }, true);
    } else {
        // Without a button there is nothing to tap, but the blocker still has to come down, or it
        // would stay over the screen.
        AddScenarioData(0, [this] { SetBlocker(false); }, {}, {});
    }
}

// The same sequence for the slots after the first; index 0 is left alone throughout. With 4 slots
// and 3 items, slots 1 to 3 are emptied, slots 1 and 2 get a burst and their item, and slot 3
// stays empty.
void LobbyTutorialController::TutorialAllOpenItemSlot(TutorialInfo& tutorialInfo) {
    PopupStageReady* popup = ActiveStageReady();
    const auto items = ReadyItems(popup);
    const std::size_t slotCount = popup != nullptr ? popup->GetItemSlot().size() : 0;
    std::vector<engine::Ref<PuxsGameItemSlot>> slots;
    // Entries can be null, but they keep their place, so that slot i still matches item i.
    for (std::size_t i = 0; i < slotCount; ++i) slots.emplace_back(SlotOf(popup, i));
    int next = 0;
    ShowSpeechBubbleGuide(
        tutorialInfo, next,
        [slots] {
            for (std::size_t i = 1; i < slots.size(); ++i) {
                if (slots[i]) slots[i]->SetItemSlot(nullptr, 0);
            }
        },
        [this] { SetBlocker(true); });
    TutorialBase::WaitFor(
        1.5f,
        [this, slots, count = items.size()] {
            for (std::size_t i = 1; i < count && i < slots.size(); ++i) {
                if (slots[i]) ShowSlotUnlock(slots[i]->btnItemSlot.Get());
            }
        },
        [slots, items] {
            for (std::size_t i = 1; i < items.size() && i < slots.size(); ++i) {
                if (slots[i] && items[i] != nullptr) slots[i]->SetItemSlot(items[i], Owned(items[i]->itemid()));
            }
        });
    TutorialBase::WaitFor(1.3f, {}, [this] {
        for (auto& effect : _menuUnlocks) Drop(effect);
        _menuUnlocks.clear();
    });
    const auto present = std::count_if(slots.begin(), slots.end(), [](const auto& slot) { return bool(slot); });
    // More than one slot present means the vector has at least two entries, so reading index 1 is
    // in range. Slot 1 itself may still be null and is tested separately.
    if (present > 1 && slots[1] && slots[1]->btnItemSlot) {
        WaitButtonToClick(slots[1]->btnItemSlot.Get(), 0, 2.0, [this] { SetBlocker(false); }, {}, true);
    } else {
        AddScenarioData(0, [this] { SetBlocker(false); }, {}, {});
    }
}

void LobbyTutorialController::TutorialDownloadAsetBundles(TutorialInfo& tutorialInfo) {
    (void)tutorialInfo;
    // Shared by the download callback and the wait, because both outlive this function and the
    // callback may come many frames later.
    auto done = std::make_shared<bool>(false);
    AddScenarioData(
        0,
        [this, done] {
            if (_doors && _doors->downloadAssetBundles) {
                // Without the door the flag is set at once, so the step ends instead of waiting
                // for a callback that would never come.
                _doors->downloadAssetBundles(true, [done] { *done = true; });
            } else {
                *done = true;
            }
        },
        {},
        [done](bool& success) {
            success = true;
            return *done;
        });
}

// Builds, in order: an optional download, two lines, the reward popup, a tap on its exit button,
// the unlocking of the buddy button, a tap on that, and a wait for the buddy screen. The numbered
// notes below follow this order.
void LobbyTutorialController::TutorialEquipSubCharacter(TutorialInfo& tutorialInfo) {
    proto::RewardData reward;
    reward.set_itemtype(proto::ITEM_TYPE_CHARACTER);
    reward.set_itemid(kAssistantReward);
    reward.set_quantity(1);
    // Created hidden at load, shown in step 7 and dropped only after the tap on the buddy button.
    _unlockEffect = MakeHidden(menuUnlockTemplate);

    // 1: the remaining bundles first, unless already in.
    if (!IsClear(kDownloadEntry)) {
        auto downloaded = std::make_shared<bool>(false);
        AddScenarioData(
            0,
            [this, downloaded] {
                if (_doors && _doors->downloadAssetBundles) {
                    _doors->downloadAssetBundles(false, [downloaded] { *downloaded = true; });
                } else {
                    *downloaded = true;
                }
            },
            [this] {
                // Recorded as soon as the bundles are in, so a repeat of this tutorial finds
                // kDownloadEntry clear and leaves the step out.
                const std::int32_t ids[] = {kDownloadEntry, kDownloadNotice};
                CompleteTutorialReq(ids);
            },
            [downloaded](bool& success) {
                success = true;
                return *downloaded;
            });
    }
    // 2-3
    int next = 0;
    ShowSpeechBubbleGuide(tutorialInfo, next);
    ShowSpeechBubbleGuide(tutorialInfo, next);
    // 4: the reward popup.
    auto opened = std::make_shared<bool>(false);
    TutorialBase::WaitFor(
        0.1f,
        [this] {
            // Clears the stack before the reward popup is opened in the after-action; the blocker
            // covers the moment between the two.
            if (PopupManager* stack = PopupManager::GetInstance()) stack->CloseAllPopups();
            SetBlocker(true);
        },
        [this, reward, opened] {
            SetBlocker(false);
            PopupManager* stack = PopupManager::GetInstance();
            if (stack == nullptr) return;
            PopupChapterClearRewardCharacter::Args args;
            args.Reward = reward;
            args.IsTutorial = true;
            // Tells the next step that the popup's action has run; the step then still waits for
            // the exit button to be visible.
            args.Action = [opened] { *opened = true; };
            stack->Open<PopupChapterClearRewardCharacter>(std::move(args), {}, true, POPUP_DEPTH::DEFAULT);
        });
    // 5-6: once the popup shows its exit button, the placeholder becomes a
    // tap on it.
    const int placeholder = static_cast<int>(scenarios.size()) + 1;
    AddScenarioData(
        0, {},
        [this, placeholder] {
            PopupManager* stack = PopupManager::GetInstance();
            auto* popup = stack != nullptr ? stack->GetActivePopup<PopupChapterClearRewardCharacter>() : nullptr;
            engine::Button* exit = popup != nullptr ? popup->exitButton.Get() : nullptr;
            // The exit button exists only once the popup is open, so the tap step cannot be built
            // at load. It replaces the empty entry in place, before the runner moves on to it; the
            // list does not grow while one of its own lambdas is running.
            scenarios[static_cast<std::size_t>(placeholder)] =
                GenerateWaitButtonToClickScenario(exit, 0, kButtonWaitTime, {}, {}, true);
        },
        [opened](bool& success) {
            success = true;
            if (!*opened) return false;
            PopupManager* stack = PopupManager::GetInstance();
            auto* popup = stack != nullptr ? stack->GetActivePopup<PopupChapterClearRewardCharacter>() : nullptr;
            return popup != nullptr && popup->exitButton && popup->exitButton->gameObject().activeInHierarchy();
        });
    // Only reserves the index that the step above fills in.
    AddScenarioData(ScenarioData{});
    // 7: the buddy button unlocks.
    LobbyScene* scene = lobbyScene.Get();
    LobbyBottomMenu* bottom = scene != nullptr && scene->menu != nullptr ? scene->menu->lobbyBottomMenu : nullptr;
    engine::Ref<engine::Button> buddy(bottom != nullptr ? bottom->btnBuddy : nullptr);
    TutorialBase::WaitFor(
        kUnlockSeconds,
        [this, buddy] {
            if (buddy && _unlockEffect) SetActive(true, _unlockEffect.Get(), buddy->transform().position());
            SetBlocker(true);
            Play(SoundKeyText(SOUND_COMMON::SFX_Menu_Unlock));
        },
        [this, buddy] {
            if (buddy) {
                // The button is made interactable before the tap step that follows, which waits
                // for a press on it.
                if (auto* trigger = buddy->gameObject().GetComponentInParent<TutorialSelectableUITrigger>()) {
                    trigger->SetInteractable(true);
                }
            }
            LobbyScene* lobby = lobbyScene.Get();
            // The scene has a blocker object besides the controller's own; both are lowered here
            // so that neither covers the buddy button.
            if (lobby != nullptr && lobby->blocker != nullptr) lobby->blocker->SetActive(false);
            SetBlocker(false);
        });
    // 8-9: the tap on the buddy button.
    ShowSpeechBubbleGuide(tutorialInfo, next);
    WaitButtonToClick(
        buddy.Get(), 0, kButtonWaitTime,
        [this, buddy] {
            if (circleHighlightTemplate && buddy) {
                // Created when the step starts, not at load like the unlock effect, so it needs no
                // hidden phase.
                _highlight = engine::Instantiate(*circleHighlightTemplate, &transform());
                if (_highlight) SetActive(true, _highlight.Get(), buddy->transform().position());
            }
        },
        [this] {
            Drop(_unlockEffect);
            Drop(_highlight);
        },
        true);
    // 10: the buddy screen is ready.
    AddScenarioData(0, {}, {}, [](bool& success) {
        // The last step holds the tutorial open until the buddy screen has been found and has
        // finished its setup.
        success = true;
        const BuddyPopup* popup = engine::FindObjectOfType<BuddyPopup>();
        return popup != nullptr && popup->IsInitialized();
    });
}

// Shows the lines without dimming, then opens the event stage story and waits until it has closed.
void LobbyTutorialController::TutorialFirstEnterEventStage(TutorialInfo& tutorialInfo) {
    int next = 0;
    while (ShowSpeechBubbleGuide(tutorialInfo, next) != -1) {
    }
    // NONE stands for still open; the story's closing callback replaces it.
    auto result = std::make_shared<POPUP_RESULT_ID>(POPUP_RESULT_ID::NONE);
    auto noEvent = std::make_shared<bool>(false);
    AddScenarioData(
        0,
        [this, result, noEvent] {
            const PuxEventManager* events = PuxEventManager::GetInstance();
            const auto* context = events != nullptr ? events->GetEventContext<PuxEventEventStageContext>() : nullptr;
            // A context exists only if the manager does, so testing the context also covers the
            // events pointer used here.
            PuxEvent* event = context != nullptr ? events->GetEvent(context->EventId) : nullptr;
            // With no event there is no story to close, so a separate flag ends the wait.
            if (event == nullptr) {
                *noEvent = true;
                return;
            }
            auto* stage = dynamic_cast<PuxEventEventStage*>(event);
            if (stage == nullptr) return;
            Play(SoundKeyText(SOUND_COMMON::SFX_Button_in01));
            if (_doors && _doors->openEventStageStory) {
                _doors->openEventStageStory(stage->EventName, stage->SkinId(),
                                            [result](POPUP_RESULT_ID closed) { *result = closed; });
            }
        },
        {},
        [result, noEvent](bool& success) {
            success = true;
            return *noEvent || *result != POPUP_RESULT_ID::NONE;
        });
}

// Reports the funnel step, then opens the nickname popup. Only OK sets the flag and completes the
// nickname tutorial; another result leaves the flag as it was.
void LobbyTutorialController::OpenNickname(std::shared_ptr<bool> done) {
    Track(SequenceValueType::NICKNAME);
    if (!_doors || !_doors->openNickname) return;
    _doors->openNickname([this, done](POPUP_RESULT_ID result) {
        if (result != POPUP_RESULT_ID::OK) return;
        *done = true;
        CompleteNickname();
    });
}

// Completes by id and not through the running entry, because the account link script gets here too
// while its own entry is the current one.
void LobbyTutorialController::CompleteNickname() {
    const std::array<std::int32_t, 1> ids{kNicknameEntry};
    CompleteTutorialReq(ids);
}

// The short wait gives a box requested by the previous step time to appear. The check then also
// counts a box that is still loading, which is not active yet and would otherwise be missed.
void LobbyTutorialController::WaitForMessageBoxes() {
    TutorialBase::WaitFor(0.1f);
    AddScenarioData(0, {}, {}, [](bool& success) {
        success = true;
        const PopupManager* stack = PopupManager::GetInstance();
        return stack == nullptr || (!stack->IsLoading<PopupMsgBox>() && stack->GetActivePopup<PopupMsgBox>() == nullptr);
    });
}

void LobbyTutorialController::TutorialInputNickname(TutorialInfo& tutorialInfo) {
    // Read at load to decide whether the message box wait is appended; the step reads the state
    // again when it starts, as it may have changed by then.
    const bool linkClear = IsClear(kLinkAccountEntry);
    int next = 0;
    ShowSpeechBubbleGuide(tutorialInfo, next);
    auto done = std::make_shared<bool>(false);
    AddScenarioData(
        0,
        [this, done] {
            if (IsClear(kLinkAccountEntry)) {
                *done = true;
                return;
            }
            OpenNickname(done);
        },
        {},
        [done](bool& success) {
            success = true;
            return *done;
        });
    if (!linkClear) WaitForMessageBoxes();
}

// For flows where the nickname may be settled already: the flag is then set without opening
// anything, otherwise it is handed on to the popup.
void LobbyTutorialController::NicknameOrDone(std::shared_ptr<bool> done) {
    if (IsClear(kNicknameEntry)) {
        *done = true;
        return;
    }
    OpenNickname(std::move(done));
}

void LobbyTutorialController::ShowDataSavedBox(std::shared_ptr<bool> done) {
    PopupManager* boxes = PopupManager::GetInstance();
    if (boxes == nullptr) return;
    PopupMsgBox::Args box;
    box.MessageFile = MS_FILE_TYPE::Popup_Login;
    box.Message = "MSG_UseDataOnHalvern_DataSave";
    box.Style = PopupMsgBox::Style::Ok;
    boxes->Open<PopupMsgBox>(
        std::move(box),
        [this, done](PopupHandle& handle) {
            // A missing result counts as NONE, and NONE does not continue the flow.
            if (handle.ResultId().value_or(POPUP_RESULT_ID::NONE) == POPUP_RESULT_ID::NONE) return;
            NicknameOrDone(done);
        },
        true, POPUP_DEPTH::DEFAULT);
}

// Three cases, chosen at load: linked with the nickname done appends nothing; linked without it
// asks for the nickname; not linked opens the link popup, whose outcome leads on to the nickname.
void LobbyTutorialController::TutorialLinkHalvern(TutorialInfo&) {
    const bool linked = _doors && _doors->account.IsHalvernLinked();
    auto done = std::make_shared<bool>(false);
    const auto waitDone = [done](bool& success) {
        success = true;
        return *done;
    };
    if (linked) {
        if (IsClear(kNicknameEntry)) return;
        AddScenarioData(0, [this, done] { OpenNickname(done); }, {}, waitDone);
        WaitForMessageBoxes();
        return;
    }
    AddScenarioData(
        0,
        [this, done] {
            Play(SoundKeyText(SOUND_COMMON::SFX_Button_in01));
            PopupManager* stack = PopupManager::GetInstance();
            if (stack == nullptr) return;
            PopupLinkHalvern::Args args;
            args.message = PopupLinkHalvern::EMessageType::Tutorial;
            args.outcome = std::make_shared<EHalvernLoginResult>(EHalvernLoginResult::None);
            // Kept before args is moved into Open, since args.outcome must not be read afterwards.
            // The popup and the closing callback share this one value.
            auto outcome = args.outcome;
            stack->Open<PopupLinkHalvern>(
                std::move(args),
                [this, done, outcome](PopupHandle& handle) {
                    const auto result = handle.ResultId().value_or(POPUP_RESULT_ID::NONE);
                    // Tested before the popup's result, so a completed link leads to the
                    // data-saved box however the popup was closed.
                    if (*outcome == EHalvernLoginResult::Linked) {
                        ShowDataSavedBox(done);
                        return;
                    }
                    // Leaving without a link still goes on to the nickname, so declining does not
                    // hold the tutorial up.
                    if (result == POPUP_RESULT_ID::EXIT || result == POPUP_RESULT_ID::CANCEL) NicknameOrDone(done);
                },
                true, POPUP_DEPTH::DEFAULT);
        },
        {}, waitDone);
    WaitForMessageBoxes();
}

}  // namespace tavor
