// Sections: services and copies; opening and the action screen; item data
// and effects; buttons and closing; the use task (target, purchase, use
// request, effects).
#include "popups/stage/items/PopupActiveItemScene.h"

#include <string>
#include <utility>

#include "Single.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/GameServerRequests.h"
#include "assets/sound/SoundKeys.h"
#include "board/field/PuxGameField.h"
#include "board/game/PuxGameBoard.h"
#include "board/pieces/PuxGameCellArea.h"
#include "engine/Engine.h"
#include "popups/stage/items/ConfirmItemPurchaseArgs.h"
#include "proto/messages/EnumNames.h"
#include "rules/records/PuxUpdateBreak.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor {

namespace {

// The enum's name does two jobs: it is the start of the explanation text's key, and it is the
// detail string in the purchase analytics.
std::string ItemName(proto::ItemCode code) { return EnumName(code); }

// An unset or dead reference is skipped, so a view part that is not wired up is simply not shown
// or hidden.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// The result indexes itemIconSpites and the three template lists and is the key of the three
// instance caches, so all of these must keep this order. An item without a case shares index 0
// with the single-block item.
std::size_t ActiveItemResourceIndex(proto::ItemCode code) {
    switch (code) {
        case proto::ITEM_CODE_ONE_BLOCK_DEL: return 0;
        case proto::ITEM_CODE_CAPSULE_DEL: return 1;
        case proto::ITEM_CODE_SKILL_FULL: return 2;
        case proto::ITEM_CODE_BOOMERANG: return 3;
        default: return 0;
    }
}

// ---- Services and copies ----

void PopupActiveItemScene::Services::DeclareRequired(RequiredHooks& hooks) const {
    // These three are pointers and start null, so they have to be reported. The four roles are
    // references and cannot be left out, and every use of the remaining hooks tests them first.
    hooks.Need("playInfo", playInfo)
        .Need("myInfo", myInfo)
        .Need("server", server);
}

// Members missing from this list start from their defaults: the copy has no target, no slot, no
// running task and empty caches. It also gets its own _alive flag, so answers to the source's
// requests are not tied to the copy's lifetime. A new view field must be added here, and in
// OnCopied too if it is a reference.
PopupActiveItemScene::PopupActiveItemScene(const PopupActiveItemScene& other)
    : PopupBase(other),
      HookOwner(other),
      bottomBlocker(other.bottomBlocker),
      animator(other.animator),
      dimmedFades(other.dimmedFades),
      actionScreen(other.actionScreen),
      tag(other.tag),
      textExplain(other.textExplain),
      imgItemIcon(other.imgItemIcon),
      freeArea(other.freeArea),
      fixedPriceArea(other.fixedPriceArea),
      salePriceArea(other.salePriceArea),
      imgPriceIcon(other.imgPriceIcon),
      textPrice(other.textPrice),
      textFixedPrice(other.textFixedPrice),
      textDiscountPrice(other.textDiscountPrice),
      quantityArea(other.quantityArea),
      textQuantity(other.textQuantity),
      priceIconPosPerUnit(other.priceIconPosPerUnit),
      priceIconSprites(other.priceIconSprites),
      itemIconSpites(other.itemIconSpites),
      itemBGFrameTemplates(other.itemBGFrameTemplates),
      itemEffectTemplates(other.itemEffectTemplates),
      itemPreviewEffectTemplates(other.itemPreviewEffectTemplates),
      _services(other._services) {}

// After the constructor the references still name the source's objects; each one is passed through
// the copy map here. The sprite lists and the price icon positions are plain values and need no
// remapping.
void PopupActiveItemScene::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    bottomBlocker = Remap(map, bottomBlocker);
    animator = Remap(map, animator);
    RemapAll(map, dimmedFades);
    actionScreen = Remap(map, actionScreen);
    tag = Remap(map, tag);
    textExplain = Remap(map, textExplain);
    imgItemIcon = Remap(map, imgItemIcon);
    freeArea = Remap(map, freeArea);
    fixedPriceArea = Remap(map, fixedPriceArea);
    salePriceArea = Remap(map, salePriceArea);
    imgPriceIcon = Remap(map, imgPriceIcon);
    textPrice = Remap(map, textPrice);
    textFixedPrice = Remap(map, textFixedPrice);
    textDiscountPrice = Remap(map, textDiscountPrice);
    quantityArea = Remap(map, quantityArea);
    textQuantity = Remap(map, textQuantity);
    RemapAll(map, itemBGFrameTemplates);
    RemapAll(map, itemEffectTemplates);
    RemapAll(map, itemPreviewEffectTemplates);
}

// The result can still be null when there is neither an installed stack nor a singleton, so
// callers test it.
PopupManager* PopupActiveItemScene::Stack() const {
    return _services && _services->stack ? _services->stack : PopupManager::Inst();
}

// Without services or play info the state reads as None. That one value makes ShowActionScreen
// close the popup and turns OnCancelButtonClicked and OnClose into no-ops.
GameState PopupActiveItemScene::State() const {
    return _services && _services->playInfo ? _services->playInfo->gameState.Value() : GameState::None;
}

void PopupActiveItemScene::PlaySound(const std::string& keyText) const {
    if (_services) _services->sounds.Effect(keyText);
}

PuxGameBoard* PopupActiveItemScene::Board() const {
    PuxGameField* field = _gameField.Get();
    return field ? field->GameBoard() : nullptr;
}

