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

    std::int32_t GetDescId() const { return descId_; }
    void SetDescId(std::int32_t descId) { descId_ = descId; }
    std::int32_t GetMsgIndex() const { return msgIndex_; }
    const std::string& GetBytes() const { return buf_; }
    // Empty when the packet was not built from a message object.
    const std::string& GetFileDescriptorName() const { return descName_; }
    bool HasFileDescriptorName() const { return !descName_.empty(); }

    std::int32_t GetTimeout() const { return reqTimeout_; }
    Packet& setTimeout(std::int32_t seconds) { reqTimeout_ = seconds; return *this; }
    std::int32_t GetRetryCount() const { return retryCount_; }
    std::int32_t getUnCompressSize() const { return unCompressSize_; }
    Packet& setUncompressSize(std::int32_t size) { unCompressSize_ = size; return *this; }
    std::int32_t getPriority() const { return priority_; }
    Packet& setPriority(std::int32_t priority) { priority_ = priority; return *this; }
    std::int32_t getIndex() const { return index_; }
    Packet& setIndex(std::int32_t index) { index_ = index; return *this; }
    std::int32_t GetServiceId() const { return serviceId_; }
    Packet& SetServiceId(std::int32_t serviceId) { serviceId_ = serviceId; return *this; }
    const std::string& GetSubId() const { return subId_; }
    Packet& SetSubId(std::string subId) { subId_ = std::move(subId); return *this; }

    bool isCompress() const { return unCompressSize_ > 0; }

    // Replaces the body by its LZ4 block decompression of exactly
    // `unCompressSize` bytes and clears `unCompressSize`. True when the body is
    // (now) plain; false, with the packet unchanged, when the block does not
    // decode to that size or the size is over the cap.
    bool decompress();

    // Ascending priority, then ascending index.
    int CompareTo(const Packet& other) const;

private:
    std::string descName_;
    std::int32_t descId_ = 0;
    std::int32_t msgIndex_ = 0;
    std::string buf_;
    std::int32_t reqTimeout_ = 0;
    std::int32_t retryCount_ = 0;
    std::int32_t unCompressSize_ = 0;
    std::int32_t priority_ = 0;
    std::int32_t index_ = 0;
    std::int32_t serviceId_ = -1;
    std::string subId_;
};

}  // namespace Skarn
