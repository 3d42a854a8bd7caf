/*
 * Turns command-line words into options, runs an HTTPS management server and a game server in one
 * process, and writes the two files a local client needs to reach them. ParseDevServerOptions
 * fills a DevServerOptions; DevServer keeps it, and Start checks the output files, loads the
 * master data and builds the content before it opens a port. The management server comes up first
 * because the game server's script holds picture URLs on it; the settings file is written last,
 * once the real ports are known. Shutdown stops both servers and removes the files listed in
 * `written`. The URL getters and Summary read the same members and have an answer for a server
 * that is not running.
 */
#include "DevServer.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "DevContentTree.h"

#include "platform/files/FileIo.h"
#include "proto/messages/GameProtocolFiles.h"
#include "rules/map/MapInfoParser.h"
#include "support/DevGameServer.h"
#include "support/DevManagementServer.h"
#include "support/TestCertificates.h"

namespace tavor {
namespace {

// Far above the settings file and the certificate the server writes.
constexpr std::uint64_t kMaxOwnFileBytes = 1u << 20;

// The whole text must be the number: from_chars skips no blanks and takes no plus sign, and the
// end test refuses what follows the digits. "12x" fails although `out` then already holds 12, so a
// caller must not use `out` after false.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && p == end;
}

// Reads into a wider type first, so that 70000 is seen as too large instead of being cut to 16
// bits. `port` is written only on success. 0 passes and stands for any free port.
bool ParsePort(const std::string& text, std::uint16_t& port) {
    unsigned value = 0;
    if (!ParseNumber(text, value) || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

// The realtime session's password word for this run: random, never printed.
std::string RandomWord() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // The array has 36 characters and a closing NUL, so sizeof is 37 and the highest index the
    // inclusive range may give is 35, the "9". With - 1 the NUL could end up in the word.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kAlphabet) - 2);
    std::string word;
    for (int i = 0; i < 24; ++i) word += kAlphabet[pick(device)];
    return word;
}

// Writes beside the target and renames over it, so a client that polls for the file finds either
// no new file or the complete one, never a half-written text. It replaces whatever is at `file`;
// the ownership test is CheckOwnFile's and has to come before.
Result<void> WriteFile(const std::filesystem::path& file, const std::string& text) {
    const auto temp = std::filesystem::path(file.string() + ".tmp");
    {
        // The inner block closes the stream before the permissions and the rename touch the file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return MakeError(ResultCode::IoFailed, "cannot be written", temp.string());
    }
    std::error_code ec;
    // Owner read and write only, since the settings text carries the session password. This comes
    // before the rename so that the mode is already narrowed when the file takes its final name.
    std::filesystem::permissions(temp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return MakeError(ResultCode::IoFailed, "cannot be written", file.string());
    }
    return {};
}

}  // namespace

// The defaults and ranges quoted here are plain text, not taken from DevServerOptions or the
// parser. A changed default, limit or option name has to be changed here as well.
std::string DevServerUsage() {
    return "usage: tavor-devserver [OPTIONS]\n"
           "Serves the management server (HTTPS) and the game server (TLS, realtime frames) on 127.0.0.1\n"
           "for a local client, with a certificate authority made at start.\n"
           "  --settings FILE         the client settings to write (default devserver-settings.json);\n"
           "                          the authority's PEM goes to FILE.ca.pem. A file there that this\n"
           "                          server did not write is never replaced. Both are removed at the end.\n"
           "  --game-port N           the game server's port (default: any free port)\n"
           "  --management-port N     the management server's port (default: any free port)\n"
           "  --master DIR            the sample master data (default resources/devserver/master)\n"
           "  --events FILE           the sample timed events (default resources/devserver/events.json)\n"
           "  --store FILE            the store's sample products and offers (default\n"
           "                          resources/devserver/store.json); the client's store stand-in\n"
           "                          sells its packs, the offers are pushed at login\n"
           "  --content DIR           bundle sources served as the content tree (default resources/content)\n"
           "  --texts DIR             built message files served as the text pack (default: the build's)\n"
           "  --text-version N        the text pack's version (default 2)\n"
           "  --state N               the service state the management server reports (default 200)\n"
           "  --seconds S             stop after S seconds (default: at SIGINT or SIGTERM)\n"
           "  --new-to-lessons        new players meet the first stages' lessons\n"
           "  --new-to-versus-lessons new players meet the versus practice match\n"
           "  --versus-seconds S      the versus match's length (default 180)\n"
           "  --versus-dummy-after S  a lone versus player meets a dummy opponent after S seconds\n"
           "                          (default: it waits for a second player until its time-out)\n"
           "  --versus-regen-seconds S   versus regeneration lines every S seconds of play (default 15; 0: none)\n"
           "  --versus-alert-seconds S   the hurry-up warning S seconds before the time-over (default 10; 0: none)\n"
           "  --versus-rejoin-seconds S  a versus player whose connection drops is held S seconds for its\n"
           "                             return (default 20; 0: it loses at once)\n"
           "  --season-change MMR:RATE   each player's first versus lobby meets a season change down to\n"
           "                             MMR points, paying RATE coins per point taken (default: none)\n"
           "  --league-box-keys N     a new player's league-box keys (0 to 1000; default none)\n"
           "  --new-player-hearts N   a new player's hearts (0 to 99; default the master data's maximum)\n"
           "  --new-player-diamonds N a new player's diamonds, all free (0 to 100000; default none)\n"
           "  --new-player-badges     a new player holds three sample badges, none worn\n"
           "  --new-player-cleared-first-stage  a new player has cleared stage 1-1-0 (3 stars), which\n"
           "                          opens the bonus stage to it\n"
           "  --start-at STAGE        new players have the progress that opens STAGE (type-main-sub):\n"
           "                          7-...: stage 1-1-0 cleared; 5-R-S: the event stages of the rounds\n"
           "                          before R and those of round R before S cleared, the rest of round R\n"
           "                          not played; 6-N-0: event-world stages 1 to N-1 cleared; 2-N-0 (a\n"
           "                          hidden stage): every stage of its world cleared with three stars\n"
           "  --tutorials-done LIST   tutorial ids, separated by commas, that the login answer lists as\n"
           "                          completed (20400: the client's data download is due)\n"
           "  --league-box-cooltime-seconds S  the league box's cool-down after an opening\n"
           "                          (default: the box row's)\n"
           "  --refuse-authentication N  the game server refuses every session authentication with\n"
           "                          realtime result N (1 content, 2 maintenance, up to 99) and answers\n"
           "                          nothing else on that connection\n"
           "  --help                  this text\n";
}

// `error` is one of the parser's messages, which carry neither the program's name nor a line end;
// both are added here.
std::string DevServerUsageError(const std::string& error) {
    return "tavor-devserver: " + error + "\nRun tavor-devserver --help for the options.\n";
}

namespace {

// --refuse-authentication N: a refusal's result, any non-zero one.
bool ParseAuthenticationRefusal(const std::string& value, DevServerOptions& options, std::string& error) {
    int result = 0;
    if (!ParseNumber(value, result) || result < 1 || result > 99) {
        error = "--refuse-authentication " + value + ": not a result from 1 to 99";
        return false;
    }
    options.refuseAuthentication = result;
    return true;
}

// The three numbers of a stage id in order: "5-12-3" gives type 5, main 12, sub 3. The type
// decides which of the --start-at helpers below acts on it; the others leave the new player alone.
struct StageIdParts {
    int type = 0;
    int main = 0;
    int sub = 0;
};

// "type-main-sub", three whole numbers from 0.
std::optional<StageIdParts> ParseStageId(const std::string& id) {
    StageIdParts parts;
    std::istringstream in(id);
    char dash1 = 0;
    char dash2 = 0;
    // The eof test refuses anything after the last number, such as "7-1-0x". A doubled dash as in
    // "5-1--2" reads as sub -2 and fails the sign test. An empty id fails at the first read, which
    // is how the helpers below see that no start stage was asked for.
    if (!(in >> parts.type >> dash1 >> parts.main >> dash2 >> parts.sub) || !in.eof() || dash1 != '-' ||
        dash2 != '-' || parts.type < 0 || parts.main < 0 || parts.sub < 0)
        return std::nullopt;
    return parts;
}

// The first number of a stage id, as ParseStageId returns it in `type`.
constexpr int kHiddenStageMapType = 2;
constexpr int kEventStageMapType = 5;
constexpr int kEventWorldMapType = 6;
constexpr int kBonusStageMapType = 7;
// Stages of an event round are numbered from 1 to this count in the id's last place.
constexpr int kStagesPerEventRound = 5;

// The stages a new player has behind it.
void SetNewPlayerProgress(const DevServerOptions& options, test::DevGameServerScript& script) {
    const std::optional<StageIdParts> start = ParseStageId(options.startAt);
    // For the bonus type only the first number counts; any 7-... id gives the same progress as
    // --new-player-cleared-first-stage.
    if (options.newPlayerClearedFirstStage || (start && start->type == kBonusStageMapType)) {
        script.editNewPlayer = test::DevGameServer::ClearFirstStage;
    }
    if (start && start->type == kEventWorldMapType) {
        // The asked stage itself stays uncleared: 6-4-0 adds 6-1-0, 6-2-0 and 6-3-0, while 6-1-0
        // adds nothing. The id's last number is not looked at.
        for (int n = 1; n < start->main; ++n) {
            script.richEventClearedStages.push_back(std::to_string(kEventWorldMapType) + "-" + std::to_string(n) + "-0");
        }
    }
}

// A hidden stage 2-N-0 opens once its world's stars are all won: the stages
// of the world the master's map of it names, each with three stars.
std::vector<test::devgame::Stage> HiddenStageWorldClears(const DevServerOptions& options,
                                                         const test::DevMasterData& master) {
    const std::optional<StageIdParts> start = ParseStageId(options.startAt);
    if (!start || start->type != kHiddenStageMapType) return {};
    const test::devgame::MasterDataRes maps = master.Part(test::devgame::MAP_DATA);
    for (const auto& [key, row] : maps.mapbasedata()) {
        // The map is a byte string inside the row. The span only views it, so the row has to
        // outlive the read, as it does here because `maps` is a local copy.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(row.mapdata().data());
        const auto map = MapInfoParser::ReadMapFromBytes(std::span<const std::uint8_t>(bytes, row.mapdata().size()));
        // The id is compared as text with the option as typed, and the first match ends the
        // search. A map that cannot be read is passed over, so one bad row does not stop the
        // others.
        if (map && map->id == options.startAt) return test::DevGameServer::WorldStagesCleared(master, map->worldIndex);
    }
    return {};
}

// An event stage 5-R-S: the event-stage progress has every stage of the
// rounds before R cleared and, in round R, the stages before S, each with
// the stars its round's mission asks (three for mission 2) or those already
// held; the round's stages from S on are not played yet (a cleared stage of
// round 1 cannot be played again).
void ReachEventStageRound(const DevServerOptions& options, test::DevGameServerScript& script) {
    const std::optional<StageIdParts> start = ParseStageId(options.startAt);
    if (!start || start->type != kEventStageMapType || !script.runningEvents) return;
    const test::devgame::EventInfo* event = nullptr;
    // The first event of the type wins; later ones are ignored.
    for (const auto& info : *script.runningEvents)
        if (!event && info.eventtype() == "EventStage") event = &info;
    if (!event) return;
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // ends in the return below.
    const nlohmann::json details = nlohmann::json::parse(event->details(), nullptr, false);
    if (!details.is_object() || !details.contains("GameEventRoundRewardInfos")) return;
    const nlohmann::json& rounds = details["GameEventRoundRewardInfos"];
    if (!rounds.is_array()) return;
    // The id's second number is matched against MapGroupId, and the Round of that entry is what
    // the loop further down compares. If groups 11, 12 and 13 are rounds 1, 2 and 3, then 5-12-3
    // gives round 2. If several entries name the group, the last one counts.
    int round = -1;
    for (const auto& info : rounds)
        if (info.is_object() && info.value("MapGroupId", -1) == start->main) round = info.value("Round", -1);
    if (round < 1) return;
    // Progress that belongs to another event is thrown away, not mixed in; progress of this event
    // is kept and edited record by record.
    if (!script.eventStageProgress || script.eventStageProgress->eventid() != event->eventid()) {
        script.eventStageProgress.emplace();
        script.eventStageProgress->set_eventid(event->eventid());
    }
    auto& records = *script.eventStageProgress->mutable_stagemap();
    for (const auto& info : rounds) {
        // Rounds after the asked one are skipped, so records the script already has for them stay
        // as they are.
        if (!info.is_object() || info.value("Round", 0) > round) continue;
        const int group = info.value("MapGroupId", 0);
        const int stars = info.value("MissionCode", 1) == 2 ? 3 : 1;
        // Carrying on with 5-12-3: round 1 is below round 2, so all five stages 5-11-1 to 5-11-5
        // are cleared; in round 2 the limit is 3 - 1 = 2, so 5-12-1 and 5-12-2 are cleared and
        // 5-12-3 to 5-12-5 are erased. A sub of 0 or 1 clears nothing in the asked round.
        const int clearedUpTo = info.value("Round", 0) < round ? kStagesPerEventRound : start->sub - 1;
        for (int i = 1; i <= kStagesPerEventRound; ++i) {
            const std::string id = std::to_string(kEventStageMapType) + "-" + std::to_string(group) + "-" + std::to_string(i);
            if (i > clearedUpTo) {
                // Erased, not just marked uncleared, so that a record loaded earlier cannot make
                // the stage count as played. Erasing an id that is not there does nothing.
                records.erase(id);
                continue;
            }
            test::devgame::Stage& record = records[id];
            record.set_mapid(id);
            record.set_maptype(test::devgame::GAME_MAP_TYPE_EVENT_STAGE);
            record.set_mainindex(group);
            record.set_subindex(i);
            // operator[] made an empty record with 0 stars if there was none. The maximum raises
            // it to what the mission asks and keeps three stars already held when the mission asks
            // for one.
            record.set_star(std::max(record.star(), stars));
            record.set_clear(true);
        }
    }
}

}  // namespace

// Returns nullopt with `error` set at the first bad argument, so a half-filled set of options
// never reaches the caller. For a repeated option the last value stands. An empty list gives the
// defaults. --help only sets its flag and parsing goes on, so a bad argument after it is still an
// error.
std::optional<DevServerOptions> ParseDevServerOptions(const std::vector<std::string>& args, std::string& error) {
    DevServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--new-to-lessons") {
            options.newToLessons = true;
            continue;
        }
        if (arg == "--new-to-versus-lessons") {
            options.newToVersusLessons = true;
            continue;
        }
        if (arg == "--new-player-badges") {
            options.newPlayerBadges = true;
            continue;
        }
        if (arg == "--new-player-cleared-first-stage") {
            options.newPlayerClearedFirstStage = true;
            continue;
        }
        // Every option that takes a value must be listed here and have its own branch below. One
        // that is listed without a branch falls into the final else, which reads it as seconds and
        // stores it in `options.seconds`.
        static const std::vector<std::string> kValued{"--settings", "--game-port", "--management-port", "--master", "--events", "--store",
                                                     "--state",    "--seconds",   "--content",         "--texts",
                                                     "--text-version", "--versus-seconds", "--versus-dummy-after",
                                                     "--versus-regen-seconds", "--versus-alert-seconds",
                                                     "--versus-rejoin-seconds", "--season-change",
                                                     "--league-box-keys", "--new-player-hearts", "--new-player-diamonds", "--tutorials-done",
                                                     "--league-box-cooltime-seconds", "--refuse-authentication",
                                                     "--start-at"};
        if (std::find(kValued.begin(), kValued.end(), arg) == kValued.end()) {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // The next word is taken as the value whatever it looks like: "--settings --help" names a
        // file called "--help". The index moves on so that the loop does not read the value as an
        // option.
        const std::string& value = args[++i];
        if (arg == "--refuse-authentication") {
            if (!ParseAuthenticationRefusal(value, options, error)) return std::nullopt;
        } else if (arg == "--start-at") {
            // Only the shape is tested here, because the master data and the events that could
            // tell whether the stage exists are not loaded yet. The text is kept as typed, since
            // the hidden-stage search compares it with map ids.
            if (!ParseStageId(value)) {
                error = "--start-at " + value + ": not a stage id (type-main-sub, whole numbers)";
                return std::nullopt;
            }
            options.startAt = value;
        } else if (arg == "--settings") {
            if (value.empty()) {
                error = "--settings needs a file name";
                return std::nullopt;
            }
            options.settingsFile = value;
        } else if (arg == "--master") {
            options.masterFolder = value;
        } else if (arg == "--events") {
            options.eventsFile = value;
        } else if (arg == "--store") {
            options.storeFile = value;
        } else if (arg == "--content") {
            options.contentFolder = value;
        } else if (arg == "--texts") {
            options.textFolder = value;
        } else if (arg == "--text-version") {
            // The number is parsed straight into the options; a value such as 0 is stored there
            // before it is refused, which does no harm because the options are then dropped.
            if (!ParseNumber(value, options.textVersion) || options.textVersion < 1) {
                error = "--text-version " + value + ": not a whole number from 1";
                return std::nullopt;
            }
        } else if (arg == "--game-port" || arg == "--management-port") {
            std::uint16_t port = 0;
            if (!ParsePort(value, port)) {
                error = arg + " " + value + ": not a port from 0 to 65535";
                return std::nullopt;
            }
            (arg == "--game-port" ? options.gamePort : options.managementPort) = port;
        } else if (arg == "--state") {
            // A closed list, so a number between two states, such as 203, is refused and not
            // passed on to the client.
            static const std::vector<int> kStates{0, 200, 201, 202, 300, 301, 400, 499};
            if (!ParseNumber(value, options.state) ||
                std::find(kStates.begin(), kStates.end(), options.state) == kStates.end()) {
                error = "--state " + value + ": not one of 0, 200, 201, 202, 300, 301, 400, 499";
                return std::nullopt;
            }
        } else if (arg == "--season-change") {
            std::istringstream in(value);
            std::int32_t mmr = -1;
            std::int32_t rate = -1;
            char colon = 0;
            // "1200:5" gives 1200 points and 5 coins per point. Both start at -1, and a missing
            // part, another separator, or text after the rate is refused. A number too large for
            // 32 bits fails the stream read.
            if (!(in >> mmr >> colon >> rate) || !in.eof() || colon != ':' || mmr < 0 || rate < 0 || rate > 1000000) {
                error = "--season-change " + value + ": not MMR:RATE (two numbers from 0, the rate up to 1000000)";
                return std::nullopt;
            }
            options.seasonChange = std::make_pair(mmr, rate);
        } else if (arg == "--league-box-keys") {
            std::istringstream in(value);
            int keys = -1;
            if (!(in >> keys) || !in.eof() || keys < 0 || keys > 1000) {
                error = arg + " " + value + ": not a number of keys from 0 to 1000";
                return std::nullopt;
            }
            options.leagueBoxKeys = keys;
        } else if (arg == "--new-player-hearts") {
            int hearts = -1;
            if (!ParseNumber(value, hearts) || hearts < 0 || hearts > 99) {
                error = arg + " " + value + ": not a number of hearts from 0 to 99";
                return std::nullopt;
            }
            options.newPlayerHearts = hearts;
        } else if (arg == "--new-player-diamonds") {
            int diamonds = -1;
            if (!ParseNumber(value, diamonds) || diamonds < 0 || diamonds > 100000) {
                error = arg + " " + value + ": not a number of diamonds from 0 to 100000";
                return std::nullopt;
            }
            options.newPlayerDiamonds = diamonds;
        } else if (arg == "--tutorials-done") {
            // A repeated option replaces the earlier list instead of adding to it.
            options.tutorialsDone.clear();
            std::istringstream in(value);
            std::string id;
            // An empty piece, as in "1,,2", fails in ParseNumber, and so does a blank after a
            // comma. The order given is kept.
            while (std::getline(in, id, ',')) {
                std::int32_t number = 0;
                if (!ParseNumber(id, number) || number < 1) {
                    error = arg + " " + value + ": not tutorial ids (whole numbers from 1) separated by commas";
                    return std::nullopt;
                }
                options.tutorialsDone.push_back(number);
            }
            // getline yields no last empty piece for "20400,", so the trailing comma has to be
            // looked for separately. An empty value gives no pieces at all, and the empty test
            // comes first so that back() is not called on an empty string.
            if (options.tutorialsDone.empty() || value.back() == ',') {
                error = arg + " " + value + ": not tutorial ids (whole numbers from 1) separated by commas";
                return std::nullopt;
            }
        } else {
            std::istringstream in(value);
            double seconds = -1;
            // The range is written as a negated "inside" test, so a value that compares false with
            // everything is refused too. The upper limit of 10000000 becomes 10000000000 when
            // Start turns it into milliseconds, which fits in 64 bits. A versus match of length 0
            // is refused; the other options take 0.
            if (!(in >> seconds) || !in.eof() || !(seconds >= 0 && seconds <= 1e7) ||
                (arg == "--versus-seconds" && seconds == 0)) {
                error = arg + " " + value + ": not a number of seconds from " +
                        (arg == "--versus-seconds" ? "above 0" : "0") + " to 10000000";
                return std::nullopt;
            }
            if (arg == "--versus-seconds") {
                options.versusSeconds = seconds;
            } else if (arg == "--versus-dummy-after") {
                options.versusDummyAfter = seconds;
            } else if (arg == "--versus-regen-seconds") {
                options.versusRegenSeconds = seconds;
            } else if (arg == "--versus-alert-seconds") {
                options.versusAlertSeconds = seconds;
            } else if (arg == "--versus-rejoin-seconds") {
                options.versusRejoinSeconds = seconds;
            } else if (arg == "--league-box-cooltime-seconds") {
                options.leagueBoxCooltimeSeconds = seconds;
            } else {
                options.seconds = seconds;
            }
        }
    }
    // Two zeros are no clash, as each server then gets a free port of its own.
    if (options.gamePort != 0 && options.gamePort == options.managementPort) {
        error = "--game-port and --management-port name the same port";
        return std::nullopt;
    }
    return options;
}

