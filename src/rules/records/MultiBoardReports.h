#pragma once
// The versus board's reports of its own board: every change record that the
// versus board drains becomes its group of messages to the game server, in
// the order the server expects, and a snapshot of the whole main grid
// answers the server's request for it.
//
// Threading: main thread only. `send` is called from inside the report
// calls, in send order; it must not call back into the same reporter. The
// messages handed to `send` belong to the reporter and stay valid until its
// next report.
#include <cstdint>
#include <functional>
#include <vector>

#include "Multi.pb.h"
#include "rules/RulesProto.h"
#include "rules/records/PuxUpdateAddCell.h"
#include "rules/records/PuxUpdateBreak.h"
#include "rules/records/PuxUpdateChangeBlock.h"
#include "rules/records/PuxUpdateDropCell.h"
#include "rules/records/PuxUpdateMoveBlock.h"

namespace google::protobuf {
class Message;
}  // namespace google::protobuf

namespace tavor {

class PuxGameBlock;
class PuxGameLogic;

struct MultiBoardLastLines {
    std::int32_t line = -1;
    std::int32_t blockCount = 0;
};

// Builds the versus reports of the own board's change records and hands each
// message, in send order, to `send`. Messages are held by the reporter and
// reused, so a steady frame allocates nothing; a message handed to `send` is
// valid until the next report.
class MultiBoardReporter {
public:
    using Send = std::function<void(const google::protobuf::Message&)>;
    // The own board's last-lines values at the moment of sending (the board
    // asks its skill manager).
    using LastLines = std::function<MultiBoardLastLines()>;
    // The block in play with that uid now (the surviving half of a hit
    // two-cell pill), or null.
    using FindBlock = std::function<const PuxGameBlock*(std::int32_t uid)>;

    // Empty callbacks are allowed: no send sends nothing, no last lines
    // reports line -1 and no pills, no lookup finds no block.
    MultiBoardReporter(Send send, LastLines lastLines, FindBlock findBlock);

    // Break: nothing for an empty list; else MultiGameBreakBlockSigC,
    // MultiGameAfterBreakBlockSigC, LastLinesSigC. removeVirusCount is the sum
    // over colours; totalVirusCount the plain viruses now.
    void ReportBreak(const std::vector<proto::BlockInfo>& brokeBlockList,
                     const std::vector<proto::EdgeInfo>& brokeEdgeList, std::int32_t removeVirusCount,
                     std::int32_t comboCount, std::int32_t totalVirusCount, const PuxUpdateBreak& record);
    // MultiGameBroadCastSigC, MultiGameLayPillSig (even empty), LastLinesSigC.
    void ReportAddCell(const PuxUpdateAddCell& record);
    // MultiGameBlockDropMsgC1_2 (even empty: a NONE cell gives no entry),
    // LastLinesSigC.
    void ReportDropCell(const PuxUpdateDropCell& record);
    // MultiGameBroadCastSigC, LastLinesSigC (MoveCell and RegenCell).
    void ReportMoveCell(const PuxUpdateMoveBlock& record);
    // MultiGameBroadCastSigC only.
    void ReportChangeBlockType(const PuxUpdateChangeBlock& record);
    // MultiGameClientBlockMapMsgC of the logic's main grid: x outer, y inner;
    // a two-cell block listed twice identically; big coins and asteroids
    // left out.
    void ReportSnapshot(const PuxGameLogic& logic);

private:
    void Emit(const google::protobuf::Message& message) const;
    void SendLastLines();

    Send _send;
    LastLines _lastLines;
    FindBlock _findBlock;

    proto::MultiGameBreakBlockSigC _break;
    proto::MultiGameAfterBreakBlockSigC _afterBreak;
    proto::LastLinesSigC _lastLinesSig;
    proto::MultiGameBroadCastSigC _broadcast;
    proto::MultiGameLayPillSig _layPill;
    proto::MultiGameBlockDropMsgC1_2 _drop;
    proto::MultiGameClientBlockMapMsgC _snapshot;
};

// The after-break state of one broken cell: walls and rocks unchanged; a
// status that takes the hit steps down (to NONE at 0); a cloud or helmet-off
// status, or dust outside a dust-only break, lets the hit through to the hp;
// without a status the hp drops (to a NONE cell at 0, but not in a dust-only
// break). A hit half of a two-cell pill takes the type, cell, rotation and
// first colour of the block that `findBlock` finds by its uid now, and stays
// as it was when none is found.
proto::BlockInfo AfterBreakBlockInfo(const proto::BlockInfo& broken, PuxUpdateBreak::BREAK_TYPE breakType,
                                     const MultiBoardReporter::FindBlock& findBlock);

}  // namespace tavor
