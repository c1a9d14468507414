#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"

#include <vector>

/// The settings panel: music and sound volume, steering sensitivity and graphics quality, kept
/// in the preference store, and the way to the consent choices. Place it on an object that is
/// active from the menu's start, so the stored volumes apply before the panel is first opened.
/// The volumes are the audio system's music and sound group volumes, so they hold in every scene.
class MenuSettings : public bg::Behaviour {
public:
    // Stored as decimal text, so that a missing key (read as "") falls back to the default.
    static constexpr const char* kMusicVolumeKey = "settings.musicVolume";
    static constexpr const char* kSoundVolumeKey = "settings.soundVolume";
    static constexpr const char* kSteeringSensitivityKey = "settings.steeringSensitivity";
    static constexpr const char* kGraphicsQualityKey = "settings.graphicsQuality";
    static constexpr float kDefaultVolume = 1;
    static constexpr float kDefaultSensitivity = 1;
    static constexpr int kDefaultQuality = 2; ///< 0 low, 1 medium, 2 high

    bg::Ref<bg::Slider> musicSlider;
    bg::Ref<bg::Slider> soundSlider;
    bg::Ref<bg::Slider> sensitivitySlider;
    std::vector<bg::Ref<bg::SceneObject>> qualityMarks; ///< the chosen mark of low, medium, high
    bg::Ref<bg::SceneObject> privacyNotice;             ///< says that no privacy options apply here

    /// Reads the stored value of `key`, or `fallback` when it is missing or not a number.
    static float Read(const char* key, float fallback);

    /// Stores and applies the music slider's value.
    void MusicVolumeChanged();
    /// Stores and applies the sound slider's value.
    void SoundVolumeChanged();
    /// Stores the steering slider's value; the level's buses steer by it.
    void SensitivityChanged();
    /// Stores and applies quality 0 (low), 1 (medium) or 2 (high): the 3D view is drawn at half,
    /// three quarters or all of the screen's resolution. Other values do nothing.
    void SetQuality(int quality);
    /// Opens the consent service's privacy options form, or where it does not apply says so.
    void PrivacyOptions();

    static void Describe(bg::ClassBuilder<MenuSettings>& c);

protected:
    void OnFirstActive() override;

private:
    void ShowQuality(int quality);
    void ApplyQuality(int quality);
    void ApplyVolumes();
};
