#pragma once
// The character list of the buddy screen: the records of
// CharListScrollerData.h bound four to a line over the recycling list. A
// line shows its section's title on its first line; a place shows a card
// (disabled for a character not owned, framed when equipped) and takes a
// tap only for a character. A tap hands the record to `onSelectInfo`.
//
// Threading: main thread only.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "app/player/GlobalMyInfo.h"
#include "characters/list/CharListScrollerData.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/ServicesSlot.h"
#include "roles/Texts.h"
#include "skills/characters/GameModeUIBase.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "ui/widgets/RecyclingList.h"

namespace tavor {

// What the list needs of the running client.
struct CharListServices {
    // The section titles ("Scene_Buddy").
    Texts& texts;
    // The player data (its characters and equip slots).
    std::function<const GlobalMyInfo*()> myInfo{};
    // The doors of a card made for a place.
    std::function<PuxGameCharacterCard::Doors()> cardDoors{};
    // Optional: the looped notice sound of the shaking cards.
    std::function<void()> playShakeSound{};
};

class CharacterListSlot : public MonoBehaviourUI {
public:
    CharacterListSlot() = default;
    CharacterListSlot(const CharacterListSlot& other)
        : MonoBehaviourUI(other), cardTemplate(other.cardTemplate), selectBtn(other.selectBtn) {}

    engine::GameObject* cardTemplate = nullptr;
    PuxGameCharacterCard* characterCard = nullptr;  // made on first use
    engine::Button* selectBtn = nullptr;

    void SetData(const CharListScrollerData* record, proto::GameMode mode, const CharListServices& services);
    // As SetData, the equipped frame from the player data.
    void RefreshByData(proto::GameMode mode, const CharListScrollerData* record, const CharListServices& services);
    void RefreshView();
    static bool IsEmptyData(const CharListScrollerData* record) { return record == nullptr || record->IsBlank(); }
    const std::optional<CharListScrollerData>& GetScrollerData() const { return _curData; }
    PuxGameCharacterCard* GetCharacterCard() const { return characterCard; }

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Fill(const CharListScrollerData* record, proto::GameMode mode, bool equipped, const CharListServices& services);
    void OnSelect();

    std::optional<CharListScrollerData> _curData;
};

class CharacterListSlotView : public MonoBehaviourUI {
public:
    static constexpr float kHeaderSlotY = -145.0f;
    static constexpr float kSlotY = -106.0f;

    CharacterListSlotView() = default;
    CharacterListSlotView(const CharacterListSlotView& other) = default;

    std::vector<CharacterListSlot*> slots;  // four
    engine::GameObject* separate = nullptr;  // the rule; its parent holds rule and title
    engine::Text* separateText = nullptr;
    std::vector<GameModeUIBase*> gameModeUIBases;  // styled per game mode

    // Line `line` of the list, its places showing records[start ...].
    void SetData(const std::vector<CharListScrollerData>& records, int start, bool header, int line,
                 proto::GameMode mode, const CharListServices& services);
    // Every mode-styled element of the line takes the mode's look.
    void SetGameMode(proto::GameMode mode);
    void ShakeCharCards();
    void RefreshCellView();

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class CharListScrollerController : public MonoBehaviourUI, public IRecyclingListSource {
public:
    CharListScrollerController() = default;
    CharListScrollerController(const CharListScrollerController& other)
        : MonoBehaviourUI(other), scroller(other.scroller), lineTemplate(other.lineTemplate) {}

    RecyclingList* scroller = nullptr;
    CharacterListSlotView* lineTemplate = nullptr;
    std::function<void(const CharListScrollerData&)> onSelectInfo;
    std::function<void(const CharListScrollerData&)> onSelectUse;

    void SetServices(CharListServices services) { _services.Install(std::move(services)); }
    void SetGameMode(proto::GameMode mode) { _gameMode = mode; }
    proto::GameMode GameMode() const { return _gameMode; }
    CharacterFilterTypes FilterType() const { return _filterType; }
    void SetFilterType(CharacterFilterTypes filter);

    void Init();
    void Sort();
    void Refresh(proto::GameMode mode);
    void RefreshAllData(proto::GameMode mode);
    void RefreshView();
    const CharListScrollerData* FindData(proto::CharacterCode code) const;
    CharacterListSlot* FindSlot(proto::CharacterCode code) const;
    void ShakeCardsInView();
    // Drops the line views that no longer exist (the slot is not used).
    void SelectSlot(CharacterListSlot* slot);
    // Over two frames: the owned assistants' title line 20 below the top.
    void MoveScrollPositionToSubCharacter();
    const std::vector<CharListScrollerData>& Data() const { return _data; }
    const std::array<int, 3>& DivideLine() const { return _divideLine; }

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task MoveToSubCharacters();

    // The installed services, or a silent set (labels as they stand, no
    // player data) before the list's owner installs them.
    const CharListServices& Services() const;

    ServicesSlot<CharListServices> _services;
    std::vector<CharListScrollerData> _data;
    std::vector<engine::Ref<CharacterListSlotView>> _listCellView;
    std::array<int, 3> _divideLine{-1, -1, -1};
    CharacterFilterTypes _filterType = CharacterFilterTypes::ALL_CHARACTERS;
    proto::GameMode _gameMode = proto::GAME_MODE_SINGLE;
};

}  // namespace tavor
