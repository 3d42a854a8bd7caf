/*
 * Fills a message box from its arguments: title, message, visible buttons and their labels. Waking
 * sets neutral defaults, and each showing then applies title, message, style and labels in that
 * order, with a shorter path when an error is given. Looked-up texts are made for the font size of
 * the label they go to, and unset labels and buttons are skipped. The popup manager's quit
 * question is built here as such a box.
 */
#include "ui/popup/msgbox/PopupMsgBox.h"

#include <utility>

#include "assets/text/Localization.h"
#include "foundation/MonoBehaviourUI.h"
#include "ui/popup/PopupHooks.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

namespace {

constexpr const char* kNotice = "Notice";
constexpr const char* kOk = "OK";
constexpr const char* kCancel = "Cancel";

void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) MonoBehaviourUI::SetObjectActive(&button->gameObject(), shown);
}

}  // namespace

// `_shownError` is not taken over, so a copy reports no error until its own OnShow.
PopupMsgBox::PopupMsgBox(const PopupMsgBox& other)
    : PopupBase(other),
      titleObj(other.titleObj),
      messageObj(other.messageObj),
      titleText(other.titleText),
      messageText(other.messageText),
      messageCostImage(other.messageCostImage),
      messageCostText(other.messageCostText),
      okText(other.okText),
      cancelText(other.cancelText) {}

// Every reference the copy constructor takes over needs its line here; one left out would still
// refer to the original's object.
void PopupMsgBox::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    titleObj = Remap(map, titleObj.Get());
    messageObj = Remap(map, messageObj.Get());
    titleText = Remap(map, titleText.Get());
    messageText = Remap(map, messageText.Get());
    messageCostImage = Remap(map, messageCostImage.Get());
    messageCostText = Remap(map, messageCostText.Get());
    okText = Remap(map, okText.Get());
    cancelText = Remap(map, cancelText.Get());
}

int PopupMsgBox::FontSizeOf(const engine::Ref<engine::Text>& text) { return text ? text->fontSize : 0; }

std::string PopupMsgBox::RichLabel(MS_FILE_TYPE file, const std::string& label, const engine::Ref<engine::Text>& text) {
    return Localization::Inst().GetText(file, label).GetRichText(FontSizeOf(text));
}

void PopupMsgBox::SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

// Of the three buttons only exit is left visible until OnShow applies a style.
void PopupMsgBox::OnAwake() {
    ShowButton(okButton, false);
    ShowButton(cancelButton, false);
    ShowButton(exitButton, true);
    SetText(titleText, RichLabel(MS_FILE_TYPE::Base_Common, kNotice, titleText));
    SetText(okText, RichLabel(MS_FILE_TYPE::Base_Common, kOk, okText));
    SetText(cancelText, RichLabel(MS_FILE_TYPE::Base_Common, kCancel, cancelText));
}

// An empty `title` becomes the notice in every branch, so from OnShow the title area is hidden
// only when a lookup or conversion itself yields empty text.
std::string PopupMsgBox::GetTitleText(MS_FILE_TYPE titleFile, const std::string& title) const {
    const std::string notice = RichLabel(MS_FILE_TYPE::Base_Common, kNotice, titleText);
    if (titleFile == MS_FILE_TYPE::MAX) return notice;
    if (titleFile == MS_FILE_TYPE::None) {
        return title.empty() ? notice : Localization::ConvertToRichText(title, FontSizeOf(titleText));
    }
    return title.empty() ? notice : RichLabel(titleFile, title, titleText);
}

void PopupMsgBox::SetTitle(const std::string& title) {
    if (title.empty()) {
        MonoBehaviourUI::SetObjectActive(titleObj, false);
        return;
    }
    MonoBehaviourUI::SetObjectActive(titleObj, true);
    SetText(titleText, title);
}

std::string PopupMsgBox::GetMessage(MS_FILE_TYPE messageFile, const std::string& message) const {
    if (message.empty() || messageFile == MS_FILE_TYPE::MAX) return message;
    if (messageFile == MS_FILE_TYPE::None) return Localization::ConvertToRichText(message, FontSizeOf(messageText));
    return RichLabel(messageFile, message, messageText);
}

void PopupMsgBox::SetMessage(const std::string& message) {
    SetText(messageText, message);
    if (messageCostText) MonoBehaviourUI::SetObjectActive(&messageCostText->gameObject(), false);
}

void PopupMsgBox::SetStyle(Style style) {
    struct Shown {
        Style style;
        bool ok, cancel, exit;
    };
    // Columns are ok, cancel, exit: OkExit gives true, false, true. A style not listed leaves the
    // buttons as they were.
    static constexpr Shown kStyles[] = {
        {Style::Ok, true, false, false},          {Style::OkCancel, true, true, false},
        {Style::OkExit, true, false, true},       {Style::OkCancelExit, true, true, true},
        {Style::Exit, false, false, true},
    };
    for (const Shown& shown : kStyles) {
        if (shown.style != style) continue;
        ShowButton(okButton, shown.ok);
        ShowButton(cancelButton, shown.cancel);
        ShowButton(exitButton, shown.exit);
        return;
    }
}

void PopupMsgBox::SetButtonLabel(const engine::Ref<engine::Text>& label, const std::string& custom,
                                 const char* fallback) {
    // A label whose own object is inactive keeps its text. `custom` is set as it stands, without
    // rich-text conversion.
    if (!label || !label->gameObject().activeSelf()) return;
    SetText(label, custom.empty() ? RichLabel(MS_FILE_TYPE::Base_Common, fallback, label) : custom);
}

void PopupMsgBox::OnShow(const PopupParam& param) {
    static const Args kNone;
    const Args* args = ParamAs<Args>(param);
    // No argument, or one of another type, shows the defaults: the notice title and the OK button
    // alone.
    if (args == nullptr) args = &kNone;
    // Overwritten at each showing, so an earlier error does not linger in a box shown again with
    // plain texts.
    _shownError = args->Error;
    SetTitle(GetTitleText(args->TitleFile, args->Title));
    if (args->Error) {
        SetMessage(Localization::ConvertToRichText(args->Error->Message(), FontSizeOf(messageText)));
        SetStyle(Style::Ok);
        // Resets the label, which may hold the custom text of an earlier showing.
        SetText(okText, RichLabel(MS_FILE_TYPE::Base_Common, kOk, okText));
        return;
    }
    // Without a `Message` the cost text also keeps its state, since SetMessage is what hides it.
    if (args->Message) SetMessage(GetMessage(args->MessageFile, *args->Message));
    SetStyle(args->Style);
    SetButtonLabel(okText, args->OkButtonText, kOk);
    SetButtonLabel(cancelText, args->CancelButtonText, kCancel);
}

void PopupManager::OpenExitPopup() {
    PopupMsgBox::Args args;
    args.MessageFile = MS_FILE_TYPE::Scene_Lobby;
    args.Message = "ApplicationQuit";
    args.Style = PopupMsgBox::Style::OkCancel;
    Inst()->Open<PopupMsgBox>(std::move(args), [](PopupHandle& handle) {
        // CANCEL, FORCE and an empty result just close the box.
        if (handle.ResultId() == POPUP_RESULT_ID::OK) PopupHooks::ApplicationQuit();
    });
}

}  // namespace tavor
