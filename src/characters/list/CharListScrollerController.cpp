/*
 * Shows the character records as recycled lines of places and passes taps back to the owner. Init
 * builds the records, hooks callbacks into them, sorts them, works out the title lines and reloads
 * the list. The list then asks GetCellView for lines, which fills a line view's places and
 * remembers that view in _listCellView. Later refreshes go through the remembered views without a
 * reload. Places hold copies of their records, so a change in _data reaches a place only through
 * another SetData or RefreshByData.
 */
#include "characters/list/CharListScrollerController.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"

namespace tavor {

// ---- CharacterListSlot ----

void CharacterListSlot::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    cardTemplate = Remap(map, cardTemplate);
    selectBtn = Remap(map, selectBtn);
    characterCard = nullptr;
    _curData.reset();
}

void CharacterListSlot::Awake() {
    if (selectBtn) selectBtn->onClick.Subscribe([this] { OnSelect(); }).AddTo(lifetime());
}

// Shared by SetData and RefreshByData, which differ only in where `equipped` comes from. A null
// record and a blank one look the same on screen, but null leaves _curData unset while a blank one
// is stored.
void CharacterListSlot::Fill(const CharListScrollerData* record, proto::GameMode mode, bool equipped,
                             const CharListServices& services) {
    if (record) {
        _curData = *record;
    } else {
        _curData.reset();
    }
    // A place that shows a character is found by its code.
    if (selectBtn) {
        selectBtn->gameObject().SetName(IsEmptyData(record) ? "Place"
                                                            : "Character" + std::to_string(record->characterCode));
    }
    // Runs on the first fill that has a template; later fills reuse the card and only restyle it.
    // The doors are asked for here alone, so services installed later do not replace those of an
    // existing card.
    if (characterCard == nullptr && cardTemplate != nullptr) {
        engine::GameObject* made = engine::Engine::Instance().Instantiate(*cardTemplate, &transform());
        made->transform().localPosition = engine::Vector3{0.0f, 0.0f, 0.0f};
        made->transform().SetSiblingIndex(1);
        made->SetActive(true);
        characterCard = made->GetComponent<PuxGameCharacterCard>();
        if (characterCard && services.cardDoors) characterCard->SetDoors(services.cardDoors());
    }
    if (characterCard) {
        if (!IsEmptyData(record)) {
            characterCard->SetCharacterCard(record->characterCode, false, mode, {}, true);
            characterCard->Equip(equipped, record->isMain);
        } else {
            characterCard->SetCharacterCard(proto::CHARACTER_CODE_NONE, false, mode, {}, true);
            characterCard->Equip(false, false);
            characterCard->SetVisibleEmptyFrame(false);
        }
    }
    RefreshView();
}

void CharacterListSlot::SetData(const CharListScrollerData* record, proto::GameMode mode,
                                const CharListServices& services) {
    Fill(record, mode, record != nullptr && record->equipped, services);
}

void CharacterListSlot::RefreshByData(proto::GameMode mode, const CharListScrollerData* record,
                                      const CharListServices& services) {
    // Asks the player data for `mode` instead of using the record's flag; without player data
    // nothing is framed. For a blank record the answer does not matter, since Fill then passes
    // false.
    const GlobalMyInfo* my = services.myInfo ? services.myInfo() : nullptr;
    const bool equipped = record != nullptr && my != nullptr && my->IsEquippedCharacter(mode, record->characterCode);
    Fill(record, mode, equipped, services);
}

void CharacterListSlot::RefreshView() {
    if (selectBtn) selectBtn->interactable = _curData.has_value() && !_curData->IsBlank();
}

void CharacterListSlot::OnSelect() {
    if (!_curData || _curData->IsBlank()) return;
    // Copied first because a callback may refill or clear this place, which would replace _curData
    // and destroy the function being run.
    const CharListScrollerData record = *_curData;
    if (record.OnSelectInfo) record.OnSelectInfo(record);
    if (record.OnSelectSlot) record.OnSelectSlot(nullptr);
}

// ---- CharacterListSlotView ----

void CharacterListSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    // The default copy constructor took over the source's pointers; without the remapping a new
    // line would fill the places of the line it was copied from.
    for (auto& slot : slots) slot = Remap(map, slot);
    separate = Remap(map, separate);
    separateText = Remap(map, separateText);
    for (auto& element : gameModeUIBases) element = Remap(map, element);
}

void CharacterListSlotView::SetGameMode(proto::GameMode mode) {
    for (GameModeUIBase* element : gameModeUIBases) {
        if (element) element->SetGameMode(mode);
    }
}

