/*
 * Fills a popup with one tappable row per country or language and closes it when a row is tapped.
 * Showing stores the arguments and reloads: old entries are dropped, new ones are made from the
 * root's languages, the target is marked, and the rows are rebuilt. Entry and row share one
 * `CountryData`, and the row repaints whenever its mark changes. A tap travels from the button
 * through the row view to the popup, which moves the mark and then closes with OK.
 */
#include "ui/popup/login/PopupSelectCountry.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "app/root/Global.h"
#include "assets/text/Localization.h"
#include "engine/Engine.h"
#include "ui/popup/PopupManager.h"
#include "ui/util/TextCompare.h"

namespace tavor {

namespace {

// Letter case second, so "alpha" and "Alpha" keep an order.
bool TextLess(const std::string& a, const std::string& b) {
    const auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // "alpha" and "Alpha" are equal in lower case, so the raw bytes decide: 'A' is 65 and 'a' 97,
    // which puts "Alpha" first.
    const std::string la = lower(a), lb = lower(b);
    return la != lb ? la < lb : a < b;
}

}  // namespace

// ---- CountryData ----

void PopupSelectCountry::CountryData::SetSelected(bool value) {
    if (_selected == value) return;
    _selected = value;
    const auto handlers = _handlers;  // a handler may detach itself
    for (const auto& [owner, handler] : handlers) {
        if (handler) handler(value);
    }
}

void PopupSelectCountry::CountryData::Attach(const void* owner, std::function<void(bool)> handler) {
    Detach(owner);
    _handlers.emplace_back(owner, std::move(handler));
}

void PopupSelectCountry::CountryData::Detach(const void* owner) {
    std::erase_if(_handlers, [owner](const auto& entry) { return entry.first == owner; });
}

bool PopupSelectCountry::CountryData::EqualsCode(std::string_view other) const { return EqualsIgnoreCase(code, other); }

bool PopupSelectCountry::CountryData::EqualsName(std::string_view other) const {
    return EqualsIgnoreCase(GetNonRichText(), other);
}

std::string PopupSelectCountry::CountryData::GetNonRichText() const {
    return name.empty() ? name : StripRichText(name);
}

std::string PopupSelectCountry::StripRichText(std::string_view text) {
    // The lazy `.*?` ends each match at the nearest '>': "<b>Peru</b>" becomes "Peru", while a
    // greedy match would remove the whole string.
    static const std::regex tags("<.*?>");
    return std::regex_replace(std::string(text), tags, "");
}

// ---- PopupSelectCountry ----

PopupSelectCountry::PopupSelectCountry(const PopupSelectCountry& other)
    : PopupBase(other), content(other.content), txtTitle(other.txtTitle) {}

// Of this class's own fields the copy constructor takes over only these two references; entries,
// rows and selection start at their defaults and are filled when the copy is shown.
void PopupSelectCountry::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    content = Remap(map, content.Get());
    txtTitle = Remap(map, txtTitle.Get());
}

void PopupSelectCountry::OnShow(const PopupParam& param) {
    const Args* given = ParamAs<Args>(param);
    // An argument of another type counts as none: a country list with no target and the exit
    // button shown.
    const Args args = given ? *given : Args{};
    SetListType(args.ListType, args.TargetCode, args.IsShowExitButton);
}

void PopupSelectCountry::SetListType(ListType type, const std::string& targetCode, bool showExitButton) {
    _bShowExitButton = showExitButton;
    _currentListType = type;
    _selectedCode = targetCode;
    Reload();
}

void PopupSelectCountry::Reload() {
    // The old rows still share these entries until BuildRows destroys them, so their handlers are
    // cut first.
    for (const auto& data : _dataList) data->DetachAll();
    _dataList.clear();
    _selectedIndex = 0;
    if (Global* root = Global::GetInstance()) {
        GameLanguages& languages = root->Languages();
        if (_currentListType == ListType::Language) {
            if (txtTitle) txtTitle->text = Localization::Inst().GetText(MS_FILE_TYPE::Popup_Login, "Title_SelectLanguage").Text();
            for (const auto& [code, name] : languages.GetSupportedLanguages()) {
                _dataList.push_back(std::make_shared<CountryData>(name, code));
            }
        } else {
            if (txtTitle) txtTitle->text = Localization::Inst().GetText(MS_FILE_TYPE::Popup_Login, "Title_SelectCountry").Text();
            for (const std::string& code : languages.GetSupportedCountryList()) {
                _dataList.push_back(std::make_shared<CountryData>(GameLanguages::GetCountryDisplayName(code), code));
            }
            // Stable, so entries whose names match without tags keep the order of the supported
            // list.
            std::stable_sort(_dataList.begin(), _dataList.end(), [](const auto& a, const auto& b) {
                return TextLess(a->GetNonRichText(), b->GetNonRichText());
            });
        }
    }
    // Marks are set before the new rows exist; each row picks its mark up in SetData.
    for (const auto& data : _dataList) data->SetSelected(data->EqualsCode(_selectedCode));
    if (cancelButton) SetObjectActive(&cancelButton->gameObject(), _bShowExitButton);
    if (exitButton) SetObjectActive(&exitButton->gameObject(), _bShowExitButton);
    BuildRows();
}

