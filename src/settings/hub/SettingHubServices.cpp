#include "settings/hub/SettingHubServices.h"

#include <utility>

namespace tavor {

namespace {

SettingHubServices& Shared() {
    static SettingHubServices services;
    return services;
}

}  // namespace

void SettingHubServices::Set(SettingHubServices services) { Shared() = std::move(services); }
const SettingHubServices& SettingHubServices::Get() { return Shared(); }

void SettingHubServices::Indicator(bool on) const {
    if (on && showIndicator) showIndicator();
    if (!on && hideIndicator) hideIndicator();
}

void SettingHubServices::Message(MS_FILE_TYPE file, const std::string& title, const std::string& message,
                                 Closed onClose) const {
    if (!showMessage) {
        if (onClose) onClose(POPUP_RESULT_ID::NONE);
        return;
    }
    PopupMsgBox::Args box;
    box.TitleFile = title.empty() ? MS_FILE_TYPE::None : file;
    box.Title = title;
    box.MessageFile = MS_FILE_TYPE::None;
    box.Message = message;
    box.Style = PopupMsgBox::Style::Ok;
    showMessage(box, std::move(onClose));
}

void SettingHubServices::ErrorBox(const Error& error, Closed onClose) const {
    if (showErrorBox) {
        showErrorBox(error, std::move(onClose));
    } else if (onClose) {
        onClose(POPUP_RESULT_ID::NONE);
    }
}

}  // namespace tavor
