/*
 * Turns the game's running totals into store achievement progress and handles the sign-in this
 * needs. Four fixed groups of tiers are built at construction; stars and versus wins are reported
 * as a share of each tier, worlds and leagues as reached or not. These reports do nothing while
 * signed out. The cache of store records is filled by LoadAchievements, which SignIn calls after
 * its answer, and HasUnsyncedWorldClear reads it.
 */
#include "sdk/services/AchievementManager.h"

#include <algorithm>
#include <utility>

#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "foundation/prefs/PrefKeys.h"

namespace tavor {

namespace {

// The store id is made from the stem and the condition, so stem "stars" with condition 50 gives
// "tavor.achievement.stars.50". Changing a condition therefore changes the id as well.
std::vector<AchievementManager::AchievementData> Group(const std::string& stem,
                                                       std::initializer_list<std::int32_t> conditions) {
    std::vector<AchievementManager::AchievementData> group;
    for (const std::int32_t condition : conditions)
        group.push_back({"tavor.achievement." + stem + "." + std::to_string(condition), condition});
    return group;
}

}  // namespace

AchievementManager::AchievementManager()
    : _gainStars(Group("stars", {50, 100, 200, 300, 500})),
      _worldClears(Group("worlds", {1, 2, 3, 4, 5})),
      _multiWins(Group("versus-wins", {10, 50, 100, 300, 500})),
      _leagues(Group("league", {2, 3, 4, 5})) {}

void AchievementManager::SetClient(std::shared_ptr<platform::IGameServices> client) { _client = std::move(client); }

// Creates the recording client on first need, so the returned reference is valid even if SetClient
// was not called or was given null.
platform::IGameServices& AchievementManager::Client() {
    if (!_client) _client = std::make_shared<platform::RecordingGameServices>();
    return *_client;
}

// Goes through Client, so asking for the recording client also creates it when none is set.
platform::RecordingGameServices* AchievementManager::Recording() {
    return dynamic_cast<platform::RecordingGameServices*>(&Client());
}

// Activates the client set at this moment. One set afterwards is not activated by a further call,
// so SetClient belongs before Init.
void AchievementManager::Init() {
    if (_initialized) return;
    _initialized = true;
    Client().Activate();
}

bool AchievementManager::IsAuthenticated() { return Client().IsSignedIn(); }

void AchievementManager::AutoSignIn(Done onDone) {
    if (IsAuthenticated()) {
        if (onDone) onDone(true);
        return;
    }
    // A missing key counts as the first boot. The flag stays untouched when the player is already
    // signed in, since that case has returned above.
    const bool firstBoot = AdvancedPlayerPrefs::GetBool(PrefKeys::GPGS_FIRST_BOOT, true);
    if (firstBoot) AdvancedPlayerPrefs::SetBool(PrefKeys::GPGS_FIRST_BOOT, false);
    Client().SignIn(firstBoot, [onDone = std::move(onDone)](bool ok) {
        if (onDone) onDone(ok);
    });
}

// Asks interactively whatever the first-boot flag says, and leaves that flag alone. In both
// branches onDone runs before the reload, so it still sees the earlier cache.
void AchievementManager::SignIn(Done onDone) {
    if (IsAuthenticated()) {
        if (onDone) onDone(true);
        LoadAchievements();
        return;
    }
    Client().SignIn(true, [this, onDone = std::move(onDone)](bool ok) {
        if (onDone) onDone(ok);
        LoadAchievements();
    });
}

void AchievementManager::LoadAchievements() {
    // Emptied before the request, so a null answer leaves the cache empty instead of keeping old
    // records.
    _cached.clear();
    Client().LoadAchievements([this](std::optional<std::vector<platform::GameAchievement>> records) {
        if (!records) return;
        // If an id occurs twice, emplace keeps the first record.
        for (platform::GameAchievement& record : *records) _cached.emplace(record.id, std::move(record));
    });
}

void AchievementManager::ReportRatio(const std::vector<AchievementData>& group, std::int32_t amount) {
    if (!IsAuthenticated()) return;
    for (const AchievementData& a : group) {
        // The cast to double keeps the fraction that integer division would lose. A total of 150
        // stars gives 100 for the tiers 50 and 100 (300 and 150 before the clamp), 75 for 200, 50
        // for 300 and 30 for 500. A negative total is reported as 0.
        const double value = std::clamp(static_cast<double>(amount) / a.condition * 100.0, 0.0, 100.0);
        Client().ReportProgress(a.id, value, {});
    }
}

void AchievementManager::ReportReached(const std::vector<AchievementData>& group, std::int32_t value,
                                       bool withCallback) {
    if (!IsAuthenticated()) return;
    for (const AchievementData& a : group) {
        // There is no partial progress here: world 3 reports 100 for the tiers 1 to 3 and 0 for 4
        // and 5.
        const double percent = value >= a.condition ? 100.0 : 0.0;
        Client().ReportProgress(a.id, percent, withCallback ? platform::IGameServices::Done([](bool) {}) : nullptr);
        if (withCallback) {
            const auto cached = _cached.find(a.id);
            // Only the percentage is updated, without waiting for the store. The completed flag
            // keeps its loaded value, and that flag is what HasUnsyncedWorldClear looks at.
            if (cached != _cached.end()) cached->second.percentCompleted = percent;
        }
    }
}

void AchievementManager::IncrementGainStar(std::int32_t totalAmount) { ReportRatio(_gainStars, totalAmount); }

void AchievementManager::IncrementMultiWin(std::int32_t winCount, bool /*isWin*/) { ReportRatio(_multiWins, winCount); }

void AchievementManager::IncrementLeagueRankUp(std::int32_t rank) { ReportReached(_leagues, rank, false); }

void AchievementManager::IncrementWorldClear(std::int32_t worldIndex) { ReportReached(_worldClears, worldIndex, true); }

bool AchievementManager::HasUnsyncedWorldClear(std::int32_t worldNo) const {
    for (const AchievementData& a : _worldClears) {
        if (a.condition < worldNo) continue;
        // A tier with no cached record does not count as unsynced, so the answer is false until
        // achievements have been loaded.
        const auto cached = _cached.find(a.id);
        if (cached != _cached.end() && !cached->second.completed) return true;
    }
    return false;
}

void AchievementManager::ShowAchievementsUI() {
    if (IsAuthenticated()) {
        Client().ShowAchievements();
        return;
    }
    SignIn([this](bool ok) {
        if (ok) Client().ShowAchievements();
    });
}

// Unlike the group reports, this and IncrementAchievement do not check the sign-in; the request
// goes to the client as it is.
void AchievementManager::UnlockAchievement(const std::string& id, double progress, platform::IGameServices::Done done) {
    Client().ReportProgress(id, progress, std::move(done));
}

void AchievementManager::IncrementAchievement(const std::string& id, int steps, platform::IGameServices::Done done) {
    Client().IncrementSteps(id, steps, std::move(done));
}

}  // namespace tavor
