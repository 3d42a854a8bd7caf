#pragma once
// The draw rates of one machine, as the game server sends them: a grid of
// character cells, four to a row, the doctors (codes 1 to 35) under one
// header and the assistants (37 to 1057) under another, each group starting
// a new row (empty cells fill the last row of a group). A rate shows as
// "{0}%" in the player's language; a rate of exactly 0 (a character at the
// top rank) shows "ScoutInfo_Rank_Max". Codes of neither group stay where
// the server put them, without header or fillers.
//
// The item mode lists a machine's item products without groups (480 high in
// place of 450) and leaves the costume ticket's cell (12001) empty.
//
// The detail pages are fixed text that scrolls from the top.
//
// Threading: main thread only; character pictures arrive later through the
// sprite lookup and are dropped for a cell that is gone.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "User.pb.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupManager.h"
#include "ui/widgets/RecyclingList.h"

namespace tavor {

class ScoutInfoItem : public MonoBehaviourUI {
public:
    engine::GameObject* goCharacter = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Text* textCharacterName = nullptr;
    engine::Text* textPercentage = nullptr;
    engine::GameObject* goItem = nullptr;
    engine::Image* imgItemIcon = nullptr;
    engine::Text* textItemName = nullptr;
    engine::RectTransform* rtTransform = nullptr;

    // None (past the end, or a filler) hides the cell.
    void SetScoutInfoCharacter(const proto::ScoutPercentData* rate);
    // None, or the costume ticket, hides the cell.
    void SetScoutInfoItem(const proto::ScoutProduct* product);
    void SetPosition(float x, float y);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class ScoutInfoSlotView : public MonoBehaviourUI {
public:
    engine::GameObject* goSeparate = nullptr;
    engine::GameObject* goBottomText = nullptr;
    engine::Text* textSparate = nullptr;
    std::vector<ScoutInfoItem*> scoutItem;

    // `rates` entries may be empty (fillers).
    void SetCharacter(const std::vector<std::optional<proto::ScoutPercentData>>& rates, std::size_t first,
                      bool showSeparateLine, bool showLastMain);
    void SetItem(const std::vector<proto::ScoutProduct>& products, std::size_t first);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class ScoutInfoList : public MonoBehaviourUI, public IRecyclingListSource {
public:
    static constexpr float CHARACTER_LIST_HEIGHT = 450.0f;
    static constexpr float ITEM_LIST_HEIGHT = 480.0f;
    static constexpr float kPlainRowShorter = 58.0f;

    engine::RectTransform* rt = nullptr;
    RecyclingList* scroller = nullptr;
    engine::GameObject* rowTemplate = nullptr;  // holds a ScoutInfoSlotView
    std::int32_t numberOfCellsPerRow = 4;

    void SetData(const std::vector<proto::ScoutPercentData>& rates, bool isCharInfo);
    void SetData(const std::vector<proto::ScoutProduct>& products, bool isCharInfo);
    void Reload();

    // The grid rows where the doctors and the assistants begin; none when
    // the group is missing.
    const std::array<std::optional<int>, 2>& SeparateLine() const { return separateLine; }
    const std::vector<std::optional<proto::ScoutPercentData>>& Entries() const { return _slistScoutPercent; }

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroy() override;

private:
    void SeparateCharacterData();
    bool IsSeparateRow(int row) const;

    std::vector<proto::ScoutProduct> _slistScoutProduct;
    std::vector<std::optional<proto::ScoutPercentData>> _slistScoutPercent;
    std::array<std::optional<int>, 2> separateLine{};
    bool _isCharInfo = true;
};

class PopupScoutInfo : public PopupBase {
public:
    struct Args {
        std::vector<proto::ScoutPercentData> percentDatas;
        proto::ScoutType scoutType = proto::SCOUT_TYPE_BASIS;
    };

    ScoutInfoList* scoutInfoList = nullptr;
    engine::GameObject* goCharacterInfo = nullptr;
    engine::GameObject* goItemInfo = nullptr;
    engine::Button* detailButton = nullptr;
    engine::Text* textCaution = nullptr;
    engine::Text* textDesc = nullptr;
    bool isCharacterInfo = true;

    void OnShow(const PopupParam& param) override;

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void InitScoutInfo();

    proto::ScoutType _scoutType = proto::SCOUT_TYPE_BASIS;
    std::vector<proto::ScoutPercentData> _listPercentData;
};

// A page of fixed text: after one frame its content takes the text's height
// and starts at the top.
class ScoutDetailPage : public PopupBase {
public:
    engine::RectTransform* fitterTr = nullptr;
    engine::RectTransform* contentTr = nullptr;

    void OnShow(const PopupParam& param) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;
    void StartFitting();

private:
    engine::Task FitContent();
};

class PopupScoutDetailInfo : public ScoutDetailPage {};

// The doctor machine's page, a panel of the scout screen shown by
// activation (no stack opening): it fits its content each time it becomes
// active, and its exit only hides it.
class PopupDoctorScoutDetailInfo : public ScoutDetailPage {
public:
    void OnExitButtonClicked() override;

protected:
    void OnEnable() override { StartFitting(); }
};

}  // namespace tavor
