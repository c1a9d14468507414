/*
 * Reads JSON asset files with simdjson and provides the lookups and conversions the scene readers
 * share. Read fills the document that the parsed elements point into, and a syntax fault sends the
 * text through the nlohmann parser as well, to find its place. FindKey and ToJson both let the
 * last value of a repeated key win, so walking elements directly and converting them first give
 * the same answer.
 */
#include "platform/scene/AssetFile.h"

#include "platform/core/detail/FieldJson.h"
#include "platform/scene/detail/AssetJson.h"

#include <fmt/format.h>

#include <algorithm>

namespace bg {
namespace {

struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

// The parser counts bytes read up to and including the fault; people look for lines and columns.
TextPosition PositionOf(std::string_view text, std::size_t bytesRead) {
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
    // Searching from "column " on skips any earlier colon in the prefix. A message without that
    // word is searched from its start, and one without a colon is returned whole.
    const auto colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// The fast parser only says what went wrong; the nlohmann parser, run again on the rare bad
// file, says where.
std::string SyntaxFault(std::string_view text, simdjson::error_code code) {
    try {
        [[maybe_unused]] const Json whole = Json::parse(text);
    } catch (const Json::parse_error& e) {
        const TextPosition at = PositionOf(text, e.byte);
        return fmt::format("valid JSON at line {}, column {}: {}", at.line, at.column, Reason(e));
    } catch (const Json::exception&) {
    }
    // Reached when the nlohmann parser accepts what simdjson refused, or fails with something
    // other than a parse error, such as a number out of range. No position is known then, so the
    // message has simdjson's description alone.
    return std::string("JSON the loader can read, got: ") + simdjson::error_message(code);
}

} // namespace

// Document is an incomplete type in the header, so the constructor and the destructor are defined
// here, where it is complete.
AssetFile::AssetFile() : m_document(std::make_unique<Document>()) {}

AssetFile::~AssetFile() = default;

bool AssetFile::Read(const std::string& path, SceneLoadError& error) {
    simdjson::padded_string text;
    if (simdjson::padded_string::load(path).get(text)) {
        error = {path, "", "", "a readable file, but it is missing or cannot be opened"};
        return false;
    }
    // Editors may start a file with a UTF-8 byte order mark, which simdjson does not skip.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::size_t skip = std::string_view(text).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    simdjson::dom::parser parser;
    // The final `false` tells simdjson not to copy the input, which requires padding after the
    // text. padded_string supplies it, and skipping bytes at the front leaves it intact. The
    // results, strings included, are stored in the document, so `text` and `parser` may go when
    // Read returns.
    const auto parsed =
        parser.parse_into_document(m_document->dom, text.data() + skip, text.size() - skip, false);
    if (parsed.error()) {
        error = {path, "", "", SyntaxFault(text, parsed.error())};
        return false;
    }
    return true;
}

Json AssetFile::ToJson() const {
    return bg::ToJson(DocumentRoot(*this));
}

// Takes an optional so that lookups can be chained: a missing outer object, or a value that is no
// object, gives an empty result.
std::optional<JsonElement> FindKey(std::optional<JsonElement> object, std::string_view key) {
    if (!object || !object->is_object())
        return std::nullopt;
    const simdjson::dom::object members = object->get_object().value_unsafe();
    // The walk does not stop at the first match, so the last value of a repeated key is returned.
    std::optional<JsonElement> found;
    for (const auto& [k, v] : members)
        if (k == key)
            found = v;
    return found;
}

// An empty object passes too, so a caller that needs the key to be present must also look it up.
bool HasOnlyKey(JsonElement value, std::string_view key) {
    if (!value.is_object())
        return false;
    const simdjson::dom::object members = value.get_object().value_unsafe();
    return std::all_of(members.begin(), members.end(), [&](const auto& member) { return member.key == key; });
}

Json ToJson(JsonElement value) {
    switch (value.type()) {
    case simdjson::dom::element_type::ARRAY: {
        const simdjson::dom::array items = value.get_array().value_unsafe();
        Json out = Json::array();
        out.get_ref<Json::array_t&>().reserve(items.size());
        for (JsonElement e : items)
            out.push_back(ToJson(e));
        return out;
    }
    case simdjson::dom::element_type::OBJECT: {
        const simdjson::dom::object members = value.get_object().value_unsafe();
        Json out = Json::object();
        // Assigning through operator[] lets a later value replace an earlier one under the same
        // key.
        for (const auto& [k, v] : members)
            out[std::string(k)] = ToJson(v);
        return out;
    }
    case simdjson::dom::element_type::INT64: {
        // The nlohmann parser makes integers without a minus sign unsigned; codecs see the same.
        const std::int64_t i = value.get_int64().value_unsafe();
        return i >= 0 ? Json(static_cast<std::uint64_t>(i)) : Json(i);
    }
    case simdjson::dom::element_type::UINT64:
        return value.get_uint64().value_unsafe();
    case simdjson::dom::element_type::DOUBLE:
        return value.get_double().value_unsafe();
    case simdjson::dom::element_type::STRING:
        return value.get_string().value_unsafe();
    case simdjson::dom::element_type::BOOL:
        return value.get_bool().value_unsafe();
    case simdjson::dom::element_type::NULL_VALUE:
        break;
    }
    return nullptr;
}

// The backslash is refused on every platform, so a name is judged the same way on Windows and
// elsewhere.
bool IsAssetName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

} // namespace bg
