#include "sdk/ylem/YlemPINVOKE.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace Ylem {
namespace {

thread_local std::shared_ptr<const YlemException> tPending;
std::int32_t gNumExceptionsPending = 0;  // under YlemPINVOKE::Lock()
std::atomic<std::int32_t> gPendingHint{0};  // read without the lock
std::atomic<int> gLookups{0};

// Records a failure of kind 1-12: the pending one becomes its cause.
void Record(ExceptionKind kind, const char* message, const char* paramName = nullptr) {
    auto cause = SWIGPendingException::Retrieve();
    SWIGPendingException::Set(std::make_shared<YlemException>(kind, message ? message : "",
                                                              paramName ? paramName : "", std::move(cause)));
}

// Kinds 13 and 14 carry the pending one's message instead.
void RecordWithInner(ExceptionKind kind, const char* message, const char* paramName) {
    auto inner = SWIGPendingException::Retrieve();
    std::string text = message ? message : "";
    if (inner) text += std::string(" Inner Exception: ") + inner->what();
    SWIGPendingException::Set(std::make_shared<YlemException>(kind, text, paramName ? paramName : ""));
}

void SetPendingApplicationException(const char* m) { Record(ExceptionKind::Application, m); }
void SetPendingArithmeticException(const char* m) { Record(ExceptionKind::Arithmetic, m); }
void SetPendingDivideByZeroException(const char* m) { Record(ExceptionKind::DivideByZero, m); }
void SetPendingIndexOutOfRangeException(const char* m) { Record(ExceptionKind::IndexOutOfRange, m); }
void SetPendingInvalidCastException(const char* m) { Record(ExceptionKind::InvalidCast, m); }
void SetPendingInvalidOperationException(const char* m) { Record(ExceptionKind::InvalidOperation, m); }
void SetPendingIOException(const char* m) { Record(ExceptionKind::IO, m); }
void SetPendingNullReferenceException(const char* m) { Record(ExceptionKind::NullReference, m); }
void SetPendingOutOfMemoryException(const char* m) { Record(ExceptionKind::OutOfMemory, m); }
void SetPendingOverflowException(const char* m) { Record(ExceptionKind::Overflow, m); }
void SetPendingSystemException(const char* m) { Record(ExceptionKind::System, m); }
void SetPendingArgumentException(const char* m, const char* p) { Record(ExceptionKind::Argument, m, p); }
void SetPendingArgumentNullException(const char* m, const char* p) {
    RecordWithInner(ExceptionKind::ArgumentNull, m, p);
}
void SetPendingArgumentOutOfRangeException(const char* m, const char* p) {
    RecordWithInner(ExceptionKind::ArgumentOutOfRange, m, p);
}

// The copy the native side returns as a string result; TakeString frees it.
char* CreateString(const char* text) { return strdup(text ? text : ""); }

using ExceptionCallback = void (*)(const char*);
using ArgumentCallback = void (*)(const char*, const char*);
using StringCallback = char* (*)(const char*);

template <class Fn>
Fn AsFunction(void* address) {
    Fn fn;
    static_assert(sizeof(fn) == sizeof(address));
    std::memcpy(&fn, &address, sizeof(fn));
    return fn;
}

// Both bridges, registered once when the library is first opened.
void RegisterBridges(void* library) {
    if (void* f = dlsym(library, "SWIGRegisterExceptionCallbacks_Ylem")) {
        AsFunction<void (*)(ExceptionCallback, ExceptionCallback, ExceptionCallback, ExceptionCallback,
                            ExceptionCallback, ExceptionCallback, ExceptionCallback, ExceptionCallback,
                            ExceptionCallback, ExceptionCallback, ExceptionCallback)>(f)(
            SetPendingApplicationException, SetPendingArithmeticException, SetPendingDivideByZeroException,
            SetPendingIndexOutOfRangeException, SetPendingInvalidCastException,
            SetPendingInvalidOperationException, SetPendingIOException, SetPendingNullReferenceException,
            SetPendingOutOfMemoryException, SetPendingOverflowException, SetPendingSystemException);
    }
    if (void* f = dlsym(library, "SWIGRegisterExceptionArgumentCallbacks_Ylem")) {
        AsFunction<void (*)(ArgumentCallback, ArgumentCallback, ArgumentCallback)>(f)(
            SetPendingArgumentException, SetPendingArgumentNullException, SetPendingArgumentOutOfRangeException);
    }
    if (void* f = dlsym(library, "SWIGRegisterStringCallback_Ylem")) {
        AsFunction<void (*)(StringCallback)>(f)(CreateString);
    }
}

}  // namespace

