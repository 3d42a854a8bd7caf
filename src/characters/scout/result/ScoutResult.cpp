/*
 * Presents what a draw returned and books part of it locally. ScoutResult switches between a
 * character panel and an item panel; a character is first turned into a list row and reported to
 * tracking, while items that are not currencies are also added to GlobalMyInfo. The costume ticket
 * has its own path: a picker lists the candidates, the pick goes out through pickCostume, and a
 * positive answer shows the costume panel and lowers the ticket count. The panels share one way
 * out, Finish, which hides them and then calls onOk. Most outside effects are optional hooks in
 * ScoutViewServices, tested before they are called.
 */
#include "characters/scout/result/ScoutResult.h"

#include <string>
#include <utility>

#include "characters/scout/reward/ScoutViewServices.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/render/Layers.h"
#include "foundation/values/TextFormat.h"
#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

namespace {

constexpr std::int32_t kTopRank = 5;
// Reported, and shown in the error box, when GlobalMyInfo has no record of the drawn character;
// the next code stands for a null row.
constexpr std::int32_t kInvalidCharacterCode = 5032;
constexpr std::int32_t kInvalidCharacterData = 5035;
constexpr std::int32_t kCostumeTicket = 12001;

const ScoutViewServices& ResultView() { return ScoutViewServices::Get(); }
// Null when the hook is not set, so callers test the result before use.
GlobalMyInfo* ResultMyInfo() { return ResultView().myInfo ? ResultView().myInfo() : nullptr; }

// SetResultItem shows these four types like the others but does not pass them to ApplyRewardItem.
bool IsWalletCurrency(proto::ItemType type) {
    return type == proto::ITEM_TYPE_COIN || type == proto::ITEM_TYPE_DIAMOND || type == proto::ITEM_TYPE_HEART ||
           type == proto::ITEM_TYPE_DOCTOR_MEDAL;
}

RewardCharacterRecord RecordOf(const CharListScrollerData& row) {
    RewardCharacterRecord record;
    record.code = row.characterCode;
    record.rank = row.rank;
    record.rankUpGauge = row.rankUpGauge;
    record.costume = row.characterCostumeType;
    record.isMain = row.isMain;
    record.isEquipped = row.equipped;
    return record;
}

}  // namespace

// ---- CharacterSkillInfo ----

void CharacterSkillInfo::OnCopied(const engine::CopyMap& map) {
    // Remap swaps pointers to the template's children for those of the copy, so each pointer
    // member set in the template needs its line.
    MonoBehaviourUI::OnCopied(map);
    imgSkillFrame = Remap(map, imgSkillFrame);
    textSkillDesc = Remap(map, textSkillDesc);
    goCharacterStageInfo = Remap(map, goCharacterStageInfo);
}

// The none code returns early and leaves the previous frame, text and stage info in place.
void CharacterSkillInfo::SetSkillInfo(proto::CharacterCode code) {
    if (code == proto::CHARACTER_CODE_NONE) return;
    _code = code;
    const bool doctor = IsDoctorCode(code);
    if (imgSkillFrame) imgSkillFrame->color = doctor ? kDoctorFrame : kAssistantFrame;
    if (textSkillDesc && ResultView().skillText)
        textSkillDesc->text = ResultView().skillText(proto::GAME_MODE_SINGLE, code);
    // Set in both directions, since the same panel may show a doctor after an assistant or the
    // reverse.
    SetObjectActive(goCharacterStageInfo, doctor);
}

// ---- ScoutResultBase ----

void ScoutResultBase::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    btnOk = Remap(map, btnOk);
}

void ScoutResultBase::Start() {
    // The handler captures this, so the subscription is tied to the object's lifetime and cannot
    // call into a destroyed panel.
    if (btnOk) btnOk->onClick.Subscribe([this] { Finish(); }).AddTo(lifetime());
}

// The back key and Escape act as the OK button, but only while that button is active along with
// its parents; a hidden panel must not react to them.
void ScoutResultBase::Update() {
    if (!btnOk || !btnOk->gameObject().activeInHierarchy()) return;
    const auto& input = engine::Engine::Instance().input();
    if (input.GetBackKeyDown() || input.GetKeyDown(engine::KeyCode::Escape)) Finish();
}

