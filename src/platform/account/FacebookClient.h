#pragma once
// The Facebook client SDK as the game uses it: start-up and app activation,
// login with read permissions, logout, the current access token and its
// refresh, Graph API GET queries and app requests.
//
// Threading: main thread only. Every answer arrives on the main thread in a
// later frame, never before the asking call returns.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavor::platform {

struct FacebookAccessToken {
    std::string userId;
    std::string tokenString;  // secret-like: never logged
};

struct FacebookLoginResult {
    bool cancelled = false;
    std::string error;  // empty: no error
};

class IFacebookClient {
public:
    virtual ~IFacebookClient() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideUnity) = 0;
    virtual void ActivateApp() = 0;

    virtual bool IsLoggedIn() const = 0;
    virtual std::optional<FacebookAccessToken> CurrentAccessToken() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const FacebookLoginResult&)> done) = 0;
    virtual void LogOut() = 0;
    // The refreshed token, or none.
    virtual void RefreshCurrentAccessToken(std::function<void(std::optional<FacebookAccessToken>)> done) = 0;
    // The answer's error text (empty: none) and its raw JSON text.
    virtual void GraphGet(const std::string& query,
                          std::function<void(const std::string& error, const std::string& rawResult)> done) = 0;
    virtual void AppRequest(const std::string& message, const std::vector<std::string>& to) = 0;
};

// Answers from a scriptable account and friend list, through the engine's
// main-thread queue; keeps every call.
class RecordingFacebookClient final : public IFacebookClient {
public:
    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideUnity) override;
    void ActivateApp() override { _calls.push_back("ActivateApp"); }
    bool IsLoggedIn() const override { return _loggedIn; }
    std::optional<FacebookAccessToken> CurrentAccessToken() const override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const FacebookLoginResult&)> done) override;
    void LogOut() override;
    void RefreshCurrentAccessToken(std::function<void(std::optional<FacebookAccessToken>)> done) override;
    void GraphGet(const std::string& query,
                  std::function<void(const std::string& error, const std::string& rawResult)> done) override;
    void AppRequest(const std::string& message, const std::vector<std::string>& to) override;

    // ---- Script ----
    std::string userId = "fb-player";
    // What a login does: sign in, cancel, or fail with a text.
    enum class LoginOutcome { SignIn, Cancel, Fail } loginOutcome = LoginOutcome::SignIn;
    bool refreshGivesToken = true;
    std::string graphError;
    std::string graphResult = R"({"data":[]})";

    const std::vector<std::string>& Calls() const { return _calls; }

private:
    bool _initialized = false;
    bool _loggedIn = false;
    std::vector<std::string> _calls;
};

}  // namespace tavor::platform
