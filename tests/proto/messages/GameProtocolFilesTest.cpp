/*
 * Checks the table that ties each game schema file to a number, and the step that enters those
 * files into a ProtocolManager. Lookups are tried from both sides, number to file and file or
 * message to number, and compared with the descriptors of the generated code. Registration is
 * expected to keep whatever already holds a number, so the order of calls on one manager matters.
 * The last test goes one level deeper and names messages by file number and index.
 */
#include "proto/messages/GameProtocolFiles.h"

#include <gtest/gtest.h>

#include <set>

#include "Common.pb.h"
#include "GameBase.pb.h"
#include "proto/SchemaShape.h"

namespace pb = com::ostrum::brisa::kvend::common::model::protocol;

namespace tavor {
namespace {

TEST(GameProtocolFilesTest, FileIdTable) {
  struct Row {
    const char* file;
    int id;
  };
  // The numbers have gaps, and a file outside the table gives -1. Names are compared with case, so
  // "common.proto" is not found although "Common.proto" is 0.
  const Row rows[] = {
      {"Common.proto", 0},  {"Event.proto", 1},     {"GameBase.proto", 2}, {"Shop.proto", 5},
      {"Friends.proto", 6}, {"Mailbox.proto", 7},   {"Single.proto", 9},   {"Multi.proto", 10},
      {"Mission.proto", 11}, {"Rank.proto", 12},    {"User.proto", 13},    {"MultiLeague.proto", 14},
      {"Result.proto", -1}, {"Cheat.proto", -1},    {"base.proto", -1},    {"common.proto", -1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(GameProtocolFileId(row.file), row.id) << row.file;
  }
  std::set<int> ids;
  for (const GameProtocolFile& file : kGameProtocolFiles) ids.insert(file.id);
  // A set drops duplicates, so equal sizes prove that no two files share an id.
  EXPECT_EQ(ids.size(), kGameProtocolFiles.size());
}

TEST(GameProtocolFilesTest, RegistersEveryFileOfTheTable) {
  ProtocolManager manager;
  const int registered = RegisterGameProtocols(manager);

  EXPECT_EQ(manager.GetFileDescriptor(0), pb::Position::descriptor()->file());
  EXPECT_EQ(manager.GetFileDescriptor(2), pb::MasterDataRes::descriptor()->file());
  // A message descriptor resolves to the id of the file that declares it, here GameBase.proto.
  EXPECT_EQ(manager.GetProtocolId(pb::ServerClockReq::descriptor()), 2);
  EXPECT_EQ(manager.GetProtocolId("Cheat.proto"), -1);
  EXPECT_EQ(manager.GetProtocolId("Result.proto"), -1);

  // Every schema file of the table is part of the program, under its own id.
  for (const GameProtocolFile& file : kGameProtocolFiles) {
    const auto* descriptor =
        google::protobuf::DescriptorPool::generated_pool()->FindFileByName(std::string(file.fileName));
    // The generated pool knows only schemas compiled into the program, so null means a misspelled
    // table name or a schema that is not linked in.
    ASSERT_NE(descriptor, nullptr) << file.fileName;
    EXPECT_EQ(manager.GetFileDescriptor(file.id), descriptor) << file.fileName;
    EXPECT_EQ(manager.GetProtocolId(file.fileName), file.id) << file.fileName;
  }
  EXPECT_EQ(registered, static_cast<int>(kGameProtocolFiles.size()));

  // Registering again changes nothing: the first registration stays.
  EXPECT_EQ(RegisterGameProtocols(manager), static_cast<int>(kGameProtocolFiles.size()));
  EXPECT_EQ(manager.GetFileDescriptor(0), pb::Position::descriptor()->file());
  EXPECT_EQ(manager.GetFileDescriptor(13), schema_shape::FindFile("User.proto"));
}

TEST(GameProtocolFilesTest, TakenIdIsNotCountedAsRegistered) {
  ProtocolManager manager;
  // Must come before RegisterGameProtocols, since the first holder of an id keeps it.
  manager.RegisterProtocol(0, pb::MasterDataRes::descriptor()->file());  // wrong file under Common's id
  const int registered = RegisterGameProtocols(manager);
  EXPECT_EQ(manager.GetFileDescriptor(0), pb::MasterDataRes::descriptor()->file());
  // GameBase.proto still gets its own id 2, so the same descriptor now sits under both 0 and 2.
  EXPECT_EQ(manager.GetFileDescriptor(2), pb::MasterDataRes::descriptor()->file());
  EXPECT_EQ(manager.GetProtocolId("Common.proto"), -1);
  // Only Common.proto is refused, hence one less than the table size.
  EXPECT_EQ(registered, static_cast<int>(kGameProtocolFiles.size()) - 1);
}

// A message is named on the wire by its file's id and its index in the file.
TEST(GameProtocolFilesTest, SocialAndLeagueFilesResolveByIdAndIndex) {
  // Indices count from 0 in declaration order, so adding or moving a message in the middle of a
  // schema file shifts the later ones and breaks these rows.
  schema_shape::ExpectWireNames({
      {6, 0, "SnsFriendData"},
      {6, 9, "HalvernFriendCandidateListReq"},
      {6, 27, "FriendInviteUrlReq"},
      {6, 32, "FriendInfoByInviteTokenRes"},
      {12, 0, "SingleFriendRankData"},
      {12, 10, "MultiUserRankData"},
      {12, 11, "ChangeLeagueRankDisplayModeSig"},
      {14, 0, "MultiLeagueAdjustmentSigC"},
      {14, 1, "MultiLeagueAdjustmentSigS"},
  });
}

}  // namespace
}  // namespace tavor
