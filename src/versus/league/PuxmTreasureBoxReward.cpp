/*
 * Runs the treasure-box pick from opening to close. ShowBoxReward copies the opening, spreads it
 * over the slots and starts CoStartDrama, which turns the previews into closed boxes, reveals the
 * granted rewards and waits for the picks to run out before it shows OK. Taps come back through
 * OnSelectedRewardItem, go out one request at a time and land in OnPicked. The count of picks
 * stays with LeagueBoxRequests; this view only records which slot shows which reward, and ignores
 * taps until the drama is over and no request is out.
 */
#include "versus/league/PuxmTreasureBoxReward.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/sound/SoundKeys.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"
#include "versus/league/LeagueBox.h"
#include "versus/lobby/PuxmMainScene.h"

namespace tavor {

namespace {

void SetTextActive(const engine::Ref<engine::Text>& text, bool active) {
    if (text) MonoBehaviourUI::SetObjectActive(&text->gameObject(), active);
}

// An index outside the list leaves the sprite the image already has.
void SetSprite(const engine::Ref<engine::Image>& image, const std::vector<engine::Sprite>& sprites, std::int32_t i) {
    if (!image || i < 0 || static_cast<std::size_t>(i) >= sprites.size()) return;
    image->sprite = sprites[static_cast<std::size_t>(i)];
}

bool IsMedal(const proto::RewardData& reward) { return reward.itemtype() == proto::ITEM_TYPE_DOCTOR_MEDAL; }

}  // namespace

void PuxmTreasureBoxReward::Start() {
    _started = true;
    if (btnOk) btnOk->onClick.Subscribe([this] { OnClick_Ok(); }).AddTo(lifetime());
    // The text follows the shared count, so OnPicked only has to set the count to update the
    // label.
    if (GlobalPlayInfo* play = PlayInfo()) {
        play->TreasureBoxRewardCount.Subscribe([this](const std::int32_t& count) { UpdateSelectText(count); })
            .AddTo(lifetime());
    }
}

// The back key does what OK does, but not while a select request is out: _pickInFlight holds it
// off until the answer or the close clears the flag.
void PuxmTreasureBoxReward::Update() {
    // Only while OK shows: earlier the picks left would be lost.
    if (!btnOk || !btnOk->gameObject().activeInHierarchy() || _pickInFlight) return;
    const auto& input = engine::Engine::Instance().input();
    if (input.GetBackKeyDown() || input.GetKeyDown(engine::KeyCode::Escape)) OnClick_Ok();
}

void PuxmTreasureBoxReward::OnDisable() {
    _dramaTask = {};
    SetObjectActive(objNotouchPanel, false);
}

// The pointer leads into the table. Later picks do not move it, but the next SetNineBox clears the
// table and ends it.
const proto::RewardData* PuxmTreasureBoxReward::RewardAt(std::int32_t slot) const {
    const auto it = _rewardItemIndexTable.find(slot);
    return it == _rewardItemIndexTable.end() ? nullptr : &it->second;
}

std::int32_t PuxmTreasureBoxReward::PicksLeft() const {
    // The conditional yields a temporary optional, which the const reference keeps alive until the
    // method returns. No requests or no open pick both count as 0 picks left.
    const auto& picks = Requests() ? Requests()->Picks() : std::nullopt;
    return picks ? picks->PicksLeft() : 0;
}

// ---- Opening ----

void PuxmTreasureBoxReward::ShowBoxReward(const LeagueBoxOpening& opening, PuxmMainScene* mainScene) {
    gameObject().SetActive(true);
    _mainScene = engine::Ref<PuxmMainScene>(mainScene);
    _previewItems = opening.Candidates();
    _rewardedItems = opening.Granted();
    _rewardMaxCount = opening.PicksAllowed();
    bEndDramaOpenLeagueBox = false;
    _pickInFlight = false;
    StopTask(_dramaTask);
    InitReward();
    if (_previewItems.empty()) return;
    // Must run before MakeSlots: it shuffles _previewItems, and MakeSlots lays them out by their
    // index.
    SetNineBox();
    MakeSlots();
    if (PlayInfo()) PlayInfo()->TreasureBoxRewardCount.SetValue(opening.PicksLeft());
    if (animReward) animReward->Play("AN_Box_M_Reward_Appear");
    _dramaTask = StartTask(CoStartDrama());
    // Set directly as well, so the label does not depend on Start having subscribed to the count
    // yet.
    UpdateSelectText(opening.PicksLeft());
    if (_services) _services->sounds.Effect(SOUND_MAIN_PUXM::Box_Mix_And_Open);
}

void PuxmTreasureBoxReward::InitReward() {
    SetObjectActive(objBtn, false);
    // Grades count from 1 and the sprite lists from 0: grade 3 picks index 2. Without player info
    // the grade is taken as 1, index 0.
    _boxGrade = (_services && _services->myInfo ? _services->myInfo->leagueGrade.Value() : 1) - 1;
    SetSprite(imgBox, sprBox, _boxGrade);
    SetSprite(imgShakeBox, sprShakeBox, _boxGrade);
    SetSprite(imgOpenBox, sprOpenBox, _boxGrade);
}

void PuxmTreasureBoxReward::SetNineBox() {
    // Two separate shuffles: one orders the face-up previews, the other chooses the boxes for the
    // granted rewards, so a reward's preview position does not tell where it will be revealed.
    if (_services && _services->shuffleRewards) _services->shuffleRewards(&_previewItems);
    std::vector<std::int32_t> slots(_previewItems.size());
    std::iota(slots.begin(), slots.end(), 0);
    if (_services && _services->shuffleSlots) _services->shuffleSlots(&slots);
    _rewardItemIndexTable.clear();
    // Slot numbers are distinct, so two granted rewards cannot share a box. With slots {2, 0, 1}
    // and one granted reward, it goes to slot 2. The entry is the preview with the same idx; a
    // granted reward without such a preview gets no slot.
    for (std::size_t k = 0; k < _rewardedItems.size() && k < slots.size(); ++k) {
        const auto it = std::find_if(_previewItems.begin(), _previewItems.end(), [&](const proto::RewardData& r) {
            return r.idx() == _rewardedItems[k].idx();
        });
        if (it != _previewItems.end()) _rewardItemIndexTable[slots[k]] = *it;
    }
}

// Position and scale are reset after the parent changes, so the slot sits exactly on its new
// anchor. A null anchor keeps the current parent.
void PuxmTreasureBoxReward::PlaceSlot(PuxmTreasureBoxRewardItem& slot, engine::Transform* under) {
    if (under) slot.transform().SetParent(under);
    slot.transform().localPosition = engine::Vector3{};
    slot.transform().localScale = engine::Vector3{1.0f, 1.0f, 1.0f};
}

void PuxmTreasureBoxReward::MakeSlots() {
    // Slots are created on the first opening only; later openings move the same ones back from the
    // box positions to the preview positions.
    if (_item.empty() && itemTemplate) {
        for (const auto& position : trItem) {
            PuxmTreasureBoxRewardItem* slot = engine::Instantiate(*itemTemplate, position.Get());
            if (slot == nullptr) continue;
            slot->gameObject().SetActive(true);
            _item.emplace_back(slot);
        }
    }
    for (std::size_t i = 0; i < _item.size(); ++i) {
        PuxmTreasureBoxRewardItem* slot = _item[i].Get();
        if (slot == nullptr) continue;
        PlaceSlot(*slot, i < trItem.size() ? trItem[i].Get() : nullptr);
        // Positions beyond the previews stay empty.
        slot->gameObject().SetActive(i < _previewItems.size());
        if (i >= _previewItems.size()) continue;
        const proto::RewardData& preview = _previewItems[i];
        // The index handed over here returns with the tap and is the key into
        // _rewardItemIndexTable, so it must stay the slot's place in _item.
        slot->SetItem(static_cast<std::int32_t>(i), preview.itemtype(), preview.itemid(), preview.quantity(),
                      [this](std::int32_t index) { OnSelectedRewardItem(index); });
    }
}

engine::Task PuxmTreasureBoxReward::CoLoadLeagueBox() {
    // Adds back the 1 that InitReward took off. A missing request or an empty sprite leaves the
    // boxes with the picture they have.
    LeagueBox::SpriteRequest request = LeagueBox::GetLeagueBoxRequest(static_cast<ELeagueBox>(_boxGrade + 1));
    if (!request) co_return;
    while (request->keepWaiting()) co_await engine::NextFrame();
    const engine::Sprite sprite = request->Asset();
    if (!sprite) co_return;
    for (const auto& slot : _item) {
        if (slot) slot->SetLeagueBoxImage(sprite);
    }
}

engine::Task PuxmTreasureBoxReward::CoStartDrama() {
    // The box picture loads beside the timeline: a slow bundle must not
    // hold the pick up.
    StopTask(_loadTask);
    _loadTask = StartTask(CoLoadLeagueBox());
    co_await engine::WaitForSeconds(kPreviewSeconds);
    // The label is hidden while the boxes shuffle, since taps do not count yet; it returns with
    // the current count after the wait.
    SetTextActive(textSelect, false);
    for (std::size_t i = 0; i < _item.size() && i < _previewItems.size(); ++i) {
        PuxmTreasureBoxRewardItem* slot = _item[i].Get();
        if (slot == nullptr) continue;
        PlaceSlot(*slot, i < trBoxItem.size() ? trBoxItem[i].Get() : nullptr);
        slot->ShowBox();
    }
    co_await engine::WaitForSeconds(kShuffleSeconds);
    UpdateSelectText(PicksLeft());
    const std::size_t shown = std::min(_item.size(), _previewItems.size());
    for (std::size_t i = 0; i < shown; ++i) {
        if (_item[i]) _item[i]->SetBoxInteractable(true);
    }
    // These rewards came with the opening, so false is passed: the slot shows them without
    // applying them to the player's data again.
    for (const auto& [slotIndex, reward] : _rewardItemIndexTable) {
        if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= shown) continue;
        if (_item[static_cast<std::size_t>(slotIndex)]) _item[static_cast<std::size_t>(slotIndex)]->GetBoxItem(reward, false);
    }
    // From here OnSelectedRewardItem accepts taps. If the opening already used up the picks, the
    // loop below ends at once and OK appears.
    bEndDramaOpenLeagueBox = true;
    while (PicksLeft() > 0) co_await engine::NextFrame();
    for (const auto& slot : _item) {
        if (slot) slot->SetBoxInteractable(false);
    }
    SetObjectActive(objBtn, true);
}

