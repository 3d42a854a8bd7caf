#pragma once
// The real HTTP client: libcurl's multi interface, driven from `Poll` on the
// main thread (no thread of its own; name resolution may use curl's helper
// thread, which calls nothing of ours). Contract: HttpClient.h.
//
// Only http and https are spoken, redirects included (up to
// `maxRedirects`; an https request is never redirected to plain http). TLS
// peers are always verified: the chain against the system's roots plus the
// settings' extra CA (a test CA), the host name against the certificate
// (curl's check: a wildcard only as a whole left-most label), SNI sent, TLS
// 1.2 or later. There is no switch to turn verification off.
//
// Bodies arrive as sent (no transparent decompression): a .gz file is the
// .gz file.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/http/HttpClient.h"

namespace tavor::platform {

struct HttpClientSettings {
    // Trusted besides the system's roots: PEM text and/or a PEM file, each
    // holding one or more certificates.
    std::string extraCaPem;
    std::filesystem::path extraCaFile;
    std::string userAgent = "tavor";
    int maxRedirects = 5;
    // False: the proxy variables of the environment are ignored (tests on
    // 127.0.0.1).
    bool useEnvironmentProxy = true;
};

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpClientSettings settings = {}, Clock clock = {});
    ~CurlHttpClient() override;

    bool WaitForActivity(std::chrono::milliseconds maxWait) override;

    // Why the extra CA could not be read; empty when it was (or none was
    // given). Such a client still trusts the system's roots.
    const std::string& SettingsError() const;

private:
    void Begin(HttpTransfer& transfer) override;
    void Advance() override;
    void Cancel(HttpTransfer& transfer) override;

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace tavor::platform
