#pragma once
// Log texts of messages with credentials and embedded bodies masked.
//
// Every log line that shows a message's fields must go through here: the
// authentication and reconnect requests carry the account's password and, in
// their payload lists, the game's session token. Rules, applied at any depth:
// - string fields whose name contains "password", "passwd", "token" or
//   "secret" (any case) show as "<redacted>";
// - bytes fields (embedded messages, `Payload.data`) show only their size.
//
// Threading: stateless; any thread.
#include <string>

namespace google::protobuf {
class Descriptor;
class Message;
}  // namespace google::protobuf

namespace Skarn {

class Packet;

class LogRedactor {
public:
    static constexpr const char* kRedacted = "<redacted>";

    // True for the library's messages that carry credentials.
    static bool IsCredentialMessage(const google::protobuf::Descriptor* descriptor);
    // True when a string field of that name is masked.
    static bool IsSensitiveFieldName(const std::string& fieldName);

    // "<MessageName> <fields>", masked as above.
    static std::string ToLogText(const google::protobuf::Message& message);
    // The packet's message decoded through the registry and masked; a packet
    // naming no registered type, or whose body does not parse, shows only its
    // ids and size.
    static std::string ToLogText(const Packet& packet);
};

}  // namespace Skarn
