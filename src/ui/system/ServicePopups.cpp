/*
 * Fills two message boxes from their arguments and decides what OK and back do in them. Each
 * OnShow keeps in fields what the accessors and button handlers read later, then builds
 * PopupMsgBox::Args and lets the base class show them. RegisterServicePopupTemplates has to run
 * for both classes to have their built-in templates.
 */
#include "ui/system/ServicePopups.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "assets/text/Localization.h"
#include "engine/Debug.h"
#include "platform/device/DeviceInfo.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"
#include "ui/system/SystemManager.h"

namespace tavor {

namespace {

std::string GeneralNotice() {
    return Localization::Inst().GetText(MS_FILE_TYPE::Popup_Login, "MSG_Maintenance").Text();
}

}  // namespace

// Reads the fields as UTC, adds the offset to the seconds since the epoch and formats the sum with
// gmtime_r, so the process's own time zone plays no part. With an offset of 32400,
// "2000-01-31T23:30:00Z" becomes "2000.02.01 08:30".
std::string PopupMaintenance::LocalTimeText(const std::string& utc, int offsetSeconds) {
    std::tm parts{};
    char zone = 0;
    if (utc.size() != 20 || std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon,
                                        &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone) != 7 ||
        zone != 'Z') {
        return {};
    }
    // std::tm counts years from 1900 and months from 0, while the text has the full year and
    // months from 1.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    const std::time_t local = timegm(&parts) + offsetSeconds;
    std::tm shown{};
    gmtime_r(&local, &shown);
    char out[32];
    std::strftime(out, sizeof out, timeFormat, &shown);
    return out;
}

void PopupMaintenance::OnShow(const PopupParam& param) {
    const auto* args = ParamAs<PopupMaintenanceArgs>(param);
    const int offset = platform::DeviceInfo().LocalOffsetSeconds();
    _from = args != nullptr ? LocalTimeText(args->From, offset) : std::string();
    _to = args != nullptr ? LocalTimeText(args->To, offset) : std::string();
    // A key without a text comes back as itself.
    std::string text = args != nullptr && !args->Message.empty()
                           ? Localization::Inst().GetText(MS_FILE_TYPE::Popup_Login, args->Message).Text()
                           : GeneralNotice();
    // One readable end is enough for the window line; the other side of the "~" then stays blank.
    if (!_from.empty() || !_to.empty()) text += "\n" + _from + " ~ " + _to;
    engine::Debug::Log("maintenance: from " + _from + " to " + _to + " (local time)");
    PopupMsgBox::Args box;
    box.TitleFile = MS_FILE_TYPE::Popup_Login;
    box.Title = "Maintenance";
    box.Style = Style::Ok;
    // The message is finished text by now, not a key, so it names no text file to look it up in.
    box.MessageFile = MS_FILE_TYPE::None;
    box.Message = std::move(text);
    PopupMsgBox::OnShow(PopupParam(std::move(box)));
}

bool PopupMaintenance::OnBackButtonClicked() {
    PopupManager::OpenExitPopup();
    return true;
}

void PopupClientVersionUpdate::OnShow(const PopupParam& param) {
    const auto* args = ParamAs<PopupClientVersionUpdateArgs>(param);
    // Without arguments the box counts as an optional update with no address, and OK then only
    // plays its sound.
    _mandatory = args != nullptr && args->IsUpdateMandatory;
    _installUrl = args != nullptr ? args->InstallUrl : std::string();
    PopupMsgBox::Args box;
    box.MessageFile = MS_FILE_TYPE::Popup_Login;
    box.Message = _mandatory ? "MSG_ForceUpdate" : "MSG_Update";
    box.Style = _mandatory ? Style::Ok : Style::OkCancel;
    PopupMsgBox::OnShow(PopupParam(std::move(box)));
    engine::Debug::Log(std::string("update: ") + (_mandatory ? "mandatory" : "optional") + ", install page " +
                       _installUrl);
}

bool PopupClientVersionUpdate::OnBackButtonClicked() {
    // Asks about quitting only while cancel could be pressed: the update is optional and the
    // button exists, is active and is interactable.
    if (!_mandatory && cancelButton && cancelButton->gameObject().activeSelf() && cancelButton->interactable) {
        PopupManager::OpenExitPopup();
    }
    return true;
}

// Does not call the base handler, so it plays the button sound itself. An empty address or a
// missing system manager opens nothing.
void PopupClientVersionUpdate::OnOkButtonClicked() {
    if (SystemManager* system = SystemManager::Inst(); system && system->Services().openUrl && !_installUrl.empty()) {
        system->Services().openUrl(_installUrl);
    }
    PlayButtonSound();
}

void RegisterServicePopupTemplates(engine::Resources& resources) {
    RegisterBoxTemplate<PopupMaintenance>(resources);
    RegisterBoxTemplate<PopupClientVersionUpdate>(resources);
}

}  // namespace tavor
