// Writes the seed corpus of the master-data cache fuzzer: one file per case,
// a mode byte (even: a cache file follows; odd: a plain payload follows,
// which the fuzzer encrypts) and the case's bytes.
//   MakeMasterCacheCorpus <output folder>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "GameBase.pb.h"
#include "foundation/prefs/Aes.h"
#include "proto/messages/MessageConventions.h"
#include "rules/map/MapInfo.h"
#include "rules/map/MapInfoParser.h"

namespace gp = com::ostrum::brisa::kvend::common::model::protocol;

namespace {

// The fuzzer's key text.
constexpr const char* kKeyText = "0242AC110002";

// Copies by range, so zero bytes inside the data are kept.
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Puts the lowest byte first whatever the machine's own byte order: 0xFFFFFFF0 becomes F0 FF FF
// FF. The shifts bind tighter than the masks.
std::string LittleEndian(std::uint32_t n) {
    return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n >> 16 & 0xFF),
            static_cast<char>(n >> 24 & 0xFF)};
}

// Builds a whole cache file: four length bytes, then the ciphertext. The length counts the
// ciphertext alone, neither the plain size nor the four bytes themselves.
std::string CacheFile(const std::string& plain, const char* key) {
    const auto cipher = tavor::Security::Aes::Encrypt(std::vector<std::uint8_t>(plain.begin(), plain.end()), key);
    return LittleEndian(static_cast<std::uint32_t>(cipher.bytes.size())) + Text(cipher.bytes);
}

// Fills a few rows in several tables. Of the two stage maps one is written by the real map writer
// and the other is plain text, so a seed that decodes reaches both the reading and the refusing of
// a map.
gp::MasterDataRes Sample() {
    gp::MasterDataRes data;
    tavor::MapInfo map;
    map.mapType = gp::GAME_MAP_TYPE_STAGE;
    map.mainIndex = 1;
    map.width = 3;
    map.height = 4;
    map.MakeEmptyLayouts();
    (*data.mutable_mapbasedata())["1-1-0"].set_mapdata(Text(tavor::MapInfoParser::WriteMapToBytes(map)));
    (*data.mutable_mapbasedata())["1-1-1"].set_mapdata("not a map");
    // Ids match across tables while row keys differ: reward id 3 equals the group of reward row 4,
    // and the doctor's skill 7 equals the number of skill row 10. This keeps a mix-up of key and
    // id visible.
    auto& stage = (*data.mutable_stagebasedata())["1-1-0"];
    stage.set_stageequipitemid(1);
    stage.set_chapterclearrewardid(3);
    auto& doctor = (*data.mutable_characterbasedata())[1];
    doctor.set_charactercode(gp::CHARACTER_CODE_DR_01);
    doctor.set_adventureskill(7);
    doctor.set_modifyymdtunix(1700000000);
    auto& skill = (*data.mutable_skillbasedata())[10];
    skill.set_skillno(7);
    skill.set_level(1);
    skill.set_rewardvalue(2.5f);
    (*data.mutable_rewardbasedata())[4].set_rewardgroup(3);
    (*data.mutable_scoutproductbasedata())[2].set_idx(2);
    data.mutable_heartbasedata()->set_maxheart(5);
    data.mutable_drquillobasedata()->mutable_game()->set_lastchapternumber(12);
    data.set_datacode(gp::DATA_CODE_MAX);
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const auto encoded = tavor::EncodeMessage(Sample());
    const std::string plain = Text(encoded);
    // The intact file serves as the base for the damaged ones below, so each differs from it in
    // one respect.
    const std::string file = CacheFile(plain, kKeyText);
    // A NaN reward must survive the round trip and still compare equal.
    gp::MasterDataRes withNaN = Sample();
    (*withNaN.mutable_skillbasedata())[10].set_rewardvalue(std::numeric_limits<float>::quiet_NaN());
    const std::string nanPlain = Text(tavor::EncodeMessage(withNaN));
    // The mode byte is built with a count because a "\0" literal would give an empty string. The
    // truncated file keeps its old length field, which then claims five bytes more than remain. In
    // the negative case 0xFFFFFFF0 is -16 as a signed 32-bit number, and substr(4) drops the true
    // length it replaces.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"file", std::string(1, '\0') + file},
        {"file_trailing", std::string(1, '\0') + file + "trailing"},
        {"file_truncated", std::string(1, '\0') + file.substr(0, file.size() - 5)},
        {"file_negative_length", std::string(1, '\0') + LittleEndian(0xFFFFFFF0u) + file.substr(4)},
        {"file_other_key", std::string(1, '\0') + CacheFile(plain, "another device")},
        {"payload", std::string(1, '\1') + plain},
        {"payload_cut", std::string(1, '\1') + plain.substr(0, plain.size() / 2)},
        {"payload_empty", std::string(1, '\1')},
        {"payload_nan", std::string(1, '\1') + nanPlain},
        {"payload_unknown_field", std::string(1, '\1') + plain + std::string("\xF8\x07\x01", 3)},
    };
    for (const auto& [name, bytes] : cases) {
        const std::string path = std::string(argv[1]) + "/" + name;
        std::ofstream out(path, std::ios::binary);
        // A std::string is written by its size, so zero bytes reach the file too.
        out << bytes;
        // A failed open also ends here, as writing to a failed stream leaves it failed. Files
        // already written stay.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
