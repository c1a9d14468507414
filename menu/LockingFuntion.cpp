#include "menu/LockingFuntion.h"

#include "platform/core/Log.h"

void LockingFuntion::Locking() {
    const bg::SceneObject& item = Owner();
    if (item.ChildCount() == 0) {
        bg::Log::Warning("Locking: the parent object '{}' has no children", item.Path());
        return;
    }
    // An item without a third child has no lock image, so it counts as free.
    const bool locked = item.ChildCount() > kLockChild && item.Child(kLockChild).ActiveSelf();
    SelectBtn->SetActive(!locked);
    watchadbutton->SetActive(locked);
}
