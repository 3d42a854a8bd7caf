#pragma once
// One shared instance of a plain (non-scene) class, created on first use:
//
//   class Global : public Singleton<Global> { ... };
//   Global::Inst().Something();
//
// Threading: main thread only; no lock is taken (first use from two threads
// at once is not supported).
//
// Destroying any object of class T empties the shared reference, so the next
// `Inst()` creates a fresh instance. When the object destroyed is not the
// shared one, the shared one is retired rather than deleted: code holding it
// keeps a valid object, it is just no longer handed out.
#include <vector>

namespace tavor {

template <class T>
class Singleton {
public:
    // The shared instance, created with T's parameterless constructor on
    // first use.
    static T& Inst() {
        if (!instance) {
            instance = new T();
            instanceBase = static_cast<const Singleton*>(instance);
        }
        return *instance;
    }
    // The shared instance, or nullptr; never creates.
    static T* GetInstance() { return instance; }

    // Tests only: deletes the shared and retired instances; the next Inst()
    // creates a fresh one. References to the old ones become invalid.
    static void ResetForTests() {
        delete instance;  // its destructor empties the reference
        instance = nullptr;
        for (T* old : Retired()) delete old;
        Retired().clear();
    }

protected:
    Singleton() = default;
    Singleton(const Singleton&) = default;
    Singleton& operator=(const Singleton&) = default;
    ~Singleton() {
        if (this != instanceBase && instance) Retired().push_back(instance);
        instance = nullptr;
        instanceBase = nullptr;
    }

private:
    static std::vector<T*>& Retired() {
        // Never freed at exit: instances may be used until the very end.
        static auto* retired = new std::vector<T*>();
        return *retired;
    }

    inline static T* instance = nullptr;
    inline static const Singleton* instanceBase = nullptr;  // `instance` as this base
};

}  // namespace tavor
