/*
 * Times a frame's worth of preference writes and their commit against a real file in a temporary
 * folder.
 */
#include "platform/store/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

// One frame's end: ten preferences changed (eight integers, two strings), then one commit to a file.
void BM_StoreFrameCommitTenWrites(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "bg_store_bench_XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    auto store = bg::PreferenceStore::Open(dir + "/prefs.db");
    std::array<std::string, 10> keys;
    // Keys are built before the loop so that their string work is not timed.
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = "key" + std::to_string(i);
    // Goes into every value written, so each frame stores something different from the last.
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < 8; ++i)
            store->SetInt(keys[i], frame);
        store->SetString(keys[8], "bus " + std::to_string(frame));
        store->SetString(keys[9], "route " + std::to_string(frame));
        store->Commit();
    }
    // Closes the store before its folder is deleted underneath it.
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreFrameCommitTenWrites);

} // namespace
