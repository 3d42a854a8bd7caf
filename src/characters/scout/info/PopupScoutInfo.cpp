/*
 * Fills the scout info popup in three layers: the popup copies its arguments, the list shapes them
 * into grid rows, and a row hands each of its cells one entry or null. The RecyclingList drives
 * the last part by calling back for the row count, the row height and the row object, so the data
 * must have its final shape, fillers included, before a reload. Rows are reused, so a fill
 * activates the cells again and sets both halves of a visible one. Texts, pictures and sounds come
 * from the shared ScoutViewServices.
 */
#include "characters/scout/info/PopupScoutInfo.h"

#include <string>
#include <utility>

#include "assets/text/NumberExtensions.h"
#include "characters/list/CharListScrollerData.h"
#include "characters/scout/reward/ScoutViewServices.h"
#include "engine/render/Layers.h"
#include "foundation/values/TextFormat.h"
#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

namespace {

constexpr std::int32_t kCostumeTicketReward = 12001;

const ScoutViewServices& InfoView() { return ScoutViewServices::Get(); }

// The label is looked up with the font size of the text that will show it, or with 0 when that
// text is missing.
std::string Rich(MS_FILE_TYPE file, std::string_view label, const engine::Text* sized) {
    return InfoView().texts.RichText(file, label, sized ? sized->fontSize : 0);
}

// The callback holds a Ref instead of the raw pointer, because the image may be destroyed before
// its picture arrives; the Ref then gives null and the sprite is dropped.
void LoadSprite(const std::function<void(std::int32_t, std::function<void(engine::Sprite)>)>& lookup,
                std::int32_t code, engine::Image* image) {
    if (!lookup) return;
    lookup(code, [target = engine::Ref<engine::Image>(image)](engine::Sprite sprite) {
        if (engine::Image* shown = target.Get()) shown->sprite = std::move(sprite);
    });
}

}  // namespace

// ---- ScoutInfoItem ----

void ScoutInfoItem::OnCopied(const engine::CopyMap& map) {
    // After a copy the members still point at the template's children, and Remap exchanges them
    // for their counterparts in the copy. A new pointer member needs a line here too, or the copy
    // would write into the template.
    MonoBehaviourUI::OnCopied(map);
    goCharacter = Remap(map, goCharacter);
    imgIcon = Remap(map, imgIcon);
    textCharacterName = Remap(map, textCharacterName);
    textPercentage = Remap(map, textPercentage);
    goItem = Remap(map, goItem);
    imgItemIcon = Remap(map, imgItemIcon);
    textItemName = Remap(map, textItemName);
    rtTransform = Remap(map, rtTransform);
}

// Hiding is one-way here: a null rate switches the whole cell off and nothing below switches it on
// again, so the caller activates the cell before each call.
void ScoutInfoItem::SetScoutInfoCharacter(const proto::ScoutPercentData* rate) {
    if (!rate) {
        gameObject().SetActive(false);
        return;
    }
    // A reused cell may have shown an item last, so both halves are set.
    SetObjectActive(goCharacter, true);
    SetObjectActive(goItem, false);
    const std::int32_t code = rate->charactercode();
    if (imgIcon) {
        // The code picks the picture set: 35 takes characterNormal, 37 takes profileThumbnail.
        LoadSprite(code < proto::CHARACTER_CODE_MAX ? InfoView().characterNormal : InfoView().profileThumbnail, code,
                   imgIcon);
    }
    if (textCharacterName) {
        textCharacterName->text =
            InfoView().texts.Text(MS_FILE_TYPE::Glossary_Characters, reward_looks::CharacterNameLabel(code));
    }
    if (!textPercentage) return;
    // Zero is a marker and not a chance, so it is tested before formatting; otherwise the cell
    // would read as a zero percentage.
    if (rate->percent() == 0) {
        textPercentage->text = Rich(MS_FILE_TYPE::Scene_Scout, "ScoutInfo_Rank_Max", textPercentage);
    } else {
        const std::string language = InfoView().languageCode ? InfoView().languageCode() : std::string();
        const double shown = static_cast<float>(rate->percent());
        textPercentage->text = FormatText("{0}%", NumberExtensions::ToLocalizedString(shown, language));
    }
}

