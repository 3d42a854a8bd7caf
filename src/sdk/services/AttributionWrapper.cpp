#include "sdk/services/AttributionWrapper.h"

namespace tavor {

void AttributionWrapper::Init() {
    if (_initialized) return;
    _initialized = true;
    ++_initCount;
}

}  // namespace tavor
