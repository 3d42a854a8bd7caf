#include "sdk/ylem/YlemProxies.h"

#include "sdk/ylem/YlemPINVOKE.h"

namespace Ylem {
namespace {

using P = YlemPINVOKE;

template <class T>
std::shared_ptr<T> Borrowed(void* handle) {
    return handle ? std::make_shared<T>(handle, false) : nullptr;
}

// An owning copy of a borrowed callback object, made while it is valid.
template <class T>
std::shared_ptr<T> OwningCopy(const std::shared_ptr<T>& borrowed) {
    return borrowed ? std::make_shared<T>(*borrowed) : nullptr;
}

std::shared_ptr<IThreadDispatcher> MainOrNone(bool dispatchCallbackOnMainThread) {
    return dispatchCallbackOnMainThread ? ThreadDispatcherHelper::Dispatcher() : nullptr;
}

template <class T>
std::unique_ptr<T> BorrowedOrNone(void* handle) {
    return handle ? std::make_unique<T>(handle, false) : nullptr;
}

// ---- Wrapper callbacks (the native side calls these) ----

// A result of one object and the error: borrowed proxies, or with a
// dispatcher owning copies made now, while the native objects are valid.
template <class T, class Delegate>
void DeliverObject(CallbackFrame& frame, std::int32_t isSuccess, void* object, void* error, std::intptr_t context) {
    frame.Deliver<Delegate>(context, [&](const Delegate& callback, IThreadDispatcher* dispatcher) {
        auto o = Borrowed<T>(object);
        auto e = Borrowed<Error>(error);
        if (!dispatcher) return callback(isSuccess != 0, o, e);
        dispatcher->Dispatch(
            [callback, ok = isSuccess != 0, o = OwningCopy(o), e = OwningCopy(e)] { callback(ok, o, e); });
    });
}

template <class Delegate>
void DeliverError(CallbackFrame& frame, std::int32_t isSuccess, void* error, std::intptr_t context) {
    frame.Deliver<Delegate>(context, [&](const Delegate& callback, IThreadDispatcher* dispatcher) {
        auto e = Borrowed<Error>(error);
        if (!dispatcher) return callback(isSuccess != 0, e);
        dispatcher->Dispatch([callback, ok = isSuccess != 0, e = OwningCopy(e)] { callback(ok, e); });
    });
}

void WrapperAuthManagerLoginCallback(std::int32_t isSuccess, const char* identityId, void* credentials, void* error,
                                     std::intptr_t context) {
    AuthManager::Frame().Deliver<AuthManagerLoginDelegate>(
        context, [&](const AuthManagerLoginDelegate& callback, IThreadDispatcher* dispatcher) {
            const std::string id = identityId ? identityId : "";  // read now, never freed
            auto c = Borrowed<Credentials>(credentials);
            auto e = Borrowed<Error>(error);
            if (!dispatcher) return callback(isSuccess != 0, id, c, e);
            dispatcher->Dispatch([callback, ok = isSuccess != 0, id, c = OwningCopy(c), e = OwningCopy(e)] {
                callback(ok, id, c, e);
            });
        });
}

void WrapperAuthManagerCallback(std::int32_t isSuccess, void* error, std::intptr_t context) {
    DeliverError<AuthManagerDelegate>(AuthManager::Frame(), isSuccess, error, context);
}

void WrapperAuthManagerCredentialsCallback(std::int32_t isSuccess, void* credentials, void* error,
                                           std::intptr_t context) {
    DeliverObject<Credentials, AuthManagerCredentialsDelegate>(AuthManager::Frame(), isSuccess, credentials, error,
                                                               context);
}

void WrapperGraphServiceGetProfileCallback(std::int32_t isSuccess, void* profile, void* error,
                                           std::intptr_t context) {
    DeliverObject<Profile, GetProfileDelegate>(GraphService::Frame(), isSuccess, profile, error, context);
}

void WrapperGraphServiceGetProfilesCallback(std::int32_t isSuccess, void* profiles, void* error,
                                            std::intptr_t context) {
    DeliverObject<ProfileList, GetProfilesDelegate>(GraphService::Frame(), isSuccess, profiles, error, context);
}

void WrapperGraphServiceGetPagingProfilesCallback(std::int32_t isSuccess, void* page, void* error,
                                                  std::intptr_t context) {
    DeliverObject<ProfilePagingResponse, GetPagingProfilesDelegate>(GraphService::Frame(), isSuccess, page, error,
                                                                    context);
}

void WrapperGraphServiceGetPagingIdentityIdsCallback(std::int32_t isSuccess, void* page, void* error,
                                                     std::intptr_t context) {
    DeliverObject<IdentityIdPagingResponse, GetPagingIdentityIdsDelegate>(GraphService::Frame(), isSuccess, page,
                                                                          error, context);
}

void WrapperGraphServiceEventCallback(std::int32_t isSuccess, void* error, std::intptr_t context) {
    DeliverError<EventDelegate>(GraphService::Frame(), isSuccess, error, context);
}

template <class Delegate>
std::intptr_t Register(CallbackFrame& frame, Delegate callback, std::shared_ptr<IThreadDispatcher> dispatcher) {
    return static_cast<std::intptr_t>(frame.Register(std::move(callback), std::move(dispatcher)));
}

// The native services cannot be destroyed from this side.
void DropService(void*& swigCPtr, bool& swigCMemOwn, bool raise) {
    if (swigCPtr == nullptr) return;
    if (swigCMemOwn) {
        swigCMemOwn = false;
        if (raise) {
            throw YlemException(ExceptionKind::Access, "C++ destructor does not have public access");
        }
    }
    swigCPtr = nullptr;
}

}  // namespace

// ---- Error ----

Error::Error() : SwigProxy(P::new_Error__SWIG_0(), true) {}
Error::Error(std::int32_t errCode, bool isRetryable) : SwigProxy(P::new_Error__SWIG_1(errCode, isRetryable), true) {}
Error::Error(std::int32_t errCode, const std::string& errName, const std::string& errMsg, bool isRetryable)
    : SwigProxy(P::new_Error__SWIG_2(errCode, errName.c_str(), errMsg.c_str(), isRetryable), true) {
    Check();
}
Error::Error(std::int32_t errCode, const std::string& errName, const std::string& errMsg)
    : SwigProxy(P::new_Error__SWIG_3(errCode, errName.c_str(), errMsg.c_str()), true) {
    Check();
}
Error::Error(const Error& rhs) : SwigProxy(P::new_Error__SWIG_4(getCPtr(&rhs)), true) { Check(); }
void Error::Dispose() { Release(&P::delete_Error); }
std::int32_t Error::NoError() {
    static const std::int32_t value = P::Error_NoError_get();
    return value;
}
std::int32_t Error::getCode() const { return P::Error_getCode(swigCPtr); }
void Error::setCode(std::int32_t value) { P::Error_setCode(swigCPtr, value); }
std::string Error::getName() const { return P::Error_getName(swigCPtr); }
void Error::setName(const std::string& value) {
    P::Error_setName(swigCPtr, value.c_str());
    Check();
}
std::string Error::getMessage() const { return P::Error_getMessage(swigCPtr); }
void Error::setMessage(const std::string& value) {
    P::Error_setMessage(swigCPtr, value.c_str());
    Check();
}
bool Error::hasError() const { return P::Error_hasError(swigCPtr); }
bool Error::shouldRetry() const { return P::Error_shouldRetry(swigCPtr); }
void Error::setRetryable(bool value) { P::Error_setRetryable(swigCPtr, value); }
std::unique_ptr<StringStringMap> Error::getResponseHeaders() const {
    return std::make_unique<StringStringMap>(P::Error_getResponseHeaders(swigCPtr), false);
}
void Error::setResponseHeaders(const StringStringMap* headers) {
    P::Error_setResponseHeaders(swigCPtr, getCPtr(headers));
    Check();
}
bool Error::responseHeaderExists(const std::string& headerName) const {
    const bool exists = P::Error_responseHeaderExists(swigCPtr, headerName.c_str());
    Check();
    return exists;
}
HttpResponseCode Error::getResponseCode() const {
    return static_cast<HttpResponseCode>(P::Error_getResponseCode(swigCPtr));
}
void Error::setResponseCode(HttpResponseCode value) {
    P::Error_setResponseCode(swigCPtr, static_cast<std::int32_t>(value));
}

// ---- Credentials ----

Credentials::Credentials() : SwigProxy(P::new_Credentials__SWIG_0(), true) {}
Credentials::Credentials(const Credentials& rhs) : SwigProxy(P::new_Credentials__SWIG_1(getCPtr(&rhs)), true) {
    Check();
}
void Credentials::Dispose() { Release(&P::delete_Credentials); }
std::string Credentials::getAccessToken() const { return P::Credentials_getAccessToken(swigCPtr); }
void Credentials::setAccessToken(const std::string& value) {
    P::Credentials__setAccessToken(swigCPtr, value.c_str());
    Check();
}
std::unique_ptr<Credentials> Credentials::withAccessToken(const std::string& value) {
    auto result = BorrowedOrNone<Credentials>(P::Credentials__withAccessToken(swigCPtr, value.c_str()));
    Check();
    return result;
}
std::int64_t Credentials::getExpiration() const { return P::Credentials_getExpiration(swigCPtr); }
void Credentials::setExpiration(std::int64_t value) { P::Credentials_setExpiration(swigCPtr, value); }
std::unique_ptr<Credentials> Credentials::withExpiration(std::int64_t value) {
    return BorrowedOrNone<Credentials>(P::Credentials_withExpiration(swigCPtr, value));
}
std::unique_ptr<StringList> Credentials::getPermissions() const {
    return std::make_unique<StringList>(P::Credentials__getPermissions(swigCPtr), true);
}
void Credentials::setPermissions(const StringList* value) {
    P::Credentials__setPermissions(swigCPtr, getCPtr(value));
    Check();
}
std::unique_ptr<Credentials> Credentials::withPermissions(const StringList* value) {
    auto result = BorrowedOrNone<Credentials>(P::Credentials__withPermissions(swigCPtr, getCPtr(value)));
    Check();
    return result;
}
bool Credentials::Equals(const Credentials* rhs) const {
    const bool same = P::Credentials_Equals(swigCPtr, getCPtr(rhs));
    Check();
    return same;
}
bool Credentials::OpNotEqual(const Credentials* rhs) const {
    const bool differ = P::Credentials_OpNotEqual(swigCPtr, getCPtr(rhs));
    Check();
    return differ;
}

// ---- Paging answers ----

ProfilePagingResponse::ProfilePagingResponse() : SwigProxy(P::new_ProfilePagingResponse__SWIG_0(), true) {}
ProfilePagingResponse::ProfilePagingResponse(const ProfilePagingResponse& rhs)
    : SwigProxy(P::new_ProfilePagingResponse__SWIG_1(getCPtr(&rhs)), true) {
    Check();
}
void ProfilePagingResponse::Dispose() { Release(&P::delete_ProfilePagingResponse); }
std::int32_t ProfilePagingResponse::offset() const { return P::ProfilePagingResponse_offset_get(swigCPtr); }
std::int32_t ProfilePagingResponse::limit() const { return P::ProfilePagingResponse_limit_get(swigCPtr); }
std::int32_t ProfilePagingResponse::count() const { return P::ProfilePagingResponse_count_get(swigCPtr); }
std::int32_t ProfilePagingResponse::total() const { return P::ProfilePagingResponse_total_get(swigCPtr); }
void ProfilePagingResponse::offset(std::int32_t v) { P::ProfilePagingResponse_offset_set(swigCPtr, v); }
void ProfilePagingResponse::limit(std::int32_t v) { P::ProfilePagingResponse_limit_set(swigCPtr, v); }
void ProfilePagingResponse::count(std::int32_t v) { P::ProfilePagingResponse_count_set(swigCPtr, v); }
void ProfilePagingResponse::total(std::int32_t v) { P::ProfilePagingResponse_total_set(swigCPtr, v); }
std::unique_ptr<ProfileList> ProfilePagingResponse::profiles() const {
    return BorrowedOrNone<ProfileList>(P::ProfilePagingResponse_profiles_get(swigCPtr));
}
void ProfilePagingResponse::profiles(const ProfileList* value) {
    P::ProfilePagingResponse_profiles_set(swigCPtr, getCPtr(value));
}

IdentityIdPagingResponse::IdentityIdPagingResponse() : SwigProxy(P::new_IdentityIdPagingResponse__SWIG_0(), true) {}
IdentityIdPagingResponse::IdentityIdPagingResponse(const IdentityIdPagingResponse& rhs)
    : SwigProxy(P::new_IdentityIdPagingResponse__SWIG_1(getCPtr(&rhs)), true) {
    Check();
}
void IdentityIdPagingResponse::Dispose() { Release(&P::delete_IdentityIdPagingResponse); }
std::int32_t IdentityIdPagingResponse::offset() const { return P::IdentityIdPagingResponse_offset_get(swigCPtr); }
std::int32_t IdentityIdPagingResponse::limit() const { return P::IdentityIdPagingResponse_limit_get(swigCPtr); }
std::int32_t IdentityIdPagingResponse::count() const { return P::IdentityIdPagingResponse_count_get(swigCPtr); }
std::int32_t IdentityIdPagingResponse::total() const { return P::IdentityIdPagingResponse_total_get(swigCPtr); }
void IdentityIdPagingResponse::offset(std::int32_t v) { P::IdentityIdPagingResponse_offset_set(swigCPtr, v); }
void IdentityIdPagingResponse::limit(std::int32_t v) { P::IdentityIdPagingResponse_limit_set(swigCPtr, v); }
void IdentityIdPagingResponse::count(std::int32_t v) { P::IdentityIdPagingResponse_count_set(swigCPtr, v); }
void IdentityIdPagingResponse::total(std::int32_t v) { P::IdentityIdPagingResponse_total_set(swigCPtr, v); }
std::unique_ptr<StringList> IdentityIdPagingResponse::identityIds() const {
    return BorrowedOrNone<StringList>(P::IdentityIdPagingResponse_identityIds_get(swigCPtr));
}
void IdentityIdPagingResponse::identityIds(const StringList* value) {
    P::IdentityIdPagingResponse_identityIds_set(swigCPtr, getCPtr(value));
}

// ---- AuthManager ----

CallbackFrame& AuthManager::Frame() {
    static CallbackFrame* frame = new CallbackFrame();  // native results may arrive until exit
    return *frame;
}
AuthManager::~AuthManager() { DropService(swigCPtr, swigCMemOwn, false); }
void AuthManager::Dispose() { DropService(swigCPtr, swigCMemOwn, true); }
bool AuthManager::isLoggedIn() const { return P::AuthManager_isLoggedIn(swigCPtr); }
std::string AuthManager::getIdentityId() const { return P::AuthManager_getIdentityId(swigCPtr); }
std::unique_ptr<Credentials> AuthManager::getCredentials() const {
    return std::make_unique<Credentials>(P::AuthManager_getCredentials(swigCPtr), true);
}

void AuthManager::login(AuthManagerLoginDelegate callback, bool dispatchCallbackOnMainThread) {
    login(std::move(callback), MainOrNone(dispatchCallbackOnMainThread));
}
void AuthManager::login(AuthManagerLoginDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::AuthManager__login__SWIG_0(swigCPtr, &WrapperAuthManagerLoginCallback, context);
}
void AuthManager::login(const StringList* permissions, AuthManagerLoginDelegate callback,
                        bool dispatchCallbackOnMainThread) {
    login(permissions, std::move(callback), MainOrNone(dispatchCallbackOnMainThread));
}
void AuthManager::login(const StringList* permissions, AuthManagerLoginDelegate callback,
                        std::shared_ptr<IThreadDispatcher> dispatcher) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::AuthManager__login__SWIG_1(swigCPtr, getCPtr(permissions), &WrapperAuthManagerLoginCallback, context);
    Check();
}
void AuthManager::login(const char* zinnetToken, const char* zinnetRefreshToken, AuthManagerLoginDelegate callback,
                        bool dispatchCallbackOnMainThread) {
    login(zinnetToken, zinnetRefreshToken, std::move(callback), MainOrNone(dispatchCallbackOnMainThread));
}
void AuthManager::login(const char* zinnetToken, const char* zinnetRefreshToken, AuthManagerLoginDelegate callback,
                        std::shared_ptr<IThreadDispatcher> dispatcher) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::AuthManager__login__SWIG_2(swigCPtr, zinnetToken, zinnetRefreshToken, &WrapperAuthManagerLoginCallback,
                                  context);
    Check();
}
void AuthManager::logout(AuthManagerDelegate callback, bool dispatchCallbackOnMainThread) {
    logout(std::move(callback), MainOrNone(dispatchCallbackOnMainThread));
}
void AuthManager::logout(AuthManagerDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::AuthManager__logout(swigCPtr, &WrapperAuthManagerCallback, context);
}
void AuthManager::refreshToken(AuthManagerCredentialsDelegate callback, bool dispatchCallbackOnMainThread) {
    refreshToken(std::move(callback), MainOrNone(dispatchCallbackOnMainThread));
}
void AuthManager::refreshToken(AuthManagerCredentialsDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::AuthManager__refreshToken(swigCPtr, &WrapperAuthManagerCredentialsCallback, context);
}
void AuthManager::verifyToken(AuthManagerCredentialsDelegate callback, bool dispatchCallbackOnMainThread) {
    verifyToken(std::move(callback), MainOrNone(dispatchCallbackOnMainThread));
}
void AuthManager::verifyToken(AuthManagerCredentialsDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::AuthManager__verifyToken(swigCPtr, &WrapperAuthManagerCredentialsCallback, context);
}
void AuthManager::revokeToken(AuthManagerDelegate callback, bool dispatchCallbackOnMainThread) {
    revokeToken(std::move(callback), MainOrNone(dispatchCallbackOnMainThread));
}
void AuthManager::revokeToken(AuthManagerDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::AuthManager__revokeToken(swigCPtr, &WrapperAuthManagerCallback, context);
}

