/*
 * Commits the current preference store, then calls PersistUserData, in that order at all three
 * moments. Only the frame's end, which comes round constantly, first checks that something is
 * pending.
 */
#include "app/PreferenceCommitSystem.h"

#include "platform/core/UserDataPath.h"
#include "platform/store/PreferenceStore.h"

namespace bg {

void PreferenceCommitSystem::EndFrame() {
    PreferenceStore& store = PreferenceStore::Current();
    if (!store.HasPending())
        return;
    store.Commit();
    PersistUserData();
}

void PreferenceCommitSystem::OnAppState(bool foreground) {
    if (!foreground) {
        PreferenceStore::Current().Commit();
        PersistUserData();
    }
}

void PreferenceCommitSystem::OnQuit() {
    PreferenceStore::Current().Commit();
    PersistUserData();
}

} // namespace bg
