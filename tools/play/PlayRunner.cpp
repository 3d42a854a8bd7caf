// Sections: text of colours, rotations and times;
// moves and board text; the shared pieces of both plays (placement and
// outcome lines, pieces in flight, rest); one play on the rules engine
// (HeadlessBoard, StagePlay); one play on the board controller
// (CapturingServer, PlayGameBoard, BoardStagePlay); RunStage.
#include "PlayRunner.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "PillPlacer.h"
#include "PlaySkills.h"

#include "app/play/GlobalPlayInfo.h"
#include "board/game/PuxGameBoard.h"
#include "board/pieces/PuxGameBlockResource.h"
#include "board/pieces/PuxPieceTemplates.h"
#include "board/field/PuxPlayFieldLayout.h"
#include "engine/Engine.h"
#include "foundation/values/Truncate.h"
#include "proto/messages/EnumNames.h"
#include "rules/PuxCalc.h"
#include "rules/PuxPlaySession.h"
#include "rules/logic/PuxGameRegen.h"
#include "rules/map/MapInfoParser.h"

namespace tavor::play {
namespace {

constexpr float kFixedStep = 0.02f;
using MOVE = PuxGameBlockState::MOVE_TYPE;

char ColorLetter(proto::ColorType color) {
    switch (color) {
        case proto::COLOR_TYPE_RED: return 'R';
        case proto::COLOR_TYPE_BLUE: return 'B';
        case proto::COLOR_TYPE_YELLOW: return 'Y';
        case proto::COLOR_TYPE_GREEN: return 'G';
        case proto::COLOR_TYPE_SKY: return 'S';
        case proto::COLOR_TYPE_PINK: return 'P';
        case proto::COLOR_TYPE_PURPLE: return 'U';
        case proto::COLOR_TYPE_WHITE: return 'W';
        case proto::COLOR_TYPE_BLACK: return 'K';
        case proto::COLOR_TYPE_RAINBOW: return '*';
        default: return '?';
    }
}

const char* ColorName(proto::ColorType color) {
    switch (color) {
        case proto::COLOR_TYPE_RED: return "red";
        case proto::COLOR_TYPE_BLUE: return "blue";
        case proto::COLOR_TYPE_YELLOW: return "yellow";
        case proto::COLOR_TYPE_GREEN: return "green";
        case proto::COLOR_TYPE_SKY: return "sky";
        case proto::COLOR_TYPE_PINK: return "pink";
        case proto::COLOR_TYPE_PURPLE: return "purple";
        case proto::COLOR_TYPE_WHITE: return "white";
        case proto::COLOR_TYPE_BLACK: return "black";
        case proto::COLOR_TYPE_RAINBOW: return "rainbow";
        case proto::COLOR_TYPE_NONE: return "none";
        default: return "other";
    }
}

std::int32_t RotationDegrees(proto::RotationType rot) {
    switch (rot) {
        case proto::ROTATION_TYPE_90: return 90;
        case proto::ROTATION_TYPE_180: return 180;
        case proto::ROTATION_TYPE_270: return 270;
        default: return 0;
    }
}

std::optional<proto::RotationType> RotationOf(std::int32_t degrees) {
    switch (degrees) {
        case 0: return proto::ROTATION_TYPE_0;
        case 90: return proto::ROTATION_TYPE_90;
        case 180: return proto::ROTATION_TYPE_180;
        case 270: return proto::ROTATION_TYPE_270;
        default: return std::nullopt;
    }
}

// Seconds with two decimals from whole steps (0.02 s each), no float printing.
std::string Seconds(std::int64_t steps) {
    const std::int64_t hundredths = steps * 2;
    std::string frac = std::to_string(hundredths % 100);
    if (frac.size() < 2) frac.insert(0, "0");
    return std::to_string(hundredths / 100) + "." + frac;
}

}  // namespace

MovesParse ParseMoves(std::string_view text) {
    MovesParse out;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const auto eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);

        std::int32_t values[3] = {0, 0, 0};
        std::size_t count = 0;
        std::size_t i = 0;
        bool bad = false;
        while (i < line.size()) {
            const char c = line[i];
            if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
                ++i;
                continue;
            }
            if (count == 3) {
                bad = true;
                break;
            }
            std::int32_t v = 0;
            const auto [end, ec] = std::from_chars(line.data() + i, line.data() + line.size(), v);
            const std::size_t used = static_cast<std::size_t>(end - (line.data() + i));
            if (ec != std::errc() || used == 0) {
                bad = true;
                break;
            }
            values[count++] = v;
            i += used;
        }
        if (!bad && count == 0) continue;
        if (bad || count != 3) {
            out.error = "moves line " + std::to_string(lineNo) + ": expected \"column row rotation\"";
            out.moves.clear();
            return out;
        }
        const auto rot = RotationOf(values[2]);
        if (!rot) {
            out.error = "moves line " + std::to_string(lineNo) + ": rotation must be 0, 90, 180 or 270";
            out.moves.clear();
            return out;
        }
        out.moves.push_back(PlayMove{values[0], values[1], *rot});
    }
    return out;
}

std::string BoardToText(const PuxGameLogic& logic) {
    std::string text;
    const CellGrid& grid = logic.MainCellData;
    for (std::int32_t y = grid.Height() - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            const CellData& cell = grid.At(x, y);
            char c = '.';
            if (cell.block) {
                const auto type = cell.block->Type();
                if (PuxGameLogic::IsPillBlock(type)) {
                    c = ColorLetter(cell.color);
                    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                } else if (PuxGameLogic::IsVirusBlock(type)) {
                    c = ColorLetter(cell.color);
                } else if (type == proto::BLOCK_TYPE_GIMMICK_WALL) {
                    c = '#';
                } else if (type == proto::BLOCK_TYPE_GIMMICK_ROCK) {
                    c = '%';
                } else {
                    c = '+';
                }
            }
            text.push_back(c);
        }
        text.push_back('\n');
    }
    return text;
}

