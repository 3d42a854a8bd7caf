#pragma once
// The list popup of countries or languages. Languages are the root's game
// languages in their table's order; countries its supported countries,
// sorted by their display names without rich-text tags. The entry whose
// code equals `TargetCode` (ignoring letter case) is marked. Tapping a row
// closes the popup with OK at once; openers read `GetSelectedData` in their
// close callback. Without the exit button (the first-start language choice)
// the back key asks whether to quit instead of closing the list.
//
// One row (`SelectCountrySlotView`, a button named by the entry's code, with
// its display name) per entry under `content`.
//
// Threading: main thread only; row clicks run inside the button's click.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

class PopupManager;
class SelectCountrySlotView;

class PopupSelectCountry : public PopupBase {
public:
    enum class ListType : int { Country = 0, Language = 1 };

    struct Args {
        PopupSelectCountry::ListType ListType = PopupSelectCountry::ListType::Country;
        std::string TargetCode;
        bool IsShowExitButton = true;
    };

    // Opens the list; `onClosed` hears the close result and the code of the
    // row picked (empty: none). The pick is read as the list closes: the
    // list is gone by the time its close callback runs.
    static void OpenForChoice(PopupManager& stack, Args args,
                              std::function<void(std::optional<POPUP_RESULT_ID> result, const std::string& code)> onClosed,
                              bool dimmed = true, POPUP_DEPTH depth = POPUP_DEPTH::DEFAULT);

    // One entry; setting `selected` to another value calls every attached
    // handler with the new value.
    class CountryData {
    public:
        CountryData(std::string name_, std::string code_) : name(std::move(name_)), code(std::move(code_)) {}
        std::string name;
        std::string code;

        bool selected() const { return _selected; }
        void SetSelected(bool value);
        // Replaces an earlier handler of the same owner.
        void Attach(const void* owner, std::function<void(bool)> handler);
        void Detach(const void* owner);
        void DetachAll() { _handlers.clear(); }

        bool EqualsCode(std::string_view other) const;
        bool EqualsName(std::string_view other) const;
        std::string GetNonRichText() const;

    private:
        bool _selected = false;
        std::vector<std::pair<const void*, std::function<void(bool)>>> _handlers;
    };
    using Entry = CountryData;

    PopupSelectCountry() = default;
    PopupSelectCountry(const PopupSelectCountry& other);

    // The rows' parent; the popup's own object when unset.
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Text> txtTitle;

    void OnShow(const PopupParam& param) override;
    bool OnBackButtonClicked() override;
    void SetListType(ListType type, const std::string& targetCode, bool showExitButton);
    void Reload();

    std::optional<CountryData> GetSelectedData() const;
    const std::vector<std::shared_ptr<CountryData>>& Entries() const { return _dataList; }
    // The row of `code`, or nullptr.
    engine::Button* RowButton(std::string_view code) const;
    void CellViewSelected(SelectCountrySlotView* row);
    bool IsShowExitButton() const { return _bShowExitButton; }

    // The tags "<...>" removed.
    static std::string StripRichText(std::string_view text);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void BuildRows();

    std::vector<std::shared_ptr<CountryData>> _dataList;
    std::vector<engine::Ref<engine::GameObject>> _rows;
    std::size_t _selectedIndex = 0;
    std::string _selectedCode;
    bool _bShowExitButton = true;
    ListType _currentListType = ListType::Country;
};

class SelectCountrySlotView final : public engine::Component {
public:
    std::function<void(SelectCountrySlotView*)> selected;
    engine::Ref<engine::Button> btnSelect;
    engine::Ref<engine::Image> imgSelect;
    engine::Ref<engine::Text> textCountry;
    engine::Color selectedColor{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Color unSelectedColor = engine::Color::white();
    std::size_t index = 0;

    void SetData(std::shared_ptr<PopupSelectCountry::CountryData> data);
    void SelectedChanged(bool isSelected);
    void OnClickSelect();

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<PopupSelectCountry::CountryData> _data;
};

}  // namespace tavor
