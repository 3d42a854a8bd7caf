/*
 * Awake destroys the earlier holder's whole object first and stores itself last, so the slot ends
 * on the newcomer.
 */
#include "ui/debug/ProjectCommon.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tavor {

void ProjectCommon::Awake() {
    if (ProjectCommon* earlier = CommonInst::_inst.Get(); earlier != nullptr && earlier != this) {
        engine::Engine::Instance().DestroyImmediate(&earlier->gameObject());
    }
    CommonInst::_inst = this;
}

}  // namespace tavor