namespace {

// ---- One play ----------------------------------------------------------------------
//
// The parts of the board that a play without a screen needs: the play
// session the rules read (the stage, its queue of fixed pills), the
// regeneration driver with the board's new-line hook, and the fixed step.

// "pill N: colours at c,r rotation d".
std::string PlacementText(std::int32_t number, const PuxGameBlock& pill, const PlayMove& move) {
    std::string text = "pill " + std::to_string(number) + ": " + ColorName(pill.blockData.colorType1);
    if (pill.Type() == proto::BLOCK_TYPE_PILL_TWO) text += std::string("/") + ColorName(pill.blockData.colorType2);
    text += " at " + std::to_string(move.column) + "," + std::to_string(move.row) + " rotation " +
            std::to_string(RotationDegrees(pill.blockData.rotType)) + "\n";
    return text;
}

bool AtRest(PuxGameLogic& logic) {
    for (const BlockPtr& b : logic.ListUseBlock()) {
        if (b && b->blockState.MoveType() != MOVE::STOP) return false;
    }
    return true;
}

// The summary lines both plays end with.
std::string OutcomeText(const PlayOutcome& outcome) {
    const char* result = outcome.result == PlayResultType::Cleared  ? "cleared"
                         : outcome.result == PlayResultType::Failed ? "failed"
                                                                    : "unfinished";
    std::string text = std::string("outcome: ") + result + " (" + outcome.reason + ")\n";
    text += "pills: " + std::to_string(outcome.pills) + "\n";
    text += "time: " + Seconds(outcome.steps) + " s\n";
    text += "viruses left: " + std::to_string(outcome.virusesLeft) + "\n";
    if (outcome.newLines > 0) text += "new lines: " + std::to_string(outcome.newLines) + "\n";
    return text;
}

// The pieces of the start layout, read once the board is loaded, and the
// ids that break records name while the play runs.
class StartPieceHits {
public:
    void Read(const PuxGameLogic& logic) {
        std::set<std::int32_t> seen;
        for (const CellGrid* grid : {&logic.MainCellData, &logic.BehindCellData, &logic.AsteroidCellData}) {
            for (std::int32_t x = 0; x < grid->Width(); ++x) {
                for (std::int32_t y = 0; y < grid->Height(); ++y) {
                    const BlockPtr& b = grid->At(x, y).block;
                    if (!b || !seen.insert(b->ID).second) continue;
                    Piece piece{b->ID, b->Type(), {}};
                    if (b->blockData.statusInfoList)
                        for (const MapInfo::BlockStatusInfo& st : *b->blockData.statusInfoList)
                            if (st.status != proto::BLOCK_STATUS_NONE) piece.statuses.push_back(st.status);
                    _pieces.push_back(std::move(piece));
                }
            }
        }
    }
    void Note(const PuxUpdateBreak& record) {
        for (const PuxUpdateBreak::Data& entry : record.data) _hitIds.insert(entry.id);
    }
    void Note(const PuxGameUpdateResult& result) {
        for (const auto& record : result.resultList) {
            if (record && record->changeType == PuxUpdateBase::CHANGE_TYPE::Break)
                Note(static_cast<const PuxUpdateBreak&>(*record));
        }
    }
    void Fill(PlayOutcome& outcome) const {
        for (const Piece& p : _pieces) {
            const bool hit = _hitIds.contains(p.id);
            outcome.startKinds.insert(p.type);
            if (hit) outcome.hitStartKinds.insert(p.type);
            for (const proto::BlockStatus st : p.statuses) {
                outcome.startStatuses.insert(st);
                if (hit) outcome.hitStartStatuses.insert(st);
            }
        }
    }

private:
    struct Piece {
        std::int32_t id;
        proto::BlockType type;
        std::vector<proto::BlockStatus> statuses;
    };
    std::vector<Piece> _pieces;
    std::set<std::int32_t> _hitIds;
};

// Board mode: the start layout's kinds, each with whether the play hit a
// piece of it, so that a sample stage shows which of its pieces came into
// play.
std::string HitsText(const PlayOutcome& outcome) {
    std::string hit;
    std::string missed;
    for (const proto::BlockType k : outcome.startKinds)
        (outcome.hitStartKinds.contains(k) ? hit : missed) += " " + EnumName(k);
    for (const proto::BlockStatus st : outcome.startStatuses)
        (outcome.hitStartStatuses.contains(st) ? hit : missed) += " " + EnumName(st);
    return "start pieces hit:" + (hit.empty() ? std::string(" none") : hit) + "\n" +
           "start pieces never hit:" + (missed.empty() ? std::string(" none") : missed) + "\n";
}

// Only travelling pills (pills not held by their own cell) count as in
// flight; the walk ends at a piece already below the board.
void ShiftPiecesInFlight(PuxGameLogic& logic, std::int32_t count) {
    BlockList& list = logic.ListUseBlock();
    for (std::size_t i = list.size(); i-- > 0;) {
        const BlockPtr& b = list[i];
        if (!b || b->blockState.MoveType() == MOVE::STOP || !PuxGameLogic::IsPillBlock(b->Type())) continue;
        const Point cell = b->GetCell();
        if (cell.y < 0) continue;
        const CellGrid& grid = logic.MainCellData;
        if (grid.Contains(cell) && grid.At(cell).block == b) continue;
        if (b->position.y < 0) break;
        b->position.y = std::max(0, b->position.y - count * PuxCalc::CELL_SIZE);
    }
}

class HeadlessBoard : public PuxGameRegenBoard {
public:
    explicit HeadlessBoard(PuxGameLogic& logic) : _logic(logic) {}