// The panel is hidden before onOk runs. In the other order, a handler that shows this panel again
// would have it hidden right after.
void ScoutResultBase::Finish() {
    Back();
    if (onOk) onOk();
}

void ScoutResultBase::Back() {
    const ScoutViewServices& s = ResultView();
    if (s.scoutIdle) s.scoutIdle();
    if (s.deactivateMainCharacter) s.deactivateMainCharacter();
    gameObject().SetActive(false);
    s.sounds.Effect("SOUND_COMMON", "Click_1");
}

// ---- ScoutResultCharacter ----

void ScoutResultCharacter::OnCopied(const engine::CopyMap& map) {
    ScoutResultBase::OnCopied(map);
    rewardCharacter = Remap(map, rewardCharacter);
    characterSkillInfo = Remap(map, characterSkillInfo);
    goTitle = Remap(map, goTitle);
    textGetInfo = Remap(map, textGetInfo);
}

// The result is always false, so a caller can return the call directly. Finish runs before the
// error box, which means that onOk is called on failure too and the flow behind the panel goes on.
bool ScoutResultCharacter::Fail(std::int32_t code, const std::string& message) {
    if (ResultView().report) ResultView().report(code, message);
    Finish();
    if (ResultView().showErrorBox) ResultView().showErrorBox(code);
    return false;
}

// GlobalMyInfo must already hold a record for the character, even a new one, or the call fails.
// For a character that is not new, that record must still have the rank from before the draw,
// because the title depends on the difference.
bool ScoutResultCharacter::SetResultCharacter(const CharListScrollerData* row, bool isNew) {
    if (!row) return Fail(kInvalidCharacterData, "ScoutResultCharacter.SetResultCharacter, characterData is null.");
    _characterData = *row;
    const GlobalMyInfo* my = ResultMyInfo();
    const auto* held = my ? my->GetCharacterInfo(row->characterCode) : nullptr;
    if (!held) {
        return Fail(kInvalidCharacterCode,
                    FormatText("ScoutResultCharacter.SetResultCharacter, There is no character code, code is {0}",
                               reward_looks::CharacterNameLabel(row->characterCode)));
    }
    gameObject().SetActive(true);
    // Hidden first, so that a title from an earlier result does not stay when this one has none.
    SetObjectActive(goTitle, false);
    // A held rank of 2 against a drawn rank of 3 gives Scout_RankUp. Equal ranks give no title,
    // and a new character gets Scout_New whatever the ranks are.
    const char* title = isNew ? "Scout_New" : (held->data.rank() != row->rank ? "Scout_RankUp" : nullptr);
    if (title) {
        SetObjectActive(goTitle, true);
        if (textGetInfo) textGetInfo->text = ResultView().texts.RichText(MS_FILE_TYPE::Scene_Scout, title, textGetInfo->fontSize);
    }
    if (rewardCharacter) rewardCharacter->SetResultCharacter(RecordOf(*row), isNew, true);
    if (characterSkillInfo) characterSkillInfo->SetSkillInfo(row->characterCode);
    return true;
}

// ---- ScoutResultCostume ----

void ScoutResultCostume::OnCopied(const engine::CopyMap& map) {
    ScoutResultBase::OnCopied(map);
    costumeCharacter = Remap(map, costumeCharacter);
}

void ScoutResultCostume::SetResultCharacter(const proto::CharacterData& character) {
    CharListScrollerData row;
    row.characterCode = character.charactercode();
    row.rank = character.rank();
    row.rankUpGauge = character.rankupgauge();
    // The costume is set to rare here instead of being read from the character, whose data was
    // copied before the pick and lists no costume yet.
    row.characterCostumeType = proto::COSTUME_TYPE_RARE;
    row.isMain = IsDoctorCode(row.characterCode);
    gameObject().SetActive(true);
    if (costumeCharacter) costumeCharacter->SetResultCharacter(RecordOf(row), false, true);
}

