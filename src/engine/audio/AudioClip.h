#pragma once
// A sound as the engine sees it without a sound device: a name and a length.
// Shared between sources (std::shared_ptr<const AudioClip>) like an asset.
//
// Plain value; no threading concerns.
#include <string>

namespace tavor::engine {

struct AudioClip {
    std::string name{};
    double length = 0.0;  // seconds

    bool operator==(const AudioClip&) const = default;
};

}  // namespace tavor::engine
