// Sections: services and copies; opening and view loads; map and slots;
// item description; start; exit and close; character panel; watches.
#include "popups/stage/ready/PopupStageReady.h"

#include <algorithm>
#include <utility>

#include "app/BusMessages.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/sound/SoundKeys.h"
#include "board/field/PuxGameField.h"
#include "engine/Engine.h"
#include "proto/messages/EnumNames.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "stage/figures/CharacterFigure.h"
#include "popups/stage/ready/PopupStageReadyDoors.h"
#include "popups/stage/ready/StageReadyViews.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"
#include "ui/util/UIUtilities.h"
#include "ui/widgets/icons/AssetHelper.h"

namespace tavor {

namespace {

// The analytics' property reason U_GAME_PLAY.
constexpr std::int32_t kReasonHeartUse = 20;

// An unset or destroyed reference is skipped, so optional parts of the popup need no check at the
// call sites.
void ShowReadyPart(const engine::Ref<engine::GameObject>& ref, bool show) {
    if (engine::GameObject* o = ref.Get()) o->SetActive(show);
}

void RemoveChildren(engine::GameObject* holder) {
    if (!holder) return;
    // The child list is copied before the loop, so destroying children cannot disturb the list
    // being walked.
    const std::vector<engine::Transform*> children = holder->transform().children();
    for (engine::Transform* child : children) engine::Engine::Instance().Destroy(&child->gameObject());
}

// Places a loaded view under a holder (none: the view is dropped).
engine::GameObject* Place(engine::GameObject* loaded, engine::GameObject* holder) {
    // The null result tells the load callbacks to skip filling the view; they still mark the load
    // as done.
    if (!loaded || !holder) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*loaded, &holder->transform());
    if (copy) copy->SetActive(true);
    return copy;
}

// Position in this array is also the index of the sub character's card: card 0 shows SLOT_TYPE_2
// and card 1 shows SLOT_TYPE_3. OnButtonUnequipCharacter maps the other way by hand, so the two
// must change together.
constexpr proto::CharacterSlotType kSubSlots[2] = {proto::SLOT_TYPE_2, proto::SLOT_TYPE_3};

}  // namespace

// ---- Services and copies ----

void PopupStageReady::Services::DeclareRequired(RequiredHooks& hooks) const {
    // The event checks and isShowNetworkRetry are left out of this list on purpose of use: their
    // callers test for them, an unset event check counts as no event, and an unset retry flag is
    // simply not watched.
    hooks.Need("playInfo", playInfo)
        .Need("myInfo", myInfo)
        .Need("master", master)
        .Need("setNeedConditionData", setNeedConditionData)
        .Need("openShop", openShop)

        .Need("bonusStageStatus", bonusStageStatus)
        .Need("setActiveMainModel", setActiveMainModel)
        .Need("restoreMainModelAfterBonusStage", restoreMainModelAfterBonusStage)
        .Need("leaveRoom", leaveRoom)
        .Need("openEventStagePopup", openEventStagePopup)
        .Need("sendReadySingleStage", sendReadySingleStage)
        .Need("playHeartTrail", playHeartTrail)
        .Need("sendUnequipCharacter", sendUnequipCharacter)
        .Need("updateCharacterDataIfAvailable", updateCharacterDataIfAvailable);
    // CreateSlots hands this same set to the item slots, so their hooks are demanded here together
    // with the popup's own.
    hooks.NeedAll("slot", slot);
}

// Copies the wired references and the services only. Whatever is missing from this list, such as
// the map, the created slots, the start task and the watches, begins in its default state, so a
// copy does not inherit a running start or another popup's subscriptions. A new wired field has to
// be added both here and in OnCopied.
PopupStageReady::PopupStageReady(const PopupStageReady& other)
    : PopupBase(other),
      HookOwner(other),
      StageReadySlotPopup(other),
      imgBackground(other.imgBackground),
      titleHolder(other.titleHolder),
      missionHolder(other.missionHolder),
      startButtonHolder(other.startButtonHolder),
      boxIconHolder(other.boxIconHolder),
      characterHolder(other.characterHolder),
      textMainCharacterRank(other.textMainCharacterRank),
      btnMainCharacter(other.btnMainCharacter),
      characterCardTemplate(other.characterCardTemplate),
      subCharacterPositions(other.subCharacterPositions),
      itemSlotRow(other.itemSlotRow),
      itemSlotTemplate(other.itemSlotTemplate),
      textItemDesc(other.textItemDesc),
      objUseHeart(other.objUseHeart),
      objHeartTrail(other.objHeartTrail),
      objCharacterEffect(other.objCharacterEffect),
      _services(other._services) {}

// After the copy constructor the references still name the source popup's objects. Remap exchanges
// them for their counterparts in the copy; a field left out here would keep changing the source's
// view.
void PopupStageReady::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    imgBackground = Remap(map, imgBackground);
    titleHolder = Remap(map, titleHolder);
    missionHolder = Remap(map, missionHolder);
    startButtonHolder = Remap(map, startButtonHolder);
    boxIconHolder = Remap(map, boxIconHolder);
    characterHolder = Remap(map, characterHolder);
    textMainCharacterRank = Remap(map, textMainCharacterRank);
    btnMainCharacter = Remap(map, btnMainCharacter);
    characterCardTemplate = Remap(map, characterCardTemplate);
    for (auto& position : subCharacterPositions) position = Remap(map, position);
    itemSlotRow = Remap(map, itemSlotRow);
    itemSlotTemplate = Remap(map, itemSlotTemplate);
    textItemDesc = Remap(map, textItemDesc);
    objUseHeart = Remap(map, objUseHeart);
    objHeartTrail = Remap(map, objHeartTrail);
    objCharacterEffect = Remap(map, objCharacterEffect);
}

// A stack given in the services wins over the singleton. The result can still be null, which is
// why callers test it before opening or closing anything.
PopupManager* PopupStageReady::Stack() const {
    return _services && _services->stack ? _services->stack : PopupManager::Inst();
}

GlobalPlayInfo* PopupStageReady::Play() const { return _services ? _services->playInfo : nullptr; }
GlobalMyInfo* PopupStageReady::Me() const { return _services ? _services->myInfo : nullptr; }
const GlobalMaster* PopupStageReady::Master() const { return _services ? _services->master : nullptr; }

void PopupStageReady::PlaySound(const std::string& keyText) const {
    if (_services) _services->sounds.Effect(keyText);
}

// Without services the label itself comes back, so a text field shows its key rather than staying
// blank.
std::string PopupStageReady::ReadyText(MS_FILE_TYPE file, const std::string& label) const {
    return _services ? _services->texts.Text(file, label) : label;
}

bool PopupStageReady::IsBonusStage() const {
    return _mapInfo && _mapInfo->mapType == proto::GAME_MAP_TYPE_BONUS_STAGE;
}

