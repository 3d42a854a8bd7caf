#pragma once
// The device's network interfaces as the platform lists them, with their
// hardware addresses. Only interfaces that have a hardware address are
// listed: a loopback or tunnel interface (no address, or all zero bytes) is
// left out, so the first entry is a real adapter when the device has one.
//
// Threading: main thread only. `List` may read the file system; it never
// calls back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavor::platform {

struct NetworkInterface {
    std::string name;
    std::vector<std::uint8_t> hardwareAddress;  // never empty, never all zero

    friend bool operator==(const NetworkInterface&, const NetworkInterface&) = default;
};

class INetworkInterfaces {
public:
    virtual ~INetworkInterfaces() = default;
    // In the platform's order; empty when the device lists none.
    virtual std::vector<NetworkInterface> List() const = 0;
};

// Linux: the interfaces in index order (if_nameindex), each address read
// from /sys/class/net/<name>/address.
class LinuxNetworkInterfaces final : public INetworkInterfaces {
public:
    std::vector<NetworkInterface> List() const override;

    // "02:42:ac:11:00:02" as bytes; none for any other text (and for an
    // address of only zero bytes, which names no adapter).
    static std::vector<std::uint8_t> ParseHardwareAddress(std::string_view text);
};

// A list set by hand; for tests and deterministic hosts.
class FixedNetworkInterfaces final : public INetworkInterfaces {
public:
    FixedNetworkInterfaces() = default;
    explicit FixedNetworkInterfaces(std::vector<NetworkInterface> list) : _list(std::move(list)) {}
    std::vector<NetworkInterface> List() const override { return _list; }
    std::vector<NetworkInterface>& Mutable() { return _list; }

private:
    std::vector<NetworkInterface> _list;
};

// The upper-case hex text of an address without separators
// ({0x02, 0x42, 0xac} -> "0242AC").
std::string HardwareAddressText(const std::vector<std::uint8_t>& address);

// The process-wide list: the Linux one unless a host or test installs
// another (null puts the Linux one back).
INetworkInterfaces& NetworkInterfaces();
void SetNetworkInterfaces(std::shared_ptr<INetworkInterfaces> interfaces);

}  // namespace tavor::platform
