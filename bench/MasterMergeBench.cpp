// Cost of merging the master-data exchange into the store: about 10 MB of
// parts, one per table (every map table and the three single tables), with
// row counts of a live game, each merged from its encoding as it arrives
// (GlobalMaster::SaveMaster: the wire order walk, the parse and the merge).
// Reference: ParseFromString of the same bytes into fresh messages; the
// ratio (vs_parse) is measured side by side. Once into an empty store (the
// first login), once over a store that holds every row already (each key
// replaced in place).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>

#include "BenchRatio.h"
#include "app/master/GlobalMaster.h"

namespace {

namespace gameproto = tavor::gameproto;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Rows per map table, after the tables of a live game; the stage maps carry
// a binary stage map of a few kilobytes each, most of the bytes.
struct TableSize {
    const char* field;
    int rows;
};
constexpr TableSize kTables[] = {
    {"mapBaseData", 1200},        {"characterBaseData", 300},     {"characterRankBaseData", 1500},
    {"skillBaseData", 900},       {"skillPointBaseData", 2000},   {"stageBaseData", 1200},
    {"stageItemBaseData", 400},   {"tutorialBaseData", 150},      {"tutorialDetailBaseData", 1200},
    {"inReadyGameItemBaseData", 60}, {"rewardBaseData", 6000},    {"multiStatBaseData", 500},
    {"leagueBaseData", 120},      {"leageBoxData", 300},          {"badgeBaseData", 400},
    {"scoutBaseData", 80},        {"scoutProductBaseData", 1500},
};
constexpr std::size_t kStageMapBytes = 7000;

// Every field of a row set from the row's number: numbers, short texts,
// a few entries per list, nested rows one level deep; the stage maps get
// their bytes.
void FillRow(Message& m, int n, int depth) {
    const auto* d = m.GetDescriptor();
    const auto* r = m.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        const int v = n * 31 + i * 7 + 1;
        const int times = f->is_repeated() ? 3 : 1;
        for (int k = 0; k < times; ++k) {
            switch (f->cpp_type()) {
                case FieldDescriptor::CPPTYPE_INT32:
                    f->is_repeated() ? r->AddInt32(&m, f, v + k) : r->SetInt32(&m, f, v);
                    break;
                case FieldDescriptor::CPPTYPE_INT64:
                    f->is_repeated() ? r->AddInt64(&m, f, v + k) : r->SetInt64(&m, f, 1700000000LL + v);
                    break;
                case FieldDescriptor::CPPTYPE_UINT32:
                    f->is_repeated() ? r->AddUInt32(&m, f, static_cast<std::uint32_t>(v + k))
                                     : r->SetUInt32(&m, f, static_cast<std::uint32_t>(v));
                    break;
                case FieldDescriptor::CPPTYPE_UINT64:
                    f->is_repeated() ? r->AddUInt64(&m, f, static_cast<std::uint64_t>(v + k))
                                     : r->SetUInt64(&m, f, static_cast<std::uint64_t>(v));
                    break;
                case FieldDescriptor::CPPTYPE_FLOAT:
                    f->is_repeated() ? r->AddFloat(&m, f, 0.5f * static_cast<float>(v + k))
                                     : r->SetFloat(&m, f, 0.5f * static_cast<float>(v));
                    break;
                case FieldDescriptor::CPPTYPE_DOUBLE:
                    f->is_repeated() ? r->AddDouble(&m, f, 0.25 * (v + k)) : r->SetDouble(&m, f, 0.25 * v);
                    break;
                case FieldDescriptor::CPPTYPE_BOOL:
                    f->is_repeated() ? r->AddBool(&m, f, (v + k) % 2 == 0) : r->SetBool(&m, f, v % 2 == 0);
                    break;
                case FieldDescriptor::CPPTYPE_ENUM: {
                    const auto* e = f->enum_type();
                    const auto* value = e->value(v % e->value_count());
                    f->is_repeated() ? r->AddEnum(&m, f, value) : r->SetEnum(&m, f, value);
                    break;
                }
                case FieldDescriptor::CPPTYPE_STRING: {
                    std::string s = f->type() == FieldDescriptor::TYPE_BYTES && f->name() == "mapData"
                                        ? std::string(kStageMapBytes, static_cast<char>('a' + n % 26))
                                        : f->name() + "-" + std::to_string(v + k);
                    f->is_repeated() ? r->AddString(&m, f, std::move(s)) : r->SetString(&m, f, std::move(s));
                    break;
                }
                case FieldDescriptor::CPPTYPE_MESSAGE:
                    if (depth < 2) FillRow(f->is_repeated() ? *r->AddMessage(&m, f) : *r->MutableMessage(&m, f), v, depth + 1);
                    break;
            }
        }
    }
}

