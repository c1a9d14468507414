#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

/// Checks the analytics service's dependencies once per process and then starts the analytics
/// handler.
class AnalyticsInitializer : public bg::Behaviour {
public:
    static inline bg::Ref<AnalyticsInitializer> Instance;
    bool isInitialized = false;

    static void Describe(bg::ClassBuilder<AnalyticsInitializer>& c) {
        c.Static("Instance", &Instance).Field("isInitialized", &AnalyticsInitializer::isInitialized);
    }

protected:
    void OnCreated() override;
};
