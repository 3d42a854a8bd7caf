#pragma once

// Table-driven checks of a schema file against the generated descriptors. A
// file is described by its header and, per top-level message in index order,
// its fields as short texts ("3 characterData repeated CharacterData"), so a
// wrong number, type, label or position shows in the failure as a text diff.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavor::schema_shape {

using Bytes = std::vector<std::uint8_t>;

struct FileHeader {
  const char* file;
  std::vector<std::string> imports;
  std::vector<std::string> enums;  // top-level, in file order
};

// The fields of a reply that carries only its error code.
inline const std::vector<std::string> kError = {"1 error ErrorCode"};

struct MessageShape {
  std::string name;
  // "<number> <name> [repeated ]<type>[ packed]", or
  // "<number> <name> map<<key>, <value>>"; message and enum types are named
  // without the protocol package ("Outer.Inner" when nested).
  std::vector<std::string> fields;
  // Nested messages declared in the message, in order; the entries of its map
  // fields are not listed.
  std::vector<MessageShape> nested = {};
};

// The generated file of that name, or null when it is not built.
const google::protobuf::FileDescriptor* FindFile(const char* name);

std::string DescribeField(const google::protobuf::FieldDescriptor& field);

// "NAME=number" per value, in declaration order.
std::vector<std::string> EnumValues(const google::protobuf::EnumDescriptor& type);

// Package, proto3, imports in order, enums, no services, no file options.
void ExpectHeader(const FileHeader& header);

// Every top-level message at its index with exactly these fields in
// declaration order, and its nested messages likewise. Messages hold no oneofs
// and no nested enums; besides the nested messages listed, their only nested
// types are the entries of their map fields.
void ExpectMessages(const char* file, const std::vector<MessageShape>& expected);

// The map field's entry message has that name (message "Outer.Inner" for a
// nested one), is marked as a map entry and
// numbers key 1 and value 2.
void ExpectMapEntry(const char* message, const char* field, const char* entry);

// Where a message sits on the wire: file id and index in its file.
struct WireName {
  int fileId;
  int index;
  const char* message;  // name without the protocol package
};

// After RegisterGameProtocols on a fresh registry, each (file id, index)
// resolves to that message and the message back to its id and index; the
// index one past the file's last message resolves to nothing.
void ExpectWireNames(const std::vector<WireName>& names);

// A golden case: the message written as text format and the bytes written by
// hand from the wire format.
struct Golden {
  const char* message;  // name without the protocol package
  const char* text;
  Bytes bytes;
};

// The text encodes to exactly the bytes, and the bytes decode to a message
// equal to the text.
void ExpectGolden(const Golden& golden);

// A golden case of a repeated number or enum field: the text's encoding is
// exactly the packed bytes, and the unpacked bytes (one tag per value) decode
// to the same message, which is written back packed.
struct PackedGolden {
  const char* message;  // name without the protocol package
  const char* text;
  Bytes packed;
  Bytes unpacked;
};

void ExpectPackedGolden(const PackedGolden& golden);

// A new, empty generated message of that name (without the package); null
// when the type is not built.
std::unique_ptr<google::protobuf::Message> NewMessage(const std::string& name);

// The message of that name parsed from text format; fails the test on bad
// text.
std::unique_ptr<google::protobuf::Message> FromText(const std::string& name, const std::string& text);

}  // namespace tavor::schema_shape
