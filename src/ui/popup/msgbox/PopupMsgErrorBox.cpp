/*
 * Shows an error code beside the popup's message, fits the frame to the text and decides what OK
 * does. OnShow keeps the error's type in _errorCode, and OnOkButtonClicked later reads it to
 * choose between a restart and the base close. The message is measured only after the base OnShow
 * has run.
 */
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

#include <algorithm>

#include "assets/text/Localization.h"
#include "foundation/values/TextFormat.h"
#include "ui/popup/GameRestart.h"

namespace tavor {

// _errorCode is not carried over, so a copy starts at UNKNOWN until its own OnShow.
PopupMsgErrorBox::PopupMsgErrorBox(const PopupMsgErrorBox& other)
    : PopupMsgBox(other), parent(other.parent), errorCodeText(other.errorCodeText) {}

void PopupMsgErrorBox::OnCopied(const engine::CopyMap& map) {
    PopupMsgBox::OnCopied(map);
    parent = Remap(map, parent.Get());
    errorCodeText = Remap(map, errorCodeText.Get());
}

bool PopupMsgErrorBox::IsRestartCode(ErrorCode code) {
    switch (code) {
        case ErrorCode::DB_ERROR:
        case ErrorCode::USER_NOT_FOUND:
        case ErrorCode::DUPLICATED_LOGIN:
        case ErrorCode::CHARACTER_NOT_FOUND:
        case ErrorCode::CHARACTER_SLOT_NOT_FOUND:
        case ErrorCode::GAME_MODE_NOT_FOUND:
        case ErrorCode::NOT_SUPPORTED_COUNTRY:
        case ErrorCode::STAGE_NOT_FOUND:
            return true;
        default:
            return false;
    }
}

// A message of two lines at font size 30 gives 60. Empty text gives 0 instead of one line, and a
// trailing line break counts as a further line.
float PopupMsgErrorBox::PreferredHeight(const engine::Text& text) {
    if (text.text.empty()) return 0.0f;
    const auto lines = 1 + std::count(text.text.begin(), text.text.end(), '\n');
    return static_cast<float>(lines) * static_cast<float>(text.fontSize);
}

void PopupMsgErrorBox::OnShow(const PopupParam& param) {
    PopupMsgBox::OnShow(param);
    const Args* args = ParamAs<Args>(param);
    const std::string format = Localization::Inst().GetText(MS_FILE_TYPE::Base_Error, "ErrorCode_CodeFormat").Text();
    std::string code;
    if (args != nullptr && args->Error) {
        _errorCode = args->Error->Type();
        code = FormatText(format, args->Error->DisplayCode());
    } else {
        _errorCode = ErrorCode::UNKNOWN;
        // Both cases go through the same localized format; here the number is padded to four
        // digits first.
        code = FormatText(format, FormatText("{0:D4}", static_cast<int>(ErrorCode::UNKNOWN)));
    }
    if (errorCodeText) errorCodeText->text = std::move(code);
    // The height is assigned, not added, so showing the box again does not accumulate: two lines
    // at size 30 give 400 + 60 = 460.
    if (parent) parent->sizeDelta.y = DefaultHeight + (messageText ? PreferredHeight(*messageText) : 0.0f);
}

void PopupMsgErrorBox::OnOkButtonClicked() {
    if (IsRestartCode(_errorCode)) {
        GameRestart::RestartGame();
        return;
    }
    PopupMsgBox::OnOkButtonClicked();
}

}  // namespace tavor
