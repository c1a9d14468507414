#pragma once

#include "characters/PassengerWalker.h"
#include "platform/core/RegistryFwd.h"

/// Walks a passenger from the bus to its place at the destination and leaves it standing there.
class PassengerDrop : public PassengerWalker {
public:
    static void Describe(bg::ClassBuilder<PassengerDrop>& c);

protected:
    void Arrived() override;
};
