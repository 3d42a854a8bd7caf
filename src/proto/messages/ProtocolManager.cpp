/*
 * Maps file ids to protobuf file descriptors and answers lookups both ways: from id and index to a
 * message type, and from a message type back to its id and index. A file has to be registered
 * before a lookup can find it; until then the answer is -1 or null.
 */
#include "proto/messages/ProtocolManager.h"

#include <google/protobuf/descriptor.h>

namespace tavor {

ProtocolManager& ProtocolManager::Instance() {
  static ProtocolManager instance;
  return instance;
}

void ProtocolManager::RegisterProtocol(int protocolId, const google::protobuf::FileDescriptor* descriptor) {
  if (descriptor == nullptr) {
    return;
  }
  std::lock_guard lock(_mutex);
  // The first registration under an id wins, so an id that has been looked up keeps its meaning.
  _files.try_emplace(protocolId, descriptor);
}

int ProtocolManager::GetProtocolId(std::string_view fileDescriptorName) const {
  std::lock_guard lock(_mutex);
  // Ids are walked in ascending order, so a file registered under several ids yields the lowest.
  for (const auto& [id, file] : _files) {
    if (file->name() == fileDescriptorName) {
      return id;
    }
  }
  return -1;
}

int ProtocolManager::GetProtocolId(const google::protobuf::Descriptor* descriptor) const {
  if (descriptor == nullptr || descriptor->containing_type() != nullptr) {
    return -1;
  }
  const google::protobuf::FileDescriptor* file = descriptor->file();
  std::lock_guard lock(_mutex);
  for (const auto& [id, registered] : _files) {
    // Descriptors are compared by identity: a message of another pool that
    // happens to share a file name is not this file's message.
    if (registered == file) {
      return id;
    }
  }
  return -1;
}

const google::protobuf::Descriptor* ProtocolManager::GetMessageDescriptor(int descId, int msgIndex) const {
  // GetFileDescriptor takes the lock itself; holding the non-recursive mutex here as well would
  // deadlock.
  const google::protobuf::FileDescriptor* file = GetFileDescriptor(descId);
  if (file == nullptr || msgIndex < 0 || msgIndex >= file->message_type_count()) {
    return nullptr;
  }
  return file->message_type(msgIndex);
}

const google::protobuf::FileDescriptor* ProtocolManager::GetFileDescriptor(int descId) const {
  std::lock_guard lock(_mutex);
  auto it = _files.find(descId);
  return it == _files.end() ? nullptr : it->second;
}

int ProtocolManager::MessageIndex(const google::protobuf::Descriptor* descriptor) {
  // A nested message's index counts within its parent, so it could be mistaken for that of a
  // top-level message.
  if (descriptor == nullptr || descriptor->containing_type() != nullptr) {
    return -1;
  }
  return descriptor->index();
}

}  // namespace tavor