IStageReadyWorld* PopupStageReady::World() const {
    if (!_world) return nullptr;
    // A world that is a destroyed component reads as absent.
    if (_worldIsObject && !_worldObject.Get()) return nullptr;
    // A world that is not a component cannot be tracked for destruction, so its raw pointer is
    // returned as it was given. Whoever passed it must keep it alive while the popup can still ask
    // for it.
    return _world;
}

PuxGameCharacterCard* PopupStageReady::SubCharacterCard(int index) const {
    // Only looks a card up and gives null for an index other than 0 or 1. Creating a missing card
    // is the job of CardAt.
    return index >= 0 && index < 2 ? _subCharacterCard[static_cast<std::size_t>(index)].Get() : nullptr;
}

bool PopupStageReady::IsStarting() const { return engine::Engine::Instance().tasks().IsRunning(_startTask); }

// ---- Opening and view loads ----

void PopupStageReady::OnAwake() {
    if (engine::Button* button = btnMainCharacter.Get()) {
        // Kept in _watches, which lasts until OnDestroy, so the button stays wired while the popup
        // is disabled and enabled again. Subscriptions in _activeWatches end with each disabling.
        _watches.push_back(button->onClick.Subscribe([this] { OpenPopupCharInfo(proto::SLOT_TYPE_1); }));
    }
}

// Stores the map and fills the panel first, then loads the views and finishes when _loaded reports
// them all done. SetInfo has to come before StartViewLoads because the loaders are chosen and
// filled from _mapInfo.
engine::Task PopupStageReady::OnInit(const PopupParam& param) {
    Args args;
    if (const Args* given = ParamAs<Args>(param)) args = *given;
    // When both are given, the lobby world wins and the game field is not stored. With a missing
    // parameter, or one of another type, the default Args are used.
    if (args.LobbyWorld) {
        SetInfo(args.LobbyWorld, args.MapInfo);
    } else if (args.GameField) {
        SetInfo(args.GameField, args.MapInfo);
    } else {
        SetInfo(args.MapInfo);
    }
    // Without a background picture no view is loaded and there is nothing to wait for; the slots
    // and character panel were already filled by SetInfo.
    if (!imgBackground.Get()) co_return;
    // Place adds a view beside whatever the holder contains, so the holders are emptied first or
    // old content would stay next to the new views.
    RemoveChildren(&imgBackground->gameObject());
    RemoveChildren(titleHolder.Get());
    RemoveChildren(characterHolder.Get());
    RemoveChildren(boxIconHolder.Get());
    RemoveChildren(missionHolder.Get());
    RemoveChildren(startButtonHolder.Get());
    StartViewLoads();
    auto loaded = engine::WaitUntil([this] { return _loaded.All(); });
    co_await loaded;
}

// Starts seven independent loads that may finish in any order. They are started with this popup as
// owner, so StopAll in OnDestroy ends them, and each callback also checks its weak reference
// before touching the popup. A flag is set even when a load brought nothing or its holder is
// missing; a loader that does not call back at all would leave OnInit waiting.
void PopupStageReady::StartViewLoads() {
    _loaded = LoadFlags{};
    engine::TaskRunner& runner = engine::Engine::Instance().tasks();
    // Points into _mapInfo instead of at a copy. With no map the loaders that take a map get null,
    // and those that take a type get GAME_MAP_TYPE_NONE.
    const MapInfo* map = _mapInfo ? &*_mapInfo : nullptr;
    const proto::GameMapType type = map ? map->mapType : proto::GAME_MAP_TYPE_NONE;
    const engine::Ref<PopupStageReady> self(this);
    // A loader left empty is AssetHelper's.
    ViewLoaders views = _services ? _services->views : ViewLoaders{};
    const ViewLoaders helper;
    if (!views.background) views.background = helper.background;
    if (!views.overlay) views.overlay = helper.overlay;
    if (!views.title) views.title = helper.title;
    if (!views.mission) views.mission = helper.mission;
    if (!views.figure) views.figure = helper.figure;
    if (!views.boxIcon) views.boxIcon = helper.boxIcon;
    if (!views.startButton) views.startButton = helper.startButton;

    runner.Start(views.background(map, [self](engine::Sprite sprite) {
                     PopupStageReady* p = self.Get();
                     if (!p) return;
                     // An empty sprite leaves the picture that is already there.
                     if (sprite && p->imgBackground.Get()) p->imgBackground->sprite = sprite;
                     p->_loaded.background = true;
                 }),
                 this);
    runner.Start(views.overlay(map, [self](engine::GameObject* loaded) {
                     PopupStageReady* p = self.Get();
                     if (!p) return;
                     // The overlay lives under the background picture itself, not under a holder
                     // of its own. That is why OnInit clears the background's children too.
                     engine::GameObject* background = p->imgBackground.Get() ? &p->imgBackground->gameObject() : nullptr;
                     if (engine::GameObject* view = Place(loaded, background)) {
                         if (auto* overlay = view->GetComponentInChildren<PopupStageReady_Bg_Overlay_Base>(true))
                             overlay->Init(false);
                     }
                     p->_loaded.overlay = true;
                 }),
                 this);
    runner.Start(views.title(map, [self](engine::GameObject* loaded) {
                     PopupStageReady* p = self.Get();
                     if (!p) return;
                     if (engine::GameObject* view = Place(loaded, p->titleHolder.Get())) {
                         auto* title = view->GetComponentInChildren<PopupStageReady_Title_Base>(true);
                         // Without a map the title view is still placed, only not filled in.
                         if (title && p->_mapInfo) title->SetStageInfo(*p->_mapInfo);
                     }
                     p->_loaded.title = true;
                 }),
                 this);
    runner.Start(views.mission(type, [self](engine::GameObject* loaded) {
                     PopupStageReady* p = self.Get();
                     if (!p) return;
                     if (engine::GameObject* view = Place(loaded, p->missionHolder.Get())) {
                         auto* mission = view->GetComponentInChildren<PopupStageReady_Mission_Base>(true);
                         if (mission && p->_mapInfo) mission->SetStageInfo(*p->_mapInfo);
                     }
                     p->_loaded.mission = true;
                 }),
                 this);
    runner.Start(views.figure(map, [self](engine::GameObject* loaded) {
                     PopupStageReady* p = self.Get();
                     if (!p) return;
                     if (engine::GameObject* view = Place(loaded, p->characterHolder.Get())) {
                         if (auto* figure = view->GetComponentInChildren<CharacterFigure>(true)) {
                             // RefreshMainRank reads _figure, so the reference is stored before
                             // the call below.
                             p->_figure = figure;
                             figure->Init(false);
                             // SetInfo already ran this before the figure had loaded, when only
                             // the rank text could be set. Repeating it here gives the new figure
                             // its character.
                             p->RefreshMainRank();
                         }
                     }
                     p->_loaded.figure = true;
                 }),
                 this);
    runner.Start(views.boxIcon(map, [self](engine::GameObject* loaded) {
                     PopupStageReady* p = self.Get();
                     if (!p) return;
                     if (engine::GameObject* view = Place(loaded, p->boxIconHolder.Get())) {
                         if (auto* box = view->GetComponentInChildren<IStageReadyQuestionBoxIcon>(true)) {
                             const Services* s = p->GetServices();
                             // The question box icon stays only while its event exists. Otherwise
                             // the holder is emptied again, which also destroys the view just
                             // placed, so box must not be used after that branch.
                             if (s && s->questionBoxEventExists && s->questionBoxEventExists()) {
                                 box->SetTimer();
                             } else {
                                 p->RemoveBoxIcons();
                             }
                         } else if (auto* hidden = view->GetComponentInChildren<IStageReadyHiddenBoxIcon>(true)) {
                             if (p->_mapInfo) hidden->Init(p->_mapInfo->id, p->_mapInfo->worldIndex);
                         }
                     }
                     p->_loaded.boxIcon = true;
                 }),
                 this);
    runner.Start(views.startButton(type, [self](engine::GameObject* loaded) {
                     PopupStageReady* p = self.Get();
                     if (!p) return;
                     if (engine::GameObject* view = Place(loaded, p->startButtonHolder.Get())) {
                         if (auto* start = view->GetComponentInChildren<PopupStageReady_StartButton_Base>(true)) {
                             if (p->_mapInfo) start->SetStageInfo(*p->_mapInfo);
                             // The start button arrives with the loaded view, so its click can
                             // only be wired here. The listener holds a weak reference, and a
                             // click that comes after the popup is gone does nothing.
                             start->AddStartListener([self] {
                                 if (PopupStageReady* q = self.Get()) q->OnStartButtonClicked();
                             });
                         }
                     }
                     p->_loaded.startButton = true;
                 }),
                 this);
}

