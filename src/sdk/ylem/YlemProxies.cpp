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

// ---- Wrapper callbacks (the native side calls these) ----

void WrapperAuthManagerLoginCallback(std::int32_t isSuccess, const char* identityId, void* credentials, void* error,
                                     std::intptr_t context) {
    AuthManager::Frame().Deliver<AuthManagerLoginDelegate>(
        context, [&](const AuthManagerLoginDelegate& callback, IThreadDispatcher* dispatcher) {
            const std::string id = identityId ? identityId : "";
            auto c = Borrowed<Credentials>(credentials);
            auto e = Borrowed<Error>(error);
            if (!dispatcher) return callback(isSuccess != 0, id, c, e);
            dispatcher->Dispatch([callback, ok = isSuccess != 0, id, c = OwningCopy(c), e = OwningCopy(e)] {
                callback(ok, id, c, e);
            });
        });
}

void WrapperAuthManagerCallback(std::int32_t isSuccess, void* error, std::intptr_t context) {
    AuthManager::Frame().Deliver<AuthManagerDelegate>(
        context, [&](const AuthManagerDelegate& callback, IThreadDispatcher* dispatcher) {
            auto e = Borrowed<Error>(error);
            if (!dispatcher) return callback(isSuccess != 0, e);
            dispatcher->Dispatch([callback, ok = isSuccess != 0, e = OwningCopy(e)] { callback(ok, e); });
        });
}

void WrapperAuthManagerCredentialsCallback(std::int32_t isSuccess, void* credentials, void* error,
                                           std::intptr_t context) {
    AuthManager::Frame().Deliver<AuthManagerCredentialsDelegate>(
        context, [&](const AuthManagerCredentialsDelegate& callback, IThreadDispatcher* dispatcher) {
            auto c = Borrowed<Credentials>(credentials);
            auto e = Borrowed<Error>(error);
            if (!dispatcher) return callback(isSuccess != 0, c, e);
            dispatcher->Dispatch(
                [callback, ok = isSuccess != 0, c = OwningCopy(c), e = OwningCopy(e)] { callback(ok, c, e); });
        });
}

void WrapperGraphServiceGetPagingProfilesCallback(std::int32_t isSuccess, void* page, void* error,
                                                  std::intptr_t context) {
    GraphService::Frame().Deliver<GetPagingProfilesDelegate>(
        context, [&](const GetPagingProfilesDelegate& callback, IThreadDispatcher* dispatcher) {
            auto p = Borrowed<ProfilePagingResponse>(page);
            auto e = Borrowed<Error>(error);
            if (!dispatcher) return callback(isSuccess != 0, p, e);
            dispatcher->Dispatch(
                [callback, ok = isSuccess != 0, p = OwningCopy(p), e = OwningCopy(e)] { callback(ok, p, e); });
        });
}

