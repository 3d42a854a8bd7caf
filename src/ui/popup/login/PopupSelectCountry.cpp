#include "ui/popup/login/PopupSelectCountry.h"

#include "app/root/Global.h"
#include "engine/ui/Button.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace tavor {

PopupSelectCountry::PopupSelectCountry(const PopupSelectCountry& other) : PopupBase(other), content(other.content) {}

void PopupSelectCountry::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    content = Remap(map, content.Get());
}

void PopupSelectCountry::OnShow(const PopupParam& param) {
    const Args* given = ParamAs<Args>(param);
    const Args args = given ? *given : Args{};
    _entries.clear();
    _selected.reset();
    if (Global* root = Global::GetInstance()) {
        GameLanguages& languages = root->Languages();
        if (args.ListType == ListType::Language) {
            for (const auto& [code, name] : languages.GetSupportedLanguages()) _entries.push_back({code, name});
        } else {
            for (const std::string& code : languages.GetSupportedCountryList()) {
                _entries.push_back({code, GameLanguages::GetCountryDisplayName(code)});
            }
        }
    }
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].code == args.TargetCode) _selected = i;
    }
    if (exitButton) SetObjectActive(&exitButton->gameObject(), args.IsShowExitButton);
    BuildRows();
}

void PopupSelectCountry::BuildRows() {
    for (const auto& row : _rows) {
        if (row) engine::DestroyImmediate(row.Get());
    }
    _rows.clear();
    engine::GameObject& parent = content ? *content : gameObject();
    engine::Ref<PopupSelectCountry> self(this);
    for (const Entry& entry : _entries) {
        engine::GameObject* row = engine::GameObject::Create(entry.code, &parent.transform());
        row->AddComponent<engine::Text>()->text = entry.name;
        const std::string code = entry.code;
        row->AddComponent<engine::Button>()
            ->onClick.Subscribe([self, code] {
                if (self) self->Select(code);
            })
            .AddTo(lifetime());
        _rows.emplace_back(row);
    }
}

void PopupSelectCountry::Select(const std::string& code) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].code == code) _selected = i;
    }
}

std::optional<PopupSelectCountry::Entry> PopupSelectCountry::GetSelectedData() const {
    if (!_selected || *_selected >= _entries.size()) return std::nullopt;
    return _entries[*_selected];
}

engine::Button* PopupSelectCountry::RowButton(std::string_view code) const {
    for (const auto& row : _rows) {
        if (row && row->name() == code) return row->GetComponent<engine::Button>();
    }
    return nullptr;
}

}  // namespace tavor
