#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

/// One lockable customisation item: its third child is the lock image, and while that shows the
/// item offers the watch-ad button in place of the select button.
class LockingFuntion : public bg::Behaviour {
public:
    /// The child that is the item's lock image.
    static constexpr std::size_t kLockChild = 2;

    bg::Ref<bg::SceneObject> watchadbutton;
    bg::Ref<bg::SceneObject> SelectBtn;

    /// Sets the two buttons from the item's lock state.
    void Locking();
    /// Whether `item` shows its lock image; an item without a third child has none, so it is free.
    static bool IsLocked(const bg::SceneObject& item);

    static void Describe(bg::ClassBuilder<LockingFuntion>& c);
};
