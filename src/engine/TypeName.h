#pragma once
// Readable class names: the full name with '.' between namespaces
// ("tavor.PopupManager"), as objects and logs name classes.
//
// Threading: any thread.
#include <string>
#include <typeinfo>

namespace tavor::engine {

// Demangled name of `type` with "::" turned into '.'.
std::string TypeNameOf(const std::type_info& type);

// `T::TypeName()` when the class provides one, otherwise `TypeNameOf`.
template <class T>
std::string TypeName() {
    if constexpr (requires { T::TypeName(); }) {
        return std::string(T::TypeName());
    } else {
        return TypeNameOf(typeid(T));
    }
}

}  // namespace tavor::engine