void PopupStageReady::RemoveBoxIcons() { RemoveChildren(boxIconHolder.Get()); }

// ---- Map and slots ----

void PopupStageReady::SetInfo(PuxGameField* field, std::optional<MapInfo> mapInfo) {
    // The field and world overloads each store their own source, then hand over to the map-only
    // overload, which does the common work and leaves both sources as they are.
    _gameField = field;
    SetInfo(std::move(mapInfo));
}

void PopupStageReady::SetInfo(IStageReadyWorld* world, std::optional<MapInfo> mapInfo) {
    _world = world;
    // The interface is cast across to a component to learn whether the engine can report its
    // destruction. _worldIsObject is needed because an empty _worldObject alone could mean either
    // a destroyed component or a world that was not a component to begin with.
    auto* component = dynamic_cast<engine::Component*>(world);
    _worldObject = engine::Ref<engine::Object>(component);
    _worldIsObject = component != nullptr;
    SetInfo(std::move(mapInfo));
}

// Resets the popup for one stage: publishes the map, switches the mode for a bonus stage, then
// fills characters and slots. It can run before any view is loaded, since the parts it touches are
// optional.
void PopupStageReady::SetInfo(std::optional<MapInfo> mapInfo) {
    _isGameStart = false;
    _mapInfo = std::move(mapInfo);
    GlobalPlayInfo* play = Play();
    // The play info gets its own copy of the map, so later changes to _mapInfo do not reach it.
    // With no map, the previous stage's data is cleared.
    if (play) play->PuxMapData = _mapInfo ? std::make_shared<const MapInfo>(*_mapInfo) : nullptr;
    if (IsBonusStage() && play) {
        // The mode must be saved before it is overwritten; OnExitButtonClicked puts it back when
        // the player leaves without starting.
        _prevGameMode = play->gameMode.Value();
        play->gameMode.SetValue(proto::GAME_MODE_SINGLE);
    }
    if (GlobalMyInfo* me = Me()) {
        _diamond = me->diamonds.Value();
        _coin = me->coins.Value();
    }
    ShowReadyPart(objUseHeart, false);
    ShowReadyPart(objHeartTrail, false);
    SetCharacterInfo();
    FillSlots();
    // Comes after FillSlots because a slot's button is enabled only if the slot holds item data by
    // then.
    SetInteractableOfButtons(true);
}

// Refills the slots after a change in the player's items or balances. Once a start is committed it
// does nothing, so a late update cannot rebuild the slots under a choice that is already being
// used.
void PopupStageReady::RefreshItem() {
    if (_isGameStart) return;
    if (GlobalMyInfo* me = Me()) {
        _diamond = me->diamonds.Value();
        _coin = me->coins.Value();
    }
    FillSlots();
}

// Runs once, on the first FillSlots. The flag is set before the work, so a missing row or template
// is not retried; the slot references then stay empty and the loops over them skip those entries.
void PopupStageReady::CreateSlots() {
    _slotsCreated = true;
    engine::GameObject* row = itemSlotRow.Get();
    engine::GameObject* slotTemplate = itemSlotTemplate.Get();
    if (row && slotTemplate) {
        for (auto& slot : _itemSlot) {
            engine::GameObject* copy = engine::Instantiate(*slotTemplate, &row->transform());
            if (!copy) continue;
            copy->SetActive(true);
            slot = copy->GetComponent<PuxsGameItemSlot>();
            if (PuxsGameItemSlot* s = slot.Get()) {
                // The services go in before OnStart, so the slot already has them when it starts.
                if (_services) s->SetServices(_services->slot);
                s->OnStart(this);
            }
        }
    }
    if (engine::Text* desc = textItemDesc.Get()) desc->text = ReadyText(MS_FILE_TYPE::Popup_StageReady, "Select_Item");
}

// Decides whether a row is usable or its slot is locked. An event stage offers all rows. Elsewhere
// the move-count item waits for the first-slot tutorial and the other items for the all-slots
// tutorial, so a player who has cleared only the first sees just the move-count item open. Without
// services nothing counts as cleared.
bool PopupStageReady::IsOffered(const proto::InReadyGameItemBaseData& row) const {
    if (_mapInfo && _mapInfo->IsEventStage()) return true;
    const auto cleared = [this](std::int32_t id) {
        return _services && _services->tutorials.IsClearedInLoginTable(id);
    };
    if (ItemInfo::ConvertToItemCode(row.itemid()) == proto::ITEM_CODE_MOVECOUNT) return cleared(kFirstItemSlotTutorial);
    return cleared(kAllItemSlotsTutorial);
}

