#pragma once

#include <stdexcept>
#include <string>

namespace bg {

/// Thrown when code reaches through an empty Ref. The engine catches it at the boundary of every
/// hook, sequence step, delayed call and button handler, logs one error line and skips the rest
/// of that handler.
class MissingReference : public std::runtime_error {
public:
    MissingReference(const void* refAddress, std::string targetType)
        : std::runtime_error("missing reference to " + targetType), m_refAddress(refAddress),
          m_targetType(std::move(targetType)) {}

    /// Address of the Ref that was empty; used to name the member it is stored in.
    const void* RefAddress() const { return m_refAddress; }
    const std::string& TargetType() const { return m_targetType; }

private:
    const void* m_refAddress;
    std::string m_targetType;
};

} // namespace bg
