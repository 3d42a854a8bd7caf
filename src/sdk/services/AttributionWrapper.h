#pragma once
// The attribution service as the login road uses it. No attribution package
// is built into this client, so the wrapper only records that it was
// started and sends nothing.
//
// Threading: main thread only. Process-wide (`Inst`; `ResetForTests` starts afresh).
#include "foundation/Singleton.h"

namespace tavor {

class AttributionWrapper : public Singleton<AttributionWrapper> {
public:

    bool IsInitialized() const { return _initialized; }
    // Starts the service; a second call changes nothing.
    void Init();
    int InitCount() const { return _initCount; }

private:
    bool _initialized = false;
    int _initCount = 0;
};

}  // namespace tavor