void ScoutInfoItem::SetScoutInfoItem(const proto::ScoutProduct* product) {
    // Later products do not move up into a hidden cell: with the ticket at index 1, index 2 still
    // shows in the third column.
    if (!product || product->rewardcode() == kCostumeTicketReward) {
        gameObject().SetActive(false);
        return;
    }
    SetObjectActive(goCharacter, false);
    SetObjectActive(goItem, true);
    const auto type = static_cast<proto::ItemType>(product->itemtype());
    // Item icons are returned at once, unlike the character pictures, so no callback or Ref is
    // needed.
    if (imgItemIcon) imgItemIcon->sprite = InfoView().items.Icon(product->rewardcode(), type);
    if (textItemName) {
        textItemName->text =
            Rich(MS_FILE_TYPE::Glossary_ItemName, reward_looks::ItemNameLabel(type, product->rewardcode()), textItemName);
    }
}

void ScoutInfoItem::SetPosition(float x, float y) {
    if (rtTransform) rtTransform->anchoredPosition = {x, y};
}

// ---- ScoutInfoSlotView ----

void ScoutInfoSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    goSeparate = Remap(map, goSeparate);
    goBottomText = Remap(map, goBottomText);
    textSparate = Remap(map, textSparate);
    // The loop takes a reference to each pointer so that the entries inside scoutItem are
    // replaced; a plain copy would leave the template's cells in the vector.
    for (auto*& cell : scoutItem) cell = Remap(map, cell);
}

// With first at 4 and four cells, the row shows entries 4 to 7. An index past the end and an empty
// filler both become null.
void ScoutInfoSlotView::SetCharacter(const std::vector<std::optional<proto::ScoutPercentData>>& rates,
                                     std::size_t first, bool showSeparateLine, bool showLastMain) {
    for (std::size_t i = 0; i < scoutItem.size(); ++i) {
        ScoutInfoItem* cell = scoutItem[i];
        if (!cell) continue;
        // This comes before the fill, since a cell hidden for an earlier row would otherwise stay
        // hidden.
        cell->gameObject().SetActive(true);
        const std::size_t at = first + i;
        cell->SetScoutInfoCharacter(at < rates.size() && rates[at] ? &*rates[at] : nullptr);
        const float x = cell->rtTransform ? cell->rtTransform->anchoredPosition.x : 0.0f;
        // The cells keep their x. Their y is -13 with a header and 10 without, and the bottom text
        // adds 60, so a row with both gets 47.
        cell->SetPosition(x, (showSeparateLine ? -13.0f : 10.0f) + (showLastMain ? 60.0f : 0.0f));
    }
    if (showSeparateLine && textSparate) {
        // The header follows the first entry of the row: a doctor code gives Scout_Dr, anything
        // else gives Scout_Support.
        const bool doctors = first < rates.size() && rates[first] && IsDoctorCode(rates[first]->charactercode());
        textSparate->text = Rich(MS_FILE_TYPE::Scene_Scout, doctors ? "Scout_Dr" : "Scout_Support", textSparate);
    }
    SetObjectActive(goSeparate, showSeparateLine);
    SetObjectActive(goBottomText, showLastMain);
}

void ScoutInfoSlotView::SetItem(const std::vector<proto::ScoutProduct>& products, std::size_t first) {
    for (std::size_t i = 0; i < scoutItem.size(); ++i) {
        ScoutInfoItem* cell = scoutItem[i];
        if (!cell) continue;
        cell->gameObject().SetActive(true);
        const std::size_t at = first + i;
        cell->SetScoutInfoItem(at < products.size() ? &products[at] : nullptr);
        const float x = cell->rtTransform ? cell->rtTransform->anchoredPosition.x : 0.0f;
        cell->SetPosition(x, 10.0f);
    }
    // A reused row may still carry the header of a character row.
    SetObjectActive(goSeparate, false);
    SetObjectActive(goBottomText, false);
}

// ---- ScoutInfoList ----

void ScoutInfoList::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    rt = Remap(map, rt);
    scroller = Remap(map, scroller);
    rowTemplate = Remap(map, rowTemplate);
}