    // Pieces in flight move down with the board, as the cell area moves
    // them, before the rules insert the rows.
    void OnGameNewLine(const BlockList& listBlock, const std::vector<EdgePtr>& listHEdge,
                       const std::vector<EdgePtr>& listVEdge) override {
        const std::int32_t width = _logic.Width();
        if (width > 0) ShiftPiecesInFlight(_logic, static_cast<std::int32_t>(listBlock.size()) / width);
        const bool failedBefore = _logic.UpdateResult().gameEndType == proto::GAME_END_TYPE_FAIL;
        _logic.OnGameNewLineSig(listBlock, listHEdge, listVEdge);
        if (!failedBefore && _logic.UpdateResult().gameEndType == proto::GAME_END_TYPE_FAIL) pushedOff = true;
        ++lines;
    }
    bool IsPlaying() const override { return true; }
    std::int32_t DisplayVirusCount() const override { return _logic.GetNumOfVirusesInMap(); }

    std::int32_t lines = 0;
    // A new line pushed a block off the board.
    bool pushedOff = false;

private:
    PuxGameLogic& _logic;
};

class StagePlay {
public:
    StagePlay(std::shared_ptr<MapInfo> map, const PlayOptions& options, PlayRun& run)
        : _map(std::move(map)), _options(options), _out(run.output), _outcome(run.outcome), _board(_logic) {
        const auto& rule = _map->rule;
        _pillLimit = rule.playType == 2 && rule.pillMoveLimitCount > 0 ? rule.pillMoveLimitCount : 0;
        _timeLimit = rule.playType == 1 && rule.gameTimeLimit > 0 ? rule.gameTimeLimit : 0;
    }

    void Play() {
        Start();
        bool done = false;
        if (_logic.GetNumOfVirusesInMap() == 0) {
            Finish(PlayResultType::Cleared, "no viruses left");
            done = true;
        }
        while (!done) done = PlayPill();
        Summary();
    }

private:
    // As the board starts a play: the stage loaded, then the rule's fixed
    // pills queued in the session, then the regeneration started.
    void Start() {
        _session.mapData = _map;
        _logic.SetPlaySession(&_session);
        _logic.Init(_map, _options.seed);
        _logic.UpdateResult().Clear();
        _hits.Read(_logic);
        _session.fixedPills.assign(_map->rule.fixedPills.begin(), _map->rule.fixedPills.end());
        _regen.OnStart(&_logic, &_board);
        _regen.Init();
        _out += "stage " + (_map->id.empty() ? std::string("(no id)") : _map->id) + " " + std::to_string(_map->width) +
                "x" + std::to_string(_map->height) + " seed " + std::to_string(_options.seed) + "\n";
        if (_options.printBoards) _out += BoardToText(_logic);
    }

    // The automatic placer plays at most maxPills pills, whatever the stage
    // allows.
    bool OutOfPills() {
        if (_pillLimit > 0 && _outcome.pills >= _pillLimit &&
            (_options.moves || _pillLimit <= _options.maxPills)) {
            Finish(PlayResultType::Failed, "out of pills");
            return true;
        }
        if (_options.moves && static_cast<std::size_t>(_outcome.pills) >= _options.moves->size()) {
            Finish(PlayResultType::Unfinished, "moves ran out");
            return true;
        }
        if (!_options.moves && _outcome.pills >= _options.maxPills) {
            Finish(PlayResultType::Unfinished, "pill cap reached");
            return true;
        }
        return false;
    }

    // One pill spawned, placed and played until the board rests; true when
    // the play is over.
    bool PlayPill() {
        if (OutOfPills()) return true;
        BlockPtr pill = _logic.GetNextSpawnPill(false);
        if (!pill) {
            Finish(PlayResultType::Failed, "no pill to spawn");
            return true;
        }
        const std::optional<PlayMove> move =
            _options.moves ? (*_options.moves)[static_cast<std::size_t>(_outcome.pills)] : ChooseMove(_logic, *pill);
        ++_outcome.pills;
        if (!move) {
            Finish(PlayResultType::Failed, "no room for pill " + std::to_string(_outcome.pills));
            return true;
        }
        pill->blockData.rotType = pill->Type() == proto::BLOCK_TYPE_PILL_TWO ? move->rotation : proto::ROTATION_TYPE_0;
        pill->blockState.MoveType(MOVE::SPAWN);
        _out += PlacementText(_outcome.pills, *pill, *move);
        if (!_logic.AddGameBlock(pill, pill->GetMainPos(Point(move->column, move->row)), false)) {
            Finish(PlayResultType::Failed,
                   "no room for pill " + std::to_string(_outcome.pills) + " at column " + std::to_string(move->column));
            return true;
        }
        _logic.EventLaunch();
        _regen.OnEventLaunch();
        return Settle();
    }

    // Steps until the board rests; true when the play is over.
    bool Settle() {
        bool settled = false;
        bool done = false;
        for (std::int32_t i = 0; i < _options.maxStepsPerPill; ++i) {
            if (Step()) {
                Finish(PlayResultType::Failed,
                       _board.pushedOff ? "pushed off the board by a new line" : "blocked at the entry row");
                done = true;
                break;
            }
            if (TimeOver()) {
                Finish(PlayResultType::Failed, "time over");
                done = true;
                break;
            }
            if (Settled()) {
                settled = true;
                break;
            }
        }
        if (_options.printBoards) _out += BoardToText(_logic);
        if (done) return true;
        if (!settled) {
            Finish(PlayResultType::Unfinished,
                   "board did not come to rest within " + std::to_string(_options.maxStepsPerPill) + " steps");
            return true;
        }
        if (_logic.GetNumOfVirusesInMap() == 0) {
            Finish(PlayResultType::Cleared, "no viruses left");
            return true;
        }
        return false;
    }