// ---- Picks ----

void PuxmTreasureBoxReward::OnSelectedRewardItem(std::int32_t index) {
    if (!bEndDramaOpenLeagueBox || _pickInFlight) return;
    // The slot is already revealed, by a pick or with the opening. Only a medal reacts, and no
    // request is sent.
    if (const proto::RewardData* shown = RewardAt(index)) {
        if (IsMedal(*shown) && !_services->medalTipOpen()) {
            // Raised first because ShowMedalGainRootTip lowers the blocker, which keeps the two
            // calls paired on both ways to the tip.
            _services->indicator.Show(INDICATOR_TYPE::Blocker);
            ShowMedalGainRootTip();
        }
        return;
    }
    LeagueBoxRequests* requests = Requests();
    if (requests == nullptr || !requests->Picks()) return;
    // A second limit beside PicksLeft: with 3 picks allowed, a tap is dropped once 3 rewards are
    // granted.
    if (static_cast<std::int32_t>(requests->Picks()->Granted().size()) >= _rewardMaxCount) return;
    _cachedSelectedIndex = index;
    engine::Ref<PuxmTreasureBoxReward> self(this);
    // Pick's result becomes the flag, so a request that was not sent leaves the boxes open to
    // taps. The answer must come after Pick returns, or this assignment would overwrite the flag
    // OnPicked cleared. The Ref makes a late answer do nothing once the view is gone.
    _pickInFlight = requests->Pick([self](const std::optional<proto::RewardData>& won) {
        if (PuxmTreasureBoxReward* view = self.Get()) view->OnPicked(won);
    });
}

