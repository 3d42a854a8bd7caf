/*
 * Turns error codes into crash-service notifications. Protobuf replies, codes with a caller's
 * text, and reports from the lower layers' sink all end in Notify, so the ignore list applies to
 * each route. The category is worked out from the code unless a sink report brings its own.
 */
#include "sdk/LogReportHelper.h"

#include <algorithm>
#include <array>

#include <google/protobuf/descriptor.h>

#include "foundation/logging/ErrorReport.h"
#include "foundation/values/TextFormat.h"
#include "proto/messages/EnumNames.h"
#include "sdk/services/CrashReporter.h"

namespace tavor {
namespace {

// Outcomes, not faults.
constexpr std::array<int, 9> kIgnoreFilters = {0, 1, 3001, 4015, 6001, 6002, 6011, 6012, 6050};

// The filter runs before the strings are built, so an ignored code costs one short search.
void Notify(ErrorCode code, std::string_view message, std::string_view category) {
    if (LogReportHelper::IsIgnored(code)) return;
    CrashReporter::Inst().Notify(std::string(message), std::string(category), static_cast<int>(code));
}

}  // namespace

bool LogReportHelper::IsIgnored(ErrorCode errorCode) {
    return std::find(kIgnoreFilters.begin(), kIgnoreFilters.end(), static_cast<int>(errorCode)) !=
           kIgnoreFilters.end();
}

std::string LogReportHelper::GetCategory(ErrorCode errorCode) {
    const int code = static_cast<int>(errorCode);
    // Must precede the range tests, or 9999 would fall under "platform". The tests run from high
    // to low and the first match wins: 6003 gives "social", 2999 falls through to "base".
    if (code == 9999) return "base";
    if (code >= 9000) return "platform";
    if (code >= 7000) return "mailbox";
    if (code >= 6000) return "social";
    if (code >= 5000) return "ingame";
    if (code >= 4000) return "purchase";
    if (code >= 3000) return "user";
    return "base";
}

void LogReportHelper::SendReport(const google::protobuf::Message* response) {
    if (!response) return;
    const google::protobuf::Descriptor* type = response->GetDescriptor();
    const google::protobuf::FieldDescriptor* field = type->FindFieldByName("error");
    // Comparing enum descriptors rejects an "error" field of some other enum, whose numbers would
    // mean something else as an ErrorCode.
    if (!field || field->is_repeated() || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_ENUM ||
        field->enum_type() != google::protobuf::GetEnumDescriptor<ErrorCode>()) {
        return;
    }
    const auto code = static_cast<ErrorCode>(response->GetReflection()->GetEnumValue(*response, field));
    const std::string message = FormatText("response:{0} error:{1}", type->name(), EnumName(code));
    SendReportWithMessage(code, message, false);
}

void LogReportHelper::SendReportWithMessage(ErrorCode errorCode, std::string_view message, bool enablelogging) {
    (void)enablelogging;
    Notify(errorCode, message, GetCategory(errorCode));
}

void LogReportHelper::InstallErrorReportSink() {
    ErrorReport::SetSink([](int code, std::string_view message, std::string_view category) {
        const auto errorCode = static_cast<ErrorCode>(code);
        // `derived` owns the text that the view passed to Notify points at, so it has to live
        // until that call returns.
        const std::string derived = category.empty() ? GetCategory(errorCode) : std::string();
        Notify(errorCode, message, category.empty() ? std::string_view(derived) : category);
    });
}

}  // namespace tavor