    // One fixed step of the rules, then of the regeneration (which may
    // insert a line); true when the play failed in it.
    bool Step() {
        _logic.OnFixedUpdate(kFixedStep);
        _regen.OnFixedUpdate();
        ++_outcome.steps;
        const bool failed = _logic.UpdateResult().gameEndType == proto::GAME_END_TYPE_FAIL;
        _hits.Note(_logic.UpdateResult());
        _logic.UpdateResult().Clear();
        return failed;
    }

    bool TimeOver() const {
        return _timeLimit > 0 && _outcome.steps * 2 >= static_cast<std::int64_t>(_timeLimit) * 100;
    }

    bool Settled() { return AtRest(_logic); }

    void Finish(PlayResultType result, std::string reason) {
        _outcome.result = result;
        _outcome.reason = std::move(reason);
    }

    void Summary() {
        _outcome.virusesLeft = _logic.GetNumOfVirusesInMap();
        _outcome.newLines = _board.lines;
        _hits.Fill(_outcome);
        _out += OutcomeText(_outcome);
    }

    std::shared_ptr<MapInfo> _map;
    const PlayOptions& _options;
    std::string& _out;
    PlayOutcome& _outcome;
    PuxGameLogic _logic;
    RecordingPlaySession _session;
    HeadlessBoard _board;
    PuxGameRegen _regen;
    StartPieceHits _hits;
    std::int32_t _pillLimit = 0;
    std::int32_t _timeLimit = 0;
};


// ---- One play on the board controller ----------------------------------------------------
//
// The same play, but the stage runs through the board controller on the
// engine, one frame per fixed step: the board, laid out with a piece view
// for every block, steps the rules and drains their records into the views,
// score, combo, virus counters, the new lines and the end of play, whose
// GameEndSig goes to a server that answers it at once. Each pill is launched
// from the launcher as a drag that ends in its cell would launch it.

// One-way messages kept; requests answered with nothing; no pushes.
class CapturingServer final : public GameServerRequests {
public:
    void Send(const google::protobuf::Message& message) override {
        if (const auto* end = dynamic_cast<const proto::GameEndSig*>(&message)) ends.push_back(*end);
        if (dynamic_cast<const proto::GamePillSig*>(&message)) ++pillSigs;
    }
    using GameServerRequests::Request;
    void Request(const google::protobuf::Message&, std::string_view, ResponseCallback onResponse, bool) override {
        if (onResponse) onResponse(std::nullopt);
    }
    using GameServerRequests::Subscribe;
    SubscriptionId Subscribe(std::string_view, PushHandler) override { return ++_next; }
    void Unsubscribe(SubscriptionId) override {}
    using GameServerRequests::HasSubscriber;
    bool HasSubscriber(std::string_view) const override { return false; }

    std::vector<proto::GameEndSig> ends;
    std::int32_t pillSigs = 0;

private:
    SubscriptionId _next = 0;
};

// The board of a play, with the shipped piece views: it counts the new
// lines (and whether one pushed a block off) and the pieces that breaks hit.
class PlayGameBoard : public PuxGameBoard {
public:
    void SendUpdateBreak(const std::vector<proto::BlockInfo>&, const std::vector<proto::EdgeInfo>&,
                         const std::array<std::int32_t, kBoardColorCount>&, std::int32_t,
                         const PuxUpdateBreak& result) override {
        hits.Note(result);
        if (onSkillBreak && result.breakType == PuxUpdateBreak::BREAK_TYPE::Skill) onSkillBreak(result);
    }
    // The stage's skill check: a pressed gauge starts the skill while in play.
    void AutoSkillCheck() override {
        if (!skillSwitchedOn || State() != GameState::Play) return;
        skillSwitchedOn = false;
        if (onAutoSkill) onAutoSkill();
    }
    void OnGameNewLine(const BlockList& listBlock, const std::vector<EdgePtr>& listHEdge,
                       const std::vector<EdgePtr>& listVEdge) override {
        const bool failedBefore = gameLogic.UpdateResult().gameEndType == proto::GAME_END_TYPE_FAIL;
        PuxGameBoard::OnGameNewLine(listBlock, listHEdge, listVEdge);
        if (!failedBefore && gameLogic.UpdateResult().gameEndType == proto::GAME_END_TYPE_FAIL) pushedOff = true;
        ++lines;
    }
    StartPieceHits hits;
    std::int32_t lines = 0;
    bool pushedOff = false;
    bool skillSwitchedOn = false;
    std::function<void()> onAutoSkill;
    std::function<void(const PuxUpdateBreak&)> onSkillBreak;
};

// Each field in number order, "  name value", enums by name.
std::string GameEndText(const proto::GameEndSig& sig) {
    std::string text;
    const auto* descriptor = sig.GetDescriptor();
    const auto* reflection = sig.GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const auto* field = descriptor->field(i);
        text += "  " + field->name() + " ";
        if (field->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_ENUM) {
            text += reflection->GetEnum(sig, field)->name();
        } else {
            text += std::to_string(reflection->GetInt32(sig, field));
        }
        text += "\n";
    }
    return text;
}

// What a board play shares: the doors the board works through, and the
// engine and play state every run starts from.
struct BoardPlayDoors {
    CapturingServer server;
    proto::MasterDataRes master;
    FixedBoardLink link;
    RecordingBoardStage stage;
};