void WrapperGraphServiceEventCallback(std::int32_t isSuccess, void* error, std::intptr_t context) {
    GraphService::Frame().Deliver<EventDelegate>(
        context, [&](const EventDelegate& callback, IThreadDispatcher* dispatcher) {
            auto e = Borrowed<Error>(error);
            if (!dispatcher) return callback(isSuccess != 0, e);
            dispatcher->Dispatch([callback, ok = isSuccess != 0, e = OwningCopy(e)] { callback(ok, e); });
        });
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

Error::Error(const Error& rhs) : SwigProxy(P::new_Error__SWIG_4(getCPtr(&rhs)), true) {
    SWIGPendingException::ThrowIfPending();
}
void Error::Dispose() { Release(&P::delete_Error); }
std::int32_t Error::NoError() {
    static const std::int32_t value = P::Error_NoError_get();
    return value;
}
std::int32_t Error::getCode() const { return P::Error_getCode(swigCPtr); }
std::string Error::getMessage() const { return P::Error_getMessage(swigCPtr); }

// ---- StringList ----

StringList::StringList() : SwigProxy(P::new_StringList__SWIG_0(), true) {}
void StringList::Dispose() { Release(&P::delete_StringList); }
void StringList::Add(const std::string& value) {
    P::StringList_Add(swigCPtr, value.c_str());
    SWIGPendingException::ThrowIfPending();
}
std::int32_t StringList::Count() const { return static_cast<std::int32_t>(P::StringList_size(swigCPtr)); }
std::string StringList::getitemcopy(std::int32_t index) const {
    std::string value = P::StringList_getitemcopy(swigCPtr, index);
    SWIGPendingException::ThrowIfPending();
    return value;
}

// ---- Credentials ----

Credentials::Credentials(const Credentials& rhs) : SwigProxy(P::new_Credentials__SWIG_1(getCPtr(&rhs)), true) {
    SWIGPendingException::ThrowIfPending();
}
void Credentials::Dispose() { Release(&P::delete_Credentials); }
std::string Credentials::getAccessToken() const { return P::Credentials_getAccessToken(swigCPtr); }
std::int64_t Credentials::getExpiration() const { return P::Credentials_getExpiration(swigCPtr); }

// ---- Profile, lists, paging ----

Profile::Profile() : SwigProxy(P::new_Profile__SWIG_0(), true) {}
Profile::Profile(const Profile& rhs) : SwigProxy(P::new_Profile__SWIG_1(getCPtr(&rhs)), true) {
    SWIGPendingException::ThrowIfPending();
}
void Profile::Dispose() { Release(&P::delete_Profile); }
std::string Profile::getIdentityId() const { return P::Profile_getIdentityId(swigCPtr); }
std::string Profile::getDisplayName() const { return P::Profile_getDisplayName(swigCPtr); }
std::string Profile::getPictureUrl() const { return P::Profile_getPictureUrl(swigCPtr); }

ProfileList::ProfileList() : SwigProxy(P::new_ProfileList__SWIG_0(), true) {}
void ProfileList::Add(const Profile& profile) {
    P::ProfileList_Add(swigCPtr, getCPtr(&profile));
    SWIGPendingException::ThrowIfPending();
}
ProfileList::ProfileList(const ProfileList& other) : SwigProxy(P::new_ProfileList__SWIG_1(getCPtr(&other)), true) {
    SWIGPendingException::ThrowIfPending();
}
void ProfileList::Dispose() { Release(&P::delete_ProfileList); }
std::int32_t ProfileList::Count() const { return static_cast<std::int32_t>(P::ProfileList_size(swigCPtr)); }
std::unique_ptr<Profile> ProfileList::getitem(std::int32_t index) const {
    void* handle = P::ProfileList_getitem(swigCPtr, index);
    auto item = std::make_unique<Profile>(handle, false);
    SWIGPendingException::ThrowIfPending();
    return item;
}

ProfileListEnumerator::ProfileListEnumerator(const ProfileList& collection)
    : collectionRef(collection), currentSize(collection.Count()) {}

bool ProfileListEnumerator::MoveNext() {
    const std::int32_t size = collectionRef.Count();
    const bool moveOkay = currentIndex >= -1 && currentIndex + 1 < size && size == currentSize;
    if (moveOkay) {
        ++currentIndex;
        currentObject = collectionRef.getitem(currentIndex);
    } else {
        currentObject.reset();
        // Past the end of an unchanged list: finished, not modified.
        if (size == currentSize && currentIndex + 1 >= size) currentIndex = currentSize;
    }
    return moveOkay;
}

const Profile& ProfileListEnumerator::Current() const {
    if (currentIndex == -1) throw YlemException(ExceptionKind::InvalidOperation, "Enumeration not started.");
    if (currentIndex > currentSize - 1) throw YlemException(ExceptionKind::InvalidOperation, "Enumeration finished.");
    if (!currentObject) throw YlemException(ExceptionKind::InvalidOperation, "Collection modified.");
    return *currentObject;
}

void ProfileListEnumerator::Reset() {
    currentIndex = -1;
    currentObject.reset();
    if (collectionRef.Count() != currentSize) {
        throw YlemException(ExceptionKind::InvalidOperation, "Collection modified.");
    }
}

void ProfileListEnumerator::Dispose() {
    currentIndex = -1;
    currentObject.reset();
}

ProfilePagingResponse::ProfilePagingResponse(const ProfilePagingResponse& rhs)
    : SwigProxy(P::new_ProfilePagingResponse__SWIG_1(getCPtr(&rhs)), true) {
    SWIGPendingException::ThrowIfPending();
}
void ProfilePagingResponse::Dispose() { Release(&P::delete_ProfilePagingResponse); }
std::int32_t ProfilePagingResponse::offset() const { return P::ProfilePagingResponse_offset_get(swigCPtr); }
std::int32_t ProfilePagingResponse::limit() const { return P::ProfilePagingResponse_limit_get(swigCPtr); }
std::int32_t ProfilePagingResponse::count() const { return P::ProfilePagingResponse_count_get(swigCPtr); }
std::int32_t ProfilePagingResponse::total() const { return P::ProfilePagingResponse_total_get(swigCPtr); }
std::unique_ptr<ProfileList> ProfilePagingResponse::profiles() const {
    void* handle = P::ProfilePagingResponse_profiles_get(swigCPtr);
    return handle ? std::make_unique<ProfileList>(handle, false) : nullptr;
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
    const auto context = Register(Frame(), std::move(callback), MainOrNone(dispatchCallbackOnMainThread));
    P::GraphService__getGroups(swigCPtr, &WrapperGraphServiceGetPagingProfilesCallback, offset, limit, context);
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
    SWIGPendingException::ThrowIfPending();
}

// ---- Configuration and SDK ----

YlemConfiguration::YlemConfiguration(const std::string& appId, const std::string& channelId)
    : SwigProxy(P::new_YlemConfiguration__SWIG_1(appId.c_str(), channelId.c_str()), true) {
    SWIGPendingException::ThrowIfPending();
}
void YlemConfiguration::Dispose() { Release(&P::delete_YlemConfiguration); }
std::string YlemConfiguration::appId() const {
    std::string value = P::YlemConfiguration_appId_get(swigCPtr);
    SWIGPendingException::ThrowIfPending();
    return value;
}
std::string YlemConfiguration::channelId() const {
    std::string value = P::YlemConfiguration_channelId_get(swigCPtr);
    SWIGPendingException::ThrowIfPending();
    return value;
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
    SWIGPendingException::ThrowIfPending();
}
std::unique_ptr<AuthManager> YlemSDK::getAuthManager() const {
    void* handle = P::YlemSDK_getAuthManager(swigCPtr);
    return handle ? std::make_unique<AuthManager>(handle, false) : nullptr;
}
std::unique_ptr<GraphService> YlemSDK::getGraphService() const {
    void* handle = P::YlemSDK_getGraphService(swigCPtr);
    return handle ? std::make_unique<GraphService>(handle, false) : nullptr;
}

}  // namespace Ylem