// ---- Pending errors ----

bool SWIGPendingException::Pending() { return gPendingHint.load() > 0 && tPending != nullptr; }

void SWIGPendingException::Set(std::shared_ptr<const YlemException> error) {
    if (!error) return;
    const bool had = tPending != nullptr;
    tPending = std::move(error);
    if (had) return;
    std::lock_guard<std::mutex> lock(YlemPINVOKE::Lock());
    ++gNumExceptionsPending;
    gPendingHint = gNumExceptionsPending;
}

std::shared_ptr<const YlemException> SWIGPendingException::Retrieve() {
    if (gPendingHint.load() <= 0 || !tPending) return nullptr;
    auto error = std::move(tPending);
    tPending.reset();
    std::lock_guard<std::mutex> lock(YlemPINVOKE::Lock());
    --gNumExceptionsPending;
    gPendingHint = gNumExceptionsPending;
    return error;
}

void SWIGPendingException::ThrowIfPending() {
    if (!Pending()) return;
    if (auto error = Retrieve()) throw YlemException(*error);
}

std::int32_t SWIGPendingException::NumExceptionsPending() {
    std::lock_guard<std::mutex> lock(YlemPINVOKE::Lock());
    return gNumExceptionsPending;
}

// ---- The table ----

std::mutex& YlemPINVOKE::Lock() {
    static std::mutex* lock = new std::mutex();
    return *lock;
}

namespace {
std::string& LibraryPath() {
    static std::string path;
    return path;
}
}  // namespace

void YlemPINVOKE::SetLibraryPath(std::string path) { LibraryPath() = std::move(path); }

void* YlemPINVOKE::Library() {
    static void* library = [] {
        const std::string file = std::string("lib") + YlemPluginName + ".so";
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle && !LibraryPath().empty()) handle = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) RegisterBridges(handle);
        return handle;
    }();
    return library;
}

int YlemPINVOKE::LookupCount() { return gLookups.load(); }

void* YlemPINVOKE::Resolve(const char* name, std::atomic<void*>& slot) {
    if (void* known = slot.load()) return known;
    ++gLookups;
    void* library = Library();
    void* address = library ? dlsym(library, name) : nullptr;
    if (!address) {
        throw YlemException(ExceptionKind::NotSupported,
                            std::string("Unable to find an entry point named '") + name + "' in '" + YlemPluginName +
                                "'.");
    }
    slot = address;
    return address;
}

std::string YlemPINVOKE::TakeString(char* result) {
    if (!result) return {};
    std::string text(result);
    std::free(result);
    return text;
}

