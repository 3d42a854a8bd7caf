#pragma once
// The proxies of the social-graph SDK's native objects: the SDK singleton
// and its configuration, the account service with its credentials, the
// social graph with its paging answers, and the error record (the profile,
// list and map proxies are in YlemContainers.h). Each holds a handle and whether it owns the native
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

#include "sdk/ylem/YlemContainers.h"
#include "sdk/ylem/YlemErrorCodes.h"
#include "sdk/ylem/YlemFrame.h"

namespace Ylem {

enum class LogLevel : std::int32_t { Off = 0, Fatal = 1, Error = 2, Warn = 3, Info = 4, Debug = 5, Trace = 6 };

// The SDK's error record: a code of the tables in YlemErrorCodes.h (or
// `NoError`), a name, a message, whether the call may be retried, and for a
// failed HTTP call its status and headers.
class Error final : public SwigProxy {
public:
    Error();
    Error(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    Error(std::int32_t errCode, bool isRetryable);
    Error(std::int32_t errCode, const std::string& errName, const std::string& errMsg, bool isRetryable);
    Error(std::int32_t errCode, const std::string& errName, const std::string& errMsg);
    // An owning native copy.
    explicit Error(const Error& rhs);
    ~Error() { Dispose(); }
    void Dispose();

    // The native side's code for "no error", read at the first use.
    static std::int32_t NoError();
    std::int32_t getCode() const;
    void setCode(std::int32_t value);
    std::string getName() const;
    void setName(const std::string& value);
    std::string getMessage() const;
    void setMessage(const std::string& value);
    bool hasError() const;
    bool shouldRetry() const;
    void setRetryable(bool value);
    // A borrowed proxy of the map inside (its handle null when there is none).
    std::unique_ptr<StringStringMap> getResponseHeaders() const;
    void setResponseHeaders(const StringStringMap* headers);
    bool responseHeaderExists(const std::string& headerName) const;
    HttpResponseCode getResponseCode() const;
    void setResponseCode(HttpResponseCode value);
};

class Credentials final : public SwigProxy {
public:
    Credentials();
    Credentials(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    explicit Credentials(const Credentials& rhs);
    ~Credentials() { Dispose(); }
    void Dispose();

    std::string getAccessToken() const;
    void setAccessToken(const std::string& value);
    // Sets and gives a borrowed proxy of this record.
    std::unique_ptr<Credentials> withAccessToken(const std::string& value);
    std::int64_t getExpiration() const;
    void setExpiration(std::int64_t value);
    std::unique_ptr<Credentials> withExpiration(std::int64_t value);
    // An owning copy of the list.
    std::unique_ptr<StringList> getPermissions() const;
    void setPermissions(const StringList* value);
    std::unique_ptr<Credentials> withPermissions(const StringList* value);
    // The native equality of the two records.
    bool Equals(const Credentials* rhs) const;
    bool OpNotEqual(const Credentials* rhs) const;
};

// A page of a profile query: the items at `offset` of `total`.
class ProfilePagingResponse final : public SwigProxy {
public:
    ProfilePagingResponse();
    ProfilePagingResponse(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    // An owning native copy, its list included.
    explicit ProfilePagingResponse(const ProfilePagingResponse& rhs);
    ~ProfilePagingResponse() { Dispose(); }
    void Dispose();

    std::int32_t offset() const;
    std::int32_t limit() const;
    std::int32_t count() const;
    std::int32_t total() const;
    void offset(std::int32_t value);
    void limit(std::int32_t value);
    void count(std::int32_t value);
    void total(std::int32_t value);
    // A borrowed proxy of the list inside, or none.
    std::unique_ptr<ProfileList> profiles() const;
    void profiles(const ProfileList* value);
};

// A page of identity ids.
class IdentityIdPagingResponse final : public SwigProxy {
public:
    IdentityIdPagingResponse();
    IdentityIdPagingResponse(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    explicit IdentityIdPagingResponse(const IdentityIdPagingResponse& rhs);
    ~IdentityIdPagingResponse() { Dispose(); }
    void Dispose();

    std::int32_t offset() const;
    std::int32_t limit() const;
    std::int32_t count() const;
    std::int32_t total() const;
    void offset(std::int32_t value);
    void limit(std::int32_t value);
    void count(std::int32_t value);
    void total(std::int32_t value);
    std::unique_ptr<StringList> identityIds() const;
    void identityIds(const StringList* value);
};

// Callback arguments: null for an absent object.
using AuthManagerLoginDelegate = std::function<void(bool isSuccess, const std::string& identityId,
                                                    std::shared_ptr<Credentials> credentials,
                                                    std::shared_ptr<Error> error)>;
using AuthManagerDelegate = std::function<void(bool isSuccess, std::shared_ptr<Error> error)>;
using AuthManagerCredentialsDelegate =
    std::function<void(bool isSuccess, std::shared_ptr<Credentials> credentials, std::shared_ptr<Error> error)>;
using GetProfileDelegate =
    std::function<void(bool isSuccess, std::shared_ptr<Profile> profile, std::shared_ptr<Error> error)>;
using GetProfilesDelegate =
    std::function<void(bool isSuccess, std::shared_ptr<ProfileList> profiles, std::shared_ptr<Error> error)>;
using GetPagingIdentityIdsDelegate =
    std::function<void(bool isSuccess, std::shared_ptr<IdentityIdPagingResponse> pagingIdentityIdsResponse,
                       std::shared_ptr<Error> error)>;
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
    // Raises what the native side records during the call.
    void login(const StringList* permissions, AuthManagerLoginDelegate callback,
               bool dispatchCallbackOnMainThread = true);
    void login(const StringList* permissions, AuthManagerLoginDelegate callback,
               std::shared_ptr<IThreadDispatcher> dispatcher);
    // A missing token passes a null string.
    void login(const char* zinnetToken, const char* zinnetRefreshToken, AuthManagerLoginDelegate callback,
               bool dispatchCallbackOnMainThread = true);
    void login(const char* zinnetToken, const char* zinnetRefreshToken, AuthManagerLoginDelegate callback,
               std::shared_ptr<IThreadDispatcher> dispatcher);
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

