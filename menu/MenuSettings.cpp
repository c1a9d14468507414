/*
 * Connects the settings sliders and quality marks to the preference store and to the audio and
 * render systems. On first activation the stored values go into the sliders and are then applied;
 * later, each change is stored first and applied after. The volumes are applied from the sliders
 * themselves, so a slider must hold its value before ApplyVolumes runs.
 */
#include "menu/MenuSettings.h"

#include "ads/AdsController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/CharConv.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"

#include <fmt/format.h>

#include <string>

namespace {

// Also the length of kSceneScale, so a checked quality is a valid index into it.
constexpr int kQualityLevels = 3;
// The share of the screen's resolution the 3D view is drawn at, by quality: low-end phones
// spend most of a frame filling pixels.
constexpr float kSceneScale[kQualityLevels] = {0.5f, 0.75f, 1};

// The default float format is the shortest text that reads back as the same number: 0.75 is stored
// as "0.75".
void Write(const char* key, float value) {
    bg::PreferenceStore::Current().SetString(key, fmt::format("{}", value));
}

// Sets a slider from stored data without running its change bindings (which would store it back).
void Place(bg::Slider& slider, float value) {
    // Assigning the value directly needs UpdateVisuals after it, so that the slider is drawn at
    // the new position.
    slider.value = value;
    slider.UpdateVisuals();
}

} // namespace

void MenuSettings::Describe(bg::ClassBuilder<MenuSettings>& c) {
    c.Field("musicSlider", &MenuSettings::musicSlider)
        .Field("soundSlider", &MenuSettings::soundSlider)
        .Field("sensitivitySlider", &MenuSettings::sensitivitySlider)
        .Field("qualityMarks", &MenuSettings::qualityMarks)
        .Field("privacyNotice", &MenuSettings::privacyNotice)
        .Operation("MusicVolumeChanged", &MenuSettings::MusicVolumeChanged)
        .Operation("SoundVolumeChanged", &MenuSettings::SoundVolumeChanged)
        .Operation("SensitivityChanged", &MenuSettings::SensitivityChanged)
        .Operation("SetQuality", &MenuSettings::SetQuality)
        .Operation("PrivacyOptions", &MenuSettings::PrivacyOptions);
}

float MenuSettings::Read(const char* key, float fallback) {
    const std::string text = bg::PreferenceStore::Current().GetString(key);
    float value = 0;
    const auto [end, error] = bg::FromChars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "0.5" is accepted, while "0.5x" stops early and gives the
    // fallback.
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

void MenuSettings::OnFirstActive() {
    Place(*musicSlider, Read(kMusicVolumeKey, kDefaultVolume));
    Place(*soundSlider, Read(kSoundVolumeKey, kDefaultVolume));
    Place(*sensitivitySlider, Read(kSteeringSensitivityKey, kDefaultSensitivity));
    // The cast drops any fraction, so "1.7" counts as quality 1.
    int quality = static_cast<int>(Read(kGraphicsQualityKey, kDefaultQuality));
    // Stored text can hold any number, and ApplyQuality indexes with it, so a value outside 0 to 2
    // becomes the default.
    if (quality < 0 || quality >= kQualityLevels)
        quality = kDefaultQuality;
    ShowQuality(quality);
    ApplyQuality(quality);
    // Comes after Place has filled both volume sliders, since it reads them.
    ApplyVolumes();
}

void MenuSettings::MusicVolumeChanged() {
    Write(kMusicVolumeKey, musicSlider->value);
    ApplyVolumes();
}

void MenuSettings::SoundVolumeChanged() {
    Write(kSoundVolumeKey, soundSlider->value);
    ApplyVolumes();
}

// Only stores the value; there is nothing in the menu to apply it to.
void MenuSettings::SensitivityChanged() {
    Write(kSteeringSensitivityKey, sensitivitySlider->value);
}

// The range check comes before the write, so a bad value reaches neither the store nor the
// renderer.
void MenuSettings::SetQuality(int quality) {
    if (quality < 0 || quality >= kQualityLevels)
        return;
    Write(kGraphicsQualityKey, static_cast<float>(quality));
    ShowQuality(quality);
    ApplyQuality(quality);
}

void MenuSettings::PrivacyOptions() {
    AdsController& ads = *AdsController::Instance;
    // A button that opens nothing would seem broken: the player is told why instead.
    if (!ads.PrivacyOptionsRequired()) {
        privacyNotice->SetActive(true);
        return;
    }
    // The callback captures nothing from this object, so it does not depend on the panel still
    // existing when the form ends.
    ads.ShowPrivacyOptionsForm([](std::optional<std::string> error) {
        if (error)
            bg::Log::Info("Privacy options form failed: {}", *error);
    });
}

// Turns on the mark whose index equals `quality` and turns the others off.
void MenuSettings::ShowQuality(int quality) {
    for (std::size_t i = 0; i < qualityMarks.size(); ++i)
        qualityMarks[i]->SetActive(static_cast<int>(i) == quality);
}

// Does no range check of its own: both callers pass 0 to 2. Without an engine or render system it
// does nothing.
void MenuSettings::ApplyQuality(int quality) {
    if (bg::Engine* engine = bg::Engine::Current())
        if (auto* render = engine->FindSystem<bg::RenderSystem>())
            render->SetSceneScale(kSceneScale[quality]);
}

// Sets both groups whichever slider moved, and does nothing when there is no audio system.
void MenuSettings::ApplyVolumes() {
    if (bg::AudioSystem* audio = bg::AudioSystem::Current()) {
        audio->SetGroupVolume(bg::AudioGroup::Music, musicSlider->value);
        audio->SetGroupVolume(bg::AudioGroup::Sound, soundSlider->value);
    }
}