DevServer::DevServer(DevServerOptions value) : options(std::move(value)) {}

DevServer::~DevServer() { Shutdown(); }

// The port in use, which differs from the option when that was 0; 0 while the server is not
// running.
std::uint16_t DevServer::GamePort() const { return game ? game->Port() : 0; }
std::uint16_t DevServer::ManagementPort() const { return management ? management->Port() : 0; }
std::filesystem::path DevServer::CaFile() const { return options.settingsFile.string() + ".ca.pem"; }

// An absent file passes. One that exists must be a regular file carrying the owner mark, so that a
// mistyped --settings cannot overwrite somebody's file, while files left by an earlier run may be
// replaced.
Result<void> DevServer::CheckOwnFile(const std::filesystem::path& file, bool json) {
    std::error_code ec;
    // symlink_status looks at the link itself: a link counts as existing even when its target is
    // gone, and the next test refuses it as not a regular file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return {};
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) {
        return MakeError(ResultCode::Unsupported, "exists and is not a regular file; not replaced", file.string());
    }
    auto read = platform::ReadWholeFile(file, kMaxOwnFileBytes);
    if (!read) return MakeError(read.Error().code, read.Error().text + "; not replaced", file.string());
    const std::string& text = *read;
    bool own = false;
    if (json) {
        // Text that is not JSON parses to a discarded value and so counts as not our own, with no
        // exception.
        const auto parsed = nlohmann::json::parse(text, nullptr, false);
        own = parsed.is_object() && parsed.contains("writtenBy") && parsed["writtenBy"] == OwnerMark;
    } else {
        // The search is held at position 0, so this is a prefix test. The mark must match the
        // first line Start writes ahead of the PEM.
        own = text.rfind(std::string("# ") + OwnerMark, 0) == 0;
    }
    if (!own) return MakeError(ResultCode::Unsupported, "exists and was not written by tavor-devserver; not replaced",
                               file.string());
    return {};
}