// A task that ran to its end leaves its handle in _useTask, because only StopUseTask clears it. A
// valid handle alone therefore does not mean running, and the scheduler is asked as well.
bool PopupActiveItemScene::IsUseTaskRunning() const {
    return _useTask.valid() && engine::Engine::Instance().tasks().IsRunning(_useTask);
}

// ---- Opening and the action screen ----

void PopupActiveItemScene::OnAwake() {
    _fadeAlphas.clear();
    // The alphas are read before any fade has run, because ShowDimmed and HideDimmed later
    // overwrite the tweens' from and to. A null fade still adds an entry, which keeps both lists
    // on the same index.
    for (const auto& fade : dimmedFades) _fadeAlphas.push_back(fade ? fade->value() : 0.0f);
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
    if (ReddotBase* t = tag.Get()) t->SetActive(false);
}

// The cached objects were instantiated by this popup, so it destroys them itself. The three
// current references point at the same objects and are dropped with them.
void PopupActiveItemScene::ClearCaches() {
    for (auto* cache : {&_itemBGFrameDic, &_itemEffectDic, &_itemPreviewEffectDic}) {
        for (auto& [index, object] : *cache) {
            (void)index;
            if (engine::GameObject* o = object.Get()) engine::Engine::Instance().Destroy(o);
        }
        cache->clear();
    }
    itemBGFrame = nullptr;
    itemEffect = nullptr;
    itemPreviewEffect = nullptr;
}

engine::Task PopupActiveItemScene::CloseOnceInStack() {
    co_await engine::NextFrame();
    HideActionScreen(false);
}

// Everything left from an earlier showing is cleared before the new slot is taken: instances,
// target, flags and a use task that may still run. Missing or foreign arguments are tolerated:
// field and slot stay empty, and ShowActionScreen then closes the popup.
void PopupActiveItemScene::OnShow(const PopupParam& param) {
    ClearCaches();
    SetShown(actionScreen, false);
    _actionScreenShown = false;

    const ActiveItemSceneArgs* args = ParamAs<ActiveItemSceneArgs>(param);
    _targetBlock.Reset();
    _gameField = args ? args->gameField : engine::Ref<PuxGameField>();
    _clickedItemSlot.Reset();
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
    _onUseItem = false;
    StopUseTask();

    if (PuxGameBoard* board = Board()) {
        PuxGameCellArea* area = board->cellArea.Get();
        PuxGameBaseObj* dragged = area ? area->GetDragObj() : nullptr;
        // A piece still held when the screen opens is dropped where it is now. This happens before
        // ShowActionScreen changes the game state, so the drag ends while the old state still
        // applies.
        if (dragged && dragged->IsDrag()) {
            const engine::Vector3 at = dragged->transform().position();
            area->OnEndDrag(engine::Vector2{at.x, at.y});
        }
    }

    _clickedItemSlot = args ? args->itemSlot : engine::Ref<PuxsGameActiveItemSlot>();
    ShowActionScreen(_clickedItemSlot.Get());
}

void PopupActiveItemScene::ShowActionScreen(PuxsGameActiveItemSlot* slot) {
    // The screen opens only out of a running play and with a slot. Passing this test also proves
    // that _services and playInfo are set, since State() would otherwise be None, and the rest of
    // the method uses both without testing them again.
    if (State() != GameState::Play || !slot) {
        // The stack takes the popup in only after its show: it closes a frame later.
        if (!_actionScreenShown) StartTask(CloseOnceInStack());
        return;
    }
    SetShown(actionScreen, true);
    _actionScreenShown = true;
    ShowPropertyInfo();
    if (_services->setUnexposedGnbNotification) _services->setUnexposedGnbNotification(true);
    PlaySound(SoundKeyText(SOUND_GAME_PUX::Active_Item_Desc));
    if (_services->server) {
        proto::GamePause pause;
        pause.set_ispause(true);
        _services->server->Send(pause);
    }
    _targetBlock.Reset();
    _onUseItem = false;
    // The cancel button works only in this state, and OnClose returns to Play only from it. It
    // must therefore come after the test for Play above.
    _services->playInfo->SetGameState(GameState::ActiveItem);
    StopUseTask();
    SetShown(bottomBlocker, true);

    SetItemData(*slot);
    // The effect instances have to exist before a use task starts below, because WaitForTarget and
    // PlayEffect only move and show what is set up here.
    SetItemEffect(*slot);
    // Starts as false so that each case below has to prove the item usable; an item without a case
    // ends up as not usable.
    canActiveItem = false;

    const proto::ItemCode code = slot->ItemCode();
    engine::GameObject* ok = okButton ? &okButton->gameObject() : nullptr;
    switch (code) {
        // These two are aimed by tapping a piece, so there is no OK button. Its hidden state is
        // also what makes the code further down start the use task at once.
        case proto::ITEM_CODE_ONE_BLOCK_DEL:
        case proto::ITEM_CODE_BOOMERANG:
            if (ok) ok->SetActive(false);
            canActiveItem = true;
            break;
        case proto::ITEM_CODE_CAPSULE_DEL: {
            if (ok) ok->SetActive(true);
            if (PuxGameBoard* board = Board()) {
                // One resting pill is enough, and the search stops there. Pills that are still
                // moving do not count, so a board with only falling pills reports the item as not
                // usable.
                for (const BlockPtr& block : board->gameLogic.ListUseBlock()) {
                    if (block && block->IsPill() &&
                        block->blockState.MoveType() == PuxGameBlockState::MOVE_TYPE::STOP) {
                        canActiveItem = true;
                        break;
                    }
                }
            }
            break;
        }
        case proto::ITEM_CODE_SKILL_FULL: {
            if (ok) ok->SetActive(true);
            const CharacterInfo& main = _services->playInfo->User[0].characterInfo[0];
            // The item makes sense only while the gauge has room: 80 of 100 can be used, 100 of
            // 100 cannot.
            canActiveItem = main.sp.Value() < main.maxSp.Value();
            PlaySound(SoundKeyText(SOUND_GAME_PUXS::Play_Apply_Skill_Max_Item));
            break;
        }
        default: break;
    }

    engine::Text* explain = textExplain.Get();
    const int fontSize = explain ? explain->fontSize : 0;
    // The same item has two texts: the plain name as key when it can be used, and the name with
    // "_Cannot" added when it cannot.
    const std::string label = ItemName(code) + (canActiveItem ? "" : "_Cannot");
    if (explain) explain->text = _services->texts.RichText(MS_FILE_TYPE::Popup_StageReady, label, fontSize);
    if (canActiveItem) {
        // An active OK button means the player still has to confirm, so nothing starts here and
        // OnOkButtonClicked does it. A hidden one means a target item, whose task starts now and
        // waits for the tap. An unusable item loses its button, which leaves only cancelling.
        if (ok && !ok->activeSelf()) StartUseTask();
    } else if (ok) {
        ok->SetActive(false);
    }

    for (const auto& fade : dimmedFades)
        if (fade) fade->SetEnabled(false);
    if (engine::Animator* a = animator.Get()) {
        a->SetEnabled(true);
        a->SetTrigger(kStartTrigger);
    }
    ShowDimmed();
}

