#pragma once
// A sound clip as bundles, built-in resources and the asset source hand it
// out: shared and read-only, alive for as long as anyone holds it.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace tavor {

using AudioClipRef = std::shared_ptr<const engine::AudioClip>;

}  // namespace tavor
