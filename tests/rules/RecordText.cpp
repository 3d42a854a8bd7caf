/*
 * Turns update records into plain text, one line per record, so that equal printed fields give
 * equal text. Line collects space-separated tokens; RecordText writes the order number and change
 * type, finds the concrete type by dynamic_cast and appends a type name and fields; RecordsText
 * joins the lines of a list. Enum values are printed as numbers, so the text changes if an
 * enumerator's value does.
 */
#include "RecordText.h"

#include <cstdint>
#include <string>

#include "rules/records/PuxUpdateAddCell.h"
#include "rules/records/PuxUpdateAddEdge.h"
#include "rules/records/PuxUpdateBreak.h"
#include "rules/records/PuxUpdateCellData.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "rules/records/PuxUpdateDestroy.h"
#include "rules/records/PuxUpdateDropCell.h"
#include "rules/records/PuxUpdateMoveBlock.h"
#include "rules/records/PuxUpdateMoveEdge.h"
#include "rules/records/PuxUpdateSwitchStatus.h"

namespace tavor::test {

namespace {

// The adding calls return the same object, so they chain: Int(0).Word("Destroy").Int(5) builds "0
// Destroy 5".
class Line {
public:
    Line& Word(const char* text) {
        Space();
        _text += text;
        return *this;
    }
    Line& Int(std::int64_t value) {
        Space();
        _text += std::to_string(value);
        return *this;
    }
    template <class E>
    Line& Enum(E value) {
        return Int(static_cast<std::int64_t>(value));
    }
    // The comma keeps a point in one token: Point(2, 5) becomes "2,5".
    Line& At(Point p) {
        Space();
        _text += std::to_string(p.x) + "," + std::to_string(p.y);
        return *this;
    }
    Line& Flag(bool value) { return Int(value ? 1 : 0); }
    // The status list varies in length, so each entry is led by an "s" and the closing brace shows
    // where the block ends.
    Line& Block(const proto::BlockInfo& b) {
        Word("{").Int(b.uid()).Enum(b.blocktype()).Enum(b.colortype1()).Enum(b.colortype2());
        Enum(b.statustype()).Int(b.statusvalue()).At(Point(b.posx(), b.posy())).Int(b.hp()).Int(b.attribute());
        Enum(b.rotationtype());
        for (const auto& s : b.statusinfolist()) Word("s").Enum(s.status()).Int(s.value());
        return Word("}");
    }
    // Moves the text out, so this must be the last call on a Line.
    std::string Take() { return std::move(_text); }

private:
    void Space() {
        if (!_text.empty()) _text += ' ';
    }
    std::string _text;
};

void BreakText(Line& line, const PuxUpdateBreak& r) {
    line.Word("Break").Enum(r.breakType).Int(r.breakTypeIdx).At(r.standPoint).Int(r.chainCount);
    line.Flag(r.isPlayEffect).Flag(r.isPlayEffectOfSkill);
    for (const auto& d : r.data) {
        line.Word("{").Int(d.id).Enum(d.blockType).Enum(d.blockStatusInfo.status).Int(d.blockStatusInfo.value);
        line.Enum(d.color).Int(d.hp).Int(d.attribute).At(d.point).Enum(d.rotType).Word("}");
    }
    for (const auto& e : r.edgeData) line.Word("e").Int(e.id).Enum(e.edgeType).Enum(e.edgeDirType);
}

}  // namespace

// Casting a pointer yields null on a mismatch, so the chain falls through to the next type. The
// first match wins: a record type derived from another listed one would have to be tested before
// it.
std::string RecordText(const PuxUpdateBase& record) {
    Line line;
    line.Int(record.priority).Enum(record.changeType);
    if (const auto* r = dynamic_cast<const PuxUpdateAddCell*>(&record)) {
        line.Word("AddCell");
        for (const auto& d : r->data) line.Block(d.blockInfo).Flag(d.inStartMap);
    } else if (const auto* r = dynamic_cast<const PuxUpdateAddEdge*>(&record)) {
        line.Word("AddEdge");
        for (const auto& d : r->data) {
            line.Word("{").Int(d.edgeInfo.uid()).Enum(d.edgeInfo.edgetype()).Enum(d.edgeInfo.edgedirtype());
            line.At(d.pos).Flag(d.inStartMap).Word("}");
        }
    } else if (const auto* r = dynamic_cast<const PuxUpdateBreak*>(&record)) {
        BreakText(line, *r);
    } else if (const auto* r = dynamic_cast<const PuxUpdateCellData*>(&record)) {
        line.Word("CellData");
        for (const auto& d : r->data) line.Word("{").Enum(d.updateType).Int(d.id).Int(d.value).Word("}");
    } else if (const auto* r = dynamic_cast<const PuxUpdateChangeBlock*>(&record)) {
        line.Word("ChangeBlock").Flag(r->isSkill).Int(r->rewardType);
        for (const auto& b : r->data) line.Block(b);
    } else if (const auto* r = dynamic_cast<const PuxUpdateDestroy*>(&record)) {
        line.Word("Destroy").Int(r->id);
    } else if (const auto* r = dynamic_cast<const PuxUpdateDropCell*>(&record)) {
        line.Word("DropCell").Block(r->blockInfo);
    } else if (const auto* r = dynamic_cast<const PuxUpdateMoveBlock*>(&record)) {
        line.Word("MoveBlock");
        for (const auto& b : r->data) line.Block(b);
    } else if (const auto* r = dynamic_cast<const PuxUpdateMoveEdge*>(&record)) {
        line.Word("MoveEdge");
        for (const auto& d : r->listData) line.Word("{").Int(d.id).At(d.prePos).At(d.nextPos).Word("}");
    } else if (const auto* r = dynamic_cast<const PuxUpdateSwitchStatus*>(&record)) {
        line.Word("SwitchStatus").Int(r->id).Enum(r->preStatus).Enum(r->afterStatus);
    } else {
        // A type that matches no branch shows only its order number and change type, so a new
        // record type needs its own branch for its fields to appear.
        line.Word("?");
    }
    return line.Take();
}

// Keeps the order given and does not sort. Null entries leave no line, so {a, null, b} gives two
// lines; each line, the last included, ends in a newline, and an empty list gives an empty string.
std::string RecordsText(const std::vector<std::shared_ptr<PuxUpdateBase>>& records) {
    std::string text;
    for (const auto& r : records) {
        if (!r) continue;
        text += RecordText(*r);
        text += '\n';
    }
    return text;
}

}  // namespace tavor::test
