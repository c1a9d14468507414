#pragma once
// Shared by the timeline and story tests: a live scene and small builders for timelines,
// clips and mixer inputs.

#include "platform/core/Engine.h"
#include "platform/timeline/Timeline.h"
#include "platform/timeline/TimelineClip.h"
#include "platform/timeline/TrackMixer.h"
#include "tests/support/SceneTest.h"

#include <memory>
#include <utility>
#include <vector>

namespace bg::test {

class TimelineFixture : public SceneTest {
protected:
    /// Adds a Timeline to `object`; add it after the tracks, so that playing on awake finds them.
    static Timeline& AddTimeline(SceneObject& object, bool playOnAwake = false,
                                 TimelineWrap wrap = TimelineWrap::None, float duration = 0) {
        auto timeline = std::make_unique<Timeline>();
        timeline->playOnAwake = playOnAwake;
        timeline->wrapMode = wrap;
        timeline->duration = duration;
        return static_cast<Timeline&>(object.AddComponent(std::move(timeline)));
    }

    /// Appends a clip to `track` and returns it, to set its data.
    template <typename Track>
    static auto& AddClip(Track& track, float start, float duration, float easeIn = 0, float easeOut = 0) {
        auto& clip = track.clips.emplace_back();
        clip.start = start;
        clip.duration = duration;
        clip.easeIn = easeIn;
        clip.easeOut = easeOut;
        return clip;
    }

    /// Mixer inputs that all play, with these weights and data.
    template <typename Data>
    static std::vector<MixerInput<Data>> Playing(std::vector<std::pair<float, Data>> clips) {
        std::vector<MixerInput<Data>> inputs;
        for (auto& [weight, data] : clips)
            inputs.push_back({weight, true, std::move(data)});
        return inputs;
    }
};

} // namespace bg::test
