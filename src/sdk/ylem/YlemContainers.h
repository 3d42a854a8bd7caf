#pragma once
// The social-graph SDK's native records and containers as proxies: the
// profile, the profile and string lists, the string map, and their
// enumerators. The elements live in the native container; a proxy holds its
// handle and whether it owns it (see YlemFrame.h).
//
// Failures the native side reports (a bad index, range or key, a missing
// argument) are raised after the call as YlemException; the proxies' own
// checks (the constructors, `Capacity`, `CopyTo`, the enumerators) raise the
// same kinds. No container is synchronised: use one from one thread at a
// time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/ylem/YlemFrame.h"

namespace Ylem {

// Steps through a container by index; the container must outlive it. A
// container whose size changes ends the enumeration: the next step answers
// false and the current element becomes none.
template <class Value>
class SwigEnumerator {
public:
    bool MoveNext();
    // Starts over; throws "Collection modified." when the size changed.
    void Reset();
    void Dispose();

protected:
    SwigEnumerator(std::function<std::int32_t()> count, std::function<Value(std::int32_t)> fetch)
        : _count(std::move(count)), _fetch(std::move(fetch)), currentSize(_count()) {}
    // Throws an invalid-operation error before the first step ("Enumeration
    // not started."), after the last ("Enumeration finished.") and once the
    // container changed ("Collection modified.").
    const Value& CurrentValue() const;

private:
    std::function<std::int32_t()> _count;
    std::function<Value(std::int32_t)> _fetch;
    std::int32_t currentIndex = -1;
    std::optional<Value> currentObject;
    std::int32_t currentSize;
};

// Throws the binding's invalid-operation error with `message`.
[[noreturn]] void ThrowInvalidOperation(const char* message);

template <class Value>
bool SwigEnumerator<Value>::MoveNext() {
    const std::int32_t size = _count();
    const bool moveOkay = currentIndex + 1 < size && size == currentSize;
    if (moveOkay) {
        ++currentIndex;
        currentObject = _fetch(currentIndex);
    } else {
        currentObject.reset();
        // Past the end of an unchanged container: finished, not modified.
        if (size == currentSize) currentIndex = currentSize;
    }
    return moveOkay;
}

template <class Value>
const Value& SwigEnumerator<Value>::CurrentValue() const {
    if (currentIndex == -1) ThrowInvalidOperation("Enumeration not started.");
    if (currentIndex > currentSize - 1) ThrowInvalidOperation("Enumeration finished.");
    if (!currentObject) ThrowInvalidOperation("Collection modified.");
    return *currentObject;
}

template <class Value>
void SwigEnumerator<Value>::Reset() {
    currentIndex = -1;
    currentObject.reset();
    if (_count() != currentSize) ThrowInvalidOperation("Collection modified.");
}

template <class Value>
void SwigEnumerator<Value>::Dispose() {
    currentIndex = -1;
    currentObject.reset();
}

class Profile final : public SwigProxy {
public:
    Profile();
    Profile(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    // An owning native copy.
    explicit Profile(const Profile& rhs);
    ~Profile() { Dispose(); }
    void Dispose();

    std::string getIdentityId() const;
    std::string getDisplayName() const;
    std::string getPictureUrl() const;
    void setIdentityId(const std::string& value);
    void setDisplayName(const std::string& value);
    void setPictureUrl(const std::string& value);
    // Copies rhs's fields into this record; a borrowed proxy of it.
    std::unique_ptr<Profile> CopyData(const Profile& rhs);
    // The native equality of the two records.
    bool Equals(const Profile& rhs) const;
    bool OpNotEqual(const Profile& rhs) const;
};

class ProfileList;
class StringList;

// Steps through a profile list with borrowed element proxies.
class ProfileListEnumerator : public SwigEnumerator<std::unique_ptr<Profile>> {
public:
    explicit ProfileListEnumerator(const ProfileList& collection);
    const Profile& Current() const { return *CurrentValue(); }
};

// Steps through a string list with copies of its strings.
class StringListEnumerator : public SwigEnumerator<std::string> {
public:
    explicit StringListEnumerator(const StringList& collection);
    const std::string& Current() const { return CurrentValue(); }
};

class ProfileList final : public SwigProxy {
public:
    ProfileList();
    ProfileList(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    explicit ProfileList(const ProfileList& other);
    explicit ProfileList(std::int32_t capacity);
    // Each profile of the collection added; a missing collection fails
    // naming "c".
    explicit ProfileList(const std::vector<const Profile*>* c);
    ~ProfileList() { Dispose(); }
    void Dispose();

    std::int32_t Count() const;
    std::int32_t Capacity() const;
    // Below `Count` fails naming "Capacity"; otherwise reserves.
    void Capacity(std::int32_t value);
    // A borrowed proxy referring to the element.
    std::unique_ptr<Profile> getitem(std::int32_t index) const;
    void setitem(std::int32_t index, const Profile& value);
    // An owning copy of the element.
    std::unique_ptr<Profile> getitemcopy(std::int32_t index) const;
    void Add(const Profile& profile);
    void AddRange(const ProfileList& values);
    // A new owning list, or none when the native side gives none.
    std::unique_ptr<ProfileList> GetRange(std::int32_t index, std::int32_t count) const;
    void Insert(std::int32_t index, const Profile& value);
    void InsertRange(std::int32_t index, const ProfileList& values);
    void RemoveAt(std::int32_t index);
    void RemoveRange(std::int32_t index, std::int32_t count);
    static std::unique_ptr<ProfileList> Repeat(const Profile& value, std::int32_t count);
    void Reverse();
    void Reverse(std::int32_t index, std::int32_t count);
    void SetRange(std::int32_t index, const ProfileList& values);
    void Clear();
    // Owning copies into the array's existing slots (its size is its
    // length); on a failed check nothing is copied.
    void CopyTo(std::vector<std::unique_ptr<Profile>>* array) const;
    void CopyTo(std::vector<std::unique_ptr<Profile>>* array, std::int32_t arrayIndex) const;
    void CopyTo(std::int32_t index, std::vector<std::unique_ptr<Profile>>* array, std::int32_t arrayIndex,
                std::int32_t count) const;
    ProfileListEnumerator GetEnumerator() const { return ProfileListEnumerator(*this); }
};

class StringList final : public SwigProxy {
public:
    StringList();
    StringList(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    explicit StringList(const StringList& other);
    explicit StringList(std::int32_t capacity);
    explicit StringList(const std::vector<std::string>* c);
    ~StringList() { Dispose(); }
    void Dispose();

    std::int32_t Count() const;
    std::int32_t Capacity() const;
    void Capacity(std::int32_t value);
    std::string getitem(std::int32_t index) const;
    void setitem(std::int32_t index, const std::string& value);
    std::string getitemcopy(std::int32_t index) const;
    void Add(const std::string& value);
    void AddRange(const StringList& values);
    std::unique_ptr<StringList> GetRange(std::int32_t index, std::int32_t count) const;
    void Insert(std::int32_t index, const std::string& value);
    void InsertRange(std::int32_t index, const StringList& values);
    void RemoveAt(std::int32_t index);
    void RemoveRange(std::int32_t index, std::int32_t count);
    static std::unique_ptr<StringList> Repeat(const std::string& value, std::int32_t count);
    void Reverse();
    void Reverse(std::int32_t index, std::int32_t count);
    void SetRange(std::int32_t index, const StringList& values);
    void Clear();
    bool Contains(const std::string& value) const;
    std::int32_t IndexOf(const std::string& value) const;
    std::int32_t LastIndexOf(const std::string& value) const;
    bool Remove(const std::string& value);
    void CopyTo(std::vector<std::string>* array) const;
    void CopyTo(std::vector<std::string>* array, std::int32_t arrayIndex) const;
    void CopyTo(std::int32_t index, std::vector<std::string>* array, std::int32_t arrayIndex,
                std::int32_t count) const;
    StringListEnumerator GetEnumerator() const { return StringListEnumerator(*this); }
    // The strings as plain values.
    std::vector<std::string> ToVector() const;
};

class StringStringMap;
using StringPair = std::pair<std::string, std::string>;

// Steps through the map's pairs over the keys taken when it began.
class StringStringMapEnumerator : public SwigEnumerator<StringPair> {
public:
    explicit StringStringMapEnumerator(const StringStringMap& collection);
    const StringPair& Current() const { return CurrentValue(); }

private:
    StringStringMapEnumerator(const StringStringMap& collection, std::shared_ptr<std::vector<std::string>> keyCollection);
};

class StringStringMap final : public SwigProxy {
public:
    StringStringMap();
    StringStringMap(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    explicit StringStringMap(const StringStringMap& other);
    ~StringStringMap() { Dispose(); }
    void Dispose();

    // A missing key fails as the native side reports it.
    std::string getitem(const std::string& key) const;
    void setitem(const std::string& key, const std::string& value);
    bool ContainsKey(const std::string& key) const;
    void Add(const std::string& key, const std::string& value);
    bool Remove(const std::string& key);
    std::int32_t Count() const;
    bool empty() const;
    void Clear();
    // All keys in the native map's order, and their values in that order.
    std::vector<std::string> Keys() const;
    std::vector<std::string> Values() const;
    bool TryGetValue(const std::string& key, std::string& value) const;
    void Add(const StringPair& pair);
    // True when the pair's key holds the pair's value.
    bool Contains(const StringPair& pair) const;
    // Removes the key only when `Contains` holds.
    bool Remove(const StringPair& pair);
    void CopyTo(std::vector<StringPair>* array, std::int32_t arrayIndex) const;
    StringStringMapEnumerator GetEnumerator() const { return StringStringMapEnumerator(*this); }
};

}  // namespace Ylem