// The play owns the process-wide engine: a fresh one, so that its clock
// starts at 0 and every run steps alike. The launcher and its preview are
// piece views, so the piece templates are registered.
void StartFreshPlay(GlobalPlayInfo& info, const std::shared_ptr<MapInfo>& map, BoardPlayDoors& doors) {
    PuxGameBlockResource::ReleaseAllObjects();
    engine::Engine::ResetForTests();
    PuxPieceTemplates::RegisterBuiltIn();
    info.InitData();
    info.gameMode.SetValue(proto::GAME_MODE_SINGLE);
    info.PuxMapData = map;
    info.SetGameState(GameState::Play);
    doors.stage.gameEndResult = true;  // the server here answers every end at once
}

// Wires the board to the doors and prepares the game on the map.
void ReadyBoard(PuxGameBoard& board, GlobalPlayInfo& info, BoardPlayDoors& doors, PuxGameCombo* combo,
                const std::shared_ptr<MapInfo>& map, std::int32_t seed, PlaySkillSession* skills = nullptr) {
    PuxGameBoardServices services;
    services.playInfo = &info;
    services.master = &doors.master;
    services.server = &doors.server;
    services.link = &doors.link;
    services.stage = &doors.stage;
    services.combo = combo;
    if (skills) skills->Attach(info, services, &doors.server);
    board.SetServices(services);
    board.SetSeedSource([seed] { return seed; });
    board.OnStart();
    if (combo) combo->OnGameReady();
    board.OnGameReady(map);
    if (skills) skills->Start(board);
}

std::string StageHeader(const MapInfo& map, std::int32_t seed, const std::string& mode) {
    return "stage " + (map.id.empty() ? std::string("(no id)") : map.id) + " " + std::to_string(map.width) + "x" +
           std::to_string(map.height) + " seed " + std::to_string(seed) + " (" + mode + ")\n";
}

class BoardStagePlay {
public:
    BoardStagePlay(std::shared_ptr<MapInfo> map, const PlayOptions& options, PlayRun& run,
                   PlaySkillSession* skills = nullptr)
        : _map(std::move(map)),
          _options(options),
          _out(run.output),
          _outcome(run.outcome),
          _info(_doors.server),
          _skills(skills) {
        if (options.masterData) _doors.master = *options.masterData;
        const auto& rule = _map->rule;
        _pillLimited = rule.playType == 2 && rule.pillMoveLimitCount > 0;
        _timeLimited = rule.playType == 1 && rule.gameTimeLimit > 0;
    }

    ~BoardStagePlay() {
        auto& engine = engine::Engine::Instance();
        if (_skills && _skills->Manager()) engine.DestroyImmediate(&_skills->Manager()->gameObject());
        if (_layout.canvas) engine.DestroyImmediate(_layout.canvas);
        if (_layout.launcher) engine.DestroyImmediate(&_layout.launcher->gameObject());
        if (_combo) engine.DestroyImmediate(&_combo->gameObject());
        PuxGameBlockResource::ReleaseAllObjects();
    }

    void Play() {
        if (!Start()) {
            _outcome.reason = "no screen for the board";
            _out += OutcomeText(_outcome);
            return;
        }
        bool done = false;
        if (_board->gameLogic.GetNumOfVirusesInMap() == 0) {
            End(PlayResultType::Cleared, "no viruses left", proto::GAME_END_TYPE_CLEAR);
            done = true;
        }
        while (!done) done = PlayPill();
        Summary();
    }

private:
    PuxGameLogic& Logic() { return _board->gameLogic; }
    UserData& Player() { return _info.User[0]; }

    bool Start() {
        StartFreshPlay(_info, _map, _doors);
        auto& engine = engine::Engine::Instance();
        _combo = engine.CreateObject("PlayCombo")->AddComponent<PuxGameCombo>();
        _combo->Bind(&_info, nullptr);
        // Laid out as on a screen, so that every piece has its view and the
        // views that act on the rules (flowers, shells, count boxes) do.
        if (!_layout.Build([](engine::GameObject& on) { return on.AddComponent<PlayGameBoard>(); })) return false;
        _layout.Size(_map->width, _map->height);
        _board = static_cast<PlayGameBoard*>(_layout.board);
        if (_skills) WireSkill();
        // The header first: the assistants' start rows print as they apply.
        _out += StageHeader(*_map, _options.seed, "board");
        ReadyBoard(*_board, _info, _doors, _combo, _map, _options.seed, _skills);
        if (_skills && _skills->HasAssistants()) DirectStart();
        _board->hits.Read(Logic());
        if (_options.printBoards) _out += BoardToText(Logic());
        return true;
    }

    bool Ended() const { return _info.gameState.Value() == GameState::GameEnd; }

    void End(PlayResultType result, std::string reason, proto::GameEndType type) {
        _outcome.result = result;
        _outcome.reason = std::move(reason);
        if (type != proto::GAME_END_TYPE_NONE) _board->SendGameEnd(type);
    }

    bool OutOfPills() {
        if (_pillLimited && Player().moveCountLimit.Value() <= 0 &&
            (_options.moves || _map->rule.pillMoveLimitCount <= _options.maxPills)) {
            // The last pill is gone: the pill-over check decides once nothing moves.
            _board->lastMovingCheck = true;
            for (std::int32_t i = 0; i < _options.maxStepsPerPill && _info.gameState.Value() == GameState::Play &&
                                     Player().moveCountLimit.Value() <= 0;
                 ++i)
                Frame();
            // An assistant (10034) gave pills at the pill-over: play goes on.
            if (_info.gameState.Value() == GameState::Play && Player().moveCountLimit.Value() > 0) {
                _board->lastMovingCheck = false;
                return false;
            }
            End(PlayResultType::Failed, "out of pills",
                _info.gameState.Value() == GameState::Finish ? _info.gameEndType.Value() : proto::GAME_END_TYPE_PILLOVER);
            return true;
        }
        if (_options.moves && static_cast<std::size_t>(_outcome.pills) >= _options.moves->size()) {
            End(PlayResultType::Unfinished, "moves ran out", proto::GAME_END_TYPE_NONE);
            return true;
        }
        if (!_options.moves && _outcome.pills >= _options.maxPills) {
            End(PlayResultType::Unfinished, "pill cap reached", proto::GAME_END_TYPE_NONE);
            return true;
        }
        return false;
    }

