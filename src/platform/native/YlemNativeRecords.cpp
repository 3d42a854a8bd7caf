// The stand-in's record entry points: configuration, credentials, profiles,
// the two lists, the string map, the paging answers and the error record.
// Each behaves as the native library's containers do: a bad index, range,
// key or null argument records a failure through the binding's callbacks
// and returns nothing.
//
// Index: configuration; credentials; profile; lists (shared steps, then the
// profile and string forms); string map; paging answers; errors.
#include <algorithm>
#include <cstring>

#include "platform/native/YlemNativeRecords.h"

using namespace ylem_standin;

namespace {

using Strings = std::vector<std::string>;
using Profiles = std::vector<Profile>;

bool NullArg(const void* p, const char* what, const char* param) {
    if (p) return false;
    Raise(13, (std::string(what) + " is null").c_str(), param);
    return true;
}

// ---- Shared list steps (the native vector's checks) ----

template <class T>
bool InIndex(const std::vector<T>& v, int32_t index, bool endAllowed) {
    const auto size = static_cast<int64_t>(v.size());
    if (index >= 0 && (index < size || (endAllowed && index == size))) return true;
    Raise(14, "index", "index");
    return false;
}

template <class T>
bool InRange(const std::vector<T>& v, int32_t index, int32_t count) {
    if (index < 0) {
        Raise(14, "index", "index");
        return false;
    }
    if (count < 0) {
        Raise(14, "count", "count");
        return false;
    }
    if (static_cast<int64_t>(index) + count > static_cast<int64_t>(v.size())) {
        Raise(12, "invalid range", nullptr);
        return false;
    }
    return true;
}

template <class T>
void GetRange(const std::vector<T>& v, int32_t index, int32_t count, std::vector<T>& out) {
    out.assign(v.begin() + index, v.begin() + index + count);
}

template <class T>
void SetRange(std::vector<T>& v, int32_t index, const std::vector<T>& values) {
    if (index < 0) return Raise(14, "index", "index");
    if (static_cast<int64_t>(index) + static_cast<int64_t>(values.size()) > static_cast<int64_t>(v.size())) {
        return Raise(14, "index", "index");
    }
    std::copy(values.begin(), values.end(), v.begin() + index);
}

ProfileList* PL(void* h) { return static_cast<ProfileList*>(h); }
StringList* SL(void* h) { return static_cast<StringList*>(h); }
StringStringMap* SM(void* h) { return static_cast<StringStringMap*>(h); }
Credentials* CR(void* h) { return static_cast<Credentials*>(h); }
Profile* PR(void* h) { return static_cast<Profile*>(h); }
Configuration* CF(void* h) { return static_cast<Configuration*>(h); }
PagingResponse* PP(void* h) { return static_cast<PagingResponse*>(h); }
IdentityIdPagingResponse* IP(void* h) { return static_cast<IdentityIdPagingResponse*>(h); }
Error* ER(void* h) { return static_cast<Error*>(h); }

}  // namespace

