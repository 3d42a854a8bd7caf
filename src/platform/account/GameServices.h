#pragma once
// The store's game-services client: the platform started with a default
// configuration, the local user's sign-in (interactive or silent), progress
// reports for achievement ids, incremental steps, the player's achievement
// records and the store's achievement screen.
//
// Threading: main thread only. Every callback runs before the call that
// takes it returns.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavor::platform {

// One of the player's achievements as the store keeps it.
struct GameAchievement {
    std::string id;
    bool completed = false;
    double percentCompleted = 0;
};

class IGameServices {
public:
    using Done = std::function<void(bool success)>;
    using Loaded = std::function<void(std::optional<std::vector<GameAchievement>> records)>;

    virtual ~IGameServices() = default;

    // Builds the default configuration, initialises the platform with it,
    // switches the debug log off and makes it the active social platform.
    virtual void Activate() = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void SignIn(bool interactive, Done done) = 0;
    // A progress percentage for one achievement; `done` may be empty.
    virtual void ReportProgress(const std::string& id, double percent, Done done) = 0;
    virtual void IncrementSteps(const std::string& id, int steps, Done done) = 0;
    // No answer: nullopt.
    virtual void LoadAchievements(Loaded loaded) = 0;
    virtual void ShowAchievements() = 0;
};

// Keeps what is reported in memory and answers from it: a report raises the
// record of its id (the store keeps the highest percent), the sign-in answers
// with `SetSignInAnswer` (default: the local user signs in).
class RecordingGameServices final : public IGameServices {
public:
    struct Report {
        std::string id;
        double percent = 0;
        bool operator==(const Report&) const = default;
    };

    void Activate() override;
    bool IsSignedIn() const override { return _signedIn; }
    void SignIn(bool interactive, Done done) override;
    void ReportProgress(const std::string& id, double percent, Done done) override;
    void IncrementSteps(const std::string& id, int steps, Done done) override;
    void LoadAchievements(Loaded loaded) override;
    void ShowAchievements() override;

    void SetSignInAnswer(bool signsIn) { _signInAnswer = signsIn; }
    void SignOut() { _signedIn = false; }
    // Replaces what LoadAchievements answers (nullopt: no answer).
    void SetRecords(std::optional<std::vector<GameAchievement>> records) { _records = std::move(records); }

    // "Activate", "SignIn interactive", "SignIn silent", "Load", "Show".
    const std::vector<std::string>& Calls() const { return _calls; }
    const std::vector<Report>& Reports() const { return _reports; }
    int ScreensShown() const { return _screensShown; }

private:
    GameAchievement& RecordOf(const std::string& id);

    bool _activated = false;
    bool _signedIn = false;
    bool _signInAnswer = true;
    int _screensShown = 0;
    std::optional<std::vector<GameAchievement>> _records = std::vector<GameAchievement>{};
    std::vector<std::string> _calls;
    std::vector<Report> _reports;
};

}  // namespace tavor::platform
