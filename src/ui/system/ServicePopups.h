#pragma once
// The system manager's notices of the service state: the maintenance box and
// the client-update box, message boxes under class names of their own so
// that the system manager can find and force-close them.
//
// `PopupMaintenance` (argument `PopupMaintenanceArgs`): the title
// "Maintenance" of Popup_Login, the notice's message (already in the
// player's language; "MSG_Maintenance" when empty) and its window, given in
// UTC ("yyyy-MM-ddTHH:mm:ssZ") and shown in the device's local time as
// "yyyy.MM.dd HH:mm ~ yyyy.MM.dd HH:mm"; OK only; back asks whether to quit.
// `PopupClientVersionUpdate` (argument `PopupClientVersionUpdateArgs`): the
// text "MSG_ForceUpdate" (mandatory) or "MSG_Update" (optional) of
// Popup_Login. OK opens the install address in the system browser (the
// system manager's `openUrl`) and leaves the box open. Only an optional
// update offers cancel, which closes with CANCEL; its back key asks whether
// to quit, a mandatory one's does nothing.
//
// Threading: main thread only.
#include <string>

#include "engine/Resources.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {

class PopupMaintenance final : public PopupMsgBox {
public:
    static constexpr const char* timeFormat = "%Y.%m.%d %H:%M";

    void OnShow(const PopupParam& param) override;
    bool OnBackButtonClicked() override;

    const std::string& FromText() const { return _from; }
    const std::string& ToText() const { return _to; }
    // A UTC time "yyyy-MM-ddTHH:mm:ssZ" as local "yyyy.MM.dd HH:mm" with the
    // given offset; empty for a text of another form.
    static std::string LocalTimeText(const std::string& utc, int offsetSeconds);

private:
    std::string _from;
    std::string _to;
};

class PopupClientVersionUpdate final : public PopupMsgBox {
public:
    void OnShow(const PopupParam& param) override;
    void OnOkButtonClicked() override;
    bool OnBackButtonClicked() override;

    bool IsUpdateMandatory() const { return _mandatory; }
    const std::string& InstallUrl() const { return _installUrl; }

private:
    bool _mandatory = false;
    std::string _installUrl;
};

// The built-in templates of the two boxes.
void RegisterServicePopupTemplates(engine::Resources& resources);

}  // namespace tavor
