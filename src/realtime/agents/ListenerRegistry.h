#pragma once
// The typed listeners of one user agent, so that they can be removed again by
// naming the same callback. An entry is keyed by (message type, callback); the
// registry lives in its agent, so the full key is (agent, message type,
// callback). A callback's identity is the object and member function it binds
// (or the free function), so two separately made callbacks of the same object
// and method are the same key, and one callback may listen to several message
// types, each entry removed on its own.
//
// Threading: pump thread only.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "realtime/queue/PacketDispatcher.h"

namespace google::protobuf {
class Descriptor;
}

namespace Skarn {

// Names one registration on an agent's packet dispatcher.
struct ListenerToken {
    std::int32_t descId = 0;
    std::int32_t msgIndex = 0;
    Network::PacketDispatcher::ListenerId id = 0;
    explicit operator bool() const { return id != 0; }
};

// The identity of a callback: the bound object and method, or a function.
class ListenerKey {
public:
    ListenerKey() = default;

    template <typename Obj, typename Method>
    static ListenerKey Bound(const Obj* object, Method method) {
        ListenerKey key;
        if (object != nullptr && method != nullptr) key.impl = std::make_shared<BoundKey<Obj, Method>>(object, method);
        return key;
    }
    template <typename Function>
    static ListenerKey Free(Function* function) {
        ListenerKey key;
        if (function != nullptr) key.impl = std::make_shared<FreeKey<Function>>(function);
        return key;
    }

    bool IsNull() const { return impl == nullptr; }
    bool operator==(const ListenerKey& other) const {
        if (impl == nullptr || other.impl == nullptr) return impl == other.impl;
        return impl->Equals(*other.impl);
    }

private:
    struct KeyBase {
        virtual ~KeyBase() = default;
        virtual bool Equals(const KeyBase& other) const = 0;
    };
    // Compared only with keys of the same object and method types, so the
    // member-pointer comparison is always well formed.
    template <typename Obj, typename Method>
    struct BoundKey final : KeyBase {
        BoundKey(const Obj* o, Method m) : object(o), method(m) {}
        bool Equals(const KeyBase& other) const override {
            const auto* same = dynamic_cast<const BoundKey*>(&other);
            return same != nullptr && same->object == object && same->method == method;
        }
        const Obj* object;
        Method method;
    };
    template <typename Function>
    struct FreeKey final : KeyBase {
        explicit FreeKey(Function* f) : function(f) {}
        bool Equals(const KeyBase& other) const override {
            const auto* same = dynamic_cast<const FreeKey*>(&other);
            return same != nullptr && same->function == function;
        }
        Function* function;
    };

    std::shared_ptr<const KeyBase> impl;
};

class ListenerRegistry {
public:
    // False when (type, key) is already present.
    bool Add(const google::protobuf::Descriptor* type, ListenerKey key, ListenerToken token) {
        if (Find(type, key) != entries.end()) return false;
        entries.push_back(Entry{type, std::move(key), token});
        return true;
    }
    // The token of the removed entry, or an empty token when none matched.
    ListenerToken Remove(const google::protobuf::Descriptor* type, const ListenerKey& key) {
        auto it = Find(type, key);
        if (it == entries.end()) return {};
        ListenerToken token = it->token;
        entries.erase(it);
        return token;
    }
    bool Contains(const google::protobuf::Descriptor* type, const ListenerKey& key) const {
        return Find(type, key) != entries.end();
    }
    std::size_t Size() const { return entries.size(); }

private:
    struct Entry {
        const google::protobuf::Descriptor* type;
        ListenerKey key;
        ListenerToken token;
    };
    std::vector<Entry>::iterator Find(const google::protobuf::Descriptor* type, const ListenerKey& key) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->type == type && it->key == key) return it;
        }
        return entries.end();
    }
    std::vector<Entry>::const_iterator Find(const google::protobuf::Descriptor* type, const ListenerKey& key) const {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->type == type && it->key == key) return it;
        }
        return entries.end();
    }

    std::vector<Entry> entries;
};

}  // namespace Skarn
