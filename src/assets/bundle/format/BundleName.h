#pragma once
// Bundle names come from outside (the management server's list, the
// manifest) and become file names in the cache and rows of its index, so
// only plain names are taken: one or more of [a-z0-9._-], not starting with
// '.'. "sprite.asset.resource" and "character.doc_a" pass; "", ".", "..",
// "a/b", "A", "a|b" and "x\n" do not.
//
// Threading: none (pure functions).
#include <optional>
#include <string>
#include <string_view>

namespace tavor {

inline constexpr std::size_t kMaxBundleNameBytes = 128;

bool IsValidBundleName(std::string_view name);
// What is wrong with the name, or none when it is valid.
std::optional<std::string> BundleNameProblem(std::string_view name);
// The name as it may appear in a log line or a message: bytes outside
// printable ASCII as "\xNN", cut after 64 bytes with "...".
std::string ShownBundleName(std::string_view name);

}  // namespace tavor
