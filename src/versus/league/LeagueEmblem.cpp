/*
 * Derives an emblem's asset and bundle names and starts the load through the base class, or
 * disables the image when the value has no name.
 */
#include "versus/league/LeagueEmblem.h"

#include <algorithm>
#include <cctype>

namespace tavor {
namespace {

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string EmblemMemberName(EEmblem emblem) {
    const auto value = static_cast<std::int32_t>(emblem);
    if (value >= 1 && value <= 9) return "League_Mark" + std::to_string(value);
    if (emblem == EEmblem::League_Question) return "League_Question";
    return {};
}

// "League/Mark" becomes "league.mark".
std::string LeagueEmblem::BundleName(std::string_view bundlePath) {
    std::string name(bundlePath);
    std::replace(name.begin(), name.end(), '/', '.');
    return Lower(std::move(name));
}

std::string LeagueEmblem::AssetName(EEmblem emblem) { return Lower(EmblemMemberName(emblem)); }

void LeagueEmblem::SetEmblem(EEmblem emblem) {
    // Stored first, so Reload repeats the latest request.
    targetEmblem = emblem;
    const std::string asset = AssetName(emblem);
    if (asset.empty()) {
        DisableImage();
        return;
    }
    LoadInto(RequestSprite(asset, BundleName(bundlePath)));
}

}  // namespace tavor
