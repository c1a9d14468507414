#pragma once

#include <stdexcept>
#include <string>

namespace bg {

/// Thrown by SceneObject::Require when the object lacks the component a handler needs; caught at
/// the same boundary as MissingReference.
class MissingComponent : public std::runtime_error {
public:
    MissingComponent(std::string objectPath, std::string componentClass)
        : std::runtime_error("'" + objectPath + "' has no " + componentClass),
          m_objectPath(std::move(objectPath)), m_componentClass(std::move(componentClass)) {}

    const std::string& ObjectPath() const { return m_objectPath; }
    const std::string& ComponentClass() const { return m_componentClass; }

private:
    std::string m_objectPath;
    std::string m_componentClass;
};

} // namespace bg
