#pragma once
// The proxies of the social-graph SDK's native objects that the game uses:
// the SDK singleton and its configuration, the account service with its
// credentials, the social graph with its profiles, lists and paging answers,
// and the error record. Each holds a handle and whether it owns the native
// object; owning ones delete it when released or destroyed, borrowed ones
// never do (and must not outlive what they refer to).
//
// Requests register their callback in their class's callback frame (one for
// AuthManager, one for GraphService, each numbering from 0) and pass the
// context number to the native side. See YlemFrame.h for the threads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sdk/ylem/YlemFrame.h"

namespace Ylem {

enum class LogLevel : std::int32_t { Off = 0, Fatal = 1, Error = 2, Warn = 3, Info = 4, Debug = 5, Trace = 6 };

// The codes of the account service the game reads.
enum class IdentityError : std::int32_t {
    AuthInvalidRequestParameterError = -512,
    AuthServerInternalError = -515,
    AuthenticationProviderAccessTokenExpiredError = -528,
    AuthenticationProviderInvalidAccessTokenError = -529,
    AuthenticationAccessTokenExpiredError = -531,
    AuthenticationProviderChangeFailedError = -532,
    AuthenticationProviderTokenNotRefreshable = -533,
    AuthorizationAccessTokenPurgedError = -544,
    AuthorizationInvalidAccessTokenError = -545,
    AuthorizationAccessTokenExpiredError = -546,
    UnknownError = -4080,
};

class Error final : public SwigProxy {
public:
    Error(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    // An owning native copy.
    explicit Error(const Error& rhs);
    ~Error() { Dispose(); }
    void Dispose();

    // The native side's code for "no error".
    static std::int32_t NoError();
    std::int32_t getCode() const;
    std::string getMessage() const;
};

class StringList final : public SwigProxy {
public:
    StringList();
    StringList(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    ~StringList() { Dispose(); }
    void Dispose();

    void Add(const std::string& value);
    std::int32_t Count() const;
    std::string getitemcopy(std::int32_t index) const;
};

class Credentials final : public SwigProxy {
public:
    Credentials(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    explicit Credentials(const Credentials& rhs);
    ~Credentials() { Dispose(); }
    void Dispose();

    std::string getAccessToken() const;
    std::int64_t getExpiration() const;
};

class Profile final : public SwigProxy {
public:
    Profile();
    Profile(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    explicit Profile(const Profile& rhs);
    ~Profile() { Dispose(); }
    void Dispose();

    std::string getIdentityId() const;
    std::string getDisplayName() const;
    std::string getPictureUrl() const;
};

class ProfileList final : public SwigProxy {
public:
    ProfileList();
    ProfileList(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    explicit ProfileList(const ProfileList& other);
    ~ProfileList() { Dispose(); }
    void Dispose();

    std::int32_t Count() const;
    void Add(const Profile& profile);
    // A borrowed proxy of the element.
    std::unique_ptr<Profile> getitem(std::int32_t index) const;
};

// Steps through a list; the list must outlive it. A list whose size changes
// ends the enumeration: the next step answers false.
class ProfileListEnumerator {
public:
    explicit ProfileListEnumerator(const ProfileList& collection);