void ScoutInfoList::OnDestroy() {
    // The scroller may have been given another source, so the delegate is cleared only while it
    // still points here. Left in place, it would dangle once this object is gone.
    if (scroller && scroller->Delegate() == this) scroller->SetDelegate(nullptr);
    MonoBehaviourUI::OnDestroy();
}

void ScoutInfoList::Reload() {
    if (!scroller) return;
    scroller->SetDelegate(this);
    scroller->ReloadData();
}

// The flag, not the overload, decides which vector the scroller callbacks read, so it has to be
// true for these rates to show. The entries are wrapped in optionals to make room for fillers,
// which must be inserted before Reload counts the rows.
void ScoutInfoList::SetData(const std::vector<proto::ScoutPercentData>& rates, bool isCharInfo) {
    _slistScoutPercent.clear();
    _isCharInfo = isCharInfo;
    for (const auto& rate : rates) _slistScoutPercent.emplace_back(rate);
    if (rt) rt->sizeDelta.y = CHARACTER_LIST_HEIGHT;
    SeparateCharacterData();
    Reload();
}

// The flag has to be false for the products to show. Header rows left in separateLine by an
// earlier character list are then ignored.
void ScoutInfoList::SetData(const std::vector<proto::ScoutProduct>& products, bool isCharInfo) {
    _slistScoutProduct = products;
    _isCharInfo = isCharInfo;
    if (rt) rt->sizeDelta.y = ITEM_LIST_HEIGHT;
    Reload();
}

// With four per row, six doctors followed by five assistants become 16 entries: the doctors take 0
// to 5, two fillers follow, the assistants take 8 to 12 and three fillers end the grid. The header
// rows are 0 and 2.
void ScoutInfoList::SeparateCharacterData() {
    separateLine = {};
    const int per = numberOfCellsPerRow > 0 ? numberOfCellsPerRow : 1;
    const auto group = [&](std::size_t line, bool (*member)(std::int32_t)) {
        std::optional<std::size_t> last;
        for (std::size_t i = 0; i < _slistScoutPercent.size(); ++i) {
            const auto& entry = _slistScoutPercent[i];
            if (!entry || !member(entry->charactercode())) continue;
            if (!last) separateLine[line] = static_cast<int>(i) / per;
            last = i;
        }
        if (!last) return;
        // The outer remainder handles a full row: with the last member at index 7 the inner part
        // gives 4, which becomes 0 fillers.
        const auto fillers = static_cast<std::size_t>((per - static_cast<int>((*last + 1) % per)) % per);
        _slistScoutPercent.insert(_slistScoutPercent.begin() + static_cast<std::ptrdiff_t>(*last + 1), fillers,
                                  std::nullopt);
    };
    // Doctors go first because their fillers shift the entries behind them; an assistant row
    // computed earlier would be out of date.
    group(0, IsDoctorCode);
    group(1, IsAssistantCode);
}

bool ScoutInfoList::IsSeparateRow(int row) const {
    return (separateLine[0] && *separateLine[0] == row) || (separateLine[1] && *separateLine[1] == row);
}

// The scroller's cells are whole grid rows, rounded up: five products at four per row give (5 + 3)
// / 4 = 2.
int ScoutInfoList::GetNumberOfCells(RecyclingList&) {
    const int per = numberOfCellsPerRow > 0 ? numberOfCellsPerRow : 1;
    const auto n = static_cast<int>(_isCharInfo ? _slistScoutPercent.size() : _slistScoutProduct.size());
    return (n + per - 1) / per;
}

// The template is as high as a row with a header, so the other rows are 58 shorter: a template of
// 200 gives 142.
float ScoutInfoList::GetCellViewSize(RecyclingList&, int dataIndex) {
    const auto* rect = rowTemplate ? rowTemplate->GetComponent<engine::RectTransform>() : nullptr;
    const float height = rect ? rect->sizeDelta.y : 0.0f;
    return _isCharInfo && IsSeparateRow(dataIndex) ? height : height - kPlainRowShorter;
}

