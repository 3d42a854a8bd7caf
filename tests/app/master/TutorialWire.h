#pragma once
// Master data holding tutorial rows and lines, as the login hands it over.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "app/MasterWire.h"
#include "app/master/OrderedMasterTables.h"
#include "proto/messages/MessageConventions.h"

namespace tavor::test {

// A demo row of `condition`, repeatable unless `firstEvent` is 1, after
// `privEvent`, within the stage window [begin, end] ("0": open).
inline gp::TutorialBaseData TutorialRow(int eventId, int condition, int firstEvent = 1, int privEvent = 0,
                                        std::string begin = "0", std::string end = "0") {
    gp::TutorialBaseData row;
    row.set_eventid(eventId);
    row.set_eventconditiontype(condition);
    row.set_firstevent(firstEvent);
    row.set_privevent(privEvent);
    row.set_stagelvconditionstart(std::move(begin));
    row.set_stagelvconditionend(std::move(end));
    row.set_tutorialtype(gp::TUTORIAL_TYPE_DEMO);
    return row;
}

// Rows and lines in the order given (keys descending, so table order is
// not key order).
inline OrderedMasterTables TutorialTables(const std::vector<gp::TutorialBaseData>& rows,
                                          const std::vector<gp::TutorialDetailBaseData>& lines = {}) {
    std::string wire;
    int key = 1000;
    for (const auto& row : rows) wire += IntEntry(8, key--, row);
    for (const auto& line : lines) wire += IntEntry(9, key--, line);
    const auto bytes = Bytes(wire);
    auto order = MasterKeyOrder::Read(bytes);
    auto part = ParseMessage<gp::MasterDataRes>(std::span<const std::uint8_t>(bytes));
    OrderedMasterTables tables;
    if (!order || !part) {
        ADD_FAILURE() << "test encoding";
        return tables;
    }
    tables.Merge(std::move(*part), *order);
    return tables;
}

}  // namespace tavor::test
