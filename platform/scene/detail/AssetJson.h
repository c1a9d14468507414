#pragma once
// The parsed values of an AssetFile, for the scene module's .cpp files that walk them (the scene
// build, the file's own codecs). simdjson is a large header: nothing else includes this one.

#include "platform/scene/AssetFile.h"

#include <simdjson.h>

#include <optional>
#include <string_view>

namespace bg {

using JsonElement = simdjson::dom::element;

struct AssetFile::Document {
    simdjson::dom::document dom;
};

/// The document's top value; only after a successful Read.
inline JsonElement DocumentRoot(const AssetFile& file) {
    return file.Parsed().dom.root();
}

/// The value of `key` in `object`, or nothing when `object` is no object or lacks the key. Of a
/// key written twice the last one counts.
std::optional<JsonElement> FindKey(std::optional<JsonElement> object, std::string_view key);

/// True when `value` is an object whose keys are all `key`.
bool HasOnlyKey(JsonElement value, std::string_view key);

/// `value` as an nlohmann value, the form field codecs read; a key written twice keeps its last value.
Json ToJson(JsonElement value);

} // namespace bg