// Rebuilds the slots from the stage's item list, then reapplies the earlier choice and refreshes
// the description. It is called on opening and again on each refresh, so it must work on slots
// that are already filled.
void PopupStageReady::FillSlots() {
    if (!_slotsCreated) CreateSlots();
    // Cleared first, so a stage unknown to the master data, or no map at all, ends with an empty
    // list and locked slots.
    _listEquipItemData.clear();
    if (Master() && _mapInfo) {
        if (auto list = Master()->GetEquipItemDataFromStageData(_mapInfo->id)) _listEquipItemData = *list;
    }
    // Four slots: entries past them have nowhere to go and are ignored.
    if (_listEquipItemData.size() > ITEM_SLOT_MAX_COUNT) _listEquipItemData.resize(ITEM_SLOT_MAX_COUNT);

    for (std::size_t i = 0; i < _listEquipItemData.size(); ++i) {
        PuxsGameItemSlot* slot = _itemSlot[i].Get();
        if (!slot) continue;
        const proto::InReadyGameItemBaseData* row = _listEquipItemData[i];
        if (!row || !IsOffered(*row)) {
            // A row that is not offered locks its slot but keeps its place: if row 1 is locked,
            // row 2 still goes to slot 2 and does not move up.
            slot->SetItemSlot(nullptr, 0);
            continue;
        }
        std::int32_t owned = 0;
        if (Me()) {
            if (const proto::ItemData* item = Me()->GetItem(ItemInfo::ConvertToItemCode(row->itemid())))
                owned = item->quantity();
        }
        // An item the player does not own is passed with a quantity of 0, which still shows the
        // row.
        slot->SetItemSlot(row, owned);
    }
    if (!IsBonusStage() && _services && _services->setNeedConditionData) {
        // Counted after the cut to four, so a stage with six rows reports 4. An empty list reports
        // false with 0.
        const auto count = static_cast<std::int32_t>(_listEquipItemData.size());
        _services->setNeedConditionData(kOpenedEquipItemCount, count > 0, count);
    }
    // Must follow the loop above, since the earlier choice is matched against the item each slot
    // now holds. It also reads _autoSelectItemInNextGame before that flag is set below.
    CarryPreviousChoice();
    if (PopupManager* stack = Stack()) {
        // An open purchase dialog was built from the slots as they were before this refill, so it
        // is closed by force. An OnClickStart waiting on it drops the choice on any result other
        // than OK.
        if (PopupBase* confirm = stack->GetActivePopup(kPopupConfirmItemPurchase))
            stack->Close(confirm, POPUP_RESULT_ID::FORCE);
    }
    _autoSelectItemInNextGame = true;
    // Locks the slots the list does not reach: with two rows, these are slots 2 and 3.
    for (std::size_t i = _listEquipItemData.size(); i < _itemSlot.size(); ++i) {
        if (PuxsGameItemSlot* slot = _itemSlot[i].Get()) slot->SetItemSlot(nullptr, 0);
    }
    if (engine::Text* desc = textItemDesc.Get()) {
        desc->gameObject().SetActive(!_listEquipItemData.empty());
        if (!_listEquipItemData.empty()) UpdateItemDesc();
    }
}

// Goes through the equipped items left in the play info and selects again those that can be had
// without paying. An entry stays only if a slot holds the same item and that slot is free,
// available and not on its sub property; the others are removed, so a paid item is not chosen
// again without the player asking.
void PopupStageReady::CarryPreviousChoice() {
    GlobalPlayInfo* play = Play();
    if (!play) return;
    auto& equipped = play->equippedItem;
    // The index moves on only when an entry is kept, because erasing shifts the rest down. With
    // entries A, B, C and B dropped at index 1, C moves to index 1 and is checked next.
    for (std::size_t i = 0; i < equipped.size();) {
        const proto::ItemCode code = equipped[i].itemCode;
        PuxsGameItemSlot* found = nullptr;
        for (const auto& ref : _itemSlot) {
            PuxsGameItemSlot* slot = ref.Get();
            if (slot && slot->ItemBaseData() && slot->ItemType() == code) {
                found = slot;
                break;
            }
        }
        if (found && _autoSelectItemInNextGame && found->IsFree() && !found->OnSubProperty() && found->AvailableItem()) {
            found->Select_Item(true, true, true, false);
            ++i;
            continue;
        }
        equipped.erase(equipped.begin() + static_cast<std::ptrdiff_t>(i));
        if (found) found->Select_Item(false, true, true, false);
    }
}

// ---- Item description ----

void PopupStageReady::UpdateItemDesc() {
    engine::Text* desc = textItemDesc.Get();
    std::string text;
    const GlobalPlayInfo* play = Play();
    if (play && !play->equippedItem.empty()) {
        // With several items equipped, the text describes the last one in the list.
        const proto::ItemCode code = play->equippedItem.back().itemCode;
        text = ReadyText(MS_FILE_TYPE::Popup_StageReady, EnumName(code));
        // Only these two items have their amount filled in from the master data. The first row
        // with the same item code supplies it, and the amount stays 0 if there is none.
        if ((code == proto::ITEM_CODE_TIMEPLUS || code == proto::ITEM_CODE_MOVECOUNT) && Master()) {
            std::int32_t value = 0;
            for (const auto& [id, row] : Master()->MasterData().inreadygameitembasedata()) {
                (void)id;
                if (ItemInfo::ConvertToItemCode(row.itemid()) == code) {
                    value = row.itemvalue();
                    break;
                }
            }
            const std::string number = std::to_string(value);
            // Replaces each placeholder and resumes the search after the inserted number. With
            // "+{0} moves" and 5, the match at 1 gives "+5 moves" and the search goes on from 2.
            for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
                text.replace(at, 3, number);
        }
    } else {
        text = ReadyText(MS_FILE_TYPE::Popup_StageReady, "Select_Item");
    }
    if (desc) desc->text = text;
}

void PopupStageReady::ResetItemPrice() {
    for (const auto& ref : _itemSlot)
        if (PuxsGameItemSlot* slot = ref.Get()) slot->RefreshItemPrice();
}

void PopupStageReady::OpenShop(ShopType shopType) {
    if (_services && _services->openShop) _services->openShop(shopType);
}

void PopupStageReady::SetInteractableOfButtons(bool interactable) {
    // The base popup's buttons may be unset in a given layout, so each one is tested.
    for (engine::Button* button : {exitButton.Get(), okButton.Get(), cancelButton.Get(), btnMainCharacter.Get()})
        if (button) button->interactable = interactable;
    for (const auto& ref : _itemSlot) {
        PuxsGameItemSlot* slot = ref.Get();
        if (!slot || !slot->btnItemSlot.Get()) continue;
        // A locked slot stays locked.
        slot->btnItemSlot->interactable = interactable && slot->ItemBaseData() != nullptr;
    }
}

// ---- Start ----

