#pragma once
// Fixture: a live engine with the simulated SDKs, stepped at 60 frames per second.

#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/sdk/SdkSystem.h"
#include "tests/support/SceneTest.h"

#include <memory>

namespace bg::test {

class SdkTest : public SceneTest {
protected:
    static SdkConfig QuickConfig() {
        SdkConfig config;
        config.ads.latencySeconds = 0.5;
        config.consent.latencySeconds = 0.25;
        return config;
    }

    SdkTest() {
        Random::Seed(7);
        ads.Initialize(nullptr);
        Simulate(0.5f);
    }
    Device& device = engine.AddSystem(std::make_unique<Device>());
    SdkSystem& sdk = engine.AddSystem(std::make_unique<SdkSystem>(QuickConfig()));
    AdNetwork& ads = sdk.Ads();
};

} // namespace bg::test
