/*
 * Checks, on Linux, that spreading threads by name pins just those whose name is the prefix
 * followed by a plain number. The test starts threads that name themselves and then block, so
 * their core sets can be read from outside while they are alive. One promise per thread reports
 * that its name is set, and a shared future later releases them together.
 */
#include "platform/render/RasteriserThreads.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#endif

namespace bg::test {
namespace {

#ifdef __linux__

// Gives an empty list when the mask cannot be read, which the test rules out for its own thread
// first.
std::vector<int> CoresOf(pthread_t thread) {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (pthread_getaffinity_np(thread, sizeof set, &set) == 0)
        for (int core = 0; core < CPU_SETSIZE; ++core)
            if (CPU_ISSET(core, &set))
                cores.push_back(core);
    return cores;
}

TEST(RasteriserThreadsTest, NumberedThreadsEachTakeTheirCoreOthersKeepTheirs) {
    const std::vector<int> allowed = CoresOf(pthread_self());
    ASSERT_FALSE(allowed.empty());
    struct Case {
        const char* name;
        int core; ///< index into the allowed cores (modulo their count); -1: left as it was
    };
    // Thread names hold at most 15 characters.
    const Case cases[] = {{"bgspread-0", 0},   {"bgspread-1", 1},   {"bgspread-7", 7},  {"bgspread-", -1},
                          {"bgspread-2x", -1}, {"bgspread--1", -1}, {"xbgspread-3", -1}};
    std::promise<void> done;
    const std::shared_future<void> checked = done.get_future().share();
    std::vector<std::thread> threads;
    std::vector<std::promise<void>> named(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        threads.emplace_back([&, i] {
            pthread_setname_np(pthread_self(), cases[i].name);
            named[i].set_value();
            // Keeps the thread running, so its native handle stays valid for the reads below.
            checked.wait();
        });
    for (std::promise<void>& n : named)
        n.get_future().wait();

    EXPECT_EQ(SpreadNumberedThreads("bgspread-"), 3);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // With 4 allowed cores, number 7 expects allowed[3], as 7 % 4 = 3.
        const std::vector<int> expected =
            cases[i].core < 0
                ? allowed
                : std::vector<int>{allowed[static_cast<std::size_t>(cases[i].core) % allowed.size()]};
        EXPECT_EQ(CoresOf(threads[i].native_handle()), expected) << cases[i].name;
    }
    EXPECT_EQ(CoresOf(pthread_self()), allowed) << "the caller keeps its cores";
    EXPECT_EQ(SpreadNumberedThreads("nosuchthread-"), 0);
    // Has to come before the joins, which would otherwise wait forever.
    done.set_value();
    for (std::thread& t : threads)
        t.join();
}

#endif

} // namespace
} // namespace bg::test
