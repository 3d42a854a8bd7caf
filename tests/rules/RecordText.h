#pragma once
// Change records as text, one line per record with every field it carries,
// so that a drained record stream can be kept as a fixture and compared byte
// for byte. Enumerations are written as their numbers.
#include <memory>
#include <string>
#include <vector>

#include "rules/records/PuxUpdateBase.h"

namespace tavor::test {

// One record, without a line end. A record type this does not know is
// written as "?" with its change type, so a new record type shows up as a
// difference rather than vanishing.
std::string RecordText(const PuxUpdateBase& record);

// The records in the order given, each line ended by '\n'.
std::string RecordsText(const std::vector<std::shared_ptr<PuxUpdateBase>>& records);

}  // namespace tavor::test
