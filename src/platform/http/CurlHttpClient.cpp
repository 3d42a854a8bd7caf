// libcurl multi interface driven from Poll; OpenSSL only to add the extra CA
// to each connection's trust store.
#include "platform/http/CurlHttpClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "engine/Debug.h"
#include "platform/files/FileIo.h"
#include "platform/http/HttpTransfer.h"

namespace tavor::platform {

namespace {

// Each client's constructor calls this before it creates a multi handle. The once_flag keeps a
// second client, even on another thread, from running libcurl's process-wide setup again.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CertDeleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
using CertPtr = std::unique_ptr<X509, CertDeleter>;

// Every certificate in `pem`; false when it holds none or a damaged one.
bool ReadCertificates(const std::string& pem, std::vector<CertPtr>& out) {
    // The BIO only reads from `pem` and does not copy it, so the string must stay unchanged until
    // BIO_free.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) return false;
    // `out` may already hold certificates, so success is measured by growth: a text without any
    // certificate leaves the size at `before` and gives false. Certificates read ahead of a
    // damaged one stay in `out` even though the result is false.
    std::size_t before = out.size();
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) out.emplace_back(cert);
    // The loop ends with "no start line" at the end of the text; anything
    // else is a damaged certificate.
    const unsigned long err = ERR_peek_last_error();
    const bool clean = ERR_GET_REASON(err) == PEM_R_NO_START_LINE || err == 0;
    // The normal end of the loop leaves an error in OpenSSL's per-thread queue. Left there, it
    // could be taken for a failure of a later OpenSSL call on this thread.
    ERR_clear_error();
    BIO_free(bio);
    return clean && out.size() > before;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

bool StartsWithHttpSlash(std::string_view line) {
    return line.size() >= 5 && std::equal(line.begin(), line.begin() + 5, "HTTP/", [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace

// One curl handle and what its callbacks need.
struct CurlTransfer {
    // The callbacks and curl's private pointer hold the raw address of this object, so it must not
    // move while the handle lives. It is therefore kept behind a unique_ptr, and moving that into
    // the map leaves the address as it was.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpTransfer* transfer = nullptr;
    std::string reason;  // of the last status line
    char errorText[CURL_ERROR_SIZE] = {};

    ~CurlTransfer() {
        // The handle goes first because it still points to the header list, which curl does not
        // copy.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

struct CurlHttpClient::Impl {
    HttpClientSettings settings;
    std::string settingsError;
    std::vector<CertPtr> extraCas;
    CURLM* multi = nullptr;
    // Holds the transfers whose handle was added to `multi`, keyed by the address of their record.
    // An entry leaves through Remove, which also destroys the curl handle.
    std::unordered_map<HttpTransfer*, std::unique_ptr<CurlTransfer>> transfers;

    void LoadExtraCas() {
        std::string pem = settings.extraCaPem;
        if (!settings.extraCaFile.empty()) {
            // A file above 4 MiB is refused. When the file cannot be read, the function returns
            // before parsing, so the PEM text from `extraCaPem` is not loaded either.
            auto file = ReadWholeFile(settings.extraCaFile, 4 * 1024 * 1024);
            if (!file) {
                settingsError = "extra CA: " + file.Error().Describe();
                return;
            }
            // The line break keeps the last line of the settings' text apart from the file's first
            // one. Without it, "-----END CERTIFICATE-----" and the next "-----BEGIN" could share a
            // line and the second certificate would not be found.
            pem += "\n" + *file;
        }
        if (pem.empty()) return;
        if (!ReadCertificates(pem, extraCas)) settingsError = "extra CA: no readable PEM certificate";
    }

    static CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
        auto* self = static_cast<Impl*>(user);
        X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
        // The store takes its own reference to each certificate, so `extraCas` keeps its ownership
        // and can serve every later connection.
        for (const CertPtr& cert : self->extraCas) X509_STORE_add_cert(store, cert.get());  // a duplicate is harmless
        // An error left in the queue, such as one for a duplicate, could otherwise be read as a
        // failure of the handshake that follows.
        ERR_clear_error();
        return CURLE_OK;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* c = static_cast<CurlTransfer*>(user);
        const std::size_t n = size * count;
        // A short count makes curl stop the transfer with a write error.
        return c->transfer->AppendBody(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), n)) ? n : 0;
    }

    // curl calls this once per complete header line, for each answer in a redirect chain.
    // Returning anything but `n` would stop the transfer.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* c = static_cast<CurlTransfer*>(user);
        const std::size_t n = size * count;
        const std::string_view line(data, n);
        if (StartsWithHttpSlash(line)) {
            // "HTTP/1.1 404 Not Found": a new answer (redirects, 100 Continue).
            c->transfer->BeginAnswer();
            // For "HTTP/1.1 404 Not Found", `codeAt` is 8 and `reasonAt` is 12, which leaves "Not
            // Found". "HTTP/2 200" has no second blank once trimmed, so the reason becomes empty
            // and does not keep the one from an earlier answer.
            const std::string_view rest = Trim(line);
            const std::size_t codeAt = rest.find(' ');
            const std::size_t reasonAt = codeAt == std::string_view::npos ? codeAt : rest.find(' ', codeAt + 1);
            c->reason = reasonAt == std::string_view::npos ? std::string() : std::string(Trim(rest.substr(reasonAt + 1)));
            return n;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return n;  // the blank line, or a folded one
        const std::string_view name = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (name.size() == 14 && std::equal(name.begin(), name.end(), "content-length", [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            })) {
            std::uint64_t length = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
            // The length counts only if the whole value is one number that fits 64 bits. "120" is
            // taken; "120, 120" or an overflowing number leaves the length unknown, though the
            // header itself is still listed below.
            if (ec == std::errc() && end == value.data() + value.size()) c->transfer->SetContentLength(length);
        }
        c->transfer->AddHeader(std::string(name), std::string(value));
        return n;
    }

    // Builds a configured handle that is not yet part of the multi handle, or returns null when
    // curl cannot create one. curl copies the string options, but keeps bare pointers to the error
    // buffer, the header list, the POST body and the callback data, so these must outlive the
    // handle.
    std::unique_ptr<CurlTransfer> Make(HttpTransfer& t) {
        auto c = std::make_unique<CurlTransfer>();
        c->transfer = &t;
        c->easy = curl_easy_init();
        if (!c->easy) return nullptr;
        const HttpRequest& r = t.Request();
        CURL* e = c->easy;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, c.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, c->errorText);
        // Keeps curl from using signals for its timeouts, which would not work well in a process
        // with several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        const bool https = r.url.size() >= 6 && std::tolower(static_cast<unsigned char>(r.url[4])) == 's';
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, settings.maxRedirects > 0 ? 1L : 0L);
        // A negative value would mean "no limit" to curl, so it is raised to 0. With 0 redirects
        // are not followed, and the redirect answer itself becomes the result.
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(settings.maxRedirects, 0)));
        curl_easy_setopt(e, CURLOPT_USERAGENT, settings.userAgent.c_str());
        curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
        // An empty string, unlike an unset option, makes curl ignore the proxy variables of the
        // environment.
        if (!settings.useEnvironmentProxy) curl_easy_setopt(e, CURLOPT_PROXY, "");
        // Verification is always on; only the trust store grows.
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        if (!extraCas.empty()) {
            curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &Impl::OnSslContext);
            curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, this);
#if LIBCURL_VERSION_NUM >= 0x075700
            // A cached store would be shared with handles that lack the extra CA.
            curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
#endif
        }
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, c.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, c.get());
        for (const auto& [name, value] : r.headers) {
            // "Name;" is curl's way to send a header with an empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            c->headers = curl_slist_append(c->headers, line.c_str());
        }
        if (r.method == HttpMethod::Post) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // With the size given, curl does not look for a terminating NUL, so a body that holds
            // zero bytes is sent whole.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());  // the request outlives the handle
            // A name with nothing after the colon removes a header that curl would add by itself.
            c->headers = curl_slist_append(c->headers, "Expect:");  // no 100-continue round trip
        }
        // Set only after the last append, because the first append creates the list and so changes
        // the pointer.
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, c->headers);
        return c;
    }

    // CURLE_OK means that an answer arrived, whatever its status: a 404 goes to Complete as well.
    // When OnBody refused bytes, curl reports a write error here, and Fail replaces it with the
    // reason the transfer recorded.
    void Finish(CurlTransfer& c, CURLcode result) {
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(c.easy, CURLINFO_RESPONSE_CODE, &status);
            c.transfer->Complete(static_cast<int>(status), c.reason);
        } else {
            c.transfer->Fail(HttpOutcome::NetworkError,
                             c.errorText[0] != '\0' ? std::string(c.errorText) : std::string(curl_easy_strerror(result)));
        }
    }

    void Remove(HttpTransfer& t) {
        auto it = transfers.find(&t);
        // Transfers that never got a handle, or have already finished, are not listed; cancelling
        // them does nothing.
        if (it == transfers.end()) return;
        // The handle must leave the multi handle before erase runs ~CurlTransfer, which cleans it
        // up.
        curl_multi_remove_handle(multi, it->second->easy);
        transfers.erase(it);
    }
};

