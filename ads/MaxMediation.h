#pragma once

#include "platform/core/Behaviour.h"

/// Placeholder of a second mediation network, which the game does not carry.
class MaxMediation : public bg::Behaviour {};
