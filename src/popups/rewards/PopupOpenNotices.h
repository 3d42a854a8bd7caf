#pragma once
// The notices that a crossway or a hidden stage has opened. They take no
// argument; their content is in their templates and the popup base's
// buttons close them.
//
// Threading: main thread only.
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupOpenCrossway : public PopupBase {};

class PopupOpenHidden : public PopupBase {};

}  // namespace tavor
