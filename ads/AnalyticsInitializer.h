#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"

/// Checks the analytics service's dependencies once per process and then starts the analytics
/// handler.
class AnalyticsInitializer : public bg::Behaviour {
public:
    static inline bg::Ref<AnalyticsInitializer> Instance;
    bool isInitialized = false;

    static void Describe(bg::ClassBuilder<AnalyticsInitializer>& c);

protected:
    void OnCreated() override;
};
