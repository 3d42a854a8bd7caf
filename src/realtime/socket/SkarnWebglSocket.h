#pragma once
// Placeholder for a browser build: every operation fails at once with
// `NotImplementedException`. Never used by this client.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "realtime/socket/ISkarnSocket.h"

namespace Skarn {

class NotImplementedException : public std::logic_error {
public:
    NotImplementedException() : std::logic_error("not implemented") {}
};

class SkarnWebglSocket final : public Socket::ISkarnSocket {
public:
    void Init();
    void Connect(const std::string& ip, int port) override;
    bool IsConnected() const override;
    bool Send(const std::uint8_t* data, std::size_t offset, std::size_t length) override;
    void Close() override;
};

}  // namespace Skarn
