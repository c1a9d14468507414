#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

#include <memory>
#include <vector>

/// The level scene's side of the weather: applies the weather the menu chose (`MM_::weather`)
/// once, when it first runs.
class WeatherSelection : public bg::Behaviour {
public:
    std::shared_ptr<bg::Material> sunnySkybox;
    std::shared_ptr<bg::Material> rainySkybox; ///< rain and cloudy
    bg::Ref<bg::SceneObject> rainEffect;
    bg::Ref<bg::SceneObject> DirectionLight;
    float rotationSpeed = 1; ///< cloudy sky: degrees of turn per second the game has been running
    std::vector<bg::Ref<bg::SceneObject>> AllRainsObject; ///< further rain, switched on with rain

    void SetSunnyWeather();
    void SetRainyWeather();
    void SetCloudyWeather();

    static void Describe(bg::ClassBuilder<WeatherSelection>& c);

protected:
    void OnFirstActive() override;

private:
    void Apply(const std::shared_ptr<bg::Material>& sky, bool rain);
    /// Turns the cloudy sky once, by how long the game has been running.
    bg::Sequence ApnaUpdate_System();
};