// Reports failures as a Result and turns the exceptions of the certificate and server set-up into
// one. The steps that need no port come first, so a bad folder or a foreign file is reported
// before anything listens.
Result<void> DevServer::Start() {
    if (game || management) return MakeError(ResultCode::Unsupported, "started already");
    // Before anything runs: never leave a server up that cannot tell a client where it is.
    if (auto own = CheckOwnFile(options.settingsFile, true); !own) return own;
    if (auto own = CheckOwnFile(CaFile(), false); !own) return own;
    auto master = test::LoadDevMasterData(options.masterFolder);
    if (!master) {
        return MakeError(master.Error().code, "master data: " + master.Error().Describe());
    }
    // Has to be worked out here, because the master data is moved into the game server's options
    // further down and is no longer readable afterwards.
    const std::vector<test::devgame::Stage> hiddenWorld = HiddenStageWorldClears(options, *master);
    DevContentOptions contentOptions;
    contentOptions.bundleSource = options.contentFolder;
    contentOptions.textFolder = options.textFolder;
    contentOptions.textVersion = options.textVersion;
    contentOptions.platformName = options.platformName;
    auto content = BuildDevContentTree(contentOptions);
    if (!content) return MakeError(content.Error().code, "content: " + content.Error().Describe());
    RegisterGameProtocols();
    test::TestIdentity identity;
    try {
        identity = test::MakeTestIdentity(test::PeerCertificate::Valid);
    } catch (const std::exception& e) {
        return MakeError(ResultCode::IoFailed, std::string("certificate authority: ") + e.what());
    }
    const std::string password = RandomWord();
    try {
        test::DevManagementOptions m;
        m.port = options.managementPort;
        // The same identity goes to both servers, so the single authority written to the CA file
        // covers both connections.
        m.identity = identity;
        management = std::make_unique<test::DevManagementServer>(m);
    } catch (const std::exception& e) {
        return MakeError(ResultCode::IoFailed, "management server on port " + std::to_string(options.managementPort) +
                                                   ": " + e.what());
    }
    try {
        test::DevGameServerOptions g;
        g.port = options.gamePort;
        g.identity = identity;
        g.sessionPassword = password;
        g.master = std::move(*master);
        game = std::make_unique<test::DevGameServer>(std::move(g));
        test::DevGameServerScript script;
        script.newToLessons = options.newToLessons;
        // This URL and the next are built from the management server's base URL, so they would be
        // empty if that server were not up yet.
        script.scoutBannerUrl = ScoutBannerUrl();
        script.friendPictureUrl = FriendPictureUrl();
        script.newToVersusLessons = options.newToVersusLessons;
        // The options are in seconds with fractions and the script in whole milliseconds: 0.5
        // becomes 500, and what is left below a millisecond is cut off.
        script.versusMatchMilliseconds = static_cast<std::int64_t>(options.versusSeconds * 1000);
        script.versusRegenMilliseconds = static_cast<std::int64_t>(options.versusRegenSeconds * 1000);
        script.versusRegenAlertMilliseconds = static_cast<std::int64_t>(options.versusAlertSeconds * 1000);
        script.versusRejoinMilliseconds = static_cast<std::int64_t>(options.versusRejoinSeconds * 1000);
        script.leagueBoxStartKeys = options.leagueBoxKeys;
        // The test is for presence, not for the value: --new-player-hearts 0 gives a player with
        // no hearts, while leaving the option out leaves the field unset.
        if (options.newPlayerHearts) script.newPlayerHearts.emplace().set_hearts(*options.newPlayerHearts);
        script.loginTutorials = options.tutorialsDone;
        if (options.newPlayerBadges) script.newPlayerBadges = test::DevGameServer::SampleBadges();
        SetNewPlayerProgress(options, script);
        // Assigned after SetNewPlayerProgress, so it takes the place of the first-stage edit when
        // both were asked for. The list is captured by value because the script keeps the function
        // after Start has returned.
        if (!hiddenWorld.empty()) {
            script.editNewPlayer = [hiddenWorld](test::devgame::GameLoginRes& player) {
                test::DevGameServer::ClearStages(player, hiddenWorld);
            };
        }
        if (options.leagueBoxCooltimeSeconds) {
            script.leagueBoxCooltimeMilliseconds = static_cast<std::int64_t>(*options.leagueBoxCooltimeSeconds * 1000);
        }
        // An unset option leaves the script's own value alone; 0 is a real value and differs from
        // it.
        if (options.versusDummyAfter) {
            script.matchAfterMilliseconds = static_cast<std::int64_t>(*options.versusDummyAfter * 1000);
        }
        if (!options.eventsFile.empty()) {
            if (auto events = test::LoadDevEvents(options.eventsFile, script); !events) {
                // A return inside the try does not pass through the catch, so both servers are
                // dropped by hand. If they stayed, the check at the top would refuse a second
                // Start.
                management.reset();
                game.reset();
                return MakeError(events.Error().code, "events: " + events.Error().Describe());
            }
        }
        // Must stand after the events are loaded, as it reads the running events and edits the
        // event-stage progress in the script.
        ReachEventStageRound(options, script);
        if (!options.storeFile.empty()) {
            if (auto store = test::LoadDevStore(options.storeFile, script); !store) {
                management.reset();
                game.reset();
                return MakeError(store.Error().code, "store: " + store.Error().Describe());
            }
        }
        if (options.seasonChange) {
            script.seasonChange = test::DevGameServerScript::SeasonChange{options.seasonChange->first,
                                                                          options.seasonChange->second};
        }
        if (options.refuseAuthentication) {
            script.authResult = static_cast<com::velgrin::skarn::common::protocol::ResultCodeAuth>(
                *options.refuseAuthentication);
        }
        game->SetScript(script);
        if (options.newPlayerDiamonds) {
            test::devgame::UserPropertyData wallet;
            wallet.set_diamonds(*options.newPlayerDiamonds);
            // Both fields get the same number, which makes the whole balance free diamonds.
            wallet.set_freediamonds(*options.newPlayerDiamonds);
            game->SetWallets(wallet);
        }
    } catch (const std::exception& e) {
        management.reset();
        return MakeError(ResultCode::IoFailed, "game server on port " + std::to_string(options.gamePort) + ": " +
                                                   e.what());
    }
    test::DevManagementScript script;
    script.state = options.state;
    // Takes the port from the running server, since the option may be 0.
    script.serverUrl = "localhost:" + std::to_string(game->Port());
    // The store page an update notice sends the player to.
    script.installUrl = kSampleInstallUrl;
    ServeDevContentTree(management->Http(), *content);
    // Set before the URLs are asked for: ContentUrl looks at `bundles` and TextUrl at `textPack`,
    // and each gives an empty string while its half is missing.
    bundles = content->bundles;
    textPack = content->hasTextPack;
    script.cdnUrl = ContentUrl();
    script.downloadable = bundles;
    // The number the content tree was built with, so that the version the client is told matches
    // the one in the served paths.
    script.assetBundleVersion = std::to_string(contentOptions.bundleVersion);
    script.quirewrightCdnUrl = TextUrl();
    management->SetScript(script);

    // What the client needs to connect. `writtenBy` is what CheckOwnFile looks for on the next
    // run, and the CA path is made absolute so that it does not depend on the client's working
    // directory.
    nlohmann::json settings = {
        {"writtenBy", OwnerMark},
        {"managementServer", management->BaseUrl()},
        {"defaultGameServerAddress", script.serverUrl},
        {"sessionPassword", password},
        {"trustedCaFile", std::filesystem::absolute(CaFile()).string()},
    };
    // The packs the client's store stand-in sells, as the store file lists them.
    if (!options.storeFile.empty()) {
        // The packs are copied over as the file has them. If the file cannot be read here or has
        // no "packs", the settings simply lack "storeProducts".
        if (auto text = platform::ReadWholeFile(options.storeFile)) {
            const auto store = nlohmann::json::parse(*text, nullptr, false);
            if (store.is_object() && store.contains("packs")) settings["storeProducts"] = store["packs"];
        }
    }
    // The CA file goes first because the settings name it: a client that sees the settings file
    // can open the authority at once. The leading "# " line is the owner mark; PEM readers skip
    // text ahead of the BEGIN line.
    if (auto wrote = WriteFile(CaFile(), std::string("# ") + OwnerMark + " certificate authority\n" + identity.caPem);
        !wrote) {
        Shutdown();
        return wrote;
    }
    // Listed only after the write has succeeded, so Shutdown removes no file that this run did not
    // write. If the settings write then fails, the CA file is already listed and gets removed.
    written.push_back(CaFile());
    if (auto wrote = WriteFile(options.settingsFile, settings.dump(2) + "\n"); !wrote) {
        Shutdown();
        return wrote;
    }
    written.push_back(options.settingsFile);
    return {};
}

