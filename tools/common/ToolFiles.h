#pragma once
// Files for the command-line tools: whole input files read with a size
// bound, output files written whole. Input files are regular files only
// (through the platform's ReadableFile): a pipe or a device is refused
// without being opened for blocking reads, so it cannot hold a tool up. Every failure is a ResultError whose field is
// the path, so Describe() reads "PATH is a directory", "PATH is not a
// regular file", "PATH does not exist", "PATH cannot be read: REASON",
// "PATH is larger than 64 MiB".
//
// Threading: none; plain blocking calls.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/Result.h"

namespace tavor::tools {

// Far above any stage map or moves file (a map of the largest board is a few
// MiB); keeps a device or a stray huge file from filling memory.
inline constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;

Result<std::vector<std::uint8_t>> ReadInputFile(const std::string& path, std::size_t maxBytes = kMaxInputBytes);
// Creates or replaces the file whole: the bytes go to a temporary file
// beside it that is renamed over it once complete, so a failed write leaves
// the old file as it was and never a part of the new one. A link is written
// through (the file it names is replaced); a pipe or a device that exists
// at the path is written directly. A new file gets 0666 less the umask, a
// replaced one keeps its mode.
Result<void> WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes);
// Refuses an output that is the input file, by whatever name (another
// path, a symbolic or a hard link), so a command never writes over what it
// reads: "OUT is the input file IN; nothing written". An output that does
// not exist yet is never the input.
Result<void> CheckOutputIsNotInput(const std::string& input, const std::string& output);

}  // namespace tavor::tools
