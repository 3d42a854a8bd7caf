#pragma once
// One transfer's record, shared by the client (which moves it on) and the
// caller's HttpCall. Internal to the HTTP implementations: callers see it
// only through HttpCall.
//
// Main thread only. The implementation side feeds it body bytes and ends it
// once (Complete or Fail); later reports are ignored.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/files/FileIo.h"
#include "platform/http/HttpClient.h"

namespace tavor::platform {

class HttpTransfer {
public:
    HttpTransfer(HttpClient& client, HttpRequest request, double startedAt);

    const HttpRequest& Request() const { return _request; }
    const HttpResponse& Response() const { return _response; }
    double StartedAt() const { return _startedAt; }
    bool Ended() const { return _response.outcome != HttpOutcome::Pending; }
    float Progress() const;

    // ---- Implementation side ----
    // Opens the download file of a request with `downloadPath`; false (and
    // the transfer ended with FileError) when it cannot.
    bool OpenDownload();
    // Takes body bytes, into memory or the download file. False when the
    // transfer must stop (size limit passed, file write failed); the reason
    // is kept and wins over the transport's in `Fail`.
    bool AppendBody(std::span<const std::uint8_t> bytes);
    // A new answer begins (a redirect's target, a final status after 100):
    // headers, announced length and body so far are dropped.
    void BeginAnswer();
    void AddHeader(std::string name, std::string value);
    void SetContentLength(std::optional<std::uint64_t> length) { _response.contentLength = length; }
    // The server's answer arrived whole. `reason` is the status line's text
    // ("Not Found"), possibly empty.
    void Complete(int status, std::string_view reason);
    void Fail(HttpOutcome outcome, std::string error);

private:
    friend class HttpClient;
    friend class HttpCall;

    void DiscardDownload();

    HttpClient* _client;
    HttpRequest _request;
    double _startedAt;
    HttpResponse _response;
    std::optional<AtomicFileWriter> _file;
    std::optional<std::pair<HttpOutcome, std::string>> _stopReason;
    std::uint64_t _reportedBytes = 0;
    bool _finalProgressReported = false;
    bool _completionRun = false;
    bool _callbacksDropped = false;
};

}  // namespace tavor::platform