void PopupStageReady::OnStartButtonClicked() {
    // Checks that a start is possible and then hands over to the OnClickStart task. That task uses
    // the map, play info and player info without testing them, so the early returns here are its
    // preconditions.
    PopupManager* stack = Stack();
    if (!_mapInfo) {
        if (stack) {
            PopupMsgBox::Args args;
            args.Error = Error(ErrorCode::STAGE_NOT_FOUND);
            stack->Open<PopupMsgErrorBox>(std::move(args), {}, true, POPUP_DEPTH::DEFAULT);
        }
        return;
    }
    // OnClickStart can be suspended for a long time behind a dialog. Without this check a second
    // press would start it again and spend items and a heart twice.
    if (IsStarting()) return;
    GlobalPlayInfo* play = Play();
    GlobalMyInfo* me = Me();
    if (!play || !me) return;
    const double now = _services ? _services->clock.UnscaledSeconds() : 0.0;
    // The stored value is compared with the clock, so it is a point in time, not a duration. The
    // clock is cut to whole seconds: with an end of 100, unlimited hearts still run at 99.7 and
    // are over at 100.0. Without services the clock reads 0 and any positive end counts as
    // running.
    play->onUnlimitedHeart = me->remainingHeartUnlimitedTime.Value() > static_cast<std::int64_t>(now);
    // A bonus stage costs no heart, so it starts even at zero hearts.
    if (IsBonusStage() || me->hearts.Value() >= 1 || play->onUnlimitedHeart) {
        PlaySound(SoundKeyText(SOUND_COMMON::Click_1));
        // Started with this popup as owner, so OnDestroy stops it wherever it is waiting. The
        // handle is what IsStarting looks at.
        _startTask = engine::Engine::Instance().tasks().Start(OnClickStart(), this);
        return;
    }
    PlaySound(SoundKeyText(SOUND_COMMON::SFX_Button_Pay_Fail01));
    if (!stack) return;
    PopupMsgBox::Args args;
    args.MessageFile = MS_FILE_TYPE::Base_Error;
    args.Message = "NotEnoughHeart";
    args.Style = PopupMsgBox::Style::OkCancel;
    const engine::Ref<PopupStageReady> self(this);
    stack->Open<PopupMsgBox>(
        std::move(args),
        [self](PopupHandle& handle) {
            // Closing the box in any way other than OK leaves the player here; only OK leads to
            // the heart shop.
            if (handle.ResultId() != POPUP_RESULT_ID::OK) return;
            if (PopupStageReady* p = self.Get()) p->OpenShop(ShopType::Heart);
        },
        true, POPUP_DEPTH::DEFAULT);
}

// Collects the chosen items, asks for the confirmations that apply and then runs CommitStart.
// Nothing is spent before that last call, so each early return leaves the player's stock and
// hearts as they were.
engine::Task PopupStageReady::OnClickStart() {
    GlobalPlayInfo* play = Play();
    PopupManager* stack = Stack();
    play->PuxMapData = std::make_shared<const MapInfo>(*_mapInfo);
    ShowBlocker();

    // The list is rebuilt from what the slots show as selected now, so it ends up in slot order
    // and holds no entry from an earlier game.
    play->equippedItem.clear();
    std::vector<proto::UseItemData> items;
    std::vector<PuxsGameItemSlot*> chosen;
    for (const auto& ref : _itemSlot) {
        PuxsGameItemSlot* slot = ref.Get();
        if (!slot || slot->ItemType() == proto::ITEM_CODE_NONE || !slot->IsSelect()) continue;
        proto::UseItemData use;
        use.set_itemcode(slot->ItemType());
        // Being free is tested first, so an owned item goes out as a game item whatever currency
        // its slot shows. Only the rest are split into diamond and coin.
        use.set_itemtype(slot->IsFree()                                  ? proto::ITEM_TYPE_GAME_ITEM
                         : slot->SelectedProperty() == proto::DIAMOND ? proto::ITEM_TYPE_DIAMOND
                                                                       : proto::ITEM_TYPE_COIN);
        items.push_back(use);
        chosen.push_back(slot);
        play->equippedItem.push_back(
            GlobalPlayInfo::ItemData{slot->ItemType(), slot->SelectedProperty(), slot->PricePaid(), slot->IsFree()});
    }
    // Only diamond purchases are summed, because only they need a confirmation. Slots at 10 and 20
    // diamonds plus one paid in coins give a total of 30 and two item codes.
    std::int32_t diamondTotal = 0;
    std::vector<proto::ItemCode> diamondItems;
    for (PuxsGameItemSlot* slot : chosen) {
        if (slot->SelectedProperty() != proto::DIAMOND) continue;
        diamondTotal += slot->PricePaid();
        diamondItems.push_back(slot->ItemType());
    }

    const bool bonus = IsBonusStage();
    // With no status hook the bonus stage counts as free and the purchase dialog is skipped.
    const BonusStageSatus bonusStatus =
        _services && _services->bonusStageStatus ? _services->bonusStageStatus() : BonusStageSatus::Free;
    if (bonus && bonusStatus == BonusStageSatus::Paid && stack) {
        // The blocker is lifted while the dialog is up, so that the player can answer it, and
        // raised again once the start goes on.
        HideBlocker();
        // Shared between this task and the dialog's callback, so the callback can still write to
        // it if the task has been stopped. The empty optional means the dialog is still open,
        // which a plain NONE could not tell apart from a dialog closed without a result.
        auto result = std::make_shared<std::optional<POPUP_RESULT_ID>>();
        stack->Open(kPopupConfirmPurchaseBonusStage, StageReadyBonusStagePurchaseArgs{diamondTotal},
                    [result](PopupHandle& handle) { *result = handle.ResultId().value_or(POPUP_RESULT_ID::NONE); },
                    true, POPUP_DEPTH::DEFAULT);
        auto closed = engine::WaitUntil([result] { return result->has_value(); });
        co_await closed;
        // Declining the bonus stage keeps the selected items, unlike declining the diamond
        // purchase further down.
        if (**result != POPUP_RESULT_ID::OK) co_return;
        ShowBlocker();
    }
    // Recorded only after the purchase was confirmed or found unnecessary, so a cancelled try does
    // not change the saved status.
    if (bonus) play->savedBonusStageStatus = bonusStatus;

    // A choice made up of free and coin items skips both the gate and the dialog and goes straight
    // to the commit.
    if (!diamondItems.empty()) {
        if (!_services || !_services->connection.PassServiceGate()) {
            // The gate's notice is on top; the choice stays for a later try.
            HideBlocker();
            co_return;
        }
        if (stack) {
            HideBlocker();
            auto result = std::make_shared<std::optional<POPUP_RESULT_ID>>();
            stack->Open(kPopupConfirmItemPurchase, StageReadyItemPurchaseArgs{{diamondItems, diamondTotal}},
                        [result](PopupHandle& handle) { *result = handle.ResultId().value_or(POPUP_RESULT_ID::NONE); },
                        true, POPUP_DEPTH::DEFAULT);
            auto closed = engine::WaitUntil([result] { return result->has_value(); });
            co_await closed;
            if (**result != POPUP_RESULT_ID::OK) {
                // The blocker is already down at this point, so the popup is usable again with an
                // empty choice.
                DeselectAll();
                co_return;
            }
            ShowBlocker();
        }
    }
    co_await CommitStart(std::move(items), std::move(chosen));
}

