#pragma once

#include "platform/core/FieldType.h"
#include "platform/scene/SceneLoadError.h"

#include <memory>
#include <string>
#include <string_view>

namespace bg {

/// One JSON asset file (scene, prefab, build list), read and parsed. Its values live as long as it
/// does, so it neither copies nor moves. The scene module's readers walk them through
/// detail/AssetJson.h, which keeps the parser's types out of every other file.
class AssetFile {
public:
    /// The parsed document; defined in detail/AssetJson.h.
    struct Document;

    AssetFile();
    ~AssetFile();
    AssetFile(const AssetFile&) = delete;
    AssetFile& operator=(const AssetFile&) = delete;

    /// Reads and parses the file at `path`; on failure fills `error` (a missing file, or the line
    /// and column of the first syntax fault) and returns false.
    bool Read(const std::string& path, SceneLoadError& error);
    /// What Read parsed; only after a successful Read.
    const Document& Parsed() const { return *m_document; }
    /// The whole document as an nlohmann value, for files read whole (the build list); a key
    /// written twice keeps its last value. Only after a successful Read.
    Json ToJson() const;

private:
    std::unique_ptr<Document> m_document;
};

/// True for a scene or prefab name that maps to one file in its folder: not empty, no path
/// separators, not "." or "..".
bool IsAssetName(std::string_view name);

} // namespace bg
