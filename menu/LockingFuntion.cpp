/*
 * Chooses between the select and watch-ad buttons by looking at the lock object of the item it
 * sits on, a test that other code can also use through the static IsLocked.
 */
#include "menu/LockingFuntion.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

void LockingFuntion::Locking() {
    const bg::SceneObject& item = Owner();
    if (item.ChildCount() == 0) {
        bg::Log::Warning("Locking: the parent object '{}' has no children", item.Path());
        return;
    }
    const bool locked = IsLocked(item);
    SelectBtn->SetActive(!locked);
    watchadbutton->SetActive(locked);
}

bool LockingFuntion::IsLocked(const bg::SceneObject& item) {
    // The count is checked before the child is fetched, so an item with too few children counts as
    // unlocked.
    return item.ChildCount() > kLockChild && item.Child(kLockChild).ActiveSelf();
}

void LockingFuntion::Describe(bg::ClassBuilder<LockingFuntion>& c) {
    c.Field("watchadbutton", &LockingFuntion::watchadbutton)
        .Field("SelectBtn", &LockingFuntion::SelectBtn)
        .Operation("Locking", &LockingFuntion::Locking);
}
