#pragma once

#include <map>
#include <mutex>
#include <string_view>

namespace google::protobuf {
class Descriptor;
class FileDescriptor;
}  // namespace google::protobuf

namespace tavor {

// Process-wide registry of protocol files by file id (the desc_id of a frame
// header). A message is named on the wire by the id of its file and its
// position among the file's top-level messages (MessageIndex).
//
// Threading: every entry point takes the registry's lock, so registration and
// lookups may come from any thread. Descriptors are never owned: they are the
// generated pool's and live for the whole run. Nothing calls back.
class ProtocolManager {
 public:
  // The one registry of the process, created empty on first use.
  static ProtocolManager& Instance();

  ProtocolManager() = default;
  ProtocolManager(const ProtocolManager&) = delete;
  ProtocolManager& operator=(const ProtocolManager&) = delete;

  // Adds the file under the id when the id is free. An id already taken, or a
  // null descriptor, is ignored without a message.
  void RegisterProtocol(int protocolId, const google::protobuf::FileDescriptor* descriptor);

  // Id of the registered file with that file name ("Common.proto"); -1 when none.
  int GetProtocolId(std::string_view fileDescriptorName) const;

  // Id of the registered file whose top-level messages contain the message;
  // -1 for null, a nested message, or a message of an unregistered file.
  int GetProtocolId(const google::protobuf::Descriptor* descriptor) const;

  // The top-level message at msgIndex of the file under descId; null when the
  // id is not registered or the index lies outside the file's messages.
  const google::protobuf::Descriptor* GetMessageDescriptor(int descId, int msgIndex) const;

  // The file registered under the id, or null.
  const google::protobuf::FileDescriptor* GetFileDescriptor(int descId) const;

  // Position of a message among the top-level messages of its file, counted
  // from 0 in declaration order; -1 for a nested message or null.
  static int MessageIndex(const google::protobuf::Descriptor* descriptor);

 private:
  mutable std::mutex _mutex;
  std::map<int, const google::protobuf::FileDescriptor*> _files;
};

}  // namespace tavor