// ---- Item data and effects ----

void PopupActiveItemScene::SetItemData(PuxsGameActiveItemSlot& slot) {
    // All areas and the tag are hidden first, so that exactly one layout is shown afterwards:
    // fixed price, sale price, or the owned quantity with the Free tag.
    const std::size_t index = ActiveItemResourceIndex(slot.ItemCode());
    if (engine::Image* icon = imgItemIcon.Get(); icon && index < itemIconSpites.size()) icon->sprite = itemIconSpites[index];
    SetShown(freeArea, false);
    SetShown(fixedPriceArea, false);
    SetShown(salePriceArea, false);
    SetShown(quantityArea, false);
    if (ReddotBase* t = tag.Get()) t->SetActive(false);

    // With none owned, using the item means buying it, so a price is shown. UseItem makes the
    // matching choice between spending and buying.
    if (slot.ItemCount() < 1) {
        const auto type = static_cast<std::size_t>(slot.PropertyType());
        if (engine::Image* icon = imgPriceIcon.Get(); icon && type < priceIconSprites.size())
            icon->sprite = priceIconSprites[type];
        if (!slot.OnSale()) {
            SetShown(fixedPriceArea, true);
            if (engine::Text* t = textPrice.Get()) t->text = std::to_string(slot.Price());
            // The icon's place depends on the number of digits: a price of 9 takes entry 0, a
            // price of 10 takes entry 1.
            if (engine::Image* icon = imgPriceIcon.Get())
                icon->gameObject().transform().localPosition = priceIconPosPerUnit[slot.Price() < 10 ? 0 : 1];
        } else {
            if (ReddotBase* t = tag.Get()) {
                t->SetActive(true);
                t->SetTag(ReddotBase::TAG_TYPE::Sale);
            }
            SetShown(salePriceArea, true);
            // The sale layout shows the regular price next to the reduced one. Either record may
            // be missing, and its text then reads 0.
            const proto::InReadyGameItemBaseData* master = slot.ItemBaseData();
            const proto::InReadyGameItemBaseData* sale = slot.DiscountItemBaseData();
            if (engine::Text* t = textFixedPrice.Get()) t->text = std::to_string(master ? master->price() : 0);
            if (engine::Text* t = textDiscountPrice.Get()) t->text = std::to_string(sale ? sale->price() : 0);
        }
        return;
    }
    if (ReddotBase* t = tag.Get()) {
        t->SetActive(true);
        t->SetTag(ReddotBase::TAG_TYPE::Free);
    }
    SetShown(quantityArea, true);
    SetShown(freeArea, true);
    if (engine::Text* t = textQuantity.Get()) t->text = std::to_string(slot.ItemCount());
}

// Returns the instance for an index and makes it on first need. An entry whose object has died
// counts as missing and is replaced. With no template, for instance index 3 in a list of two, the
// result is null and nothing is cached; the users of the three references test for that.
engine::GameObject* PopupActiveItemScene::CachedOrMade(std::map<std::size_t, engine::Ref<engine::GameObject>>& cache,
                                                       const std::vector<engine::Ref<engine::GameObject>>& templates,
                                                       std::size_t index) {
    if (auto found = cache.find(index); found != cache.end() && found->second) return found->second.Get();
    if (index >= templates.size() || !templates[index]) return nullptr;
    engine::GameObject* made = engine::Instantiate(*templates[index].Get(), &transform());
    made->transform().localPosition = {0.0f, 0.0f, 0.0f};
    made->transform().localEulerAngles = {0.0f, 0.0f, 0.0f};
    cache[index] = engine::Ref<engine::GameObject>(made);
    return made;
}

