/*
 * Runs a clock over the mixers of an object's tracks. Playing builds the tracks if needed and
 * evaluates them at the current time; each frame then advances the clock, applies the wrap mode at
 * the end and evaluates again. Pausing keeps the built tracks, while stopping, disabling and
 * destroying all discard them through Stop.
 */
#include "platform/timeline/Timeline.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/timeline/TimelineTrack.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bg {

void Timeline::Play() {
    if (m_playing)
        return;
    if (!m_built)
        Build();
    m_playing = true;
    // Shows the current instant at once instead of waiting for the next OnFrame.
    Evaluate();
}

void Timeline::Pause() {
    if (!m_playing)
        return;
    m_playing = false;
    for (auto& track : m_tracks)
        track->Pause();
}

void Timeline::Resume() {
    if (IsPaused())
        m_playing = true;
}

void Timeline::Stop() {
    const bool wasPlaying = std::exchange(m_playing, false);
    // The members are emptied before the tracks are told, so a call back into Stop from a mixer
    // finds no tracks to destroy twice.
    auto tracks = std::exchange(m_tracks, {});
    m_built = false;
    m_time = 0;
    for (auto& track : tracks) {
        // A paused timeline has already passed the pause on to its tracks, so only a playing one
        // does it here.
        if (wasPlaying)
            track->Pause();
        track->Destroy();
    }
}

void Timeline::SetCurrentTime(double seconds) {
    m_time = std::clamp(seconds, 0.0, Duration());
    if (m_built)
        Evaluate();
}

double Timeline::Duration() const {
    if (duration > 0)
        return duration;
    double end = 0;
    for (const TimelineTrack* track : Owner().GetComponents<TimelineTrack>())
        end = std::max(end, track->End());
    return end;
}

void Timeline::OnEnabled() {
    if (playOnAwake)
        Play();
}

void Timeline::OnDisabled() {
    Stop();
}

void Timeline::OnDestroyed() {
    Stop();
}

void Timeline::OnFrame() {
    if (!m_playing)
        return;
    m_time += Time::DeltaTime();
    const double end = Duration();
    if (m_time >= end) {
        switch (wrapMode) {
        case TimelineWrap::None:
            Stop();
            return;
        case TimelineWrap::Hold:
            m_time = end;
            break;
        case TimelineWrap::Loop:
            // Keeps the overshoot: 10.25 with an end of 10 carries on at 0.25. An end of 0 must
            // bypass fmod, which would return NaN.
            m_time = end > 0 ? std::fmod(m_time, end) : 0;
            break;
        }
    }
    Evaluate();
}

void Timeline::Build() {
    for (const TimelineTrack* track : Owner().GetComponents<TimelineTrack>())
        if (track->Enabled())
            m_tracks.push_back(track->Build());
    m_built = true;
}

void Timeline::Evaluate() {
    // At its end a timeline shows its last instant, so clips that end with it still count.
    const double end = Duration();
    // Clip spans exclude their end, so the time sampled is the largest double below it; m_time
    // itself stays at the end.
    const double at = m_time >= end && end > 0 ? std::nextafter(end, 0.0) : m_time;
    for (auto& track : m_tracks)
        track->Evaluate(at);
}

void Timeline::Describe(ClassBuilder<Timeline>& c) {
    c.Field("playOnAwake", &Timeline::playOnAwake)
        .Field("duration", &Timeline::duration)
        .Field("wrapMode", &Timeline::wrapMode)
        .Operation("Play", &Timeline::Play)
        .Operation("Pause", &Timeline::Pause)
        .Operation("Resume", &Timeline::Resume)
        .Operation("Stop", &Timeline::Stop);
}

} // namespace bg
