#pragma once
// The system manager's notices of the service state: the maintenance box and
// the client-update box, message boxes under class names of their own so
// that the system manager can find and force-close them.
//
// `PopupMaintenance` (argument `PopupMaintenanceArgs`): the title
// "Maintenance" of Popup_Login, the notice's message (already in the
// player's language) and its window "from ~ to"; OK only.
// `PopupClientVersionUpdate` (argument `PopupClientVersionUpdateArgs`): the
// text "MSG_ForceUpdate" of Popup_Login. OK opens the install address in
// the system browser (the system manager's `openUrl`); a mandatory update
// stays open after it (the game goes no further), an optional one closes
// with OK. An optional update also offers cancel, which closes with CANCEL.
//
// Threading: main thread only.
#include <string>

#include "engine/Resources.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {

class PopupMaintenance final : public PopupMsgBox {
public:
    void OnShow(const PopupParam& param) override;
};

class PopupClientVersionUpdate final : public PopupMsgBox {
public:
    void OnShow(const PopupParam& param) override;
    void OnOkButtonClicked() override;

    bool IsUpdateMandatory() const { return _mandatory; }
    const std::string& InstallUrl() const { return _installUrl; }

private:
    bool _mandatory = false;
    std::string _installUrl;
};

// The built-in templates of the two boxes.
void RegisterServicePopupTemplates(engine::Resources& resources);

}  // namespace tavor
