#include "PlayRunner.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <string>

#include "rules/MapInfoParser.h"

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

bool IsStanding(proto::RotationType rot) {
    return rot == proto::ROTATION_TYPE_90 || rot == proto::ROTATION_TYPE_270;
}

// The simple automatic placer: every column and rotation, scored by the
// cells of the same colour next to where each half would come to rest and by
// how deep it rests; resting in the two entry rows is avoided while anything
// else fits. Ties go to the lowest column and rotation.
std::optional<PlayMove> ChooseMove(const PuxGameLogic& logic, const PuxGameBlock& pill) {
    const std::int32_t w = logic.Width();
    const std::int32_t h = logic.Height();
    // First row from the entry that a block cannot pass (h when none).
    auto stackTop = [&](std::int32_t x) {
        std::int32_t y = 0;
        while (y < h && logic.IsEnableDropCell(x, y)) ++y;
        return y;
    };
    auto sameAround = [&](Point p, proto::ColorType color, Point skip) {
        std::int32_t n = 0;
        for (const Point d : {Point(1, 0), Point(-1, 0), Point(0, 1), Point(0, -1)}) {
            const Point q = p + d;
            if (q == skip || !logic.MainCellData.Contains(q)) continue;
            if (logic.MainCellData.At(q).block && logic.MainCellData.At(q).color == color) ++n;
        }
        return n;
    };

    const bool two = pill.Type() == proto::BLOCK_TYPE_PILL_TWO;
    const auto c1 = pill.blockData.colorType1;
    const auto c2 = pill.blockData.colorType2;
    auto rate = [](std::int32_t matches, std::int32_t top) {
        return static_cast<std::int64_t>(matches) * 3 + top - (top <= 2 ? 1000 : 0);
    };
    std::optional<PlayMove> best;
    std::int64_t bestScore = std::numeric_limits<std::int64_t>::min();
    const proto::RotationType rotations[4] = {proto::ROTATION_TYPE_0, proto::ROTATION_TYPE_90,
                                              proto::ROTATION_TYPE_180, proto::ROTATION_TYPE_270};
    for (std::int32_t x = 0; x < w; ++x) {
        for (const proto::RotationType rot : rotations) {
            if (!two && rot != proto::ROTATION_TYPE_0) continue;
            const bool first = rot == proto::ROTATION_TYPE_0 || rot == proto::ROTATION_TYPE_90;
            const auto mainColor = first ? c1 : c2;
            const auto otherColor = first ? c2 : c1;
            std::int64_t score = 0;
            PlayMove move{x, 0, rot};
            if (!two) {
                const std::int32_t top = stackTop(x);
                if (top < 1) continue;
                score = rate(sameAround(Point(x, top - 1), c1, Point(-1, -1)), top);
            } else if (!IsStanding(rot)) {
                if (x + 1 >= w) continue;
                const std::int32_t top = std::min(stackTop(x), stackTop(x + 1));
                if (top < 1) continue;
                const Point m(x, top - 1), o(x + 1, top - 1);
                score = rate(sameAround(m, mainColor, o) + sameAround(o, otherColor, m), top);
            } else {
                const std::int32_t top = stackTop(x);
                if (top < 2) continue;
                const Point m(x, top - 1), o(x, top - 2);
                score = rate(sameAround(m, mainColor, o) + sameAround(o, otherColor, m), top);
                move.row = 1;
            }
            if (score > bestScore) {
                bestScore = score;
                best = move;
            }
        }
    }
    return best;
}