// ---- Item icons ----

void ScoutResultItem_GetItem::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    imgItemIcon = Remap(map, imgItemIcon);
    textItemCount = Remap(map, textItemCount);
}

void ScoutResultItem_GetItem::SetScoutGetItem(proto::ItemType type, std::int32_t code, std::int32_t count) {
    if (imgItemIcon) imgItemIcon->sprite = ResultView().items.Icon(code, type);
    if (textItemCount) textItemCount->text = FormatText("X{0}", count);
}

void ScoutResultItem::OnCopied(const engine::CopyMap& map) {
    ScoutResultBase::OnCopied(map);
    // The reference lets the loop replace the stored positions themselves.
    for (auto*& position : trItemPos) position = Remap(map, position);
    iconTemplate = Remap(map, iconTemplate);
}

// An empty list returns at once and leaves the earlier icons as they are. Otherwise the items are
// also booked, so a second call with the same items would apply them twice.
void ScoutResultItem::SetResultItem(const std::vector<proto::ItemData>& items) {
    if (items.empty()) return;
    _listItemData = items;
    // The icons are made once, one for each position, and reused by later results.
    if (_resultGetItem.empty() && iconTemplate) {
        for (engine::Transform* position : trItemPos) {
            engine::GameObject* copy = engine::Instantiate(*iconTemplate, position);
            copy->SetActive(false);
            _resultGetItem.push_back(copy->GetComponent<ScoutResultItem_GetItem>());
        }
    }
    // Icons without an item are hidden. With three positions and five items, three icons show, yet
    // the booking loop below still goes through all five.
    for (std::size_t i = 0; i < _resultGetItem.size(); ++i) {
        ScoutResultItem_GetItem* icon = _resultGetItem[i];
        if (!icon) continue;
        const bool shown = i < items.size();
        icon->gameObject().SetActive(shown);
        if (shown) icon->SetScoutGetItem(items[i].itemtype(), items[i].itemid(), items[i].quantity());
    }
    GlobalMyInfo* my = ResultMyInfo();
    if (!my) return;
    for (const proto::ItemData& item : items) {
        if (IsWalletCurrency(item.itemtype())) continue;
        // An item whose quantity is reported as not fitting is left out of the local inventory,
        // though its icon is shown.
        if (my->GetIsFullItemInventory(item.itemtype(), static_cast<proto::ItemCode>(item.itemid()), item.quantity()))
            continue;
        my->ApplyRewardItem(&item, true, true);
    }
}

// ---- Costume-ticket picker ----

void ScoutCostumeTicketSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    for (auto*& card : characterCard) card = Remap(map, card);
}

// With first at 4, six characters and four cards, the first two cards show entries 4 and 5 and the
// others are hidden.
void ScoutCostumeTicketSlotView::SetData(const std::vector<proto::CharacterData>& list, std::size_t first,
                                         const std::function<void(const proto::CharacterData&)>& select) {
    for (std::size_t i = 0; i < characterCard.size(); ++i) {
        PuxGameCharacterCard* card = characterCard[i];
        if (!card) continue;
        const bool shown = first + i < list.size();
        card->gameObject().SetActive(shown);
        if (!shown) continue;
        // The callback keeps its own copy, because a tap comes later and the list may have been
        // refilled by then.
        const proto::CharacterData character = list[first + i];
        card->SetCharacterCard(&list[first + i], false, proto::GAME_MODE_NONE, [select, character] {
            if (select) select(character);
        });
    }
}

void ScoutCostumeTicketList::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    scroller = Remap(map, scroller);
    rowTemplate = Remap(map, rowTemplate);
}

void ScoutCostumeTicketList::OnDestroy() {
    // Cleared only while it still points here, so a source set later by someone else is kept.
    if (scroller && scroller->Delegate() == this) scroller->SetDelegate(nullptr);
    MonoBehaviourUI::OnDestroy();
}

