#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

/// The main menu. Owns the choices that cross into the level scene as static values, alive for
/// the whole run and never stored.
class MM_ : public bg::Behaviour {
public:
    static inline int levelNo = 0;   ///< level to play, 1..5
    static inline int carNumber = 0; ///< chosen bus, 1..3
    static inline int weather = 0;   ///< 1 day, 2 rain, 3 cloudy
    static inline int mode = 0;      ///< game mode; 1 is the only one offered
    static inline bg::Ref<MM_> Instance;

    static void Describe(bg::ClassBuilder<MM_>& c) {
        c.Static("levelNo", &levelNo)
            .Static("carNumber", &carNumber)
            .Static("weather", &weather)
            .Static("mode", &mode);
    }

protected:
    void OnFirstActive() override;
};
