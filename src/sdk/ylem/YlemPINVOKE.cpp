/*
 * Loads the native social-graph library on first use and forwards each typed wrapper to the
 * exported function of the same name. Resolve finds an address once and keeps it in a slot owned
 * by that wrapper, so later calls skip the lookup. While loading, RegisterBridges hands the
 * library callbacks through which it reports errors and allocates strings. A reported error is
 * parked for the current thread until Retrieve or ThrowIfPending collects it, and string results
 * are copied and freed by TakeString. SetLibraryPath has to run before the first wrapper call,
 * because the outcome of loading is kept for good.
 */
#include "sdk/ylem/YlemPINVOKE.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace Ylem {
namespace {

// One slot per thread: an error lands on the thread on which the library called the bridge, and
// another thread neither sees nor clears it. It therefore has to be collected on the thread that
// made the native call.
thread_local std::shared_ptr<const YlemException> tPending;
// Counts threads that hold a pending error, not errors. Two errors in a row on one thread leave it
// at 1; one error on each of two threads makes it 2.
std::int32_t gNumExceptionsPending = 0;  // under YlemPINVOKE::Lock()
// Copy of the count above, so that the common case of no error costs one atomic read. A positive
// value may stem from another thread, which is why readers test tPending as well.
std::atomic<std::int32_t> gPendingHint{0};  // read without the lock
// Raised once for each Resolve call that finds its slot empty, including calls that then fail.
std::atomic<int> gLookups{0};

// Records a failure of kind 1-12: the pending one becomes its cause.
void Record(ExceptionKind kind, const char* message, const char* paramName = nullptr) {
    // The old error must be taken out before Set runs, because Set overwrites the slot. If an IO
    // error "a" is pending and an Application error "b" arrives, the slot ends up with "b" whose
    // cause is "a", and the count goes 1, 0, 1.
    auto cause = SWIGPendingException::Retrieve();
    // Null text becomes an empty string here, since building a std::string from a null pointer is
    // undefined.
    SWIGPendingException::Set(std::make_shared<YlemException>(kind, message ? message : "",
                                                              paramName ? paramName : "", std::move(cause)));
}

// Kinds 13 and 14 carry the pending one's message instead.
void RecordWithInner(ExceptionKind kind, const char* message, const char* paramName) {
    // Here the earlier error is not passed on as a cause; its text is all that survives. With "x"
    // arriving while an error whose what() is "y" is pending, the new message is "x Inner
    // Exception: y".
    auto inner = SWIGPendingException::Retrieve();
    std::string text = message ? message : "";
    if (inner) text += std::string(" Inner Exception: ") + inner->what();
    SWIGPendingException::Set(std::make_shared<YlemException>(kind, text, paramName ? paramName : ""));
}

// The callback type has no parameter for the kind, so there is one small function per kind with
// the kind fixed inside it. These run when native code calls them, on that code's thread, and they
// store the error rather than throw it, so no C++ exception is started inside the library's own
// frames.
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
// Although it takes a parameter name like the two functions below, this kind goes through Record,
// so an earlier error is kept as its cause and is not merged into its message.
void SetPendingArgumentException(const char* m, const char* p) { Record(ExceptionKind::Argument, m, p); }
// Uses RecordWithInner, so an earlier error lives on as text in the message and no cause is
// attached.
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

// Turns the object pointer from dlsym into a function pointer by copying its bytes. Nothing checks
// that Fn matches the real exported function: a wrong parameter type or count still compiles and
// misbehaves at the call, so every signature in this file has to agree with the library.
template <class Fn>
Fn AsFunction(void* address) {
    Fn fn;
    // The byte copy is meaningful only when both pointer kinds have the same size, so other
    // platforms are refused at compile time.
    static_assert(sizeof(fn) == sizeof(address));
    std::memcpy(&fn, &address, sizeof(fn));
    return fn;
}

// Both bridges, registered once when the library is first opened.
void RegisterBridges(void* library) {
    // A registration function the library does not export is skipped and the remaining bridges are
    // still tried. The eleven callbacks share one type, so the compiler cannot notice two that are
    // swapped; their order must follow the library's parameter order, or errors would arrive under
    // the wrong kind.
    if (void* f = dlsym(library, "SWIGRegisterExceptionCallbacks_Ylem")) {
        AsFunction<void (*)(ExceptionCallback, ExceptionCallback, ExceptionCallback, ExceptionCallback,
                            ExceptionCallback, ExceptionCallback, ExceptionCallback, ExceptionCallback,
                            ExceptionCallback, ExceptionCallback, ExceptionCallback)>(f)(
            SetPendingApplicationException, SetPendingArithmeticException, SetPendingDivideByZeroException,
            SetPendingIndexOutOfRangeException, SetPendingInvalidCastException,
            SetPendingInvalidOperationException, SetPendingIOException, SetPendingNullReferenceException,
            SetPendingOutOfMemoryException, SetPendingOverflowException, SetPendingSystemException);
    }
    // The three argument callbacks have a separate registration function because they take a
    // parameter name as a second string.
    if (void* f = dlsym(library, "SWIGRegisterExceptionArgumentCallbacks_Ylem")) {
        AsFunction<void (*)(ArgumentCallback, ArgumentCallback, ArgumentCallback)>(f)(
            SetPendingArgumentException, SetPendingArgumentNullException, SetPendingArgumentOutOfRangeException);
    }
    // Gives the library CreateString as its allocator for string results, so the memory that
    // TakeString frees comes from the matching malloc.
    if (void* f = dlsym(library, "SWIGRegisterStringCallback_Ylem")) {
        AsFunction<void (*)(StringCallback)>(f)(CreateString);
    }
}

}  // namespace

// ---- Pending errors ----

bool SWIGPendingException::Pending() { return gPendingHint.load() > 0 && tPending != nullptr; }

// Stores the error for this thread, replacing one that is already there. Null is ignored, so Set
// cannot be used to clear the slot; Retrieve does that.
void SWIGPendingException::Set(std::shared_ptr<const YlemException> error) {
    if (!error) return;
    // Must be read before the move below, after which the slot is filled either way. When an error
    // was already there, this thread is already counted, and raising the count again would leave
    // it too high after the one Retrieve that follows.
    const bool had = tPending != nullptr;
    tPending = std::move(error);
    if (had) return;
    std::lock_guard<std::mutex> lock(YlemPINVOKE::Lock());
    ++gNumExceptionsPending;
    // Written while the lock is held, so that copies of the count are published in the same order
    // as the changes to it.
    gPendingHint = gNumExceptionsPending;
}

