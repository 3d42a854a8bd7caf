#pragma once
// The social-graph SDK's native library as the binding reaches it: each entry
// point is looked up by its exact name in the library the first time it is
// called and called through the stored address afterwards. A name the
// library lacks fails the call with a not-supported error naming it; the
// next call looks it up again.
//
// The first use registers the two bridges: fourteen error callbacks through
// which a failing entry point records a pending error on the calling thread,
// and the string callback that makes every string result a copy the binding
// allocates and frees.
//
// Threading: any thread. Pending errors are per thread; their shared count
// changes under the table's lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Ylem {

// The error kinds of the bridge (1-14, in registration order), then the
// binding's own.
enum class ExceptionKind : std::int32_t {
    Application = 1,
    Arithmetic,
    DivideByZero,
    IndexOutOfRange,
    InvalidCast,
    InvalidOperation,
    IO,
    NullReference,
    OutOfMemory,
    Overflow,
    System,
    Argument,
    ArgumentNull,
    ArgumentOutOfRange,
    NotSupported,
    Access,
};

class YlemException : public std::runtime_error {
public:
    YlemException(ExceptionKind kind, const std::string& message, std::string paramName = {},
                  std::shared_ptr<const YlemException> cause = nullptr)
        : std::runtime_error(message), _kind(kind), _paramName(std::move(paramName)), _cause(std::move(cause)) {}

    ExceptionKind Kind() const { return _kind; }
    const std::string& ParamName() const { return _paramName; }
    // The error that was pending when this one was recorded (kinds 1-12).
    const std::shared_ptr<const YlemException>& Cause() const { return _cause; }

private:
    ExceptionKind _kind;
    std::string _paramName;
    std::shared_ptr<const YlemException> _cause;
};

// This thread's pending error.
class SWIGPendingException {
public:
    static bool Pending();
    static void Set(std::shared_ptr<const YlemException> error);
    static std::shared_ptr<const YlemException> Retrieve();
    // Throws the retrieved error when one is pending.
    static void ThrowIfPending();
    static std::int32_t NumExceptionsPending();
};

// The check after a native call: throws the error the call left pending.
inline void Check() { SWIGPendingException::ThrowIfPending(); }

using LoginCallbackFn = void (*)(std::int32_t, const char*, void*, void*, std::intptr_t);
using ErrorCallbackFn = void (*)(std::int32_t, void*, std::intptr_t);
using ObjectCallbackFn = void (*)(std::int32_t, void*, void*, std::intptr_t);
// A request's context number as it crosses to the native side.
using Ctx = std::intptr_t;

class YlemPINVOKE {
public:
    static constexpr const char* YlemPluginName = "tavor_ylem_native";

    // Null when the library cannot be opened; the calls then fail as missing
    // entry points. Opened by its name through the loader's search path
    // first, then at `SetLibraryPath` (set before the first call).
    static void* Library();
    static void SetLibraryPath(std::string path);
    // Lookups made so far (a found entry point is looked up once).
    static int LookupCount();

    // Resolves `name` into `slot` unless it holds an address already.
    static void* Resolve(const char* name, std::atomic<void*>& slot);
    // Converts and frees a string result (null gives empty text).
    static std::string TakeString(char* result);

    // The entry points, one each (arguments in the native order; strings
    // in are UTF-8 copies for the call, strings out are converted and
    // freed; booleans cross as int32).
    // The version text is the library's own: converted, never freed.
    static std::string YlemSDK_getVersionString();
    // ---- SDK and configuration ----
    static void* YlemSDK_getInstance();
    static void YlemSDK__initialize(void*, void*);
    static void YlemSDK_shutdown(void*);
    static void* YlemSDK_getAuthManager(void*);
    static void* YlemSDK_getGraphService(void*);
    static void* new_YlemConfiguration__SWIG_0(const char*, const char*, std::int32_t);
    static void* new_YlemConfiguration__SWIG_1(const char*, const char*);
    static void delete_YlemConfiguration(void*);
    static void YlemConfiguration_appId_set(void*, const char*);
    static std::string YlemConfiguration_appId_get(void*);
    static void YlemConfiguration_channelId_set(void*, const char*);
    static std::string YlemConfiguration_channelId_get(void*);
    static void YlemConfiguration_logLevel_set(void*, std::int32_t);
    static std::int32_t YlemConfiguration_logLevel_get(void*);
    static void YlemConfiguration_maxConnections_set(void*, std::uint32_t);
    static std::uint32_t YlemConfiguration_maxConnections_get(void*);
    static void YlemConfiguration_requestTimeoutMs_set(void*, std::int32_t);
    static std::int32_t YlemConfiguration_requestTimeoutMs_get(void*);
    static void YlemConfiguration_connectTimeoutMs_set(void*, std::int32_t);
    static std::int32_t YlemConfiguration_connectTimeoutMs_get(void*);
    static void YlemConfiguration_region_set(void*, const char*);
    static std::string YlemConfiguration_region_get(void*);

