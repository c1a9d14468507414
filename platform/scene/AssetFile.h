#pragma once

#include "platform/core/FieldType.h"
#include "platform/scene/SceneLoadError.h"

#include <simdjson.h>

#include <optional>
#include <string>
#include <string_view>

namespace bg {

using JsonElement = simdjson::dom::element;

/// One JSON asset file (scene, prefab, build list), read and parsed. Its elements live as long as
/// it does, so it neither copies nor moves.
class AssetFile {
public:
    AssetFile() = default;
    AssetFile(const AssetFile&) = delete;
    AssetFile& operator=(const AssetFile&) = delete;

    /// Reads and parses the file at `path`; on failure fills `error` (a missing file, or the line
    /// and column of the first syntax fault) and returns false.
    bool Read(const std::string& path, SceneLoadError& error);
    /// The document's top value; only after a successful Read.
    JsonElement Root() const { return m_document.root(); }

private:
    simdjson::dom::document m_document;
};

/// The value of `key` in `object`, or nothing when `object` is no object or lacks the key. Of a
/// key written twice the last one counts.
std::optional<JsonElement> FindKey(std::optional<JsonElement> object, std::string_view key);

/// True when `value` is an object whose keys are all `key`.
bool HasOnlyKey(JsonElement value, std::string_view key);

/// `value` as an nlohmann value, the form field codecs read; a key written twice keeps its last value.
Json ToJson(JsonElement value);

/// True for a scene or prefab name that maps to one file in its folder: not empty, no path
/// separators, not "." or "..".
bool IsAssetName(std::string_view name);

} // namespace bg
