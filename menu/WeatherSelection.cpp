/*
 * Dresses a scene in the weather chosen in the menu, read from MM_::weather on first activation.
 * Each of the three setters passes a sky and a rain flag to Apply. A value outside 1 to 3, such as
 * the initial 0, leaves the scene as it was.
 */
#include "menu/WeatherSelection.h"

#include "menu/MM_.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/Environment.h"

void WeatherSelection::OnFirstActive() {
    if (MM_::weather == 1) {
        SetSunnyWeather();
    } else if (MM_::weather == 2) {
        SetRainyWeather();
        for (const bg::Ref<bg::SceneObject>& rain : AllRainsObject)
            if (rain)
                rain->SetActive(true);
    } else if (MM_::weather == 3) {
        SetCloudyWeather();
        // Follows SetCloudyWeather because the sequence turns whichever sky is then in place.
        StartSequence("ApnaUpdate_System", ApnaUpdate_System());
    }
}

void WeatherSelection::SetSunnyWeather() {
    Apply(sunnySkybox, false);
}

void WeatherSelection::SetRainyWeather() {
    Apply(rainySkybox, true);
}

// Cloudy is the rainy sky without rain, so the directional light stays on.
void WeatherSelection::SetCloudyWeather() {
    Apply(rainySkybox, false);
}

// Rain and the directional light are opposites: one flag switches both.
void WeatherSelection::Apply(const std::shared_ptr<bg::Material>& sky, bool rain) {
    if (bg::Environment* env = bg::Environment::Active())
        env->skyMaterial = sky;
    rainEffect->SetActive(rain);
    DirectionLight->SetActive(!rain);
}

// Turns the sky once, by run time times speed: 10 seconds at speed 2 gives 20. The angle is set on
// the shared material itself, so other users of it see it too.
bg::Sequence WeatherSelection::ApnaUpdate_System() {
    const bg::Environment* env = bg::Environment::Active();
    if (const std::shared_ptr<bg::Material> sky = env ? env->skyMaterial : nullptr)
        sky->SetFloat("_Rotation", static_cast<float>(bg::Time::RealtimeSinceStart()) * rotationSpeed);
    co_return;
}

void WeatherSelection::Describe(bg::ClassBuilder<WeatherSelection>& c) {
    c.Field("sunnySkybox", &WeatherSelection::sunnySkybox)
        .Field("rainySkybox", &WeatherSelection::rainySkybox)
        .Field("rainEffect", &WeatherSelection::rainEffect)
        .Field("DirectionLight", &WeatherSelection::DirectionLight)
        .Field("rotationSpeed", &WeatherSelection::rotationSpeed)
        .Field("AllRainsObject", &WeatherSelection::AllRainsObject)
        .Operation("SetSunnyWeather", &WeatherSelection::SetSunnyWeather)
        .Operation("SetRainyWeather", &WeatherSelection::SetRainyWeather)
        .Operation("SetCloudyWeather", &WeatherSelection::SetCloudyWeather);
}
