#pragma once
// The standard notice and confirmation box: a title, a message and up to
// three buttons (OK, cancel, exit: the popup base's), opened with an
// `Args` as its argument. Texts are looked up in the message files of the
// localization service and set as rich text at each label's font size.
//
// Title: `TitleFile` MAX gives "Notice" of Base_Common whatever `Title`
// says; None takes `Title` as literal text ("Notice" when empty); any other
// file looks `Title` up as a label ("Notice" when empty). An empty title
// hides the title area.
// Message: an empty `Message` or `MessageFile` MAX is shown unchanged; None
// takes it as literal text; any other file looks it up as a label. No
// `Message` at all leaves the template's text. Setting a message hides the
// cost text.
// With an `Error`, its message (literal) and the Ok style are used and the
// argument's message, style and button texts are not.
//
// Results: OK, CANCEL or EXIT from the buttons; the back key follows the
// popup base's rule.
//
// Threading: main thread only.
#include <optional>
#include <string>

#include "app/Error.h"
#include "assets/text/MsFileType.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupMsgBox : public PopupBase {
public:
    enum class Style : int { Ok = 0, OkCancel = 1, OkExit = 2, OkCancelExit = 3, Exit = 4 };

    struct Args {
        MS_FILE_TYPE TitleFile = MS_FILE_TYPE::None;
        std::string Title;
        MS_FILE_TYPE MessageFile = MS_FILE_TYPE::None;
        std::optional<std::string> Message;
        std::string OkButtonText;
        std::string CancelButtonText;
        PopupMsgBox::Style Style = PopupMsgBox::Style::Ok;
        std::optional<tavor::Error> Error;
    };

    PopupMsgBox() = default;
    PopupMsgBox(const PopupMsgBox& other);

    engine::Ref<engine::GameObject> titleObj;
    engine::Ref<engine::GameObject> messageObj;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Image> messageCostImage;
    engine::Ref<engine::Text> messageCostText;
    engine::Ref<engine::Text> okText;
    engine::Ref<engine::Text> cancelText;

    void OnShow(const PopupParam& param) override;
    // The error the box shows; none for a box of texts.
    const std::optional<tavor::Error>& ShownError() const { return _shownError; }

    std::string GetTitleText(MS_FILE_TYPE titleFile, const std::string& title) const;
    std::string GetMessage(MS_FILE_TYPE messageFile, const std::string& message) const;
    void SetTitle(const std::string& title);
    void SetMessage(const std::string& message);
    void SetStyle(Style style);

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

    static int FontSizeOf(const engine::Ref<engine::Text>& text);
    // The label of `file` as rich text for `text`'s font size.
    static std::string RichLabel(MS_FILE_TYPE file, const std::string& label, const engine::Ref<engine::Text>& text);
    static void SetText(const engine::Ref<engine::Text>& text, std::string value);
    void SetButtonLabel(const engine::Ref<engine::Text>& label, const std::string& custom, const char* fallback);

private:
    std::optional<tavor::Error> _shownError;
};

// Lost-connection boxes: a message box under a class of its own, so that
// they can be found and force-closed by their class.
class PopupMsgNetworkErrorBox : public PopupMsgBox {};

}  // namespace tavor