// Only the background frame is visible from the start. The preview waits for a picked target and
// the effect for PlayEffect, so both are hidden here even if their templates are active.
void PopupActiveItemScene::SetItemEffect(PuxsGameActiveItemSlot& slot) {
    const std::size_t index = ActiveItemResourceIndex(slot.ItemCode());
    itemBGFrame = CachedOrMade(_itemBGFrameDic, itemBGFrameTemplates, index);
    itemEffect = CachedOrMade(_itemEffectDic, itemEffectTemplates, index);
    itemPreviewEffect = CachedOrMade(_itemPreviewEffectDic, itemPreviewEffectTemplates, index);
    if (engine::GameObject* frame = itemBGFrame.Get()) {
        frame->transform().SetAsFirstSibling();
        frame->SetActive(true);
        if (auto* fade = frame->GetComponentInChildren<engine::TweenAlpha>(true)) {
            fade->ResetToBeginning();
            fade->PlayForward();
        }
    }
    SetShown(itemEffect, false);
    SetShown(itemPreviewEffect, false);
}

// Each layer fades from clear to the alpha recorded in OnAwake, for example from 0 to 0.6. A layer
// without a recorded value goes to full opacity.
void PopupActiveItemScene::ShowDimmed() {
    for (std::size_t i = 0; i < dimmedFades.size(); ++i) {
        engine::TweenAlpha* fade = dimmedFades[i].Get();
        if (!fade) continue;
        fade->SetEnabled(true);
        fade->from = 0.0f;
        fade->to = i < _fadeAlphas.size() ? _fadeAlphas[i] : 1.0f;
        fade->ResetToBeginning();
        fade->PlayForward();
    }
}

// The reverse of ShowDimmed. It starts from the recorded alpha rather than the present one, so
// calling it during the fade-in jumps to the full dim first.
void PopupActiveItemScene::HideDimmed() {
    for (std::size_t i = 0; i < dimmedFades.size(); ++i) {
        engine::TweenAlpha* fade = dimmedFades[i].Get();
        if (!fade) continue;
        fade->SetEnabled(true);
        fade->from = i < _fadeAlphas.size() ? _fadeAlphas[i] : 1.0f;
        fade->to = 0.0f;
        fade->ResetToBeginning();
        fade->PlayForward();
    }
}

// ---- Buttons and closing ----

void PopupActiveItemScene::OnOkButtonClicked() {
    // StartUseTask stops a running task before it starts another. Without this test a second tap
    // on OK would cut off a purchase or use request that is already under way.
    if (!IsUseTaskRunning()) StartUseTask();
    PlaySound(SoundKeyText(SOUND_COMMON::Click_1));
}

void PopupActiveItemScene::OnCancelButtonClicked() {
    // Once UseItem sets _onUseItem, a purchase or a consume request may be pending, so cancelling
    // is refused from then on. While the screen still waits for OK or for a target it is allowed.
    if (_onUseItem || State() != GameState::ActiveItem) return;
    StopUseTask();
    // Must come before HideActionScreen, which starts the closing task; stopping all tasks
    // afterwards would kill that one and the popup would stay open.
    StopAllTasks();
    HideActionScreen(true);
    PlaySound(SoundKeyText(SOUND_COMMON::Click_1));
}

// The task gets its own copy of the slot reference, so it keeps its slot when HideActionScreen
// clears _clickedItemSlot. An inactive popup starts nothing.
void PopupActiveItemScene::StartUseTask() {
    StopUseTask();
    if (!gameObject().activeInHierarchy()) return;
    _useTask = StartTask(UseItem(_clickedItemSlot));
}

void PopupActiveItemScene::StopUseTask() {
    if (_useTask.valid()) StopTask(_useTask);
    _useTask = {};
}

// The common way out for cancelling, failures and a finished effect. With playEndAni it sets the
// end trigger, fades the dimming and lets CloseAfterEndAnimation close later. Without it, or when
// the popup is inactive, it closes at once.
void PopupActiveItemScene::HideActionScreen(bool playEndAni) {
    if (PopupManager* stack = Stack()) stack->SetPropertyInfo(false, 0);
    if (_services && _services->setUnexposedGnbNotification) _services->setUnexposedGnbNotification(false);
    HideBlocker();
    _clickedItemSlot.Reset();
    SetShown(itemBGFrame, false);
    SetShown(bottomBlocker, false);
    SetShown(itemPreviewEffect, false);
    if (playEndAni && gameObject().activeInHierarchy()) {
        if (engine::Animator* a = animator.Get()) a->SetTrigger(kEndTrigger);
        HideDimmed();
        StartTask(CloseAfterEndAnimation());
        return;
    }
    Close(POPUP_RESULT_ID::CANCEL);
}

// The wait ends when the current state has played through once, but also when the animator is
// gone, disabled or has no named state. Otherwise the popup could wait forever for an animation
// that cannot finish.
engine::Task PopupActiveItemScene::CloseAfterEndAnimation() {
    engine::Ref<engine::Animator> a = animator;
    auto ended = engine::WaitUntil([a] {
        const engine::Animator* an = a.Get();
        if (!an || !an->isActiveAndEnabled()) return true;
        // A controller without states has nothing to play.
        const engine::AnimatorStateInfo info = an->GetCurrentAnimatorStateInfo(0);
        return info.name.empty() || info.normalizedTime >= 1.0f;
    });
    co_await ended;
    Close(POPUP_RESULT_ID::CANCEL);
}