    bool MoveNext();
    // Throws an invalid-operation error before the first step ("Enumeration
    // not started."), after the last ("Enumeration finished.") and once the
    // list changed ("Collection modified.").
    const Profile& Current() const;
    // Throws "Collection modified." when the size changed since the start.
    void Reset();
    void Dispose();

private:
    const ProfileList& collectionRef;
    std::int32_t currentIndex = -1;
    std::unique_ptr<Profile> currentObject;
    std::int32_t currentSize = 0;
};

class ProfilePagingResponse final : public SwigProxy {
public:
    ProfilePagingResponse(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    // An owning native copy, its list included.
    explicit ProfilePagingResponse(const ProfilePagingResponse& rhs);
    ~ProfilePagingResponse() { Dispose(); }
    void Dispose();

    std::int32_t offset() const;
    std::int32_t limit() const;
    std::int32_t count() const;
    std::int32_t total() const;
    // A borrowed proxy of the list inside, or none.
    std::unique_ptr<ProfileList> profiles() const;
};

// Callback arguments: null for an absent object.
using AuthManagerLoginDelegate = std::function<void(bool isSuccess, const std::string& identityId,
                                                    std::shared_ptr<Credentials> credentials,
                                                    std::shared_ptr<Error> error)>;
using AuthManagerDelegate = std::function<void(bool isSuccess, std::shared_ptr<Error> error)>;
using AuthManagerCredentialsDelegate =
    std::function<void(bool isSuccess, std::shared_ptr<Credentials> credentials, std::shared_ptr<Error> error)>;
using GetPagingProfilesDelegate = std::function<void(
    bool isSuccess, std::shared_ptr<ProfilePagingResponse> pagingProfileResponse, std::shared_ptr<Error> error)>;
using EventDelegate = std::function<void(bool isSuccess, std::shared_ptr<Error> error)>;

class AuthManager final : public SwigProxy {
public:
    AuthManager(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    ~AuthManager();
    // Drops the handle; an owning proxy (the binding makes none) cannot
    // release the native service and throws an access error.
    void Dispose();

    bool isLoggedIn() const;
    std::string getIdentityId() const;
    // Always a new owning proxy; its handle is null without credentials.
    std::unique_ptr<Credentials> getCredentials() const;

    void login(AuthManagerLoginDelegate callback, bool dispatchCallbackOnMainThread = true);
    void login(AuthManagerLoginDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher);
    void logout(AuthManagerDelegate callback, bool dispatchCallbackOnMainThread = true);
    void logout(AuthManagerDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher);
    void refreshToken(AuthManagerCredentialsDelegate callback, bool dispatchCallbackOnMainThread = true);
    void refreshToken(AuthManagerCredentialsDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher);
    void verifyToken(AuthManagerCredentialsDelegate callback, bool dispatchCallbackOnMainThread = true);
    void verifyToken(AuthManagerCredentialsDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher);
    void revokeToken(AuthManagerDelegate callback, bool dispatchCallbackOnMainThread = true);
    void revokeToken(AuthManagerDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher);

    static CallbackFrame& Frame();
};

class GraphService final : public SwigProxy {
public:
    static constexpr std::int32_t GRAPH_OFFSET_MIN = 0;
    static constexpr std::int32_t GRAPH_LIMIT = 500;

    GraphService(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    ~GraphService();
    void Dispose();

    void getFriends(GetPagingProfilesDelegate callback, bool dispatchCallbackOnMainThread = true,
                    std::int32_t offset = GRAPH_OFFSET_MIN, std::int32_t limit = GRAPH_LIMIT);
    void getFriends(GetPagingProfilesDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher,
                    std::int32_t offset = GRAPH_OFFSET_MIN, std::int32_t limit = GRAPH_LIMIT);
    void getGameFriends(GetPagingProfilesDelegate callback, bool dispatchCallbackOnMainThread = true,
                        std::int32_t offset = GRAPH_OFFSET_MIN, std::int32_t limit = GRAPH_LIMIT);
    void getGameFriends(GetPagingProfilesDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher,
                        std::int32_t offset = GRAPH_OFFSET_MIN, std::int32_t limit = GRAPH_LIMIT);
    void getNonGameFriends(GetPagingProfilesDelegate callback, bool dispatchCallbackOnMainThread = true,
                           std::int32_t offset = GRAPH_OFFSET_MIN, std::int32_t limit = GRAPH_LIMIT);
    void getNonGameFriends(GetPagingProfilesDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher,
                           std::int32_t offset = GRAPH_OFFSET_MIN, std::int32_t limit = GRAPH_LIMIT);
    void getGroups(GetPagingProfilesDelegate callback, bool dispatchCallbackOnMainThread = true,
                   std::int32_t offset = GRAPH_OFFSET_MIN, std::int32_t limit = GRAPH_LIMIT);
    void sendMessage(const std::string& payload, const StringList* receivers, EventDelegate callback,
                     bool dispatchCallbackOnMainThread = true);
    void sendMessage(const std::string& payload, const StringList* receivers, EventDelegate callback,
                     std::shared_ptr<IThreadDispatcher> dispatcher);

    static CallbackFrame& Frame();
};

class YlemConfiguration final : public SwigProxy {
public:
    YlemConfiguration(const std::string& appId, const std::string& channelId);
    YlemConfiguration(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    ~YlemConfiguration() { Dispose(); }
    void Dispose();

    std::string appId() const;
    std::string channelId() const;
};

class YlemSDK final : public SwigProxy {
public:
    YlemSDK(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    ~YlemSDK();
    void Dispose();

    // A new borrowed proxy on every call, or none.
    static std::unique_ptr<YlemSDK> getInstance();
    static std::string getVersionString();
    void initialize(const YlemConfiguration* configuration);
    std::unique_ptr<AuthManager> getAuthManager() const;
    std::unique_ptr<GraphService> getGraphService() const;
};

}  // namespace Ylem