void PuxmTreasureBoxReward::OnPicked(const std::optional<proto::RewardData>& won) {
    _pickInFlight = false;
    if (won) {
        _rewardedItems.push_back(*won);
        const bool firstMedal = AdvancedPlayerPrefs::GetBool(PrefKeys::GAIN_FIRST_DOCTOR_MEDAL, true);
        // An index of -1 turns into a huge unsigned number here, so the single size check below
        // rejects it too.
        const auto slot = static_cast<std::size_t>(_cachedSelectedIndex);
        if (slot < _item.size() && _item[slot]) _item[slot]->OpenLeagueBoxItem(*won);
        // From now on a tap on this slot takes the already revealed branch instead of sending
        // another request.
        _rewardItemIndexTable[_cachedSelectedIndex] = *won;
        if (IsMedal(*won) && firstMedal) {
            // Cleared before the delayed tip, so a second medal revealed within that second does
            // not start another one. The blocker stays up until the tip opens.
            AdvancedPlayerPrefs::SetBool(PrefKeys::GAIN_FIRST_DOCTOR_MEDAL, false);
            _services->indicator.Show(INDICATOR_TYPE::Blocker);
            StartTask(CoMedalTipAfter(kMedalTipDelay));
        }
    }
    // Runs without a reward too, so the label matches the requests' count after a failed pick.
    if (PlayInfo()) PlayInfo()->TreasureBoxRewardCount.SetValue(PicksLeft());
}

