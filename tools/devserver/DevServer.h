#pragma once
// The local development server (`tavor-devserver`): the management server
// and the game server of the test fixtures, on 127.0.0.1 only, with one
// certificate authority made at start for both. The client finds them
// through the settings file the server writes ("TavorSettings" form, plus
// the authority's PEM file beside it); the management server's launching
// reply names the content tree it serves (DevContentTree.h); a file there that this server did not
// write is never overwritten, and both files are removed again at the end.
//
// Main thread only, except `RequestStop`, which a signal handler may call.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "foundation/Result.h"

namespace tavor::test {
class DevGameServer;
class DevManagementServer;
}  // namespace tavor::test

namespace tavor {

struct DevServerOptions {
    std::uint16_t gamePort = 0;        // --game-port N; 0: ephemeral
    std::uint16_t managementPort = 0;  // --management-port N; 0: ephemeral
    std::filesystem::path settingsFile = "devserver-settings.json";  // --settings FILE
    std::filesystem::path masterFolder;                             // --master DIR
    // --events FILE: the timed events pushed at each login; empty: none.
    std::filesystem::path eventsFile;
    // The store's sample products and offers; empty: none.
    std::filesystem::path storeFile;
    // The content tree served beside the management endpoints; each empty:
    // that half is not served.
    std::filesystem::path contentFolder;  // --content DIR: bundle sources
    std::filesystem::path textFolder;     // --texts DIR: built message files
    int textVersion = 2;                  // --text-version N: the text pack's version
    // The platform whose bundles are served: the client's, which runs as an
    // Android phone (this server's own engine reports its machine's).
    std::string platformName = "Android";
    int state = 200;                                                // --state N: the service state
    double seconds = 0;                                             // --seconds S; 0: until a signal
    // --new-to-lessons: a new player meets the first stages' lessons.
    bool newToLessons = false;
    // --new-to-versus-lessons: a new player meets the versus practice match.
    bool newToVersusLessons = false;
    // --versus-seconds S: the versus match's length; --versus-dummy-after S:
    // a lone versus matchmaker meets the dummy opponent after S seconds
    // (unset: it waits for a second player, or its time-out).
    double versusSeconds = 180;
    std::optional<double> versusDummyAfter;
    // --versus-regen-seconds S, --versus-alert-seconds S,
    // --versus-rejoin-seconds S: regeneration lines every S seconds of play,
    // the hurry-up warning S seconds before the time-over, a dropped player
    // held S seconds for its return (each 0: none).
    double versusRegenSeconds = 15;
    double versusAlertSeconds = 10;
    double versusRejoinSeconds = 20;
    // --season-change MMR:RATE: the versus lobby's first league question of
    // each player is answered with a season change down to MMR, paying
    // RATE coins per point taken (unset: no adjustment).
    std::optional<std::pair<std::int32_t, std::int32_t>> seasonChange;
    // --league-box-keys N: the league-box keys of a new player (unset: none);
    // --league-box-cooltime-seconds S: the box's cool-down after an opening
    // (unset: the box row's).
    std::optional<std::int32_t> leagueBoxKeys;
    std::optional<double> leagueBoxCooltimeSeconds;
    // --new-player-hearts N: a new player's hearts (unset: the maximum).
    std::optional<std::int32_t> newPlayerHearts;
    // --new-player-diamonds N: a new player's diamonds, all free (unset: none).
    std::optional<std::int32_t> newPlayerDiamonds;
    // --new-player-badges: a new player holds the sample badges, none worn.
    bool newPlayerBadges = false;
    // --new-player-cleared-first-stage: a new player has cleared stage 1-1-0
    // (three stars), which opens the bonus stage to it.
    bool newPlayerClearedFirstStage = false;
    // --start-at STAGE: the progress that opens STAGE, as a player meets it
    // (empty: the sample's own): the bonus stage (7-...) a cleared first
    // stage; an event stage 5-R-S the stages of the rounds before R and of
    // round R before S cleared (the rest of round R not played); the event
    // world's stage N the event-world stages before it.
    std::string startAt;
    // --tutorials-done LIST: tutorials the login answer lists as completed.
    std::vector<std::int32_t> tutorialsDone;
    // --refuse-authentication N: every session authentication is refused
    // with realtime result N (unset: the credentials decide).
    std::optional<int> refuseAuthentication;
    bool help = false;
};

// On a bad argument: none, and `error` says which and why.
std::optional<DevServerOptions> ParseDevServerOptions(const std::vector<std::string>& args, std::string& error);
std::string DevServerUsage();
// What a bad command line prints: the reason and where the help is, not the help.
std::string DevServerUsageError(const std::string& error);

// The store page the management server names for a client update.
inline constexpr const char* kSampleInstallUrl = "https://store.example/apps/tavor";

class DevServer {
public:
    // Marks the files this server writes (a key of the settings, a first
    // line of the authority's file).
    static constexpr const char* OwnerMark = "tavor-devserver";

    explicit DevServer(DevServerOptions options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Reads the master data, makes the authority, starts both servers and
    // writes the settings file. An error says what failed; nothing is left
    // running or written then.
    Result<void> Start();
    // Stops both servers and removes the files written.
    void Shutdown();
    void RequestStop() { stopRequested = true; }
    bool StopRequested() const { return stopRequested; }

    std::uint16_t GamePort() const;
    std::uint16_t ManagementPort() const;
    std::filesystem::path CaFile() const;
    test::DevGameServer* Game() { return game.get(); }
    test::DevManagementServer* Management() { return management.get(); }
    // The bundles and the text pack served ("" when not served).
    const std::vector<std::string>& Bundles() const { return bundles; }
    std::string ContentUrl() const;
    // The scout banner's picture (empty before the start).
    std::string ScoutBannerUrl() const;
    // The sample friend request's picture (empty before the start).
    std::string FriendPictureUrl() const;
    std::string TextUrl() const;
    // One line on what was served.
    std::string Summary() const;

private:
    Result<void> WriteFiles(const std::string& caPem);
    static Result<void> CheckOwnFile(const std::filesystem::path& file, bool json);

    DevServerOptions options;
    std::unique_ptr<test::DevManagementServer> management;
    std::unique_ptr<test::DevGameServer> game;
    std::vector<std::filesystem::path> written;
    std::vector<std::string> bundles;
    bool textPack = false;
    std::atomic<bool> stopRequested{false};
};

}  // namespace tavor
