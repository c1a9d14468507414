/*
 * Checks the life of a particle effect: when it starts, emits, stops and counts as finished, and
 * where its particles go. An effect plays on its own once its object is active, so the tests
 * either configure it on an inactive object or call Clear and Play after changing the settings.
 * Simulate then moves time forward.
 */
#include "platform/render/ParticleEffect.h"

#include "tests/support/SceneTest.h"

namespace bg::test {
namespace {

class ParticleEffectTest : public SceneTest {
protected:
    ParticleEffect& Burst() {
        ParticleEffect& fx = Create("Checkpoint").AddComponent<ParticleEffect>();
        return fx;
    }
};

TEST_F(ParticleEffectTest, OneShotBurstPlaysUntilItsParticlesDie) {
    SceneObject& o = Create("Checkpoint");
    // Kept inactive so that the settings below are in place when the effect starts.
    o.SetActive(false);
    ParticleEffect& fx = o.AddComponent<ParticleEffect>();
    fx.looping = false;
    fx.burst = 50;
    fx.rate = 0;
    fx.duration = 0.1f;
    fx.lifetime = 0.5f;
    EXPECT_FALSE(fx.IsPlaying());
    o.SetActive(true); // plays on awake
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_EQ(fx.Particles().size(), 50u);
    // Past the 0.1 s of emission but within the 0.5 s lifetime. The next step reaches 0.7 s, when
    // the particles are dead.
    Simulate(0.2f);
    EXPECT_FALSE(fx.IsEmitting());
    EXPECT_TRUE(fx.IsPlaying()) << "still playing while particles live";
    Simulate(0.5f);
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_TRUE(fx.Particles().empty());

    fx.Play();
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_EQ(fx.Particles().size(), 50u);
}

TEST_F(ParticleEffectTest, LoopingEmissionFollowsTheRateAndStopsOnStop) {
    ParticleEffect& fx = Burst();
    fx.rate = 100;
    // Longer than the whole test, so no particle dies and the count shows emission alone.
    fx.lifetime = 10;
    fx.maxParticles = 1000;
    fx.Clear();
    fx.Play();
    Simulate(1.0f);
    EXPECT_NEAR(static_cast<float>(fx.Particles().size()), 100, 2);
    fx.Stop();
    const std::size_t before = fx.Particles().size();
    Simulate(0.5f);
    EXPECT_EQ(fx.Particles().size(), before);
    EXPECT_TRUE(fx.IsPlaying());

    fx.maxParticles = 120;
    fx.Play();
    // Another second at this rate would bring about 200 without the cap.
    Simulate(1.0f);
    EXPECT_EQ(fx.Particles().size(), 120u) << "the cap holds";
}

TEST_F(ParticleEffectTest, RainFallsAndBurstsLeaveAlongTheirCone) {
    ParticleEffect& rain = Burst();
    rain.shape = ParticleShape::Rain;
    rain.emitterSize = {10, 0, 10};
    rain.speed = 20;
    rain.burst = 30;
    rain.Clear();
    rain.Play();
    for (const auto& p : rain.Particles()) {
        EXPECT_FLOAT_EQ(p.velocity.y, -20);
        // The emitter is 10 wide and centred on the object, so x stays within 5 either way.
        EXPECT_LE(std::abs(p.position.x), 5.0f);
    }

    SceneObject& o = Create("Sparks");
    o.GetTransform().SetLocalEulerAngles({0, 90, 0}); // +Z turned to +X
    ParticleEffect& sparks = o.AddComponent<ParticleEffect>();
    sparks.shape = ParticleShape::Sparks;
    sparks.spread = 10;
    sparks.burst = 40;
    sparks.Clear();
    sparks.Play();
    for (const auto& p : sparks.Particles())
        EXPECT_GT(glm::normalize(p.velocity).x, std::cos(glm::radians(10.5f)));
}

} // namespace
} // namespace bg::test
