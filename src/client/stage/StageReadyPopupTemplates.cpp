/*
 * Assembles the stage ready popup in code, with its equipment slot and character card patterns,
 * and registers the builder as a template. MakeServices connects the popup to the stores, the
 * network, the events, the character models and the game field. Many of its callbacks look up
 * their manager when called and do nothing, or give a fallback answer, if it is missing. The root
 * pointer is the exception: it is read once while the popup is built and kept by several
 * callbacks, so a root that was null then stays null for that popup.
 */
#include "client/stage/StageReadyPopupTemplates.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "User.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/scene/GlobalScene.h"
#include "app/stores/GlobalBonusStage.h"
#include "client/ClientRoles.h"
#include "client/login/ClientLogin.h"
#include "client/RootParts.h"
#include "client/UiTemplateParts.h"
#include "client/tutorial/Tutorials.h"
#include "events/stage/PopupEventEventStage.h"
#include "client/stage/StageSceneItems.h"
#include "client/characters/CharacterCards.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "proto/rules/PuxEvent.h"
#include "session/BrisaNet.h"
#include "session/events/PuxEventManager.h"
#include "skills/characters/PuxCharacterManager.h"
#include "skills/effects/PoolableParticle.h"
#include "stage/field/PuxsGameField.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/Reddot.h"

