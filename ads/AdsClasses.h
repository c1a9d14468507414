#pragma once

namespace bg {
class Registry;
}

/// Registers the advertising classes.
void RegisterAdsClasses(bg::Registry& registry);