CurlHttpClient::CurlHttpClient(HttpClientSettings settings, Clock clock)
    : HttpClient(std::move(clock)), _impl(std::make_unique<Impl>()) {
    GlobalInit();
    _impl->settings = std::move(settings);
    _impl->LoadExtraCas();
    // A bad extra CA is logged but does not stop construction; the client works on with the
    // system's roots.
    if (!_impl->settingsError.empty()) engine::Debug::LogError("HttpClient: " + _impl->settingsError);
    _impl->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    // Must run here, while the virtual Cancel still reaches this class and `_impl` exists; the
    // base destructor runs too late for that. The easy handles go next, and the multi handle last.
    CloseAll();
    _impl->transfers.clear();
    if (_impl->multi) curl_multi_cleanup(_impl->multi);
}

const std::string& CurlHttpClient::SettingsError() const { return _impl->settingsError; }

// Failures are reported through the transfer and not by a return value, so the next Poll delivers
// them to the completion callback like any other outcome.
void CurlHttpClient::Begin(HttpTransfer& transfer) {
    std::unique_ptr<CurlTransfer> c = _impl->multi ? _impl->Make(transfer) : nullptr;
    if (!c) {
        transfer.Fail(HttpOutcome::NetworkError, "the HTTP library could not start a transfer");
        return;
    }
    if (const CURLMcode rc = curl_multi_add_handle(_impl->multi, c->easy); rc != CURLM_OK) {
        transfer.Fail(HttpOutcome::NetworkError, curl_multi_strerror(rc));
        return;
    }
    _impl->transfers.emplace(&transfer, std::move(c));
}

