/*
 * Checks that analytics events end up as one JSON object per line in a file, and that dependency
 * checks answer through the event queue. The file tests build their own service on a temporary
 * path and read the file back, while the dependency test uses the shared one and needs a Step to
 * get its answers.
 */
#include "platform/sdk/AnalyticsService.h"

#include "tests/sdk/SdkTest.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bg::test {
namespace {

namespace fs = std::filesystem;

// Parses each line on its own, so an event spread over two lines would throw. A missing file gives
// an empty list.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class AnalyticsServiceTest : public SdkTest {
protected:
    // The process id keeps test runs that overlap from sharing files. The "sub" folder is not
    // created here, so the service has to create it.
    fs::path dir = fs::temp_directory_path() / ("busgame-analytics-" + std::to_string(::getpid()));
    fs::path file = dir / "sub" / "events.jsonl";
    ~AnalyticsServiceTest() override { fs::remove_all(dir); }
};

TEST_F(AnalyticsServiceTest, EventsAreRecordedAsJsonLinesOnlyWhileCollecting) {
    AnalyticsService analytics(sdk.Events(), file.string());
    // Logged before collection is enabled, so it is dropped and not saved up for later.
    analytics.LogEvent("before", "p", "v");
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.SetUserProperty(AnalyticsService::kUserPropertySignUpMethod, "email");
    analytics.SetSessionTimeoutDuration(1800);
    // Texts reach the file unchanged and safely quoted, whatever they hold.
    analytics.LogEvent("adValue.CurrencyCode = USD", ", adValue.Value = 1500", "a \"quoted\"\nline");
    analytics.LogEvent("second", "k", "w");

    EXPECT_FALSE(analytics.HasEvent("before"));
    EXPECT_TRUE(analytics.HasEvent("adValue.CurrencyCode = USD"));
    // The service is still alive here, so events must reach the file as they are logged. The line
    // break inside the value is escaped, which keeps the count at two.
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "adValue.CurrencyCode = USD");
    EXPECT_EQ(lines[0]["parameters"][", adValue.Value = 1500"], "a \"quoted\"\nline");
    EXPECT_EQ(lines[0]["userProperties"]["sign_up_method"], "email");
    EXPECT_EQ(lines[0]["sessionTimeoutSeconds"], 1800);
    EXPECT_EQ(lines[1]["name"], "second");
}

TEST_F(AnalyticsServiceTest, TheFileIsAppendedToAcrossRuns) {
    // Each pass destroys its service and the next one opens the same file, so truncating on open
    // would leave one line instead of two.
    for (int run = 0; run < 2; ++run) {
        AnalyticsService analytics(sdk.Events(), file.string());
        analytics.SetAnalyticsCollectionEnabled(true);
        analytics.LogEvent("run", "n", std::to_string(run));
    }
    EXPECT_EQ(ReadLines(file).size(), 2u);
}

TEST_F(AnalyticsServiceTest, TheDependencyCheckAnswersAtTheNextFrame) {
    AnalyticsService& analytics = sdk.Analytics();
    std::vector<DependencyStatus> answers;
    analytics.CheckAndFixDependencies([&](DependencyStatus s) { answers.push_back(s); });
    // Changes the status after the first check was requested but before its answer is delivered.
    // The first answer is still Available, as each request keeps the status of its own moment.
    analytics.SetDependencyStatus(DependencyStatus::UnavailableUpdating);
    analytics.CheckAndFixDependencies([&](DependencyStatus s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty());
    Step();
    EXPECT_THAT(answers,
                ::testing::ElementsAre(DependencyStatus::Available, DependencyStatus::UnavailableUpdating));
    EXPECT_EQ(DependencyStatusName(answers[1]), "UnavailableUpdating");
}

} // namespace
} // namespace bg::test
