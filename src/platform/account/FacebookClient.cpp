#include "platform/account/FacebookClient.h"

#include "engine/app/MainThreadQueue.h"

namespace tavor::platform {
namespace {

void Later(std::function<void()> action) { engine::MainThreadQueue::Instance().Post(std::move(action)); }

}  // namespace

void RecordingFacebookClient::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    (void)onHideUnity;
    _calls.push_back("Init");
    Later([this, onInitComplete] {
        _initialized = true;
        if (onInitComplete) onInitComplete();
    });
}

std::optional<FacebookAccessToken> RecordingFacebookClient::CurrentAccessToken() const {
    if (!_loggedIn) return std::nullopt;
    return FacebookAccessToken{userId, "fb-token-" + userId};
}

void RecordingFacebookClient::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                       std::function<void(const FacebookLoginResult&)> done) {
    std::string call = "LogIn";
    for (const auto& p : permissions) call += " " + p;
    _calls.push_back(call);
    const LoginOutcome outcome = loginOutcome;
    Later([this, outcome, done] {
        FacebookLoginResult result;
        if (outcome == LoginOutcome::SignIn) _loggedIn = true;
        result.cancelled = outcome == LoginOutcome::Cancel;
        if (outcome == LoginOutcome::Fail) result.error = "login failed";
        if (done) done(result);
    });
}

void RecordingFacebookClient::LogOut() {
    _calls.push_back("LogOut");
    // The SDK forgets the user a moment later.
    Later([this] { _loggedIn = false; });
}

void RecordingFacebookClient::RefreshCurrentAccessToken(std::function<void(std::optional<FacebookAccessToken>)> done) {
    _calls.push_back("RefreshCurrentAccessToken");
    const bool gives = refreshGivesToken;
    Later([this, gives, done] {
        if (done) done(gives ? CurrentAccessToken() : std::nullopt);
    });
}

void RecordingFacebookClient::GraphGet(const std::string& query,
                                       std::function<void(const std::string&, const std::string&)> done) {
    _calls.push_back("GraphGet " + query);
    Later([error = graphError, result = graphResult, done] {
        if (done) done(error, result);
    });
}

void RecordingFacebookClient::AppRequest(const std::string& message, const std::vector<std::string>& to) {
    std::string call = "AppRequest " + message;
    for (const auto& id : to) call += " " + id;
    _calls.push_back(call);
}

}  // namespace tavor::platform