// Refills the candidates in ascending code order: characters the player owns whose costume list is
// empty. Their data is copied, so later changes in GlobalMyInfo show only after another call.
void ScoutCostumeTicketList::SetData(std::function<void(const proto::CharacterData&)> select) {
    _slistSelectCharacter.clear();
    _selectCharacter = std::move(select);
    if (const GlobalMyInfo* my = ResultMyInfo()) {
        // 36 bounds the roster and is never owned.
        for (std::int32_t code = 1; code <= proto::CHARACTER_CODE_MAX; ++code) {
            const auto character = static_cast<proto::CharacterCode>(code);
            if (!my->HasCharacter(character)) continue;
            const auto* held = my->GetCharacterInfo(character);
            if (held && held->costumList.empty()) _slistSelectCharacter.push_back(held->data);
        }
    }
    if (!scroller) return;
    // The source and the finished list must both be in place before the reload asks for rows.
    scroller->SetDelegate(this);
    scroller->ReloadData();
}

// A row size of zero or less gives no rows and avoids the division. Otherwise the count is rounded
// up: seven characters at three per row give (7 + 2) / 3 = 3.
int ScoutCostumeTicketList::GetNumberOfCells(RecyclingList&) {
    if (numberOfCellsPerRow <= 0) return 0;
    const auto n = static_cast<int>(_slistSelectCharacter.size());
    return (n + numberOfCellsPerRow - 1) / numberOfCellsPerRow;
}

float ScoutCostumeTicketList::GetCellViewSize(RecyclingList&, int) {
    const auto* rect = rowTemplate ? rowTemplate->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->sizeDelta.y : 0.0f;
}

engine::GameObject* ScoutCostumeTicketList::GetCellView(RecyclingList& list, int dataIndex, int) {
    if (!rowTemplate) return nullptr;
    engine::GameObject* cell = list.GetCellView(*rowTemplate);
    if (!cell) return nullptr;
    cell->SetName(FormatText("ScoutCotumeCell_{0}", dataIndex));
    cell->SetLayer(engine::LayerMask::NameToLayer("UI"));
    if (auto* row = cell->GetComponent<ScoutCostumeTicketSlotView>()) {
        // The data index is a row number, so row 2 at three per row starts at character 6.
        row->SetData(_slistSelectCharacter, static_cast<std::size_t>(dataIndex * numberOfCellsPerRow),
                     _selectCharacter);
    }
    return cell;
}

void ScoutCostumeTicket::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    costumeList = Remap(map, costumeList);
    resultCostume = Remap(map, resultCostume);
}

void ScoutCostumeTicket::OnDestroy() {
    *_alive = false;
    MonoBehaviourUI::OnDestroy();
}

// The list is filled before the picker is shown, because its content decides whether the picker
// appears at all.
void ScoutCostumeTicket::ShowScoutCostumeTicket() {
    if (costumeList) costumeList->SetData([this](const proto::CharacterData& character) { SelectCharacter(character); });
    // The picker closes only on a pick: with no doctor to offer it would
    // never close. The ticket stays held.
    const bool anyone = costumeList && !costumeList->Characters().empty();
    gameObject().SetActive(anyone);
    if (!anyone) engine::Debug::Log("scout: costume ticket kept, no doctor without a costume");
}

void ScoutCostumeTicket::SelectCharacter(const proto::CharacterData& character) {
    // Without the hook a tap does nothing and the picker stays open.
    if (!ResultView().pickCostume) return;
    // The answer comes through a callback, so the character is captured by value; the reference
    // passed in may no longer be valid by then.
    ResultView().pickCostume(
        character.charactercode(), [this, alive = std::weak_ptr<bool>(_alive), character](bool ok) {
            // A refused pick stops here, with the picker still open and the ticket count
            // unchanged.
            if (!ok || alive.expired()) return;
            gameObject().SetActive(false);
            // The costume is shown before the ticket is looked up, so a missing local ticket skips
            // only the tracking and the count.
            if (resultCostume) resultCostume->SetResultCharacter(character);
            GlobalMyInfo* my = ResultMyInfo();
            const auto* ticket = my ? my->GetItem(static_cast<proto::ItemCode>(kCostumeTicket)) : nullptr;
            if (!ticket || ticket->quantity() < 1) return;
            if (ResultView().trackCostumeTicket) ResultView().trackCostumeTicket(character.charactercode());
            if (ResultView().flush) ResultView().flush();
            // The record is copied and AddItem receives the remaining quantity, not a difference:
            // three tickets go in as 2, and the last one goes in as 0.
            proto::ItemData left = *ticket;
            left.set_quantity(ticket->quantity() - 1);
            my->AddItem(static_cast<proto::ItemCode>(kCostumeTicket), left);
        });
}

