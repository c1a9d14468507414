#include "app/PreferenceCommitSystem.h"

#include "platform/store/PreferenceStore.h"

namespace bg {

void PreferenceCommitSystem::EndFrame() {
    PreferenceStore::Current().Commit();
}

void PreferenceCommitSystem::OnAppState(bool foreground) {
    if (!foreground)
        PreferenceStore::Current().Commit();
}

void PreferenceCommitSystem::OnQuit() {
    PreferenceStore::Current().Commit();
}

} // namespace bg
