/*
 * Shows a timed progress bar while a scene loads. Two sequences run one after the other: the first
 * only waits, the second requests the load and then advances the bar once per frame until its time
 * is up.
 */
#include "menu/LoadingScreenManager.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

void LoadingScreenManager::OnFirstActive() {
    StartSequence("WaitBeforeLoading", WaitBeforeLoading());
}

bg::Sequence LoadingScreenManager::WaitBeforeLoading() {
    co_await bg::WaitSeconds(1);
    StartSequence("LoadScene", LoadScene());
}

bg::Sequence LoadingScreenManager::LoadScene() {
    float timer = 0;
    bg::AsyncSceneLoad load = bg::Scenes().LoadAsync(SceneName);
    // A loadingTime of 0 or less skips the loop, so the division inside never meets a zero.
    while (timer < loadingTime) {
        timer += bg::Time::DeltaTime();
        // The last frame usually overshoots, hence the clamp. With 3 seconds, 1.5 gives 0.5 and
        // "50%".
        const float progress = std::clamp(timer / loadingTime, 0.0f, 1.0f);
        progressBar->SetValue(progress);
        // Halves go to the even neighbour: 12.5 shows 12, 13.5 shows 14.
        progressText->text = fmt::format("{}%", static_cast<int>(std::nearbyint(progress * 100.0f)));
        co_await bg::NextFrame();
    }
    progressBar->SetValue(1);
    // Allowed only after the bar is full.
    load.SetAllowActivation(true);
}

void LoadingScreenManager::Describe(bg::ClassBuilder<LoadingScreenManager>& c) {
    c.Field("progressBar", &LoadingScreenManager::progressBar)
        .Field("progressText", &LoadingScreenManager::progressText)
        .Field("loadingTime", &LoadingScreenManager::loadingTime)
        .Field("SceneName", &LoadingScreenManager::SceneName);
}
