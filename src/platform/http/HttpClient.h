#pragma once
// The HTTP client seam: GET and POST with headers, a time-out on the engine
// clock, the body kept in memory or streamed into a file, progress, status
// and error text.
//
// A request is sent with `Send`, which returns an `HttpCall`: the handle the
// caller polls (IsDone, Progress, Response) and the owner of the transfer.
// Destroying the handle, or `Abort`, cancels the transfer: its callbacks never
// run, and a download's temporary file is removed.
//
// Threading and re-entrancy (every implementation):
// - Main thread only: `Send`, `Poll`, `WaitForActivity` and every `HttpCall`
//   member.
// - `Send` never calls back; even a request refused at once (a bad URL)
//   reports in the next `Poll`.
// - Callbacks (`onProgress`, `onComplete`) run only inside `Poll`, on the
//   main thread, after the transfers have moved on. A callback may send new
//   requests, abort or destroy any call (its own included) and destroy its
//   owner; `Poll` called from inside a callback is refused (logged, nothing
//   happens). An exception escaping a callback is logged with
//   `Debug::LogException` and the other callbacks still run.
// - `onComplete` runs once per call, unless the call was aborted first;
//   `onProgress` runs in a poll where the received byte count changed, and
//   once with progress 1 right before `onComplete` of a completed transfer.
// - Destroying the client cancels every transfer (calls then read Aborted,
//   with no callbacks); handles may outlive the client.
//
// Time-outs count on the client's clock (by default the engine's unscaled
// time, which follows real time in a paced frame loop; a host that runs
// frames faster than real time against real servers injects a real clock),
// from `Send` to the end of the body. A transfer still running in the first
// poll at or after that point is cancelled and ends TimedOut.
//
// Downloads to a file (`downloadPath`) write into a temporary file beside the
// target, which replaces the target atomically only when the server's answer
// is complete with a status below 400 (see AtomicFileWriter); any other end
// (error status, network failure, time-out, abort) removes the temporary
// file and leaves the target as it was, so no partial file is ever there.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavor::platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The first header of that name, compared without regard to case.
std::optional<std::string_view> FindHeader(const HttpHeaders& headers, std::string_view name);

enum class HttpMethod { Get, Post };

// How a transfer ended.
enum class HttpOutcome {
    Pending,         // still running
    Completed,       // the server's answer arrived whole; any status, 404 included
    NetworkError,    // no complete answer: resolve, connect, TLS, reset, body shorter than announced
    TimedOut,        // the time-out passed first
    Aborted,         // cancelled by the caller or by the client's destruction
    FileError,       // the body could not be written to the download file
    BodyTooLarge,    // the body passed the request's `maxBodyBytes`
    InvalidRequest,  // refused before sending: not an http(s) URL, a header with a line break
};

const char* HttpOutcomeName(HttpOutcome outcome);

// Far above any in-memory body the client expects; larger ones are refused.
inline constexpr std::uint64_t kDefaultMaxHttpBodyBytes = 64ull * 1024 * 1024;

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Pending;
    // The status of the final answer (after redirects); 0 when none arrived.
    int status = 0;
    // Empty exactly when `Succeeded()`. Otherwise what went wrong: "HTTP 404
    // Not Found", the transport's reason, "timed out after 20 s". Never holds
    // request headers or bodies.
    std::string error;
    // Headers of the final answer, in arrival order, names as sent.
    HttpHeaders headers;
    // The body, for requests without `downloadPath` (text or bytes alike).
    std::string body;
    std::uint64_t bytesReceived = 0;
    // The announced length of the body, when the server gave one.
    std::optional<std::uint64_t> contentLength;

    // A complete answer with a status below 400: what callers treat as
    // "no network or HTTP error".
    bool Succeeded() const { return outcome == HttpOutcome::Completed && status > 0 && status < 400; }
    std::optional<std::string_view> Header(std::string_view name) const { return FindHeader(headers, name); }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
    }
};

struct HttpRequest {
    // progress 0..1 (see HttpCall::Progress), bytes so far, announced length.
    using ProgressHandler = std::function<void(float progress, std::uint64_t received, std::optional<std::uint64_t> total)>;
    using CompletionHandler = std::function<void(const HttpResponse& response)>;

