#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/NamedEnum.h"
#include "platform/core/RegistryFwd.h"

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace bg {

/// Rain: streaks falling straight down, blended. Sparks: short bright streaks thrown along +Z,
/// added. Burst: round glowing blobs thrown out in a cone around +Z (180: every way), added.
enum class ParticleShape { Rain, Sparks, Burst };
template <> struct FieldCodec<ParticleShape> : NamedEnum<FieldCodec<ParticleShape>, ParticleShape> {
    static constexpr std::array kValues{"Rain", "Sparks", "Burst"};
};

/// A particle effect simulated on the CPU every frame (headless too, so its playing state is
/// exact in tests). Particles live in world space; new ones start inside `emitterSize` (a box
/// around the object, in its local axes).
class ParticleEffect : public Behaviour {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float life;
    };

    ParticleShape shape = ParticleShape::Burst;
    bool playOnAwake = true;
    bool looping = true;
    float duration = 1; ///< seconds of emission when not looping
    float rate = 50;    ///< particles per second while emitting
    int burst = 0;      ///< particles thrown at once when played
    float lifetime = 1;
    float speed = 5;
    float spread = 20; ///< cone half-angle, degrees
    float gravity = 0; ///< metres per second squared, downwards
    float size = 0.2f;
    float stretch = 0; ///< streak length per metre per second of speed
    Color color{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    Vector3 emitterSize{0};
    int maxParticles = 1000;

    /// Starts emitting from the beginning (with the burst); particles already alive stay.
    void Play();
    /// Stops emitting; live particles fade out.
    void Stop();
    /// Emitting, or particles still alive.
    bool IsPlaying() const { return m_emitting || !m_particles.empty(); }
    /// Still making new particles.
    bool IsEmitting() const { return m_emitting; }
    /// Removes every live particle at once.
    void Clear() { m_particles.clear(); }
    /// Advances the effect by `dt` seconds (called every frame while live).
    void Simulate(float dt);
    /// The live particles, in world space.
    const std::vector<Particle>& Particles() const { return m_particles; }

    static void Describe(ClassBuilder<ParticleEffect>& c);

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    void Emit(int count);
    float Random01() { return std::uniform_real_distribution<float>(0, 1)(m_random); }

    std::vector<Particle> m_particles;
    bool m_emitting = false;
    float m_elapsed = 0;
    float m_pending = 0; // fractional particles owed by the rate
    std::minstd_rand m_random{12345};
};

} // namespace bg
