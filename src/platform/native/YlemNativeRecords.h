#pragma once
// The stand-in's native records and the helpers its entry points share
// (inside the stand-in library only).
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ylem_standin {

extern std::atomic<int32_t> gLive;

// Counts the records alive, so tests see what the binding leaks or frees.
struct Native {
    Native() { ++gLive; }
    Native(const Native&) { ++gLive; }
    Native& operator=(const Native&) = default;
    ~Native() { --gLive; }
};

struct StringList : Native {
    std::vector<std::string> items;
};
struct StringStringMap : Native {
    std::map<std::string, std::string> items;
};
struct Configuration : Native {
    std::string appId, channelId;
    int32_t logLevel = 2;  // Error
    uint32_t maxConnections = 4;
    int32_t requestTimeoutMs = 30000;
    int32_t connectTimeoutMs = 10000;
    std::string region = "global";
};
struct Credentials : Native {
    std::string accessToken;
    int64_t expiration = 0;
    StringList permissions;
};
struct Profile : Native {
    std::string identityId, displayName, pictureUrl;
};
struct ProfileList : Native {
    std::vector<Profile> items;
};
struct PagingResponse : Native {
    int32_t offset = 0, limit = 0, count = 0, total = 0;
    ProfileList profiles;
};
struct IdentityIdPagingResponse : Native {
    int32_t offset = 0, limit = 0, count = 0, total = 0;
    StringList identityIds;
};
struct Error : Native {
    int32_t code = 0;
    std::string name, message;
    bool retryable = false;
    int32_t responseCode = -1;  // REQUEST_NOT_MADE
    StringStringMap headers;
};

// A failure of `kind` (1..14) through the binding's registered callbacks, on
// the calling thread.
void Raise(int32_t kind, const char* message, const char* paramName = nullptr);
// A string result, allocated through the binding's string callback.
char* Result(const std::string& text);
// A record of a failed request (null for code 0).
Error* MakeError(int32_t code);

}  // namespace ylem_standin
