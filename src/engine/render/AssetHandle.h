#pragma once
// The shared base of named asset handles (textures, sprites, materials,
// fonts).
//
// A handle is a cheap value that shares one asset record: copies name the
// same asset, and two handles are equal exactly when they share a record (or
// are both empty). An empty handle is "none" and has the empty name. Assets
// live as long as a handle does; there is no explicit destruction.
//
// Threading: main thread only (records are not locked).
#include <memory>
#include <string>

namespace tavor::engine {

template <class Record>
class AssetHandle {
public:
    AssetHandle() = default;

    explicit operator bool() const { return _record != nullptr; }
    const std::string& name() const {
        static const std::string kNone;
        return _record ? _record->name : kNone;
    }
    friend bool operator==(const AssetHandle& a, const AssetHandle& b) { return a._record == b._record; }

protected:
    explicit AssetHandle(std::shared_ptr<Record> record) : _record(std::move(record)) {}
    std::shared_ptr<Record> _record;
};

}  // namespace tavor::engine
