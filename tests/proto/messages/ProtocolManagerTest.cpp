/*
 * Exercises a registry that ties integer ids to protobuf file descriptors and is read three ways:
 * file name to id, message to id and index, and id with index back to the message. The fixture
 * registers two files under ids 0 and 2 before each test, so id 1 stays a gap and the remaining
 * linked files stay unknown. Tests that need more registrations add them to the fixture's own
 * manager. The process-wide instance is only compared with itself and receives no registrations
 * here.
 */
#include "proto/messages/ProtocolManager.h"

#include <gtest/gtest.h>

#include "Cheat.pb.h"
#include "Common.pb.h"
#include "GameBase.pb.h"
#include "Result.pb.h"

namespace pb = com::ostrum::brisa::kvend::common::model::protocol;

namespace tavor {
namespace {

const google::protobuf::FileDescriptor* CommonFile() { return pb::Position::descriptor()->file(); }
const google::protobuf::FileDescriptor* GameBaseFile() { return pb::MasterDataRes::descriptor()->file(); }
const google::protobuf::FileDescriptor* CheatFile() { return pb::ServerCommandReq::descriptor()->file(); }

class ProtocolManagerTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so files that one test registers on the
  // manager do not reach the next.
  void SetUp() override {
    manager.RegisterProtocol(0, CommonFile());
    manager.RegisterProtocol(2, GameBaseFile());
  }
  ProtocolManager manager;
};

TEST_F(ProtocolManagerTest, IdsByFileName) {
  EXPECT_EQ(manager.GetProtocolId("Common.proto"), 0);
  EXPECT_EQ(manager.GetProtocolId("GameBase.proto"), 2);
  // -1 means not found, yet negative ids such as -3 can be registered, so a caller must compare
  // with -1 and not test for any negative id.
  EXPECT_EQ(manager.GetProtocolId("Cheat.proto"), -1);
  EXPECT_EQ(manager.GetProtocolId("Result.proto"), -1);
  EXPECT_EQ(manager.GetProtocolId(""), -1);
}

TEST_F(ProtocolManagerTest, IdAndIndexOfMessages) {
  struct Row {
    const google::protobuf::Descriptor* message;
    int id;
    int index;
  };
  // The index is the message's place among the top-level messages of its .proto file. Inserting a
  // message above others there shifts the indexes after it.
  const Row rows[] = {
      {pb::Position::descriptor(), 0, 0},
      {pb::Stage::descriptor(), 0, 10},
      {pb::WorldMap::descriptor(), 0, 14},
      {pb::PaymentInfo::descriptor(), 0, 18},
      {pb::SessionAuthenticateReq::descriptor(), 2, 0},
      {pb::DrQuilloBaseData::descriptor(), 2, 2},
      {pb::MapBaseData::descriptor(), 2, 17},
      {pb::MasterDataRes::descriptor(), 2, 24},
      {pb::ServerClockReq::descriptor(), 2, 25},
      {pb::NotificationBadgeRes::descriptor(), 2, 33},
      {pb::ServerCommandReq::descriptor(), -1, 0},  // Cheat.proto is never registered
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message->full_name());
    EXPECT_EQ(manager.GetProtocolId(row.message), row.id);
    EXPECT_EQ(ProtocolManager::MessageIndex(row.message), row.index);
    // An unregistered file still gives its messages an index, but without an id there is no way
    // back to the descriptor.
    if (row.id >= 0) {
      EXPECT_EQ(manager.GetMessageDescriptor(row.id, row.index), row.message);
    }
  }
}

TEST_F(ProtocolManagerTest, NestedMessagesHaveNoIdentity) {
  // The last entry is the type protobuf generates for a map field, so it is looked up by name; a
  // wrong name gives null, which the assertion in the loop catches.
  const google::protobuf::Descriptor* nested[] = {
      pb::DrQuilloBaseData::Score::descriptor(),
      pb::DrQuilloBaseData::Game::descriptor(),
      pb::SystemBaseData::WorldMapBaseData::descriptor(),
      pb::MasterDataRes::descriptor()->FindNestedTypeByName("MapBaseDataEntry"),
  };
  for (const auto* message : nested) {
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(manager.GetProtocolId(message), -1) << message->full_name();
    EXPECT_EQ(ProtocolManager::MessageIndex(message), -1) << message->full_name();
  }
  // GetProtocolId also takes a file name, so the cast selects the descriptor overload.
  EXPECT_EQ(manager.GetProtocolId(static_cast<const google::protobuf::Descriptor*>(nullptr)), -1);
  EXPECT_EQ(ProtocolManager::MessageIndex(nullptr), -1);
}

TEST_F(ProtocolManagerTest, MessageDescriptorOutOfRangeIsNull) {
  // Common.proto has indexes 0 to 18 and GameBase.proto 0 to 33, so 19 and 34 are the first ones
  // past the end.
  EXPECT_EQ(manager.GetMessageDescriptor(0, 19), nullptr);
  EXPECT_EQ(manager.GetMessageDescriptor(2, 34), nullptr);
  EXPECT_EQ(manager.GetMessageDescriptor(0, -1), nullptr);
  EXPECT_EQ(manager.GetMessageDescriptor(1, 0), nullptr);  // id not registered
  EXPECT_EQ(manager.GetMessageDescriptor(-2, 0), nullptr);
}

TEST_F(ProtocolManagerTest, TakenIdKeepsItsFileAndNullIsIgnored) {
  // The first registration of an id wins. The refused file gets no other id, so looking it up by
  // name still gives -1.
  manager.RegisterProtocol(0, CheatFile());
  EXPECT_EQ(manager.GetFileDescriptor(0), CommonFile());
  EXPECT_EQ(manager.GetProtocolId("Cheat.proto"), -1);

  manager.RegisterProtocol(7, nullptr);
  EXPECT_EQ(manager.GetFileDescriptor(7), nullptr);

  // Negative ids are valid (the realtime library's own files use them).
  manager.RegisterProtocol(-3, CheatFile());
  EXPECT_EQ(manager.GetProtocolId(pb::ServerCommandReq::descriptor()), -3);
  EXPECT_EQ(manager.GetMessageDescriptor(-3, 0), pb::ServerCommandReq::descriptor());
}

TEST(ProtocolManagerInstanceTest, OneRegistryPerProcess) {
  EXPECT_EQ(&ProtocolManager::Instance(), &ProtocolManager::Instance());
}

}  // namespace
}  // namespace tavor