void PopupActiveItemScene::OnClose() {
    // Only the state this screen set is taken back, so a play that has moved on to another state
    // keeps it. ActiveItem can only be read through installed services, which is why they are not
    // tested here.
    if (State() == GameState::ActiveItem) _services->playInfo->SetGameState(GameState::Play);
}

// The action runs only when the box is closed with OK; the callers use it to hide the action
// screen, in two cases after refreshing the slot.
void PopupActiveItemScene::OpenNetErrorPopup(std::function<void()> action) {
    PopupManager* stack = Stack();
    if (!stack) return;
    PopupMsgBox::Args args;
    args.TitleFile = MS_FILE_TYPE::Base_Error;
    args.Title = "NetError_Title";
    args.MessageFile = MS_FILE_TYPE::Base_Error;
    args.Message = "NetError_Explain";
    args.Style = PopupMsgBox::Style::Ok;
    stack->Open<PopupMsgBox>(
        std::move(args),
        [action = std::move(action)](PopupHandle& handle) {
            if (handle.ResultId() == POPUP_RESULT_ID::OK && action) action();
        },
        true, POPUP_DEPTH::DEFAULT);
}

// The request's waiting flag stays true while the error box is open, so the use task pauses in its
// WaitUntil until the player dismisses it. The success flag is still false by then, and UseItem
// takes its failure path. Without a stack the flag is cleared at once, as nobody could dismiss a
// box.
void PopupActiveItemScene::OpenErrorBox(proto::ErrorCode code, std::shared_ptr<bool> waiting) {
    PopupManager* stack = Stack();
    if (!stack) {
        *waiting = false;
        return;
    }
    PopupMsgBox::Args args;
    args.Error = Error(code);
    stack->Open<PopupMsgErrorBox>(
        std::move(args),
        [waiting](PopupHandle& handle) {
            // A handle without a result, or with NONE, does not count as dismissed and keeps the
            // task waiting.
            if (handle.ResultId().value_or(POPUP_RESULT_ID::NONE) != POPUP_RESULT_ID::NONE) *waiting = false;
        },
        true, POPUP_DEPTH::DEFAULT);
}

// Reports one item with the place it was used or bought. Without map data, world and chapter are 0
// and the map type is NONE. The flush happens even when no tracking hook is installed.
void PopupActiveItemScene::TrackItem(const std::string& reason, proto::ItemCode item) {
    if (!_services) return;
    if (_services->trackItemEvent) {
        const MapInfo* map = _services->playInfo ? _services->playInfo->PuxMapData.get() : nullptr;
        _services->trackItemEvent(reason, item, 1, map ? map->worldIndex : 0, map ? map->chapterIndex : 0,
                                 map ? map->mapType : proto::GAME_MAP_TYPE_NONE);
    }
    _services->analytics.Flush();
}

// ---- The use task ----

engine::Task PopupActiveItemScene::WaitForTarget(proto::ItemCode code) {
    // The condition is polled, so a tap on a piece that cannot be broken or has no hit points left
    // is ignored and the wait goes on until a suitable piece is set.
    auto picked = engine::WaitUntil([this] {
        const PuxGameBaseObj* piece = _targetBlock.Get();
        const BlockPtr& block = piece ? piece->Block() : nullptr;
        return block && block->IsBreakableBlock() && block->blockData.hp >= 1;
    });
    co_await picked;
    ShowBlocker();
    // The target is copied once input is blocked, so a later change of _targetBlock cannot move
    // the effect. The piece and its block are used untested below because the condition that ended
    // the wait has just proved them.
    _useTarget = _targetBlock;
    PuxGameBaseObj* piece = _useTarget.Get();
    const BlockPtr block = piece->Block();
    // A two-cell pill needs to know which half was tapped. Its centre is compared with the touch
    // point along the axis of its rotation: at rotation 0, a centre at x 5 and a touch at x 4 give
    // true, a touch at x 6 gives false. Without a touch area the centre stands in for the touch,
    // every comparison fails and the result is false.
    if (block->Type() == proto::BLOCK_TYPE_PILL_TWO) {
        const engine::Vector3 at = piece->transform().position();
        PuxGameBoard* board = Board();
        const PuxGameCellArea* area = board ? board->cellArea.Get() : nullptr;
        const engine::Vector2 touch = area ? area->GetDragPos() : engine::Vector2{at.x, at.y};
        bool first = false;
        switch (block->blockData.rotType) {
            case proto::ROTATION_TYPE_0: first = at.x > touch.x; break;
            case proto::ROTATION_TYPE_180: first = at.x < touch.x; break;
            case proto::ROTATION_TYPE_90: first = at.y < touch.y; break;
            case proto::ROTATION_TYPE_270: first = at.y > touch.y; break;
            default: break;
        }
        _useCell = block->GetCurMyCell(first);
    } else {
        _useCell = block->GetCurMainCell();
    }
    // For the single block the preview sits on the chosen cell. For the boomerang only the height
    // follows the cell and x is centred, because the whole row is hit.
    if (engine::GameObject* preview = itemPreviewEffect.Get()) {
        if (PuxGameBoard* board = Board()) {
            const engine::Vector2 p = board->GetScreenPosByBorderPos(PuxGameBoard::POS_TYPE::BLOCK, _useCell);
            engine::Transform& t = preview->transform();
            if (code == proto::ITEM_CODE_ONE_BLOCK_DEL) {
                t.SetPosition({p.x, p.y, t.position().z});
            } else {
                t.SetPosition({t.position().x, p.y, t.position().z});
                t.localPosition.x = 0.0f;
            }
        }
        preview->SetActive(true);
    }
    auto preview = engine::WaitForSeconds(kTargetPreviewSeconds);
    co_await preview;
    HideBlocker();
}