// Clears the slots and the equipped list together. The list has to be empty before UpdateItemDesc,
// which would otherwise go on describing an item that is no longer selected.
void PopupStageReady::DeselectAll() {
    for (const auto& ref : _itemSlot)
        if (PuxsGameItemSlot* slot = ref.Get()) slot->Select_Item(false, true, true, false);
    if (Play()) Play()->equippedItem.clear();
    UpdateItemDesc();
}

// Carries out the start: lowers the stock, takes a heart if one is due, then changes scene or
// sends the ready request. The vectors are taken by value because the coroutine lives on past the
// heart wait. The slot pointers are used only before that wait, and should stay so, since a slot
// may be gone afterwards.
engine::Task PopupStageReady::CommitStart(std::vector<proto::UseItemData> items, std::vector<PuxsGameItemSlot*> slots) {
    GlobalPlayInfo* play = Play();
    GlobalMyInfo* me = Me();
    // From here on RefreshItem does nothing and OnDisable leaves the selection in place.
    _isGameStart = true;
    play->SetGameState(GameState::WaitingRoom);
    play->gameEndType.SetValue(proto::GAME_END_TYPE_NONE);
    play->SetMyCharacterInfo();
    for (PuxsGameItemSlot* slot : slots) {
        const proto::ItemData* held = me->GetItem(slot->ItemType());
        // Items bought for this game may not be in stock at all, so they are skipped and the
        // quantity cannot drop below zero. An owned item goes from 3 to 2.
        if (!held || held->quantity() <= 0) continue;
        proto::ItemData less = *held;
        less.set_quantity(held->quantity() - 1);
        me->ReplaceItemQuantityOnlyGameItem(less);
    }
    if (!IsBonusStage()) {
        PlayHeartTrail();
        // A heart is taken only from a player whose highest stage has reached the threshold: with
        // a threshold of 10, index 9 plays for nothing and index 10 pays. A player with no highest
        // stage pays nothing either. The default threshold is used when the master data has no
        // system row.
        const std::int32_t mainIndex = me->singleGameInfo.highestStage ? me->singleGameInfo.GetHighestStageMainIndex() : 0;
        const std::int32_t unlimitedFrom = Master() && Master()->MasterData().has_systembasedata()
                                               ? Master()->MasterData().systembasedata().heartunlimitedstage()
                                               : Error::kDefaultHeartUnlimitedStage;
        // No heart is taken while unlimited hearts run, and none below zero.
        if (me->singleGameInfo.highestStage && mainIndex >= unlimitedFrom && !play->onUnlimitedHeart &&
            me->hearts.Value() > 0) {
            // Lowered before the tracking call, which reports the balance left after the spending.
            me->hearts.SetValue(me->hearts.Value() - 1);
            if (_services) {
                _services->analytics.TrackProperty(proto::HEART, kReasonHeartUse, 1, me->hearts.Value(), "");
                _services->analytics.Flush();
            }
        }
        PlaySound(SoundKeyText(SOUND_COMMON::USE_HEART));
        // Switched off before the wait, so the player cannot exit or change items while the heart
        // animation plays.
        SetInteractableOfButtons(false);
        auto wait = engine::WaitForSeconds(kHeartWaitSeconds);
        co_await wait;
    } else {
        SetInteractableOfButtons(false);
    }
    if (_services) _services->sounds.StopBgm();
    if (_services) _services->analytics.Flush();
    me->singleGameInfo.stagePlayed = true;
    me->singleGameInfo.SetPreHighestStage();

    // Looked up after the wait, because a world that is a component can be destroyed in the
    // meantime and then reads as absent.
    IStageReadyWorld* world = World();
    PuxGameField* field = Field();
    // A lobby world, or having no field, means the game scene must be loaded first. The items
    // vector is not sent on this path; the choice stays in the play info's equippedItem. With a
    // field and no world the popup is already in the game, and the request goes through the field.
    if (world || !field) {
        if (world) world->ClearSelectedMapInfo();
        if (_services) _services->scenes.GoToScene(SCENE_TYPE::PuxsGameScene);
        if (_services && _services->setActiveMainModel) _services->setActiveMainModel(false);
        co_return;
    }
    // The field force-closes this popup when its ready answer arrives.
    if (_services && _services->sendReadySingleStage)
        _services->sendReadySingleStage(*field, play->PuxMapData->id, std::move(items));
}

// Shows the trail and lets the hook run it towards the start button; its callback then swaps the
// trail for the used-heart picture. If the hook or the button holder is missing, neither is shown
// and the start carries on.
void PopupStageReady::PlayHeartTrail() {
    engine::GameObject* target = startButtonHolder.Get();
    if (!_services || !_services->playHeartTrail || !target) return;
    ShowReadyPart(objHeartTrail, true);
    const engine::Ref<PopupStageReady> self(this);
    _services->playHeartTrail(target->transform(), [self] {
        PopupStageReady* p = self.Get();
        if (!p) return;
        // Hidden and shown again: the picture's animation restarts.
        ShowReadyPart(p->objUseHeart, false);
        ShowReadyPart(p->objUseHeart, true);
        ShowReadyPart(p->objHeartTrail, false);
    });
}

// ---- Exit and close ----

void PopupStageReady::OnExitButtonClicked() {
    // Undoes the switch to single mode made in SetInfo for a bonus stage.
    if (IsBonusStage() && Play()) Play()->gameMode.SetValue(_prevGameMode);
    IStageReadyWorld* world = World();
    PuxGameField* field = Field();
    // Inside a game the room must be left first, and the popup closes only when that succeeds.
    // From the lobby, the base class closes it directly and the map selection is cleared.
    if (field && !world) {
        // Off until the answer arrives, so a second press cannot send another request. A failed
        // leave turns the buttons on again and the popup stays open.
        SetInteractableOfButtons(false);
        if (!_services || !_services->leaveRoom) return;
        const engine::Ref<PopupStageReady> self(this);
        _services->leaveRoom([self](bool succeeded) {
            PopupStageReady* p = self.Get();
            if (!p) return;
            if (!succeeded) {
                p->SetInteractableOfButtons(true);
                return;
            }
            PlayButtonSound();
            // Read again when the answer comes instead of being captured with the request.
            PuxGameField* f = p->Field();
            if (p->_mapInfo && p->_mapInfo->IsEventStage() && f && p->_services && p->_services->openEventStagePopup) {
                // An event stage goes back to its own popup, not the lobby. That popup is opened
                // before this one closes, and the return keeps the lobby change below from running
                // as well.
                p->_services->openEventStagePopup(*f);
                if (PopupManager* stack = p->Stack()) stack->Close(p, POPUP_RESULT_ID::EXIT);
                return;
            }
            if (p->_services) p->_services->sounds.StopBgm();
            if (p->_services) p->_services->scenes.GoToLobby();
            if (PopupManager* stack = p->Stack()) stack->Close(p, POPUP_RESULT_ID::EXIT);
        });
        return;
    }
    PopupBase::OnExitButtonClicked();
    if (world) world->ClearSelectedMapInfo();
}

