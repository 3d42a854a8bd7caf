#pragma once
// A throwaway pair of data folders for tests and tools: a fresh folder below
// the system's temporary folder holding "persistent" (what the client writes
// and keeps between runs: caches, downloaded texts, master data) and
// "streaming" (what ships with the application, read only).
//
// The folders a run uses are the engine application's persistentDataPath and
// streamingAssetsPath (engine/app/Application.h), set by the host; point them
// here to run on these. Paths built from outside data go through JoinInside
// (FileIo.h).
//
// Both folders are created at construction; the root is removed with
// everything in it at destruction. Throws std::runtime_error when the folders
// cannot be made (an environment fault, not outside data).
//
// Threading: the object is not shared; its queries never call back.
#include <filesystem>
#include <string_view>

namespace tavor::platform {

class TemporaryDataRoot final {
public:
    explicit TemporaryDataRoot(std::string_view label = "tavor");
    ~TemporaryDataRoot();
    TemporaryDataRoot(const TemporaryDataRoot&) = delete;
    TemporaryDataRoot& operator=(const TemporaryDataRoot&) = delete;

    std::filesystem::path PersistentDataPath() const { return _root / "persistent"; }
    std::filesystem::path StreamingAssetsPath() const { return _root / "streaming"; }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

}  // namespace tavor::platform
