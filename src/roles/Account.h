#pragma once
// The player's sign-in state as a component reads it: whether the messenger
// or Facebook is logged in, the social network the player's account is kept
// under, the platform account's link and child protections, the agreement
// region, the application's version and the platform account's language;
// and the signal that tells the game a social link changed.
//
// `NoAccount()` is nobody signed in: nothing logged in or linked, no main
// network, the General region, empty texts, the signal ignored.
// `RecordingAccount` answers what a test sets and counts the signals, and
// writes each signal into a test's log when given one.
//
// Main thread only. No call calls back; the signal runs the link watchers
// before it returns.
#include <optional>
#include <string>
#include <vector>

#include "app/player/EulaRegionType.h"
#include "app/player/GlobalMyInfo.h"

namespace tavor {

class Account {
public:
    virtual ~Account() = default;

    // Logged in to that social network now.
    virtual bool IsSnsLoggedIn(SnsType type) const = 0;
    // The network the player's account is kept under; none before the
    // player's store is there.
    virtual std::optional<SnsType> MainSns() const = 0;
    // False, too, while there is no main network.
    bool MainSnsIs(SnsType type) const { return MainSns() == type; }
    // The platform account is linked.
    virtual bool IsHalvernLinked() const = 0;
    // Child protections apply: linked and under 13, or linked with no
    // known birth date.
    virtual bool IsLegalRequestUser() const = 0;
    virtual EulaRegionType EulaRegion() const = 0;
    virtual std::string AppVersion() const = 0;
    // The platform account's language code ("en-US"); empty when none.
    virtual std::string Language() const = 0;
    // Tells the game's link watchers (friends, map) that a social link
    // changed.
    virtual void SignalUpdateLinkSns() = 0;
};

// Nobody signed in.
Account& NoAccount();

class RecordingAccount final : public Account {
public:
    RecordingAccount() = default;
    explicit RecordingAccount(std::vector<std::string>& log) : _log(&log) {}

    bool IsSnsLoggedIn(SnsType type) const override {
        return type == SnsType::FACEBOOK ? facebookLoggedIn : zinnetLoggedIn;
    }
    std::optional<SnsType> MainSns() const override { return mainSns; }
    bool IsHalvernLinked() const override { return halvernLinked; }
    bool IsLegalRequestUser() const override { return legalRequestUser; }
    EulaRegionType EulaRegion() const override { return eulaRegion; }
    std::string AppVersion() const override { return appVersion; }
    std::string Language() const override { return language; }
    void SignalUpdateLinkSns() override {
        ++linkSignals;
        if (_log) _log->push_back("link signal");
    }

    bool zinnetLoggedIn = false;
    bool facebookLoggedIn = false;
    std::optional<SnsType> mainSns;
    bool halvernLinked = false;
    bool legalRequestUser = false;
    EulaRegionType eulaRegion = EulaRegionType::General;
    std::string appVersion;
    std::string language;
    int linkSignals = 0;

private:
    std::vector<std::string>* _log = nullptr;
};

}  // namespace tavor
