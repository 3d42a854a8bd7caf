/*
 * Keeps the Global given at awake; the default start does nothing.
 */
#include "app/GlobalBase.h"

namespace tavor {

void GlobalBase::OnAwake(Global* global) { _global = global; }

void GlobalBase::OnStart() {}

}  // namespace tavor
