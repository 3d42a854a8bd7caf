#pragma once
// The one door for error reports to the crash-report service: game replies
// whose error is a fault, and codes with a text of the caller's. Codes that
// are ordinary outcomes (success, cancels, expected friend and nickname
// answers) are dropped; the rest are sorted into a category by code range.
//
// Reports go to `CrashReporter`; before it is started, or while the player
// has opted out, nothing is sent or kept for later.
//
// Threading: main thread only.
#include <string>
#include <string_view>

#include <google/protobuf/message.h>

#include "app/Error.h"

namespace tavor {

class LogReportHelper {
public:
    // Reports a game reply by its `error` field (of type ErrorCode) with the
    // text "response:<type name> error:<code member name>". A null reply, or
    // a reply type without such a field, reports nothing.
    static void SendReport(const google::protobuf::Message* response);
    static void SendReport(const google::protobuf::Message& response) { SendReport(&response); }

    // Reports a code with the caller's text unless the code is ignored.
    // `enablelogging` is accepted for callers and changes nothing.
    static void SendReportWithMessage(ErrorCode errorCode, std::string_view message, bool enablelogging = false);

    static std::string GetCategory(ErrorCode errorCode);
    static bool IsIgnored(ErrorCode errorCode);

    // Routes the lower layers' ErrorReport::Send here. A report without a
    // category gets GetCategory of its code; ignored codes are dropped either
    // way.
    static void InstallErrorReportSink();
};

}  // namespace tavor