extern "C" {

// ---- Configuration ----

void* new_YlemConfiguration__SWIG_0(const char* appId, const char* channelId, int32_t logLevel) {
    if (NullArg(appId, "appId", "appId") || NullArg(channelId, "channelId", "channelId")) return nullptr;
    auto* config = new Configuration();
    config->appId = appId;
    config->channelId = channelId;
    config->logLevel = logLevel;
    return config;
}
void* new_YlemConfiguration__SWIG_1(const char* appId, const char* channelId) {
    if (NullArg(appId, "appId", "appId") || NullArg(channelId, "channelId", "channelId")) return nullptr;
    auto* config = new Configuration();
    config->appId = appId;
    config->channelId = channelId;
    return config;
}
void delete_YlemConfiguration(void* h) { delete CF(h); }
void YlemConfiguration_appId_set(void* h, const char* v) {
    if (!NullArg(v, "appId", "appId")) CF(h)->appId = v;
}
char* YlemConfiguration_appId_get(void* h) { return Result(CF(h)->appId); }
void YlemConfiguration_channelId_set(void* h, const char* v) {
    if (!NullArg(v, "channelId", "channelId")) CF(h)->channelId = v;
}
char* YlemConfiguration_channelId_get(void* h) { return Result(CF(h)->channelId); }
void YlemConfiguration_logLevel_set(void* h, int32_t v) { CF(h)->logLevel = v; }
int32_t YlemConfiguration_logLevel_get(void* h) { return CF(h)->logLevel; }
void YlemConfiguration_maxConnections_set(void* h, uint32_t v) { CF(h)->maxConnections = v; }
uint32_t YlemConfiguration_maxConnections_get(void* h) { return CF(h)->maxConnections; }
void YlemConfiguration_requestTimeoutMs_set(void* h, int32_t v) { CF(h)->requestTimeoutMs = v; }
int32_t YlemConfiguration_requestTimeoutMs_get(void* h) { return CF(h)->requestTimeoutMs; }
void YlemConfiguration_connectTimeoutMs_set(void* h, int32_t v) { CF(h)->connectTimeoutMs = v; }
int32_t YlemConfiguration_connectTimeoutMs_get(void* h) { return CF(h)->connectTimeoutMs; }
void YlemConfiguration_region_set(void* h, const char* v) {
    if (!NullArg(v, "region", "region")) CF(h)->region = v;
}
char* YlemConfiguration_region_get(void* h) { return Result(CF(h)->region); }

// ---- Credentials ----

void* new_Credentials__SWIG_0() { return new Credentials(); }
void* new_Credentials__SWIG_1(void* rhs) {
    if (NullArg(rhs, "Credentials const &", "rhs")) return nullptr;
    return new Credentials(*CR(rhs));
}
void delete_Credentials(void* h) { delete CR(h); }
static bool SameCredentials(const Credentials& a, const Credentials& b) {
    return a.accessToken == b.accessToken && a.expiration == b.expiration && a.permissions.items == b.permissions.items;
}
int32_t Credentials_Equals(void* h, void* rhs) {
    if (NullArg(rhs, "Credentials const &", "rhs")) return 0;
    return SameCredentials(*CR(h), *CR(rhs)) ? 1 : 0;
}
int32_t Credentials_OpNotEqual(void* h, void* rhs) {
    if (NullArg(rhs, "Credentials const &", "rhs")) return 0;
    return SameCredentials(*CR(h), *CR(rhs)) ? 0 : 1;
}
char* Credentials_getAccessToken(void* h) { return Result(CR(h)->accessToken); }
void Credentials__setAccessToken(void* h, const char* v) {
    if (!NullArg(v, "accessToken", "accessToken")) CR(h)->accessToken = v;
}
void* Credentials__withAccessToken(void* h, const char* v) {
    if (NullArg(v, "accessToken", "accessToken")) return nullptr;
    CR(h)->accessToken = v;
    return h;
}
int64_t Credentials_getExpiration(void* h) { return CR(h)->expiration; }
void Credentials_setExpiration(void* h, int64_t v) { CR(h)->expiration = v; }
void* Credentials_withExpiration(void* h, int64_t v) {
    CR(h)->expiration = v;
    return h;
}
void* Credentials__getPermissions(void* h) { return new StringList(CR(h)->permissions); }
void Credentials__setPermissions(void* h, void* list) {
    if (!NullArg(list, "StringList const &", "permissions")) CR(h)->permissions.items = SL(list)->items;
}
void* Credentials__withPermissions(void* h, void* list) {
    if (NullArg(list, "StringList const &", "permissions")) return nullptr;
    CR(h)->permissions.items = SL(list)->items;
    return h;
}

// ---- Profile ----

void* new_Profile__SWIG_0() { return new Profile(); }
void* new_Profile__SWIG_1(void* rhs) {
    if (NullArg(rhs, "Profile const &", "rhs")) return nullptr;
    return new Profile(*PR(rhs));
}
void delete_Profile(void* h) { delete PR(h); }
void* Profile_CopyData(void* h, void* rhs) {
    if (NullArg(rhs, "Profile const &", "rhs")) return nullptr;
    Profile* p = PR(h);
    const Profile* r = PR(rhs);
    p->identityId = r->identityId;
    p->displayName = r->displayName;
    p->pictureUrl = r->pictureUrl;
    return h;
}
static bool SameProfile(const Profile& a, const Profile& b) {
    return a.identityId == b.identityId && a.displayName == b.displayName && a.pictureUrl == b.pictureUrl;
}
int32_t Profile_Equals(void* h, void* rhs) {
    if (NullArg(rhs, "Profile const &", "rhs")) return 0;
    return SameProfile(*PR(h), *PR(rhs)) ? 1 : 0;
}
int32_t Profile_OpNotEqual(void* h, void* rhs) {
    if (NullArg(rhs, "Profile const &", "rhs")) return 0;
    return SameProfile(*PR(h), *PR(rhs)) ? 0 : 1;
}
char* Profile_getIdentityId(void* h) { return Result(PR(h)->identityId); }
void Profile_setIdentityId(void* h, const char* v) {
    if (!NullArg(v, "identityId", "identityId")) PR(h)->identityId = v;
}
char* Profile_getDisplayName(void* h) { return Result(PR(h)->displayName); }
void Profile_setDisplayName(void* h, const char* v) {
    if (!NullArg(v, "displayName", "displayName")) PR(h)->displayName = v;
}
char* Profile_getPictureUrl(void* h) { return Result(PR(h)->pictureUrl); }
void Profile_setPictureUrl(void* h, const char* v) {
    if (!NullArg(v, "pictureUrl", "pictureUrl")) PR(h)->pictureUrl = v;
}

// ---- ProfileList ----

void* new_ProfileList__SWIG_0() { return new ProfileList(); }
void* new_ProfileList__SWIG_1(void* rhs) {
    if (NullArg(rhs, "ProfileList const &", "other")) return nullptr;
    return new ProfileList(*PL(rhs));
}
void* new_ProfileList__SWIG_2(int32_t capacity) {
    if (capacity < 0) {
        Raise(14, "capacity", "capacity");
        return nullptr;
    }
    auto* list = new ProfileList();
    list->items.reserve(static_cast<size_t>(capacity));
    return list;
}
void delete_ProfileList(void* h) { delete PL(h); }
void ProfileList_Clear(void* h) { PL(h)->items.clear(); }
void ProfileList_Add(void* h, void* p) {
    if (!NullArg(p, "Profile const &", "x")) PL(h)->items.push_back(*PR(p));
}
uint32_t ProfileList_size(void* h) { return static_cast<uint32_t>(PL(h)->items.size()); }
uint32_t ProfileList_capacity(void* h) { return static_cast<uint32_t>(PL(h)->items.capacity()); }
void ProfileList_reserve(void* h, uint32_t n) { PL(h)->items.reserve(n); }
void* ProfileList_getitemcopy(void* h, int32_t index) {
    if (!InIndex(PL(h)->items, index, false)) return nullptr;
    return new Profile(PL(h)->items[static_cast<size_t>(index)]);
}
void* ProfileList_getitem(void* h, int32_t index) {
    if (!InIndex(PL(h)->items, index, false)) return nullptr;
    return &PL(h)->items[static_cast<size_t>(index)];
}
void ProfileList_setitem(void* h, int32_t index, void* p) {
    if (NullArg(p, "Profile const &", "val") || !InIndex(PL(h)->items, index, false)) return;
    PL(h)->items[static_cast<size_t>(index)] = *PR(p);
}
void ProfileList_AddRange(void* h, void* list) {
    if (NullArg(list, "ProfileList const &", "values")) return;
    const Profiles copy = PL(list)->items;  // the list may be added to itself
    PL(h)->items.insert(PL(h)->items.end(), copy.begin(), copy.end());
}
void* ProfileList_GetRange(void* h, int32_t index, int32_t count) {
    if (!InRange(PL(h)->items, index, count)) return nullptr;
    auto* out = new ProfileList();
    GetRange(PL(h)->items, index, count, out->items);
    return out;
}
void ProfileList_Insert(void* h, int32_t index, void* p) {
    if (NullArg(p, "Profile const &", "x") || !InIndex(PL(h)->items, index, true)) return;
    PL(h)->items.insert(PL(h)->items.begin() + index, *PR(p));
}
void ProfileList_InsertRange(void* h, int32_t index, void* list) {
    if (NullArg(list, "ProfileList const &", "values") || !InIndex(PL(h)->items, index, true)) return;
    const Profiles copy = PL(list)->items;
    PL(h)->items.insert(PL(h)->items.begin() + index, copy.begin(), copy.end());
}
void ProfileList_RemoveAt(void* h, int32_t index) {
    if (InIndex(PL(h)->items, index, false)) PL(h)->items.erase(PL(h)->items.begin() + index);
}
void ProfileList_RemoveRange(void* h, int32_t index, int32_t count) {
    if (!InRange(PL(h)->items, index, count)) return;
    PL(h)->items.erase(PL(h)->items.begin() + index, PL(h)->items.begin() + index + count);
}
void* ProfileList_Repeat(void* p, int32_t count) {
    if (NullArg(p, "Profile const &", "value")) return nullptr;
    if (count < 0) {
        Raise(14, "count", "count");
        return nullptr;
    }
    auto* out = new ProfileList();
    out->items.assign(static_cast<size_t>(count), *PR(p));
    return out;
}
void ProfileList_Reverse__SWIG_0(void* h) { std::reverse(PL(h)->items.begin(), PL(h)->items.end()); }
void ProfileList_Reverse__SWIG_1(void* h, int32_t index, int32_t count) {
    if (!InRange(PL(h)->items, index, count)) return;
    std::reverse(PL(h)->items.begin() + index, PL(h)->items.begin() + index + count);
}
void ProfileList_SetRange(void* h, int32_t index, void* list) {
    if (NullArg(list, "ProfileList const &", "values")) return;
    const Profiles copy = PL(list)->items;
    SetRange(PL(h)->items, index, copy);
}

// ---- StringList ----

void* new_StringList__SWIG_0() { return new StringList(); }
void* new_StringList__SWIG_1(void* rhs) {
    if (NullArg(rhs, "StringList const &", "other")) return nullptr;
    return new StringList(*SL(rhs));
}
void* new_StringList__SWIG_2(int32_t capacity) {
    if (capacity < 0) {
        Raise(14, "capacity", "capacity");
        return nullptr;
    }
    auto* list = new StringList();
    list->items.reserve(static_cast<size_t>(capacity));
    return list;
}
void delete_StringList(void* h) { delete SL(h); }
void StringList_Clear(void* h) { SL(h)->items.clear(); }
void StringList_Add(void* h, const char* v) {
    if (!NullArg(v, "std::string const &", "x")) SL(h)->items.emplace_back(v);
}
uint32_t StringList_size(void* h) { return static_cast<uint32_t>(SL(h)->items.size()); }
uint32_t StringList_capacity(void* h) { return static_cast<uint32_t>(SL(h)->items.capacity()); }
void StringList_reserve(void* h, uint32_t n) { SL(h)->items.reserve(n); }
char* StringList_getitemcopy(void* h, int32_t index) {
    if (!InIndex(SL(h)->items, index, false)) return nullptr;
    return Result(SL(h)->items[static_cast<size_t>(index)]);
}
char* StringList_getitem(void* h, int32_t index) { return StringList_getitemcopy(h, index); }
void StringList_setitem(void* h, int32_t index, const char* v) {
    if (NullArg(v, "std::string const &", "val") || !InIndex(SL(h)->items, index, false)) return;
    SL(h)->items[static_cast<size_t>(index)] = v;
}
void StringList_AddRange(void* h, void* list) {
    if (NullArg(list, "StringList const &", "values")) return;
    const Strings copy = SL(list)->items;
    SL(h)->items.insert(SL(h)->items.end(), copy.begin(), copy.end());
}
void* StringList_GetRange(void* h, int32_t index, int32_t count) {
    if (!InRange(SL(h)->items, index, count)) return nullptr;
    auto* out = new StringList();
    GetRange(SL(h)->items, index, count, out->items);
    return out;
}
void StringList_Insert(void* h, int32_t index, const char* v) {
    if (NullArg(v, "std::string const &", "x") || !InIndex(SL(h)->items, index, true)) return;
    SL(h)->items.insert(SL(h)->items.begin() + index, v);
}
void StringList_InsertRange(void* h, int32_t index, void* list) {
    if (NullArg(list, "StringList const &", "values") || !InIndex(SL(h)->items, index, true)) return;
    const Strings copy = SL(list)->items;
    SL(h)->items.insert(SL(h)->items.begin() + index, copy.begin(), copy.end());
}
void StringList_RemoveAt(void* h, int32_t index) {
    if (InIndex(SL(h)->items, index, false)) SL(h)->items.erase(SL(h)->items.begin() + index);
}
void StringList_RemoveRange(void* h, int32_t index, int32_t count) {
    if (!InRange(SL(h)->items, index, count)) return;
    SL(h)->items.erase(SL(h)->items.begin() + index, SL(h)->items.begin() + index + count);
}
void* StringList_Repeat(const char* v, int32_t count) {
    if (NullArg(v, "std::string const &", "value")) return nullptr;
    if (count < 0) {
        Raise(14, "count", "count");
        return nullptr;
    }
    auto* out = new StringList();
    out->items.assign(static_cast<size_t>(count), v);
    return out;
}
void StringList_Reverse__SWIG_0(void* h) { std::reverse(SL(h)->items.begin(), SL(h)->items.end()); }
void StringList_Reverse__SWIG_1(void* h, int32_t index, int32_t count) {
    if (!InRange(SL(h)->items, index, count)) return;
    std::reverse(SL(h)->items.begin() + index, SL(h)->items.begin() + index + count);
}
void StringList_SetRange(void* h, int32_t index, void* list) {
    if (NullArg(list, "StringList const &", "values")) return;
    const Strings copy = SL(list)->items;
    SetRange(SL(h)->items, index, copy);
}
int32_t StringList_Contains(void* h, const char* v) {
    if (NullArg(v, "std::string const &", "value")) return 0;
    const auto& items = SL(h)->items;
    return std::find(items.begin(), items.end(), v) != items.end() ? 1 : 0;
}
int32_t StringList_IndexOf(void* h, const char* v) {
    if (NullArg(v, "std::string const &", "value")) return -1;
    const auto& items = SL(h)->items;
    auto it = std::find(items.begin(), items.end(), v);
    return it == items.end() ? -1 : static_cast<int32_t>(it - items.begin());
}
int32_t StringList_LastIndexOf(void* h, const char* v) {
    if (NullArg(v, "std::string const &", "value")) return -1;
    const auto& items = SL(h)->items;
    auto it = std::find(items.rbegin(), items.rend(), v);
    return it == items.rend() ? -1 : static_cast<int32_t>(items.rend() - it - 1);
}
int32_t StringList_Remove(void* h, const char* v) {
    if (NullArg(v, "std::string const &", "value")) return 0;
    auto& items = SL(h)->items;
    auto it = std::find(items.begin(), items.end(), v);
    if (it == items.end()) return 0;
    items.erase(it);
    return 1;
}

// ---- StringStringMap ----

void* new_StringStringMap__SWIG_0() { return new StringStringMap(); }
void* new_StringStringMap__SWIG_1(void* rhs) {
    if (NullArg(rhs, "StringStringMap const &", "other")) return nullptr;
    return new StringStringMap(*SM(rhs));
}
void delete_StringStringMap(void* h) { delete SM(h); }
uint32_t StringStringMap_size(void* h) { return static_cast<uint32_t>(SM(h)->items.size()); }
int32_t StringStringMap_empty(void* h) { return SM(h)->items.empty() ? 1 : 0; }
void StringStringMap_Clear(void* h) { SM(h)->items.clear(); }
char* StringStringMap_getitem(void* h, const char* key) {
    if (NullArg(key, "std::string const &", "key")) return nullptr;
    auto it = SM(h)->items.find(key);
    if (it == SM(h)->items.end()) {
        Raise(14, "key not found", "key");
        return nullptr;
    }
    return Result(it->second);
}
void StringStringMap_setitem(void* h, const char* key, const char* value) {
    if (NullArg(key, "std::string const &", "key") || NullArg(value, "std::string const &", "x")) return;
    SM(h)->items[key] = value;
}
int32_t StringStringMap_ContainsKey(void* h, const char* key) {
    if (NullArg(key, "std::string const &", "key")) return 0;
    return SM(h)->items.count(key) ? 1 : 0;
}
void StringStringMap_Add(void* h, const char* key, const char* value) {
    if (NullArg(key, "std::string const &", "key") || NullArg(value, "std::string const &", "value")) return;
    if (!SM(h)->items.emplace(key, value).second) Raise(14, "key already exists", "key");
}
int32_t StringStringMap_Remove(void* h, const char* key) {
    if (NullArg(key, "std::string const &", "key")) return 0;
    return SM(h)->items.erase(key) ? 1 : 0;
}
void* StringStringMap_create_iterator_begin(void* h) {
    return new std::map<std::string, std::string>::iterator(SM(h)->items.begin());
}
char* StringStringMap_get_next_key(void* h, void* iterator) {
    auto* it = static_cast<std::map<std::string, std::string>::iterator*>(iterator);
    if (*it == SM(h)->items.end()) {
        Raise(6, "iterator at the end", nullptr);
        return nullptr;
    }
    std::string key = (*it)->first;
    ++*it;
    return Result(key);
}
void StringStringMap_destroy_iterator(void*, void* iterator) {
    delete static_cast<std::map<std::string, std::string>::iterator*>(iterator);
}

// ---- Paging answers ----

void* new_ProfilePagingResponse__SWIG_0() { return new PagingResponse(); }
void* new_ProfilePagingResponse__SWIG_1(void* rhs) {
    if (NullArg(rhs, "ProfilePagingResponse const &", "rhs")) return nullptr;
    return new PagingResponse(*PP(rhs));
}
void delete_ProfilePagingResponse(void* h) { delete PP(h); }
void ProfilePagingResponse_offset_set(void* h, int32_t v) { PP(h)->offset = v; }
int32_t ProfilePagingResponse_offset_get(void* h) { return PP(h)->offset; }
void ProfilePagingResponse_limit_set(void* h, int32_t v) { PP(h)->limit = v; }
int32_t ProfilePagingResponse_limit_get(void* h) { return PP(h)->limit; }
void ProfilePagingResponse_count_set(void* h, int32_t v) { PP(h)->count = v; }
int32_t ProfilePagingResponse_count_get(void* h) { return PP(h)->count; }
void ProfilePagingResponse_total_set(void* h, int32_t v) { PP(h)->total = v; }
int32_t ProfilePagingResponse_total_get(void* h) { return PP(h)->total; }
void ProfilePagingResponse_profiles_set(void* h, void* list) {
    if (list) PP(h)->profiles.items = PL(list)->items;
}
void* ProfilePagingResponse_profiles_get(void* h) { return &PP(h)->profiles; }

void* new_IdentityIdPagingResponse__SWIG_0() { return new IdentityIdPagingResponse(); }
void* new_IdentityIdPagingResponse__SWIG_1(void* rhs) {
    if (NullArg(rhs, "IdentityIdPagingResponse const &", "rhs")) return nullptr;
    return new IdentityIdPagingResponse(*IP(rhs));
}
void delete_IdentityIdPagingResponse(void* h) { delete IP(h); }
void IdentityIdPagingResponse_offset_set(void* h, int32_t v) { IP(h)->offset = v; }
int32_t IdentityIdPagingResponse_offset_get(void* h) { return IP(h)->offset; }
void IdentityIdPagingResponse_limit_set(void* h, int32_t v) { IP(h)->limit = v; }
int32_t IdentityIdPagingResponse_limit_get(void* h) { return IP(h)->limit; }
void IdentityIdPagingResponse_count_set(void* h, int32_t v) { IP(h)->count = v; }
int32_t IdentityIdPagingResponse_count_get(void* h) { return IP(h)->count; }
void IdentityIdPagingResponse_total_set(void* h, int32_t v) { IP(h)->total = v; }
int32_t IdentityIdPagingResponse_total_get(void* h) { return IP(h)->total; }
void IdentityIdPagingResponse_identityIds_set(void* h, void* list) {
    if (list) IP(h)->identityIds.items = SL(list)->items;
}
void* IdentityIdPagingResponse_identityIds_get(void* h) { return &IP(h)->identityIds; }

// ---- Errors ----

int32_t Error_NoError_get() { return 0; }
void* new_Error__SWIG_0() { return new Error(); }
void* new_Error__SWIG_1(int32_t code, int32_t retryable) {
    auto* e = new Error();
    e->code = code;
    e->retryable = retryable != 0;
    return e;
}
void* new_Error__SWIG_2(int32_t code, const char* name, const char* message, int32_t retryable) {
    if (NullArg(name, "std::string const &", "errName") || NullArg(message, "std::string const &", "errMsg")) {
        return nullptr;
    }
    auto* e = new Error();
    e->code = code;
    e->name = name;
    e->message = message;
    e->retryable = retryable != 0;
    return e;
}
void* new_Error__SWIG_3(int32_t code, const char* name, const char* message) {
    return new_Error__SWIG_2(code, name, message, 0);
}
void* new_Error__SWIG_4(void* rhs) {
    if (NullArg(rhs, "Error const &", "rhs")) return nullptr;
    return new Error(*ER(rhs));
}
void delete_Error(void* h) { delete ER(h); }
int32_t Error_getCode(void* h) { return ER(h)->code; }
void Error_setCode(void* h, int32_t v) { ER(h)->code = v; }
char* Error_getName(void* h) { return Result(ER(h)->name); }
void Error_setName(void* h, const char* v) {
    if (!NullArg(v, "std::string const &", "errName")) ER(h)->name = v;
}
char* Error_getMessage(void* h) { return Result(ER(h)->message); }
void Error_setMessage(void* h, const char* v) {
    if (!NullArg(v, "std::string const &", "errMsg")) ER(h)->message = v;
}
int32_t Error_hasError(void* h) { return ER(h)->code != 0 ? 1 : 0; }
int32_t Error_shouldRetry(void* h) { return ER(h)->retryable ? 1 : 0; }
void Error_setRetryable(void* h, int32_t v) { ER(h)->retryable = v != 0; }
void* Error_getResponseHeaders(void* h) { return &ER(h)->headers; }
void Error_setResponseHeaders(void* h, void* map) {
    if (!NullArg(map, "StringStringMap const &", "headers")) ER(h)->headers.items = SM(map)->items;
}
int32_t Error_responseHeaderExists(void* h, const char* name) {
    if (NullArg(name, "std::string const &", "headerName")) return 0;
    return ER(h)->headers.items.count(name) ? 1 : 0;
}
int32_t Error_getResponseCode(void* h) { return ER(h)->responseCode; }
void Error_setResponseCode(void* h, int32_t v) { ER(h)->responseCode = v; }

// The transport's code for an HTTP status (2xx is no error).
void* fromHttpResponseCode(int32_t status) {
    auto* e = new Error();
    e->responseCode = status;
    if (status >= 200 && status < 300) return e;
    switch (status) {
        case 400: e->code = -3840; break;
        case 401:
        case 403: e->code = -3872; break;
        case 404: e->code = -3873; break;
        case 408: e->code = -3877; break;
        case 429: e->code = -3875; break;
        case 503: e->code = -3876; e->retryable = true; break;
        default: e->code = status >= 500 ? -3841 : -4080; break;
    }
    e->name = "HttpError";
    e->message = "HTTP " + std::to_string(status);
    return e;
}

}  // extern "C"