// Runs one use from start to end: pick a target if the item needs one, buy the item if none is
// owned, have the server consume it, then play the effect. Each step reports through a shared
// flag, and a false flag ends the task by closing the screen. The board is touched only after the
// server has accepted the use, so a failed request breaks nothing.
engine::Task PopupActiveItemScene::UseItem(engine::Ref<PuxsGameActiveItemSlot> slotRef) {
    co_await engine::NextFrame();
    _useTarget.Reset();
    _useCell = Point{0, 0};
    PuxsGameActiveItemSlot* slot = slotRef.Get();
    if (!slot) co_return;
    const proto::ItemCode code = slot->ItemCode();
    if (code == proto::ITEM_CODE_ONE_BLOCK_DEL || code == proto::ITEM_CODE_BOOMERANG) co_await WaitForTarget(code);

    // From here on OnCancelButtonClicked does nothing. It is set after the target wait, so the
    // player can still back out while choosing a piece.
    _onUseItem = true;
    if (slotRef && slotRef->ItemCount() != 0) {
        if (PopupManager* stack = Stack()) stack->SetPropertyInfo(false, 0);
    } else {
        // The flag lives on the heap because popup and server callbacks hold it too and may run
        // after this task was stopped, when a local variable would no longer exist.
        auto confirmed = std::make_shared<bool>(false);
        co_await ConfirmPurchase(slotRef, confirmed);
        if (!*confirmed) {
            // With the link up this means a refusal, and the screen just closes. With the link
            // down the player sees the network error first, and the screen closes on OK.
            if (Connected()) {
                HideActionScreen(true);
            } else {
                OpenNetErrorPopup([self = engine::Ref<PopupActiveItemScene>(this)] {
                    if (self) self->HideActionScreen(true);
                });
            }
            co_return;
        }
        if (PopupManager* stack = Stack()) stack->SetPropertyInfo(false, 0);
        auto bought = std::make_shared<bool>(false);
        co_await PurchaseItem(slotRef, bought);
        if (!*bought) {
            if (Connected()) {
                HideActionScreen(true);
            } else {
                // The callback runs whenever the player answers the box, so it holds references
                // and tests them instead of using this. The link may have dropped after the
                // request went out, so the slot is refreshed before the screen closes.
                OpenNetErrorPopup([self = engine::Ref<PopupActiveItemScene>(this), slotRef] {
                    if (slotRef) slotRef->Refresh();
                    if (self) self->HideActionScreen(true);
                });
            }
            co_return;
        }
        TrackItem("G_BUY_ITEM", code);
    }

    auto used = std::make_shared<bool>(false);
    co_await RequestUse(code, used);
    if (!*used) {
        if (!Connected()) {
            OpenNetErrorPopup([self = engine::Ref<PopupActiveItemScene>(this), slotRef] {
                if (slotRef) slotRef->Refresh();
                if (self) self->HideActionScreen(false);
            });
            co_return;
        }
        co_await engine::NextFrame();
        HideActionScreen(false);
        co_return;
    }
    // The slot's own use and the analytics follow only an accepted request, so neither counts a
    // use the server refused.
    if (slotRef) slotRef->UseItem();
    TrackItem("U_GAME_PLAY", code);
    co_await PlayEffect(code);
}

engine::Task PopupActiveItemScene::ConfirmPurchase(engine::Ref<PuxsGameActiveItemSlot> slot,
                                                   std::shared_ptr<bool> result) {
    *result = false;
    // The result was set to false just before, so every early exit below reads as a refusal.
    // UseItem then checks the connection to tell a refusal from a lost link.
    co_await engine::NextFrame();
    if (!_services) co_return;
    if (!_services->connection.PassServiceGate()) co_return;
    if (!Connected() || !slot) co_return;
    PopupManager* stack = Stack();
    if (!stack) co_return;
    PopupConfirmItemPurchaseArgs args;
    args.itemData.itemCodeList = {slot->ItemCode()};
    args.itemData.price = slot->Price();
    // A second flag is needed because a false result means both undecided and declined. The
    // callback writes the result before it sets this one, so the wait never ends on an unfinished
    // answer.
    auto closed = std::make_shared<bool>(false);
    stack->Open(kPopupConfirmItemPurchase, std::move(args),
                [closed, result](PopupHandle& handle) {
                    *result = handle.ResultId() == POPUP_RESULT_ID::OK;
                    *closed = true;
                },
                true, POPUP_DEPTH::DEFAULT);
    auto wait = engine::WaitUntil([closed] { return *closed; });
    co_await wait;
}

