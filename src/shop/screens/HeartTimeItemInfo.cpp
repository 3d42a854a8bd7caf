/*
 * Turns a number of seconds into minutes or hours text and picks the font size by the same
 * one-hour limit, so text and size switch together.
 */
#include "shop/screens/HeartTimeItemInfo.h"

#include "foundation/values/TextFormat.h"

namespace tavor {

namespace {

constexpr std::int64_t kHour = 3600;

}  // namespace

void HeartTimeItemInfo::OnCopied(const engine::CopyMap& map) {
    HeartTimeDisplay::OnCopied(map);
    txtTime = Remap(map, txtTime);
}

std::string HeartTimeItemInfo::GetHeartTime(std::int64_t seconds) {
    // Division drops the remainder: 59 seconds read "0 min", 3599 read "59 min".
    if (seconds < kHour) return FormatText("{0} min", seconds / 60);
    return FormatText("{0} h", seconds / kHour);
}

int HeartTimeItemInfo::GetHeartTimeFontSize(std::int64_t seconds) {
    return seconds < kHour ? kMinuteFontSize : kHourFontSize;
}

void HeartTimeItemInfo::SetHeartTime(std::int32_t seconds, float alpha) {
    if (!txtTime) return;
    txtTime->text = GetHeartTime(seconds);
    txtTime->fontSize = GetHeartTimeFontSize(seconds);
    txtTime->color.a = alpha;
}

}  // namespace tavor
