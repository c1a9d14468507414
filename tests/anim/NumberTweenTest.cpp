#include "platform/anim/NumberTween.h"
#include "platform/anim/NumberCulture.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneTest.h"

#include <climits>

namespace bg::test {
namespace {

TEST(NumberCultureTest, GroupsThousandsWithTheCulturesSeparator) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {2000, "2,000"},
        {-2000, "-2,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, shown] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(NumberCulture::Grouped(value), shown);
    }
    NumberCulture::SetGroupSeparator(".");
    EXPECT_EQ(NumberCulture::Grouped(1234567), "1.234.567");
    NumberCulture::SetGroupSeparator(",");
}

class NumberTweenTest : public SceneTest {
protected:
    Behaviour& owner = Create("Results").AddComponent<Behaviour>();
    Text& text = Create("Coins").AddComponent<Text>();
    int completions = 0;
    std::function<void()> complete = [this] { ++completions; };
};

TEST_F(NumberTweenTest, CountsUpAndShowsTheEndValueExactlyAtTheEnd) {
    const NumberTween tween = NumberTween::Start(owner, text, 0, 2000, 1.0f, complete);
    EXPECT_EQ(text.text, "0") << "shows the start value at once";
    Step(30);
    EXPECT_EQ(text.text, "1,000");
    Step(29);
    EXPECT_NE(text.text, "2,000");
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tween.IsActive());
    Step();
    EXPECT_EQ(text.text, "2,000");
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    Step(30);
    EXPECT_EQ(completions, 1) << "completes once";
}

TEST_F(NumberTweenTest, CountsDownToZero) {
    NumberTween::Start(owner, text, 2000, 0, 0.5f, complete);
    EXPECT_EQ(text.text, "2,000");
    Step(15);
    EXPECT_EQ(text.text, "1,000");
    Step(15);
    EXPECT_EQ(text.text, "0");
    EXPECT_EQ(completions, 1);
}

TEST_F(NumberTweenTest, KilledTweenStopsWhereItIsWithoutCompleting) {
    NumberTween tween = NumberTween::Start(owner, text, 0, 600, 1.0f, complete);
    Step(30);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    Step(60);
    EXPECT_EQ(text.text, "300");
    EXPECT_EQ(completions, 0);
    tween.Kill(); // already ended
}

TEST_F(NumberTweenTest, ZeroSecondsCompletesAtOnce) {
    NumberTween::Start(owner, text, 5, 1500, 0, complete);
    EXPECT_EQ(text.text, "1,500");
    EXPECT_EQ(completions, 1);
}

TEST_F(NumberTweenTest, CountsScaledTime) {
    NumberTween::Start(owner, text, 0, 100, 1.0f, complete);
    Time::SetTimeScale(0);
    Step(120);
    EXPECT_EQ(text.text, "0") << "held while the game is paused";
    Time::SetTimeScale(2);
    Step(30);
    EXPECT_EQ(text.text, "100");
    EXPECT_EQ(completions, 1);
}

TEST_F(NumberTweenTest, EndsQuietlyWhenTheTextOrTheOwnerGoes) {
    NumberTween::Start(owner, text, 0, 100, 1.0f, complete);
    Destroy(text.Owner());
    Step(90);
    EXPECT_EQ(completions, 0);

    Text& other = Create("Score").AddComponent<Text>();
    const NumberTween tween = NumberTween::Start(owner, other, 0, 100, 1.0f, complete);
    owner.Owner().SetActive(false);
    EXPECT_FALSE(tween.IsActive()) << "ends with its owner's sequences";
    Step(90);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Errors().empty());
}

} // namespace
} // namespace bg::test
