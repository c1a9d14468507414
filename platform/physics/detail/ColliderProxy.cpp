/*
 * Prefers the collider's own object and falls back to the body's only for solids, so a carried
 * trigger never passes for its body.
 */
#include "platform/physics/detail/ColliderProxy.h"

#include "platform/physics/detail/BodyProxy.h"

namespace bg::detail {

const btCollisionObject* ColliderProxy::CurrentObject() const {
    if (object)
        return object.get();
    return body && !trigger ? body->rigid.get() : nullptr;
}

} // namespace bg::detail
