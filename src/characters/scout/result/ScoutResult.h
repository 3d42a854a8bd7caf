#pragma once
// What a successful draw gave, shown by the scout screen: the character view
// (a new character or a duplicate, presented by RewardCharacter with its
// skill panel), the item view (one icon per item), the costume-ticket picker
// (owned doctors without a costume, four to a row) and the costume result.
//
// The items' wallet currencies (coins, diamonds, hearts, medals) come from
// the draw answer's wallet, already applied; the item view adds only the
// other items, and an icon never adds its count again.
//
// Closing any result view (its OK button, or the back key while that button
// shows) puts the scout state back to Idle, deactivates the shared Main
// character, hides the view and then runs its `onOk`.
//
// Threading: main thread only; the costume answer arrives from the request
// pump and is dropped when the picker is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Common.pb.h"
#include "User.pb.h"
#include "app/player/GlobalMyInfo.h"
#include "characters/list/CharListScrollerData.h"
#include "characters/scout/reward/RewardCharacter.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "ui/widgets/RecyclingList.h"

namespace tavor {

// The skill description of one character, stage tab first.
class CharacterSkillInfo : public MonoBehaviourUI {
public:
    static constexpr engine::Color kDoctorFrame{15 / 255.0f, 139 / 255.0f, 180 / 255.0f, 153 / 255.0f};
    static constexpr engine::Color kAssistantFrame{65 / 255.0f, 149 / 255.0f, 4 / 255.0f, 153 / 255.0f};

    engine::Image* imgSkillFrame = nullptr;
    engine::Text* textSkillDesc = nullptr;
    engine::GameObject* goCharacterStageInfo = nullptr;

    // Code 0 does nothing.
    void SetSkillInfo(proto::CharacterCode code);
    proto::CharacterCode Code() const { return _code; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    proto::CharacterCode _code = proto::CHARACTER_CODE_NONE;
};

class ScoutResultBase : public MonoBehaviourUI {
public:
    engine::Button* btnOk = nullptr;
    std::function<void()> onOk;

    // Back, then onOk.
    void Finish();
    // Scout state Idle, the Main character off, the view hidden, a click.
    void Back();

protected:
    void Start() override;
    void Update() override;
    void OnCopied(const engine::CopyMap& map) override;
};

class ScoutResultCharacter : public ScoutResultBase {
public:
    RewardCharacter* rewardCharacter = nullptr;
    CharacterSkillInfo* characterSkillInfo = nullptr;
    engine::GameObject* goTitle = nullptr;
    engine::Text* textGetInfo = nullptr;

    // False (after a fault report, the view closed and the error box shown)
    // for no row or a code the player data does not know.
    bool SetResultCharacter(const CharListScrollerData* row, bool isNew);
    const CharListScrollerData& Shown() const { return _characterData; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    bool Fail(std::int32_t code, const std::string& message);
    CharListScrollerData _characterData;
};

class ScoutResultCostume : public ScoutResultBase {
public:
    RewardCharacter* costumeCharacter = nullptr;

    void SetResultCharacter(const proto::CharacterData& character);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class ScoutResultItem_GetItem : public MonoBehaviourUI {
public:
    engine::Image* imgItemIcon = nullptr;
    engine::Text* textItemCount = nullptr;

    void SetScoutGetItem(proto::ItemType type, std::int32_t code, std::int32_t count);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class ScoutResultItem : public ScoutResultBase {
public:
    std::vector<engine::Transform*> trItemPos;
    engine::GameObject* iconTemplate = nullptr;  // holds a ScoutResultItem_GetItem

    void SetResultItem(const std::vector<proto::ItemData>& items);
    const std::vector<ScoutResultItem_GetItem*>& Icons() const { return _resultGetItem; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::vector<ScoutResultItem_GetItem*> _resultGetItem;
    std::vector<proto::ItemData> _listItemData;
};

class ScoutCostumeTicketSlotView : public MonoBehaviourUI {
public:
    std::vector<PuxGameCharacterCard*> characterCard;

    void SetData(const std::vector<proto::CharacterData>& list, std::size_t first,
                 const std::function<void(const proto::CharacterData&)>& select);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class ScoutCostumeTicketList : public MonoBehaviourUI, public IRecyclingListSource {
public:
    RecyclingList* scroller = nullptr;
    engine::GameObject* rowTemplate = nullptr;  // holds a ScoutCostumeTicketSlotView
    std::int32_t numberOfCellsPerRow = 4;

    void SetData(std::function<void(const proto::CharacterData&)> select);
    const std::vector<proto::CharacterData>& Characters() const { return _slistSelectCharacter; }

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroy() override;

private:
    std::vector<proto::CharacterData> _slistSelectCharacter;
    std::function<void(const proto::CharacterData&)> _selectCharacter;
};

class ScoutCostumeTicket : public MonoBehaviourUI {
public:
    ScoutCostumeTicketList* costumeList = nullptr;
    ScoutResultCostume* resultCostume = nullptr;

    // Not shown when no owned doctor lacks a costume.
    void ShowScoutCostumeTicket();
    // Asks for the costume; a failure leaves the picker open.
    void SelectCharacter(const proto::CharacterData& character);

protected:
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroy() override;

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class ScoutResult : public MonoBehaviourUI {
public:
    ScoutResultCharacter* scoutResultCharacter = nullptr;
    ScoutResultItem* scoutResultItem = nullptr;

    void SetScoutResultItem(const std::vector<proto::ItemData>& items);
    bool SetScoutResultCharacter(const proto::ScoutRes1_2& answer, bool isNew);
    const CharListScrollerData& CharacterData() const { return _characterData; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    CharListScrollerData _characterData;
};

// The record a received character is shown with: new ones at their rank
// with an empty gauge and no costume, known ones as received. Counts the
// player's owned and top-rank characters as they will be after the gain,
// and reports the character to analytics (tag, the character's info, flush).
CharListScrollerData ReceivedCharacterRow(const proto::CharacterData& character, bool isNew);

}  // namespace tavor
