#include "ui/system/ServicePopups.h"

#include <utility>

#include "assets/text/Localization.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"
#include "ui/system/SystemManager.h"

namespace tavor {

namespace {

// The notice's message and its window; the general notice without one.
std::string MaintenanceText(const PopupMaintenanceArgs* args) {
    if (args == nullptr) return Localization::Inst().GetText(MS_FILE_TYPE::Popup_Login, "MSG_Maintenance").Text();
    std::string text = args->Message;
    if (!args->From.empty() || !args->To.empty()) {
        if (!text.empty()) text += "\n";
        text += args->From + " ~ " + args->To;
    }
    return text;
}

}  // namespace

void PopupMaintenance::OnShow(const PopupParam& param) {
    PopupMsgBox::Args box;
    box.TitleFile = MS_FILE_TYPE::Popup_Login;
    box.Title = "Maintenance";
    box.Style = Style::Ok;
    box.MessageFile = MS_FILE_TYPE::None;
    box.Message = MaintenanceText(ParamAs<PopupMaintenanceArgs>(param));
    PopupMsgBox::OnShow(PopupParam(std::move(box)));
}

void PopupClientVersionUpdate::OnShow(const PopupParam& param) {
    const auto* args = ParamAs<PopupClientVersionUpdateArgs>(param);
    _mandatory = args != nullptr && args->IsUpdateMandatory;
    _installUrl = args != nullptr ? args->InstallUrl : std::string();
    PopupMsgBox::Args box;
    box.MessageFile = MS_FILE_TYPE::Popup_Login;
    box.Message = "MSG_ForceUpdate";
    box.Style = _mandatory ? Style::Ok : Style::OkCancel;
    PopupMsgBox::OnShow(PopupParam(std::move(box)));
}

void PopupClientVersionUpdate::OnOkButtonClicked() {
    if (SystemManager* system = SystemManager::Inst(); system && system->Services().openUrl && !_installUrl.empty()) {
        system->Services().openUrl(_installUrl);
    }
    if (_mandatory) {
        PlayButtonSound();
        return;
    }
    PopupMsgBox::OnOkButtonClicked();
}

void RegisterServicePopupTemplates(engine::Resources& resources) {
    RegisterBoxTemplate<PopupMaintenance>(resources);
    RegisterBoxTemplate<PopupClientVersionUpdate>(resources);
}

}  // namespace tavor
