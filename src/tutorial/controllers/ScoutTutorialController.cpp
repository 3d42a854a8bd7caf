/*
 * Builds the step queues for the scout and buddy screens. Init has to run before loading, because
 * the popup and buttons it takes from the screen object are read while steps are being queued.
 * LoadTutorialScenarios then turns an entry into a tip, a run of speech lines or the equip
 * walkthrough. The callbacks given to a step run when that step plays, not at load. The
 * walkthrough's steps share the two rings, the blocker and the list's scroll lock, so their order
 * matters.
 */
#include "tutorial/controllers/ScoutTutorialController.h"

#include "characters/buddy/BuddyCharacterList.h"
#include "characters/buddy/BuddyPopup.h"
#include "characters/list/CharListScrollerController.h"
#include "characters/scout/ScoutPopup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "tutorial/runner/TutorialTipStep.h"

namespace tavor {

namespace {

constexpr std::int32_t kAutoScout2 = 10062;
constexpr std::int32_t kAutoCharacterList = 10070;
constexpr std::int32_t kAutoCharacterList2 = 10071;

}  // namespace

// ---- Scout ----

void ScoutTutorialController::Init(engine::GameObject* scoutScene) {
    TutorialBase::Init(scoutScene);
    scoutPopup = scoutScene != nullptr ? scoutScene->GetComponent<ScoutPopup>() : nullptr;
    ContentType = TutorialContentType::ScoutTutorial;
}

void ScoutTutorialController::LoadTutorialScenarios(TutorialInfo& tutorialInfo) {
    // Tested before the id, so a tip entry numbered 10062 still gets its step instead of returning
    // with none.
    if (IsTipPopupEntry(tutorialInfo)) {
        AddScenarioData(TutorialTipPopupStep(tutorialInfo));
        return;
    }
    if (tutorialInfo.baseData.eventid() == kAutoScout2) return;
    // Dimming is queued as steps around the lines, so the layer changes when the steps play and
    // not while they are loaded.
    AddScenarioData(0, [this] { SetDimmed(true); }, {}, {});
    int next = 0;
    // The body is empty because the call itself moves next on to the following line; -1 ends the
    // run.
    while (ShowSpeechBubbleGuide(tutorialInfo, next) != -1) {
    }
    AddScenarioData(0, [this] { SetDimmed(false); }, {}, {});
}

// ---- Buddy ----

BuddyTutorialController::BuddyTutorialController(const BuddyTutorialController& other)
    : TutorialBase(other), ringTemplate(other.ringTemplate) {}

// The copy constructor takes over the source's ringTemplate, and the map swaps in the copied
// counterpart. Popup, buttons and rings start empty in a copy; Init sets the popup and buttons.
void BuddyTutorialController::OnCopied(const engine::CopyMap& map) { ringTemplate = Remap(map, ringTemplate); }

void BuddyTutorialController::Init(engine::GameObject* buddyObj) {
    TutorialBase::Init(buddyObj);
    buddyPopup = buddyObj != nullptr ? buddyObj->GetComponent<BuddyPopup>() : nullptr;
    ContentType = TutorialContentType::BuddyTutorial;
    lobbyButton = buddyPopup ? buddyPopup->_btnBack : nullptr;
    scoutButton = buddyPopup ? buddyPopup->_btnScout : nullptr;
}

void BuddyTutorialController::LoadTutorialScenarios(TutorialInfo& tutorialInfo) {
    if (IsTipPopupEntry(tutorialInfo)) {
        AddScenarioData(TutorialTipPopupStep(tutorialInfo));
        return;
    }
    if (tutorialInfo.baseData.eventid() == kAutoCharacterList2) {
        TutorialEquipSubCharacter(tutorialInfo);
        return;
    }
    int next = 0;
    while (ShowSpeechBubbleGuide(tutorialInfo, next) != -1) {
    }
}

void BuddyTutorialController::ScrollLock(bool on) {
    // The list's setter gets the inverse of the argument: ScrollLock(true) passes false.
    if (buddyPopup && buddyPopup->characterList) buddyPopup->characterList->SetScrollLockCharacterList(!on);
}

void BuddyTutorialController::TutorialEquipSubCharacter(TutorialInfo& tutorialInfo) {
    // The rings are made hidden at load, under the controller, and wait for their step. Without a
    // template they stay null, which ringOn tolerates.
    for (auto& ring : _rings) {
        ring = nullptr;
        if (!ringTemplate) continue;
        ring = engine::Instantiate(*ringTemplate, &transform());
        if (ring) ring->SetActive(false);
    }
    BuddyCharacterSlot* slots = buddyPopup ? buddyPopup->characterSlot : nullptr;
    BuddyCharacterList* list = buddyPopup ? buddyPopup->characterList : nullptr;
    // The cards are looked up at each call, so a ring lands on the card equipped when its step
    // plays. An empty slot row gives null.
    const auto mainCard = [slots]() -> PuxGameCharacterCard* {
        return slots != nullptr && !slots->equipMainCard.empty() ? slots->equipMainCard[0] : nullptr;
    };
    const auto subCard = [slots](std::size_t k) -> PuxGameCharacterCard* {
        return slots != nullptr && k < slots->equipSubCard.size() ? slots->equipSubCard[k] : nullptr;
    };
    const engine::Vector2 size{kRingSize, kRingSize};
    const auto ringOn = [this, size](std::size_t i, PuxGameCharacterCard* card) {
        if (_rings[i] && card != nullptr) SetActive(true, _rings[i].Get(), card->transform().position(), size);
    };

    // 1
    AddScenarioData(0, [this] { SetBlocker(true); }, {}, {});
    int next = 0;
    ShowSpeechBubbleGuide(tutorialInfo, next);
    // Ring 0 is only hidden afterwards, not destroyed, because the assistants' step uses it again.
    ShowSpeechBubbleGuide(
        tutorialInfo, next, [ringOn, mainCard] { ringOn(0, mainCard()); },
        [this] { SetActive(false, _rings[0].Get()); });
    ShowSpeechBubbleGuide(tutorialInfo, next);
    ShowSpeechBubbleGuide(
        tutorialInfo, next,
        [ringOn, subCard] {
            // Ring k goes to assistant k, so ring 0 moves here from the main card. A missing
            // second assistant leaves ring 1 hidden.
            for (std::size_t k = 0; k < 2; ++k) ringOn(k, subCard(k));
        },
        [this] {
            // This is the rings' last use; clearing the references makes Ring() return null from
            // here on.
            for (auto& ring : _rings) {
                if (ring) engine::Engine::Instance().Destroy(ring.Get());
                ring = nullptr;
            }
        });
    // The counter only names the lines, 5 to 7; next decides which text is shown.
    for (int line = 5; line <= 7; ++line) ShowSpeechBubbleGuide(tutorialInfo, next);

    // 9: the first assistant equip slot.
    PuxGameCharacterCard* firstSub = subCard(0);
    // Unlike the ringed cards, this one is picked at load, since the wait needs its button now.
    // The callbacks hold it through a Ref and test it before shaking it.
    engine::Ref<PuxGameCharacterCard> sub(firstSub);
    WaitButtonToClick(
        firstSub != nullptr ? firstSub->btnCard.Get() : nullptr, 0,
        [this, sub] {
            // The list's lock set here lasts through the pick from the list and is released only
            // after the back button. The blocker opens just for the tap and closes again behind
            // it.
            ScrollLock(true);
            if (sub) sub->Shake(true, 0);
            SetBlocker(false);
        },
        [this, sub] {
            if (sub) sub->Shake(false, 0);
            SetBlocker(true);
        },
        true);
    // 10: the first assistant in the list, through the tutorial button laid
    // over its slot.
    engine::GameObject* overlay = list != nullptr ? list->GetTutorialSubCharacterFungrelBtn() : nullptr;
    engine::Ref<BuddyCharacterList> listRef(list);
    WaitButtonToClick(
        overlay != nullptr ? overlay->GetComponent<engine::Button>() : nullptr, 0,
        [this, listRef] {
            if (listRef) {
                // The slot is searched for by character code when the step starts, and again after
                // the tap, instead of being kept from load time.
                CharacterListSlot* slot = listRef->FindCharacterSlot(static_cast<proto::CharacterCode>(kFirstAssistant));
                listRef->SetTutorialSubFungrelBtn(slot);
                if (slot != nullptr && slot->GetCharacterCard() != nullptr) slot->GetCharacterCard()->Shake(true, 0);
            }
            SetBlocker(false);
        },
        [this, listRef] {
            if (listRef) {
                CharacterListSlot* slot = listRef->FindCharacterSlot(static_cast<proto::CharacterCode>(kFirstAssistant));
                // The tap lands on the overlay button, so the slot's own click event is raised by
                // hand to make the list carry out the pick.
                if (slot != nullptr && slot->selectBtn != nullptr) slot->selectBtn->onClick.OnNext(engine::Unit{});
                if (slot != nullptr && slot->GetCharacterCard() != nullptr) slot->GetCharacterCard()->Shake(false, 0);
            }
            SetBlocker(true);
            // Both ids go out in one request at the pick itself, ahead of the closing line and the
            // back button.
            const std::int32_t ids[] = {kAutoCharacterList, kAutoCharacterList2};
            CompleteTutorialReq(ids);
        },
        true);
    ShowSpeechBubbleGuide(tutorialInfo, next);
    // 12: back to the lobby.
    WaitButtonToClick(lobbyButton.Get(), 0, [this] { SetBlocker(false); }, [this] { ScrollLock(false); }, true);
}

}  // namespace tavor
