#pragma once
// The string key the sound tables hold for an audio clip key.
#include <string>

#include "assets/sound/AudioClipTable.h"

namespace tavor::test {

template <class E>
std::string ClipKey(E key) {
    return AudioClipTable::ConvertAudioClipKeyToGeneralizedStringKey(key);
}

}  // namespace tavor::test
