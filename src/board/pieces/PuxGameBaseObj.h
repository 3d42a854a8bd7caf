#pragma once
// The base of every piece view on a board: a pooled interface component
// that shows one block of the rules model.
//
// Pool life: made by PuxGameBlockResource from its kind's template, taken
// for a board, in use while `IsUsing`; clearing the flag gives it back to
// its family's pool and then runs `Clear`.
//
// Threading: main thread only.
#include "foundation/MonoBehaviourUI.h"

namespace tavor {

class PuxGameBaseObj : public MonoBehaviourUI {
public:
    PuxGameBaseObj() = default;
    // A copy (a view made from a template) is not in use.
    PuxGameBaseObj(const PuxGameBaseObj& other) : MonoBehaviourUI(other) {}

    virtual bool IsUsing() const { return isUsing; }
    // False: back to the pool first, then Clear.
    void IsUsing(bool value);

    virtual void Clear() {}

protected:
    // Gives the view back to its family's pool.
    virtual void ReturnToPool();

private:
    bool isUsing = false;
};

}  // namespace tavor
