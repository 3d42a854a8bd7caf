#pragma once
// The client's one adapter of each role (roles/): the sound manager, the
// text service and the root's loading indicator, as the components see them.
//
// The adapters live as long as the process, so a component's services never
// outlive them. The assembly binds the indicator to the root it builds and
// unbinds it at shutdown; unbound, and while there is no sound manager, each
// call does nothing (`IsShown`, `IsPlaying`: false), as on a client whose
// root is gone.
//
// Main thread only.
#include "roles/BusyIndicator.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"

namespace tavor {

class GlobalIndicator;

struct ClientRoles {
    Sounds& sounds;
    Texts& texts;
    BusyIndicator& indicator;
};

// The client's roles.
const ClientRoles& Roles();

// The root's indicator behind `Roles().indicator`; null unbinds it.
void BindIndicatorRole(GlobalIndicator* indicator);

}  // namespace tavor