namespace tavor {

namespace {

using root_parts::MyInfo;
using ui_parts::ButtonOf;
using ui_parts::Child;
using ui_parts::ChildWith;

// One equipment slot as the popup copies it four times.
engine::GameObject* BuildItemSlotTemplate(engine::GameObject& parent) {
    engine::GameObject* root = Child(parent, "ItemSlot");
    // Never switched on in this function, unlike the popup's root: the object is just a pattern to
    // copy from, and its copies need activating.
    root->SetActive(false);
    auto* slot = root->AddComponent<PuxsGameItemSlot>();
    slot->imgFrame = root->AddComponent<engine::Image>();
    slot->btnItemSlot = root->AddComponent<engine::Button>();
    slot->imgIcon = Child(*root, "Icon")->AddComponent<engine::Image>();
    slot->imgSelectIcon = Child(*root, "SelectIcon")->AddComponent<engine::Image>();
    slot->imgSelect = Child(*root, "Select")->AddComponent<engine::Image>();
    slot->objLockItem = Child(*root, "Lock");
    slot->textItemName = ChildWith<engine::Text>(*root, "Name");
    slot->textItemCount = ChildWith<engine::Text>(*root, "Count");
    slot->textItemPrice = ChildWith<engine::Text>(*root, "Price");
    slot->textItemFixedPrice = ChildWith<engine::Text>(*root, "FixedPrice");
    slot->textItemDiscountPrice = ChildWith<engine::Text>(*root, "DiscountPrice");
    slot->saleReddot = Child(*root, "Sale")->AddComponent<ReddotBase>();
    slot->objFree = Child(*root, "Free");
    slot->objGoods = Child(*root, "Goods");
    // Ruby and gold icons hang under the goods object, so hiding that one object hides both.
    slot->objRuby = Child(*slot->objGoods.Get(), "Ruby");
    slot->objGold = Child(*slot->objGoods.Get(), "Gold");
    // The services are set on the pattern itself. The popup's own `slot` services come from the
    // same function, which keeps the two alike.
    slot->SetServices(StageReadyItemSlotServices());
    return root;
}

// Null both when there is no event manager and when it has no such event, so callers need a single
// test. The callers here use the pointer at once and do not keep it.
template <class Event>
Event* FindEvent() {
    const PuxEventManager* registry = PuxEventManager::GetInstance();
    return registry ? registry->GetEvent<Event>() : nullptr;
}

// Brings the main character model back after a bonus stage. In multi mode the player's first
// character is shown in the lobby again; in other modes, or when a store is missing, the main
// model is switched off.
void RestoreMainModelAfterBonusStage() {
    PuxCharacterManager* manager = PuxCharacterManager::GetInstance();
    if (!manager) return;
    // Runs before the mode is checked, so the previous location is restored on both paths below.
    manager->SetInfoPrevLocation();
    Global* root = Global::GetInstance();
    GlobalPlayInfo* play = root ? root->PlayInfo() : nullptr;
    GlobalMyInfo* me = MyInfo();
    if (!play || !me || play->gameMode.Value() != proto::GAME_MODE_MULTI) {
        manager->SetActiveModelController(false, PuxCharacterManager::ControllerType::Main);
        return;
    }
    // The character is always read from the first multi mode slot. It is shown idle and put in its
    // lobby place before the model is activated, so it does not appear at the old place first.
    const proto::CharacterData main = me->GetCharacter(proto::GAME_MODE_MULTI, proto::SLOT_TYPE_1);
    manager->ShowCharacter(PuxCharacterManager::ControllerType::Main, main.charactercode(),
                           main.charactercostumetype(), Pux3DModelController::CharacterState::IDLE, false, nullptr);
    manager->SetInfoToMainModelController(PuxCharacterManager::Location::MultiMainLobby);
    manager->SetActiveModelController(true, PuxCharacterManager::ControllerType::Main);
}

// `popup` is needed just for the heart trail, which must reach the popup's own trail object later.
PopupStageReady::Services MakeServices(PopupStageReady& popup) {
    PopupStageReady::Services s{
        .sounds = Roles().sounds,
        .connection = Roles().connection,
        .texts = Roles().texts,
        .scenes = Roles().scenes,
        .clock = Roles().clock,
        .tutorials = Roles().tutorials,
        .analytics = Roles().analytics,
        .slot = StageReadyItemSlotServices()};
    Global* root = Global::GetInstance();
    if (root) {
        s.playInfo = root->PlayInfo();
        s.master = &root->Master();
    }
    s.myInfo = MyInfo();
    // Dropped without notice when no tutorial manager is live.
    s.setNeedConditionData = [](std::int32_t kind, bool on, std::int32_t count) {
        if (TutorialManager* manager = LiveTutorialManager()) manager->SetNeedConditionData(kind, on, count);
    };
    // An existing property bar handles the click itself; the static call opens the shop when the
    // scene has no bar, so the shop can be reached either way.
    s.openShop = [](ShopType type) {
        if (PropertyInfoBar* bar = engine::FindObjectOfType<PropertyInfoBar>()) {
            bar->OnClickShop(type);
        } else {
            PropertyInfoBar::OpenShopPopup(type, {});
        }
    };

    // Falls back to Free when the root is null or its store is not a GlobalBonusStage, so callers
    // get a usable status in those cases too.
    s.bonusStageStatus = [root] {
        auto* bonus = root ? dynamic_cast<GlobalBonusStage*>(root->BonusStage()) : nullptr;
        return bonus ? bonus->StageInfo().BonusStageStatus() : BonusStageSatus::Free;
    };
    s.setActiveMainModel = [](bool active) {
        if (PuxCharacterManager* manager = PuxCharacterManager::GetInstance())
            manager->SetActiveModelController(active, PuxCharacterManager::ControllerType::Main);
    };
    s.restoreMainModelAfterBonusStage = RestoreMainModelAfterBonusStage;
    s.leaveRoom = [](std::function<void(bool)> onEnd) {
        BrisaNet* net = BrisaNet::GetInstance();
        // The caller still gets its answer without a network object: false, before the function
        // returns.
        if (!net) {
            if (onEnd) onEnd(false);
            return;
        }
        net->LeaveRoom([onEnd = std::move(onEnd)](Skarn::Defines::ResultCodeLeaveRoom code) {
            if (onEnd) onEnd(code == Skarn::Defines::ResultCodeLeaveRoom::LEAVE_ROOM_SUCCESS);
        });
    };
    s.openEventStagePopup = [](PuxGameField& field) {
        PopupManager* stack = PopupManager::Inst();
        const PuxEventManager* registry = PuxEventManager::GetInstance();
        const PuxEventEventStageContext* context = registry ? registry->GetEventContext<PuxEventEventStageContext>() : nullptr;
        if (!stack || !context) return;
        PopupEventEventStage::Args args;
        // The popup gets its own copy of the context, so it does not depend on how long the event
        // manager keeps the original. The game field on the next line is passed as a bare pointer
        // and has to stay alive while the popup uses it.
        args.Context = std::make_shared<const PuxEventEventStageContext>(*context);
        args.GameField = &field;
        stack->Open<PopupEventEventStage>(std::move(args));
    };
    s.sendReadySingleStage = [](PuxGameField& field, const std::string& stage, std::vector<proto::UseItemData> items) {
        // Sends for a PuxsGameField alone; with another kind of field the cast gives null and the
        // request is dropped, items included.
        if (auto* single = dynamic_cast<PuxsGameField*>(&field)) single->SendReadySingleStage(stage, std::move(items));
    };
    // The callback is stored inside the popup's services, so it holds a reference that can be
    // tested and not a bare pointer to the popup.
    const engine::Ref<PopupStageReady> self(&popup);
    s.playHeartTrail = [self](engine::Transform& target, std::function<void()> onArrive) {
        PopupStageReady* p = self.Get();
        engine::GameObject* trail = p ? p->objHeartTrail.Get() : nullptr;
        auto* particle = trail ? trail->GetComponent<PoolableParticle>() : nullptr;
        if (!particle) {
            // The caller may be waiting for the trail to land before it goes on, so a missing
            // popup, trail or particle counts as an immediate arrival.
            if (onArrive) onArrive();
            return;
        }
        // The trail object's own position is the fallback start; the heart icon of the property
        // bar replaces it when both bar and icon exist.
        engine::Vector3 from = trail->transform().position();
        if (PropertyInfoBar* bar = engine::FindObjectOfType<PropertyInfoBar>()) {
            if (engine::Image* heart = bar->imgHeartIcon.Get()) from = heart->gameObject().transform().position();
        }
        // The wrapper lambda lets the particle call back without a test even when `onArrive` is
        // empty.
        particle->PlayTrailParticle(from, target.position(), 0.0f, PopupStageReady::kHeartTrailSeconds,
                                    PopupStageReady::kHeartTrailSlope, [onArrive = std::move(onArrive)] {
                                        if (onArrive) onArrive();
                                    });
    };
    // Taken once at build time as a read-only view. If there is no network object at that moment,
    // the field keeps its starting value for the life of this popup.
    if (BrisaNet* net = BrisaNet::GetInstance()) s.isShowNetworkRetry = net->IsShowNetworkRetry.AsReadOnly();
    s.readyItemDiscountEventExists = [] { return FindEvent<PuxEventReadyItemDiscount>() != nullptr; };
    s.questionBoxEventExists = [] { return FindEvent<PuxEventQuestionBox>() != nullptr; };
    // Stricter than the check above: the event must exist and also be open by the server's clock,
    // so without a root the answer is false.
    s.questionBoxEventOpen = [root] {
        const PuxEventQuestionBox* event = FindEvent<PuxEventQuestionBox>();
        return event && root && event->IsOpen(root->ServerClock());
    };
    s.sendUnequipCharacter = [root](proto::CharacterSlotType slot) {
        if (!root) return;
        proto::EquipCharacterReq req;
        req.set_gamemode(proto::GAME_MODE_SINGLE);
        req.set_characterslot(slot);
        // A character code of 0 is what this request sends to empty the slot; the game mode is
        // fixed to single. The answer is ignored by the empty callback, so the caller learns
        // nothing of success or failure.
        req.set_changecharactercode(0);
        root->Server().Request<proto::EquipCharacterRes>(req, [](std::optional<proto::EquipCharacterRes>) {}, false);
    };
    s.updateCharacterDataIfAvailable = [root] {
        if (!root) return false;
        // The flag is read before the update is started, since the update could change it. The
        // result tells whether an update was called for, not whether it has finished.
        const bool pending = root->Contents().IsCharacterContentOutdated();
        if (pending) root->Contents().UpdateCharacterDataIfAvailable();
        return pending;
    };
    return s;
}

engine::GameObject* BuildStageReadyPopup(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("PopupStageReady", parent);
    go->SetActive(false);
    auto* rect = go->AddComponent<engine::RectTransform>();
    // Anchors from (0, 0) to (1, 1) tie the popup to all four corners of its parent, so it follows
    // the parent's size.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    go->AddComponent<engine::Canvas>();
    auto* popup = go->AddComponent<PopupStageReady>();
    popup->imgBackground = Child(*go, "Background")->AddComponent<engine::Image>();
    popup->exitButton = ButtonOf(*go, "ExitButton");
    popup->titleHolder = Child(*go, "Title");
    popup->missionHolder = Child(*go, "Mission");
    popup->startButtonHolder = Child(*go, "StartButton");
    popup->boxIconHolder = Child(*go, "BoxIcon");
    engine::GameObject* character = Child(*go, "Character");
    popup->characterHolder = Child(*character, "Figure");
    popup->textMainCharacterRank = ChildWith<engine::Text>(*character, "Rank");
    popup->btnMainCharacter = ButtonOf(*character, "MainCharacterButton");
    popup->objCharacterEffect = Child(*character, "CharacterEffect");
    engine::GameObject* templates = Child(*go, "Templates");
    // Keeps the patterns below it out of sight even if one of them is active itself.
    templates->SetActive(false);
    // The card comes from a registered template and may be null; `characterCardTemplate` then
    // stays unset and the popup is still built.
    if (engine::GameObject* card = engine::Engine::Instance().resources().Instantiate(CharacterCardTemplate,
                                                                                       &templates->transform())) {
        popup->characterCardTemplate = card;
    }
    // Order matters: index 0 is SubCharacter1 and index 1 is SubCharacter2.
    popup->subCharacterPositions = {Child(*character, "SubCharacter1"), Child(*character, "SubCharacter2")};
    popup->itemSlotRow = Child(*go, "ItemSlots");
    popup->itemSlotTemplate = BuildItemSlotTemplate(*templates);
    popup->textItemDesc = ChildWith<engine::Text>(*go, "ItemDesc");
    popup->objUseHeart = Child(*go, "UseHeart");
    engine::GameObject* trail = Child(*go, "HeartTrail");
    // `playHeartTrail` looks for this component on the trail object. Without it the heart would
    // count as arrived at once and no trail would be seen.
    trail->AddComponent<PoolableParticle>();
    popup->objHeartTrail = trail;
    // Comes after the component exists, because the services take a reference to it, and before
    // the activation, so the popup does not become active without them.
    popup->SetServices(MakeServices(*popup));
    go->SetActive(true);
    return go;
}

}  // namespace

// The key is the shared template constant and not a name built here, so code that opens the popup
// must use the same constant.
void RegisterStageReadyPopupTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(kPopupStageReadyTemplate,
                               [](engine::Transform* parent) { return BuildStageReadyPopup(parent); });
}

}  // namespace tavor
