#pragma once
// The control side of the social-graph SDK's native stand-in (a shared
// library built here, loaded by the binding by name like the phone's
// library). It answers the account and social-graph requests from a
// scriptable account and friend list on a thread of its own, and keeps the
// records (configuration, credentials, profiles, lists, string maps, paging
// answers, errors) as the native library does. The two requests the game
// never makes, `GraphService__getGroups` and `AuthManager__revokeToken`, are
// not there, so the binding's lookup of them fails.
//
// Answers run on the stand-in's thread in the order asked, as soon as they
// are queued; a request made from inside an answer is queued behind it.
// `YlemStandIn_RunPending` waits until the queue is empty (bounded; false
// when it is not empty in time).
//
// Control calls: any thread but the stand-in's own (except those marked).
#include <cstdint>

extern "C" {

// Forgets the account, the friends, the scripted failures and the requests.
void YlemStandIn_Reset();
// No SDK instance (getInstance answers null) until set back.
void YlemStandIn_SetNoInstance(int32_t none);
// The account a login signs in to.
void YlemStandIn_SetAccount(const char* identityId, const char* accessToken);
// Friends who play the game ("g<n>") and who do not ("n<n>").
void YlemStandIn_SetFriends(int32_t gameFriends, int32_t nonGameFriends);
// The next request of `operation` ("login" (all three forms), "logout",
// "refreshToken", "verifyToken", "getProfile", "getProfiles",
// "getGameFriendsById", "getFriends", "getGameFriends", "getNonGameFriends",
// "getGameFriendIdentityIds", "sendMessage", "deliverMissionSticker") fails
// with the SDK code. Unscripted, a login with an empty token fails with
// -4100, `getProfile` while logged out with -3857, and `getProfiles` or a
// sticker that finds no known friend with -1041.
void YlemStandIn_FailNext(const char* operation, int32_t code);
// The next page answer of a friend query reports these figures instead of
// the true ones (its profiles are the true page's first `count`).
void YlemStandIn_ScriptNextPage(int32_t offset, int32_t limit, int32_t count, int32_t total);
// Each answer is delivered twice to the binding.
void YlemStandIn_SetDeliverTwice(int32_t twice);
int32_t YlemStandIn_RunPending();
// Requests as "operation offset limit", "operation payload receiver",
// "getProfiles id...", "login permissions p..." or "login tokens" (the
// tokens themselves are not kept).
int32_t YlemStandIn_RequestCount();
// Copy of request i into buf (size bytes, always terminated).
void YlemStandIn_Request(int32_t i, char* buf, int32_t size);
// Native records alive (configurations, credentials, profiles, lists,
// paging answers, errors) that the binding made or owns.
int32_t YlemStandIn_LiveObjects();
// Raises a native failure of `kind` (1..14) through the registered error
// callbacks, on the calling thread, as a failing entry point would.
void YlemStandIn_RaiseFailure(int32_t kind, const char* message, const char* paramName);
// The thread id hash of the stand-in's answer thread (0 before its first).
uint64_t YlemStandIn_AnswerThread();
// The context number the last request of `operation` carried, or -1.
int64_t YlemStandIn_LastContext(const char* operation);
// Whether `YlemSDK__initialize` ran (and `YlemSDK_shutdown` did not since).
int32_t YlemStandIn_IsInitialized();
}
