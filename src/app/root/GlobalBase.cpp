/*
 * Keeps the root pointer for derived stores; start does nothing here.
 */
#include "app/root/GlobalBase.h"

namespace tavor {

void GlobalBase::OnAwake(Global* global) { _global = global; }

void GlobalBase::OnStart() {}

}  // namespace tavor