// May be called at any time and more than once, as the destructor does after an explicit call: the
// pointers are tested or simply reset, and the list is emptied. Removing with an error code means
// that a file already gone raises nothing, which matters in a destructor.
void DevServer::Shutdown() {
    if (game) game->Stop();
    game.reset();
    management.reset();
    std::error_code ec;
    for (const auto& file : written) std::filesystem::remove(file, ec);
    written.clear();
}

// Empty when no bundles were built, so the client is not pointed at a content address with nothing
// behind it.
std::string DevServer::ContentUrl() const {
    return management && !bundles.empty() ? management->BaseUrl() + DevContentTree::ContentPath : std::string();
}

// Needs only the running management server, because the banner is served whether or not a content
// folder was given.
std::string DevServer::ScoutBannerUrl() const {
    return management ? management->BaseUrl() + DevContentTree::ScoutBannerPath : std::string();
}

std::string DevServer::FriendPictureUrl() const {
    return management ? management->BaseUrl() + DevContentTree::FriendPicturePath : std::string();
}

std::string DevServer::TextUrl() const {
    return management && textPack ? management->BaseUrl() + DevContentTree::TextPath : std::string();
}

namespace {

// The tutorial ids the players reported completed, ascending ("none").
std::string CompletedTutorials(const test::DevGameServerStats& stats) {
    std::string ids;
    for (const auto& [id, count] : stats.tutorialCompletions) {
        if (count > 0) ids += (ids.empty() ? "" : " ") + std::to_string(id);
    }
    return ids.empty() ? "none" : ids;
}

// Badges put on (taking one off is not a choice).
std::size_t BadgesChosen(const test::DevGameServerStats& stats) {
    return static_cast<std::size_t>(std::count_if(stats.badgesWorn.begin(), stats.badgesWorn.end(),
                                                  [](std::int32_t type) { return type != 0; }));
}

}  // namespace

