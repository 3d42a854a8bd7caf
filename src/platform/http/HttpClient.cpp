/*
 * Carries a request from Send to its callbacks. Send checks it, lists a shared HttpTransfer record
 * and passes it to the derived client's Begin; each Poll then lets Advance feed the records,
 * applies the timeouts and runs the callbacks in Dispatch. A record ends once, through Complete or
 * Fail, and later attempts to end it change nothing. The HttpCall handle and the client share the
 * record, so either may go first: destroying the handle aborts the transfer, and closing the
 * client cuts the record's link back to it. The last part keeps one process-wide client, which
 * Http creates on first use.
 */
#include "platform/http/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <sstream>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/HttpTransfer.h"

namespace tavor::platform {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for negative values, which a plain
               // char above 0x7f can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// RFC 9110 token characters.
bool IsTokenChar(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Why the request cannot be sent; empty when it can. Never quotes a header
// value (it may hold a credential).
std::string CheckRequest(const HttpRequest& request) {
    if (!StartsWithIgnoreCase(request.url, "http://") && !StartsWithIgnoreCase(request.url, "https://")) {
        return "only http:// and https:// URLs are fetched";
    }
    for (const char c : request.url) {
        const auto u = static_cast<unsigned char>(c);
        // This also catches line breaks and a NUL byte, at which a C string made from the URL
        // would end early. Bytes from 0x80 up pass.
        if (u <= 0x20 || u == 0x7f) return "the URL holds a space or a control character";
    }
    for (const auto& [name, value] : request.headers) {
        // The token set has no colon, blank or line break, so a name cannot run into the value or
        // start another header line.
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); })) {
            return "a header name is empty or holds characters a header name cannot have";
        }
        // The length 3 is needed because the literal contains a NUL: without it the view would end
        // after "\r\n" and NUL bytes would pass.
        if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            return "the value of header " + name + " holds a line break or a NUL byte";
        }
    }
    return {};
}

std::string SecondsText(double seconds) {
    std::ostringstream out;
    // Stream output keeps the number short: 30 gives "30" and 2.5 gives "2.5", where
    // std::to_string would give "30.000000".
    out << seconds;
    return out.str();
}

double EngineUnscaledTime() { return engine::Engine::Instance().time().unscaledTime(); }

}  // namespace

const char* HttpOutcomeName(HttpOutcome outcome) {
    switch (outcome) {
        case HttpOutcome::Pending: return "pending";
        case HttpOutcome::Completed: return "completed";
        case HttpOutcome::NetworkError: return "network error";
        case HttpOutcome::TimedOut: return "timed out";
        case HttpOutcome::Aborted: return "aborted";
        case HttpOutcome::FileError: return "file error";
        case HttpOutcome::BodyTooLarge: return "body too large";
        case HttpOutcome::InvalidRequest: return "invalid request";
    }
    return "unknown";
}

// Returns the first match when a name occurs more than once. The view points into `headers` and is
// valid only while that entry exists unchanged.
std::optional<std::string_view> FindHeader(const HttpHeaders& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoreCase(key, name)) return std::string_view(value);
    }
    return std::nullopt;
}

HttpRequest HttpRequest::Get(std::string url, double timeoutSeconds) {
    HttpRequest r;
    r.url = std::move(url);
    r.timeoutSeconds = timeoutSeconds;
    return r;
}

HttpRequest HttpRequest::Post(std::string url, std::string body, std::string contentType, double timeoutSeconds) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.body = std::move(body);
    // An empty content type adds no header here, which leaves the choice to the transport.
    if (!contentType.empty()) r.headers.emplace_back("Content-Type", std::move(contentType));
    r.timeoutSeconds = timeoutSeconds;
    return r;
}

HttpRequest HttpRequest::Download(std::string url, std::filesystem::path downloadPath, double timeoutSeconds) {
    HttpRequest r;
    r.url = std::move(url);
    r.downloadPath = std::move(downloadPath);
    r.timeoutSeconds = timeoutSeconds;
    return r;
}

// ---- HttpTransfer --------------------------------------------------------

HttpTransfer::HttpTransfer(HttpClient& client, HttpRequest request, double startedAt)
    : _client(&client), _request(std::move(request)), _startedAt(startedAt) {}

// With 50 of 200 bytes the result is 0.25. It stays 0 while the length is unknown or zero and
// jumps to 1 on completion; a transfer that failed keeps the fraction it had reached.
float HttpTransfer::Progress() const {
    if (_response.outcome == HttpOutcome::Completed) return 1.0f;
    if (!_response.contentLength || *_response.contentLength == 0) return 0.0f;
    const double ratio = static_cast<double>(_response.bytesReceived) / static_cast<double>(*_response.contentLength);
    // Below 1 until the answer is complete, whatever the server announced.
    return static_cast<float>(std::clamp(ratio, 0.0, 0.999999));
}

