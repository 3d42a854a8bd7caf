#pragma once
// The error value for outside data, `Result<T>` and `ResultError`. It is
// defined at the platform layer so the platform's own readers can return it;
// code above the foundation includes it through this header.
#include "platform/Result.h"