    bool PlayPill() {
        if (OutOfPills()) return true;
        _board->SetSpawnPill(false);
        PuxGameBaseObj* spawn = _board->SpawnBlockObj();
        const BlockPtr pill = spawn ? spawn->Block() : nullptr;
        if (!pill) {
            End(PlayResultType::Failed, "no pill to spawn", proto::GAME_END_TYPE_FAIL);
            return true;
        }
        const std::optional<PlayMove> move =
            _options.moves ? (*_options.moves)[static_cast<std::size_t>(_outcome.pills)] : ChooseMove(Logic(), *pill);
        ++_outcome.pills;
        if (!move) {
            End(PlayResultType::Failed, "no room for pill " + std::to_string(_outcome.pills), proto::GAME_END_TYPE_FAIL);
            return true;
        }
        pill->blockData.rotType = pill->Type() == proto::BLOCK_TYPE_PILL_TWO ? move->rotation : proto::ROTATION_TYPE_0;
        pill->blockState.MoveType(MOVE::SPAWN);
        _out += PlacementText(_outcome.pills, *pill, *move);
        // As a drag that ends in the cell: the launch (the launch message,
        // one pill less), then the rules take the pill there.
        const Point at = pill->GetMainPos(Point(move->column, move->row));
        pill->position = at;
        _board->EventLaunch(*spawn, at);
        if (!Logic().AddGameBlock(pill, at, false)) {
            End(PlayResultType::Failed,
                "no room for pill " + std::to_string(_outcome.pills) + " at column " + std::to_string(move->column),
                proto::GAME_END_TYPE_FAIL);
            return true;
        }
        _board->gameRegen().OnEventLaunch();
        if (Settle()) return true;
        return UseSkillWhenFull();
    }

    // The board's skill check hands the skill to the cut-in; its end puts
    // the game back in play.
    void WireSkill() {
        // The press through the skill button switches the skill on.
        _skills->onPress = [this] { _board->skillSwitchedOn = true; };
        // The key without its set ("SOUND_GAME_PUX.Skill_Full": "Skill_Full").
        _skills->onGaugeSound = [this](const std::string& key) {
            const auto dot = key.rfind('.');
            _out += "gauge sound " + (dot == std::string::npos ? key : key.substr(dot + 1)) + "\n";
        };
        _skills->onAssistantSkill = [this](proto::CharacterCode code, const gameproto::SkillBaseData& row) {
            _out += "assistant " + std::to_string(code) + " skill " + std::to_string(row.rewardtype()) + " " +
                    EnumName(static_cast<proto::RewardType>(row.rewardtype())) +
                    (_directed ? " after pill " + std::to_string(_outcome.pills) : std::string(" at start")) + "\n";
        };
        _board->onAutoSkill = [this] {
            _info.SetGameState(GameState::Skill);
            proto::GameSkillSig start;
            start.set_state(proto::GameSkillSig::DR_QUILLO_SKILL_STATE_START);
            _doors.server.Send(start);
            _skills->Use([this] {
                if (_info.gameState.Value() == GameState::Skill) _info.SetGameState(GameState::Play);
                proto::GameSkillSig end;
                end.set_state(proto::GameSkillSig::DR_QUILLO_SKILL_STATE_END);
                _doors.server.Send(end);
                _cutInEnded = true;
            });
        };
        _board->onSkillBreak = [this](const PuxUpdateBreak& record) {
            for (const PuxUpdateBreak::Data& entry : record.data) _skillCells.insert({entry.point.x, entry.point.y});
        };
    }

    // As the stage does with a full gauge: the press empties it and switches
    // the skill on, the board's next check starts it. The use is over once
    // the cut-in has ended, the skill's tasks have ended, their records are
    // drained and the board is at rest. An aimed skill gets its tap a little after the cut-in, once
    // its aim or selection waits.
    bool UseSkillWhenFull() {
        if (!_skills || !_skills->GaugeFull() || _info.gameState.Value() != GameState::Play) return false;
        constexpr std::int32_t kTapFrames = 30;
        _skillCells.clear();
        _cutInEnded = false;
        _skillRunning = true;
        _skills->Press();
        std::int32_t sinceCutIn = 0;
        bool tapped = !_skills->Aims();
        bool over = false;
        for (std::int32_t i = 0; i < _options.maxStepsPerPill && !Ended(); ++i) {
            Frame();
            if (!_cutInEnded) continue;
            if (!tapped && ++sinceCutIn >= kTapFrames) {
                TapSkillCell();
                tapped = true;
                continue;
            }
            // The skill's last records are drained on the frame after its task ends.
            if (tapped && _skills->Quiet() && Logic().UpdateResult().resultList.empty() && Settled()) {
                over = true;
                break;
            }
        }
        _skillRunning = false;
        _board->skillSwitchedOn = false;
        const auto cells = static_cast<std::int32_t>(_skillCells.size());
        _outcome.skillUses.push_back(SkillUse{_outcome.pills, cells});
        _out += "skill " + _skills->SkillText() + " after pill " + std::to_string(_outcome.pills) + ": " +
                std::to_string(cells) + (cells == 1 ? " cell broken" : " cells broken");
        if (!over && !Ended())
            _out += " (still running after " + std::to_string(_options.maxStepsPerPill) + " steps)";
        _out += "\n";
        if (_options.printBoards) _out += BoardToText(Logic());
        if (Ended()) {
            _outcome.result = PlayResultType::Failed;
            _outcome.reason = _info.gameEndType.Value() == proto::GAME_END_TYPE_NONE
                                  ? std::string("ended during the skill")
                                  : proto::GameEndType_Name(_info.gameEndType.Value());
            return true;
        }
        if (!over) {
            End(PlayResultType::Unfinished, "the skill did not end", proto::GAME_END_TYPE_NONE);
            return true;
        }
        if (Logic().GetNumOfVirusesInMap() == 0) {
            End(PlayResultType::Cleared, "no viruses left", proto::GAME_END_TYPE_CLEAR);
            return true;
        }
        return false;
    }

