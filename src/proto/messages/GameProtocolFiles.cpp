#include "proto/messages/GameProtocolFiles.h"

#include <google/protobuf/descriptor.h>

namespace tavor {

int GameProtocolFileId(std::string_view fileName) {
  for (const GameProtocolFile& file : kGameProtocolFiles) {
    if (file.fileName == fileName) {
      return file.id;
    }
  }
  return -1;
}

int RegisterGameProtocols(ProtocolManager& manager) {
  // The generated code of every schema file is linked whole into the program
  // (see CMakeLists.txt), so a file is in the generated pool exactly when its
  // code was built.
  const google::protobuf::DescriptorPool* pool = google::protobuf::DescriptorPool::generated_pool();
  int registered = 0;
  for (const GameProtocolFile& file : kGameProtocolFiles) {
    const google::protobuf::FileDescriptor* descriptor = pool->FindFileByName(std::string(file.fileName));
    if (descriptor == nullptr) {
      continue;
    }
    manager.RegisterProtocol(file.id, descriptor);
    if (manager.GetFileDescriptor(file.id) == descriptor) {
      ++registered;
    }
  }
  return registered;
}

}  // namespace tavor
