#pragma once
// A service name that the agent manager's service map does not hold (a user
// agent used before authentication announced its service). Programming error.
#include <stdexcept>

namespace Skarn::Exceptions {

class InvalidServiceName : public std::logic_error {
public:
    InvalidServiceName() : std::logic_error("InvalidServiceName") {}
};

}  // namespace Skarn::Exceptions