// Moves the transfers on without blocking and ends those that curl reports as done. Body and
// header callbacks run inside curl_multi_perform; the user's callbacks wait for Dispatch.
void CurlHttpClient::Advance() {
    if (!_impl->multi || _impl->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(_impl->multi, &running);
    // Collect first: removing a handle drops its queued messages.
    std::vector<std::pair<CurlTransfer*, CURLcode>> done;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(_impl->multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        char* priv = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &priv);
        done.emplace_back(reinterpret_cast<CurlTransfer*>(priv), m->data.result);
    }
    for (auto& [c, result] : done) {
        // Taken before Remove, which destroys `*c`. The other pointers in `done` stay valid, since
        // each Remove erases one entry and the map holds its transfers by pointer.
        HttpTransfer& t = *c->transfer;
        _impl->Finish(*c, result);
        _impl->Remove(t);
    }
}

void CurlHttpClient::Cancel(HttpTransfer& transfer) { _impl->Remove(transfer); }

bool CurlHttpClient::WaitForActivity(std::chrono::milliseconds maxWait) {
    if (!_impl->multi || _impl->transfers.empty()) return false;
    int fds = 0;
    // A negative wait becomes 0 and 90 s becomes 60 000 ms, which also keeps the value within an
    // int.
    const auto ms = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(maxWait.count(), 0, 60'000));
    curl_multi_poll(_impl->multi, nullptr, 0, ms, &fds);
    // True says that there was something to wait for, not that data came: a wait that ran out
    // returns true as well.
    return true;
}

}  // namespace tavor::platform
