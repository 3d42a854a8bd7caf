#pragma once
// The host's player of the badge-gain popup: each badge it presents is
// looked at for a moment (0.6 s of game time) and its OK pressed, so that
// the screen that opened the popup goes on. Logs "badges: OK on badge <n>"
// (n counts the popup's presentations from 1).
//
// Main thread only: a component on a kept object, stepped each frame.
#include <cstdint>

#include "engine/Component.h"

namespace tavor {

class BadgeGainPlayer final : public engine::Component {
public:
    static constexpr double kLookSeconds = 0.6;

    int Pressed() const { return _pressed; }

protected:
    void Update() override;

private:
    const void* _popup = nullptr;
    int _presentation = 0;
    double _shownAt = 0.0;
    int _pressed = 0;
};

}  // namespace tavor
