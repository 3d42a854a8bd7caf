#pragma once
// A service id that the agent manager's service map does not hold.
// Programming error.
#include <stdexcept>

namespace Skarn::Exceptions {

class InvalidServeiceId : public std::logic_error {
public:
    InvalidServeiceId() : std::logic_error("InvalidServeiceId") {}
};

}  // namespace Skarn::Exceptions
