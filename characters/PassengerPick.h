#pragma once

#include "characters/PassengerWalker.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/Sequence.h"

/// Walks a waiting passenger into the bus and seats it; four seconds later it hands the bus
/// back to the player and removes itself, leaving the figure seated under the bus.
class PassengerPick : public PassengerWalker {
public:
    static void Describe(bg::ClassBuilder<PassengerPick>& c);

protected:
    void Arrived() override;

private:
    bg::Sequence DisableCutScene();
};
