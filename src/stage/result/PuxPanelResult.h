#pragma once
// The base of a stage scene's result panel: the field binds it at its start
// and tells it of each new game; the board and the result handling show and
// hide it. Every operation is empty here.
//
// Threading: main thread only.
#include "engine/Component.h"

namespace tavor {

class PuxGameField;

class PuxPanelResult : public engine::Component {
public:
    virtual void OnStart(PuxGameField& gameField) { (void)gameField; }
    virtual void OnGameReady() {}
    virtual void Show() {}
    virtual void Hide() {}
};

}  // namespace tavor
