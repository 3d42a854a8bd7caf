/*
 * Forwards each proxy operation to the native library through `YlemPINVOKE`, passing the proxy's
 * handle and then, where the call can fail, running `Check` to raise what the native side
 * reported. A handle that comes back is wrapped either as owning, when it is a new object the
 * caller must release, or as borrowed, when it points into a record or list that lives elsewhere.
 * The bulk copies and the enumerators are built on top of these single-element calls, so they
 * carry the same failures. Strings go in as C strings and therefore end at their first NUL.
 */
#include "sdk/ylem/YlemContainers.h"

#include "sdk/ylem/YlemPINVOKE.h"

namespace Ylem {
namespace {

using P = YlemPINVOKE;

// The argument is evaluated before the body runs, so the native call has finished when `Check`
// looks for its failure. The result reaches the caller only if there was none.
template <class T>
T Checked(T value) {
    Check();
    return value;
}

// The checks of CopyTo (index, array, arrayIndex, count), then the copy of
// element index + i to slot arrayIndex + i through `copy`.
template <class Array>
void CopyRange(std::int32_t size, std::int32_t index, Array* array, std::int32_t arrayIndex, std::int32_t count,
               const std::function<void(std::int32_t from, std::int32_t to)>& copy) {
    // This comes before the bounds check because that one reads the array's size.
    if (!array) throw YlemException(ExceptionKind::ArgumentNull, "Value cannot be null.", "array");
    // With several negative arguments the first in this order is the one named: index, then
    // arrayIndex, then count.
    const char* negative = index < 0 ? "index" : arrayIndex < 0 ? "arrayIndex" : count < 0 ? "count" : nullptr;
    if (negative) throw YlemException(ExceptionKind::ArgumentOutOfRange, "Value is less than zero", negative);
    // The sums are made in 64 bits, since an index of 2147483647 plus a count of 1 would overflow
    // 32. With 5 elements, index 2, count 3, arrayIndex 1 and an array of 4, both sums just fit (5
    // and 4), and elements 2, 3 and 4 go to slots 1, 2 and 3.
    if (static_cast<std::int64_t>(index) + count > size ||
        static_cast<std::int64_t>(arrayIndex) + count > static_cast<std::int64_t>(array->size())) {
        throw YlemException(ExceptionKind::Argument, "Number of elements to copy is too large.");
    }
    // A failure raised by `copy` partway leaves the slots already written as they are.
    for (std::int32_t i = 0; i < count; ++i) copy(index + i, arrayIndex + i);
}

// Refusing values below the count also refuses negative ones, which the cast to unsigned would
// otherwise turn into enormous reservations.
template <class List>
void SetCapacity(List& list, std::int32_t value, void (*reserve)(void*, std::uint32_t)) {
    if (value < list.Count()) {
        throw YlemException(ExceptionKind::ArgumentOutOfRange, "Capacity is less than the count.", "Capacity");
    }
    reserve(list.Handle(), static_cast<std::uint32_t>(value));
}

// Callers wrap the handle before they run `Check`, so if that throws, the unique_ptr destroys the
// owning proxy and the new native object is not left without an owner.
template <class T>
std::unique_ptr<T> OwnedOrNone(void* handle) {
    return handle ? std::make_unique<T>(handle, true) : nullptr;
}

}  // namespace

// The enumerator templates in the header raise their three state errors through this function, so
// all of them have the same kind and differ only in the message.
void ThrowInvalidOperation(const char* message) { throw YlemException(ExceptionKind::InvalidOperation, message); }

// ---- Profile ----

Profile::Profile() : SwigProxy(P::new_Profile__SWIG_0(), true) {}
Profile::Profile(const Profile& rhs) : SwigProxy(P::new_Profile__SWIG_1(getCPtr(&rhs)), true) { Check(); }
// The destructor calls this as well, so after an explicit `Dispose` the same proxy reaches
// `Release` a second time. Each proxy type must pass the native delete function of its own type.
void Profile::Dispose() { Release(&P::delete_Profile); }
std::string Profile::getIdentityId() const { return P::Profile_getIdentityId(swigCPtr); }
std::string Profile::getDisplayName() const { return P::Profile_getDisplayName(swigCPtr); }
std::string Profile::getPictureUrl() const { return P::Profile_getPictureUrl(swigCPtr); }
void Profile::setIdentityId(const std::string& v) {
    P::Profile_setIdentityId(swigCPtr, v.c_str());
    Check();
}
void Profile::setDisplayName(const std::string& v) {
    P::Profile_setDisplayName(swigCPtr, v.c_str());
    Check();
}
void Profile::setPictureUrl(const std::string& v) {
    P::Profile_setPictureUrl(swigCPtr, v.c_str());
    Check();
}
std::unique_ptr<Profile> Profile::CopyData(const Profile& rhs) {
    void* handle = P::Profile_CopyData(swigCPtr, getCPtr(&rhs));
    // Not owning: destroying the returned proxy leaves the record alone, and the proxy must not be
    // used once that record has been released.
    auto result = handle ? std::make_unique<Profile>(handle, false) : nullptr;
    Check();
    return result;
}
bool Profile::Equals(const Profile& rhs) const { return Checked(P::Profile_Equals(swigCPtr, getCPtr(&rhs))); }
bool Profile::OpNotEqual(const Profile& rhs) const {
    return Checked(P::Profile_OpNotEqual(swigCPtr, getCPtr(&rhs)));
}

// ---- ProfileList ----

ProfileList::ProfileList() : SwigProxy(P::new_ProfileList__SWIG_0(), true) {}
ProfileList::ProfileList(const ProfileList& other) : SwigProxy(P::new_ProfileList__SWIG_1(getCPtr(&other)), true) {
    Check();
}
ProfileList::ProfileList(std::int32_t capacity) : SwigProxy(P::new_ProfileList__SWIG_2(capacity), true) { Check(); }
// The base starts with no handle, so a missing collection is refused before there is any native
// list to release.
ProfileList::ProfileList(const std::vector<const Profile*>* c) : SwigProxy(nullptr, true) {
    if (!c) throw YlemException(ExceptionKind::ArgumentNull, "Value cannot be null.", "c");
    swigCPtr = P::new_ProfileList__SWIG_0();
    try {
        // The check runs after each element, so the first one the native side refuses ends the
        // loop.
        for (const Profile* p : *c) {
            P::ProfileList_Add(swigCPtr, getCPtr(p));
            Check();
        }
    } catch (...) {
        // A constructor that throws never gets its own destructor run, so the list made above has
        // to be released here before the failure goes on to the caller.
        Dispose();
        throw;
    }
}
void ProfileList::Dispose() { Release(&P::delete_ProfileList); }
// The size is asked of the native list on each call and not kept in the proxy, so changes made
// through another proxy of the same list show up too.
std::int32_t ProfileList::Count() const { return static_cast<std::int32_t>(P::ProfileList_size(swigCPtr)); }
std::int32_t ProfileList::Capacity() const { return static_cast<std::int32_t>(P::ProfileList_capacity(swigCPtr)); }
void ProfileList::Capacity(std::int32_t value) { SetCapacity(*this, value, &P::ProfileList_reserve); }
std::unique_ptr<Profile> ProfileList::getitem(std::int32_t index) const {
    void* handle = P::ProfileList_getitem(swigCPtr, index);
    // Refers to the element inside the list, so it is only good while the list lives and still
    // holds that element. Code that needs the profile for longer should take `getitemcopy`.
    auto item = std::make_unique<Profile>(handle, false);
    Check();
    return item;
}
void ProfileList::setitem(std::int32_t index, const Profile& value) {
    P::ProfileList_setitem(swigCPtr, index, getCPtr(&value));
    Check();
}
std::unique_ptr<Profile> ProfileList::getitemcopy(std::int32_t index) const {
    // The copy is a separate native record that the proxy owns, so it stays valid after the list
    // changes or is released.
    auto item = std::make_unique<Profile>(P::ProfileList_getitemcopy(swigCPtr, index), true);
    Check();
    return item;
}
void ProfileList::Add(const Profile& profile) {
    P::ProfileList_Add(swigCPtr, getCPtr(&profile));
    Check();
}
void ProfileList::AddRange(const ProfileList& values) {
    P::ProfileList_AddRange(swigCPtr, getCPtr(&values));
    Check();
}
std::unique_ptr<ProfileList> ProfileList::GetRange(std::int32_t index, std::int32_t count) const {
    // The new list belongs to the returned proxy, and is wrapped before the check so that a
    // reported failure still releases it.
    auto range = OwnedOrNone<ProfileList>(P::ProfileList_GetRange(swigCPtr, index, count));
    Check();
    return range;
}
void ProfileList::Insert(std::int32_t index, const Profile& value) {
    P::ProfileList_Insert(swigCPtr, index, getCPtr(&value));
    Check();
}
void ProfileList::InsertRange(std::int32_t index, const ProfileList& values) {
    P::ProfileList_InsertRange(swigCPtr, index, getCPtr(&values));
    Check();
}
void ProfileList::RemoveAt(std::int32_t index) {
    P::ProfileList_RemoveAt(swigCPtr, index);
    Check();
}
void ProfileList::RemoveRange(std::int32_t index, std::int32_t count) {
    P::ProfileList_RemoveRange(swigCPtr, index, count);
    Check();
}
std::unique_ptr<ProfileList> ProfileList::Repeat(const Profile& value, std::int32_t count) {
    auto list = OwnedOrNone<ProfileList>(P::ProfileList_Repeat(getCPtr(&value), count));
    Check();
    return list;
}
// The whole-list form passes no index or count that could be out of range; the form below does,
// and is checked.
void ProfileList::Reverse() { P::ProfileList_Reverse__SWIG_0(swigCPtr); }
void ProfileList::Reverse(std::int32_t index, std::int32_t count) {
    P::ProfileList_Reverse__SWIG_1(swigCPtr, index, count);
    Check();
}
void ProfileList::SetRange(std::int32_t index, const ProfileList& values) {
    P::ProfileList_SetRange(swigCPtr, index, getCPtr(&values));
    Check();
}
void ProfileList::Clear() { P::ProfileList_Clear(swigCPtr); }
// The short forms hand the array on untouched, so a missing one is still reported by the full
// form. The array must already have room: 3 elements into an array of 2 slots fails and copies
// nothing.
void ProfileList::CopyTo(std::vector<std::unique_ptr<Profile>>* array) const { CopyTo(0, array, 0, Count()); }
void ProfileList::CopyTo(std::vector<std::unique_ptr<Profile>>* array, std::int32_t arrayIndex) const {
    CopyTo(0, array, arrayIndex, Count());
}
void ProfileList::CopyTo(std::int32_t index, std::vector<std::unique_ptr<Profile>>* array, std::int32_t arrayIndex,
                         std::int32_t count) const {
    // Assigning to a slot destroys the proxy it held before. The new ones own their records, so
    // the array may outlive this list.
    CopyRange(Count(), index, array, arrayIndex, count, [&](std::int32_t from, std::int32_t to) {
        (*array)[static_cast<std::size_t>(to)] = getitemcopy(from);
    });
}

// Both functions hold the collection by reference, and the count is asked again at every step,
// which is how a change of size is noticed. Replacing an element with `setitem` keeps the size and
// does not end the enumeration.
ProfileListEnumerator::ProfileListEnumerator(const ProfileList& collection)
    : SwigEnumerator([&collection] { return collection.Count(); },
                     [&collection](std::int32_t i) { return collection.getitem(i); }) {}

// ---- StringList ----

StringList::StringList() : SwigProxy(P::new_StringList__SWIG_0(), true) {}
StringList::StringList(const StringList& other) : SwigProxy(P::new_StringList__SWIG_1(getCPtr(&other)), true) {
    Check();
}
StringList::StringList(std::int32_t capacity) : SwigProxy(P::new_StringList__SWIG_2(capacity), true) { Check(); }
StringList::StringList(const std::vector<std::string>* c) : SwigProxy(nullptr, true) {
    if (!c) throw YlemException(ExceptionKind::ArgumentNull, "Value cannot be null.", "c");
    swigCPtr = P::new_StringList__SWIG_0();
    try {
        // `Add` runs its own check, so a failure leaves the loop at the string that caused it.
        for (const std::string& s : *c) Add(s);
    } catch (...) {
        // As in `ProfileList`, the destructor will not run for a constructor that throws, so the
        // native list is released here.
        Dispose();
        throw;
    }
}
void StringList::Dispose() { Release(&P::delete_StringList); }
std::int32_t StringList::Count() const { return static_cast<std::int32_t>(P::StringList_size(swigCPtr)); }
std::int32_t StringList::Capacity() const { return static_cast<std::int32_t>(P::StringList_capacity(swigCPtr)); }
void StringList::Capacity(std::int32_t value) { SetCapacity(*this, value, &P::StringList_reserve); }
// Unlike a profile, a string comes back as a value of its own, so changing the result does not
// touch the list; use `setitem` for that.
std::string StringList::getitem(std::int32_t index) const { return Checked(P::StringList_getitem(swigCPtr, index)); }
void StringList::setitem(std::int32_t index, const std::string& value) {
    P::StringList_setitem(swigCPtr, index, value.c_str());
    Check();
}
std::string StringList::getitemcopy(std::int32_t index) const {
    return Checked(P::StringList_getitemcopy(swigCPtr, index));
}
void StringList::Add(const std::string& value) {
    P::StringList_Add(swigCPtr, value.c_str());
    Check();
}
void StringList::AddRange(const StringList& values) {
    P::StringList_AddRange(swigCPtr, getCPtr(&values));
    Check();
}
std::unique_ptr<StringList> StringList::GetRange(std::int32_t index, std::int32_t count) const {
    auto range = OwnedOrNone<StringList>(P::StringList_GetRange(swigCPtr, index, count));
    Check();
    return range;
}
void StringList::Insert(std::int32_t index, const std::string& value) {
    P::StringList_Insert(swigCPtr, index, value.c_str());
    Check();
}
void StringList::InsertRange(std::int32_t index, const StringList& values) {
    P::StringList_InsertRange(swigCPtr, index, getCPtr(&values));
    Check();
}
void StringList::RemoveAt(std::int32_t index) {
    P::StringList_RemoveAt(swigCPtr, index);
    Check();
}
void StringList::RemoveRange(std::int32_t index, std::int32_t count) {
    P::StringList_RemoveRange(swigCPtr, index, count);
    Check();
}
std::unique_ptr<StringList> StringList::Repeat(const std::string& value, std::int32_t count) {
    // The list is new and has no link to an existing proxy, so the result owns it, as in
    // `GetRange`.
    auto list = OwnedOrNone<StringList>(P::StringList_Repeat(value.c_str(), count));
    Check();
    return list;
}
void StringList::Reverse() { P::StringList_Reverse__SWIG_0(swigCPtr); }
void StringList::Reverse(std::int32_t index, std::int32_t count) {
    P::StringList_Reverse__SWIG_1(swigCPtr, index, count);
    Check();
}
void StringList::SetRange(std::int32_t index, const StringList& values) {
    P::StringList_SetRange(swigCPtr, index, getCPtr(&values));
    Check();
}
void StringList::Clear() { P::StringList_Clear(swigCPtr); }
bool StringList::Contains(const std::string& value) const {
    return Checked(P::StringList_Contains(swigCPtr, value.c_str()));
}
std::int32_t StringList::IndexOf(const std::string& value) const {
    return Checked(P::StringList_IndexOf(swigCPtr, value.c_str()));
}
std::int32_t StringList::LastIndexOf(const std::string& value) const {
    return Checked(P::StringList_LastIndexOf(swigCPtr, value.c_str()));
}
bool StringList::Remove(const std::string& value) { return Checked(P::StringList_Remove(swigCPtr, value.c_str())); }
void StringList::CopyTo(std::vector<std::string>* array) const { CopyTo(0, array, 0, Count()); }
void StringList::CopyTo(std::vector<std::string>* array, std::int32_t arrayIndex) const {
    CopyTo(0, array, arrayIndex, Count());
}
void StringList::CopyTo(std::int32_t index, std::vector<std::string>* array, std::int32_t arrayIndex,
                        std::int32_t count) const {
    // The strings already in the target slots are overwritten; slots outside the range keep their
    // text.
    CopyRange(Count(), index, array, arrayIndex, count, [&](std::int32_t from, std::int32_t to) {
        (*array)[static_cast<std::size_t>(to)] = getitemcopy(from);
    });
}
std::vector<std::string> StringList::ToVector() const {
    // The vector gets its full size first because `CopyTo` fills existing slots and never grows
    // the array. An empty list gives size 0, which passes the range checks and copies nothing.
    std::vector<std::string> out(static_cast<std::size_t>(Count()));
    CopyTo(&out);
    return out;
}

// Each step fetches a copy of the string, which the enumerator keeps until the next step, so a
// reference from `Current` must not be held across `MoveNext`.
StringListEnumerator::StringListEnumerator(const StringList& collection)
    : SwigEnumerator([&collection] { return collection.Count(); },
                     [&collection](std::int32_t i) { return collection.getitemcopy(i); }) {}

// ---- StringStringMap ----

StringStringMap::StringStringMap() : SwigProxy(P::new_StringStringMap__SWIG_0(), true) {}
StringStringMap::StringStringMap(const StringStringMap& other)
    : SwigProxy(P::new_StringStringMap__SWIG_1(getCPtr(&other)), true) {
    Check();
}
void StringStringMap::Dispose() { Release(&P::delete_StringStringMap); }
std::string StringStringMap::getitem(const std::string& key) const {
    return Checked(P::StringStringMap_getitem(swigCPtr, key.c_str()));
}
void StringStringMap::setitem(const std::string& key, const std::string& value) {
    P::StringStringMap_setitem(swigCPtr, key.c_str(), value.c_str());
    Check();
}
bool StringStringMap::ContainsKey(const std::string& key) const {
    return Checked(P::StringStringMap_ContainsKey(swigCPtr, key.c_str()));
}
void StringStringMap::Add(const std::string& key, const std::string& value) {
    P::StringStringMap_Add(swigCPtr, key.c_str(), value.c_str());
    Check();
}
bool StringStringMap::Remove(const std::string& key) {
    return Checked(P::StringStringMap_Remove(swigCPtr, key.c_str()));
}
std::int32_t StringStringMap::Count() const { return static_cast<std::int32_t>(P::StringStringMap_size(swigCPtr)); }
bool StringStringMap::empty() const { return P::StringStringMap_empty(swigCPtr); }
void StringStringMap::Clear() { P::StringStringMap_Clear(swigCPtr); }

std::vector<std::string> StringStringMap::Keys() const {
    std::vector<std::string> keys;
    // The walk has no end test of its own: it takes exactly as many keys as the map held here, so
    // the map must not change until it is done.
    const std::int32_t size = Count();
    void* iterator = P::StringStringMap_create_iterator_begin(swigCPtr);
    try {
        for (std::int32_t i = 0; i < size; ++i) keys.push_back(P::StringStringMap_get_next_key(swigCPtr, iterator));
    } catch (...) {
        // The native iterator has to be given back on both ways out, since `get_next_key` or
        // growing the vector may throw. An empty map also creates and destroys one, with no key
        // read between.
        P::StringStringMap_destroy_iterator(swigCPtr, iterator);
        throw;
    }
    P::StringStringMap_destroy_iterator(swigCPtr, iterator);
    return keys;
}

std::vector<std::string> StringStringMap::Values() const {
    std::vector<std::string> values;
    // Each value is looked up by its key, so entry i here belongs to entry i of `Keys` as long as
    // the map has not changed between the two calls.
    for (const std::string& key : Keys()) values.push_back(getitem(key));
    return values;
}

bool StringStringMap::TryGetValue(const std::string& key, std::string& value) const {
    // Asking first avoids the failure `getitem` raises for a missing key. On false, `value` keeps
    // what the caller had in it.
    if (!ContainsKey(key)) return false;
    value = getitem(key);
    return true;
}

void StringStringMap::Add(const StringPair& pair) { Add(pair.first, pair.second); }
bool StringStringMap::Contains(const StringPair& pair) const { return getitem(pair.first) == pair.second; }
// The key is removed only if its value matches too: with "a" holding "2", removing the pair "a",
// "1" answers false and leaves the entry.
bool StringStringMap::Remove(const StringPair& pair) { return Contains(pair) && Remove(pair.first); }

void StringStringMap::CopyTo(std::vector<StringPair>* array, std::int32_t arrayIndex) const {
    // The keys are read once so that each position stands for the same key throughout the copy.
    // Two pairs with arrayIndex 1 need an array of at least 3 and land in slots 1 and 2.
    const std::vector<std::string> keys = Keys();
    const auto size = static_cast<std::int32_t>(keys.size());
    CopyRange(size, 0, array, arrayIndex, size, [&](std::int32_t from, std::int32_t to) {
        const std::string& key = keys[static_cast<std::size_t>(from)];
        (*array)[static_cast<std::size_t>(to)] = {key, getitem(key)};
    });
}

// Reads the keys once and passes them on to the private constructor, because the map can be read
// by key but the base class steps by number.
StringStringMapEnumerator::StringStringMapEnumerator(const StringStringMap& collection)
    : StringStringMapEnumerator(collection, std::make_shared<std::vector<std::string>>(collection.Keys())) {}

// The key list is shared, so copies of the fetch function use the same one and it lives as long as
// any of them.
StringStringMapEnumerator::StringStringMapEnumerator(const StringStringMap& collection,
                                                                                     std::shared_ptr<std::vector<std::string>> keyCollection)
    : SwigEnumerator([&collection] { return collection.Count(); },
                     [&collection, keyCollection](std::int32_t i) {
                         // The index stays inside the key list because `MoveNext` fetches only
                         // while the map has the size it had at the start. The value is read at
                         // the step itself, so one changed by `setitem` in the meantime appears
                         // with its new text.
                         const std::string& key = (*keyCollection)[static_cast<std::size_t>(i)];
                         return StringPair{key, collection.getitem(key)};
                     }) {}

}  // namespace Ylem
