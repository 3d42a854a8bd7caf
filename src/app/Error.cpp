/*
 * Turns a game-protocol result code into the text the player is shown. The constructors and
 * SetMessage hand the code to MessageFor, which chooses a message file and label and asks the
 * installed lookup for the text. The lookup and the source of the unlimited-heart stage are
 * process-wide slots shared by every Error. Both have to be in place before a value that needs
 * them is made, because a stored message is not looked up again by itself.
 */
#include "app/Error.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/values/TextFormat.h"

namespace tavor {
namespace {

// Handed out by reference so that SetTextLookup writes the very pointer that Text reads. It is
// null until a lookup is installed.
ITextLookup*& LookupSlot() {
    static ITextLookup* lookup = nullptr;
    return lookup;
}

std::function<std::optional<int>()>& HeartStageSlot() {
    static std::function<std::optional<int>()> source;
    return source;
}

std::string Text(int file, std::string_view label) {
    ITextLookup* lookup = LookupSlot();
    return lookup ? lookup->GetText(file, label) : std::string(label);
}

// The text of the label, looked up once more as a label of the same file.
std::string TwoStep(std::string_view label) {
    // The text found may itself name another label, which the second lookup resolves. A label
    // without a text comes back unchanged from both, so a missing "ErrorCode_7000" is shown as
    // just that.
    const std::string first = Text(ms_file_id::Base_Error, label);
    return Text(ms_file_id::Base_Error, first);
}

std::string CodeLabel(int code) { return FormatText("ErrorCode_{0:D4}", code); }

// Codes whose own "ErrorCode_NNNN" label holds their text.
constexpr std::array kOwnCodeLabel = {1,    2,    8,    2001, 3007, 3013, 4011, 4015, 4016, 5006, 5030,
                                      6000, 6001, 6002, 6050, 6051, 6052, 7000, 7001, 7002, 7003, 7007,
                                      9000, 9001, 9009, 9010, 9011, 9015, 9098, 9197, 9198, 9199, 9999};
// Codes shown with the network error's text.
constexpr std::array kNetworkLabel = {9, 2004, 2005, 3018, 9018};
constexpr std::array kLoadUserDataFail = {3, 3017, 3019, 9019};
constexpr std::array kCertificationError = {9100, 9101, 9102, 9200, 9201};

template <std::size_t N>
bool In(const std::array<int, N>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

int HeartUnlimitedStage() {
    // The default stands in for two cases: no source is installed, or the source has no value at
    // the moment.
    const auto& source = HeartStageSlot();
    if (!source) return Error::kDefaultHeartUnlimitedStage;
    return source().value_or(Error::kDefaultHeartUnlimitedStage);
}

std::string MessageFor(int code) {
    using namespace ms_file_id;
    if (code == 0) return {};
    // The lists are tried before the switch, so a code found in one never reaches its cases. Code
    // 2 becomes the label "ErrorCode_0002"; UNKNOWN (9999) is in this list too.
    if (In(kOwnCodeLabel, code)) return TwoStep(CodeLabel(code));
    // All codes of this list share the label of code 9, "ErrorCode_0009".
    if (In(kNetworkLabel, code)) return TwoStep(CodeLabel(9));
    if (In(kLoadUserDataFail, code)) return Text(Popup_Login, "MSG_LoadUserDataFail");
    if (In(kCertificationError, code)) return Text(Base_Error, "ErrorCode_CertificationError");
    switch (code) {
        case 3000: return Text(Base_Error, "ErrorCode_9015");
        case 3001:
        case 3003: return Text(Popup_Setting, "Setting_InvaildNickname");
        case 3002: return Text(Popup_Setting, "Setting_InvalidNicknameLimit");
        case 3004: return Text(Base_Error, "NotEnoughHeart");
        case 3005: return Text(Base_Error, "NotEnoughDiamonds");
        case 3006: return Text(Base_Error, "NotEnoughCoins");
        case 3008: return Text(Base_Error, "LimitPurchaseHeart");
        case 5004: return Text(Scene_Game_Multi, "ErrorCode_5004");
        case 5005: return Text(Scene_Game_Multi, "ErrorCode_5005");
        case 5007: return Text(Base_Error, "Error_EventInvalidEventId");
        case 5008: return Text(Base_Error, "Error_EventInvalidOpenTime");
        case 5009: return Text(Base_Error, "Error_EventInvalidRewardInfo");
        case 7005: return FormatText(Text(Base_Error, "Mail_ItemInventoryFull"), Error::kMailInventoryLimit);
        case 7009: return FormatText(Text(Base_Error, "ErrorCode_7009"), HeartUnlimitedStage());
        case 9003: return Text(Base_Error, "Vexa_AlreadyLinked");
        case 9004: return Text(Popup_Login, "MSG_DeactivatedHalvernAccount_2");
        case 9013:
        case 9014: return Text(Base_Error, "Error_InAppPurchase");
        case 9016: return Text(Popup_Setting, "New1");
        case 9017: return Text(Base_Error, "ErrorCode_Clock");
        // A code with no entry above, such as 7, gets the common text with its number as the
        // format argument.
        default: return FormatText(Text(Base_Error, "ErrorCode_Common"), code);
    }
}

}  // namespace

Error::Error(ErrorCode code) : _errorType(code), _errorCode(static_cast<int>(code)) { SetMessage(code); }

// Converts before delegating, so for a number without a member the type, code and message are all
// those of UNKNOWN and the number itself is not kept.
Error::Error(int code) : Error(ConvertErrorCodeToEnum(code)) {}

ErrorCode Error::ConvertErrorCodeToEnum(int code) {
    using namespace com::ostrum::brisa::kvend::common::model::protocol;
    return ErrorCode_IsValid(code) ? static_cast<ErrorCode>(code) : ErrorCode::UNKNOWN;
}

void Error::SetMessage(ErrorCode code) { _errorMessage = MessageFor(static_cast<int>(code)); }

void Error::SetMessage(int code) { SetMessage(ConvertErrorCodeToEnum(code)); }

// Leaves the message alone; a caller that wants the matching text calls SetMessage as well.
void Error::SetErrorCode(ErrorCode code) { _errorCode = static_cast<int>(code); }

std::string Error::DisplayCode() const { return FormatText("{0:D4}", _errorCode); }

void Error::SetTextLookup(ITextLookup* lookup) { LookupSlot() = lookup; }

ITextLookup* Error::TextLookup() { return LookupSlot(); }

void Error::SetHeartUnlimitedStageSource(std::function<std::optional<int>()> source) {
    HeartStageSlot() = std::move(source);
}

}  // namespace tavor
