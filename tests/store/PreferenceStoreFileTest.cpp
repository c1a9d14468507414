// The store's file on the desktop: where it lives, and what a full disk or a killed process
// leaves in it.
#include "tests/store/PreferenceStoreFixture.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

namespace bg {
namespace {

using namespace store_test;

// The environment belongs to the whole process, so the old value is put back at the end for the
// tests that follow.
TEST_F(PreferenceStoreTest, DefaultPathFollowsTheDataFolder) {
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may not survive the setenv calls below.
    const std::string savedDataHome = dataHome ? dataHome : "";
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(PreferenceStore::DefaultPath(), "/data/busgame/prefs.db");
    setenv("XDG_DATA_HOME", "relative", 1); // not absolute, so ignored
    EXPECT_EQ(PreferenceStore::DefaultPath(), home + "/.local/share/busgame/prefs.db");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferenceStore::DefaultPath(), home + "/.local/share/busgame/prefs.db");
    // When the variable was not set to begin with, the unsetenv above has already restored that
    // state.
    if (dataHome)
        setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
}

// Lets no file grow past `bytes` while it lives; a write beyond fails instead of killing the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Ignored before the limit is lowered, since the default action of SIGXFSZ ends the
        // process. With the signal ignored, the write returns an error that the store can handle.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        // Only the soft limit changes. Lowering the hard one could not be undone by an
        // unprivileged process.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undone in reverse order, so that the signal is never deadly while the low limit still
    // applies.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
};

TEST_F(PreferenceStoreTest, FailedCommitKeepsTheChangesForTheNextOne) {
    auto store = PreferenceStore::Open(m_path);
    store->SetInt("coins", 5);
    store->Commit();

    // One MiB, far beyond the 64 KiB limit below, so the commit cannot fit. The small "coins"
    // change shares its fate.
    const std::string big(1 << 20, 'x');
    store->SetInt("coins", 6);
    store->SetString("big", big);
    {
        FileSizeLimit limit(64 * 1024);
        store->Commit();
    }
    EXPECT_TRUE(store->HasPending());
    const auto& lines = Log::Captured();
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }));
    EXPECT_EQ(store->GetInt("coins"), 6);
    {
        // A second store on the same path sees only what reached the file, while the first still
        // answers from its pending changes.
        auto other = PreferenceStore::Open(m_path);
        EXPECT_EQ(other->GetInt("coins"), 5) << "nothing of the failed frame is stored";
        EXPECT_EQ(other->GetString("big"), "");
    }

    // The limit is gone by now, and the same changes go through without being set again.
    store->Commit();
    EXPECT_FALSE(store->HasPending());
    auto reopened = PreferenceStore::Open(m_path);
    EXPECT_EQ(reopened->GetInt("coins"), 6);
    EXPECT_EQ(reopened->GetString("big"), big);
}

// Runs frames until killed: each sets every key to the frame's number, commits, then reports the number.
[[noreturn]] void RunFrames(const std::string& path, int reportFd) {
    auto store = PreferenceStore::Open(path);
    // Carries on from the stored frame, so the numbers keep growing from one round to the next.
    for (int frame = store->GetInt("a") + 1;; ++frame) {
        for (const char* key : {"a", "b", "c"})
            store->SetInt(key, frame);
        store->SetString("s", std::to_string(frame));
        store->Commit();
        // Reported only after Commit returns, so a number in the pipe always stands for a finished
        // commit.
        if (write(reportFd, &frame, sizeof frame) != sizeof frame)
            _exit(1);
    }
}

// The last frame number that arrived whole, or 0 when none did.
int LastReported(int fd) {
    std::string bytes;
    char buffer[4096];
    // Reads until end of file, which comes only when every write end is closed. The parent must
    // therefore close its own copy first.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    int frame = 0;
    // Skips a partial number at the end: with 4-byte ints, 10 bytes hold two whole numbers and the
    // last one starts at offset 4.
    if (bytes.size() >= sizeof frame)
        std::memcpy(&frame, bytes.data() + (bytes.size() / sizeof frame - 1) * sizeof frame, sizeof frame);
    return frame;
}

TEST_F(PreferenceStoreTest, KilledProcessLeavesWholeFramesOnly) {
    // The fixed seed repeats the same delays, though where each kill lands still varies.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> delayMicroseconds(1000, 50000);
    int stored = 0;
    for (int round = 0; round < 15; ++round) {
        const int delay = delayMicroseconds(random);
        SCOPED_TRACE(testing::Message() << "round " << round << ", killed after " << delay << " us");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunFrames(m_path, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        kill(child, SIGKILL);
        // Waits until the child is really gone, so that it cannot write while the store is opened
        // below.
        waitpid(child, nullptr, 0);
        // A child killed before its first report yields 0, and then the frame stored in an earlier
        // round is the least that must still be there.
        const int committed = std::max(stored, LastReported(fds[0]));
        close(fds[0]);

        auto store = PreferenceStore::Open(m_path);
        stored = store->GetInt("a");
        EXPECT_EQ(store->GetInt("b"), stored);
        EXPECT_EQ(store->GetInt("c"), stored);
        EXPECT_EQ(store->GetString("s"), stored ? std::to_string(stored) : "");
        // The kill may land between a commit and its report, so one frame more is fine.
        EXPECT_GE(stored, committed);
        EXPECT_LE(stored, committed + 1);
    }
    EXPECT_GT(stored, 0) << "the children never got to commit";
    EXPECT_TRUE(DamagedFiles().empty()) << "a crash must not look like damage";
}

} // namespace
} // namespace bg
