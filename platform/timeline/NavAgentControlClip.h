#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/timeline/TimelineClip.h"

namespace bg {

/// A navigation-agent clip: where to send the agent once the clip is past half weight.
struct NavAgentControlClip {
    static constexpr ClipCaps kCaps{};

    Ref<SceneObject> destination;
    bool destinationSet = false; ///< the copy's own: whether it has sent its destination

    /// A copy that has not sent its destination yet.
    NavAgentControlClip CreatePlayable() const { return {destination, false}; }

    static void Describe(RecordBuilder<NavAgentControlClip>& r) {
        r.Field("destination", &NavAgentControlClip::destination)
            .Field("destinationSet", &NavAgentControlClip::destinationSet);
    }
};

} // namespace bg
