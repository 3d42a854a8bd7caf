#pragma once
// The messenger account adapter over the social-graph SDK: login and logout,
// the token check, the player's messenger friends in three caches (all, in
// the game, not in the game) fetched page by page, friend lookups for the
// friend records, the heart template messages, and the SDK's error codes as
// the game's. "Linked" is the SDK's logged-in state; the adapter keeps none.
//
// Threading: main thread only. Every answer reaches the caller on the main
// thread, in a later frame: friend pages answered on the SDK's thread are
// copied into plain records there and handed to the main thread before they
// touch a cache, ask for the next page or answer a caller.
//
// Re-entrancy: callers waiting on one query are all answered, in order; a
// `TryGet` while that list is being fetched joins the running query.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Error.h"
#include "foundation/Singleton.h"
#include "social/links/SocialFriendCache.h"

namespace Ylem {
class Error;
class YlemConfiguration;
class AuthManager;
class GraphService;
}  // namespace Ylem

namespace tavor::social {

class SocialZinnet : public Singleton<SocialZinnet> {
public:
    static constexpr const char* MESSAGE_PRESENT_ID = "message_present_{0}";
    static constexpr const char* MESSAGE_REQUEST_ID = "message_request_{0}";
    static constexpr std::int32_t ReceiveLimit = 500;

    using CodeCallback = std::function<void(ErrorCode)>;
    using FriendsCallback = std::function<void(ErrorCode, const std::vector<ZinnetFriendInfo>* list)>;

    SocialZinnet();
    ~SocialZinnet();

    // The platform language ("ja-JP", "zh-TW", ...) for the template ids.
    void SetLanguage(std::function<std::string()> language) { _language = std::move(language); }

    // Makes the configuration from the messenger app and channel ids and
    // starts the SDK; without the SDK the adapter stays unlinked.
    void Init();
    bool IsLoggedIn() const;
    std::string UserId() const;

    void Login(CodeCallback callback);
    void VerifyAccessToken(CodeCallback callback);
    void Logout(CodeCallback callback);

    void TryGetFriends(FriendsCallback callback);
    void TryGetInGameFriends(FriendsCallback callback);
    void TryGetNonGameFriends(FriendsCallback callback);

    std::optional<ZinnetFriendInfo> GetFriendInfo(const std::string& userId) const;

    void SendMessage_Request(const std::string& userId);
    void SendMessage_Present(const std::string& userId);
    void SendMessage(const std::string& userId, const std::string& templateId);

    // The template id's language code: "jp", "tw" or "en".
    static std::string LanguageCode(const std::string& language);
    // The JSON payload of a template message.
    static std::string MessagePayload(const std::string& templateId);
    static ErrorCode ConvertErrorCode(const Ylem::Error* error);
    static ErrorCode ConvertErrorCode(std::int32_t sdkCode);

    // The next page (offset, limit) after an answer, or none when complete.
    struct PageAsk {
        std::int32_t offset = 0;
        std::int32_t limit = 0;
    };
    static std::optional<PageAsk> NextPage(std::int32_t offset, std::int32_t limit, std::int32_t count,
                                           std::int32_t total);

    SocialFriendCache Cache() const;

private:
    enum class Query { Friends, InGame, NonGame };
    struct FriendList {
        bool received = false;
        bool running = false;
        std::uint64_t generation = 0;  // a logout makes answers of older queries stale
        std::vector<ZinnetFriendInfo> list;
        std::vector<FriendsCallback> waiting;
    };
    struct Page;

    FriendList& ListOf(Query query);
    void TryGet(Query query, FriendsCallback callback);
    void AskPage(Query query, std::uint64_t generation, std::int32_t offset, std::int32_t limit);
    void OnPage(Query query, std::uint64_t generation, const Page& page);
    void Finish(Query query, ErrorCode code);
    void ClearLists();
    void VerifyPhase(std::function<void(ErrorCode)> done);
    Ylem::AuthManager* Auth() const;
    Ylem::GraphService* Graph() const;

    std::function<std::string()> _language;
    std::unique_ptr<Ylem::YlemConfiguration> _config;
    std::unique_ptr<Ylem::AuthManager> _auth;
    std::unique_ptr<Ylem::GraphService> _graph;
    FriendList _friends, _inGame, _nonGame;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor::social