engine::GameObject* ScoutInfoList::GetCellView(RecyclingList& list, int dataIndex, int) {
    if (!rowTemplate) return nullptr;
    engine::GameObject* cell = list.GetCellView(*rowTemplate);
    if (!cell) return nullptr;
    cell->SetName(FormatText("ScoutInfoCell_{0}", dataIndex));
    cell->SetLayer(engine::LayerMask::NameToLayer("UI"));
    auto* row = cell->GetComponent<ScoutInfoSlotView>();
    // A template without a ScoutInfoSlotView still yields a cell, just an unfilled one.
    if (!row) return cell;
    // The data index is a grid row: row 2 at four per row starts at entry 8.
    const auto first = static_cast<std::size_t>(dataIndex * numberOfCellsPerRow);
    if (_isCharInfo) {
        row->SetCharacter(_slistScoutPercent, first, IsSeparateRow(dataIndex), false);
    } else {
        row->SetItem(_slistScoutProduct, first);
    }
    return cell;
}

// ---- PopupScoutInfo ----

void PopupScoutInfo::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    scoutInfoList = Remap(map, scoutInfoList);
    goCharacterInfo = Remap(map, goCharacterInfo);
    goItemInfo = Remap(map, goItemInfo);
    detailButton = Remap(map, detailButton);
    textCaution = Remap(map, textCaution);
    textDesc = Remap(map, textDesc);
}

void PopupScoutInfo::OnAwake() {
    if (!detailButton) return;
    detailButton->onClick
        .Subscribe([] {
            if (PopupManager* stack = PopupManager::Inst()) stack->Open(PopupNameOf<PopupScoutDetailInfo>());
            InfoView().sounds.Effect("SOUND_COMMON", "Click_1");
        })
        .AddTo(lifetime());
}

void PopupScoutInfo::OnShow(const PopupParam& param) {
    const auto* args = ParamAs<Args>(param);
    // Without Args nothing is refreshed, and the popup keeps its earlier texts and rates.
    if (!args) return;
    _listPercentData = args->percentDatas;
    _scoutType = args->scoutType;
    InitScoutInfo();
}

void PopupScoutInfo::InitScoutInfo() {
    if (textCaution) {
        textCaution->text = Rich(MS_FILE_TYPE::Scene_Scout,
                                 _scoutType == proto::SCOUT_TYPE_DOCTOR ? "Scout_ListTitle_Doctor" : "Scout_ListTitle",
                                 textCaution);
    }
    // In item mode this is the only call to the list, so its products must have been set
    // beforehand. In character mode SetData reloads again with the new rates.
    if (scoutInfoList) scoutInfoList->Reload();
    if (isCharacterInfo && scoutInfoList) scoutInfoList->SetData(_listPercentData, true);
    SetObjectActive(goCharacterInfo, isCharacterInfo);
    SetObjectActive(goItemInfo, !isCharacterInfo);
    if (textDesc) {
        textDesc->text = Rich(MS_FILE_TYPE::Scene_Scout, isCharacterInfo ? "Scout_ListNotice" : "Scout_ItemNotice_2",
                              textDesc);
    }
}

// ---- Detail pages ----

void ScoutDetailPage::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    fitterTr = Remap(map, fitterTr);
    contentTr = Remap(map, contentTr);
}

void ScoutDetailPage::OnShow(const PopupParam&) { StartFitting(); }

void ScoutDetailPage::StartFitting() { StartTask(FitContent()); }

engine::Task ScoutDetailPage::FitContent() {
    // The fitter's height is read one frame later, not at the moment of showing. The pointers are
    // tested after the wait, just before use.
    co_await engine::NextFrame();
    if (!contentTr || !fitterTr) co_return;
    contentTr->sizeDelta.y = fitterTr->sizeDelta.y;
    contentTr->anchoredPosition.y = 0.0f;
}

void PopupDoctorScoutDetailInfo::OnExitButtonClicked() {
    // The base handler is not called. Hiding the object lets the next activation run OnEnable,
    // which fits the page again.
    InfoView().sounds.Effect("SOUND_COMMON", "SFX_Button_Out01");
    gameObject().SetActive(false);
}

}  // namespace tavor
