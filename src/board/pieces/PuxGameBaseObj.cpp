#include "board/pieces/PuxGameBaseObj.h"

#include "board/pieces/PuxGameBlockResource.h"

namespace tavor {

void PuxGameBaseObj::IsUsing(bool value) {
    isUsing = value;
    if (value) return;
    ReturnToPool();
    Clear();
}

void PuxGameBaseObj::ReturnToPool() { PuxGameBlockResource::ReturnBlockObject(this); }

}  // namespace tavor
