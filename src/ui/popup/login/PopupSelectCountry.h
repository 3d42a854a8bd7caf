#pragma once
// The list popup of countries or languages: one row (a button named by the
// entry's code, with its display name) per entry under `content`. Languages
// are the root's game languages, countries its supported countries. The
// entry whose code equals `TargetCode` starts selected; a row's click
// selects its entry. OK (the popup base's) closes with OK whatever is
// selected; openers read `GetSelectedData` in their close callback. The exit
// button shows only when `IsShowExitButton`.
//
// Threading: main thread only; row clicks run inside the button's click.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupSelectCountry : public PopupBase {
public:
    enum class ListType : int { Country = 0, Language = 1 };

    struct Args {
        PopupSelectCountry::ListType ListType = PopupSelectCountry::ListType::Country;
        std::string TargetCode;
        bool IsShowExitButton = true;
    };

    struct Entry {
        std::string code;
        std::string name;
    };

    PopupSelectCountry() = default;
    PopupSelectCountry(const PopupSelectCountry& other);

    // The rows' parent; the popup's own object when unset.
    engine::Ref<engine::GameObject> content;

    void OnShow(const PopupParam& param) override;

    std::optional<Entry> GetSelectedData() const;
    const std::vector<Entry>& Entries() const { return _entries; }
    // The row of `code`, or nullptr.
    engine::Button* RowButton(std::string_view code) const;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void BuildRows();
    void Select(const std::string& code);

    std::vector<Entry> _entries;
    std::vector<engine::Ref<engine::GameObject>> _rows;
    std::optional<std::size_t> _selected;
};

}  // namespace tavor
