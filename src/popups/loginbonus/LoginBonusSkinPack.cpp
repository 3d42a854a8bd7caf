/*
 * Draws one login-bonus skin from an event and its context. SetData stores both pointers, writes
 * the title and period, works out the reset notice, deals the days out to the stamp views and
 * draws the countdown. UpdateTimer can then run repeatedly on the stored context, and
 * GetRewardStamp moves the stamps on after a receipt. Neither record is owned here, so Rebind must
 * replace the pointers before they go stale.
 */
#include "popups/loginbonus/LoginBonusSkinPack.h"

#include <algorithm>
#include <cstdio>

#include "assets/sound/SoundKeys.h"
#include "assets/text/TextService.h"
#include "foundation/values/TextFormat.h"
#include "platform/device/DeviceInfo.h"
#include "proto/rules/GameRuleConstants.h"

namespace tavor {

// The references in _pack are remapped too, so a copy made after SetData drives its own stamp
// views.
void LoginBonusSkinPack::OnCopied(const engine::CopyMap& map) {
    transDays_7 = Remap(map, transDays_7);
    transDays_14 = Remap(map, transDays_14);
    titleText = Remap(map, titleText);
    eventPeriodText = Remap(map, eventPeriodText);
    informationText = Remap(map, informationText);
    RemapAll(map, _pack);
}

// Prefers the clock service, so the period and the reset hour follow the same offset as that
// clock; the device is asked only without services.
std::chrono::seconds LoginBonusSkinPack::LocalOffset() const {
    if (_services) return _services->clock.LocalUtcOffset();
    return std::chrono::seconds(platform::DeviceInfo().LocalOffsetSeconds());
}

// The target's font size goes to the rich-text lookup; it is 0 without a target.
std::string LoginBonusSkinPack::Text(const std::string& label, const engine::Text* target) const {
    auto texts = TextService();
    const int size = target ? target->fontSize : 0;
    return texts ? texts->GetRichText(kMessageFile, label, size) : label;
}

std::string LoginBonusSkinPack::FormatLocalTime(ServerTime utc, std::chrono::seconds localUtcOffset) {
    // Shifting before splitting lets the date roll over: 15:30 UTC with an offset of 32400 seconds
    // reads 00:30 on the next day. Flooring drops the seconds.
    const auto local = std::chrono::floor<std::chrono::minutes>(utc + localUtcOffset);
    const auto day = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss time(local - day);
    char out[40];
    std::snprintf(out, sizeof out, "%04d/%02u/%02u %02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
    return out;
}

LoginBonusSkinPack::ResetClock LoginBonusSkinPack::ResetClockOf(int localHour, bool twelveHour, ESkinType skin) {
    const bool normal = skin == ESkinType::Normal;
    if (!twelveHour) {
        // On a 24-hour clock hour 9 reads "09" and the label has no AM or PM ending.
        return {FormatText("{0:D2}", localHour), normal ? "LoginBonus_Notice_Desc" : "LoginBonus_Notice_Desc_Seasonal"};
    }
    // Midnight is 12 AM and noon 12 PM on a 12-hour clock.
    const bool pm = localHour >= 12;
    // Hour 0 gives "12" with _AM, hour 12 gives "12" with _PM, and hour 15 gives "3" with _PM.
    const int shown = localHour % 12 == 0 ? 12 : localHour % 12;
    std::string label = normal ? "LoginBonus_Notice_Desc" : "LoginBonus_Notice_Desc_Seasonal";
    label += pm ? "_PM" : "_AM";
    return {std::to_string(shown), std::move(label)};
}

void LoginBonusSkinPack::SetData(PuxEventLoginBonusContext* context, const PuxEvent* event) {
    if (!context) return;
    _cachedContext = context;
    // An event of another type, or null, becomes null here; the context is kept, but texts and
    // stamps stay as they were.
    _cachedData = dynamic_cast<const PuxEventLoginBonus*>(event);
    if (!_cachedData) return;
    if (engine::Text* period = eventPeriodText.Get()) {
        const std::chrono::seconds offset = LocalOffset();
        period->text = FormatText("{0} ~ {1}", FormatLocalTime(_cachedData->OriginalStartTime(), offset),
                                  FormatLocalTime(_cachedData->OriginalEndTime(), offset));
    }
    if (engine::Text* title = titleText.Get()) title->text = Text(_cachedData->TitleText, title);
    // Must run before UpdateTimer, which formats the information text from the label and reset
    // clock set here.
    SetLoginBonusTime();
    SetRewardItems();
    UpdateTimer();
}

// Swaps the pointers only; nothing is redrawn until a later call reads them.
void LoginBonusSkinPack::Rebind(PuxEventLoginBonusContext* context, const PuxEventLoginBonus* event) {
    _cachedContext = context;
    _cachedData = event;
}

void LoginBonusSkinPack::SetLoginBonusTime() {
    const std::int32_t base = _services && _services->countResetBaseTime ? _services->countResetBaseTime().value_or(0) : 0;
    const int hour = DailyResetLocalHour(base, LocalOffset());
    // Both conditions must hold for the 12-hour clock; without services both are false and the
    // 24-hour form is used.
    const bool america = _services && _services->account.EulaRegion() == EulaRegionType::America;
    const bool english = _services && _services->account.Language() == "en-US";
    ResetClock clock = ResetClockOf(hour, america && english, skinType);
    _resetClock = std::move(clock.clock);
    _eventInformationTextKey = std::move(clock.label);
}

void LoginBonusSkinPack::SetRewardItems() {
    if (!_cachedContext || !_cachedData) return;
    const auto& days = _cachedData->RewardInfos();
    // Any day count other than 7 takes the 14-day layout.
    const bool week = days.size() == static_cast<std::size_t>(EVENT_DAYS_7);
    SetObjectActive(transDays_7, week);
    SetObjectActive(transDays_14, !week);
    _pack.clear();
    if (engine::GameObject* layout = (week ? transDays_7 : transDays_14).Get()) {
        for (LoginBonusStampView* view : layout->GetComponentsInChildren<LoginBonusStampView>(true))
            _pack.emplace_back(view);
    }
    // Days are matched to views by position, so the views are put in stampIndex order first; views
    // with equal indexes keep the order they were found in.
    std::stable_sort(_pack.begin(), _pack.end(), [](const auto& a, const auto& b) {
        return a->stampIndex < b->stampIndex;
    });
    const int current = _cachedContext->GetCurrentIndex();
    // Stops at the shorter of the two lists, leaving surplus views untouched. With a current index
    // of 3, stamps 0 to 2 are checked and the rest are normal.
    for (std::size_t i = 0; i < days.size() && i < _pack.size(); ++i) {
        LoginBonusStampView* view = _pack[i].Get();
        if (!view) continue;
        const auto state = static_cast<int>(i) >= current ? LoginBonusStampView::EState::Normal
                                                          : LoginBonusStampView::EState::Checked;
        view->SetData(state, days[i]);
    }
}

void LoginBonusSkinPack::UpdateTimer() {
    _hour = _minutes = _seconds = 0;
    std::optional<Ticks> left;
    if (_cachedContext) left = _cachedContext->RemainTime(_services ? _services->clock.ServerNow() : std::nullopt);
    // After the last stamp, or with no remaining time known, the figures stay at zero.
    if (left && !_bGainLastLoginBonus) {
        // Whole hours, so that a wait past a day does not wrap to a few seconds.
        const auto total = std::chrono::floor<std::chrono::seconds>(*left).count();
        // For 90061 seconds this gives 25 hours, 1 minute and 1 second. A time already past is
        // held at 0 in each figure.
        _hour = static_cast<int>(std::max<std::int64_t>(0, total / 3600));
        _minutes = static_cast<int>(std::max<std::int64_t>(0, total / 60 % 60));
        _seconds = static_cast<int>(std::max<std::int64_t>(0, total % 60));
    }
    if (engine::Text* info = informationText.Get()) {
        // The label's placeholders 0 to 2 take hours, minutes and seconds, and 3 takes the reset
        // clock.
        info->text = FormatText(Text(_eventInformationTextKey, info), FormatText("{0:D2}", _hour),
                                FormatText("{0:D2}", _minutes), FormatText("{0:D2}", _seconds), _resetClock);
    }
}

void LoginBonusSkinPack::GetRewardStamp(int currentStampIndex, int newStampIndex, std::int32_t secondsToNext) {
    (void)secondsToNext;
    if (_services) {
        _services->sounds.Effect(skinType == ESkinType::Christmas ? SOUND_LOBBY::SFX_LoginBonus_Check02
                                                                  : SOUND_LOBBY::SFX_LoginBonus_Check01);
    }
    // With 7 views, current 2 and new 3, stamps 0 and 1 are checked, 2 plays its animation and 3
    // is marked as next. Indexes outside the pack are skipped.
    const int count = static_cast<int>(_pack.size());
    for (int i = 0; i < currentStampIndex && i < count; ++i) {
        if (LoginBonusStampView* view = _pack[static_cast<std::size_t>(i)].Get())
            view->SetState(LoginBonusStampView::EState::Checked);
    }
    if (currentStampIndex >= 0 && currentStampIndex < count) {
        if (LoginBonusStampView* view = _pack[static_cast<std::size_t>(currentStampIndex)].Get())
            view->PlayAnim(LoginBonusStampView::EAnim::GetTodayReward);
    }
    if (newStampIndex >= 0 && newStampIndex < count) {
        if (LoginBonusStampView* view = _pack[static_cast<std::size_t>(newStampIndex)].Get()) view->ShowNextReward();
    }
    // With 7 views a new index of 7 means no stamp is left, which makes UpdateTimer show zeros
    // from its next run.
    _bGainLastLoginBonus = newStampIndex >= count;
}

}  // namespace tavor
