/*
 * Compares compiled protobuf descriptors and encodings with tables that the tests write by hand.
 * Structure checks look up a file or message in the generated pool, turn its fields into short
 * texts and compare whole lists, recursing into nested messages. Wire checks build a message from
 * text format, encode it, and decode the expected bytes back for comparison. The checking
 * functions report through gtest and return nothing, so a failed assertion ends that one function
 * while the calling test goes on.
 */
#include "proto/SchemaShape.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <string_view>

#include "proto/messages/GameProtocolFiles.h"
#include "proto/messages/MessageConventions.h"
#include "proto/messages/ProtocolManager.h"

namespace tavor::schema_shape {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

constexpr std::string_view kPackage = "com.ostrum.brisa.kvend.common.model.protocol";

// The prefix ends in a dot, and rfind from position 0 matches only at the start. The package plus
// ".CharacterData" gives "CharacterData"; a name from another package comes back whole, so it
// shows up in the comparison.
std::string Local(const std::string& fullName) {
  const std::string prefix = std::string(kPackage) + ".";
  return fullName.rfind(prefix, 0) == 0 ? fullName.substr(prefix.size()) : fullName;
}

// Message and enum types go first because type_name() would answer only "message" or "enum" for
// them; it serves the scalars, such as "int32".
std::string TypeName(const FieldDescriptor& field) {
  if (field.message_type() != nullptr) return Local(field.message_type()->full_name());
  if (field.enum_type() != nullptr) return Local(field.enum_type()->full_name());
  return field.type_name();
}

}  // namespace

const FileDescriptor* FindFile(const char* name) { return DescriptorPool::generated_pool()->FindFileByName(name); }

std::string DescribeField(const FieldDescriptor& field) {
  std::string text = std::to_string(field.number()) + " " + field.name() + " ";
  // A map field is also a repeated message field, so it has to be caught before the repeated
  // branch, which would print its entry type instead of the key and value types.
  if (field.is_map()) {
    const Descriptor* entry = field.message_type();
    return text + "map<" + TypeName(*entry->map_key()) + ", " + TypeName(*entry->map_value()) + ">";
  }
  if (field.is_repeated()) text += "repeated ";
  text += TypeName(field);
  // In proto3 repeated numbers and enums are packed unless the schema says otherwise, so an
  // opt-out shows as a missing word.
  if (field.is_packed()) text += " packed";
  return text;
}

std::vector<std::string> EnumValues(const google::protobuf::EnumDescriptor& type) {
  std::vector<std::string> values;
  for (int i = 0; i < type.value_count(); ++i) {
    values.push_back(type.value(i)->name() + "=" + std::to_string(type.value(i)->number()));
  }
  return values;
}

void ExpectHeader(const FileHeader& header) {
  SCOPED_TRACE(header.file);
  const FileDescriptor* file = FindFile(header.file);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->package(), kPackage);
  EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);
  std::vector<std::string> imports;
  for (int i = 0; i < file->dependency_count(); ++i) imports.push_back(file->dependency(i)->name());
  EXPECT_EQ(imports, header.imports);
  std::vector<std::string> enums;
  for (int i = 0; i < file->enum_type_count(); ++i) enums.push_back(file->enum_type(i)->name());
  EXPECT_EQ(enums, header.enums);
  EXPECT_EQ(file->service_count(), 0);
  EXPECT_EQ(file->extension_count(), 0);
  // Zero bytes of serialized options means that no file option is set, whichever it would be.
  EXPECT_EQ(file->options().ByteSizeLong(), 0u);
}

namespace {

void ExpectMessage(const Descriptor& message, const MessageShape& expected) {
  EXPECT_EQ(message.name(), expected.name);
  std::vector<std::string> fields;
  int maps = 0;
  for (int f = 0; f < message.field_count(); ++f) {
    fields.push_back(DescribeField(*message.field(f)));
    if (message.field(f)->is_map()) ++maps;
  }
  EXPECT_EQ(fields, expected.fields);
  EXPECT_EQ(message.oneof_decl_count(), 0);
  EXPECT_EQ(message.enum_type_count(), 0);
  std::vector<const Descriptor*> declared;
  int entries = 0;
  for (int n = 0; n < message.nested_type_count(); ++n) {
    // protoc adds one nested entry type per map field. They are counted here and kept out of the
    // declared list, so a table row names only nested messages written in the schema.
    if (message.nested_type(n)->options().map_entry()) {
      ++entries;
    } else {
      declared.push_back(message.nested_type(n));
    }
  }
  EXPECT_EQ(entries, maps);
  EXPECT_EQ(declared.size(), expected.nested.size());
  // Stopping at the shorter list keeps a count mismatch, already reported, from indexing past
  // either end.
  for (std::size_t n = 0; n < declared.size() && n < expected.nested.size(); ++n) {
    SCOPED_TRACE("nested " + expected.nested[n].name);
    ExpectMessage(*declared[n], expected.nested[n]);
  }
}

}  // namespace

