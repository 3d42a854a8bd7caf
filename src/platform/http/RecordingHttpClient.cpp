#include "platform/http/RecordingHttpClient.h"

#include <algorithm>

#include "platform/http/HttpTransfer.h"

namespace tavor::platform {

HttpReply HttpReply::Ok(std::string body) {
    HttpReply r;
    r.body = std::move(body);
    return r;
}

HttpReply HttpReply::Status(int status, std::string reason, std::string body) {
    HttpReply r;
    r.status = status;
    r.reason = std::move(reason);
    r.body = std::move(body);
    return r;
}

HttpReply HttpReply::Failure(std::string text, HttpOutcome outcome) {
    HttpReply r;
    r.failure = outcome;
    r.failureText = std::move(text);
    return r;
}

RecordingHttpClient::RecordingHttpClient(Clock clock) : HttpClient(std::move(clock)) {}

RecordingHttpClient::~RecordingHttpClient() { CloseAll(); }

bool RecordingHttpClient::IsRunning(std::string_view url) const {
    const auto running = Running();
    return std::any_of(running.begin(), running.end(), [&](HttpTransfer* t) { return t->Request().url == url; });
}

HttpTransfer* RecordingHttpClient::FindRunning(std::string_view url) const {
    for (HttpTransfer* t : Running()) {
        if (!url.empty() && t->Request().url != url) continue;
        const bool answered = std::any_of(_queued.begin(), _queued.end(),
                                          [&](const Queued& q) { return q.transfer == t && q.final; });
        if (!answered) return t;
    }
    return nullptr;
}

bool RecordingHttpClient::Answer(std::string_view url, HttpReply reply) {
    HttpTransfer* t = FindRunning(url);
    if (!t) return false;
    _queued.push_back(Queued{t, std::move(reply), true});
    return true;
}

bool RecordingHttpClient::Feed(std::string_view url, std::string bytes, std::optional<std::uint64_t> total) {
    HttpTransfer* t = FindRunning(url);
    if (!t) return false;
    HttpReply part;
    part.body = std::move(bytes);
    part.contentLength = total;
    _queued.push_back(Queued{t, std::move(part), false});
    return true;
}

void RecordingHttpClient::Begin(HttpTransfer& transfer) {
    const HttpRequest& r = transfer.Request();
    _sent.push_back(Sent{r.method, r.url, r.headers, r.body, r.timeoutSeconds, r.downloadPath, transfer.StartedAt()});
    _unasked.push_back(&transfer);
}

void RecordingHttpClient::Advance() {
    if (_responder) {
        const std::vector<HttpTransfer*> asking = std::exchange(_unasked, {});
        for (HttpTransfer* t : asking) {
            if (auto reply = _responder(t->Request())) _queued.push_back(Queued{t, std::move(*reply), true});
        }
    } else {
        _unasked.clear();
    }
    while (!_queued.empty()) {
        Queued q = std::move(_queued.front());
        _queued.pop_front();
        Apply(*q.transfer, q.reply, q.final);
    }
}

void RecordingHttpClient::Apply(HttpTransfer& t, const HttpReply& reply, bool final) {
    if (t.Ended()) return;
    if (final && reply.failure) {
        t.Fail(*reply.failure, reply.failureText);
        return;
    }
    for (const auto& [name, value] : reply.headers) t.AddHeader(name, value);
    if (reply.contentLength) {
        t.SetContentLength(reply.contentLength);
    } else if (final && !t.Response().contentLength) {
        t.SetContentLength(t.Response().bytesReceived + reply.body.size());
    }
    const auto bytes = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(reply.body.data()),
                                                     reply.body.size());
    if (!t.AppendBody(bytes)) {
        // The client refused the bytes (size limit, file): the kept reason wins.
        t.Fail(HttpOutcome::NetworkError, {});
        return;
    }
    if (final) t.Complete(reply.status, reply.reason);
}

void RecordingHttpClient::Cancel(HttpTransfer& transfer) {
    ++_cancels;
    std::erase(_unasked, &transfer);
    std::erase_if(_queued, [&](const Queued& q) { return q.transfer == &transfer; });
}

}  // namespace tavor::platform
