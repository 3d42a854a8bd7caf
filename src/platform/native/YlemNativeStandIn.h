#pragma once
// The control side of the social-graph SDK's native stand-in (a shared
// library built here, loaded by the binding by name like the phone's
// library). It answers the game's entry points from a scriptable account
// and friend list on a thread of its own; entry points the game does not use
// are not there, so the binding's lookup of them fails.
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
// The next request of `operation` ("login", "logout", "refreshToken",
// "verifyToken", "getFriends", "getGameFriends", "getNonGameFriends",
// "sendMessage") fails with the SDK code.
void YlemStandIn_FailNext(const char* operation, int32_t code);
// The next page answer of a friend query reports these figures instead of
// the true ones (its profiles are the true page's first `count`).
void YlemStandIn_ScriptNextPage(int32_t offset, int32_t limit, int32_t count, int32_t total);
// Each answer is delivered twice to the binding.
void YlemStandIn_SetDeliverTwice(int32_t twice);
int32_t YlemStandIn_RunPending();
// Requests as "operation offset limit" or "operation payload receiver".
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
}
