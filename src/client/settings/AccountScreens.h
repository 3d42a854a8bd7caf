#pragma once
// The account and start-up screens in the running client: the social link
// buttons, the platform-account link popup, the data-download screen, the
// agreement opened without the start-up controller, the device functions
// over the Android helper (the screen layout's cut-out facts among them) and
// the in-app web view under the system manager.
//
// Threading: main thread only.
#include "client/SeamCheck.h"
#include "engine/Resources.h"
#include "sdk/login/AuthenticationController.h"
#include "ui/system/SystemManager.h"

namespace tavor {

struct ClientLogin;

// The system manager's web-view hooks over one persistent `PopupWebview`.
void AddWebviewSeams(SystemServices& services);
// The start-up's data-download door.
void AddDownloadLoginSeam(AuthenticationServices& login);
void RegisterAccountScreenTemplates(engine::Resources& resources);

class AccountScreenDoors {
public:
    explicit AccountScreenDoors(ClientLogin* login);
    ~AccountScreenDoors();
    AccountScreenDoors(const AccountScreenDoors&) = delete;
    AccountScreenDoors& operator=(const AccountScreenDoors&) = delete;

    void CheckSeams(SeamCheck& seams) const;

private:
    bool _login = false;
};

}  // namespace tavor
