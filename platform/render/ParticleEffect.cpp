/*
 * Simulates particles on the CPU and decides how many are born in each step. Play resets the
 * emission clock and throws the burst; after that OnFrame passes the frame time to Simulate, which
 * moves and ages the live particles, drops the expired ones and then has Emit make those the rate
 * owes. Emission and life are separate: Stop or a finished duration only ends new particles, while
 * older ones live out their own time.
 */
#include "platform/render/ParticleEffect.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace bg {

void ParticleEffect::OnEnabled() {
    if (playOnAwake)
        Play();
}

void ParticleEffect::OnFrame() {
    Simulate(Time::DeltaTime());
}

void ParticleEffect::Play() {
    m_emitting = true;
    m_elapsed = 0;
    m_pending = 0;
    Emit(burst);
}

void ParticleEffect::Stop() {
    m_emitting = false;
}

void ParticleEffect::Emit(int count) {
    const Transform& t = GetTransform();
    const Quaternion rotation = t.Rotation();
    const Vector3 origin = t.Position();
    const float cone = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    // At the cap the rest of the request is dropped, not postponed, because Simulate has already
    // taken it off m_pending.
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) {
        const Vector3 offset = (Vector3(Random01(), Random01(), Random01()) - 0.5f) * emitterSize;
        // Rain keeps this world-space direction whatever the object's rotation; only its start
        // offset turns with the object.
        Vector3 direction(0, -1, 0);
        if (shape != ParticleShape::Rain) {
            // Uniform over the spherical cap of half-angle `cone` around +Z.
            const float cosTheta = 1 - Random01() * (1 - std::cos(cone));
            const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
            const float phi = Random01() * 6.2831853f;
            direction = rotation * Vector3(std::cos(phi) * sinTheta, std::sin(phi) * sinTheta, cosTheta);
        }
        const float speedJitter = shape == ParticleShape::Rain ? 1.0f : 0.6f + 0.4f * Random01();
        const float lifeJitter = 0.75f + 0.25f * Random01();
        m_particles.push_back(
            {origin + rotation * offset, direction * speed * speedJitter, 0, lifetime * lifeJitter});
    }
}

void ParticleEffect::Simulate(float dt) {
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before Emit runs, which frees room under maxParticles in the same step.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
    if (!m_emitting)
        return;
    float emitTime = dt;
    if (!looping) {
        // Only the part of the step inside the duration emits: with duration 1, m_elapsed 0.95 and
        // dt 0.1 it is 0.05 s.
        emitTime = std::max(0.0f, std::min(dt, duration - m_elapsed));
        if (m_elapsed + dt >= duration)
            m_emitting = false;
    }
    m_elapsed += dt;
    // Carries the fraction over: at rate 50 and dt 0.025 the debt is 1.25, so one particle comes
    // now and 0.25 waits.
    m_pending += rate * emitTime;
    const int count = static_cast<int>(m_pending);
    m_pending -= static_cast<float>(count);
    Emit(count);
}

void ParticleEffect::Describe(ClassBuilder<ParticleEffect>& c) {
    c.Field("shape", &ParticleEffect::shape)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("looping", &ParticleEffect::looping)
        .Field("duration", &ParticleEffect::duration)
        .Field("rate", &ParticleEffect::rate)
        .Field("burst", &ParticleEffect::burst)
        .Field("lifetime", &ParticleEffect::lifetime)
        .Field("speed", &ParticleEffect::speed)
        .Field("spread", &ParticleEffect::spread)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("size", &ParticleEffect::size)
        .Field("stretch", &ParticleEffect::stretch)
        .Field("color", &ParticleEffect::color)
        .Field("endColor", &ParticleEffect::endColor)
        .Field("emitterSize", &ParticleEffect::emitterSize)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Operation("Play", &ParticleEffect::Play)
        .Operation("Stop", &ParticleEffect::Stop);
}

} // namespace bg
