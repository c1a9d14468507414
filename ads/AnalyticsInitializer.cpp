/*
 * Starts analytics once the service reports its dependencies available. The first initialiser
 * created claims `Instance` and asks for the check; later ones return at once, so the check is not
 * asked for again while it exists. The completion then marks this object and initialises whichever
 * handler is shared at that moment.
 */
#include "ads/AnalyticsInitializer.h"

#include "ads/AnalyticsHandler.h"
#include "ads/WhileAlive.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/sdk/AnalyticsService.h"

void AnalyticsInitializer::OnCreated() {
    if (Instance)
        return;
    Instance = this;
    // Only an object without a parent is itself asked to outlive scene loads.
    if (!Owner().Parent())
        bg::Engine::Get().KeepAcrossLoads(Owner());
    bg::AnalyticsService::Current().CheckAndFixDependencies(
        WhileAlive(*this, [](AnalyticsInitializer& self, bg::DependencyStatus status) {
            if (status != bg::DependencyStatus::Available) {
                bg::Log::Error("Could not resolve all analytics dependencies: {}",
                               bg::DependencyStatusName(status));
                return;
            }
            self.isInitialized = true;
            if (AnalyticsHandler::Instance)
                AnalyticsHandler::Instance->InitializeAnalytics();
        }));
}

void AnalyticsInitializer::Describe(bg::ClassBuilder<AnalyticsInitializer>& c) {
    c.Static("Instance", &Instance).Field("isInitialized", &AnalyticsInitializer::isInitialized);
}