// ---- GraphService ----

CallbackFrame& GraphService::Frame() {
    static CallbackFrame* frame = new CallbackFrame();
    return *frame;
}
GraphService::~GraphService() { DropService(swigCPtr, swigCMemOwn, false); }
void GraphService::Dispose() { DropService(swigCPtr, swigCMemOwn, true); }

void GraphService::getFriends(GetPagingProfilesDelegate callback, bool dispatchCallbackOnMainThread,
                              std::int32_t offset, std::int32_t limit) {
    getFriends(std::move(callback), MainOrNone(dispatchCallbackOnMainThread), offset, limit);
}
void GraphService::getFriends(GetPagingProfilesDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher,
                              std::int32_t offset, std::int32_t limit) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::GraphService__getFriends(swigCPtr, &WrapperGraphServiceGetPagingProfilesCallback, offset, limit, context);
}
void GraphService::getGameFriends(GetPagingProfilesDelegate callback, bool dispatchCallbackOnMainThread,
                                  std::int32_t offset, std::int32_t limit) {
    getGameFriends(std::move(callback), MainOrNone(dispatchCallbackOnMainThread), offset, limit);
}
void GraphService::getGameFriends(GetPagingProfilesDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher,
                                  std::int32_t offset, std::int32_t limit) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::GraphService__getGameFriends__SWIG_1(swigCPtr, &WrapperGraphServiceGetPagingProfilesCallback, offset, limit,
                                            context);
}
void GraphService::getNonGameFriends(GetPagingProfilesDelegate callback, bool dispatchCallbackOnMainThread,
                                     std::int32_t offset, std::int32_t limit) {
    getNonGameFriends(std::move(callback), MainOrNone(dispatchCallbackOnMainThread), offset, limit);
}
void GraphService::getNonGameFriends(GetPagingProfilesDelegate callback,
                                     std::shared_ptr<IThreadDispatcher> dispatcher, std::int32_t offset,
                                     std::int32_t limit) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::GraphService__getNonGameFriends(swigCPtr, &WrapperGraphServiceGetPagingProfilesCallback, offset, limit,
                                       context);
}
void GraphService::getGroups(GetPagingProfilesDelegate callback, bool dispatchCallbackOnMainThread,
                             std::int32_t offset, std::int32_t limit) {
    getGroups(std::move(callback), MainOrNone(dispatchCallbackOnMainThread), offset, limit);
}
void GraphService::getGroups(GetPagingProfilesDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher,
                             std::int32_t offset, std::int32_t limit) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::GraphService__getGroups(swigCPtr, &WrapperGraphServiceGetPagingProfilesCallback, offset, limit, context);
}
void GraphService::getProfile(GetProfileDelegate callback, bool dispatchCallbackOnMainThread) {
    getProfile(std::move(callback), MainOrNone(dispatchCallbackOnMainThread));
}
void GraphService::getProfile(GetProfileDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::GraphService__getProfile(swigCPtr, &WrapperGraphServiceGetProfileCallback, context);
}
void GraphService::getProfiles(const StringList* identityIdList, GetProfilesDelegate callback,
                               bool dispatchCallbackOnMainThread) {
    getProfiles(identityIdList, std::move(callback), MainOrNone(dispatchCallbackOnMainThread));
}
void GraphService::getProfiles(const StringList* identityIdList, GetProfilesDelegate callback,
                               std::shared_ptr<IThreadDispatcher> dispatcher) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::GraphService__getProfiles(swigCPtr, getCPtr(identityIdList), &WrapperGraphServiceGetProfilesCallback, context);
    Check();
}
void GraphService::getGameFriends(const StringList* identityIdList, GetProfilesDelegate callback,
                                  bool dispatchCallbackOnMainThread) {
    getGameFriends(identityIdList, std::move(callback), MainOrNone(dispatchCallbackOnMainThread));
}
void GraphService::getGameFriends(const StringList* identityIdList, GetProfilesDelegate callback,
                                  std::shared_ptr<IThreadDispatcher> dispatcher) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::GraphService__getGameFriends__SWIG_0(swigCPtr, getCPtr(identityIdList), &WrapperGraphServiceGetProfilesCallback,
                                            context);
    Check();
}
void GraphService::getGameFriendIdentityIds(GetPagingIdentityIdsDelegate callback, bool dispatchCallbackOnMainThread,
                                            std::int32_t offset, std::int32_t limit) {
    getGameFriendIdentityIds(std::move(callback), MainOrNone(dispatchCallbackOnMainThread), offset, limit);
}
void GraphService::getGameFriendIdentityIds(GetPagingIdentityIdsDelegate callback,
                                            std::shared_ptr<IThreadDispatcher> dispatcher, std::int32_t offset,
                                            std::int32_t limit) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::GraphService__getGameFriendIdentityIds(swigCPtr, &WrapperGraphServiceGetPagingIdentityIdsCallback, offset,
                                              limit, context);
}
void GraphService::deliverMissionSticker(const std::string& packageId, const std::string& receiver,
                                         EventDelegate callback, bool dispatchCallbackOnMainThread) {
    deliverMissionSticker(packageId, receiver, std::move(callback), MainOrNone(dispatchCallbackOnMainThread));
}
void GraphService::deliverMissionSticker(const std::string& packageId, const std::string& receiver,
                                         EventDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::GraphService__deliverMissionSticker(swigCPtr, packageId.c_str(), receiver.c_str(),
                                           &WrapperGraphServiceEventCallback, context);
    Check();
}
void GraphService::sendMessage(const std::string& payload, const StringList* receivers, EventDelegate callback,
                               bool dispatchCallbackOnMainThread) {
    sendMessage(payload, receivers, std::move(callback), MainOrNone(dispatchCallbackOnMainThread));
}
void GraphService::sendMessage(const std::string& payload, const StringList* receivers, EventDelegate callback,
                               std::shared_ptr<IThreadDispatcher> dispatcher) {
    const auto context = Register(Frame(), std::move(callback), std::move(dispatcher));
    P::GraphService__sendMessage(swigCPtr, payload.c_str(), getCPtr(receivers), &WrapperGraphServiceEventCallback,
                                 context);
    Check();
}