engine::Task PopupActiveItemScene::PurchaseItem(engine::Ref<PuxsGameActiveItemSlot> slot, std::shared_ptr<bool> result) {
    *result = false;
    if (!slot || !_services || !_services->myInfo || !_services->server) co_return;
    const proto::PropertyType currency = slot->PropertyType();
    const std::int32_t balance =
        currency == proto::DIAMOND ? _services->myInfo->diamonds.Value() : _services->myInfo->coins.Value();
    // An unaffordable purchase sends no request and leaves the result false, so the screen closes.
    // A balance equal to the price is enough: 50 buys an item for 50, 49 does not.
    if (balance < slot->Price()) co_return;

    if (_services->showTrailUseDiamond) {
        // The trail flies to the price area SetItemData has shown for this slot, or to the popup's
        // own position if that area is not set.
        const engine::GameObject* area = slot->OnSale() ? salePriceArea.Get() : fixedPriceArea.Get();
        _services->showTrailUseDiamond(area ? area->transform().position() : transform().position(),
                                      kTrailTravelSeconds);
    }
    proto::BuyItemReq req;
    proto::ItemData* info = req.mutable_buyiteminfo();
    info->set_itemid(slot->ItemCode());
    info->set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    info->set_quantity(1);
    auto waiting = std::make_shared<bool>(true);
    const engine::Ref<PopupActiveItemScene> self(this);
    // _alive is owned by the popup alone, so the weak pointer expires with it. The callback checks
    // it before touching any member, and otherwise only releases the waiting flag.
    std::weak_ptr<bool> alive = _alive;
    _services->server->Request<proto::BuyItemRes>(
        req,
        [self, alive, slot, waiting, result](std::optional<proto::BuyItemRes> res) {
            if (alive.expired() || !self) {
                *waiting = false;
                return;
            }
            self.Get()->OnBuyItemRes(res, slot, waiting, result);
        },
        true);
    // The wait also ends when the link is lost, since no answer may come then; the result is still
    // false in that case. After an error answer it lasts until the error box is dismissed.
    auto answered = engine::WaitUntil([this, waiting] { return !*waiting || !Connected(); });
    co_await answered;
}

void PopupActiveItemScene::OnBuyItemRes(const std::optional<proto::BuyItemRes>& res,
                                        engine::Ref<PuxsGameActiveItemSlot> slot, std::shared_ptr<bool> waiting,
                                        std::shared_ptr<bool> result) {
    // A missing answer is handled like a server error, so the player gets a box instead of a
    // silent stop.
    const proto::ErrorCode error = res ? res->error() : proto::INVALID_RESPONSE;
    if (error != proto::NONE) {
        *result = false;
        OpenErrorBox(error, waiting);
        return;
    }
    const proto::ItemCode item = slot ? slot->ItemCode() : proto::ITEM_CODE_NONE;
    GlobalMyInfo& my = *_services->myInfo;
    my.UpdatePropertyInfo(res->propertydata());
    // The reply's transaction id is the server's own: the client confirms no
    // item purchase.
    const proto::PropertyType currency = slot ? slot->PropertyType() : proto::PROPERTY_TYPE_NONE;
    // Diamonds have their own event, which carries no amounts. Any other currency is reported as
    // coins, with the price and the balance from the reply.
    if (currency == proto::DIAMOND) {
        if (_services->trackDiamondsEvent) _services->trackDiamondsEvent("U_BUY_INGAME_ITEM", ItemName(item));
    } else if (_services->trackPropertyEvent) {
        _services->trackPropertyEvent(proto::COIN, "U_BUY_INGAME_ITEM", slot ? slot->Price() : 0,
                                     res->propertydata().coins(), ItemName(item));
    }
    _services->analytics.Flush();
    // The bought item is added to the local inventory here, unless the inventory has no room for
    // one more.
    if (!my.GetIsFullItemInventory(proto::ITEM_TYPE_GAME_ITEM, item, 1)) {
        proto::ItemData one;
        one.set_itemid(item);
        one.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
        one.set_quantity(1);
        my.ApplyRewardItem(&one, false, true);
    }
    // Comes after the inventory change, so the slot does not refresh from the old stock. The
    // result is then set before the waiting flag, whose change lets the use task go on and read
    // it.
    if (slot) slot->Refresh();
    *result = true;
    *waiting = false;
}

// Asks the server to consume one item and leaves the flag false on any failure. It waits the way
// PurchaseItem does: until the answer, a dismissed error box or a lost link.
engine::Task PopupActiveItemScene::RequestUse(proto::ItemCode code, std::shared_ptr<bool> used) {
    *used = false;
    if (!_services || !_services->server) co_return;
    proto::UseItemReq req;
    req.set_useitemcode(code);
    auto waiting = std::make_shared<bool>(true);
    const engine::Ref<PopupActiveItemScene> self(this);
    std::weak_ptr<bool> alive = _alive;
    _services->server->Request<proto::UseItemRes>(
        req,
        [self, alive, code, waiting, used](std::optional<proto::UseItemRes> res) {
            if (alive.expired() || !self) {
                *waiting = false;
                return;
            }
            const proto::ErrorCode error = res ? res->error() : proto::INVALID_RESPONSE;
            if (error != proto::NONE) {
                self.Get()->OpenErrorBox(error, waiting);
                return;
            }
            // The services are fetched again when the answer arrives, because they may have been
            // cleared during the wait.
            const Services* services = self.Get()->GetServices();
            if (GlobalMyInfo* my = services ? services->myInfo : nullptr) {
                if (const proto::ItemData* held = my->GetItem(code)) {
                    proto::ItemData less = *held;
                    // The local stock is lowered only after the server agreed: a held record of 3
                    // is copied, set to 2 and handed back. If no record is held, nothing changes.
                    less.set_quantity(held->quantity() - 1);
                    my->AddItem(code, less);
                }
            }
            *used = true;
            *waiting = false;
        },
        true);
    auto answered = engine::WaitUntil([this, waiting] { return !*waiting || !Connected(); });
    co_await answered;
}

