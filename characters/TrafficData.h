#pragma once

#include "platform/core/Behaviour.h"

/// Marks a traffic vehicle in the scene; it has no fields and does nothing.
class TrafficData : public bg::Behaviour {};
