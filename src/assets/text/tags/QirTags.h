#pragma once
// The tag table of message texts: tag groups and numbers, and the decoded
// form of each tag's parameters (all little-endian).
//
//   group 0 (system)  0 Ruby       ParentLength u16, ruby byte count u16,
//                                  ruby UTF-16 bytes
//                     1 Font       Index u16
//                     2 Size       Size u16, a percentage
//                     3 Color      R, G, B, A bytes; or Index u16
//                     4 PageBreak  none
//                     5+           not a tag: the text cannot be shown
//   1 Image           0 Sprite     u16
//   2 Number          0 Count .. 7 Second    Var u16: placeholder {Var}
//   3 String          0 CharacterName, 1 UserName, 2 SNSName  Var u16
//                     3 Lowercase  none
//   4 Skill           0 ConditionValue, 1 RewardValue   none
//   5 Time            0 Date       pattern byte count u16, UTF-16 pattern
//
// A parameter that lies past the end of the parameter bytes reads as 0
// (texts and counts as cut at the end), so a short tag decodes safely.
//
// Threading: plain values.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assets/text/qir/LibqirTypes.h"

namespace tavor::qir {

enum class QirTagGroup : std::uint16_t { Image = 1, Number = 2, String = 3, Skill = 4, Time = 5 };
enum class QirTagImage : std::uint16_t { Sprite = 0 };
enum class QirTagNumber : std::uint16_t {
    Count = 0,
    Percent = 1,
    Score = 2,
    Level = 3,
    Day = 4,
    Hour = 5,
    Minute = 6,
    Second = 7
};
enum class QirTagString : std::uint16_t { CharacterName = 0, UserName = 1, SNSName = 2, Lowercase = 3 };
enum class QirTagSkill : std::uint16_t { ConditionValue = 0, RewardValue = 1 };
enum class QirTagTime : std::uint16_t { Date = 0 };

// The group of the message tool's own tags.
inline constexpr std::uint16_t kSystemTagGroup = 0;
// System tag numbers.
inline constexpr std::uint16_t kRubyTag = 0;
inline constexpr std::uint16_t kFontTag = 1;
inline constexpr std::uint16_t kSizeTag = 2;
inline constexpr std::uint16_t kColorTag = 3;
inline constexpr std::uint16_t kPageBreakTag = 4;
// System tags from here on do not exist.
inline constexpr std::uint16_t kFirstUnknownSystemTag = 5;

struct RubyTagInfo {
    static constexpr std::uint16_t TagGroup = kSystemTagGroup;
    static constexpr std::uint16_t Tag = kRubyTag;
    // Characters of the text the ruby stands over.
    std::uint16_t ParentLength = 0;
    std::u16string Ruby;
    static RubyTagInfo From(std::span<const std::uint8_t> params);
};

struct FontTagInfo {
    static constexpr std::uint16_t TagGroup = kSystemTagGroup;
    static constexpr std::uint16_t Tag = kFontTag;
    std::uint16_t Index = 0;
    static FontTagInfo From(std::span<const std::uint8_t> params);
};

struct SizeTagInfo {
    static constexpr std::uint16_t TagGroup = kSystemTagGroup;
    static constexpr std::uint16_t Tag = kSizeTag;
    // Percent of the text's font size.
    std::uint16_t Size = 100;
    static SizeTagInfo From(std::span<const std::uint8_t> params);
};

struct ColorTagInfo {
    static constexpr std::uint16_t TagGroup = kSystemTagGroup;
    static constexpr std::uint16_t Tag = kColorTag;
    // Set from 4 parameter bytes.
    LQIRColor Color;
    // Set from 2 parameter bytes (a colour of the project's table).
    std::uint16_t Index = 0;
    // The parameters held R, G, B and A.
    bool HasColor = false;
    static ColorTagInfo From(std::span<const std::uint8_t> params);
};

struct PageBreakTagInfo {
    static constexpr std::uint16_t TagGroup = kSystemTagGroup;
    static constexpr std::uint16_t Tag = kPageBreakTag;
};

// Any tag outside group 0, with its raw parameters.
struct CustomTagInfo {
    std::uint16_t TagGroup = 0;
    std::uint16_t Tag = 0;
    std::vector<std::uint8_t> Params;

    bool Is(QirTagGroup group, std::uint16_t tag) const {
        return TagGroup == static_cast<std::uint16_t>(group) && Tag == tag;
    }
};

// Number and string tags: a placeholder number.
template <QirTagGroup G, auto T>
struct VarTagInfo {
    static constexpr std::uint16_t TagGroup = static_cast<std::uint16_t>(G);
    static constexpr std::uint16_t Tag = static_cast<std::uint16_t>(T);
    std::uint16_t Var = 0;
    static VarTagInfo From(const CustomTagInfo& info);
};

using NumberCountTagInfo = VarTagInfo<QirTagGroup::Number, QirTagNumber::Count>;
using NumberPercentTagInfo = VarTagInfo<QirTagGroup::Number, QirTagNumber::Percent>;
using NumberScoreTagInfo = VarTagInfo<QirTagGroup::Number, QirTagNumber::Score>;
using NumberLevelTagInfo = VarTagInfo<QirTagGroup::Number, QirTagNumber::Level>;
using NumberDayTagInfo = VarTagInfo<QirTagGroup::Number, QirTagNumber::Day>;
using NumberHourTagInfo = VarTagInfo<QirTagGroup::Number, QirTagNumber::Hour>;
using NumberMinuteTagInfo = VarTagInfo<QirTagGroup::Number, QirTagNumber::Minute>;
using NumberSecondTagInfo = VarTagInfo<QirTagGroup::Number, QirTagNumber::Second>;
using StringCharacterNameTagInfo = VarTagInfo<QirTagGroup::String, QirTagString::CharacterName>;
using StringUserNameTagInfo = VarTagInfo<QirTagGroup::String, QirTagString::UserName>;
using StringSNSNameTagInfo = VarTagInfo<QirTagGroup::String, QirTagString::SNSName>;

struct TimeDateTagInfo {
    static constexpr std::uint16_t TagGroup = static_cast<std::uint16_t>(QirTagGroup::Time);
    static constexpr std::uint16_t Tag = static_cast<std::uint16_t>(QirTagTime::Date);
    // The date pattern as written in the text.
    std::u16string UTC;
    static TimeDateTagInfo From(const CustomTagInfo& info);
};

// True for the number tags and the name tags that become "{Var}".
bool IsPlaceholderTag(const CustomTagInfo& info);
// The Var of a placeholder tag (u16 at 0).
std::uint16_t PlaceholderVar(const CustomTagInfo& info);

template <QirTagGroup G, auto T>
VarTagInfo<G, T> VarTagInfo<G, T>::From(const CustomTagInfo& info) {
    return {PlaceholderVar(info)};
}

}  // namespace tavor::qir
