#pragma once
// What a game login does once its master data is complete, before its
// caller hears of it: the single-player progress of the player data is
// rebuilt from the held stage maps with the login's progress laid over them,
// the tutorial table is built (or its marks refreshed) from the held
// tutorial tables, the login's cleared tutorials and the highest stage, and
// the player gets an entry for every master character not owned yet.
//
// Main thread only; runs inside the call. The tutorial table may report
// completions to the server from inside it, and the progress its faults.
#include "User.pb.h"

namespace tavor {

class GlobalMaster;
class GlobalMyInfo;
class TutorialTable;

struct LoginCompletion {
    const GlobalMaster& master;
    // Null: no tutorial engine; no player data (then no progress either,
    // and the tutorials see no highest stage).
    TutorialTable* tutorials = nullptr;
    GlobalMyInfo* myInfo = nullptr;

    void Complete(const com::ostrum::brisa::kvend::common::model::protocol::GameLoginRes& login) const;
};

}  // namespace tavor
