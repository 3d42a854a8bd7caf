// Feeds arbitrary bytes to the master-data cache reader and the store behind
// it. The first byte picks what the rest is:
//   even: a whole cache file (length field and ciphertext);
//   odd:  the plain payload, which the target encrypts and frames first, so
//         the decoder and the merge see arbitrary bytes too (random
//         ciphertext almost never decrypts).
// What must hold for any input:
// - nothing crashes, throws, reads out of bounds or allocates without bound;
// - a failure names the length or payload field, with text and an offset
//   inside the file;
// - a cache that reads merges into a store whose row order holds every key
//   of every table exactly once, its stage maps are read without fault, and
//   its data written and read back is the same message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "QuietProtobufLog.h"
#include "app/master/GlobalMaster.h"
#include "app/master/StageMapReading.h"
#include "foundation/prefs/Aes.h"
#include "proto/messages/MessageConventions.h"

namespace {

using tavor::GlobalMaster;
using tavor::MasterTable;

constexpr const char* kKeyText = "0242AC110002";

void Require(bool condition) {
    if (!condition) std::abort();
}

std::vector<std::uint8_t> Frame(std::span<const std::uint8_t> plain) {
    const auto cipher = tavor::Security::Aes::Encrypt(plain, kKeyText);
    Require(cipher.ok());
    const auto n = static_cast<std::uint32_t>(cipher.bytes.size());
    std::vector<std::uint8_t> image = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                       static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
    image.insert(image.end(), cipher.bytes.begin(), cipher.bytes.end());
    return image;
}

template <MasterTable T>
void CheckOrder(const GlobalMaster& master) {
    const auto& keys = master.Tables().KeyOrder<T>();
    const auto& map = tavor::MasterTableTraits<T>::Get(master.MasterData());
    Require(keys.size() == map.size());
    for (const auto& key : keys) Require(map.contains(key));
}

template <std::size_t... I>
void CheckEveryOrder(const GlobalMaster& master, std::index_sequence<I...>) {
    (CheckOrder<tavor::kMasterTableMergeOrder[I]>(master), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavor::fuzz::SilenceProtobufLog();
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::vector<std::uint8_t> image =
        (data[0] & 1) != 0 ? Frame(rest) : std::vector<std::uint8_t>(rest.begin(), rest.end());

    auto read = GlobalMaster::ReadCacheImage(image, kKeyText);
    if (!read) {
        const auto& error = read.Error();
        Require(error.field == "length" || error.field == "payload");
        Require(!error.text.empty());
        Require(error.offset.has_value() && *error.offset <= image.size());
        return 0;
    }

    GlobalMaster master("/nonexistent/tavor-master-cache-fuzz", [] { return std::nullopt; });
    master.SetReportSink([](auto, const std::string& message) { Require(!message.empty()); });
    tavor::InstallStageMapReader(master);
    master.SaveMaster(std::move(*read));
    CheckEveryOrder(master, std::make_index_sequence<tavor::kMasterTableMergeOrder.size()>());
    Require(master.MapInfoFromMasterData().size() <= master.MasterData().mapbasedata().size());
    Require(master.GetGameMasterUnixTime().size() == 18);

    const auto again = GlobalMaster::ReadCacheImage(Frame(tavor::EncodeMessage(master.MasterData())), kKeyText);
    Require(again.HasValue());
    Require(tavor::MessageEquals(again->message, master.MasterData()));
    return 0;
}
