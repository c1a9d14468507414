#pragma once

#include <string>

namespace bg {

/// A scene load that failed: which file, where in it, and what was expected there.
struct SceneLoadError {
    std::string file;
    std::string objectPath; ///< "" when the fault is not inside an object
    std::string field;      ///< "" when the fault is not inside a field
    std::string message;    ///< what was expected / what went wrong
    /// "file: object 'path', field 'x': message" (parts present only when known).
    std::string Describe() const;
};

} // namespace bg