// Takes this thread's error out and returns it, or null when there is none; a second call in a row
// returns null. The slot itself needs no lock, being thread-local; the lock covers just the shared
// count.
std::shared_ptr<const YlemException> SWIGPendingException::Retrieve() {
    // The early exit on the hint cannot hide this thread's own error, because that error adds one
    // to the count until it is retrieved here.
    if (gPendingHint.load() <= 0 || !tPending) return nullptr;
    auto error = std::move(tPending);
    tPending.reset();
    // Lock() is not recursive, so code that holds it must not call Set, Retrieve or
    // NumExceptionsPending, nor a wrapper whose native side may report an error.
    std::lock_guard<std::mutex> lock(YlemPINVOKE::Lock());
    --gNumExceptionsPending;
    gPendingHint = gNumExceptionsPending;
    return error;
}

// Does nothing when this thread has no error. Otherwise the slot is emptied first and the throw
// follows, so the same error is not raised again by the next call.
void SWIGPendingException::ThrowIfPending() {
    if (!Pending()) return;
    // Throws a copy by value, because the stored object is const and shared, and handlers catch a
    // YlemException rather than a pointer.
    if (auto error = Retrieve()) throw YlemException(*error);
}

// Reads the exact count under the lock. It covers all threads, so a value above zero does not mean
// that the calling thread has an error.
std::int32_t SWIGPendingException::NumExceptionsPending() {
    std::lock_guard<std::mutex> lock(YlemPINVOKE::Lock());
    return gNumExceptionsPending;
}

// ---- The table ----

std::mutex& YlemPINVOKE::Lock() {
    // Allocated on first use and deliberately not destroyed, so the mutex still works for code
    // that runs during program exit, after other statics are gone.
    static std::mutex* lock = new std::mutex();
    return *lock;
}

namespace {
// Built on first use, so SetLibraryPath also works when called from the initialiser of another
// static object.
std::string& LibraryPath() {
    static std::string path;
    return path;
}
}  // namespace

// Takes effect only if called before the library is first needed, because Library() reads the path
// during its single load attempt. The string is not guarded by a lock, so set it before other
// threads start making calls.
void YlemPINVOKE::SetLibraryPath(std::string path) { LibraryPath() = std::move(path); }

// Returns the library handle, or null when it could not be opened; Resolve turns null into an
// exception.
void* YlemPINVOKE::Library() {
    // The lambda runs once. Threads that arrive meanwhile wait until it is done, and its result is
    // kept even when it is null, so a failed load is not tried again. Code run during loading must
    // not come back into Library(), since re-entering a static's initialiser is undefined.
    static void* library = [] {
        const std::string file = std::string("lib") + YlemPluginName + ".so";
        // RTLD_NOW binds the library's symbols at once, so an unresolved function makes dlopen
        // fail here and not in the middle of a later call. RTLD_LOCAL keeps its symbols out of the
        // global scope, so lookups go through this handle.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        // The explicit path is a fallback, used when the search by plain file name found nothing
        // and a path was set.
        if (!handle && !LibraryPath().empty()) handle = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        // Registered before the handle is given to anyone, so the error and string bridges are in
        // place by the time a wrapper makes its first call.
        if (handle) RegisterBridges(handle);
        return handle;
    }();
    return library;
}

// The number stops growing once the wrappers in use have filled their slots, which shows whether
// the caching works.
int YlemPINVOKE::LookupCount() { return gLookups.load(); }

// Returns the address of an exported function, from the slot when it is filled, else by asking the
// library. Two threads may both find the slot empty and look up the same name; they store the same
// address, so the race costs just an extra lookup and an extra count.
void* YlemPINVOKE::Resolve(const char* name, std::atomic<void*>& slot) {
    if (void* known = slot.load()) return known;
    ++gLookups;
    void* library = Library();
    // The null test matters because dlsym may take a null handle as the default search scope, and
    // could then return a function of the same name from elsewhere.
    void* address = library ? dlsym(library, name) : nullptr;
    if (!address) {
        // Covers both a library that did not load and a name it does not export. The slot stays
        // empty, so each later call to that wrapper looks again and throws again. This exception
        // is thrown directly and does not pass through the pending slot.
        throw YlemException(ExceptionKind::NotSupported,
                            std::string("Unable to find an entry point named '") + name + "' in '" + YlemPluginName +
                                "'.");
    }
    slot = address;
    return address;
}

// Takes ownership of a string made by CreateString: the text is copied first and the buffer freed
// after, so the pointer must not be used again by the caller. A null result becomes empty text and
// cannot be told from a string that was empty.
std::string YlemPINVOKE::TakeString(char* result) {
    if (!result) return {};
    std::string text(result);
    std::free(result);
    return text;
}

