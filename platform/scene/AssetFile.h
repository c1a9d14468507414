#pragma once

#include "platform/core/FieldType.h"
#include "platform/scene/SceneLoadError.h"

#include <optional>
#include <string>
#include <string_view>

namespace bg {

/// Reads and parses the JSON file at `path`; on failure fills `error` (a missing file, or the line
/// and column of the first syntax fault) and returns nothing.
std::optional<Json> ReadJsonFile(const std::string& path, SceneLoadError& error);

/// True for a scene or prefab name that maps to one file in its folder: not empty, no path
/// separators, not "." or "..".
bool IsAssetName(std::string_view name);

} // namespace bg
