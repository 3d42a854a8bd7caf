#pragma once
// An HTTP client without a network, for tests: it records every request and
// answers only what the test scripts. Contract: HttpClient.h (callbacks in
// `Poll` only, time-outs on the client's clock, downloads written through
// the same atomic file path as the real client).
//
// Answers: a scripted reply (status, headers, body, or a failure) is applied
// in the next `Poll` to the oldest running request it fits. Replies come from
// `Answer` (one request, by URL or oldest first) or from the responder,
// asked once per request in the first poll after it was sent; a request
// that nothing answers stays running (until its time-out or an abort).
// Partial bodies (`Feed`) let a test show progress before the end.
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/HttpClient.h"

namespace tavor::platform {

struct HttpReply {
    // Completed with this status, or ended with `failure` (NetworkError,
    // TimedOut, ...) when set.
    int status = 200;
    std::string reason;  // status line text, "Not Found"
    HttpHeaders headers;
    std::string body;
    // Announced length; by default the body's size.
    std::optional<std::uint64_t> contentLength;
    std::optional<HttpOutcome> failure;
    std::string failureText;

    static HttpReply Ok(std::string body);
    static HttpReply Status(int status, std::string reason = {}, std::string body = {});
    static HttpReply Failure(std::string text, HttpOutcome outcome = HttpOutcome::NetworkError);
};

class RecordingHttpClient final : public HttpClient {
public:
    // Asked once per request; none leaves it running.
    using Responder = std::function<std::optional<HttpReply>(const HttpRequest& request)>;

    struct Sent {
        HttpMethod method;
        std::string url;
        HttpHeaders headers;
        std::string body;
        double timeoutSeconds;
        std::filesystem::path downloadPath;
        double sentAt;  // on the client's clock
        std::optional<std::string_view> Header(std::string_view name) const { return FindHeader(headers, name); }
    };

    explicit RecordingHttpClient(Clock clock = {});
    ~RecordingHttpClient() override;

    // Every request started, in order, aborted ones included (refused ones
    // never start).
    const std::vector<Sent>& Requests() const { return _sent; }
    std::size_t RunningCount() const { return ActiveCount(); }
    bool IsRunning(std::string_view url) const;
    // Transfers cancelled by their caller or by a time-out.
    std::size_t CancelCount() const { return _cancels; }

    void SetResponder(Responder responder) { _responder = std::move(responder); }
    // Queues `reply` for the oldest running request with this URL (any URL
    // when empty); applied in the next Poll. False when none runs now.
    bool Answer(std::string_view url, HttpReply reply);
    bool AnswerNext(HttpReply reply) { return Answer({}, std::move(reply)); }
    // Queues body bytes that arrive before the end (announcing `total`).
    bool Feed(std::string_view url, std::string bytes, std::optional<std::uint64_t> total);

private:
    void Begin(HttpTransfer& transfer) override;
    void Advance() override;
    void Cancel(HttpTransfer& transfer) override;

    struct Queued {
        HttpTransfer* transfer;
        HttpReply reply;
        bool final;
    };
    HttpTransfer* FindRunning(std::string_view url) const;
    void Apply(HttpTransfer& transfer, const HttpReply& reply, bool final);

    std::vector<Sent> _sent;
    std::vector<HttpTransfer*> _unasked;  // sent, responder not yet asked
    std::deque<Queued> _queued;
    Responder _responder;
    std::size_t _cancels = 0;
};

}  // namespace tavor::platform
