#pragma once
// The player's store achievements: the game-services client started once,
// the sign-in after each game login (interactive on the first boot, then
// silent), progress reports from the game's totals, and the store's
// achievement screen. The store keeps the truth; progress is recomputed from
// the totals at every result, so nothing is kept for a signed-out player.
//
// The first sign-in of an installation is the interactive one; it clears
// "tavor.gpgs.first.boot" (PrefKeys) at once, whatever its answer.
//
// Threading: main thread only. Process-wide (`Inst`; `ResetForTests` starts
// afresh). The client answers before its calls return, so do the callbacks.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/account/GameServices.h"

namespace tavor {

class AchievementManager : public Singleton<AchievementManager> {
public:
    using Done = std::function<void(bool signedIn)>;

    struct AchievementData {
        std::string id;
        std::int32_t condition = 0;
    };

    AchievementManager();

    // Unset: a recording client, made on first use.
    void SetClient(std::shared_ptr<platform::IGameServices> client);
    platform::IGameServices& Client();
    // The recording client, or nullptr when another one is set.
    platform::RecordingGameServices* Recording();

    // Once; later calls change nothing.
    void Init();
    bool IsInitialized() const { return _initialized; }
    bool IsAuthenticated();
    void AutoSignIn(Done onDone);
    void SignIn(Done onDone);
    void LoadAchievements();

    void IncrementGainStar(std::int32_t totalAmount);
    void IncrementMultiWin(std::int32_t winCount, bool isWin);
    void IncrementLeagueRankUp(std::int32_t rank);
    void IncrementWorldClear(std::int32_t worldIndex);
    bool HasUnsyncedWorldClear(std::int32_t worldNo) const;
    void ShowAchievementsUI();

    void UnlockAchievement(const std::string& id, double progress, platform::IGameServices::Done done);
    void IncrementAchievement(const std::string& id, int steps, platform::IGameServices::Done done);

    const std::vector<AchievementData>& GainStars() const { return _gainStars; }
    const std::vector<AchievementData>& WorldClears() const { return _worldClears; }
    const std::vector<AchievementData>& MultiWins() const { return _multiWins; }
    const std::vector<AchievementData>& Leagues() const { return _leagues; }
    const std::map<std::string, platform::GameAchievement>& Cached() const { return _cached; }

private:
    void ReportRatio(const std::vector<AchievementData>& group, std::int32_t amount);
    void ReportReached(const std::vector<AchievementData>& group, std::int32_t value, bool withCallback);

    std::vector<AchievementData> _gainStars;
    std::vector<AchievementData> _worldClears;
    std::vector<AchievementData> _multiWins;
    std::vector<AchievementData> _leagues;
    std::map<std::string, platform::GameAchievement> _cached;
    std::shared_ptr<platform::IGameServices> _client;
    bool _initialized = false;
};

}  // namespace tavor