    // The logged-in account's profile.
    void getProfile(GetProfileDelegate callback, bool dispatchCallbackOnMainThread = true);
    void getProfile(GetProfileDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher);
    // The profiles of the ids; these raise what the native side records.
    void getProfiles(const StringList* identityIdList, GetProfilesDelegate callback,
                     bool dispatchCallbackOnMainThread = true);
    void getProfiles(const StringList* identityIdList, GetProfilesDelegate callback,
                     std::shared_ptr<IThreadDispatcher> dispatcher);
    void getGameFriends(const StringList* identityIdList, GetProfilesDelegate callback,
                        bool dispatchCallbackOnMainThread = true);
    void getGameFriends(const StringList* identityIdList, GetProfilesDelegate callback,
                        std::shared_ptr<IThreadDispatcher> dispatcher);
    void getGameFriendIdentityIds(GetPagingIdentityIdsDelegate callback, bool dispatchCallbackOnMainThread = true,
                                  std::int32_t offset = GRAPH_OFFSET_MIN, std::int32_t limit = GRAPH_LIMIT);
    void getGameFriendIdentityIds(GetPagingIdentityIdsDelegate callback,
                                  std::shared_ptr<IThreadDispatcher> dispatcher,
                                  std::int32_t offset = GRAPH_OFFSET_MIN, std::int32_t limit = GRAPH_LIMIT);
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
    void getGroups(GetPagingProfilesDelegate callback, std::shared_ptr<IThreadDispatcher> dispatcher,
                   std::int32_t offset = GRAPH_OFFSET_MIN, std::int32_t limit = GRAPH_LIMIT);
    void sendMessage(const std::string& payload, const StringList* receivers, EventDelegate callback,
                     bool dispatchCallbackOnMainThread = true);
    void sendMessage(const std::string& payload, const StringList* receivers, EventDelegate callback,
                     std::shared_ptr<IThreadDispatcher> dispatcher);
    void deliverMissionSticker(const std::string& packageId, const std::string& receiver, EventDelegate callback,
                               bool dispatchCallbackOnMainThread = true);
    void deliverMissionSticker(const std::string& packageId, const std::string& receiver, EventDelegate callback,
                               std::shared_ptr<IThreadDispatcher> dispatcher);

    static CallbackFrame& Frame();
};

class YlemConfiguration final : public SwigProxy {
public:
    YlemConfiguration(const std::string& appId, const std::string& channelId, LogLevel logLevel);
    YlemConfiguration(const std::string& appId, const std::string& channelId);
    YlemConfiguration(void* cPtr, bool cMemoryOwn) : SwigProxy(cPtr, cMemoryOwn) {}
    ~YlemConfiguration() { Dispose(); }
    void Dispose();

    // The string fields raise what the native side records, read or written.
    std::string appId() const;
    void appId(const std::string& value);
    std::string channelId() const;
    void channelId(const std::string& value);
    std::string region() const;
    void region(const std::string& value);
    LogLevel logLevel() const;
    void logLevel(LogLevel value);
    std::uint32_t maxConnections() const;
    void maxConnections(std::uint32_t value);
    std::int32_t requestTimeoutMs() const;
    void requestTimeoutMs(std::int32_t value);
    std::int32_t connectTimeoutMs() const;
    void connectTimeoutMs(std::int32_t value);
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
    void shutdown();
    std::unique_ptr<AuthManager> getAuthManager() const;
    std::unique_ptr<GraphService> getGraphService() const;
};

}  // namespace Ylem
