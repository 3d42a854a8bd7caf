/*
 * Fills one recycled row of the world list from a shared row record and handles its two buttons.
 * SetData stores the record first, because the private setters read it, then fills the chapter
 * slots, reward box, title, picture, colours and badge. The world button forwards to the bottom
 * chapter slot; the reward box opens the star popup or claims the reward, depending on whether the
 * hidden stage is cleared. A granted claim is written to the record and to the player's info, so a
 * later redraw of the same record shows the box as received.
 */
#include "world/lobby/WorldListSlotView.h"

#include <algorithm>

#include "app/play/SingleGameInfo.h"
#include "assets/text/TextService.h"
#include "engine/Engine.h"
#include "world/lobby/NaviWorldList.h"

namespace tavor {

namespace {

// World badges: type 100000 + world number.
constexpr std::int32_t kWorldBadgeBase = 100000;

// A rich text of the lobby's messages.
std::string LobbyText(std::string_view label, int fontSize) {
    // Without a text service the label itself is returned, so the title of world 3 reads
    // "Navi_World 3".
    auto texts = TextService();
    return texts ? texts->GetRichText("Scene_Lobby", label, fontSize) : std::string(label);
}

// The world's hidden stage: the first of the player's hidden stages on a
// map of that world.
SingleGameInfo::StagePtr HiddenStageOf(const SingleGameInfo& single, std::int32_t world) {
    // Entries without a stage or a map are skipped. A world with no hidden stage gives null, which
    // the caller has to allow for.
    for (const auto& [mainIndex, stage] : single.hiddenStageInfo) {
        if (stage && stage->mapInfo && stage->mapInfo->worldIndex == world) return stage;
    }
    return nullptr;
}

}  // namespace

// ---- Hidden box ----

std::string_view WorldListHiddenBoxController::ClipOf(State state) {
    // NotCleared leaves the switch and shares the idle clip with any value outside the enum.
    switch (state) {
        case State::Receivable: return "EF_Box_HiddenStage_Navi_Active";
        case State::Received: return "EF_Box_HiddenStage_Navi_Checked";
        case State::NotCleared: break;
    }
    return "EF_Box_HiddenStage_Navi_Idle";
}

void WorldListHiddenBoxController::OnCopied(const engine::CopyMap& map) {
    animationComp = Remap(map, animationComp);
    rewardBubble = Remap(map, rewardBubble);
    rewardButton = Remap(map, rewardButton);
}

void WorldListHiddenBoxController::Show(bool value) { SetObjectActive(&gameObject(), value); }

void WorldListHiddenBoxController::SetData(const WorldListScrollerData& data) {
    // A locked chapter does not count even when it carries the hidden stage, so the box stays
    // hidden until that chapter is unlocked.
    const bool carries = std::any_of(data.chapters.begin(), data.chapters.end(), [](const auto& chapter) {
        return chapter.unlock && chapter.isIncludeHiddenStage;
    });
    Show(data.unlock && carries);
    // A hidden box keeps its old state, clip and bubble; they are set again when a later row shows
    // it.
    if (!data.unlock || !carries) return;
    // The clear is tested first: an uncleared stage is NotCleared even if the reward flag is set,
    // and a cleared one is Receivable until the flag is set.
    _state = !data.hiddenStageCleared                ? State::NotCleared
             : data.receivedHiddenStageReward ? State::Received
                                              : State::Receivable;
    if (animationComp) {
        const std::string clip(ClipOf(_state));
        animationComp->SetClip(engine::AnimationClip{clip, 1.0, _state != State::Received});
        animationComp->Play(clip);
    }
    if (rewardBubble) {
        rewardBubble->Show(_state == State::NotCleared);
        if (_state == State::NotCleared) rewardBubble->SetRewardCharacterImage(data.hiddenStageRewardCharacter);
    }
    // Before the clear a click opens the star popup and after it a click claims, so just the
    // received state disables the button. Setting it both ways matters because the view's previous
    // row may have left it disabled.
    if (rewardButton) rewardButton->interactable = _state != State::Received;
}

// ---- Badge ----

void WorldListBadge::OnCopied(const engine::CopyMap& map) {
    back = Remap(map, back);
    badgeIcon = Remap(map, badgeIcon);
}

void WorldListBadge::Show(bool value) { SetObjectActive(&gameObject(), value); }

void WorldListBadge::SetData(const proto::UserBadgeData& badgeData) {
    if (!badgeIcon) return;
    if (setIcon) setIcon(*badgeIcon, badgeData);
    const int grade = static_cast<int>(badgeData.badgegradetype());
    // Grade 1 takes entry 0. With three pictures, grade 0 or grade 4 leaves the current back
    // sprite in place.
    if (grade > 0 && back && static_cast<int>(backImages.size()) >= grade) back->sprite = backImages[grade - 1];
}

// ---- Row ----

void WorldListSlotView::SetServices(Services services) {
    // Services holds references and so cannot be assigned; emplace builds a new value in place of
    // the old one.
    _services.emplace(std::move(services));
    // The chapter services go to the slots present at this moment, so chapterSlots has to be
    // filled before this call.
    for (ChapterListSlotView* slot : chapterSlots) {
        if (slot) slot->SetServices(_services->chapter);
    }
}

void WorldListSlotView::OnCopied(const engine::CopyMap& map) {
    worldIndex = Remap(map, worldIndex);
    hiddenBox = Remap(map, hiddenBox);
    imgWorld = Remap(map, imgWorld);
    worldButton = Remap(map, worldButton);
    back = Remap(map, back);
    divide = Remap(map, divide);
    badge = Remap(map, badge);
    // Taken by reference so that the remapped pointer is stored back into the vector.
    for (ChapterListSlotView*& slot : chapterSlots) slot = Remap(map, slot);
}

void WorldListSlotView::Start() {
    if (worldButton) {
        // Subscribed once in Start; the slot is looked up at click time, so a recycled view leads
        // to the chapter it shows now.
        worldButton->onClick
            .Subscribe([this] {
                if (!chapterSlots.empty() && chapterSlots.back()) chapterSlots.back()->GoToChapter();
            })
            .AddTo(lifetime());
    }
    if (hiddenBox && hiddenBox->BoxButton()) {
        hiddenBox->BoxButton()->onClick.Subscribe([this] { OnClickHiddenRewardBox(); }).AddTo(lifetime());
    }
}

void WorldListSlotView::SetData(std::shared_ptr<WorldListScrollerData> row) {
    data = std::move(row);
    // A null row is still stored: the view keeps its old look, but a click on the reward box then
    // does nothing.
    if (!data) return;
    SetChapterSlots();
    if (hiddenBox) hiddenBox->SetData(*data);
    SetTitle();
    SetPicture();
    SetColors();
    SetBadge();
}

void WorldListSlotView::SetChapterSlots() {
    engine::Color font;
    engine::Color stageNumber;
    SettingFontColor(font, stageNumber);
    const int n = static_cast<int>(chapterSlots.size());
    const int m = static_cast<int>(data->chapters.size());
    // Highest first: the lowest n chapters are the last n of the list, the
    // lowest one in the bottom slot.
    int next = std::max(0, m - n);
    // With 5 slots and 3 chapters, next starts at 0, slots 0 and 1 get no chapter and slots 2 to 4
    // take entries 0 to 2. With 7 chapters, next starts at 2 and the two highest chapters are left
    // out.
    for (int j = 0; j < n; ++j) {
        ChapterListSlotView* slot = chapterSlots[j];
        const int fromBottom = n - j;
        std::optional<ChapterListSlotView::ChapterData> chapter;
        // next advances even when the slot pointer is null, so a missing slot drops its own
        // chapter without shifting the others.
        if (fromBottom <= m && next < m) chapter = data->chapters[next++];
        if (slot) slot->SetData(chapter, fromBottom, font, stageNumber);
    }
}

void WorldListSlotView::SettingFontColor(engine::Color& font, engine::Color& stageNumber) const {
    if (!data->unlock) {
        font = fontColor_locked;
        stageNumber = fontColor_StageNumber_locked;
        return;
    }
    const int w = data->worldIndex;
    const auto pick = [w](const std::vector<engine::Color>& list) {
        // A world past the end of the list gets black here, unlike the picture and the background
        // colours, which fall back to the last entry.
        return w >= 1 && static_cast<int>(list.size()) >= w ? list[w - 1] : engine::Color::black();
    };
    font = pick(fontColors);
    stageNumber = pick(fontColors_StageNumber);
}

void WorldListSlotView::SetTitle() {
    if (!worldIndex) return;
    worldIndex->text = LobbyText("Navi_World", worldIndex->fontSize) + " " + std::to_string(data->worldIndex);
}

void WorldListSlotView::SetPicture() {
    if (!imgWorld) return;
    if (!data->unlock) {
        imgWorld->sprite = worldImage_locked;
        return;
    }
    const int w = data->worldIndex;
    if (w < 1 || worldImages.empty()) return;
    // Worlds beyond the list reuse the last picture: with 4 pictures, world 6 gives min(6, 4) - 1
    // = 3.
    const engine::Sprite& picture = worldImages[std::min<std::size_t>(w, worldImages.size()) - 1];
    if (picture) imgWorld->sprite = picture;
}

void WorldListSlotView::SetColors() {
    const int w = data->worldIndex;
    const auto apply = [&](engine::Image* image, const std::vector<engine::Color>& list, engine::Color locked) {
        if (!image) return;
        if (!data->unlock) {
            image->color = locked;
        } else if (w >= 1 && !list.empty()) {
            // The check for w >= 1 has to come first: a 0 would wrap around in the unsigned
            // subtraction and index far outside the list.
            image->color = list[std::min<std::size_t>(w, list.size()) - 1];
        }
    };
    apply(back, backColors, backColor_locked);
    apply(divide, divideColors, divideColor_locked);
}

void WorldListSlotView::SetBadge() {
    if (!badge) return;
    // World 3 asks for badge type 100003. A locked world, absent services or an absent lookup
    // leave this empty, which hides a badge left over from the view's previous row.
    std::optional<proto::UserBadgeData> owned;
    if (data->unlock && _services && _services->badgeOf) {
        owned = _services->badgeOf(kWorldBadgeBase + data->worldIndex);
    }
    badge->Show(owned.has_value());
    if (owned) badge->SetData(*owned);
}

ChapterListSlotView* WorldListSlotView::SlotOfChapter(std::int32_t chapterNumber) const {
    for (ChapterListSlotView* slot : chapterSlots) {
        if (slot && slot->GetChapterNumber() == chapterNumber) return slot;
    }
    return nullptr;
}

void WorldListSlotView::OnClickHiddenRewardBox() {
    if (!data || !_services || !_services->singleGameInfo) return;
    SingleGameInfo& single = *_services->singleGameInfo;
    const std::int32_t world = data->worldIndex;
    if (!data->hiddenStageCleared) {
        if (!_services->openStarSpecialStage) return;
        engine::Button* button = hiddenBox ? hiddenBox->BoxButton() : nullptr;
        // Off while the popup is open, so a second tap cannot open another one; the close callback
        // turns it on again.
        if (button) button->interactable = false;
        const SingleGameInfo::StagePtr hidden = HiddenStageOf(single, world);
        // The callback holds a Ref and tests it, because the button may be gone by the time the
        // popup closes.
        const engine::Ref<engine::Button> buttonRef(button);
        _services->openStarSpecialStage(single.GetStarCount(world, false), single.GetMaxStarCount(world, false),
                                        hidden ? hidden->mapInfo : nullptr, [buttonRef] {
                                            if (engine::Button* b = buttonRef.Get()) b->interactable = true;
                                        });
        return;
    }
    if (!_services->sendHiddenStageReward) return;
    // The answer may come after this view was recycled for another world:
    // it marks the row it was asked for and refreshes only a view still
    // showing that row.
    const std::shared_ptr<WorldListScrollerData> row = data;
    const engine::Ref<WorldListSlotView> self(this);
    _services->sendHiddenStageReward(world, [self, row, world](std::optional<proto::HiddenStageRewardRes> reply) {
        WorldListSlotView* view = self.Get();
        if (!view || !view->_services) return;
        const Services& s = *view->_services;
        // No reply counts as INVALID_RESPONSE, so both kinds of failure end in the error box and
        // the row stays claimable.
        const proto::ErrorCode error = reply ? reply->error() : proto::INVALID_RESPONSE;
        if (error != proto::NONE) {
            s.boxes.OpenErrorBox(Error(error));
            return;
        }
        // The reply holds a value from here on, since an empty one has taken the error path above.
        if (s.applyRewardItems) s.applyRewardItems(reply->rewardlist());
        // Marked even if the view has moved on to another world, so scrolling back to this row
        // draws the box as received.
        row->receivedHiddenStageReward = true;
        if (s.singleGameInfo) {
            // The player's info outlives the row records, which are rebuilt at every opening, so
            // the claim has to be noted there too.
            auto& worlds = s.singleGameInfo->worldInfo;
            if (const auto it = worlds.find(world); it != worlds.end()) it->second.set_hiddenstagereward(true);
        }
        NaviWorldList* panel = engine::FindObjectOfType<NaviWorldList>();
        // Without an open world list the box opening, the redraw and the badge refresh are
        // skipped; the rewards and both flags are already applied.
        if (!panel) return;
        panel->RewardBoxOpen(*reply, world);
        if (view->data == row && view->hiddenBox) view->hiddenBox->SetData(*row);
        s.badges.Refresh(proto::NOTIFICATION_TYPE_NAVIGATION);
    });
}

}  // namespace tavor
