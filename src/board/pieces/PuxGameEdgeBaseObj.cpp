#include "board/pieces/PuxGameEdgeBaseObj.h"

#include "board/pieces/PuxGameBlockResource.h"

namespace tavor {

void PuxGameEdgeBaseObj::ReturnToPool() { PuxGameBlockResource::ReturnEdgeObject(this); }

}  // namespace tavor
