/*
 * Turns a protocol enum value name into its member name in three steps: strip the enum's name,
 * change to mixed case, and guard a leading digit. The descriptor overload looks the number up and
 * feeds the same path.
 */
#include "proto/messages/EnumNames.h"

#include <cctype>

namespace tavor {
namespace {

bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsLower(char c) { return std::islower(static_cast<unsigned char>(c)) != 0; }
char ToUpper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char ToLower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Walks both names in step, skipping underscores in the value name only, since the prefix was
// built without them.
std::string_view StripEnumPrefix(std::string_view enumName, std::string_view valueName) {
  std::string prefix;
  for (char c : enumName) {
    if (c != '_') {
      prefix += ToLower(c);
    }
  }
  std::size_t v = 0;
  std::size_t p = 0;
  while (p < prefix.size() && v < valueName.size()) {
    if (valueName[v] == '_') {
      ++v;
      continue;
    }
    if (ToLower(valueName[v]) != prefix[p]) {
      return valueName;
    }
    ++p;
    ++v;
  }
  // The value name ended before the prefix did, as ITEM does against ItemCode, so it is no match
  // and stays whole.
  if (p < prefix.size()) {
    return valueName;
  }
  while (v < valueName.size() && valueName[v] == '_') {
    ++v;
  }
  if (v == valueName.size()) {
    return valueName;
  }
  return valueName.substr(v);
}

std::string ShoutyToMixedCase(std::string_view input) {
  std::string result;
  // Starting as an underscore makes the first letter count as a word start.
  char previous = '_';
  for (char current : input) {
    if (!IsAlnum(current)) {
      previous = current;
      continue;
    }
    if (!IsAlnum(previous) || IsDigit(previous)) {
      result += ToUpper(current);
    } else if (IsLower(previous)) {
      result += current;
    } else {
      result += ToLower(current);
    }
    // Holds the input character, not the written one: in WORLD the R must see an upper-case O to
    // become lower case.
    previous = current;
  }
  return result;
}

}  // namespace

std::string EnumMemberName(std::string_view enumName, std::string_view valueName) {
  std::string result = ShoutyToMixedCase(StripEnumPrefix(enumName, valueName));
  if (!result.empty() && IsDigit(result.front())) {
    result.insert(result.begin(), '_');
  }
  return result;
}

std::string EnumMemberName(const google::protobuf::EnumDescriptor& type, int number) {
  const google::protobuf::EnumValueDescriptor* value = type.FindValueByNumber(number);
  if (value == nullptr) {
    return std::to_string(number);
  }
  return EnumMemberName(type.name(), value->name());
}

}  // namespace tavor