engine::Task PuxmTreasureBoxReward::CoMedalTipAfter(double seconds) {
    co_await engine::WaitForSeconds(seconds);
    ShowMedalGainRootTip();
}

void PuxmTreasureBoxReward::ShowMedalGainRootTip() {
    _services->indicator.Hide();
    _services->openMedalTip();
}

// 2 or more uses "SelectBoxes", 1 uses "SelectBox", and 0 or less hides the label.
void PuxmTreasureBoxReward::UpdateSelectText(std::int32_t count) {
    if (count < 1 || !_services || !_services->selectText) {
        SetTextActive(textSelect, false);
        return;
    }
    if (engine::Text* text = textSelect.Get()) {
        text->text = _services->selectText(count > 1 ? "SelectBoxes" : "SelectBox", count);
        SetTextActive(textSelect, true);
    }
}

// ---- Closing ----

void PuxmTreasureBoxReward::OnClick_Ok() {
    LeagueBoxRequests* requests = Requests();
    if (requests != nullptr && requests->Picks()) {
        // Reports the rewards, closes (OnPicksClosed) and asks for the state.
        requests->ClosePicks();
        return;
    }
    // With no pick open there is no ClosePicks to lead to the closing, so it is done directly.
    OnPicksClosed();
}

void PuxmTreasureBoxReward::OnPicksClosed() {
    _pickInFlight = false;
    if (_services) _services->sounds.Effect(SOUND_COMMON::Click_1);
    // The scene is held by reference and may be gone by now, and the door is optional; closing
    // goes on without either.
    if (PuxmMainScene* scene = _mainScene.Get(); scene != nullptr && _services && _services->refreshLobby) {
        _services->refreshLobby(*scene);
    }
    if (_services) _services->indicator.Show(INDICATOR_TYPE::MINI);
    if (_services) _services->player.RestorePrevLocation();
    gameObject().SetActive(false);
}

}  // namespace tavor
