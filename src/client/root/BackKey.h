#pragma once
// The back key as a phone delivers it. The client runs as an Android phone:
// the engine and the platform layer both report Android, so the root's
// once-a-frame back-key check runs (it runs only on Android and Windows).
// The root's back-key hooks then ask, in the root's order, the system
// manager's web view, the popup stack, and last the current scene, whose
// login scene offers the exit box.
//
// Main thread only.
namespace tavor {

struct GlobalServices;

// The engine application's platform and the platform layer's phone.
void UseAndroidPlatform();
// `systemCanGoBack`, `systemGoBack`, `popupBackKey` and `openExitPopup`.
void AddBackKeyServices(GlobalServices& services);

}  // namespace tavor
