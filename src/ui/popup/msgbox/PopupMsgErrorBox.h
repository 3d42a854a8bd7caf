#pragma once
// The error box: a message box (PopupMsgBox.h) that also shows the error
// code ("ErrorCode_CodeFormat" of Base_Error with the code written with at
// least four digits; 9999 without an error) and grows its frame to the
// message: height `DefaultHeight` + the message's preferred height.
//
// OK (and the back key, which reaches OK when it is the only button) restarts
// the game for the codes of `IsRestartCode` (GameRestart.h: every popup, this
// one included, closes with FORCE); any other code closes the box with OK.
//
// Threading: main thread only.
#include "app/Error.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/popup/msgbox/PopupMsgBox.h"

namespace tavor {

class PopupMsgErrorBox : public PopupMsgBox {
public:
    static constexpr float DefaultHeight = 400.0f;

    PopupMsgErrorBox() = default;
    PopupMsgErrorBox(const PopupMsgErrorBox& other);

    engine::Ref<engine::RectTransform> parent;
    engine::Ref<engine::Text> errorCodeText;

    void OnShow(const PopupParam& param) override;
    void OnOkButtonClicked() override;

    // Codes whose confirmation restarts the game: 1000, 1001, 3007, 3009,
    // 3010, 3011, 3013, 5002.
    static bool IsRestartCode(ErrorCode code);
    ErrorCode errorCode() const { return _errorCode; }

    // Lines times font size; a headless client has no glyph metrics, so only
    // line breaks make lines.
    static float PreferredHeight(const engine::Text& text);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    ErrorCode _errorCode = ErrorCode::UNKNOWN;
};

}  // namespace tavor