void PopupSelectCountry::BuildRows() {
    for (const auto& row : _rows) {
        if (row) engine::DestroyImmediate(row.Get());
    }
    _rows.clear();
    engine::GameObject& parent = content ? *content : gameObject();
    engine::Ref<PopupSelectCountry> self(this);
    for (std::size_t i = 0; i < _dataList.size(); ++i) {
        // The code doubles as the object's name, by which RowButton finds the row.
        engine::GameObject* row = engine::GameObject::Create(_dataList[i]->code, &parent.transform());
        auto* view = row->AddComponent<SelectCountrySlotView>();
        view->btnSelect = row->AddComponent<engine::Button>();
        view->textCountry = row->AddComponent<engine::Text>();
        view->imgSelect = engine::GameObject::Create("Select", &row->transform())->AddComponent<engine::Image>();
        // Must stay the entry's position in `_dataList`: CellViewSelected compares it with the
        // positions there.
        view->index = i;
        view->selected = [self](SelectCountrySlotView* tapped) {
            if (self) self->CellViewSelected(tapped);
        };
        engine::Ref<SelectCountrySlotView> viewRef(view);
        view->btnSelect->onClick
            .Subscribe([viewRef] {
                if (viewRef) viewRef->OnClickSelect();
            })
            .AddTo(lifetime());
        // Comes after the label and image are set, since SetData writes the name and colour into
        // them and skips whichever is unset.
        view->SetData(_dataList[i]);
        _rows.emplace_back(row);
    }
}

void PopupSelectCountry::OpenForChoice(
    PopupManager& stack, Args args,
    std::function<void(std::optional<POPUP_RESULT_ID> result, const std::string& code)> onClosed, bool dimmed,
    POPUP_DEPTH depth) {
    // Shared by the close-event handler, which writes the code, and the close callback, which runs
    // later and hands it on.
    auto picked = std::make_shared<std::string>();
    auto watch = std::make_shared<engine::Subscription>(
        stack.OnCloseEvent().Subscribe([picked](PopupBase* const& closing) {
            if (const auto* list = dynamic_cast<const PopupSelectCountry*>(closing)) {
                if (auto entry = list->GetSelectedData()) *picked = entry->code;
            }
        }));
    stack.Open<PopupSelectCountry>(
        std::move(args),
        [picked, watch, onClosed = std::move(onClosed)](PopupHandle& handle) {
            watch->Dispose();
            if (onClosed) onClosed(handle.ResultId(), *picked);
        },
        dimmed, depth);
}

void PopupSelectCountry::CellViewSelected(SelectCountrySlotView* row) {
    if (row == nullptr) return;
    _selectedIndex = row->index;
    for (std::size_t i = 0; i < _dataList.size(); ++i) _dataList[i]->SetSelected(i == _selectedIndex);
    // Closing comes last because listeners of the close event read the index set above.
    PopupBase::OnOkButtonClicked();
}

bool PopupSelectCountry::OnBackButtonClicked() {
    if (_bShowExitButton) return PopupBase::OnBackButtonClicked();
    PopupManager::OpenExitPopup();
    return true;
}

// The result is a copy of the entry, attached handlers included. An empty list gives nullopt, as
// index 0 is then already past the end.
std::optional<PopupSelectCountry::CountryData> PopupSelectCountry::GetSelectedData() const {
    if (_selectedIndex >= _dataList.size()) return std::nullopt;
    return *_dataList[_selectedIndex];
}

// Compares the code exactly, unlike EqualsCode, which ignores letter case.
engine::Button* PopupSelectCountry::RowButton(std::string_view code) const {
    for (const auto& row : _rows) {
        if (row && row->name() == code) return row->GetComponent<engine::Button>();
    }
    return nullptr;
}

// ---- SelectCountrySlotView ----

void SelectCountrySlotView::SetData(std::shared_ptr<PopupSelectCountry::CountryData> data) {
    // Otherwise the former entry would go on recolouring this row.
    if (_data) _data->Detach(this);
    _data = std::move(data);
    if (!_data) return;
    engine::Ref<SelectCountrySlotView> self(this);
    _data->Attach(this, [self](bool isSelected) {
        if (self) self->SelectedChanged(isSelected);
    });
    if (textCountry) textCountry->text = _data->name;
    // Attach does not call the handler, so the current mark is painted here.
    SelectedChanged(_data->selected());
}

void SelectCountrySlotView::SelectedChanged(bool isSelected) {
    if (imgSelect) imgSelect->color = isSelected ? selectedColor : unSelectedColor;
}

void SelectCountrySlotView::OnClickSelect() {
    if (selected) selected(this);
}

void SelectCountrySlotView::OnDestroy() {
    // The popup's list can keep the entry alive after the row is gone, and the handler is filed
    // under the row's address.
    if (_data) _data->Detach(this);
    _data.reset();
}

}  // namespace tavor
