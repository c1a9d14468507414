#pragma once
// A kind of track is a class deriving Track<ClipData, Target, Mixer>, registered like any other
// component:
//
//   class ScreenFaderTrack : public Track<ScreenFaderClip, Image, ScreenFaderMixer> {};
//   registry.Add<ScreenFaderTrack>("ScreenFaderTrack");
//
// Its scene fields are `binding` (a reference to a Target; absent when Target is void) and
// `clips` (TimelineClip<ClipData> records).

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/timeline/ClipSchedule.h"
#include "platform/timeline/TimelineClip.h"
#include "platform/timeline/TimelineTrack.h"
#include "platform/timeline/TrackMixer.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace bg {

/// The object a track drives.
template <typename Target> struct TrackBinding {
    Ref<Target> binding;
    Target* Bound() const { return binding.Get(); }
};
/// Kinds that drive something global bind nothing.
template <> struct TrackBinding<void> {
    void* Bound() const { return nullptr; }
};

namespace detail {

template <typename Data, typename Target, typename Mixer> class TrackPlaybackOf final : public TrackPlayback {
public:
    TrackPlaybackOf(ClipSchedule schedule, std::vector<MixerInput<Data>> inputs, TrackBinding<Target> binding)
        : m_schedule(std::move(schedule)), m_inputs(std::move(inputs)), m_binding(std::move(binding)) {}

    void Evaluate(double time) override {
        for (std::size_t i = 0; i < m_inputs.size(); ++i) {
            const ClipSample s = m_schedule.Sample(i, time);
            m_inputs[i].weight = s.weight;
            m_inputs[i].playing = s.playing;
        }
        m_mixer.ProcessFrame(m_binding.Bound(), m_inputs);
    }
    void Pause() override { m_mixer.OnPause(m_binding.Bound()); }
    void Destroy() override { m_mixer.OnDestroy(m_binding.Bound()); }

private:
    ClipSchedule m_schedule;
    std::vector<MixerInput<Data>> m_inputs;
    TrackBinding<Target> m_binding;
    Mixer m_mixer;
};

} // namespace detail

template <typename ClipData, typename Target, typename Mixer>
class Track : public TimelineTrack, public TrackBinding<Target> {
public:
    /// What a built timeline plays: the copy each clip's data template makes.
    using Playing = decltype(std::declval<const ClipData&>().CreatePlayable());
    static_assert(std::is_base_of_v<TrackMixer<Playing, Target>, Mixer>);

    std::vector<TimelineClip<ClipData>> clips;

    std::unique_ptr<TrackPlayback> Build() const final {
        std::vector<ClipTiming> timings(clips.begin(), clips.end());
        std::vector<MixerInput<Playing>> inputs;
        inputs.reserve(clips.size());
        for (const TimelineClip<ClipData>& clip : clips)
            inputs.push_back({0, false, clip.data.CreatePlayable()});
        return std::make_unique<detail::TrackPlaybackOf<Playing, Target, Mixer>>(
            ClipSchedule(std::move(timings)), std::move(inputs),
            static_cast<const TrackBinding<Target>&>(*this));
    }

    double End() const final {
        double end = 0;
        for (const TimelineClip<ClipData>& clip : clips)
            end = std::max(end, static_cast<double>(clip.start) + clip.duration);
        return end;
    }

    template <typename T> static void Describe(ClassBuilder<T>& c) {
        if constexpr (!std::is_void_v<Target>)
            c.Field("binding", &TrackBinding<Target>::binding);
        c.Field("clips", &Track::clips);
    }
};

} // namespace bg