void CharacterListSlotView::SetData(const std::vector<CharListScrollerData>& records, int start, bool header,
                                    int line, proto::GameMode mode, const CharListServices& services) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        CharacterListSlot* slot = slots[i];
        if (slot == nullptr) continue;
        const std::size_t at = static_cast<std::size_t>(start) + i;
        slot->SetData(at < records.size() ? &records[at] : nullptr, mode, services);
        if (engine::RectTransform* rect = slot->RectTransform()) {
            rect->anchoredPosition.y = header ? kHeaderSlotY : kSlotY;
        }
        if (PuxGameCharacterCard* card = slot->GetCharacterCard()) card->InactiveName();
    }
    const bool inside = start >= 0 && static_cast<std::size_t>(start) < records.size();
    if (separateText) {
        const bool titled = header && inside;
        SetObjectActive(&separateText->gameObject(), titled);
        if (titled) {
            const CharListScrollerData& first = records[static_cast<std::size_t>(start)];
            const GlobalMyInfo* my = services.myInfo ? services.myInfo() : nullptr;
            // Ownership is read from the player data, not from the record, so without player data
            // the title falls to the not-owned label.
            const bool owned = my != nullptr && my->HasCharacter(first.characterCode);
            const char* label = CharListSectionLabel(&first, owned);
            separateText->text = services.texts.Text(MS_FILE_TYPE::Scene_Buddy, label);
        }
    }
    if (separate) {
        SetObjectActive(separate, line != 0 && header);
        if (engine::Transform* parent = separate->transform().parent()) {
            SetObjectActive(&parent->gameObject(), header || line == 0);
        }
    }
}

void CharacterListSlotView::ShakeCharCards() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == nullptr) continue;
        if (PuxGameCharacterCard* card = slots[i]->GetCharacterCard()) card->Shake(true, static_cast<int>(i % 2));
    }
}

void CharacterListSlotView::RefreshCellView() {
    for (CharacterListSlot* slot : slots) {
        if (slot) slot->RefreshView();
    }
}

// ---- CharListScrollerController ----

void CharListScrollerController::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    scroller = Remap(map, scroller);
    lineTemplate = Remap(map, lineTemplate);
    _listCellView.clear();
}

void CharListScrollerController::Awake() {
    if (scroller) scroller->SetDelegate(this);
}

void CharListScrollerController::SetFilterType(CharacterFilterTypes filter) {
    _filterType = filter;
    Init();
}

const CharListServices& CharListScrollerController::Services() const {
    static const CharListServices silent{.texts = NoTexts()};
    return _services.GetOr(silent);
}

void CharListScrollerController::Init() {
    if (scroller) scroller->Clear();
    _listCellView.clear();
    _data.clear();
    if (const GlobalMyInfo* my = Services().myInfo ? Services().myInfo() : nullptr) {
        _data = BuildCharListData(my->character(), _gameMode, _filterType);
    }
    // Hooked up before Sort, whose reload may bind places that copy the records, callbacks
    // included; a later hook would not reach those copies.
    for (CharListScrollerData& record : _data) {
        if (record.IsBlank() &&
            record.sortPriority != CharListScrollerData::SortPriorityTypes::UNHOLDING_EMPTY_MAIN_SUB_CARD) {
            continue;
        }
        record.OnSelectInfo = [this](const CharListScrollerData& r) {
            // Looked up at tap time, so the owner may set onSelectInfo after Init. The lambda
            // holds `this`, so no copy of the record may be tapped once the controller is gone.
            if (onSelectInfo) onSelectInfo(r);
        };
        record.OnSelectUse = [this](const CharListScrollerData& r) {
            if (onSelectUse) onSelectUse(r);
        };
        record.OnSelectSlot = [this](CharacterListSlot*) {
            std::erase_if(_listCellView, [](const auto& view) { return !view; });
        };
    }
    _divideLine = {0, 0, 0};
    Sort();
    RefreshAllData(_gameMode);
    RefreshView();
}

// The order matters: title lines are positions in the sorted records, and the reload reads them
// through GetCellViewSize and GetCellView.
void CharListScrollerController::Sort() {
    SortCharList(_data);
    _divideLine = DivideCharacterListView(_data, _filterType);
    if (scroller) scroller->ReloadData(false);
}