// On failure the transfer has already ended with FileError when this returns, so Send must not
// call Begin for it.
bool HttpTransfer::OpenDownload() {
    auto writer = AtomicFileWriter::Open(_request.downloadPath);
    if (!writer) {
        Fail(HttpOutcome::FileError, writer.Error().Describe());
        return false;
    }
    _file.emplace(std::move(*writer));
    return true;
}

// Runs while the transport is reporting, so a refusal does not end the transfer here. It records
// the reason in `_stopReason` and returns false; the transport then stops, and Fail or Complete
// turns the reason into the outcome.
bool HttpTransfer::AppendBody(std::span<const std::uint8_t> bytes) {
    if (Ended() || _stopReason) return false;
    if (_file) {
        if (auto written = _file->Write(bytes); !written) {
            _stopReason.emplace(HttpOutcome::FileError, written.Error().Describe());
            return false;
        }
    } else {
        // The body never grows past the limit, so the subtraction cannot wrap, while adding the
        // two sizes could overflow. With a limit of 100 and 90 bytes held, 10 more are taken and
        // 11 are refused. Downloads to a file do not pass this check.
        if (bytes.size() > _request.maxBodyBytes - _response.body.size()) {
            _stopReason.emplace(HttpOutcome::BodyTooLarge,
                                "the body is larger than the " + std::to_string(_request.maxBodyBytes) + " bytes allowed");
            return false;
        }
        _response.body.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    _response.bytesReceived += bytes.size();
    return true;
}

// Called for each status line, so headers and length describe the latest answer only. The byte
// count starts again as well, which means that reported progress can fall after a redirect.
void HttpTransfer::BeginAnswer() {
    _response.headers.clear();
    _response.contentLength.reset();
    // Without body bytes the temporary file is still empty and can serve the next answer.
    if (_response.bytesReceived == 0) return;
    // Bodies of answers that are not the final one (a redirect's page) are
    // not the result.
    _response.body.clear();
    _response.bytesReceived = 0;
    if (_file) {
        // Copied out first, because the path belongs to the writer that the next line destroys
        // along with its temporary file.
        std::filesystem::path target = _file->Target();
        _file.reset();
        if (auto writer = AtomicFileWriter::Open(std::move(target)); writer) {
            _file.emplace(std::move(*writer));
        } else {
            // `_file` is empty now, so without this reason the next bytes would go into the memory
            // body. With it AppendBody refuses them, and Complete fails the transfer even if no
            // body follows.
            _stopReason.emplace(HttpOutcome::FileError, writer.Error().Describe());
        }
    }
}

void HttpTransfer::AddHeader(std::string name, std::string value) {
    _response.headers.emplace_back(std::move(name), std::move(value));
}

void HttpTransfer::Complete(int status, std::string_view reason) {
    if (Ended()) return;
    if (_stopReason) {
        Fail(_stopReason->first, _stopReason->second);
        return;
    }
    _response.status = status;
    // An HTTP error still ends as Completed, with a text such as "HTTP 404 Not Found" in `error`.
    // A download is discarded, so the server's error page never replaces the target file.
    if (status >= 400 || status <= 0) {
        DiscardDownload();
        _response.error = "HTTP " + std::to_string(status);
        if (!reason.empty()) _response.error += " " + std::string(reason);
    } else if (_file) {
        // The rename comes before the outcome is set, so a download that reads Completed has its
        // file in place. If it fails, the outcome is FileError, though `status` keeps the server's
        // code.
        auto committed = _file->Commit();
        _file.reset();
        if (!committed) {
            _response.outcome = HttpOutcome::FileError;
            _response.error = committed.Error().Describe();
            return;
        }
    }
    _response.outcome = HttpOutcome::Completed;
}

void HttpTransfer::Fail(HttpOutcome outcome, std::string error) {
    if (Ended()) return;
    // Only a NetworkError gives way to the recorded reason; a timeout or an abort keeps its own
    // outcome.
    if (_stopReason && outcome == HttpOutcome::NetworkError) {
        // The transport stopped because this side refused the bytes.
        outcome = _stopReason->first;
        error = _stopReason->second;
    }
    DiscardDownload();
    _response.outcome = outcome;
    _response.error = error.empty() ? HttpOutcomeName(outcome) : std::move(error);
}

void HttpTransfer::DiscardDownload() {
    if (_file) {
        _file->Discard();
        _file.reset();
    }
}

// ---- HttpCall ------------------------------------------------------------

HttpCall& HttpCall::operator=(HttpCall&& other) noexcept {
    if (this != &other) {
        // The transfer held so far is stopped before its pointer is overwritten. The self check
        // above keeps a self-move from aborting its own transfer.
        Abort();
        _transfer = std::move(other._transfer);
    }
    return *this;
}

// The handle must be kept for as long as the request is wanted: ignoring the result of Send aborts
// the request at once.
HttpCall::~HttpCall() { Abort(); }

// An empty handle counts as done, so a loop that waits for it ends; Response then gives an Aborted
// "no request".
bool HttpCall::IsDone() const { return !_transfer || _transfer->Ended(); }

float HttpCall::Progress() const { return _transfer ? _transfer->Progress() : 0.0f; }

std::uint64_t HttpCall::BytesReceived() const { return _transfer ? _transfer->Response().bytesReceived : 0; }

const HttpResponse& HttpCall::Response() const {
    static const HttpResponse kNone = [] {
        HttpResponse r;
        r.outcome = HttpOutcome::Aborted;
        r.error = "no request";
        return r;
    }();
    if (!_transfer) return kNone;
    // Until the end a fixed pending response is returned, so callers never see headers or a body
    // that may still be cleared by a redirect.
    if (!_transfer->Ended()) {
        static const HttpResponse kPending;
        return kPending;
    }
    return _transfer->Response();
}

const std::string& HttpCall::Url() const {
    static const std::string kEmpty;
    return _transfer ? _transfer->Request().url : kEmpty;
}

void HttpCall::Abort() {
    if (!_transfer) return;
    HttpTransfer& t = *_transfer;
    // Set even when the transfer has ended, so a result not yet reported will not reach its
    // callback. Fail below leaves such a result unchanged. The record itself stays in the client's
    // list until a later Dispatch removes it.
    t._callbacksDropped = true;
    // `_client` is null once the client was closed, which lets a handle outlive its client.
    if (!t.Ended() && t._client) t._client->AbortFromHandle(t);
    t.Fail(HttpOutcome::Aborted, "aborted");
}

// ---- HttpClient ----------------------------------------------------------

HttpClient::HttpClient(Clock clock) : _clock(clock ? std::move(clock) : Clock(EngineUnscaledTime)) {}

HttpClient::~HttpClient() {
    // A derived client has cancelled its transfers already (CloseAll); only
    // the links are left to cut.
    for (auto& t : _transfers) {
        t->_client = nullptr;
        t->_callbacksDropped = true;
        t->Fail(HttpOutcome::Aborted, "the HTTP client was closed");
    }
}

// Never runs a callback itself. A request that is refused or cannot start is listed all the same,
// so its completion callback comes from a later Poll, and the caller has the HttpCall before any
// callback runs.
HttpCall HttpClient::Send(HttpRequest request) {
    auto transfer = std::make_shared<HttpTransfer>(*this, std::move(request), Now());
    _transfers.push_back(transfer);
    if (std::string why = CheckRequest(transfer->Request()); !why.empty()) {
        transfer->Fail(HttpOutcome::InvalidRequest, std::move(why));
    } else if (transfer->Request().downloadPath.empty() || transfer->OpenDownload()) {
        Begin(*transfer);
    }
    return HttpCall(std::move(transfer));
}

void HttpClient::Poll() {
    if (_polling) {
        engine::Debug::LogError("HttpClient: Poll called from inside an HTTP callback; ignored");
        return;
    }
    // Every transfer stays listed until its callbacks have run or were
    // dropped, so an empty list leaves nothing to move on or report.
    if (_transfers.empty()) return;
    _polling = true;
    // Clears the flag on every way out, an exception included; otherwise each later Poll would be
    // ignored.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_polling};

    // Comes before the timeout check, so an answer that is finished in this round counts even if
    // its time is up.
    Advance();
    const double now = Now();
    for (HttpTransfer* t : Running()) {
        const double limit = t->Request().timeoutSeconds;
        // A limit that is zero, negative, infinite or NaN means no timeout. With a start at 10 and
        // a limit of 30, the transfer ends at the first Poll from time 40 on, less the small
        // tolerance.
        if (limit > 0 && std::isfinite(limit) && now - t->StartedAt() >= limit - engine::kTimeEpsilon) {
            // The transport lets go of the transfer first, so it cannot report into a record that
            // has ended.
            Cancel(*t);
            t->Fail(HttpOutcome::TimedOut, "timed out after " + SecondsText(limit) + " s");
        }
    }
    Dispatch();
}

void HttpClient::Dispatch() {
    // Callbacks may send, abort and destroy calls: work on a snapshot that
    // keeps every record alive, and recheck each one after each callback.
    const std::vector<std::shared_ptr<HttpTransfer>> snapshot = _transfers;
    // An exception is logged here, so one throwing callback does not keep the others from running.
    auto guarded = [](const char* what, auto&& callback) {
        try {
            callback();
        } catch (const std::exception& e) {
            engine::Debug::LogException(std::string("HttpClient: ") + what + " callback threw: " + e.what());
        } catch (...) {
            engine::Debug::LogException(std::string("HttpClient: ") + what + " callback threw");
        }
    };
    for (const auto& t : snapshot) {
        if (t->_callbacksDropped || t->_completionRun) continue;
        const HttpResponse& r = t->Response();
        const bool completed = r.outcome == HttpOutcome::Completed;
        // The second condition gives one last report on completion even when no new bytes came, so
        // an answer with an empty body still reports progress 1.
        const bool progressed = r.bytesReceived != t->_reportedBytes || (completed && !t->_finalProgressReported);
        if (progressed && t->_request.onProgress) {
            t->_reportedBytes = r.bytesReceived;
            t->_finalProgressReported = completed;
            auto onProgress = t->_request.onProgress;  // a copy: the call may be destroyed inside
            guarded("progress", [&] { onProgress(t->Progress(), r.bytesReceived, r.contentLength); });
        }
        // Checked again because the progress callback may have aborted this call.
        if (t->_callbacksDropped || !t->Ended()) continue;
        // Marked before the call, so the completion callback runs once at most. It is moved out of
        // the request first: it stays alive even if it destroys its own HttpCall, and what it
        // captured is released afterwards.
        t->_completionRun = true;
        auto onComplete = std::move(t->_request.onComplete);
        t->_request.onComplete = nullptr;
        t->_request.onProgress = nullptr;
        if (onComplete) guarded("completion", [&] { onComplete(t->Response()); });
    }
    // Works on the live list and not on the snapshot: requests sent from inside callbacks stay
    // listed for the next Poll.
    std::erase_if(_transfers, [](const std::shared_ptr<HttpTransfer>& t) {
        return t->Ended() && (t->_completionRun || t->_callbacksDropped);
    });
}

bool HttpClient::WaitForActivity(std::chrono::milliseconds) { return false; }

std::size_t HttpClient::ActiveCount() const { return Running().size(); }

// The raw pointers are good only while the records stay listed. Poll relies on Cancel and Fail not
// changing the list.
std::vector<HttpTransfer*> HttpClient::Running() const {
    std::vector<HttpTransfer*> out;
    for (const auto& t : _transfers) {
        if (!t->Ended()) out.push_back(t.get());
    }
    return out;
}

// Callbacks run only after Advance has returned, so a cancel from inside one
// never meets the implementation mid-report.
void HttpClient::AbortFromHandle(HttpTransfer& transfer) { Cancel(transfer); }

// For the destructor of a derived client, where the virtual Cancel still works. Handles that
// survive keep their records, and the null `_client` stops them from calling into the destroyed
// client.
void HttpClient::CloseAll() {
    for (auto& t : _transfers) {
        if (!t->Ended()) Cancel(*t);
        t->_client = nullptr;
        t->_callbacksDropped = true;
        t->Fail(HttpOutcome::Aborted, "the HTTP client was closed");
    }
    _transfers.clear();
}

// ---- Process-wide client -------------------------------------------------

namespace {
std::shared_ptr<HttpClient>& CurrentHttpClient() {
    static std::shared_ptr<HttpClient> client;
    return client;
}
}  // namespace

// The reference is valid only until SetHttpClient installs another client, unless someone else
// shares ownership of this one.
HttpClient& Http() {
    auto& client = CurrentHttpClient();
    if (!client) client = std::make_shared<CurlHttpClient>();
    return *client;
}

// Null drops the current client, and the next call of Http creates a new default one.
void SetHttpClient(std::shared_ptr<HttpClient> client) { CurrentHttpClient() = std::move(client); }

// The copy also keeps a replaced client alive until its Poll has returned. No client is created
// here: before the first use of Http there is nothing to poll.
void PollHttp() {
    // A copy: a callback may install another client or restore the default.
    if (std::shared_ptr<HttpClient> client = CurrentHttpClient()) client->Poll();
}

bool WaitForHttpActivity(std::chrono::milliseconds maxWait) {
    std::shared_ptr<HttpClient> client = CurrentHttpClient();
    // False tells the caller that no wait took place: there is no client, nothing is running, or
    // the client cannot wait, as in the base version.
    return client && client->ActiveCount() > 0 && client->WaitForActivity(maxWait);
}

}  // namespace tavor::platform
