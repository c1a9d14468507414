/*
 * Joins event and owner name into one journal entry, such as "enabled:Door".
 */
#include "tests/support/Recorder.h"

#include "platform/core/SceneObject.h"

namespace bg::test {

void Recorder::Note(const std::string& event) {
    journal.push_back(event + ":" + Owner().Name());
}

} // namespace bg::test
