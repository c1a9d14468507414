#pragma once

#include "platform/core/Behaviour.h"

/// Where an iOS build would ask for the tracking permission; does nothing on the other platforms.
class AttPermissionRequest : public bg::Behaviour {};