// Expands to a static slot and a return statement, so it has to be the last thing in a function
// body. The slot belongs to the function or lambda that surrounds it, which gives each wrapper its
// own cache. NAME doubles as the exported symbol through #NAME, so a misspelt name compiles and
// fails at the first call. The commas inside a signature are protected by its parentheses.
#define YLEM_CALL(NAME, SIGNATURE, ...)                        \
    static std::atomic<void*> slot{nullptr};                 \
    return AsFunction<SIGNATURE>(Resolve(#NAME, slot))(__VA_ARGS__)

using H = void*;
using I32 = std::int32_t;
using U32 = std::uint32_t;
using I64 = std::int64_t;


std::string YlemPINVOKE::YlemSDK_getVersionString() {
    // The library keeps this string: converted, never freed.
    static std::atomic<void*> slot{nullptr};
    // Written out by hand because YLEM_CALL would return the pointer straight away, and it has to
    // be tested for null before it becomes a std::string.
    const char* text = AsFunction<const char* (*)()>(Resolve("YlemSDK_getVersionString", slot))();
    return text ? text : "";
}
// ---- SDK and configuration ----
void* YlemPINVOKE::YlemSDK_getInstance() {
    // As in the wrappers below, the result is returned without a look at the pending error. If the
    // library reported one, it stays in this thread's slot until the caller uses ThrowIfPending or
    // Retrieve, and the result should not be relied on before that.
    YLEM_CALL(YlemSDK_getInstance, H (*)());
}
void YlemPINVOKE::YlemSDK__initialize(void* a0, void* a1) {
    // Returning the value of a void call is legal in a void function, so the same macro serves
    // calls with and without a result.
    YLEM_CALL(YlemSDK__initialize, void (*)(H, H), a0, a1);
}
void YlemPINVOKE::YlemSDK_shutdown(void* a0) {
    YLEM_CALL(YlemSDK_shutdown, void (*)(H), a0);
}
void* YlemPINVOKE::YlemSDK_getAuthManager(void* a0) {
    YLEM_CALL(YlemSDK_getAuthManager, H (*)(H), a0);
}
void* YlemPINVOKE::YlemSDK_getGraphService(void* a0) {
    YLEM_CALL(YlemSDK_getGraphService, H (*)(H), a0);
}
void* YlemPINVOKE::new_YlemConfiguration__SWIG_0(const char* a0, const char* a1, std::int32_t a2) {
    // Exported C names cannot be overloaded, so SWIG numbers the overloads at the end of the name.
    // Number and signature belong together: calling __SWIG_1 with this three-argument signature
    // would compile and pass an argument it does not expect.
    YLEM_CALL(new_YlemConfiguration__SWIG_0, H (*)(const char*, const char*, I32), a0, a1, a2);
}
void* YlemPINVOKE::new_YlemConfiguration__SWIG_1(const char* a0, const char* a1) {
    YLEM_CALL(new_YlemConfiguration__SWIG_1, H (*)(const char*, const char*), a0, a1);
}
void YlemPINVOKE::delete_YlemConfiguration(void* a0) {
    // Takes one handle and returns nothing, the shape that SwigProxy::Release expects of its
    // deleter. Nothing here guards against a second call with the same handle; Release does that
    // for its proxies.
    YLEM_CALL(delete_YlemConfiguration, void (*)(H), a0);
}
void YlemPINVOKE::YlemConfiguration_appId_set(void* a0, const char* a1) {
    YLEM_CALL(YlemConfiguration_appId_set, void (*)(H, const char*), a0, a1);
}
std::string YlemPINVOKE::YlemConfiguration_appId_get(void* a0) {
    // The macro contains a return, so it is wrapped in a lambda that is called on the spot; that
    // turns the raw pointer into a value TakeString can receive. The slot is static inside the
    // lambda and survives between calls.
    return TakeString([&] { YLEM_CALL(YlemConfiguration_appId_get, char* (*)(H), a0); }());
}
void YlemPINVOKE::YlemConfiguration_channelId_set(void* a0, const char* a1) {
    YLEM_CALL(YlemConfiguration_channelId_set, void (*)(H, const char*), a0, a1);
}
std::string YlemPINVOKE::YlemConfiguration_channelId_get(void* a0) {
    return TakeString([&] { YLEM_CALL(YlemConfiguration_channelId_get, char* (*)(H), a0); }());
}
void YlemPINVOKE::YlemConfiguration_logLevel_set(void* a0, std::int32_t a1) {
    YLEM_CALL(YlemConfiguration_logLevel_set, void (*)(H, I32), a0, a1);
}
std::int32_t YlemPINVOKE::YlemConfiguration_logLevel_get(void* a0) {
    YLEM_CALL(YlemConfiguration_logLevel_get, I32 (*)(H), a0);
}
void YlemPINVOKE::YlemConfiguration_maxConnections_set(void* a0, std::uint32_t a1) {
    // This field is unsigned while the timeouts and the log level are signed, so its getter and
    // setter use U32 on both sides of the call.
    YLEM_CALL(YlemConfiguration_maxConnections_set, void (*)(H, U32), a0, a1);
}
std::uint32_t YlemPINVOKE::YlemConfiguration_maxConnections_get(void* a0) {
    YLEM_CALL(YlemConfiguration_maxConnections_get, U32 (*)(H), a0);
}
void YlemPINVOKE::YlemConfiguration_requestTimeoutMs_set(void* a0, std::int32_t a1) {
    YLEM_CALL(YlemConfiguration_requestTimeoutMs_set, void (*)(H, I32), a0, a1);
}
std::int32_t YlemPINVOKE::YlemConfiguration_requestTimeoutMs_get(void* a0) {
    YLEM_CALL(YlemConfiguration_requestTimeoutMs_get, I32 (*)(H), a0);
}
void YlemPINVOKE::YlemConfiguration_connectTimeoutMs_set(void* a0, std::int32_t a1) {
    YLEM_CALL(YlemConfiguration_connectTimeoutMs_set, void (*)(H, I32), a0, a1);
}
std::int32_t YlemPINVOKE::YlemConfiguration_connectTimeoutMs_get(void* a0) {
    YLEM_CALL(YlemConfiguration_connectTimeoutMs_get, I32 (*)(H), a0);
}
void YlemPINVOKE::YlemConfiguration_region_set(void* a0, const char* a1) {
    YLEM_CALL(YlemConfiguration_region_set, void (*)(H, const char*), a0, a1);
}
std::string YlemPINVOKE::YlemConfiguration_region_get(void* a0) {
    return TakeString([&] { YLEM_CALL(YlemConfiguration_region_get, char* (*)(H), a0); }());
}

// ---- Authentication ----
bool YlemPINVOKE::AuthManager_isLoggedIn(void* a0) {
    // The library answers with a 32-bit integer, so it is read at full width and compared with 0.
    // Declaring the result as bool would look at part of the value, and a number other than 0 or 1
    // would not be a valid bool.
    return [&] { YLEM_CALL(AuthManager_isLoggedIn, I32 (*)(H), a0); }() != 0;
}
std::string YlemPINVOKE::AuthManager_getIdentityId(void* a0) {
    return TakeString([&] { YLEM_CALL(AuthManager_getIdentityId, char* (*)(H), a0); }());
}
void* YlemPINVOKE::AuthManager_getCredentials(void* a0) {
    YLEM_CALL(AuthManager_getCredentials, H (*)(H), a0);
}
void YlemPINVOKE::AuthManager__login__SWIG_0(void* a0, LoginCallbackFn a1, Ctx a2) {
    // A plain function pointer can carry no data of its own, so the context travels as a separate
    // last argument. It is what lets a result be matched with its request in CallbackFrame.
    YLEM_CALL(AuthManager__login__SWIG_0, void (*)(H, LoginCallbackFn, Ctx), a0, a1, a2);
}
void YlemPINVOKE::AuthManager__login__SWIG_1(void* a0, void* a1, LoginCallbackFn a2, Ctx a3) {
    // Differs from the overload above by the extra handle, which comes before the callback. Here
    // the order is checked in part, as a handle and a function pointer are different types.
    YLEM_CALL(AuthManager__login__SWIG_1, void (*)(H, H, LoginCallbackFn, Ctx), a0, a1, a2, a3);
}
void YlemPINVOKE::AuthManager__login__SWIG_2(void* a0, const char* a1, const char* a2, LoginCallbackFn a3, Ctx a4) {
    // The two strings are adjacent and of the same type, so swapping them at a call site would go
    // unnoticed by the compiler.
    YLEM_CALL(AuthManager__login__SWIG_2, void (*)(H, const char*, const char*, LoginCallbackFn, Ctx), a0, a1, a2, a3, a4);
}
void YlemPINVOKE::AuthManager__logout(void* a0, ErrorCallbackFn a1, Ctx a2) {
    // Uses the error callback type, whereas refreshToken and verifyToken take the object callback.
    // Keep each entry point with its own type, because AsFunction would accept either.
    YLEM_CALL(AuthManager__logout, void (*)(H, ErrorCallbackFn, Ctx), a0, a1, a2);
}
void YlemPINVOKE::AuthManager__refreshToken(void* a0, ObjectCallbackFn a1, Ctx a2) {
    YLEM_CALL(AuthManager__refreshToken, void (*)(H, ObjectCallbackFn, Ctx), a0, a1, a2);
}
void YlemPINVOKE::AuthManager__verifyToken(void* a0, ObjectCallbackFn a1, Ctx a2) {
    YLEM_CALL(AuthManager__verifyToken, void (*)(H, ObjectCallbackFn, Ctx), a0, a1, a2);
}
void YlemPINVOKE::AuthManager__revokeToken(void* a0, ErrorCallbackFn a1, Ctx a2) {
    YLEM_CALL(AuthManager__revokeToken, void (*)(H, ErrorCallbackFn, Ctx), a0, a1, a2);
}
void* YlemPINVOKE::new_Credentials__SWIG_0() {
    YLEM_CALL(new_Credentials__SWIG_0, H (*)());
}
void* YlemPINVOKE::new_Credentials__SWIG_1(void* a0) {
    YLEM_CALL(new_Credentials__SWIG_1, H (*)(H), a0);
}
void YlemPINVOKE::delete_Credentials(void* a0) {
    YLEM_CALL(delete_Credentials, void (*)(H), a0);
}
bool YlemPINVOKE::Credentials_Equals(void* a0, void* a1) {
    return [&] { YLEM_CALL(Credentials_Equals, I32 (*)(H, H), a0, a1); }() != 0;
}
bool YlemPINVOKE::Credentials_OpNotEqual(void* a0, void* a1) {
    return [&] { YLEM_CALL(Credentials_OpNotEqual, I32 (*)(H, H), a0, a1); }() != 0;
}
std::string YlemPINVOKE::Credentials_getAccessToken(void* a0) {
    return TakeString([&] { YLEM_CALL(Credentials_getAccessToken, char* (*)(H), a0); }());
}
void YlemPINVOKE::Credentials__setAccessToken(void* a0, const char* a1) {
    YLEM_CALL(Credentials__setAccessToken, void (*)(H, const char*), a0, a1);
}
void* YlemPINVOKE::Credentials__withAccessToken(void* a0, const char* a1) {
    YLEM_CALL(Credentials__withAccessToken, H (*)(H, const char*), a0, a1);
}
std::int64_t YlemPINVOKE::Credentials_getExpiration(void* a0) {
    // Carried as a 64-bit integer from end to end; an I32 in the signature would cut off the upper
    // half of large values.
    YLEM_CALL(Credentials_getExpiration, I64 (*)(H), a0);
}
void YlemPINVOKE::Credentials_setExpiration(void* a0, std::int64_t a1) {
    YLEM_CALL(Credentials_setExpiration, void (*)(H, I64), a0, a1);
}
void* YlemPINVOKE::Credentials_withExpiration(void* a0, std::int64_t a1) {
    // Unlike setExpiration, this one returns a handle. It is passed back raw, and whether a proxy
    // should own it is for the calling code to decide.
    YLEM_CALL(Credentials_withExpiration, H (*)(H, I64), a0, a1);
}
void* YlemPINVOKE::Credentials__getPermissions(void* a0) {
    YLEM_CALL(Credentials__getPermissions, H (*)(H), a0);
}
void YlemPINVOKE::Credentials__setPermissions(void* a0, void* a1) {
    YLEM_CALL(Credentials__setPermissions, void (*)(H, H), a0, a1);
}
void* YlemPINVOKE::Credentials__withPermissions(void* a0, void* a1) {
    YLEM_CALL(Credentials__withPermissions, H (*)(H, H), a0, a1);
}

// ---- Social graph ----
void YlemPINVOKE::GraphService__getProfile(void* a0, ObjectCallbackFn a1, Ctx a2) {
    YLEM_CALL(GraphService__getProfile, void (*)(H, ObjectCallbackFn, Ctx), a0, a1, a2);
}
void YlemPINVOKE::GraphService__getProfiles(void* a0, void* a1, ObjectCallbackFn a2, Ctx a3) {
    YLEM_CALL(GraphService__getProfiles, void (*)(H, H, ObjectCallbackFn, Ctx), a0, a1, a2, a3);
}
void YlemPINVOKE::GraphService__getGameFriends__SWIG_0(void* a0, void* a1, ObjectCallbackFn a2, Ctx a3) {
    YLEM_CALL(GraphService__getGameFriends__SWIG_0, void (*)(H, H, ObjectCallbackFn, Ctx), a0, a1, a2, a3);
}
void YlemPINVOKE::GraphService__getGameFriends__SWIG_1(void* a0, ObjectCallbackFn a1, std::int32_t a2, std::int32_t a3, Ctx a4) {
    // The callback sits before the two integers and the context comes last, unlike the overload
    // above, where it follows the handle. The two integers share a type, so the compiler would not
    // notice them being exchanged.
    YLEM_CALL(GraphService__getGameFriends__SWIG_1, void (*)(H, ObjectCallbackFn, I32, I32, Ctx), a0, a1, a2, a3, a4);
}
void YlemPINVOKE::GraphService__getGameFriendIdentityIds(void* a0, ObjectCallbackFn a1, std::int32_t a2, std::int32_t a3, Ctx a4) {
    YLEM_CALL(GraphService__getGameFriendIdentityIds, void (*)(H, ObjectCallbackFn, I32, I32, Ctx), a0, a1, a2, a3, a4);
}
void YlemPINVOKE::GraphService__getNonGameFriends(void* a0, ObjectCallbackFn a1, std::int32_t a2, std::int32_t a3, Ctx a4) {
    YLEM_CALL(GraphService__getNonGameFriends, void (*)(H, ObjectCallbackFn, I32, I32, Ctx), a0, a1, a2, a3, a4);
}
void YlemPINVOKE::GraphService__getFriends(void* a0, ObjectCallbackFn a1, std::int32_t a2, std::int32_t a3, Ctx a4) {
    YLEM_CALL(GraphService__getFriends, void (*)(H, ObjectCallbackFn, I32, I32, Ctx), a0, a1, a2, a3, a4);
}
void YlemPINVOKE::GraphService__getGroups(void* a0, ObjectCallbackFn a1, std::int32_t a2, std::int32_t a3, Ctx a4) {
    YLEM_CALL(GraphService__getGroups, void (*)(H, ObjectCallbackFn, I32, I32, Ctx), a0, a1, a2, a3, a4);
}
void YlemPINVOKE::GraphService__sendMessage(void* a0, const char* a1, void* a2, ErrorCallbackFn a3, Ctx a4) {
    YLEM_CALL(GraphService__sendMessage, void (*)(H, const char*, H, ErrorCallbackFn, Ctx), a0, a1, a2, a3, a4);
}
void YlemPINVOKE::GraphService__deliverMissionSticker(void* a0, const char* a1, const char* a2, ErrorCallbackFn a3, Ctx a4) {
    YLEM_CALL(GraphService__deliverMissionSticker, void (*)(H, const char*, const char*, ErrorCallbackFn, Ctx), a0, a1, a2, a3, a4);
}
void* YlemPINVOKE::new_Profile__SWIG_0() {
    YLEM_CALL(new_Profile__SWIG_0, H (*)());
}
void* YlemPINVOKE::new_Profile__SWIG_1(void* a0) {
    YLEM_CALL(new_Profile__SWIG_1, H (*)(H), a0);
}
void YlemPINVOKE::delete_Profile(void* a0) {
    YLEM_CALL(delete_Profile, void (*)(H), a0);
}
void* YlemPINVOKE::Profile_CopyData(void* a0, void* a1) {
    YLEM_CALL(Profile_CopyData, H (*)(H, H), a0, a1);
}
bool YlemPINVOKE::Profile_Equals(void* a0, void* a1) {
    return [&] { YLEM_CALL(Profile_Equals, I32 (*)(H, H), a0, a1); }() != 0;
}
bool YlemPINVOKE::Profile_OpNotEqual(void* a0, void* a1) {
    return [&] { YLEM_CALL(Profile_OpNotEqual, I32 (*)(H, H), a0, a1); }() != 0;
}
std::string YlemPINVOKE::Profile_getIdentityId(void* a0) {
    return TakeString([&] { YLEM_CALL(Profile_getIdentityId, char* (*)(H), a0); }());
}
void YlemPINVOKE::Profile_setIdentityId(void* a0, const char* a1) {
    // The pointer is passed on untouched, null included; setters in this file do no checking of
    // their own.
    YLEM_CALL(Profile_setIdentityId, void (*)(H, const char*), a0, a1);
}
std::string YlemPINVOKE::Profile_getDisplayName(void* a0) {
    return TakeString([&] { YLEM_CALL(Profile_getDisplayName, char* (*)(H), a0); }());
}
void YlemPINVOKE::Profile_setDisplayName(void* a0, const char* a1) {
    YLEM_CALL(Profile_setDisplayName, void (*)(H, const char*), a0, a1);
}
std::string YlemPINVOKE::Profile_getPictureUrl(void* a0) {
    return TakeString([&] { YLEM_CALL(Profile_getPictureUrl, char* (*)(H), a0); }());
}
void YlemPINVOKE::Profile_setPictureUrl(void* a0, const char* a1) {
    YLEM_CALL(Profile_setPictureUrl, void (*)(H, const char*), a0, a1);
}
void* YlemPINVOKE::new_ProfilePagingResponse__SWIG_0() {
    YLEM_CALL(new_ProfilePagingResponse__SWIG_0, H (*)());
}
void* YlemPINVOKE::new_ProfilePagingResponse__SWIG_1(void* a0) {
    YLEM_CALL(new_ProfilePagingResponse__SWIG_1, H (*)(H), a0);
}
void YlemPINVOKE::delete_ProfilePagingResponse(void* a0) {
    YLEM_CALL(delete_ProfilePagingResponse, void (*)(H), a0);
}
void YlemPINVOKE::ProfilePagingResponse_offset_set(void* a0, std::int32_t a1) {
    // The _set and _get endings are the names SWIG gives to access functions for plain data
    // fields, as opposed to methods such as getDisplayName above.
    YLEM_CALL(ProfilePagingResponse_offset_set, void (*)(H, I32), a0, a1);
}
std::int32_t YlemPINVOKE::ProfilePagingResponse_offset_get(void* a0) {
    YLEM_CALL(ProfilePagingResponse_offset_get, I32 (*)(H), a0);
}
void YlemPINVOKE::ProfilePagingResponse_limit_set(void* a0, std::int32_t a1) {
    YLEM_CALL(ProfilePagingResponse_limit_set, void (*)(H, I32), a0, a1);
}
std::int32_t YlemPINVOKE::ProfilePagingResponse_limit_get(void* a0) {
    YLEM_CALL(ProfilePagingResponse_limit_get, I32 (*)(H), a0);
}
void YlemPINVOKE::ProfilePagingResponse_count_set(void* a0, std::int32_t a1) {
    YLEM_CALL(ProfilePagingResponse_count_set, void (*)(H, I32), a0, a1);
}
std::int32_t YlemPINVOKE::ProfilePagingResponse_count_get(void* a0) {
    YLEM_CALL(ProfilePagingResponse_count_get, I32 (*)(H), a0);
}
void YlemPINVOKE::ProfilePagingResponse_total_set(void* a0, std::int32_t a1) {
    YLEM_CALL(ProfilePagingResponse_total_set, void (*)(H, I32), a0, a1);
}
std::int32_t YlemPINVOKE::ProfilePagingResponse_total_get(void* a0) {
    YLEM_CALL(ProfilePagingResponse_total_get, I32 (*)(H), a0);
}
void YlemPINVOKE::ProfilePagingResponse_profiles_set(void* a0, void* a1) {
    YLEM_CALL(ProfilePagingResponse_profiles_set, void (*)(H, H), a0, a1);
}
void* YlemPINVOKE::ProfilePagingResponse_profiles_get(void* a0) {
    // Returns the raw handle and takes no ownership of it. Nothing here ties its lifetime to the
    // response in a0, so the calling code has to keep track of both.
    YLEM_CALL(ProfilePagingResponse_profiles_get, H (*)(H), a0);
}
void* YlemPINVOKE::new_IdentityIdPagingResponse__SWIG_0() {
    YLEM_CALL(new_IdentityIdPagingResponse__SWIG_0, H (*)());
}
void* YlemPINVOKE::new_IdentityIdPagingResponse__SWIG_1(void* a0) {
    YLEM_CALL(new_IdentityIdPagingResponse__SWIG_1, H (*)(H), a0);
}
void YlemPINVOKE::delete_IdentityIdPagingResponse(void* a0) {
    YLEM_CALL(delete_IdentityIdPagingResponse, void (*)(H), a0);
}
void YlemPINVOKE::IdentityIdPagingResponse_offset_set(void* a0, std::int32_t a1) {
    YLEM_CALL(IdentityIdPagingResponse_offset_set, void (*)(H, I32), a0, a1);
}
std::int32_t YlemPINVOKE::IdentityIdPagingResponse_offset_get(void* a0) {
    YLEM_CALL(IdentityIdPagingResponse_offset_get, I32 (*)(H), a0);
}
void YlemPINVOKE::IdentityIdPagingResponse_limit_set(void* a0, std::int32_t a1) {
    YLEM_CALL(IdentityIdPagingResponse_limit_set, void (*)(H, I32), a0, a1);
}
std::int32_t YlemPINVOKE::IdentityIdPagingResponse_limit_get(void* a0) {
    YLEM_CALL(IdentityIdPagingResponse_limit_get, I32 (*)(H), a0);
}
void YlemPINVOKE::IdentityIdPagingResponse_count_set(void* a0, std::int32_t a1) {
    YLEM_CALL(IdentityIdPagingResponse_count_set, void (*)(H, I32), a0, a1);
}
std::int32_t YlemPINVOKE::IdentityIdPagingResponse_count_get(void* a0) {
    YLEM_CALL(IdentityIdPagingResponse_count_get, I32 (*)(H), a0);
}
void YlemPINVOKE::IdentityIdPagingResponse_total_set(void* a0, std::int32_t a1) {
    YLEM_CALL(IdentityIdPagingResponse_total_set, void (*)(H, I32), a0, a1);
}
std::int32_t YlemPINVOKE::IdentityIdPagingResponse_total_get(void* a0) {
    YLEM_CALL(IdentityIdPagingResponse_total_get, I32 (*)(H), a0);
}
void YlemPINVOKE::IdentityIdPagingResponse_identityIds_set(void* a0, void* a1) {
    YLEM_CALL(IdentityIdPagingResponse_identityIds_set, void (*)(H, H), a0, a1);
}
void* YlemPINVOKE::IdentityIdPagingResponse_identityIds_get(void* a0) {
    YLEM_CALL(IdentityIdPagingResponse_identityIds_get, H (*)(H), a0);
}

// ---- Lists ----
void* YlemPINVOKE::new_ProfileList__SWIG_0() {
    YLEM_CALL(new_ProfileList__SWIG_0, H (*)());
}
void* YlemPINVOKE::new_ProfileList__SWIG_1(void* a0) {
    YLEM_CALL(new_ProfileList__SWIG_1, H (*)(H), a0);
}
void* YlemPINVOKE::new_ProfileList__SWIG_2(std::int32_t a0) {
    YLEM_CALL(new_ProfileList__SWIG_2, H (*)(I32), a0);
}
void YlemPINVOKE::delete_ProfileList(void* a0) {
    YLEM_CALL(delete_ProfileList, void (*)(H), a0);
}
void YlemPINVOKE::ProfileList_Clear(void* a0) {
    YLEM_CALL(ProfileList_Clear, void (*)(H), a0);
}
void YlemPINVOKE::ProfileList_Add(void* a0, void* a1) {
    YLEM_CALL(ProfileList_Add, void (*)(H, H), a0, a1);
}
std::uint32_t YlemPINVOKE::ProfileList_size(void* a0) {
    // The size is unsigned while the index parameters below are signed; convert before comparing,
    // since -1 compared with a U32 turns into 4294967295.
    YLEM_CALL(ProfileList_size, U32 (*)(H), a0);
}
std::uint32_t YlemPINVOKE::ProfileList_capacity(void* a0) {
    YLEM_CALL(ProfileList_capacity, U32 (*)(H), a0);
}
void YlemPINVOKE::ProfileList_reserve(void* a0, std::uint32_t a1) {
    YLEM_CALL(ProfileList_reserve, void (*)(H, U32), a0, a1);
}
void* YlemPINVOKE::ProfileList_getitemcopy(void* a0, std::int32_t a1) {
    YLEM_CALL(ProfileList_getitemcopy, H (*)(H, I32), a0, a1);
}
void* YlemPINVOKE::ProfileList_getitem(void* a0, std::int32_t a1) {
    // No range check is made here: the index goes to the library as given, negative values
    // included. An error it reports through the argument bridges stays pending until it is
    // collected, so check for one before using the handle.
    YLEM_CALL(ProfileList_getitem, H (*)(H, I32), a0, a1);
}
void YlemPINVOKE::ProfileList_setitem(void* a0, std::int32_t a1, void* a2) {
    YLEM_CALL(ProfileList_setitem, void (*)(H, I32, H), a0, a1, a2);
}
void YlemPINVOKE::ProfileList_AddRange(void* a0, void* a1) {
    YLEM_CALL(ProfileList_AddRange, void (*)(H, H), a0, a1);
}
void* YlemPINVOKE::ProfileList_GetRange(void* a0, std::int32_t a1, std::int32_t a2) {
    // Two integers of the same type follow the handle, as in RemoveRange and the second Reverse;
    // their order decides the result and the compiler cannot verify it.
    YLEM_CALL(ProfileList_GetRange, H (*)(H, I32, I32), a0, a1, a2);
}
void YlemPINVOKE::ProfileList_Insert(void* a0, std::int32_t a1, void* a2) {
    YLEM_CALL(ProfileList_Insert, void (*)(H, I32, H), a0, a1, a2);
}
void YlemPINVOKE::ProfileList_InsertRange(void* a0, std::int32_t a1, void* a2) {
    YLEM_CALL(ProfileList_InsertRange, void (*)(H, I32, H), a0, a1, a2);
}
void YlemPINVOKE::ProfileList_RemoveAt(void* a0, std::int32_t a1) {
    YLEM_CALL(ProfileList_RemoveAt, void (*)(H, I32), a0, a1);
}
void YlemPINVOKE::ProfileList_RemoveRange(void* a0, std::int32_t a1, std::int32_t a2) {
    YLEM_CALL(ProfileList_RemoveRange, void (*)(H, I32, I32), a0, a1, a2);
}
void* YlemPINVOKE::ProfileList_Repeat(void* a0, std::int32_t a1) {
    YLEM_CALL(ProfileList_Repeat, H (*)(H, I32), a0, a1);
}
void YlemPINVOKE::ProfileList_Reverse__SWIG_0(void* a0) {
    YLEM_CALL(ProfileList_Reverse__SWIG_0, void (*)(H), a0);
}
void YlemPINVOKE::ProfileList_Reverse__SWIG_1(void* a0, std::int32_t a1, std::int32_t a2) {
    YLEM_CALL(ProfileList_Reverse__SWIG_1, void (*)(H, I32, I32), a0, a1, a2);
}
void YlemPINVOKE::ProfileList_SetRange(void* a0, std::int32_t a1, void* a2) {
    YLEM_CALL(ProfileList_SetRange, void (*)(H, I32, H), a0, a1, a2);
}
void* YlemPINVOKE::new_StringList__SWIG_0() {
    YLEM_CALL(new_StringList__SWIG_0, H (*)());
}
void* YlemPINVOKE::new_StringList__SWIG_1(void* a0) {
    YLEM_CALL(new_StringList__SWIG_1, H (*)(H), a0);
}
void* YlemPINVOKE::new_StringList__SWIG_2(std::int32_t a0) {
    YLEM_CALL(new_StringList__SWIG_2, H (*)(I32), a0);
}
void YlemPINVOKE::delete_StringList(void* a0) {
    YLEM_CALL(delete_StringList, void (*)(H), a0);
}
void YlemPINVOKE::StringList_Clear(void* a0) {
    YLEM_CALL(StringList_Clear, void (*)(H), a0);
}
void YlemPINVOKE::StringList_Add(void* a0, const char* a1) {
    YLEM_CALL(StringList_Add, void (*)(H, const char*), a0, a1);
}
std::uint32_t YlemPINVOKE::StringList_size(void* a0) {
    YLEM_CALL(StringList_size, U32 (*)(H), a0);
}
std::uint32_t YlemPINVOKE::StringList_capacity(void* a0) {
    YLEM_CALL(StringList_capacity, U32 (*)(H), a0);
}
void YlemPINVOKE::StringList_reserve(void* a0, std::uint32_t a1) {
    YLEM_CALL(StringList_reserve, void (*)(H, U32), a0, a1);
}
std::string YlemPINVOKE::StringList_getitemcopy(void* a0, std::int32_t a1) {
    // Both this and StringList_getitem go through TakeString, so the caller gets an independent
    // std::string in either case and has nothing to free. For ProfileList the same two names
    // return handles.
    return TakeString([&] { YLEM_CALL(StringList_getitemcopy, char* (*)(H, I32), a0, a1); }());
}
std::string YlemPINVOKE::StringList_getitem(void* a0, std::int32_t a1) {
    return TakeString([&] { YLEM_CALL(StringList_getitem, char* (*)(H, I32), a0, a1); }());
}
void YlemPINVOKE::StringList_setitem(void* a0, std::int32_t a1, const char* a2) {
    YLEM_CALL(StringList_setitem, void (*)(H, I32, const char*), a0, a1, a2);
}
void YlemPINVOKE::StringList_AddRange(void* a0, void* a1) {
    YLEM_CALL(StringList_AddRange, void (*)(H, H), a0, a1);
}
void* YlemPINVOKE::StringList_GetRange(void* a0, std::int32_t a1, std::int32_t a2) {
    YLEM_CALL(StringList_GetRange, H (*)(H, I32, I32), a0, a1, a2);
}
void YlemPINVOKE::StringList_Insert(void* a0, std::int32_t a1, const char* a2) {
    YLEM_CALL(StringList_Insert, void (*)(H, I32, const char*), a0, a1, a2);
}
void YlemPINVOKE::StringList_InsertRange(void* a0, std::int32_t a1, void* a2) {
    YLEM_CALL(StringList_InsertRange, void (*)(H, I32, H), a0, a1, a2);
}
void YlemPINVOKE::StringList_RemoveAt(void* a0, std::int32_t a1) {
    YLEM_CALL(StringList_RemoveAt, void (*)(H, I32), a0, a1);
}
void YlemPINVOKE::StringList_RemoveRange(void* a0, std::int32_t a1, std::int32_t a2) {
    YLEM_CALL(StringList_RemoveRange, void (*)(H, I32, I32), a0, a1, a2);
}
void* YlemPINVOKE::StringList_Repeat(const char* a0, std::int32_t a1) {
    // The first argument is the text itself and not a list handle, so this call works on no
    // existing list and returns the handle of the result.
    YLEM_CALL(StringList_Repeat, H (*)(const char*, I32), a0, a1);
}
void YlemPINVOKE::StringList_Reverse__SWIG_0(void* a0) {
    YLEM_CALL(StringList_Reverse__SWIG_0, void (*)(H), a0);
}
void YlemPINVOKE::StringList_Reverse__SWIG_1(void* a0, std::int32_t a1, std::int32_t a2) {
    YLEM_CALL(StringList_Reverse__SWIG_1, void (*)(H, I32, I32), a0, a1, a2);
}
void YlemPINVOKE::StringList_SetRange(void* a0, std::int32_t a1, void* a2) {
    YLEM_CALL(StringList_SetRange, void (*)(H, I32, H), a0, a1, a2);
}
bool YlemPINVOKE::StringList_Contains(void* a0, const char* a1) {
    return [&] { YLEM_CALL(StringList_Contains, I32 (*)(H, const char*), a0, a1); }() != 0;
}
std::int32_t YlemPINVOKE::StringList_IndexOf(void* a0, const char* a1) {
    // Returned as a number and not reduced to a yes or no as in Contains, because 0 is a position
    // and not a failure.
    YLEM_CALL(StringList_IndexOf, I32 (*)(H, const char*), a0, a1);
}
std::int32_t YlemPINVOKE::StringList_LastIndexOf(void* a0, const char* a1) {
    YLEM_CALL(StringList_LastIndexOf, I32 (*)(H, const char*), a0, a1);
}
bool YlemPINVOKE::StringList_Remove(void* a0, const char* a1) {
    return [&] { YLEM_CALL(StringList_Remove, I32 (*)(H, const char*), a0, a1); }() != 0;
}
void* YlemPINVOKE::new_StringStringMap__SWIG_0() {
    YLEM_CALL(new_StringStringMap__SWIG_0, H (*)());
}
void* YlemPINVOKE::new_StringStringMap__SWIG_1(void* a0) {
    YLEM_CALL(new_StringStringMap__SWIG_1, H (*)(H), a0);
}
void YlemPINVOKE::delete_StringStringMap(void* a0) {
    YLEM_CALL(delete_StringStringMap, void (*)(H), a0);
}
std::uint32_t YlemPINVOKE::StringStringMap_size(void* a0) {
    YLEM_CALL(StringStringMap_size, U32 (*)(H), a0);
}
bool YlemPINVOKE::StringStringMap_empty(void* a0) {
    return [&] { YLEM_CALL(StringStringMap_empty, I32 (*)(H), a0); }() != 0;
}
void YlemPINVOKE::StringStringMap_Clear(void* a0) {
    YLEM_CALL(StringStringMap_Clear, void (*)(H), a0);
}
std::string YlemPINVOKE::StringStringMap_getitem(void* a0, const char* a1) {
    // The key is not checked here. A null result also ends up as empty text, so an empty answer
    // does not prove that the key is missing; ContainsKey is the call that answers that.
    return TakeString([&] { YLEM_CALL(StringStringMap_getitem, char* (*)(H, const char*), a0, a1); }());
}
void YlemPINVOKE::StringStringMap_setitem(void* a0, const char* a1, const char* a2) {
    // Has the same signature as StringStringMap_Add below; the exported name alone decides which
    // of the two operations runs.
    YLEM_CALL(StringStringMap_setitem, void (*)(H, const char*, const char*), a0, a1, a2);
}
bool YlemPINVOKE::StringStringMap_ContainsKey(void* a0, const char* a1) {
    return [&] { YLEM_CALL(StringStringMap_ContainsKey, I32 (*)(H, const char*), a0, a1); }() != 0;
}
void YlemPINVOKE::StringStringMap_Add(void* a0, const char* a1, const char* a2) {
    YLEM_CALL(StringStringMap_Add, void (*)(H, const char*, const char*), a0, a1, a2);
}
bool YlemPINVOKE::StringStringMap_Remove(void* a0, const char* a1) {
    return [&] { YLEM_CALL(StringStringMap_Remove, I32 (*)(H, const char*), a0, a1); }() != 0;
}
void* YlemPINVOKE::StringStringMap_create_iterator_begin(void* a0) {
    // Starts a walk over the keys. The iterator is a raw handle that nothing here releases, so it
    // has to be given to StringStringMap_destroy_iterator when the walk ends, also when it ends
    // early because of an exception.
    YLEM_CALL(StringStringMap_create_iterator_begin, H (*)(H), a0);
}
std::string YlemPINVOKE::StringStringMap_get_next_key(void* a0, void* a1) {
    // Takes the map and its iterator, and returns an owned copy of a key. Empty text may be a real
    // key, so it is no mark for the end; bound the loop by the map's size.
    return TakeString([&] { YLEM_CALL(StringStringMap_get_next_key, char* (*)(H, H), a0, a1); }());
}
void YlemPINVOKE::StringStringMap_destroy_iterator(void* a0, void* a1) {
    // Needs the map that the iterator came from as well as the iterator; both are void pointers,
    // so swapping them would compile.
    YLEM_CALL(StringStringMap_destroy_iterator, void (*)(H, H), a0, a1);
}

// ---- Errors ----
std::int32_t YlemPINVOKE::Error_NoError_get() {
    // Takes no handle because it reads a constant of the library and not a member of an Error
    // object.
    YLEM_CALL(Error_NoError_get, I32 (*)());
}
void* YlemPINVOKE::new_Error__SWIG_0() {
    YLEM_CALL(new_Error__SWIG_0, H (*)());
}
void* YlemPINVOKE::new_Error__SWIG_1(std::int32_t a0, bool a1) {
    // The flag is sent as a 32-bit 1 or 0 to match the integer in the signature, the reverse of
    // the "!= 0" test used for results.
    YLEM_CALL(new_Error__SWIG_1, H (*)(I32, I32), a0, a1 ? 1 : 0);
}
void* YlemPINVOKE::new_Error__SWIG_2(std::int32_t a0, const char* a1, const char* a2, bool a3) {
    // This form adds the flag after the two strings, while __SWIG_3 below leaves it out and sends
    // three arguments.
    YLEM_CALL(new_Error__SWIG_2, H (*)(I32, const char*, const char*, I32), a0, a1, a2, a3 ? 1 : 0);
}
void* YlemPINVOKE::new_Error__SWIG_3(std::int32_t a0, const char* a1, const char* a2) {
    YLEM_CALL(new_Error__SWIG_3, H (*)(I32, const char*, const char*), a0, a1, a2);
}
void* YlemPINVOKE::new_Error__SWIG_4(void* a0) {
    YLEM_CALL(new_Error__SWIG_4, H (*)(H), a0);
}
void YlemPINVOKE::delete_Error(void* a0) {
    YLEM_CALL(delete_Error, void (*)(H), a0);
}
std::int32_t YlemPINVOKE::Error_getCode(void* a0) {
    YLEM_CALL(Error_getCode, I32 (*)(H), a0);
}
void YlemPINVOKE::Error_setCode(void* a0, std::int32_t a1) {
    YLEM_CALL(Error_setCode, void (*)(H, I32), a0, a1);
}
std::string YlemPINVOKE::Error_getName(void* a0) {
    return TakeString([&] { YLEM_CALL(Error_getName, char* (*)(H), a0); }());
}
void YlemPINVOKE::Error_setName(void* a0, const char* a1) {
    YLEM_CALL(Error_setName, void (*)(H, const char*), a0, a1);
}
std::string YlemPINVOKE::Error_getMessage(void* a0) {
    return TakeString([&] { YLEM_CALL(Error_getMessage, char* (*)(H), a0); }());
}
void YlemPINVOKE::Error_setMessage(void* a0, const char* a1) {
    YLEM_CALL(Error_setMessage, void (*)(H, const char*), a0, a1);
}
bool YlemPINVOKE::Error_hasError(void* a0) {
    return [&] { YLEM_CALL(Error_hasError, I32 (*)(H), a0); }() != 0;
}
bool YlemPINVOKE::Error_shouldRetry(void* a0) {
    return [&] { YLEM_CALL(Error_shouldRetry, I32 (*)(H), a0); }() != 0;
}
void YlemPINVOKE::Error_setRetryable(void* a0, bool a1) {
    YLEM_CALL(Error_setRetryable, void (*)(H, I32), a0, a1 ? 1 : 0);
}
void* YlemPINVOKE::Error_getResponseHeaders(void* a0) {
    YLEM_CALL(Error_getResponseHeaders, H (*)(H), a0);
}
void YlemPINVOKE::Error_setResponseHeaders(void* a0, void* a1) {
    YLEM_CALL(Error_setResponseHeaders, void (*)(H, H), a0, a1);
}
bool YlemPINVOKE::Error_responseHeaderExists(void* a0, const char* a1) {
    // The name pointer is forwarded as it is; the integer answer becomes a bool by the same test
    // as in the other yes-or-no wrappers.
    return [&] { YLEM_CALL(Error_responseHeaderExists, I32 (*)(H, const char*), a0, a1); }() != 0;
}
std::int32_t YlemPINVOKE::Error_getResponseCode(void* a0) {
    // Stays a plain integer, so a status that HttpResponseCode does not list still reaches the
    // caller unchanged.
    YLEM_CALL(Error_getResponseCode, I32 (*)(H), a0);
}
void YlemPINVOKE::Error_setResponseCode(void* a0, std::int32_t a1) {
    YLEM_CALL(Error_setResponseCode, void (*)(H, I32), a0, a1);
}
void* YlemPINVOKE::fromHttpResponseCode(std::int32_t a0) {
    // Takes a status number and no object, and returns a raw handle. A number outside
    // HttpResponseCode is passed on as well, since nothing here checks it.
    YLEM_CALL(fromHttpResponseCode, H (*)(I32), a0);
}

#undef YLEM_CALL

}  // namespace Ylem