// One line of counters for the current run. It must be asked for before Shutdown, which drops the
// game server and its statistics with it.
std::string DevServer::Summary() const {
    if (!game) return "tavor-devserver: not running";
    // Copied once, so the game server's figures in the line come from one reading; the HTTPS count
    // is read separately from the management server.
    const auto stats = game->Stats();
    return "tavor-devserver: " + std::to_string(stats.authentications) + " authentications, " +
           std::to_string(stats.logins) + " logins, " + std::to_string(stats.players) + " players, " +
           std::to_string(stats.masterRequests) + " master-data requests, " + std::to_string(stats.clockRequests) +
           " clock requests, " + std::to_string(stats.pings) + " pings, " +
           std::to_string(management->Http().Requests().size()) + " HTTPS requests; single: " +
           std::to_string(stats.singleRooms) + " rooms, " + std::to_string(stats.gameStartPushes) + " starts, " +
           std::to_string(stats.pillSignals) + " pills, " + std::to_string(stats.breakSignals) + " breaks, " +
           std::to_string(stats.skillSignals) + " skills, " + std::to_string(stats.pauseSignals) + " pauses, " +
           std::to_string(stats.gameEndSignals) + " ends, " + std::to_string(stats.gameResults) + " results, " +
           std::to_string(stats.roomsLeft) + " rooms left" +
           (stats.leavesRefused > 0 ? ", " + std::to_string(stats.leavesRefused) + " leaves refused" : std::string()) +
           "; mail: friend hearts asked " + std::to_string(stats.heartReceives) + ", opt-out messages " +
           std::to_string(stats.optOutMessages) + "; friends: requests answered " +
           std::to_string(stats.friendRequestAnswers.size()) + ", hearts sent " + std::to_string(stats.heartsSent.size()) +
           ", battles challenged " + std::to_string(stats.friendBattleChallenges.size()) + "; events: rewards granted " +
           std::to_string(stats.eventRewardsGranted) + "; shop: diamond lists " +
           std::to_string(stats.diamondShopLists) + ", purchases verified " +
           std::to_string(stats.purchaseVerifications) + ", heart purchases " + std::to_string(stats.heartPurchases) +
           "; scout: draws " + std::to_string(stats.scoutDraws) + ", asked again " + std::to_string(stats.scoutRetries) +
           "; event stage: clears " + std::to_string(stats.eventStageClears) + "; settings: languages " +
           std::to_string(stats.languageChanges) + ", nicknames " + std::to_string(stats.nicknameChanges) +
           " (refused " + std::to_string(stats.nicknamesRefused) + "), icons " + std::to_string(stats.thumbnailChanges) +
           ", badges chosen " + std::to_string(BadgesChosen(stats)) + ", deactivations " +
           std::to_string(stats.deactivations) + "; tutorials: completed " +
           CompletedTutorials(stats) + ", doctor picks " + std::to_string(stats.tutorialDoctorChoices.size());
}

}  // namespace tavor
