#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/NamedEnum.h"
#include "platform/core/RegistryFwd.h"
#include "platform/timeline/TrackPlayback.h"

#include <array>
#include <memory>
#include <vector>

namespace bg {

/// What a timeline does on reaching its end.
enum class TimelineWrap {
    None, ///< stops (the built timeline is destroyed: mixers restore what they restore)
    Hold, ///< keeps showing its last instant and stays playing until stopped
    Loop, ///< starts over, keeping the built timeline (clip copies keep their state)
};
template <> struct FieldCodec<TimelineWrap> : NamedEnum<FieldCodec<TimelineWrap>, TimelineWrap> {
    static constexpr std::array kValues{"None", "Hold", "Loop"};
};

/// Plays the tracks on its own object (TimelineTrack components, enabled ones, in attach order).
/// Playing builds the timeline: each track copies its clips' data and makes its mixer; the
/// built timeline lives until Stop, the end (wrap None), disabling or destroying. Its clock is
/// game time: it advances by Time::DeltaTime() in OnFrame, so a time scale of 0 holds it and its
/// own time-dilation clips slow or speed it. Each evaluation runs every track's mixer once.
class Timeline : public Behaviour {
public:
    bool playOnAwake = true; ///< play from the start each time it becomes enabled
    float duration = 0;      ///< seconds; 0: where the latest clip ends
    TimelineWrap wrapMode = TimelineWrap::None;

    /// Builds the timeline if needed and plays from the current time, evaluating it at once;
    /// continues a paused one; does nothing while playing.
    void Play();
    /// Holds at the current time (mixers are told); Resume or Play continue. Nothing unless playing.
    void Pause();
    /// Continues a paused timeline; nothing when stopped or playing.
    void Resume();
    /// Destroys the built timeline (mixers are told) and rewinds to 0. Safe when stopped.
    void Stop();

    /// Playing, not paused or stopped (a held end counts as playing).
    bool IsPlaying() const { return m_playing; }
    /// Built and not playing.
    bool IsPaused() const { return m_built && !m_playing; }
    /// Seconds of timeline time.
    double CurrentTime() const { return m_time; }
    /// Jumps to `seconds` (clamped to 0..Duration()); a built timeline is evaluated there at once.
    void SetCurrentTime(double seconds);
    /// The `duration` field, or where the latest clip of its tracks ends when that is 0.
    double Duration() const;

    static void Describe(ClassBuilder<Timeline>& c);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void Build();
    void Evaluate();

    std::vector<std::unique_ptr<TrackPlayback>> m_tracks;
    bool m_built = false;
    bool m_playing = false;
    double m_time = 0;
};

} // namespace bg
