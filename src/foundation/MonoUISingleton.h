#pragma once
// As MonoSingleton (see there) for interface components, but not kept
// across scene changes: the component lives and dies with its scene, and
// the next `Inst()` after that finds the new scene's component or creates
// one.
//
// Threading: main thread only; no lock is taken.
#include "foundation/MonoBehaviourUI.h"
#include "foundation/MonoSingleton.h"

namespace tavor {

template <class T>
class MonoUISingleton : public detail::SceneSingleton<T, MonoBehaviourUI, false> {};

}  // namespace tavor
