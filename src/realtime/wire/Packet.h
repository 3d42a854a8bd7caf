#pragma once
// One message inside the realtime library: the wire pair (desc id, msg index)
// and its encoded body. The body is LZ4-compressed while `unCompressSize` > 0.
//
// Threading: a packet belongs to one thread at a time and is never shared.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace google::protobuf {
class Message;
}

namespace Skarn {

class Packet {
public:
    Packet() = default;
    // From a message object: the file name and index come from its descriptor;
    // `descId` stays 0 until resolved from the file name.
    explicit Packet(const google::protobuf::Message& message);
    Packet(std::int32_t descId, std::int32_t msgIndex, std::string bytes);
    // From raw bytes without an id: `descId` is -1.
    Packet(std::int32_t msgIndex, std::string bytes);

    std::int32_t GetDescId() const { return descId; }
    void SetDescId(std::int32_t descId) { this->descId = descId; }
    std::int32_t GetMsgIndex() const { return msgIndex; }
    const std::string& GetBytes() const { return buf; }
    // Empty when the packet was not built from a message object.
    const std::string& GetFileDescriptorName() const { return descName; }
    bool HasFileDescriptorName() const { return !descName.empty(); }

    std::int32_t GetTimeout() const { return reqTimeout; }
    Packet& setTimeout(std::int32_t seconds) { reqTimeout = seconds; return *this; }
    std::int32_t GetRetryCount() const { return retryCount; }
    std::int32_t getUnCompressSize() const { return unCompressSize; }
    Packet& setUncompressSize(std::int32_t size) { unCompressSize = size; return *this; }
    std::int32_t getPriority() const { return priority; }
    Packet& setPriority(std::int32_t priority) { this->priority = priority; return *this; }
    std::int32_t getIndex() const { return index; }
    Packet& setIndex(std::int32_t index) { this->index = index; return *this; }
    std::int32_t GetServiceId() const { return serviceId; }
    Packet& SetServiceId(std::int32_t serviceId) { this->serviceId = serviceId; return *this; }
    const std::string& GetSubId() const { return subId; }
    Packet& SetSubId(std::string subId) { this->subId = std::move(subId); return *this; }

    bool isCompress() const { return unCompressSize > 0; }

    // Makes this packet what Packet(msgIndex, bytes) with `descId` set would
    // be, and hands back its body to be filled with those bytes; the body's
    // buffer is kept, so a packet reused for the next frame of a stream
    // allocates nothing when that frame's body fits.
    std::string& ReuseForBody(std::int32_t descId, std::int32_t msgIndex);

    // Replaces the body by its LZ4 block decompression of exactly
    // `unCompressSize` bytes and clears `unCompressSize`. True when the body is
    // (now) plain; false, with the packet unchanged, when the block does not
    // decode to that size or the size is over the cap.
    bool decompress();

    // Ascending priority, then ascending index.
    int CompareTo(const Packet& other) const;

    // Member by member, without the temporary a move-based swap builds. The
    // name and sub id are empty on both sides for received frames: a string
    // swap is a call into the library, so two empty ones are left as they are.
    friend void swap(Packet& a, Packet& b) noexcept {
        using std::swap;
        if (!a.descName.empty() || !b.descName.empty()) a.descName.swap(b.descName);
        swap(a.descId, b.descId);
        swap(a.msgIndex, b.msgIndex);
        a.buf.swap(b.buf);
        swap(a.reqTimeout, b.reqTimeout);
        swap(a.retryCount, b.retryCount);
        swap(a.unCompressSize, b.unCompressSize);
        swap(a.priority, b.priority);
        swap(a.index, b.index);
        swap(a.serviceId, b.serviceId);
        if (!a.subId.empty() || !b.subId.empty()) a.subId.swap(b.subId);
    }

private:
    // ReuseForBody and swap name every member below.
    std::string descName;
    std::int32_t descId = 0;
    std::int32_t msgIndex = 0;
    std::string buf;
    std::int32_t reqTimeout = 0;
    std::int32_t retryCount = 0;
    std::int32_t unCompressSize = 0;
    std::int32_t priority = 0;
    std::int32_t index = 0;
    std::int32_t serviceId = -1;
    std::string subId;
};

}  // namespace Skarn