    HttpMethod method = HttpMethod::Get;
    std::string url;  // http:// or https:// only
    HttpHeaders headers;
    std::string body;  // sent with POST
    // Seconds on the client's clock; 0 or less: no time-out of its own.
    double timeoutSeconds = 0;
    // Non-empty: the body goes to this file (its folder must exist) instead
    // of `HttpResponse::body`.
    std::filesystem::path downloadPath;
    std::uint64_t maxBodyBytes = kDefaultMaxHttpBodyBytes;
    ProgressHandler onProgress;
    CompletionHandler onComplete;

    static HttpRequest Get(std::string url, double timeoutSeconds = 0);
    static HttpRequest Post(std::string url, std::string body, std::string contentType, double timeoutSeconds = 0);
    static HttpRequest Download(std::string url, std::filesystem::path downloadPath, double timeoutSeconds = 0);
};

class HttpClient;
class HttpTransfer;

// The handle of one transfer. Move-only; destroying it aborts the transfer.
class HttpCall {
public:
    HttpCall() = default;
    explicit HttpCall(std::shared_ptr<HttpTransfer> transfer) : _transfer(std::move(transfer)) {}
    HttpCall(HttpCall&&) noexcept = default;
    HttpCall& operator=(HttpCall&& other) noexcept;
    HttpCall(const HttpCall&) = delete;
    HttpCall& operator=(const HttpCall&) = delete;
    ~HttpCall();

    // False for a default-constructed or moved-from handle.
    bool valid() const { return _transfer != nullptr; }
    // Ended, in any way (aborted included). An invalid handle reads done.
    bool IsDone() const;
    // Download progress 0..1: received / announced length while the length
    // is known, 0 while it is not; 1 once the answer is complete.
    float Progress() const;
    std::uint64_t BytesReceived() const;
    // Outcome Pending until done; then the final response.
    const HttpResponse& Response() const;
    const std::string& Url() const;
    // Cancels a running transfer (it reads Aborted at once, with no callback
    // and no partial file). On an ended call it only drops callbacks that
    // have not run yet. Never calls back.
    void Abort();

private:
    std::shared_ptr<HttpTransfer> _transfer;
};

class HttpClient {
public:
    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;

    virtual ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpCall Send(HttpRequest request);
    // Moves every transfer on and runs the callbacks that are due; once per
    // frame on the main thread. Returns at once while no call is open.
    void Poll();
    // Blocks until a transfer may have news for `Poll` or `maxWait` passed;
    // false at once when nothing runs. For tests and headless tools: a frame
    // loop never calls it.
    virtual bool WaitForActivity(std::chrono::milliseconds maxWait);

    // Transfers not yet ended.
    std::size_t ActiveCount() const;
    double Now() const { return _clock(); }

protected:
    // An empty clock reads the process-wide engine's unscaled time.
    explicit HttpClient(Clock clock);

    // Implementation hooks, main thread, never re-entered.
    // Starts a transfer that passed the checks; may end it at once (through
    // the HttpTransfer calls), reported in the next poll.
    virtual void Begin(HttpTransfer& transfer) = 0;
    // Moves the running transfers on (inside Poll, before time-outs).
    virtual void Advance() = 0;
    // Stops a running transfer at once; it must not report again.
    virtual void Cancel(HttpTransfer& transfer) = 0;

    // Cancels and detaches every transfer; a derived destructor calls it
    // first, while its own state still stands.
    void CloseAll();
    // The transfers not yet ended, in send order.
    std::vector<HttpTransfer*> Running() const;

private:
    friend class HttpCall;
    void AbortFromHandle(HttpTransfer& transfer);
    void Dispatch();

    Clock _clock;
    std::vector<std::shared_ptr<HttpTransfer>> _transfers;  // send order; ended ones leave after their callbacks
    bool _polling = false;
};

// The process-wide client: a CurlHttpClient with default settings, made on
// first use, unless a host or test installs another (nullptr restores the
// default).
HttpClient& Http();
void SetHttpClient(std::shared_ptr<HttpClient> client);
// What the host calls once per frame: polls the process-wide client if one
// was made or installed, and makes none, so a run that sends nothing pays
// nothing per frame.
void PollHttp();
// For a frame loop that does not pace its frames: waits (at most `maxWait`)
// for news of a transfer of the process-wide client, when one was made and a
// transfer runs; false at once otherwise.
bool WaitForHttpActivity(std::chrono::milliseconds maxWait);

}  // namespace tavor::platform
