#pragma once
// Per-key pools of engine objects, grown in batches of 1, 2, 4, 4, ...
// (or made ahead with Preload)
//
//   ObjectPool<BlockObjectTypes, PuxBlock> blocks([](BlockObjectTypes t) { return MakeBlock(t); });
//   PuxBlock* b = blocks.GetObject(BlockObjectTypes::Normal);   // caller activates it
//   blocks.ReturnObject(b);                                     // caller deactivates it
//
// Threading: main thread only; nothing is locked. The creation callback runs
// inside GetObject.
//
// TYPE is an enumeration whose values are listed by specialising
// `EnumValueList` (any order; `EnumValues` sorts them ascending):
//
//   template <> struct tavor::EnumValueList<BlockObjectTypes> {
//       static std::vector<BlockObjectTypes> Values() { return {...}; }
//   };
//
// OBJ is an engine object class (GameObject or a component). The lists hold
// handles: an object the engine destroyed behind the pool's back is handed
// out as nullptr, like a failed creation.
#include <algorithm>
#include <functional>
#include <map>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace tavor {

template <class E>
struct EnumValueList;  // specialise per key enumeration (see above)

// Every value of E, ascending by underlying value, without repeats.
template <class E>
std::vector<E> EnumValues() {
    std::vector<E> values = EnumValueList<E>::Values();
    using U = std::underlying_type_t<E>;
    std::sort(values.begin(), values.end(), [](E a, E b) { return static_cast<U>(a) < static_cast<U>(b); });
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

template <class TYPE, class OBJ>
class ObjectPool {
    static_assert(std::is_enum_v<TYPE>, "keys are enumeration values");
    static_assert(std::is_base_of_v<engine::Object, OBJ>, "pooled objects are engine objects");

public:
    static constexpr int INITIAL_BUFFER_COUNT = 1;
    static constexpr int MAX_BUFFER_COUNT = 4;
    // Makes a new object for a key; nullptr when creation failed.
    using CreateInstanceDelgator = std::function<OBJ*(TYPE)>;

    explicit ObjectPool(CreateInstanceDelgator createInstance = nullptr) : _createInstance(std::move(createInstance)) {}

    // The key's object idle longest (a new batch is made when none is idle),
    // moved to the handed-out list. Neither activated nor placed.
    OBJ* GetObject(TYPE key) {
        ValidatePool(key);
        auto& idle = _poolIdle[key];
        if (idle.empty()) CreateObject(key);
        engine::Ref<OBJ> taken = idle.front();
        idle.erase(idle.begin());
        _poolActive[key].push_back(taken);
        return taken.Get();
    }

    // Gives a handed-out object back (to the end of its key's idle list);
    // anything else is ignored. Not deactivated here.
    void ReturnObject(OBJ* object) {
        for (TYPE key : EnumerateTypes()) {
            auto it = _poolActive.find(key);
            if (it == _poolActive.end()) continue;
            auto& active = it->second;
            if (std::any_of(active.begin(), active.end(), [&](const auto& r) { return r.Raw() == object; })) {
                ReturnObject(key, object);
                return;
            }
        }
    }

    // Makes objects of the key until it has `count` (idle and handed out
    // together), and room in both lists for that many, so that taking and
    // returning up to `count` allocates nothing. Stops at the first failed
    // creation.
    void Preload(TYPE key, size_t count) {
        ValidatePool(key);
        auto& idle = _poolIdle[key];
        auto& active = _poolActive[key];
        idle.reserve(count);
        active.reserve(count);
        while (idle.size() + active.size() < count) {
            OBJ* made = _createInstance ? _createInstance(key) : nullptr;
            if (!made) return;
            if constexpr (std::is_base_of_v<engine::Component, OBJ>) {
                if (made->IsAlive()) made->gameObject().SetActive(false);
            }
            idle.push_back(engine::Ref<OBJ>(made));
        }
    }

    // Asks the engine to destroy every object of every key (for components,
    // the component). The keys' empty lists and the batch sizes remain.
    void Clear() {
        for (TYPE key : EnumerateTypes()) {
            for (auto* lists : {&_poolActive, &_poolIdle}) {
                auto it = lists->find(key);
                if (it == lists->end()) continue;
                for (const auto& r : it->second) {
                    if (OBJ* o = r.Get()) engine::Destroy(o);
                }
                it->second.clear();
            }
        }
    }

    // Counts, for tests and diagnostics.
    size_t IdleCount(TYPE key) const { return Count(_poolIdle, key); }
    size_t ActiveCount(TYPE key) const { return Count(_poolActive, key); }

private:
    using List = std::vector<engine::Ref<OBJ>>;

    static size_t Count(const std::map<TYPE, List>& lists, TYPE key) {
        auto it = lists.find(key);
        return it == lists.end() ? 0 : it->second.size();
    }

    void ReturnObject(TYPE key, OBJ* object) {
        auto& active = _poolActive[key];
        auto it = std::find_if(active.begin(), active.end(), [&](const auto& r) { return r.Raw() == object; });
        if (it == active.end()) return;
        engine::Ref<OBJ> r = *it;
        active.erase(it);
        _poolIdle[key].push_back(r);
    }

    const std::vector<TYPE>& EnumerateTypes() {
        if (!_typesBuilt) {
            _types = EnumValues<TYPE>();
            _typesBuilt = true;
        }
        return _types;
    }

    void ValidatePool(TYPE key) {
        _poolIdle.try_emplace(key);
        _poolActive.try_emplace(key);
    }

    OBJ* CreateObject(TYPE key) {
        const int n = GetBufferSize(key);
        auto& idle = _poolIdle[key];
        for (int i = 0; i < n; ++i) {
            OBJ* made = _createInstance ? _createInstance(key) : nullptr;
            idle.push_back(engine::Ref<OBJ>(made));
            if constexpr (std::is_base_of_v<engine::Component, OBJ>) {
                if (made && made->IsAlive()) made->gameObject().SetActive(false);
            }
        }
        return idle.front().Get();
    }

    int GetBufferSize(TYPE key) {
        auto [it, added] = _bufferCountMap.try_emplace(key, INITIAL_BUFFER_COUNT);
        const int size = it->second;
        it->second = std::min(size * 2, MAX_BUFFER_COUNT);
        return size;
    }

    std::vector<TYPE> _types;
    bool _typesBuilt = false;
    std::map<TYPE, int> _bufferCountMap;
    std::map<TYPE, List> _poolIdle;
    std::map<TYPE, List> _poolActive;
    CreateInstanceDelgator _createInstance;
};

}  // namespace tavor