    // The stage's start directing: the assistants' GameStart rows, then the
    // count-down, after which play starts (the count-down itself is the
    // stage's and takes no time here).
    void DirectStart() {
        _skills->StartDirecting();
        constexpr std::int32_t kDirectingFrames = 50 * 60;
        for (std::int32_t i = 0; i < kDirectingFrames && _info.gameState.Value() != GameState::CountDown; ++i)
            Frame();
        _directed = true;
        _info.SetGameState(GameState::Play);
    }

    // A tap on the chosen cell of the board's screen, down then up.
    void TapSkillCell() {
        const Point cell = *_skills->SkillCell();
        const engine::Vector2 at = PuxPlayFieldLayout::CellCentre(_map->width, _map->height,
                                                                  static_cast<float>(cell.x),
                                                                  static_cast<float>(cell.y));
        auto& input = engine::Engine::Instance().input();
        input.InjectPointer({engine::PointerPhase::Down, 0, at.x, at.y});
        Frame();
        input.InjectPointer({engine::PointerPhase::Up, 0, at.x, at.y});
    }

    // One engine frame of one fixed step (the board steps the rules and
    // drains), then the regeneration driver and the play clock.
    void Frame() {
        // Breaks drained while a skill runs come from it (no gauge for them).
        if (_skillRunning) _board->isSkillOn(true);
        engine::Engine::Instance().Frame(kFixedStep);
        _board->gameRegen().OnFixedUpdate();
        ++_outcome.steps;
        // The start directing stops the stage's clock.
        if (_timeLimited && !Ended() && _info.gameState.Value() != GameState::SubCharacterSkill)
            _info.AddGameTime(-20);
        if (_skills && !Ended()) _skills->OnPlayFrame();
    }

    bool Settle() {
        bool settled = false;
        bool done = false;
        for (std::int32_t i = 0; i < _options.maxStepsPerPill; ++i) {
            Frame();
            if (Ended()) {
                _outcome.result = PlayResultType::Failed;
                _outcome.reason = _board->pushedOff ? "pushed off the board by a new line" : "blocked at the entry row";
                done = true;
                break;
            }
            if (_timeLimited && _info.gameTime <= 0) {
                End(PlayResultType::Failed, "time over", proto::GAME_END_TYPE_TIMEOVER);
                done = true;
                break;
            }
            if (Settled()) {
                settled = true;
                break;
            }
        }
        if (_options.printBoards) _out += BoardToText(Logic());
        if (done) return true;
        if (!settled) {
            End(PlayResultType::Unfinished,
                "board did not come to rest within " + std::to_string(_options.maxStepsPerPill) + " steps",
                proto::GAME_END_TYPE_NONE);
            return true;
        }
        if (Logic().GetNumOfVirusesInMap() == 0) {
            End(PlayResultType::Cleared, "no viruses left", proto::GAME_END_TYPE_CLEAR);
            return true;
        }
        return false;
    }

    bool Settled() { return AtRest(Logic()); }

    void Summary() {
        _outcome.virusesLeft = Logic().GetNumOfVirusesInMap();
        _outcome.newLines = _board->lines;
        _out += OutcomeText(_outcome);
        _outcome.score = TruncateToInt32(Player().score.Value());
        _out += "score: " + std::to_string(_outcome.score) + "\n";
        if (_skills) _out += "skills used: " + std::to_string(_outcome.skillUses.size()) + "\n";
        if (_doors.server.ends.empty()) {
            _out += "game end: not sent\n";
        } else {
            _outcome.totalScore = Player().totalScore.Value();
            _outcome.gameEnd = _doors.server.ends.front();
            _out += "total score: " + std::to_string(_outcome.totalScore) + "\n";
            _out += "game end sent:\n" + GameEndText(*_outcome.gameEnd);
        }
        _board->hits.Fill(_outcome);
        _out += HitsText(_outcome);
    }

    std::shared_ptr<MapInfo> _map;
    const PlayOptions& _options;
    std::string& _out;
    PlayOutcome& _outcome;
    BoardPlayDoors _doors;
    GlobalPlayInfo _info;
    PuxGameCombo* _combo = nullptr;
    PuxPlayFieldLayout _layout;
    PlayGameBoard* _board = nullptr;
    bool _pillLimited = false;
    bool _timeLimited = false;
    PlaySkillSession* _skills = nullptr;
    bool _skillRunning = false;
    // The start directing is over: assistant rows from now on are in play.
    bool _directed = false;
    bool _cutInEnded = false;
    std::set<std::pair<std::int32_t, std::int32_t>> _skillCells;
};

