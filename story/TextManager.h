#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

/// The passengers' chatter on the messages panel: pairs of voice lines with their text in the
/// speech bubble (the first child), separated by pauses, in a 95-second cycle that starts afresh
/// each time the panel is shown.
class TextManager : public bg::Behaviour {
public:
    bg::Ref<bg::Text> Comunication;       ///< the speech bubble's text line
    std::vector<std::string> AllMessages; ///< 0 to 7 the spoken lines, 8 the text between pairs
    bg::Ref<bg::AudioSource> DesiredDestinationMsg;
    bg::Ref<bg::AudioSource> EveryStopMsg;
    bg::Ref<bg::AudioSource> WaterMsg;
    bg::Ref<bg::AudioSource> GetWaterMsg;
    bg::Ref<bg::AudioSource> TurnOnACMsg;
    bg::Ref<bg::AudioSource> ServiceMsg;
    bg::Ref<bg::AudioSource> WeatherGoodMsg;
    bg::Ref<bg::AudioSource> ExcitedMsg;

    static void Describe(bg::ClassBuilder<TextManager>& c);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bg::Sequence Messages();
    /// Shows message `index` in the bubble, after the one space every text begins with.
    void Show(std::size_t index);
};
