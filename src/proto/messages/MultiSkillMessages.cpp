/*
 * Computes the values that versus skill, attack and new-line signals carry or are read by, and
 * builds the activation and acknowledgement messages. The activation takes its motion time from
 * the delay calculation; the other functions stand alone.
 */
#include "proto/messages/MultiSkillMessages.h"

namespace tavor {

float SkillMotionTime(std::optional<float> skillShotDelay) {
    float time = skillShotDelay.value_or(0.0f);
    // Two separate additions, since single-precision rounding after each step can differ from
    // adding a doubled flight once.
    time += kSkillShotFlight;
    time += kSkillShotFlight;
    return time;
}

proto::SkillActiveSigC SkillActiveRequest(std::int32_t characterSlot, std::optional<float> skillShotDelay) {
    proto::SkillActiveSigC request;
    request.set_characterslot(characterSlot);
    request.set_skillmotiontime(SkillMotionTime(skillShotDelay));
    return request;
}

std::int32_t NewLineCount(std::int32_t cells, std::int32_t width) {
    // 20 cells at width 7 give 2 lines; the 6 left over are not counted.
    if (width <= 0 || cells <= 0) return 0;
    return cells / width;
}

std::optional<NewLineCell> NewLineCellOf(std::int32_t index, std::int32_t width) {
    if (index < 0 || width <= 0) return std::nullopt;
    return NewLineCell{index / width, index % width};
}

bool IsWallRegeneration(const google::protobuf::RepeatedPtrField<proto::BlockInfo>& newLines) {
    return !newLines.empty() && newLines.Get(0).blocktype() == proto::BLOCK_TYPE_GIMMICK_WALL;
}

bool IsAttackGaugeFull(std::int32_t attackPoint, std::int32_t maxAttackPoint) {
    if (maxAttackPoint <= 0) return false;
    return static_cast<float>(attackPoint) / static_cast<float>(maxAttackPoint) >= 1.0f;
}

std::optional<proto::MultiGameSkillUsedSigC> SkillUsedAck(
    const google::protobuf::RepeatedPtrField<proto::SkillBaseData>& rows) {
    if (rows.empty()) return std::nullopt;
    proto::MultiGameSkillUsedSigC ack;
    ack.set_rewardtype(static_cast<proto::RewardType>(rows.Get(0).rewardtype()));
    return ack;
}

}  // namespace tavor
