#pragma once
// The lock on a block held by a lock gimmick: the still art under the
// padlock of the gimmick's colour (the status value read as a colour).
//
// Threading: main thread only.
#include "board/pieces/PuxGameBlockStatusObj.h"
#include "engine/ui/Image.h"

namespace tavor {

class PuxGameBlockStatusLock : public PuxGameBlockStatusObj {
public:
    PuxGameBlockStatusLock() = default;
    PuxGameBlockStatusLock(const PuxGameBlockStatusLock& other);

    void Init(PuxGameBlockObj& owner, engine::Transform* parent) override;
    void SetBlockStatus() override;
    bool OnBreak(const PuxUpdateBreak::Data& data) override;

    engine::Ref<engine::Image> lockImage;

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace tavor