#define YLEM_CALL(NAME, SIGNATURE, ...)                        \
    static std::atomic<void*> slot{nullptr};                 \
    return AsFunction<SIGNATURE>(Resolve(#NAME, slot))(__VA_ARGS__)

using H = void*;
using I32 = std::int32_t;
using U32 = std::uint32_t;
using Ctx = std::intptr_t;

// ---- SDK and configuration ----
void* YlemPINVOKE::YlemSDK_getInstance() { YLEM_CALL(YlemSDK_getInstance, H (*)()); }
std::string YlemPINVOKE::YlemSDK_getVersionString() {
    // The library keeps this string: converted, never freed.
    static std::atomic<void*> slot{nullptr};
    const char* text = AsFunction<const char* (*)()>(Resolve("YlemSDK_getVersionString", slot))();
    return text ? text : "";
}
void YlemPINVOKE::YlemSDK__initialize(void* sdk, void* configuration) {
    YLEM_CALL(YlemSDK__initialize, void (*)(H, H), sdk, configuration);
}
void* YlemPINVOKE::YlemSDK_getAuthManager(void* sdk) { YLEM_CALL(YlemSDK_getAuthManager, H (*)(H), sdk); }
void* YlemPINVOKE::YlemSDK_getGraphService(void* sdk) { YLEM_CALL(YlemSDK_getGraphService, H (*)(H), sdk); }
void* YlemPINVOKE::new_YlemConfiguration__SWIG_1(const char* appId, const char* channelId) {
    YLEM_CALL(new_YlemConfiguration__SWIG_1, H (*)(const char*, const char*), appId, channelId);
}
void YlemPINVOKE::delete_YlemConfiguration(void* h) { YLEM_CALL(delete_YlemConfiguration, void (*)(H), h); }
std::string YlemPINVOKE::YlemConfiguration_appId_get(void* h) {
    return TakeString([&] { YLEM_CALL(YlemConfiguration_appId_get, char* (*)(H), h); }());
}
std::string YlemPINVOKE::YlemConfiguration_channelId_get(void* h) {
    return TakeString([&] { YLEM_CALL(YlemConfiguration_channelId_get, char* (*)(H), h); }());
}

// ---- Authentication ----
bool YlemPINVOKE::AuthManager_isLoggedIn(void* h) {
    return [&] { YLEM_CALL(AuthManager_isLoggedIn, I32 (*)(H), h); }() != 0;
}
std::string YlemPINVOKE::AuthManager_getIdentityId(void* h) {
    return TakeString([&] { YLEM_CALL(AuthManager_getIdentityId, char* (*)(H), h); }());
}
void* YlemPINVOKE::AuthManager_getCredentials(void* h) { YLEM_CALL(AuthManager_getCredentials, H (*)(H), h); }
void YlemPINVOKE::AuthManager__login__SWIG_0(void* h, LoginCallbackFn cb, Ctx c) {
    YLEM_CALL(AuthManager__login__SWIG_0, void (*)(H, LoginCallbackFn, Ctx), h, cb, c);
}
void YlemPINVOKE::AuthManager__logout(void* h, ErrorCallbackFn cb, Ctx c) {
    YLEM_CALL(AuthManager__logout, void (*)(H, ErrorCallbackFn, Ctx), h, cb, c);
}
void YlemPINVOKE::AuthManager__refreshToken(void* h, ObjectCallbackFn cb, Ctx c) {
    YLEM_CALL(AuthManager__refreshToken, void (*)(H, ObjectCallbackFn, Ctx), h, cb, c);
}
void YlemPINVOKE::AuthManager__verifyToken(void* h, ObjectCallbackFn cb, Ctx c) {
    YLEM_CALL(AuthManager__verifyToken, void (*)(H, ObjectCallbackFn, Ctx), h, cb, c);
}
void YlemPINVOKE::AuthManager__revokeToken(void* h, ErrorCallbackFn cb, Ctx c) {
    YLEM_CALL(AuthManager__revokeToken, void (*)(H, ErrorCallbackFn, Ctx), h, cb, c);
}
void* YlemPINVOKE::new_Credentials__SWIG_1(void* rhs) { YLEM_CALL(new_Credentials__SWIG_1, H (*)(H), rhs); }
void YlemPINVOKE::delete_Credentials(void* h) { YLEM_CALL(delete_Credentials, void (*)(H), h); }
std::string YlemPINVOKE::Credentials_getAccessToken(void* h) {
    return TakeString([&] { YLEM_CALL(Credentials_getAccessToken, char* (*)(H), h); }());
}
std::int64_t YlemPINVOKE::Credentials_getExpiration(void* h) {
    YLEM_CALL(Credentials_getExpiration, std::int64_t (*)(H), h);
}

// ---- Social graph ----
void YlemPINVOKE::GraphService__getFriends(void* h, ObjectCallbackFn cb, I32 offset, I32 limit, Ctx c) {
    YLEM_CALL(GraphService__getFriends, void (*)(H, ObjectCallbackFn, I32, I32, Ctx), h, cb, offset, limit, c);
}
void YlemPINVOKE::GraphService__getGameFriends__SWIG_1(void* h, ObjectCallbackFn cb, I32 offset, I32 limit, Ctx c) {
    YLEM_CALL(GraphService__getGameFriends__SWIG_1, void (*)(H, ObjectCallbackFn, I32, I32, Ctx), h, cb, offset,
              limit, c);
}
void YlemPINVOKE::GraphService__getNonGameFriends(void* h, ObjectCallbackFn cb, I32 offset, I32 limit, Ctx c) {
    YLEM_CALL(GraphService__getNonGameFriends, void (*)(H, ObjectCallbackFn, I32, I32, Ctx), h, cb, offset, limit,
              c);
}
void YlemPINVOKE::GraphService__getGroups(void* h, ObjectCallbackFn cb, I32 offset, I32 limit, Ctx c) {
    YLEM_CALL(GraphService__getGroups, void (*)(H, ObjectCallbackFn, I32, I32, Ctx), h, cb, offset, limit, c);
}
void YlemPINVOKE::GraphService__sendMessage(void* h, const char* payload, void* receivers, ErrorCallbackFn cb,
                                            Ctx c) {
    YLEM_CALL(GraphService__sendMessage, void (*)(H, const char*, H, ErrorCallbackFn, Ctx), h, payload, receivers,
              cb, c);
}
void* YlemPINVOKE::new_Profile__SWIG_1(void* rhs) { YLEM_CALL(new_Profile__SWIG_1, H (*)(H), rhs); }
void YlemPINVOKE::delete_Profile(void* h) { YLEM_CALL(delete_Profile, void (*)(H), h); }
std::string YlemPINVOKE::Profile_getIdentityId(void* h) {
    return TakeString([&] { YLEM_CALL(Profile_getIdentityId, char* (*)(H), h); }());
}
std::string YlemPINVOKE::Profile_getDisplayName(void* h) {
    return TakeString([&] { YLEM_CALL(Profile_getDisplayName, char* (*)(H), h); }());
}
std::string YlemPINVOKE::Profile_getPictureUrl(void* h) {
    return TakeString([&] { YLEM_CALL(Profile_getPictureUrl, char* (*)(H), h); }());
}
void* YlemPINVOKE::new_Profile__SWIG_0() { YLEM_CALL(new_Profile__SWIG_0, H (*)()); }
void* YlemPINVOKE::new_ProfileList__SWIG_0() { YLEM_CALL(new_ProfileList__SWIG_0, H (*)()); }
void YlemPINVOKE::ProfileList_Add(void* h, void* profile) { YLEM_CALL(ProfileList_Add, void (*)(H, H), h, profile); }
void* YlemPINVOKE::new_ProfileList__SWIG_1(void* rhs) { YLEM_CALL(new_ProfileList__SWIG_1, H (*)(H), rhs); }
void YlemPINVOKE::delete_ProfileList(void* h) { YLEM_CALL(delete_ProfileList, void (*)(H), h); }
std::uint32_t YlemPINVOKE::ProfileList_size(void* h) { YLEM_CALL(ProfileList_size, U32 (*)(H), h); }
void* YlemPINVOKE::ProfileList_getitem(void* h, I32 index) { YLEM_CALL(ProfileList_getitem, H (*)(H, I32), h, index); }
void* YlemPINVOKE::new_ProfilePagingResponse__SWIG_1(void* rhs) {
    YLEM_CALL(new_ProfilePagingResponse__SWIG_1, H (*)(H), rhs);
}
void YlemPINVOKE::delete_ProfilePagingResponse(void* h) { YLEM_CALL(delete_ProfilePagingResponse, void (*)(H), h); }
I32 YlemPINVOKE::ProfilePagingResponse_offset_get(void* h) { YLEM_CALL(ProfilePagingResponse_offset_get, I32 (*)(H), h); }
I32 YlemPINVOKE::ProfilePagingResponse_limit_get(void* h) { YLEM_CALL(ProfilePagingResponse_limit_get, I32 (*)(H), h); }
I32 YlemPINVOKE::ProfilePagingResponse_count_get(void* h) { YLEM_CALL(ProfilePagingResponse_count_get, I32 (*)(H), h); }
I32 YlemPINVOKE::ProfilePagingResponse_total_get(void* h) { YLEM_CALL(ProfilePagingResponse_total_get, I32 (*)(H), h); }
void* YlemPINVOKE::ProfilePagingResponse_profiles_get(void* h) {
    YLEM_CALL(ProfilePagingResponse_profiles_get, H (*)(H), h);
}
void* YlemPINVOKE::new_StringList__SWIG_0() { YLEM_CALL(new_StringList__SWIG_0, H (*)()); }
void YlemPINVOKE::delete_StringList(void* h) { YLEM_CALL(delete_StringList, void (*)(H), h); }
void YlemPINVOKE::StringList_Add(void* h, const char* value) {
    YLEM_CALL(StringList_Add, void (*)(H, const char*), h, value);
}
std::uint32_t YlemPINVOKE::StringList_size(void* h) { YLEM_CALL(StringList_size, U32 (*)(H), h); }
std::string YlemPINVOKE::StringList_getitemcopy(void* h, I32 index) {
    return TakeString([&] { YLEM_CALL(StringList_getitemcopy, char* (*)(H, I32), h, index); }());
}

// ---- Errors ----
I32 YlemPINVOKE::Error_NoError_get() { YLEM_CALL(Error_NoError_get, I32 (*)()); }
void* YlemPINVOKE::new_Error__SWIG_4(void* rhs) { YLEM_CALL(new_Error__SWIG_4, H (*)(H), rhs); }
void YlemPINVOKE::delete_Error(void* h) { YLEM_CALL(delete_Error, void (*)(H), h); }
I32 YlemPINVOKE::Error_getCode(void* h) { YLEM_CALL(Error_getCode, I32 (*)(H), h); }
std::string YlemPINVOKE::Error_getMessage(void* h) {
    return TakeString([&] { YLEM_CALL(Error_getMessage, char* (*)(H), h); }());
}

#undef YLEM_CALL

}  // namespace Ylem