// One part per map table, keys in a shuffled order (the server's map order
// is not the key order), then one part with the three single tables.
std::vector<std::string> MasterParts() {
    std::vector<std::string> parts;
    const auto* d = gameproto::MasterDataRes::descriptor();
    for (const TableSize& t : kTables) {
        gameproto::MasterDataRes part;
        const FieldDescriptor* map = d->FindFieldByName(t.field);
        const FieldDescriptor* key = map->message_type()->map_key();
        const FieldDescriptor* value = map->message_type()->map_value();
        auto* r = part.GetReflection();
        for (int i = 0; i < t.rows; ++i) {
            const int n = (i * 7919) % t.rows + 1;
            Message* entry = r->AddMessage(&part, map);
            const auto* er = entry->GetReflection();
            if (key->cpp_type() == FieldDescriptor::CPPTYPE_STRING) {
                er->SetString(entry, key, "1-" + std::to_string(n) + "-0");
            } else {
                er->SetInt32(entry, key, n);
            }
            FillRow(*er->MutableMessage(entry, value), n, 0);
        }
        parts.push_back(part.SerializeAsString());
    }
    gameproto::MasterDataRes singles;
    FillRow(*singles.mutable_drquillobasedata(), 1, 0);
    FillRow(*singles.mutable_systembasedata(), 2, 0);
    FillRow(*singles.mutable_heartbasedata(), 3, 0);
    parts.push_back(singles.SerializeAsString());
    return parts;
}

std::size_t TotalBytes(const std::vector<std::string>& parts) {
    std::size_t n = 0;
    for (const auto& p : parts) n += p.size();
    return n;
}

std::unique_ptr<tavor::GlobalMaster> NewStore() {
    auto store = std::make_unique<tavor::GlobalMaster>(std::filesystem::temp_directory_path() / "tavor-master-bench",
                                                       [] { return std::optional<std::string>(); });
    store->SaveFile = false;
    return store;
}

bool MergeAll(tavor::GlobalMaster& store, const std::vector<std::string>& parts) {
    bool all = true;
    for (const auto& p : parts) {
        all = store.SaveMaster(std::span(reinterpret_cast<const std::uint8_t*>(p.data()), p.size())) && all;
    }
    return all;
}

void ParseAll(const std::vector<std::string>& parts) {
    for (const auto& p : parts) {
        gameproto::MasterDataRes m;
        benchmark::DoNotOptimize(m.ParseFromString(p));
    }
}

void BM_MasterMergeIntoEmptyStore(benchmark::State& state) {
    const auto parts = MasterParts();
    for (auto _ : state) {
        auto store = NewStore();
        if (!MergeAll(*store, parts)) state.SkipWithError("a part did not decode");
        benchmark::DoNotOptimize(store->MasterData().rewardbasedata_size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(parts)));
    state.counters["master_bytes"] = static_cast<double>(TotalBytes(parts));
    tavor::bench::SetRatioCounter(
        state, "vs_parse",
        [&] {
            auto store = NewStore();
            MergeAll(*store, parts);
        },
        [&] { ParseAll(parts); });
}
BENCHMARK(BM_MasterMergeIntoEmptyStore)->Unit(benchmark::kMillisecond);

void BM_MasterMergeOverHeldRows(benchmark::State& state) {
    const auto parts = MasterParts();
    auto store = NewStore();
    MergeAll(*store, parts);
    for (auto _ : state) {
        if (!MergeAll(*store, parts)) state.SkipWithError("a part did not decode");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(parts)));
    tavor::bench::SetRatioCounter(state, "vs_parse", [&] { MergeAll(*store, parts); }, [&] { ParseAll(parts); });
}
BENCHMARK(BM_MasterMergeOverHeldRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
