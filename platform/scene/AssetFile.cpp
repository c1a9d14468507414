#include "platform/scene/AssetFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

namespace bg {
namespace {

struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

// The parser counts bytes read up to and including the fault; people look for lines and columns.
TextPosition PositionOf(const std::string& text, std::size_t bytesRead) {
    TextPosition at;
    const std::size_t end = std::min(bytesRead > 0 ? bytesRead - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return at;
}

// The parser's own words after its "[json.exception...] parse error at line L, column C: " prefix.
std::string Reason(const Json::parse_error& e) {
    const std::string what = e.what();
    const auto column = what.find("column ");
    const auto colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

std::optional<Json> ReadJsonFile(const std::string& path, SceneLoadError& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text;
    if (in) {
        text.resize(static_cast<std::size_t>(in.tellg()));
        in.seekg(0).read(text.data(), static_cast<std::streamsize>(text.size()));
    }
    if (!in) {
        error = {path, "", "", "a readable file, but it is missing or cannot be opened"};
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        const TextPosition at = PositionOf(text, e.byte);
        error = {path, "", "",
                 fmt::format("valid JSON at line {}, column {}: {}", at.line, at.column, Reason(e))};
        return std::nullopt;
    }
}

bool IsAssetName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

} // namespace bg