// ---- ScoutResult ----

void ScoutResult::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    scoutResultCharacter = Remap(map, scoutResultCharacter);
    scoutResultItem = Remap(map, scoutResultItem);
}

// The panel is activated before it is filled. Tracking runs even when the panel is missing or the
// list is empty.
void ScoutResult::SetScoutResultItem(const std::vector<proto::ItemData>& items) {
    if (scoutResultCharacter) scoutResultCharacter->gameObject().SetActive(false);
    if (scoutResultItem) {
        scoutResultItem->gameObject().SetActive(true);
        scoutResultItem->SetResultItem(items);
    }
    if (ResultView().trackGetItems) ResultView().trackGetItems(items, ScoutViewServices::ItemPlayMode::NONE);
    if (ResultView().flush) ResultView().flush();
}

// Builds the row for the result panel and sends the tracking as a side effect, so it should run
// once per drawn character. It only reads GlobalMyInfo, which leaves the held rank available for
// the later title comparison.
CharListScrollerData ReceivedCharacterRow(const proto::CharacterData& character, bool isNew) {
    const ScoutViewServices& s = ResultView();
    const GlobalMyInfo* my = ResultMyInfo();
    std::int32_t owned = my ? my->GetOwnedCharacterCount() : 0;
    std::int32_t topRank = my ? my->GetMaxRankCharacterCount() : 0;
    CharListScrollerData row;
    row.characterCode = character.charactercode();
    row.rank = character.rank();
    auto tag = ScoutViewServices::CharacterTag::COUNT_UP;
    // A new character starts with gauge 0 and no costume, whatever the answer contains, and the
    // reported owned count is one above the local one: 12 becomes 13.
    if (isNew) {
        row.rankUpGauge = 0;
        row.characterCostumeType = proto::COSTUME_TYPE_NONE;
        owned += 1;
        tag = ScoutViewServices::CharacterTag::CHANGE;
    } else {
        row.rankUpGauge = character.rankupgauge();
        row.characterCostumeType = character.charactercostumetype();
        // Only a character that is not new can get REACH_LIMIT; a new one at rank 5 keeps CHANGE
        // and does not raise the top-rank count.
        if (row.rank == kTopRank) {
            tag = ScoutViewServices::CharacterTag::REACH_LIMIT;
            topRank += 1;
        }
    }
    row.isMain = row.characterCode < proto::CHARACTER_CODE_MAX;
    row.equipped = false;
    if (s.trackCharacter) s.trackCharacter(tag, row.characterCode);
    if (s.updateUserCharacterInfo) s.updateUserCharacterInfo(row.characterCode, row.rank, owned, topRank);
    // Flushed last, after both reports have been handed over.
    if (s.flush) s.flush();
    return row;
}

// False means that the panel is missing or that it rejected the character. The panel is activated
// first, and on a rejection its Finish hides it again.
bool ScoutResult::SetScoutResultCharacter(const proto::ScoutRes1_2& answer, bool isNew) {
    if (scoutResultCharacter) scoutResultCharacter->gameObject().SetActive(true);
    if (scoutResultItem) scoutResultItem->gameObject().SetActive(false);
    // Kept in a member and computed even without a panel, so the draw is tracked either way.
    _characterData = ReceivedCharacterRow(answer.upgradecharacter(), isNew);
    return scoutResultCharacter != nullptr && scoutResultCharacter->SetResultCharacter(&_characterData, isNew);
}

}  // namespace tavor
