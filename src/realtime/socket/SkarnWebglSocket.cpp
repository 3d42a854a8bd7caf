/*
 * Throws from every member, even the query IsConnected and the cleanup call Close, so an uncaught
 * call inside a destructor or noexcept function ends the program.
 */
#include "realtime/socket/SkarnWebglSocket.h"

namespace Skarn {

void SkarnWebglSocket::Init() { throw NotImplementedException(); }

void SkarnWebglSocket::Connect(const std::string&, int) { throw NotImplementedException(); }

bool SkarnWebglSocket::IsConnected() const { throw NotImplementedException(); }

bool SkarnWebglSocket::Send(const std::uint8_t*, std::size_t, std::size_t) { throw NotImplementedException(); }

void SkarnWebglSocket::Close() { throw NotImplementedException(); }

}  // namespace Skarn
