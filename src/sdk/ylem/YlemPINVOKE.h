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

using LoginCallbackFn = void (*)(std::int32_t, const char*, void*, void*, std::intptr_t);
using ErrorCallbackFn = void (*)(std::int32_t, void*, std::intptr_t);
using ObjectCallbackFn = void (*)(std::int32_t, void*, void*, std::intptr_t);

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

    // ---- SDK and configuration ----
    static void* YlemSDK_getInstance();
    static std::string YlemSDK_getVersionString();
    static void YlemSDK__initialize(void* sdk, void* configuration);
    static void* YlemSDK_getAuthManager(void* sdk);
    static void* YlemSDK_getGraphService(void* sdk);
    static void* new_YlemConfiguration__SWIG_1(const char* appId, const char* channelId);
    static void delete_YlemConfiguration(void* handle);
    static std::string YlemConfiguration_appId_get(void* handle);
    static std::string YlemConfiguration_channelId_get(void* handle);

    // ---- Authentication ----
    static bool AuthManager_isLoggedIn(void* handle);
    static std::string AuthManager_getIdentityId(void* handle);
    static void* AuthManager_getCredentials(void* handle);
    static void AuthManager__login__SWIG_0(void* handle, LoginCallbackFn callback, std::intptr_t context);
    static void AuthManager__logout(void* handle, ErrorCallbackFn callback, std::intptr_t context);
    static void AuthManager__refreshToken(void* handle, ObjectCallbackFn callback, std::intptr_t context);
    static void AuthManager__verifyToken(void* handle, ObjectCallbackFn callback, std::intptr_t context);
    static void AuthManager__revokeToken(void* handle, ErrorCallbackFn callback, std::intptr_t context);
    static void* new_Credentials__SWIG_1(void* rhs);
    static void delete_Credentials(void* handle);
    static std::string Credentials_getAccessToken(void* handle);
    static std::int64_t Credentials_getExpiration(void* handle);

    // ---- Social graph ----
    static void GraphService__getFriends(void* handle, ObjectCallbackFn callback, std::int32_t offset,
                                         std::int32_t limit, std::intptr_t context);
    static void GraphService__getGameFriends__SWIG_1(void* handle, ObjectCallbackFn callback, std::int32_t offset,
                                                     std::int32_t limit, std::intptr_t context);
    static void GraphService__getNonGameFriends(void* handle, ObjectCallbackFn callback, std::int32_t offset,
                                                std::int32_t limit, std::intptr_t context);
    static void GraphService__getGroups(void* handle, ObjectCallbackFn callback, std::int32_t offset,
                                        std::int32_t limit, std::intptr_t context);
    static void GraphService__sendMessage(void* handle, const char* payload, void* receivers,
                                          ErrorCallbackFn callback, std::intptr_t context);
    static void* new_Profile__SWIG_1(void* rhs);
    static void delete_Profile(void* handle);
    static std::string Profile_getIdentityId(void* handle);
    static std::string Profile_getDisplayName(void* handle);
    static std::string Profile_getPictureUrl(void* handle);
    static void* new_Profile__SWIG_0();
    static void* new_ProfileList__SWIG_0();
    static void ProfileList_Add(void* handle, void* profile);
    static void* new_ProfileList__SWIG_1(void* rhs);
    static void delete_ProfileList(void* handle);
    static std::uint32_t ProfileList_size(void* handle);
    static void* ProfileList_getitem(void* handle, std::int32_t index);
    static void* new_ProfilePagingResponse__SWIG_1(void* rhs);
    static void delete_ProfilePagingResponse(void* handle);
    static std::int32_t ProfilePagingResponse_offset_get(void* handle);
    static std::int32_t ProfilePagingResponse_limit_get(void* handle);
    static std::int32_t ProfilePagingResponse_count_get(void* handle);
    static std::int32_t ProfilePagingResponse_total_get(void* handle);
    static void* ProfilePagingResponse_profiles_get(void* handle);
    static void* new_StringList__SWIG_0();
    static void delete_StringList(void* handle);
    static void StringList_Add(void* handle, const char* value);
    static std::uint32_t StringList_size(void* handle);
    static std::string StringList_getitemcopy(void* handle, std::int32_t index);

    // ---- Errors ----
    static std::int32_t Error_NoError_get();
    static void* new_Error__SWIG_4(void* rhs);
    static void delete_Error(void* handle);
    static std::int32_t Error_getCode(void* handle);
    static std::string Error_getMessage(void* handle);

    // The table's lock (the pending count changes under it).
    static std::mutex& Lock();
};

}  // namespace Ylem
