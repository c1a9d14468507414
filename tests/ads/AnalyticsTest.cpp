/*
 * Checks how analytics starts, refuses to start, and copes with duplicates. The initialiser checks
 * the dependencies, and only a good answer, which arrives on a later frame, lets the handler begin
 * recording. Tests therefore activate the tree, step, and then compare the service's recorded
 * state with the captured log.
 */
#include "ads/AnalyticsHandler.h"
#include "ads/AnalyticsInitializer.h"

#include "tests/ads/AdsTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

using AnalyticsTest = AdsTest;

TEST_F(AnalyticsTest, TheInitialiserStartsTheHandlerOnceTheDependenciesAreAvailable) {
    facade.DebugMode = false; // the analytics lines do not depend on it
    // Sent while the tree is still inactive. It is dropped, not queued, which is why exactly one
    // event is expected at the end.
    AnalyticsHandler::LogAnalyticsEvent("early", "p", "v");
    root.root->SetActive(true);
    EXPECT_FALSE(AnalyticsHandler::Instance->isInitialized) << "the check answers at the next frame";
    Step();
    EXPECT_TRUE(AnalyticsInitializer::Instance->isInitialized);
    EXPECT_TRUE(AnalyticsHandler::Instance->isInitialized);
    EXPECT_LT(LogIndex("Enabling data collection."), LogIndex("Set user properties."));
    const AnalyticsService& analytics = sdk.Analytics();
    EXPECT_TRUE(analytics.CollectionEnabled());
    EXPECT_EQ(analytics.UserProperty(AnalyticsService::kUserPropertySignUpMethod), "Google");
    EXPECT_EQ(analytics.SessionTimeoutSeconds(), 30 * 60);
    AnalyticsHandler::LogAnalyticsEvent("name", "parameter", "value");
    ASSERT_EQ(analytics.Events().size(), 1u) << "the early event was dropped";
    EXPECT_EQ(analytics.Events()[0].name, "name");
    EXPECT_EQ(analytics.Events()[0].parameters[0],
              std::make_pair(std::string("parameter"), std::string("value")));
}

TEST_F(AnalyticsTest, UnavailableDependenciesKeepAnalyticsOff) {
    // Set before Start, because the check begins when the tree is activated.
    sdk.Analytics().SetDependencyStatus(DependencyStatus::UnavailableMissing);
    Start();
    Step();
    EXPECT_THAT(Errors(),
                ::testing::ElementsAre("Could not resolve all analytics dependencies: UnavailableMissing"));
    AnalyticsHandler::LogAnalyticsEvent("name", "parameter", "value");
    EXPECT_TRUE(sdk.Analytics().Events().empty());
    EXPECT_FALSE(AnalyticsInitializer::Instance->isInitialized);
}

TEST_F(AnalyticsTest, ASecondHandlerRemovesItselfAndASecondInitialiserDoesNothing) {
    Start();
    Step();
    // Holds both behaviours on one object to show the difference: the extra handler is gone after
    // one frame, while the extra initialiser stays but never becomes the instance or enables
    // collection again.
    SceneObject& other = Create("OtherAnalytics");
    auto& initializer = other.AddComponent<AnalyticsInitializer>();
    other.AddComponent<AnalyticsHandler>();
    Step();
    EXPECT_NE(AnalyticsInitializer::Instance.Get(), &initializer);
    EXPECT_EQ(other.GetComponent<AnalyticsHandler>(), nullptr) << "the behaviour went, not its object";
    EXPECT_EQ(engine.ActiveScene().Find("OtherAnalytics"), &other);
    EXPECT_EQ(LogCount("Enabling data collection."), 1);
}

// Start is not called, so the fixture's own initialiser, a child of the inactive tree, has not
// run. The new object has no parent, and it moves to the kept scene as soon as the component is
// added.
TEST_F(AnalyticsTest, ARootInitialiserIsKeptAcrossLoads) {
    SceneObject& object = Create("Analytics");
    object.AddComponent<AnalyticsInitializer>();
    EXPECT_EQ(&object.GetScene(), &engine.KeptScene());
}

} // namespace
} // namespace bg::test