    // ---- Authentication ----
    static bool AuthManager_isLoggedIn(void*);
    static std::string AuthManager_getIdentityId(void*);
    static void* AuthManager_getCredentials(void*);
    static void AuthManager__login__SWIG_0(void*, LoginCallbackFn, Ctx);
    static void AuthManager__login__SWIG_1(void*, void*, LoginCallbackFn, Ctx);
    static void AuthManager__login__SWIG_2(void*, const char*, const char*, LoginCallbackFn, Ctx);
    static void AuthManager__logout(void*, ErrorCallbackFn, Ctx);
    static void AuthManager__refreshToken(void*, ObjectCallbackFn, Ctx);
    static void AuthManager__verifyToken(void*, ObjectCallbackFn, Ctx);
    static void AuthManager__revokeToken(void*, ErrorCallbackFn, Ctx);
    static void* new_Credentials__SWIG_0();
    static void* new_Credentials__SWIG_1(void*);
    static void delete_Credentials(void*);
    static bool Credentials_Equals(void*, void*);
    static bool Credentials_OpNotEqual(void*, void*);
    static std::string Credentials_getAccessToken(void*);
    static void Credentials__setAccessToken(void*, const char*);
    static void* Credentials__withAccessToken(void*, const char*);
    static std::int64_t Credentials_getExpiration(void*);
    static void Credentials_setExpiration(void*, std::int64_t);
    static void* Credentials_withExpiration(void*, std::int64_t);
    static void* Credentials__getPermissions(void*);
    static void Credentials__setPermissions(void*, void*);
    static void* Credentials__withPermissions(void*, void*);

    // ---- Social graph ----
    static void GraphService__getProfile(void*, ObjectCallbackFn, Ctx);
    static void GraphService__getProfiles(void*, void*, ObjectCallbackFn, Ctx);
    static void GraphService__getGameFriends__SWIG_0(void*, void*, ObjectCallbackFn, Ctx);
    static void GraphService__getGameFriends__SWIG_1(void*, ObjectCallbackFn, std::int32_t, std::int32_t, Ctx);
    static void GraphService__getGameFriendIdentityIds(void*, ObjectCallbackFn, std::int32_t, std::int32_t, Ctx);
    static void GraphService__getNonGameFriends(void*, ObjectCallbackFn, std::int32_t, std::int32_t, Ctx);
    static void GraphService__getFriends(void*, ObjectCallbackFn, std::int32_t, std::int32_t, Ctx);
    static void GraphService__getGroups(void*, ObjectCallbackFn, std::int32_t, std::int32_t, Ctx);
    static void GraphService__sendMessage(void*, const char*, void*, ErrorCallbackFn, Ctx);
    static void GraphService__deliverMissionSticker(void*, const char*, const char*, ErrorCallbackFn, Ctx);
    static void* new_Profile__SWIG_0();
    static void* new_Profile__SWIG_1(void*);
    static void delete_Profile(void*);
    static void* Profile_CopyData(void*, void*);
    static bool Profile_Equals(void*, void*);
    static bool Profile_OpNotEqual(void*, void*);
    static std::string Profile_getIdentityId(void*);
    static void Profile_setIdentityId(void*, const char*);
    static std::string Profile_getDisplayName(void*);
    static void Profile_setDisplayName(void*, const char*);
    static std::string Profile_getPictureUrl(void*);
    static void Profile_setPictureUrl(void*, const char*);
    static void* new_ProfilePagingResponse__SWIG_0();
    static void* new_ProfilePagingResponse__SWIG_1(void*);
    static void delete_ProfilePagingResponse(void*);
    static void ProfilePagingResponse_offset_set(void*, std::int32_t);
    static std::int32_t ProfilePagingResponse_offset_get(void*);
    static void ProfilePagingResponse_limit_set(void*, std::int32_t);
    static std::int32_t ProfilePagingResponse_limit_get(void*);
    static void ProfilePagingResponse_count_set(void*, std::int32_t);
    static std::int32_t ProfilePagingResponse_count_get(void*);
    static void ProfilePagingResponse_total_set(void*, std::int32_t);
    static std::int32_t ProfilePagingResponse_total_get(void*);
    static void ProfilePagingResponse_profiles_set(void*, void*);
    static void* ProfilePagingResponse_profiles_get(void*);
    static void* new_IdentityIdPagingResponse__SWIG_0();
    static void* new_IdentityIdPagingResponse__SWIG_1(void*);
    static void delete_IdentityIdPagingResponse(void*);
    static void IdentityIdPagingResponse_offset_set(void*, std::int32_t);
    static std::int32_t IdentityIdPagingResponse_offset_get(void*);
    static void IdentityIdPagingResponse_limit_set(void*, std::int32_t);
    static std::int32_t IdentityIdPagingResponse_limit_get(void*);
    static void IdentityIdPagingResponse_count_set(void*, std::int32_t);
    static std::int32_t IdentityIdPagingResponse_count_get(void*);
    static void IdentityIdPagingResponse_total_set(void*, std::int32_t);
    static std::int32_t IdentityIdPagingResponse_total_get(void*);
    static void IdentityIdPagingResponse_identityIds_set(void*, void*);
    static void* IdentityIdPagingResponse_identityIds_get(void*);

