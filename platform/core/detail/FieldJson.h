#pragma once
// The whole JSON type, for the .cpp files that read or write field values; headers see only its
// forward declaration in FieldType.h.

#include "platform/core/FieldType.h"

#include <nlohmann/json.hpp>

namespace bg {

/// The value of a field of type `type` stored at `field`, as JSON.
inline Json WriteField(const TypeOps& type, const void* field) {
    Json out;
    type.write(field, out);
    return out;
}

/// `value` written by its type's codec.
template <typename T> Json WriteValue(const T& value) {
    Json out;
    FieldCodec<T>::Write(value, out);
    return out;
}

} // namespace bg
