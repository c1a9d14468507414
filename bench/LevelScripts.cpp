/*
 * Copies a level's end-to-end script to a temporary file that quits at the complete panel, then
 * builds the launch options that play it. PrepareLevel collects the flags on the script's first
 * line, and LevelOptions appends them to its own. Callers check for an empty script path between
 * the two.
 */
#include "bench/LevelScripts.h"

#include "app/CommandLine.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace bg::bench {

namespace fs = std::filesystem;

namespace {
constexpr const char* kComplete = "wait-until active Canvas/LevelCompletePanel";
} // namespace

PlayThrough PrepareLevel(int level) {
    const fs::path source = fs::path(BUSGAME_ASSET_DIR).parent_path() / "tests" / "e2e" /
                            ("level" + std::to_string(level) + ".txt");
    std::ifstream in(source);
    PlayThrough play;
    // The process id and level number keep parallel runs and other levels from sharing a file.
    play.script = fs::temp_directory_path() / ("busgame-level-bench-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(level) + ".txt");
    std::ofstream out(play.script);
    std::string line;
    if (std::getline(in, line) && line.starts_with("# args:")) {
        std::istringstream words(line.substr(7));
        for (std::string word; words >> word;)
            play.args.push_back(word);
    }
    bool complete = false;
    while (!complete && std::getline(in, line)) {
        out << line << "\n";
        complete = line.starts_with(kComplete);
    }
    out << "quit\n";
    // A source that cannot be opened also ends here, since its reads fail at once.
    if (!complete)
        play.script.clear();
    return play;
}

std::optional<LaunchOptions> LevelOptions(const PlayThrough& play, const std::string& logLevel) {
    std::vector<std::string> words = {"busgame",  "--headless",  "--prefs", ":memory:", "--analytics",
                                      ":memory:", "--log-level", logLevel,  "--script", play.script.string()};
    words.insert(words.end(), play.args.begin(), play.args.end());
    // These pointers borrow from words, which must stay unchanged until Parse returns.
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    int exitCode = 0;
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), exitCode);
}

} // namespace bg::bench
