#pragma once
// Thrown when an outgoing frame cannot be built: its header encodes to more
// than 255 bytes ("PacketSizeOverException") or its body is 65536 bytes or
// more ("bodySize over Exception"). A programming error of the sender; nothing
// is queued or sent.
#include <stdexcept>
#include <string>

namespace Skarn::Exceptions {

class FrameSizeException : public std::length_error {
public:
    explicit FrameSizeException(const std::string& message) : std::length_error(message) {}
};

}  // namespace Skarn::Exceptions