// Updates rank and equipped state in place and does not sort, so a character whose rank changed
// keeps its position until Sort or Init runs. Without player data the records keep their last
// values.
void CharListScrollerController::RefreshAllData(proto::GameMode mode) {
    _gameMode = mode;
    const GlobalMyInfo* my = Services().myInfo ? Services().myInfo() : nullptr;
    if (my != nullptr) {
        for (CharListScrollerData& record : _data) {
            if (record.IsBlank()) continue;
            record.rank = my->GetCharacterRank(record.characterCode);
            record.equipped = my->IsEquippedCharacter(mode, record.characterCode);
        }
    }
    // Must come before the loop, which dereferences the views without a check.
    std::erase_if(_listCellView, [](const auto& view) { return !view; });
    for (std::size_t k = 0; k < _listCellView.size(); ++k) {
        CharacterListSlotView* view = _listCellView[k].Get();
        view->SetGameMode(mode);
        for (std::size_t i = 0; i < view->slots.size(); ++i) {
            const std::size_t at = k * view->slots.size() + i;
            if (view->slots[i]) view->slots[i]->RefreshByData(mode, at < _data.size() ? &_data[at] : nullptr, Services());
        }
    }
}

void CharListScrollerController::RefreshView() {
    for (const auto& view : _listCellView) {
        if (view) view->RefreshCellView();
    }
}

void CharListScrollerController::Refresh(proto::GameMode mode) {
    RefreshAllData(mode);
    RefreshView();
}

// The pointer goes into _data: Init invalidates it, and Sort can put another record behind it.
const CharListScrollerData* CharListScrollerController::FindData(proto::CharacterCode code) const {
    const auto it = std::find_if(_data.begin(), _data.end(), [code](const auto& r) { return r.characterCode == code; });
    return it == _data.end() ? nullptr : &*it;
}

CharacterListSlot* CharListScrollerController::FindSlot(proto::CharacterCode code) const {
    for (const auto& view : _listCellView) {
        if (!view) continue;
        for (CharacterListSlot* slot : view->slots) {
            // Only places of remembered views are searched, so a character whose line has not been
            // bound gives null here even where FindData succeeds.
            if (slot && slot->GetScrollerData() && slot->GetScrollerData()->characterCode == code) return slot;
        }
    }
    return nullptr;
}

void CharListScrollerController::ShakeCardsInView() {
    for (const auto& view : _listCellView) {
        if (view) view->ShakeCharCards();
    }
    if (Services().playShakeSound) Services().playShakeSound();
}

void CharListScrollerController::SelectSlot(CharacterListSlot*) {
    std::erase_if(_listCellView, [](const auto& view) { return !view; });
}

void CharListScrollerController::MoveScrollPositionToSubCharacter() { StartTask(MoveToSubCharacters()); }

engine::Task CharListScrollerController::MoveToSubCharacters() {
    const int line = _divideLine[1];
    // -1 means the list has no section of owned assistants, so there is nowhere to scroll.
    if (line == -1 || scroller == nullptr) co_return;
    std::erase_if(_listCellView, [](const auto& view) { return !view; });
    float correction = 20.0f;
    int at = line;
    if (at >= static_cast<int>(_listCellView.size())) {
        // Not bound yet: from the last line view handed out.
        at = static_cast<int>(_listCellView.size()) - 1;
        correction = -828.0f;
    }
    const float target = (at < 0 ? 0.0f : scroller->OffsetOf(at)) - correction;
    scroller->gameObject().SetActive(false);
    co_await engine::NextFrame();
    if (scroller == nullptr) co_return;
    scroller->gameObject().SetActive(true);
    scroller->SetScrollPosition(target);
}

int CharListScrollerController::GetNumberOfCells(RecyclingList&) { return CharListLineCount(_data.size()); }

float CharListScrollerController::GetCellViewSize(RecyclingList&, int dataIndex) {
    return CharListLineSize(dataIndex, _divideLine);
}

engine::GameObject* CharListScrollerController::GetCellView(RecyclingList& list, int dataIndex, int) {
    if (lineTemplate == nullptr) return nullptr;
    engine::GameObject* object = list.GetCellView(lineTemplate->gameObject());
    auto* view = object ? object->GetComponent<CharacterListSlotView>() : nullptr;
    if (view == nullptr) return object;
    object->SetName(CharListCellName(dataIndex));
    const bool header = std::find(_divideLine.begin(), _divideLine.end(), dataIndex) != _divideLine.end();
    view->SetData(_data, dataIndex * kCharCellsPerRow, header, dataIndex, _gameMode, Services());
    view->SetGameMode(_gameMode);
    const engine::Ref<CharacterListSlotView> ref(view);
    // A recycled view comes through here again with another line; remembered twice, it would be
    // shaken and refreshed twice.
    if (std::find(_listCellView.begin(), _listCellView.end(), ref) == _listCellView.end()) _listCellView.push_back(ref);
    return object;
}

}  // namespace tavor
