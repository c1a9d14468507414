/*
 * Records key and touch changes in one static state as they are fed; EndFrame then clears the
 * edges, so it must run after the game has read them.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace bg {

void Input::SetKey(Key key, bool down) {
    const std::size_t i = Index(key);
    // Only a change makes an edge; a press and release within one frame leave both edges set.
    if (s.held[i] == down)
        return;
    s.held[i] = down;
    (down ? s.pressed : s.released)[i] = true;
}

void Input::TouchDown(std::int64_t id, const Vector2& position) {
    // Ends a touch still open under this id, so TouchMove and TouchUp find at most one.
    TouchUp(id, position);
    s.touches.push_back({id, position, true, false});
}

void Input::TouchMove(std::int64_t id, const Vector2& position) {
    for (Touch& t : s.touches)
        if (t.id == id && !t.ended)
            t.position = position;
}

void Input::TouchUp(std::int64_t id, const Vector2& position) {
    for (Touch& t : s.touches)
        if (t.id == id && !t.ended) {
            t.position = position;
            t.ended = true;
        }
}

void Input::EndFrame() {
    s.pressed.fill(false);
    s.released.fill(false);
    std::erase_if(s.touches, [](const Touch& t) { return t.ended; });
    for (Touch& t : s.touches)
        t.began = false;
}

} // namespace bg
