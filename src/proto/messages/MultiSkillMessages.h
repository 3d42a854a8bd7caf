#pragma once
// The versus skill, attack and new-line signals as the client reads and
// writes them: the skill activation's presentation time, the layout of new
// lines (one line per board width of entries) and the full attack gauge.
//
// Plain functions without state.
#include <cstdint>
#include <optional>

#include "Multi.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The presentation time sent with an activation: the character's skill-shot
// delay (none: 0), plus the shot's flight twice, added in single precision
// in that order.
inline constexpr float kSkillShotFlight = 0.35f;
float SkillMotionTime(std::optional<float> skillShotDelay);

// The activation of a character slot's skill.
proto::SkillActiveSigC SkillActiveRequest(std::int32_t characterSlot, std::optional<float> skillShotDelay);

// The number of whole lines in `cells` entries on a board `width` wide
// (none for a width of 0 or less).
std::int32_t NewLineCount(std::int32_t cells, std::int32_t width);

// Entry k of a new-line list: its line (0 enters the last row) and column.
struct NewLineCell {
    std::int32_t line = 0;
    std::int32_t column = 0;
};
// None for a negative index or a width of 0 or less.
std::optional<NewLineCell> NewLineCellOf(std::int32_t index, std::int32_t width);

// A regeneration whose first entry is a wall shows no line effects; an
// empty list is not one.
bool IsWallRegeneration(const google::protobuf::RepeatedPtrField<proto::BlockInfo>& newLines);

// The attack gauge is full when points / maximum (single precision) reaches
// 1; a maximum of 0 or less is never full.
bool IsAttackGaugeFull(std::int32_t attackPoint, std::int32_t maxAttackPoint);

// The acknowledgement of a handled skill signal: the first row's reward
// type; none for a signal without rows.
std::optional<proto::MultiGameSkillUsedSigC> SkillUsedAck(
    const google::protobuf::RepeatedPtrField<proto::SkillBaseData>& rows);

}  // namespace tavor