    // ---- Lists ----
    static void* new_ProfileList__SWIG_0();
    static void* new_ProfileList__SWIG_1(void*);
    static void* new_ProfileList__SWIG_2(std::int32_t);
    static void delete_ProfileList(void*);
    static void ProfileList_Clear(void*);
    static void ProfileList_Add(void*, void*);
    static std::uint32_t ProfileList_size(void*);
    static std::uint32_t ProfileList_capacity(void*);
    static void ProfileList_reserve(void*, std::uint32_t);
    static void* ProfileList_getitemcopy(void*, std::int32_t);
    static void* ProfileList_getitem(void*, std::int32_t);
    static void ProfileList_setitem(void*, std::int32_t, void*);
    static void ProfileList_AddRange(void*, void*);
    static void* ProfileList_GetRange(void*, std::int32_t, std::int32_t);
    static void ProfileList_Insert(void*, std::int32_t, void*);
    static void ProfileList_InsertRange(void*, std::int32_t, void*);
    static void ProfileList_RemoveAt(void*, std::int32_t);
    static void ProfileList_RemoveRange(void*, std::int32_t, std::int32_t);
    static void* ProfileList_Repeat(void*, std::int32_t);
    static void ProfileList_Reverse__SWIG_0(void*);
    static void ProfileList_Reverse__SWIG_1(void*, std::int32_t, std::int32_t);
    static void ProfileList_SetRange(void*, std::int32_t, void*);
    static void* new_StringList__SWIG_0();
    static void* new_StringList__SWIG_1(void*);
    static void* new_StringList__SWIG_2(std::int32_t);
    static void delete_StringList(void*);
    static void StringList_Clear(void*);
    static void StringList_Add(void*, const char*);
    static std::uint32_t StringList_size(void*);
    static std::uint32_t StringList_capacity(void*);
    static void StringList_reserve(void*, std::uint32_t);
    static std::string StringList_getitemcopy(void*, std::int32_t);
    static std::string StringList_getitem(void*, std::int32_t);
    static void StringList_setitem(void*, std::int32_t, const char*);
    static void StringList_AddRange(void*, void*);
    static void* StringList_GetRange(void*, std::int32_t, std::int32_t);
    static void StringList_Insert(void*, std::int32_t, const char*);
    static void StringList_InsertRange(void*, std::int32_t, void*);
    static void StringList_RemoveAt(void*, std::int32_t);
    static void StringList_RemoveRange(void*, std::int32_t, std::int32_t);
    static void* StringList_Repeat(const char*, std::int32_t);
    static void StringList_Reverse__SWIG_0(void*);
    static void StringList_Reverse__SWIG_1(void*, std::int32_t, std::int32_t);
    static void StringList_SetRange(void*, std::int32_t, void*);
    static bool StringList_Contains(void*, const char*);
    static std::int32_t StringList_IndexOf(void*, const char*);
    static std::int32_t StringList_LastIndexOf(void*, const char*);
    static bool StringList_Remove(void*, const char*);
    static void* new_StringStringMap__SWIG_0();
    static void* new_StringStringMap__SWIG_1(void*);
    static void delete_StringStringMap(void*);
    static std::uint32_t StringStringMap_size(void*);
    static bool StringStringMap_empty(void*);
    static void StringStringMap_Clear(void*);
    static std::string StringStringMap_getitem(void*, const char*);
    static void StringStringMap_setitem(void*, const char*, const char*);
    static bool StringStringMap_ContainsKey(void*, const char*);
    static void StringStringMap_Add(void*, const char*, const char*);
    static bool StringStringMap_Remove(void*, const char*);
    static void* StringStringMap_create_iterator_begin(void*);
    static std::string StringStringMap_get_next_key(void*, void*);
    static void StringStringMap_destroy_iterator(void*, void*);

    // ---- Errors ----
    static std::int32_t Error_NoError_get();
    static void* new_Error__SWIG_0();
    static void* new_Error__SWIG_1(std::int32_t, bool);
    static void* new_Error__SWIG_2(std::int32_t, const char*, const char*, bool);
    static void* new_Error__SWIG_3(std::int32_t, const char*, const char*);
    static void* new_Error__SWIG_4(void*);
    static void delete_Error(void*);
    static std::int32_t Error_getCode(void*);
    static void Error_setCode(void*, std::int32_t);
    static std::string Error_getName(void*);
    static void Error_setName(void*, const char*);
    static std::string Error_getMessage(void*);
    static void Error_setMessage(void*, const char*);
    static bool Error_hasError(void*);
    static bool Error_shouldRetry(void*);
    static void Error_setRetryable(void*, bool);
    static void* Error_getResponseHeaders(void*);
    static void Error_setResponseHeaders(void*, void*);
    static bool Error_responseHeaderExists(void*, const char*);
    static std::int32_t Error_getResponseCode(void*);
    static void Error_setResponseCode(void*, std::int32_t);
    static void* fromHttpResponseCode(std::int32_t);

    // The table's lock (the pending count changes under it).
    static std::mutex& Lock();
};

}  // namespace Ylem
