#pragma once
// The newest-wins single-instance component: when one is made, the object of
// the instance held before is destroyed at once and the new one is held.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/Object.h"

namespace tavor {

class ProjectCommon;

struct CommonInst {
    static inline engine::Ref<ProjectCommon> _inst;
};

class ProjectCommon : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace tavor