void PopupStageReady::OnShow(const PopupParam& param) {
    (void)param;
    if (GlobalMyInfo* me = Me()) {
        // Marks the player as being on the ready screen; OnDisable steps back to the previous
        // location.
        me->Location().SetValue(proto::SINGLE_READY);
        _diamond = me->diamonds.Value();
        _coin = me->coins.Value();
    }
    // Paired with OnClose, which turns the scene's canvases on again. A close that skipped it
    // would leave them off.
    if (PopupManager* stack = Stack()) stack->SetEnableCanvasesOnScene(false);
    if (engine::Button* exit = exitButton.Get()) exit->interactable = true;
    if (_services) _services->tutorials.SetEventCondition(kStageReadyOpen);
    ShowPropertyInfo();
    // The result is dropped because opening does not depend on it. OnClickStart asks the gate
    // again before diamonds are spent.
    if (_services) (void)_services->connection.PassServiceGate();
}

// A bonus stage has its main model restored; other stages have it switched off. A bonus stage with
// no restore hook falls through to the second branch.
void PopupStageReady::OnClose() {
    if (IsBonusStage() && _services && _services->restoreMainModelAfterBonusStage) {
        _services->restoreMainModelAfterBonusStage();
    } else if (_services && _services->setActiveMainModel) {
        _services->setActiveMainModel(false);
    }
    if (PopupManager* stack = Stack()) stack->SetEnableCanvasesOnScene(true);
}

void PopupStageReady::OnEnable() {
    // Emptied first, so enabling the popup again does not add a second close watch that would
    // refresh the rank twice.
    _activeWatches.clear();
    _eventListKey = PubSubSystem::AddListener<EventListChangedMessage>(
        this, [this](const EventListChangedMessage&) { OnEventListChanged(); });
    if (PopupManager* stack = Stack()) {
        _activeWatches.push_back(stack->OnCloseEvent().Subscribe([this](PopupBase* const& closed) {
            if (!closed) return;
            const std::string name = closed->PopupName();
            // These two popups are matched by name, and the main character's rank and figure are
            // read again once one of them closes.
            if (name == "PopupChapterClearRewardCharacter" || name == "ScoutPopup") RefreshMainRank();
        }));
    }
}

void PopupStageReady::OnDisable() {
    // Leaving without starting drops the selection. After a committed start it must survive,
    // because the game still needs it while this popup goes away.
    if (!_isGameStart) {
        for (const auto& ref : _itemSlot)
            if (PuxsGameItemSlot* slot = ref.Get()) slot->Select_Item(false, true, true, false);
    }
    if (_eventListKey) PubSubSystem::RemoveListener<EventListChangedMessage>(*_eventListKey);
    _eventListKey.reset();
    _activeWatches.clear();
    // The stack's first disabling (before OnInit) leaves no location behind.
    if (Me() && _watchesSet) Me()->PrevLocation();
}

// The tasks are stopped first, since the view loads and the start routine work on this object's
// members. The listener and watches are released again here because their callbacks hold a plain
// this; the reset key keeps a listener already removed in OnDisable from being removed twice.
void PopupStageReady::OnDestroy() {
    engine::Engine::Instance().tasks().StopAll(this);
    if (_eventListKey) PubSubSystem::RemoveListener<EventListChangedMessage>(*_eventListKey);
    _eventListKey.reset();
    _activeWatches.clear();
    _watches.clear();
    PopupBase::OnDestroy();
}

// ---- Character panel ----

void PopupStageReady::RefreshMainRank() {
    // Updates the rank text and the figure from the main slot. Either may be missing, for example
    // before the figure has loaded, and is then skipped. With no main character, what is on screen
    // stays as it is.
    GlobalMyInfo* me = Me();
    if (!me) return;
    const auto* equip = me->GetAllCharacter(proto::GAME_MODE_SINGLE);
    const proto::CharacterCode main = equip ? equip->code[proto::SLOT_TYPE_1].Value() : proto::CHARACTER_CODE_NONE;
    if (main == proto::CHARACTER_CODE_NONE) return;
    if (engine::Text* rank = textMainCharacterRank.Get()) rank->text = std::to_string(me->GetCharacterRank(main));
    if (CharacterFigure* figure = _figure.Get())
        figure->SetCharacter(main, CharacterFigure::Location::StageReady, CharacterFigure::CharacterState::IDLE);
}

// Returns the sub character's card, creating it on first use and reusing it afterwards. The index
// is not checked here, so callers must pass 0 or 1. Null means the template, the position or the
// new object was missing.
PuxGameCharacterCard* PopupStageReady::CardAt(int index) {
    auto& ref = _subCharacterCard[static_cast<std::size_t>(index)];
    if (PuxGameCharacterCard* card = ref.Get()) return card;
    engine::GameObject* cardTemplate = characterCardTemplate.Get();
    engine::GameObject* position = subCharacterPositions[static_cast<std::size_t>(index)].Get();
    if (!cardTemplate || !position) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*cardTemplate, &position->transform());
    if (!copy) return nullptr;
    copy->SetActive(true);
    // Puts the card at the origin of its position at normal size, whatever offset or scale the
    // template carries.
    copy->transform().localPosition = {0, 0, 0};
    copy->transform().localScale = {1, 1, 1};
    ref = copy->GetComponent<PuxGameCharacterCard>();
    return ref.Get();
}

// A tap on an empty card goes straight to choosing a character, as there is no one to show details
// for. A filled card opens the character info first.
void PopupStageReady::SetEmptyCard(PuxGameCharacterCard& card, proto::CharacterSlotType slot) {
    const engine::Ref<PopupStageReady> self(this);
    card.SetEmptySlot(false, [self, slot] {
        PopupStageReady* p = self.Get();
        if (!p) return;
        p->PlaySound(SoundKeyText(SOUND_COMMON::Click_1));
        p->OnButtonChangeCharacter(slot);
    });
    card.InactiveName();
}

void PopupStageReady::SetCharacterInfo() {
    GlobalMyInfo* me = Me();
    if (!me) return;
    const auto* equip = me->GetAllCharacter(proto::GAME_MODE_SINGLE);
    // With no main character the sub cards are left alone too.
    if (!equip || equip->code[proto::SLOT_TYPE_1].Value() == proto::CHARACTER_CODE_NONE) return;
    RefreshMainRank();
    const engine::Ref<PopupStageReady> self(this);
    for (int i = 0; i < 2; ++i) {
        PuxGameCharacterCard* card = CardAt(i);
        if (!card) continue;
        const proto::CharacterSlotType slot = kSubSlots[i];
        const proto::CharacterCode code = equip->code[slot].Value();
        // A code the player has no data for gives a null info, and its card is drawn as empty like
        // an unused slot.
        const GlobalMyInfo::CharacterData::Info* info = code != proto::CHARACTER_CODE_NONE ? me->GetCharacterInfo(code) : nullptr;
        if (info) {
            card->SetCharacterCard(&info->data, true, proto::GAME_MODE_SINGLE,
                                   [self, slot] {
                                       if (PopupStageReady* p = self.Get()) p->OpenPopupCharInfo(slot);
                                   },
                                   true);
            card->Equip(true, false);
            card->InactiveName();
        } else {
            SetEmptyCard(*card, slot);
        }
    }
}

