#pragma once
// The league emblem: the picture of a league grade (1..9) or the question
// mark (10), asset "{member name in lower case}" of the bundle named by
// `bundlePath` with "/" turned into "." in lower case. Any other value
// disables the image.
//
// Threading: main thread only (see LeagueImage).
#include <cstdint>
#include <string>
#include <string_view>

#include "versus/league/LeagueImage.h"

namespace tavor {

enum class EEmblem : std::int32_t {
    None = 0,
    League_Mark1 = 1,
    League_Mark2 = 2,
    League_Mark3 = 3,
    League_Mark4 = 4,
    League_Mark5 = 5,
    League_Mark6 = 6,
    League_Mark7 = 7,
    League_Mark8 = 8,
    League_Mark9 = 9,
    League_Question = 10,
    Max = 11,
};

// "League_Mark3", "League_Question"; empty outside 1..10.
std::string EmblemMemberName(EEmblem emblem);

class LeagueEmblem : public LeagueImage {
public:
    static constexpr const char* kDefaultBundlePath = "League/Mark";

    LeagueEmblem() = default;
    LeagueEmblem(const LeagueEmblem& other)
        : LeagueImage(other), bundlePath(other.bundlePath), targetEmblem(other.targetEmblem) {}

    std::string bundlePath = kDefaultBundlePath;
    EEmblem targetEmblem = EEmblem::None;

    void SetEmblem(EEmblem emblem);
    void SetEmblem(std::int32_t grade) { SetEmblem(static_cast<EEmblem>(grade)); }

    // The bundle and asset names the emblem loads from.
    static std::string BundleName(std::string_view bundlePath);
    static std::string AssetName(EEmblem emblem);

protected:
    void Reload() override { SetEmblem(targetEmblem); }
};

}  // namespace tavor
