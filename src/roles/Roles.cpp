/*
 * Holds the do-nothing forms of many roles, the bodies of several recording forms, and three
 * working pieces: the sound key builder, the flag over a property, and the player data read from
 * the store. Each `No...` function returns a static built at its first call and shared by all
 * callers, and no call changes what another caller gets back. The recording forms write down what
 * was asked, as text lines or entries, and where a callback is involved they keep it until the
 * test answers.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <utility>

#include "app/player/GlobalMyInfo.h"
#include "roles/Account.h"
#include "roles/Analytics.h"
#include "roles/Boxes.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "roles/PlayerData.h"
#include "roles/Scenes.h"
#include "roles/ShopDoor.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"

namespace tavor {

namespace {

class SilentSounds final : public Sounds {
public:
    void Play(std::string_view, SOUND_DATA_TYPE, SOUND_PLAY_TYPE) override {}
    void Stop(SOUND_DATA_TYPE) override {}
    bool IsPlaying(std::string_view) const override { return false; }
};

class NoReports final : public Analytics {
public:
    void Flush() override {}
    void TrackProperty(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const std::string&) override {}
    void TrackDiamonds(std::int32_t, const std::string&) override {}
    void TrackItem(std::int32_t, std::int32_t, std::int32_t) override {}
    void TrackStageItem(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void TrackFunnelStep(std::int32_t) override {}
    void TrackAchievement(std::int32_t, const std::string&, std::int32_t) override {}
    void TrackInGameEvent(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
};

// An empty detail adds nothing, not even the space: reason 5 gives "diamonds 5" without a detail
// and "diamonds 5 gift" with the detail "gift".
std::string WithDetail(std::string line, const std::string& detail) {
    if (!detail.empty()) line += ' ' + detail;
    return line;
}

class UnsetClock final : public Clock {
public:
    std::optional<ServerTime> ServerNow() const override { return std::nullopt; }
    double UnscaledSeconds() const override { return 0.0; }
    std::chrono::seconds LocalUtcOffset() const override { return std::chrono::seconds(0); }
};

class AbsentIndicator final : public BusyIndicator {
public:
    void Show(INDICATOR_TYPE) override {}
    void Hide() override {}
    bool IsShown() const override { return false; }
};

class OfflineConnection final : public Connection {
public:
    bool IsConnected() const override { return false; }
    bool IsConnectedAndLoggedIn() const override { return false; }
    bool PassServiceGate() override { return false; }
    FlagSink& Relogin() override { return _flag; }

private:
    // Must stay declared before `_flag`, which holds a reference to it: members are built in this
    // order and destroyed in reverse, so the property is there for the flag's whole life. Nothing
    // here sets it, so the flag stays false.
    engine::ReactiveProperty<bool> _never{false};
    PropertyFlag _flag{_never};
};

class NowhereScenes final : public Scenes {
public:
    void GoToScene(SCENE_TYPE) override {}
    SCENE_TYPE CurrentScene() const override { return SCENE_TYPE::NONE; }
    void RestartGame() override {}
};

class NobodyPlaying final : public PlayerData {
public:
    std::int64_t UserNo() const override { return 0; }
    std::string Nickname() const override { return {}; }
    std::string Thumbnail() const override { return {}; }
    std::int32_t Coins() const override { return 0; }
    std::int32_t Diamonds() const override { return 0; }
    void SetLocation(proto::UserLocationCode) override {}
    void RestorePrevLocation() override {}
};

class LabelsAsTheyStand final : public Texts {
public:
    using Texts::RichText;
    std::string Text(MS_FILE_TYPE, std::string_view label) const override { return std::string(label); }
    std::string RichText(std::string_view, std::string_view label, int) const override { return std::string(label); }
};

// Joins the parts with a dot, "shop" and "title" giving "shop.title"; an empty part still leaves
// the dot. `ComposedSoundKey` uses it for long keys, so its form must match the one `Compose`
// writes by hand.
std::string LabelKey(std::string_view file, std::string_view label) {
    std::string key(file);
    key += '.';
    key += label;
    return key;
}

}  // namespace

ComposedSoundKey::ComposedSoundKey(std::string_view group, std::string_view member) { Compose(group, member); }

void ComposedSoundKey::Compose(std::string_view group, std::string_view member) {
    // The 1 is the dot: a group of 5 and a member of 3 need 9 characters. No terminating zero is
    // counted or written, so the buffer has to be read together with `_size`.
    const std::size_t size = group.size() + 1 + member.size();
    if (size > _buffer.size()) {
        // A key that exactly fills the buffer still goes there; one character more sends it to
        // `_long`, and the buffer and `_size` are left as they were.
        _long = LabelKey(group, member);
        return;
    }
    char* out = std::copy(group.begin(), group.end(), _buffer.data());
    *out++ = '.';
    std::copy(member.begin(), member.end(), out);
    _size = size;
}

void ComposedSoundKey::Compose(std::string_view group, long long number) {
    // A 64-bit number takes at most 20 characters, 19 digits and a sign, so 24 are enough.
    std::array<char, 24> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    // `std::to_chars` writes no terminator, so the length comes from the end pointer: -12 gives 3
    // characters. On an error the member would be empty and the key would end in its dot.
    Compose(group, std::string_view(digits.data(), ec == std::errc() ? static_cast<std::size_t>(end - digits.data()) : 0));
}

// The temporary key lives until this statement ends, which covers the whole inner call. Whatever
// needs the key after that has to copy it.
void Sounds::Effect(std::string_view group, std::string_view member) { Effect(ComposedSoundKey(group, member).View()); }

Sounds& NoSounds() {
    static SilentSounds silent;
    return silent;
}

bool RecordingSounds::IsPlaying(std::string_view key) const {
    // A sound counts as playing as long as `played` has an entry with its key; how long it would
    // last plays no part.
    return std::any_of(played.begin(), played.end(), [key](const Played& p) { return p.key == key; });
}

std::vector<std::string> RecordingSounds::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(played.size());
    for (const Played& p : played) keys.push_back(p.key);
    return keys;
}

Analytics& NoAnalytics() {
    static NoReports none;
    return none;
}

void RecordingAnalytics::Flush() { _out->emplace_back("flush"); }

void RecordingAnalytics::TrackProperty(std::int32_t propertyType, std::int32_t reason, std::int32_t quantity,
                                       std::int32_t balance, const std::string& detail) {
    // The numbers stand in parameter order: type 1, reason 2, quantity -3 and balance 40 with the
    // detail "x" give "property 1 2 -3 40 x". Tests that compare whole lines depend on this order.
    _out->push_back(WithDetail("property " + std::to_string(propertyType) + ' ' + std::to_string(reason) + ' ' +
                                    std::to_string(quantity) + ' ' + std::to_string(balance),
                                detail));
}

void RecordingAnalytics::TrackDiamonds(std::int32_t reason, const std::string& detail) {
    _out->push_back(WithDetail("diamonds " + std::to_string(reason), detail));
}

void RecordingAnalytics::TrackItem(std::int32_t reason, std::int32_t itemId, std::int32_t quantity) {
    _out->push_back("item " + std::to_string(reason) + ' ' + std::to_string(itemId) + ' ' + std::to_string(quantity));
}

void RecordingAnalytics::TrackStageItem(std::int32_t reason, std::int32_t itemId, std::int32_t quantity,
                                        std::int32_t world, std::int32_t chapter, std::int32_t mapType) {
    _out->push_back("stage item " + std::to_string(reason) + ' ' + std::to_string(itemId) + ' ' +
                    std::to_string(quantity) + ' ' + std::to_string(world) + ' ' + std::to_string(chapter) + ' ' +
                    std::to_string(mapType));
}

void RecordingAnalytics::TrackFunnelStep(std::int32_t step) { _out->push_back("funnel " + std::to_string(step)); }

void RecordingAnalytics::TrackAchievement(std::int32_t category, const std::string& missionName,
                                          std::int32_t result) {
    // The name is the second parameter but goes last, after the result, so spaces in it cannot
    // blur where the numbers end.
    _out->push_back("achievement " + std::to_string(category) + ' ' + std::to_string(result) + ' ' + missionName);
}

void RecordingAnalytics::TrackInGameEvent(std::int32_t category, std::int32_t result, std::int32_t eventId,
                                          std::int32_t progress) {
    _out->push_back("in-game " + std::to_string(category) + ' ' + std::to_string(result) + ' ' +
                    std::to_string(eventId) + ' ' + std::to_string(progress));
}

BusyIndicator& NoBusyIndicator() {
    static AbsentIndicator absent;
    return absent;
}

Scenes& NoScenes() {
    static NowhereScenes nowhere;
    return nowhere;
}

Clock& NoClock() {
    static UnsetClock unset;
    return unset;
}

Connection& NoConnection() {
    static OfflineConnection offline;
    return offline;
}

namespace {

class UnopenedBoxes final : public Boxes {
public:
    // Calls back inside the call itself, so a flow that waits for the box to close goes on at
    // once. `NoPopups` differs: it drops the callback and reports false instead. A caller must
    // therefore be ready for `onClosed` to run before this returns.
    void OpenErrorBox(const Error&, Closed onClosed) override {
        if (onClosed) onClosed(POPUP_RESULT_ID::NONE);
    }
    void OpenMessageBox(const PopupMsgBox::Args&, Closed onClosed) override {
        if (onClosed) onClosed(POPUP_RESULT_ID::NONE);
    }
};

}  // namespace

Boxes& NoBoxes() {
    static UnopenedBoxes unopened;
    return unopened;
}

void RecordingBoxes::OpenErrorBox(const Error& error, Closed onClosed) {
    if (_log) _log->push_back("error " + std::to_string(error.Code()));
    // The error field is filled only for error boxes; message boxes leave it empty, and
    // `ErrorCodes` tells the two apart by it.
    opened.push_back(Box{error, {}, std::move(onClosed), true});
}

void RecordingBoxes::OpenMessageBox(const PopupMsgBox::Args& box, Closed onClosed) {
    // A box without a message is logged as "message " with nothing after the space.
    if (_log) _log->push_back("message " + box.Message.value_or(std::string()));
    opened.push_back(Box{std::nullopt, box, std::move(onClosed), true});
}

bool RecordingBoxes::Answer(std::size_t index, POPUP_RESULT_ID result) {
    if (index >= opened.size() || !opened[index].open) return false;
    // Marked closed before the callback runs, so an `AnswerLast` made from inside the callback
    // reaches another open box and not this one again.
    opened[index].open = false;
    // The callback may open the next box.
    Closed onClosed = std::move(opened[index].onClosed);
    if (onClosed) onClosed(result);
    return true;
}

bool RecordingBoxes::AnswerLast(POPUP_RESULT_ID result) {
    // Finds the latest box still open, which need not be the last entry: with boxes 0, 1 and 2
    // opened and 2 answered, it answers 1.
    for (std::size_t i = opened.size(); i > 0; --i) {
        if (opened[i - 1].open) return Answer(i - 1, result);
    }
    return false;
}

std::vector<int> RecordingBoxes::ErrorCodes() const {
    std::vector<int> codes;
    for (const Box& box : opened) {
        // Answered boxes stay in `opened`, so their codes are listed too, in the order of opening.
        if (box.error) codes.push_back(box.error->Code());
    }
    return codes;
}

std::size_t RecordingBoxes::OpenCount() const {
    return static_cast<std::size_t>(std::count_if(opened.begin(), opened.end(), [](const Box& b) { return b.open; }));
}

PlayerData& NoPlayerData() {
    static NobodyPlaying nobody;
    return nobody;
}

std::int64_t StorePlayerData::UserNo() const {
    // The pointer is used within this call and not kept, since the next lookup may give another
    // store or none. The fallback has to equal what `NoPlayerData` answers; the getters below
    // follow the same pattern.
    const GlobalMyInfo* me = Store();
    return me ? me->UserNo() : 0;
}

std::string StorePlayerData::Nickname() const {
    const GlobalMyInfo* me = Store();
    return me ? me->nickname.Value() : std::string();
}

std::string StorePlayerData::Thumbnail() const {
    const GlobalMyInfo* me = Store();
    return me ? me->thumbnail.Value() : std::string();
}

std::int32_t StorePlayerData::Coins() const {
    const GlobalMyInfo* me = Store();
    return me ? me->coins.Value() : 0;
}

std::int32_t StorePlayerData::Diamonds() const {
    const GlobalMyInfo* me = Store();
    return me ? me->diamonds.Value() : 0;
}

void StorePlayerData::SetLocation(proto::UserLocationCode location) {
    // Without a store the location is dropped, not held for later, so a call made too early has to
    // be made again once the store is there.
    if (GlobalMyInfo* me = Store()) me->Location().SetValue(location);
}

void StorePlayerData::RestorePrevLocation() {
    if (GlobalMyInfo* me = Store()) me->PrevLocation();
}

engine::Subscription PropertyFlag::Subscribe(std::function<void(bool)> onValue) {
    // The wrapper turns the property's `const bool&` into the plain `bool` subscribers take. It
    // captures the callback alone and not this flag, so the subscription does not depend on the
    // `PropertyFlag` staying alive. `onValue` must be callable, as it is invoked without a check.
    return _property.Subscribe([onValue = std::move(onValue)](const bool& on) { onValue(on); });
}

engine::Subscription PropertyFlag::SubscribeChanges(std::function<void(bool)> onChange) {
    // The current value is not delivered, so a subscriber that must act on a flag already true has
    // to read `Value()` as well.
    return _property.SubscribeChanges([onChange = std::move(onChange)](const bool& on) { onChange(on); });
}

Texts& NoTexts() {
    static LabelsAsTheyStand labels;
    return labels;
}

std::string RecordingTexts::Text(MS_FILE_TYPE file, std::string_view label) const {
    // Goes through `RichText` so that both kinds of question share one table and one record; the 0
    // is an argument that `RichText` ignores here.
    return RichText(MsFileTypeName(file), label, 0);
}

std::string RecordingTexts::RichText(std::string_view fileName, std::string_view label, int) const {
    std::string key = LabelKey(fileName, label);
    // Recorded before the lookup, so `asked` also lists the labels missing from the table. Such a
    // label comes back as its whole key, "file.label", where `NoTexts` gives the label alone.
    asked.push_back(key);
    auto it = table.find(key);
    return it != table.end() ? it->second : key;
}

namespace {

class NobodySignedIn final : public Account {
public:
    bool IsSnsLoggedIn(SnsType) const override { return false; }
    std::optional<SnsType> MainSns() const override { return std::nullopt; }
    bool IsHalvernLinked() const override { return false; }
    bool IsLegalRequestUser() const override { return false; }
    EulaRegionType EulaRegion() const override { return EulaRegionType::General; }
    std::string AppVersion() const override { return {}; }
    std::string Language() const override { return {}; }
    void SignalUpdateLinkSns() override {}
};

}  // namespace

Account& NoAccount() {
    static NobodySignedIn nobody;
    return nobody;
}

namespace {

class ClosedShop final : public ShopDoor {
public:
    bool OpenFromBar(ShopType) override { return false; }
    // This form has no return value to refuse with, so it reports NONE through the callback before
    // returning, and a caller waiting for the shop to close is not left waiting. `OpenFromBar`
    // takes no callback and answers false instead.
    void Open(ShopType, Closed onClosed) override {
        if (onClosed) onClosed(POPUP_RESULT_ID::NONE);
    }
};

}  // namespace

ShopDoor& NoShopDoor() {
    static ClosedShop closed;
    return closed;
}

}  // namespace tavor