// ---- Configuration and SDK ----

YlemConfiguration::YlemConfiguration(const std::string& appId, const std::string& channelId, LogLevel logLevel)
    : SwigProxy(P::new_YlemConfiguration__SWIG_0(appId.c_str(), channelId.c_str(), static_cast<std::int32_t>(logLevel)),
                true) {
    Check();
}
YlemConfiguration::YlemConfiguration(const std::string& appId, const std::string& channelId)
    : SwigProxy(P::new_YlemConfiguration__SWIG_1(appId.c_str(), channelId.c_str()), true) {
    Check();
}
void YlemConfiguration::Dispose() { Release(&P::delete_YlemConfiguration); }
std::string YlemConfiguration::appId() const {
    std::string value = P::YlemConfiguration_appId_get(swigCPtr);
    Check();
    return value;
}
void YlemConfiguration::appId(const std::string& value) {
    P::YlemConfiguration_appId_set(swigCPtr, value.c_str());
    Check();
}
std::string YlemConfiguration::channelId() const {
    std::string value = P::YlemConfiguration_channelId_get(swigCPtr);
    Check();
    return value;
}
void YlemConfiguration::channelId(const std::string& value) {
    P::YlemConfiguration_channelId_set(swigCPtr, value.c_str());
    Check();
}
std::string YlemConfiguration::region() const {
    std::string value = P::YlemConfiguration_region_get(swigCPtr);
    Check();
    return value;
}
void YlemConfiguration::region(const std::string& value) {
    P::YlemConfiguration_region_set(swigCPtr, value.c_str());
    Check();
}
LogLevel YlemConfiguration::logLevel() const {
    return static_cast<LogLevel>(P::YlemConfiguration_logLevel_get(swigCPtr));
}
void YlemConfiguration::logLevel(LogLevel value) {
    P::YlemConfiguration_logLevel_set(swigCPtr, static_cast<std::int32_t>(value));
}
std::uint32_t YlemConfiguration::maxConnections() const { return P::YlemConfiguration_maxConnections_get(swigCPtr); }
void YlemConfiguration::maxConnections(std::uint32_t value) {
    P::YlemConfiguration_maxConnections_set(swigCPtr, value);
}
std::int32_t YlemConfiguration::requestTimeoutMs() const {
    return P::YlemConfiguration_requestTimeoutMs_get(swigCPtr);
}
void YlemConfiguration::requestTimeoutMs(std::int32_t value) {
    P::YlemConfiguration_requestTimeoutMs_set(swigCPtr, value);
}
std::int32_t YlemConfiguration::connectTimeoutMs() const {
    return P::YlemConfiguration_connectTimeoutMs_get(swigCPtr);
}
void YlemConfiguration::connectTimeoutMs(std::int32_t value) {
    P::YlemConfiguration_connectTimeoutMs_set(swigCPtr, value);
}

YlemSDK::~YlemSDK() { DropService(swigCPtr, swigCMemOwn, false); }
void YlemSDK::Dispose() { DropService(swigCPtr, swigCMemOwn, true); }
std::unique_ptr<YlemSDK> YlemSDK::getInstance() {
    void* handle = P::YlemSDK_getInstance();
    return handle ? std::make_unique<YlemSDK>(handle, false) : nullptr;
}
std::string YlemSDK::getVersionString() { return P::YlemSDK_getVersionString(); }
void YlemSDK::initialize(const YlemConfiguration* configuration) {
    P::YlemSDK__initialize(swigCPtr, getCPtr(configuration));
    Check();
}
void YlemSDK::shutdown() { P::YlemSDK_shutdown(swigCPtr); }
std::unique_ptr<AuthManager> YlemSDK::getAuthManager() const {
    void* handle = P::YlemSDK_getAuthManager(swigCPtr);
    return handle ? std::make_unique<AuthManager>(handle, false) : nullptr;
}
std::unique_ptr<GraphService> YlemSDK::getGraphService() const {
    void* handle = P::YlemSDK_getGraphService(swigCPtr);
    return handle ? std::make_unique<GraphService>(handle, false) : nullptr;
}

}  // namespace Ylem