bool Settled(PuxGameLogic& logic) {
    for (const BlockPtr& b : logic.ListUseBlock()) {
        if (b && b->blockState.MoveType() != MOVE::STOP) return false;
    }
    return true;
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

PlayRun RunStage(std::span<const std::uint8_t> mapBytes, const PlayOptions& options) {
    PlayRun run;
    std::shared_ptr<MapInfo> map = MapInfoParser::ReadMapFromBytes(mapBytes);
    if (!map) {
        run.error = "not a readable stage map (truncated or corrupt data)";
        return run;
    }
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

    const auto& rule = map->rule;
    const std::int32_t pillLimit = rule.playType == 2 && rule.pillMoveLimitCount > 0 ? rule.pillMoveLimitCount : 0;
    const std::int32_t timeLimit = rule.playType == 1 && rule.gameTimeLimit > 0 ? rule.gameTimeLimit : 0;

    PuxGameLogic logic;
    logic.Init(map, options.seed);
    logic.UpdateResult().Clear();

    std::string& out = run.output;
    PlayOutcome& outcome = run.outcome;
    out += "stage " + (map->id.empty() ? std::string("(no id)") : map->id) + " " + std::to_string(map->width) + "x" +
           std::to_string(map->height) + " seed " + std::to_string(options.seed) + "\n";
    if (options.printBoards) out += BoardToText(logic);

    auto finish = [&](PlayResultType result, std::string reason) {
        outcome.result = result;
        outcome.reason = std::move(reason);
    };
    // One fixed step; true when the play failed in it.
    auto step = [&] {
        logic.OnFixedUpdate(kFixedStep);
        ++outcome.steps;
        const bool failed = logic.UpdateResult().gameEndType == proto::GAME_END_TYPE_FAIL;
        logic.UpdateResult().Clear();
        return failed;
    };
    auto timeOver = [&] { return timeLimit > 0 && outcome.steps * 2 >= static_cast<std::int64_t>(timeLimit) * 100; };

    bool done = false;
    if (logic.GetNumOfVirusesInMap() == 0) {
        finish(PlayResultType::Cleared, "no viruses left");
        done = true;
    }
    while (!done) {
        if (pillLimit > 0 && outcome.pills >= pillLimit) {
            finish(PlayResultType::Failed, "out of pills");
            break;
        }
        if (options.moves && static_cast<std::size_t>(outcome.pills) >= options.moves->size()) {
            finish(PlayResultType::Unfinished, "moves ran out");
            break;
        }
        if (!options.moves && pillLimit == 0 && outcome.pills >= options.maxPills) {
            finish(PlayResultType::Unfinished, "pill cap reached");
            break;
        }

        BlockPtr pill = logic.GetNextSpawnPill(false);
        if (!pill) {
            finish(PlayResultType::Failed, "no pill to spawn");
            break;
        }
        std::optional<PlayMove> move;
        if (options.moves) {
            move = (*options.moves)[static_cast<std::size_t>(outcome.pills)];
        } else {
            move = ChooseMove(logic, *pill);
        }
        ++outcome.pills;
        if (!move) {
            finish(PlayResultType::Failed, "no room for pill " + std::to_string(outcome.pills));
            break;
        }
        pill->blockData.rotType = pill->Type() == proto::BLOCK_TYPE_PILL_TWO ? move->rotation : proto::ROTATION_TYPE_0;
        pill->blockState.MoveType(MOVE::SPAWN);
        out += "pill " + std::to_string(outcome.pills) + ": " + ColorName(pill->blockData.colorType1);
        if (pill->Type() == proto::BLOCK_TYPE_PILL_TWO) out += std::string("/") + ColorName(pill->blockData.colorType2);
        out += " at " + std::to_string(move->column) + "," + std::to_string(move->row) + " rotation " +
               std::to_string(RotationDegrees(pill->blockData.rotType)) + "\n";
        if (!logic.AddGameBlock(pill, pill->GetMainPos(Point(move->column, move->row)), false)) {
            finish(PlayResultType::Failed, "no room for pill " + std::to_string(outcome.pills) + " at column " +
                                               std::to_string(move->column));
            break;
        }
        logic.EventLaunch();

        bool settled = false;
        for (std::int32_t i = 0; i < options.maxStepsPerPill; ++i) {
            if (step()) {
                finish(PlayResultType::Failed, "blocked at the entry row");
                done = true;
                break;
            }
            if (timeOver()) {
                finish(PlayResultType::Failed, "time over");
                done = true;
                break;
            }
            if (Settled(logic)) {
                settled = true;
                break;
            }
        }
        if (options.printBoards) out += BoardToText(logic);
        if (done) break;
        if (!settled) {
            finish(PlayResultType::Unfinished,
                   "board did not come to rest within " + std::to_string(options.maxStepsPerPill) + " steps");
            break;
        }
        if (logic.GetNumOfVirusesInMap() == 0) {
            finish(PlayResultType::Cleared, "no viruses left");
            break;
        }
    }

    outcome.virusesLeft = logic.GetNumOfVirusesInMap();
    const char* result = outcome.result == PlayResultType::Cleared  ? "cleared"
                         : outcome.result == PlayResultType::Failed ? "failed"
                                                                    : "unfinished";
    out += std::string("outcome: ") + result + " (" + outcome.reason + ")\n";
    out += "pills: " + std::to_string(outcome.pills) + "\n";
    out += "time: " + Seconds(outcome.steps) + " s\n";
    out += "viruses left: " + std::to_string(outcome.virusesLeft) + "\n";
    return run;
}

}  // namespace tavor::play
