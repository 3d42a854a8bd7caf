#pragma once
// One character's skill info: the text asset "characterskillinfo_{member}"
// of the character's bundle "character.{member}" ({member} is the lower-case
// member name of its `CharacterCode`, "dr01"). It names the character's
// skill codes and, for a target skill, three tiers of block types and
// statuses to aim at, best tier first.
//
// The text is one JSON object; every key is optional:
//   {"character": "Dr01", "stageRewardType": "ARemoveLineWidth",
//    "multiRewardType": "MRemoveLineWidth", "skillType": "Target",
//    "targetPriority": {"firstTypes": [{"0": "Virus"}, {"1": "GimmickBrick"}],
//                       "firstStatuses": [{"0": "Ice"}], ...}}
// Plain values are member names (or a decimal number in a string).
// "targetPriority" is read only for skillType Target; element j of each of
// its arrays is an object whose member "j" holds the name.
//
// Read failures: no text, text that is not JSON, or a layout other than the
// above (a list element that is not an indexed object, a plain value that
// is not a string) give no info. A name that is no member of its enum is
// logged and leaves the default (plain keys) or is skipped (lists).
//
// Threading: main thread only (the asset-bundle loader). Nothing is cached:
// every GetFunctionInfo loads the asset again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

struct PuxSkillFunctionInfo {
    static constexpr const char* CHARACTER_SKILL_INFO_ASSETNAME = "characterskillinfo_{0}";
    static constexpr const char* CHARACTER_SKILL_INFO_BUNDLENAME = "character.{0}";

    enum class SkillType : std::int32_t { None = 0, Line = 1, Target = 2 };

    // The JSON keys are these members' names.
    enum class DataKey : std::int32_t {
        character = 0,
        stageRewardType = 1,
        multiRewardType = 2,
        skillType = 3,
        targetPriority = 4,
        firstTypes = 5,
        firstStatuses = 6,
        secondTypes = 7,
        secondStatuses = 8,
        lastTypes = 9,
        lastStatuses = 10,
    };

    struct TargetPriority {
        std::vector<proto::BlockType> firstTypes;
        std::vector<proto::BlockStatus> firstStatuses;
        std::vector<proto::BlockType> secondTypes;
        std::vector<proto::BlockStatus> secondStatuses;
        std::vector<proto::BlockType> lastTypes;
        std::vector<proto::BlockStatus> lastStatuses;
    };

    proto::CharacterCode character = proto::CHARACTER_CODE_NONE;
    proto::RewardType stageRewardType = proto::REWARD_TYPE_NONE;
    proto::RewardType multiRewardType = proto::REWARD_TYPE_NONE;
    SkillType skillType = SkillType::None;
    // Only for skillType Target.
    std::optional<TargetPriority> targetPriority;

    // "characterskillinfo_dr01", "character.dr01".
    static std::string AssetName(proto::CharacterCode characterCode);
    static std::string BundleName(proto::CharacterCode characterCode);
    static const char* KeyName(DataKey key);

    // The character's info from its bundle, loaded at once when
    // IsAssetbundleLoading; none without loading, without the bundle or the
    // asset, or when the text does not read (above). A bundle that is
    // neither built in nor cached is not asked for, so a missing skill info
    // never reaches the player as a bundle error.
    static std::shared_ptr<const PuxSkillFunctionInfo> GetFunctionInfo(proto::CharacterCode characterCode,
                                                                       bool IsAssetbundleLoading);
    // The info of a skill-info text; none when it does not read.
    static std::shared_ptr<const PuxSkillFunctionInfo> Parse(std::string_view text);

    // For logs: "character: Dr01, stageRewardType: ..., skillType: Target,
    // targetPriority: firstTypes: Virus, ...".
    std::string ToString() const;
};

}  // namespace tavor