// Opens the details of the character in a slot, with callbacks for changing or removing it. The
// slot is captured in both, so the answer applies to the one that was tapped.
void PopupStageReady::OpenPopupCharInfo(proto::CharacterSlotType slot) {
    GlobalMyInfo* me = Me();
    PopupManager* stack = Stack();
    if (!me || !stack) return;
    const auto* equip = me->GetAllCharacter(proto::GAME_MODE_SINGLE);
    if (!equip) return;
    const proto::CharacterCode code = equip->code[slot].Value();
    StageReadyCharInfoArgs args;
    args.characterCode = code;
    // Without data for the character only its code is passed, and costume, rank and gauge keep
    // their defaults.
    if (const auto* info = me->GetCharacterInfo(code)) {
        args.characterCostumeType = info->data.charactercostumetype();
        args.rank = info->data.rank();
        args.rankUpGauge = info->data.rankupgauge();
    }
    // Follows the character's code and not the slot it sits in: code 35 counts and 36 does not,
    // even if both are in sub slots.
    args.isMain = code >= 1 && code <= 35;
    const engine::Ref<PopupStageReady> self(this);
    args.UseSelect = [self, slot] {
        if (PopupStageReady* p = self.Get()) p->OnButtonChangeCharacter(slot);
    };
    args.UnequipEvent = [self, slot] {
        if (PopupStageReady* p = self.Get()) p->OnButtonUnequipCharacter(slot);
    };
    stack->Open(kPopupCharInfo, std::move(args), {}, true, POPUP_DEPTH::DEFAULT);
    PlaySound(SoundKeyText(SOUND_COMMON::Click_1));
}

void PopupStageReady::OnButtonChangeCharacter(proto::CharacterSlotType slot) {
    PopupManager* stack = Stack();
    if (!stack) return;
    auto top = stack->GetCurrentPopupHandle();
    // If the chooser is already on top, a second tap does not stack another one over it.
    if (top && top->Popup.Get() && top->Popup->PopupName() == kBuddyPopup) return;
    // A true answer from this hook ends the call here, and the chooser is not opened for this tap.
    if (_services && _services->updateCharacterDataIfAvailable && _services->updateCharacterDataIfAvailable()) return;
    // The flag is true for the two sub slots and false for the main one.
    stack->Open(kBuddyPopup, StageReadyBuddyArgs{slot == proto::SLOT_TYPE_2 || slot == proto::SLOT_TYPE_3}, {}, true,
                POPUP_DEPTH::DEFAULT);
}

void PopupStageReady::OnButtonUnequipCharacter(proto::CharacterSlotType slot) {
    // The main slot cannot be emptied from here; it can only be changed to another character.
    if (slot == proto::SLOT_TYPE_1) return;
    if (_services && _services->connection.IsConnected() && _services->sendUnequipCharacter)
        _services->sendUnequipCharacter(slot);
    GlobalMyInfo* me = Me();
    if (!me) return;
    // The store hands its slots out read-only; they are its own mutable
    // members, emptied here locally as the server's answer is not awaited.
    if (auto* equip = const_cast<GlobalMyInfo::CharacterData::Equip*>(me->GetAllCharacter(proto::GAME_MODE_SINGLE)))
        equip->code[slot].SetValue(proto::CHARACTER_CODE_NONE);
    // Start watches only the main slot, so the emptied sub card has to be redrawn here. The index
    // reverses kSubSlots: SLOT_TYPE_2 is card 0 and SLOT_TYPE_3 is card 1.
    const int index = slot == proto::SLOT_TYPE_2 ? 0 : 1;
    if (PuxGameCharacterCard* card = CardAt(index)) SetEmptyCard(*card, slot);
}

// ---- Watches ----

void PopupStageReady::Start() {
    if (_watchesSet) return;
    // Guards against subscribing twice and also tells OnDisable that the popup has really been
    // started.
    _watchesSet = true;
    GlobalMyInfo* me = Me();
    if (me) {
        const auto refresh = [this](const bool& on) {
            // A change to false is ignored, and so is one that arrives while the popup is hidden.
            if (on && gameObject().activeInHierarchy()) RefreshItem();
        };
        _watches.push_back(me->updateProperty.SubscribeChanges(refresh));
        _watches.push_back(me->updateGameItem.SubscribeChanges(refresh));
        _watches.push_back(me->Location().Subscribe([this](const proto::UserLocationCode& location) {
            // The character effect is hidden while the player's location is the shop and shown at
            // the others.
            ShowReadyPart(objCharacterEffect, location != proto::SHOP);
        }));
        const auto* equip = me->GetAllCharacter(proto::GAME_MODE_SINGLE);
        if (auto* mutableEquip = const_cast<GlobalMyInfo::CharacterData::Equip*>(equip)) {
            _watches.push_back(mutableEquip->code[proto::SLOT_TYPE_1].SubscribeChanges(
                [this](const proto::CharacterCode&) { RefreshMainRank(); }));
        }
    }
    if (_services && _services->isShowNetworkRetry) {
        _watches.push_back(_services->isShowNetworkRetry->SubscribeChanges([this](const bool& shown) {
            if (!shown) return;
            // The retry notice may appear while a start holds the blocker up and the buttons off.
            // Both are released, so the player is not left with a popup that does not respond.
            HideBlocker();
            SetInteractableOfButtons(true);
        }));
    }
}

// Reacts to events starting or ending while the popup is visible: a discount event refills the
// slots, and the box icon is checked one frame later.
void PopupStageReady::OnEventListChanged() {
    if (!gameObject().activeInHierarchy()) return;
    if (_services && _services->readyItemDiscountEventExists && _services->readyItemDiscountEventExists())
        RefreshItem();
    const engine::Ref<PopupStageReady> self(this);
    // The popup is passed as a parameter and not captured. Parameters are stored in the
    // coroutine's own frame, while captures belong to the lambda object, a temporary that is gone
    // before the next frame resumes the code. The weak reference is tested again after the wait
    // for the same kind of reason.
    StartTask([](engine::Ref<PopupStageReady> popup) -> engine::Task {
        co_await engine::NextFrame();
        PopupStageReady* p = popup.Get();
        if (!p || !p->_services) co_return;
        const Services& s = *p->_services;
        // Both checks must be set and both must say yes, so an unset hook counts as closed. This
        // path only removes icons; a newly opened event does not bring one in here.
        const bool open = s.questionBoxEventExists && s.questionBoxEventExists() && s.questionBoxEventOpen &&
                          s.questionBoxEventOpen();
        if (!open) p->RemoveBoxIcons();
    }(self));
}

}  // namespace tavor
