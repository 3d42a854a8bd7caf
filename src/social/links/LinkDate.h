#pragma once
// The date a social link was made, as the link preferences keep it: device
// local time, "YYYYMMDD HHMMSS".
#include <string>

namespace tavor::social {

std::string LocalDateText();

}  // namespace tavor::social
