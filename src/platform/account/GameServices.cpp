#include "platform/account/GameServices.h"

#include <algorithm>

namespace tavor::platform {

void RecordingGameServices::Activate() {
    if (_activated) return;
    _activated = true;
    _calls.emplace_back("Activate");
}

void RecordingGameServices::SignIn(bool interactive, Done done) {
    _calls.emplace_back(interactive ? "SignIn interactive" : "SignIn silent");
    _signedIn = _signedIn || _signInAnswer;
    if (done) done(_signedIn);
}

GameAchievement& RecordingGameServices::RecordOf(const std::string& id) {
    if (!_records) _records.emplace();
    const auto found = std::find_if(_records->begin(), _records->end(), [&](const auto& r) { return r.id == id; });
    if (found != _records->end()) return *found;
    _records->push_back(GameAchievement{id, false, 0});
    return _records->back();
}

void RecordingGameServices::ReportProgress(const std::string& id, double percent, Done done) {
    if (!_signedIn) {
        if (done) done(false);
        return;
    }
    _reports.push_back(Report{id, percent});
    GameAchievement& record = RecordOf(id);
    record.percentCompleted = std::max(record.percentCompleted, std::clamp(percent, 0.0, 100.0));
    record.completed = record.percentCompleted >= 100.0;
    if (done) done(true);
}

void RecordingGameServices::IncrementSteps(const std::string& id, int steps, Done done) {
    if (!_signedIn || steps <= 0) {
        if (done) done(false);
        return;
    }
    _calls.push_back("Increment " + id + " " + std::to_string(steps));
    if (done) done(true);
}

void RecordingGameServices::LoadAchievements(Loaded loaded) {
    _calls.emplace_back("Load");
    if (loaded) loaded(_signedIn ? _records : std::nullopt);
}

void RecordingGameServices::ShowAchievements() {
    _calls.emplace_back("Show");
    if (_signedIn) ++_screensShown;
}

}  // namespace tavor::platform
