/*
 * Joins the known parts of a load error with ": " and skips empty ones, so file "a.json", field
 * "x" and message "m" give "a.json: field 'x': m".
 */
#include "platform/scene/SceneLoadError.h"

namespace bg {

std::string SceneLoadError::Describe() const {
    std::string out = file;
    auto append = [&out](const std::string& part) {
        if (!part.empty())
            out += (out.empty() ? "" : ": ") + part;
    };
    std::string where;
    if (!objectPath.empty())
        where = "object '" + objectPath + "'";
    if (!field.empty())
        where += (where.empty() ? "field '" : ", field '") + field + "'";
    append(where);
    append(message);
    return out;
}

} // namespace bg
