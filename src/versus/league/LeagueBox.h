#pragma once
// The league box picture: asset "League_Box{g}" of the bundle "league.box"
// for league grade g (1..9); any other value disables the image. An object
// without an image ignores `SetBox`.
//
// Threading: main thread only (see LeagueImage).
#include <cstdint>
#include <string>

#include "versus/league/LeagueImage.h"

namespace tavor {

enum class ELeagueBox : std::int32_t {
    None = 0,
    League_Box1 = 1,
    League_Box2 = 2,
    League_Box3 = 3,
    League_Box4 = 4,
    League_Box5 = 5,
    League_Box6 = 6,
    League_Box7 = 7,
    League_Box8 = 8,
    League_Box9 = 9,
    Max = 10,
};

class LeagueBox : public LeagueImage {
public:
    static constexpr const char* kBundleName = "league.box";

    LeagueBox() = default;
    LeagueBox(const LeagueBox& other) : LeagueImage(other), targetBox(other.targetBox) {}

    ELeagueBox targetBox = ELeagueBox::None;

    void SetBox(ELeagueBox box);
    void SetBox(std::int32_t grade) { SetBox(static_cast<ELeagueBox>(grade)); }
    // A picture already loaded.
    void SetBox(const engine::Sprite& sprite);

    // "League_Box3"; empty outside 1..9.
    static std::string AssetName(ELeagueBox box);
    // The sprite request of a box; none outside 1..9 or without a loader.
    static SpriteRequest GetLeagueBoxRequest(ELeagueBox box);

protected:
    void Reload() override { SetBox(targetBox); }
};

}  // namespace tavor
