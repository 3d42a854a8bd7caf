#pragma once
// A master-data part of the login tests: the answer for one data code.
#include "GameBase.pb.h"

namespace tavor::test {

inline com::ostrum::brisa::kvend::common::model::protocol::MasterDataRes Part(int code) {
    com::ostrum::brisa::kvend::common::model::protocol::MasterDataRes part;
    part.set_datacode(static_cast<com::ostrum::brisa::kvend::common::model::protocol::DataCode>(code));
    return part;
}

}  // namespace tavor::test
