#pragma once
// The sample master data of the development server, read from a folder of
// readable JSON: "table-NN.json" (NN the two-digit data code, 01 to 17) holds
// that part in the protobuf JSON form of `MasterDataRes`; "maps.json" names
// the stage maps of part 0: {"maps": [{"key": "...", "file": "...",
// "updateYmdtUnix": N}]}, each file a binary stage map (a path relative to the
// folder). A missing part file is an empty part.
//
// Every error names the file and, where there is one, the field.
#include <filesystem>
#include <map>

#include "GameBase.pb.h"
#include "foundation/Result.h"

namespace tavor::test {

namespace devgame = com::ostrum::brisa::kvend::common::model::protocol;

struct DevMasterData {
    // By data code, 0 to 17; each part's `dataCode` is its code.
    std::map<int, devgame::MasterDataRes> parts;

    // The part of `code` (an empty part with that code when none was read).
    devgame::MasterDataRes Part(int code) const;
};

Result<DevMasterData> LoadDevMasterData(const std::filesystem::path& folder);

}  // namespace tavor::test