// Counts the use, shows the item's effect and changes the board or the gauge at a delay that fits
// the animation. Each item's branch sets the end trigger and starts the fade-out itself, so the
// closing at the bottom needs no end animation.
engine::Task PopupActiveItemScene::PlayEffect(proto::ItemCode code) {
    GlobalPlayInfo& play = *_services->playInfo;
    PuxGameBoard* board = Board();
    switch (code) {
        case proto::ITEM_CODE_ONE_BLOCK_DEL: {
            if (!_useTarget || !board) {
                HideActionScreen(false);
                co_return;
            }
            // WaitForTarget lifted the blocker after the preview. It goes up again here so that
            // input cannot disturb the board while the effect plays.
            ShowBlocker();
            ++play.usedItemCounts[code];
            SetShown(itemPreviewEffect, false);
            if (engine::GameObject* effect = itemEffect.Get()) {
                const engine::Vector2 p = board->GetScreenPosByBorderPos(PuxGameBoard::POS_TYPE::BLOCK, _useCell);
                effect->transform().SetPosition({p.x, p.y, effect->transform().position().z});
                effect->SetActive(true);
                PlaySound(SoundKeyText(SOUND_GAME_PUX::Active_Item_Bomb));
            }
            if (engine::Animator* a = animator.Get()) a->SetTrigger(kEndTrigger);
            auto before = engine::WaitForSeconds(kBombBreakDelay);
            co_await before;
            // The board is looked up again after the wait instead of reusing the pointer from the
            // start, as the field may have gone in the meantime. The block breaks 0.24 s into the
            // effect, and another 0.76 s brings the whole to about one second.
            if (PuxGameBoard* b = Board()) {
                PuxGameLogic& logic = b->gameLogic;
                auto record = logic.UpdateResult().Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Item);
                std::int32_t total = 0;
                logic.OnBreak_FromItem(_useCell.x, _useCell.y, 0, *record, total);
                // A break that hit nothing leaves its record empty, and an empty record is not
                // queued.
                if (!record->data.empty()) logic.UpdateResult().Add(record);
            }
            auto after = engine::WaitForSeconds(kBombAfterBreak);
            co_await after;
            HideBlocker();
            HideDimmed();
            break;
        }
        case proto::ITEM_CODE_CAPSULE_DEL: {
            ++play.usedItemCounts[code];
            SetShown(itemEffect, true);
            if (engine::Animator* a = animator.Get()) a->SetTrigger(kEndTrigger);
            PlaySound(SoundKeyText(SOUND_GAME_PUX::Active_Item_Break_All_Pills));
            auto wait = engine::WaitForSeconds(kCapsuleBreakDelay);
            co_await wait;
            if (PuxGameBoard* b = Board()) b->gameLogic.UseItemToBreak_AllPills(true, static_cast<std::int32_t>(code));
            HideDimmed();
            break;
        }
        case proto::ITEM_CODE_SKILL_FULL: {
            ++play.usedItemCounts[code];
            SetShown(itemEffect, true);
            if (engine::Animator* a = animator.Get()) a->SetTrigger(kEndTrigger);
            HideDimmed();
            auto wait = engine::WaitForSeconds(kSkillFullDelay);
            co_await wait;
            if (_services->restartSkillMaxEffect) _services->restartSkillMaxEffect();
            CharacterInfo& main = play.User[0].characterInfo[0];
            // Sets the gauge straight to its maximum, whatever it held: 40 of 100 becomes 100.
            main.sp.SetValue(main.maxSp.Value());
            break;
        }
        case proto::ITEM_CODE_BOOMERANG: {
            if (!_useTarget || !board) {
                HideActionScreen(false);
                co_return;
            }
            ShowBlocker();
            ++play.usedItemCounts[code];
            const std::int32_t width = board->gameLogic.Width();
            if (engine::GameObject* effect = itemEffect.Get()) {
                const engine::Vector2 p =
                    board->GetScreenPosByBorderPos(PuxGameBoard::POS_TYPE::BLOCK, Point{width / 2, _useCell.y});
                effect->transform().SetPosition({p.x, p.y, effect->transform().position().z});
                effect->SetActive(true);
                PlaySound(SoundKeyText(SOUND_GAME_PUX::Active_Item_Boomerang));
            }
            auto start = engine::WaitForSeconds(kBoomerangStartDelay);
            co_await start;
            std::int32_t total = 0;
            // The row is cleared from column 0 upwards, one column per step, with a separate
            // record for each. The running total is shared by all columns. At 7 columns the steps
            // add about 0.2 s between the start delay and the final rest.
            for (std::int32_t x = 0; x < width; ++x) {
                if (PuxGameBoard* b = Board()) {
                    PuxGameLogic& logic = b->gameLogic;
                    auto record = logic.UpdateResult().Make<PuxUpdateBreak>(PuxUpdateBreak::BREAK_TYPE::Item);
                    logic.OnBreak_FromItem(x, _useCell.y, 0, *record, total);
                    if (!record->data.empty()) logic.UpdateResult().Add(record);
                }
                auto step = engine::WaitForSeconds(kBoomerangColumnStep);
                co_await step;
            }
            if (engine::Animator* a = animator.Get()) a->SetTrigger(kEndTrigger);
            auto rest = engine::WaitForSeconds(kBoomerangAfterRow);
            co_await rest;
            HideBlocker();
            HideDimmed();
            break;
        }
        default: break;
    }
    // Reached by all items that played their effect. Passing false avoids setting the end trigger
    // and restarting the fade a second time.
    co_await engine::NextFrame();
    HideActionScreen(false);
}

}  // namespace tavor
