#pragma once
// The player's marker in a 3D world: sits on the node of the current stage,
// keeping its own local offset from the node.
//
// Threading: main thread only.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace tavor {

class WorldStageBase;

class WorldMyThumbnail : public engine::Component {
public:
    void SetOn(WorldStageBase* stage);
    void SetOff();

    WorldStageBase* Stage() const { return _stage.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<engine::Transform> _transform;
    engine::Ref<WorldStageBase> _stage;
};

}  // namespace tavor