void ExpectMessages(const char* fileName, const std::vector<MessageShape>& expected) {
  SCOPED_TRACE(fileName);
  const FileDescriptor* file = FindFile(fileName);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->message_type_count(), static_cast<int>(expected.size()));
  for (int i = 0; i < file->message_type_count() && i < static_cast<int>(expected.size()); ++i) {
    SCOPED_TRACE("index " + std::to_string(i) + " " + expected[i].name);
    ExpectMessage(*file->message_type(i), expected[i]);
  }
}

void ExpectMapEntry(const char* message, const char* field, const char* entry) {
  SCOPED_TRACE(std::string(message) + "." + field);
  const Descriptor* descriptor =
      DescriptorPool::generated_pool()->FindMessageTypeByName(std::string(kPackage) + "." + message);
  ASSERT_NE(descriptor, nullptr);
  const FieldDescriptor* map = descriptor->FindFieldByName(field);
  ASSERT_NE(map, nullptr);
  // Asserted because a scalar field has no message type, and the lines below dereference it.
  ASSERT_TRUE(map->is_map());
  const Descriptor* type = map->message_type();
  EXPECT_EQ(type->name(), entry);
  EXPECT_TRUE(type->options().map_entry());
  EXPECT_EQ(type->map_key()->number(), 1);
  EXPECT_EQ(type->map_value()->number(), 2);
}

void ExpectWireNames(const std::vector<WireName>& names) {
  ProtocolManager manager;
  RegisterGameProtocols(manager);
  for (const WireName& name : names) {
    SCOPED_TRACE(std::to_string(name.fileId) + "/" + std::to_string(name.index) + " " + name.message);
    const Descriptor* descriptor = manager.GetMessageDescriptor(name.fileId, name.index);
    // An unresolved row ends the function, so the rows after it go unchecked in that run.
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->name(), name.message);
    EXPECT_EQ(manager.GetProtocolId(descriptor), name.fileId);
    EXPECT_EQ(ProtocolManager::MessageIndex(descriptor), name.index);
    // Indexes start at 0, so the message count is the first index without a message.
    EXPECT_EQ(manager.GetMessageDescriptor(name.fileId, descriptor->file()->message_type_count()), nullptr);
  }
}

std::unique_ptr<google::protobuf::Message> NewMessage(const std::string& name) {
  const Descriptor* descriptor =
      DescriptorPool::generated_pool()->FindMessageTypeByName(std::string(kPackage) + "." + name);
  if (descriptor == nullptr) return nullptr;
  const google::protobuf::Message* prototype =
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor);
  // New() hands ownership to the caller, while the prototype stays with the factory.
  return prototype == nullptr ? nullptr : std::unique_ptr<google::protobuf::Message>(prototype->New());
}

std::unique_ptr<google::protobuf::Message> FromText(const std::string& name, const std::string& text) {
  std::unique_ptr<google::protobuf::Message> message = NewMessage(name);
  // gtest's ASSERT macros need a void function, hence EXPECT and an explicit return. Text that
  // fails to parse is reported, yet the message still comes back non-null.
  EXPECT_NE(message, nullptr) << name;
  if (message == nullptr) return nullptr;
  EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, message.get())) << name << ": " << text;
  return message;
}

void ExpectGolden(const Golden& golden) {
  SCOPED_TRACE(std::string(golden.message) + " {" + golden.text + "}");
  const std::unique_ptr<google::protobuf::Message> expected = FromText(golden.message, golden.text);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(EncodeMessage(*expected), golden.bytes);
  const std::unique_ptr<google::protobuf::Message> decoded = NewMessage(golden.message);
  // decoded can be dereferenced: FromText has already built a message of the same name.
  ASSERT_TRUE(ParseInto(*decoded, golden.bytes));
  EXPECT_TRUE(MessageEquals(*decoded, *expected)) << decoded->ShortDebugString();
}

void ExpectPackedGolden(const PackedGolden& golden) {
  ExpectGolden({golden.message, golden.text, golden.packed});
  SCOPED_TRACE(std::string(golden.message) + " unpacked {" + golden.text + "}");
  const std::unique_ptr<google::protobuf::Message> expected = FromText(golden.message, golden.text);
  ASSERT_NE(expected, nullptr);
  const std::unique_ptr<google::protobuf::Message> decoded = NewMessage(golden.message);
  ASSERT_TRUE(ParseInto(*decoded, golden.unpacked));
  EXPECT_TRUE(MessageEquals(*decoded, *expected)) << decoded->ShortDebugString();
  // Written again, values that were read one tag at a time must come out in the packed form.
  EXPECT_EQ(EncodeMessage(*decoded), golden.packed);
}

}  // namespace tavor::schema_shape
