#pragma once
// The root's persistent scene object (kept across scene changes), and the
// empty scene's component.
//
// `GlobalObject` carries the loading indicator's template, the pool of 3D
// character models and, once per frame, the back key: on Android and Windows
// a back key (or Escape) going down goes to the system manager when it can
// go back, else to the popup stack, else to the scene flow, which hands it to
// the current scene.
//
// Main thread only.
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/app/Application.h"
#include "engine/tasks/Task.h"

namespace tavor {

// The pool of 3D character models as the root uses it.
class CharacterPool {
public:
    virtual ~CharacterPool() = default;
    // The pool's own initialisation, run to its end.
    virtual engine::Task Init() = 0;
    // Every model back to the pool / those that belong to `scene`.
    virtual void ReturnObject() = 0;
    virtual void ReturnObject(const engine::Scene& scene) = 0;
    // Destroys the pool's models and empties it.
    virtual void ReleaseCharacters() = 0;
};

class GlobalObject final : public engine::Component {
public:
    // The template the loading indicator is made from (an object of the
    // template store).
    engine::Ref<engine::GameObject> indicator;
    // Nothing in the game uses it.
    engine::Ref<engine::GameObject> fade;
    // The character pool; while none is set the operations below do nothing.
    std::shared_ptr<CharacterPool> character;

    // Where the back key goes: the system manager when it can go back, else
    // the popup stack, else the scene flow. The global object offers it on
    // the platforms that `AnswersBackKey`; a host of another platform whose
    // device has the key offers it itself.
    static void OfferBackKey();
    static bool AnswersBackKey(engine::RuntimePlatform platform);

    engine::Task Init();
    void ReturnObject();
    void ReturnObject(const engine::Scene& scene);
    void ReleaseCharacters();

protected:
    void Update() override;
};

// The empty scene's component: no state, no behaviour.
class GlobalDataStage final : public engine::Component {};

}  // namespace tavor