// A gesture script played as a finger would: the board laid out on a
// screen, each event injected at its time, one frame per fixed step, and the
// board left to come to rest after the last event.
class GestureStagePlay {
public:
    GestureStagePlay(std::shared_ptr<MapInfo> map, const PlayOptions& options, PlayRun& run)
        : _map(std::move(map)), _options(options), _out(run.output), _outcome(run.outcome), _info(_doors.server) {
        if (options.masterData) _doors.master = *options.masterData;
    }
    ~GestureStagePlay() {
        PuxGameBlockResource::ReleaseAllObjects();
        engine::Engine::ResetForTests();
    }

    void Play() {
        StartFreshPlay(_info, _map, _doors);
        auto& engine = engine::Engine::Instance();
        if (!_layout.Build()) {
            _outcome.reason = "no screen for the board";
            _out += OutcomeText(_outcome);
            return;
        }
        _layout.Size(_map->width, _map->height);
        PuxGameBoard& board = *_layout.board;
        ReadyBoard(board, _info, _doors, nullptr, _map, _options.seed);
        board.SetAllowedSpawnOfPill();
        const engine::Vector2 launcher = PuxPlayFieldLayout::LauncherPoint(_map->height);
        _out += StageHeader(*_map, _options.seed,
                            "gestures; launcher at " + std::to_string(static_cast<int>(launcher.x)) + " " +
                                std::to_string(static_cast<int>(launcher.y)));
        if (_options.printBoards) _out += BoardToText(board.gameLogic);
        const std::int32_t budget = _options.maxStepsPerPill * std::max<std::int32_t>(1, static_cast<std::int32_t>(_options.gestures->size()));
        // Script times count from the first pill in the launcher.
        for (std::int32_t i = 0; i < _options.maxStepsPerPill && !board.SpawnBlockObj(); ++i) engine.Frame(kFixedStep);
        const bool played = PlayPuxGestureScript(engine, *_options.gestures, kFixedStep, budget);
        bool rested = false;
        for (std::int32_t i = 0; i < _options.maxStepsPerPill && !Ended(); ++i) {
            if (AtRest(board.gameLogic)) {
                rested = true;
                break;
            }
            engine.Frame(kFixedStep);
        }
        if (_options.printBoards) _out += BoardToText(board.gameLogic);
        _outcome.steps = engine.time().frame();
        _outcome.pills = board.UsePillCount();
        _outcome.virusesLeft = board.gameLogic.GetNumOfVirusesInMap();
        if (_outcome.virusesLeft == 0) {
            _outcome.result = PlayResultType::Cleared;
            _outcome.reason = "no viruses left";
        } else if (Ended()) {
            _outcome.result = PlayResultType::Failed;
            _outcome.reason = proto::GameEndType_Name(_info.gameEndType.Value());
        } else {
            _outcome.result = PlayResultType::Unfinished;
            _outcome.reason = !played ? "gesture times out of reach" : rested ? "gestures ran out" : "board still moving";
        }
        _out += OutcomeText(_outcome);
        _out += "pill signals sent: " + std::to_string(_doors.server.pillSigs) + "\n";
        _out += "score: " + std::to_string(TruncateToInt32(_info.User[0].score.Value())) + "\n";
    }

private:
    bool Ended() const { return _info.gameState.Value() == GameState::GameEnd; }

    std::shared_ptr<MapInfo> _map;
    const PlayOptions& _options;
    std::string& _out;
    PlayOutcome& _outcome;
    BoardPlayDoors _doors;
    GlobalPlayInfo _info;
    PuxPlayFieldLayout _layout;
};

}  // namespace

PlayRun RunStage(std::span<const std::uint8_t> mapBytes, const PlayOptions& options) {
    PlayRun run;
    if (mapBytes.empty()) {
        run.error = "empty file, not a stage map";
        return run;
    }
    auto read = MapInfoParser::ReadMap(mapBytes);
    if (!read) {
        run.error = "not a readable stage map: " + read.Error().Describe();
        return run;
    }
    auto map = std::make_shared<MapInfo>(std::move(read).Value());
    if (map->width < 1 || map->height < 2) {
        run.error = "the stage has no playable board (" + std::to_string(map->width) + " x " +
                    std::to_string(map->height) + ")";
        return run;
    }
    if (options.moves) {
        for (std::size_t i = 0; i < options.moves->size(); ++i) {
            const PlayMove& m = (*options.moves)[i];
            if (m.column < 0 || m.column >= map->width || m.row < 0 || m.row >= map->height) {
                run.error = "move " + std::to_string(i + 1) + ": cell (" + std::to_string(m.column) + ", " +
                            std::to_string(m.row) + ") is off the " + std::to_string(map->width) + " x " +
                            std::to_string(map->height) + " board";
                return run;
            }
        }
    }
    std::unique_ptr<PlaySkillSession> skills;
    if (options.doctor) {
        if (!options.board || options.gestures) {
            run.error = "a doctor's skill is played in board mode only";
            return run;
        }
        if (!options.masterData) {
            run.error = "a doctor's skill needs the master data";
            return run;
        }
        if (options.skillCell) {
            const Point c = *options.skillCell;
            if (c.x < 0 || c.x >= map->width || c.y < 0 || c.y >= map->height) {
                run.error = "skill cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") is off the " +
                            std::to_string(map->width) + " x " + std::to_string(map->height) + " board";
                return run;
            }
        }
        auto loaded = PlaySkillSession::Load(*options.masterData, *options.doctor, options.assistants,
                                             options.cutInTimings,
                                             options.skillCell, options.seed, run.error);
        if (!loaded) return run;
        skills = std::make_unique<PlaySkillSession>(std::move(*loaded));
    }
    if (options.gestures) {
        GestureStagePlay(std::move(map), options, run).Play();
    } else if (options.board) {
        BoardStagePlay(std::move(map), options, run, skills.get()).Play();
    } else {
        StagePlay(std::move(map), options, run).Play();
    }
    return run;
}

}  // namespace tavor::play
