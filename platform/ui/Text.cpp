/*
 * Registers a label's public fields by name; the two alignments have their value names in the
 * codecs declared beside the class.
 */
#include "platform/ui/Text.h"

#include "platform/core/Registry.h"

namespace bg {

void Text::Describe(ClassBuilder<Text>& c) {
    c.Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("verticalAlignment", &Text::verticalAlignment)
        .Field("wrap", &Text::wrap)
        .Field("bold", &Text::bold);
}

} // namespace bg
