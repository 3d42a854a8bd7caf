#pragma once
// The app-wide error value: a game-protocol result code together with the
// text the player is shown for it, looked up when the value is made.
//
// The texts come from the localization service, which lives above this
// library: the client host installs it as the text lookup (SetTextLookup)
// before the root is made and removes it at shutdown. With no lookup
// installed a text is its own label, as for a label missing from its message
// file. Code 7009 also needs the master data's unlimited-heart stage;
// the master-data store installs that source (SetHeartUnlimitedStageSource),
// and with none installed, or while it has no system data, 20 is used.
//
// Looked-up texts used as formats come from downloaded message files; a text
// that is not a usable format is shown as it stands.
//
// Threading: main thread only (the lookups live there). The installed seams
// are process-wide and not locked.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Result.pb.h"

namespace tavor {

using ErrorCode = com::ostrum::brisa::kvend::common::model::protocol::ErrorCode;

// Ids of the message files the error texts live in.
namespace ms_file_id {
inline constexpr int Base_Error = 2;
inline constexpr int Popup_Login = 18;
inline constexpr int Popup_Setting = 26;
inline constexpr int Scene_Game_Multi = 35;
}  // namespace ms_file_id

class ITextLookup {
public:
    virtual ~ITextLookup() = default;
    // The text of `label` in the message file in the current language, or the
    // label itself when there is none. Never fails.
    virtual std::string GetText(int msFileType, std::string_view label) = 0;
};

class Error {
public:
    // Keeps the value as given, also one that names no member (a newer
    // server's code).
    explicit Error(ErrorCode code);
    // A number that names no member becomes UNKNOWN (9999).
    explicit Error(int code);

    static ErrorCode ConvertErrorCodeToEnum(int code);

    // Rebuilds the message only.
    void SetMessage(ErrorCode code);
    void SetMessage(int code);
    // Changes the number that Code and DisplayCode read; Type and Message stay.
    void SetErrorCode(ErrorCode code);

    ErrorCode Type() const { return _errorType; }
    int Code() const { return _errorCode; }
    const std::string& Message() const { return _errorMessage; }
    // The code in decimal with at least four digits ("0007", "-0007", "1001").
    std::string DisplayCode() const;

    // Non-owning; the lookup must outlive its installation. Null removes it.
    static void SetTextLookup(ITextLookup* lookup);
    static ITextLookup* TextLookup();
    // Empty function: no master data source.
    static void SetHeartUnlimitedStageSource(std::function<std::optional<int>()> source);

    static constexpr int kDefaultHeartUnlimitedStage = 20;
    static constexpr int kMailInventoryLimit = 99;

private:
    ErrorCode _errorType;
    int _errorCode;
    std::string _errorMessage;
};

}  // namespace tavor
