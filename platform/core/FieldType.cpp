/*
 * Turns JSON values into C++ field values and back, one codec per type. A read checks the kind of
 * the value first and throws FieldError saying what was expected and what came instead. Vectors
 * share one pair of templates, rotations pass through the Vector3 codec, and references are
 * written as object paths.
 */
#include "platform/core/FieldType.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/detail/FieldJson.h"

namespace bg {

namespace detail {

bool IsNull(const Json& v) {
    return v.is_null();
}

void SetNull(Json& out) {
    out = nullptr;
}

// Only the two callbacks know the list's real type, so this one body serves every element type.
void ReadList(const Json& v, FieldReadContext& ctx, void* list, void (*resize)(void* list, std::size_t count),
              void (*readAt)(void* list, std::size_t index, const Json& element, FieldReadContext& ctx)) {
    if (!v.is_array())
        throw FieldError("a list, got " + JsonKind(v));
    // Full size before the first element is read: a reference element hands its own address to a
    // deferred bind, which a later reallocation would leave dangling.
    resize(list, v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        try {
            readAt(list, i, v[i], ctx);
        } catch (const FieldError& e) {
            // Nested lists add a suffix per level, innermost first: a string at [2][0] of a list
            // of int lists ends in "(element 0) (element 2)".
            throw FieldError(std::string(e.what()) + " (element " + std::to_string(i) + ")");
        }
    }
}

void WriteList(Json& out, const void* list, std::size_t count,
               void (*writeAt)(const void* list, std::size_t index, Json& element)) {
    // Set before the loop so that an empty list still comes out as [].
    out = Json::array();
    for (std::size_t i = 0; i < count; ++i) {
        Json element;
        writeAt(list, i, element);
        out.push_back(std::move(element));
    }
}

} // namespace detail

namespace {

template <int N, typename V> void ReadVector(V& f, const Json& v) {
    if (!v.is_array() || v.size() != N)
        throw FieldError("an array of " + std::to_string(N) + " numbers, got " + JsonKind(v));
    // Stores as it goes: when a component is refused, those before it have already been
    // overwritten.
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number())
            throw FieldError("an array of " + std::to_string(N) + " numbers, got " + JsonKind(v[i]) + " at " +
                             std::to_string(i));
        f[i] = v[i].get<float>();
    }
}

template <int N, typename V> void WriteVector(const V& f, Json& out) {
    out = Json::array();
    for (int i = 0; i < N; ++i)
        out.push_back(f[i]);
}

} // namespace

void FieldCodec<bool>::Read(bool& f, const Json& v, FieldReadContext&) {
    if (!v.is_boolean())
        throw FieldError("a boolean (true or false), got " + JsonKind(v));
    f = v.get<bool>();
}
void FieldCodec<bool>::Write(const bool& f, Json& out) {
    out = f;
}

void FieldCodec<int>::Read(int& f, const Json& v, FieldReadContext&) {
    // A float passes when the cast loses nothing: 2.0 casts to 2 and is equal, 2.5 also casts to 2
    // and is refused.
    if (!v.is_number_integer() &&
        !(v.is_number_float() && v.get<double>() == static_cast<int>(v.get<double>())))
        throw FieldError("an integer, got " + JsonKind(v));
    f = v.get<int>();
}
void FieldCodec<int>::Write(const int& f, Json& out) {
    out = f;
}

void FieldCodec<float>::Read(float& f, const Json& v, FieldReadContext&) {
    // Integers count as numbers too, so 1 is as good as 1.0.
    if (!v.is_number())
        throw FieldError("a number, got " + JsonKind(v));
    f = v.get<float>();
}
void FieldCodec<float>::Write(const float& f, Json& out) {
    out = f;
}

void FieldCodec<std::string>::Read(std::string& f, const Json& v, FieldReadContext&) {
    if (!v.is_string())
        throw FieldError("a string, got " + JsonKind(v));
    f = v.get<std::string>();
}
void FieldCodec<std::string>::Write(const std::string& f, Json& out) {
    out = f;
}

void FieldCodec<Vector2>::Read(Vector2& f, const Json& v, FieldReadContext&) {
    ReadVector<2>(f, v);
}
void FieldCodec<Vector2>::Write(const Vector2& f, Json& out) {
    WriteVector<2>(f, out);
}
void FieldCodec<Vector3>::Read(Vector3& f, const Json& v, FieldReadContext&) {
    ReadVector<3>(f, v);
}
void FieldCodec<Vector3>::Write(const Vector3& f, Json& out) {
    WriteVector<3>(f, out);
}
void FieldCodec<Vector4>::Read(Vector4& f, const Json& v, FieldReadContext&) {
    ReadVector<4>(f, v);
}
void FieldCodec<Vector4>::Write(const Vector4& f, Json& out) {
    WriteVector<4>(f, out);
}

void FieldCodec<Quaternion>::Read(Quaternion& f, const Json& v, FieldReadContext& ctx) {
    // Read into a local, so a refused value leaves the rotation unchanged.
    Vector3 e;
    FieldCodec<Vector3>::Read(e, v, ctx);
    f = EulerDegrees(e);
}
void FieldCodec<Quaternion>::Write(const Quaternion& f, Json& out) {
    FieldCodec<Vector3>::Write(ToEulerDegrees(f), out);
}

void FieldCodec<Color>::Read(Color& f, const Json& v, FieldReadContext&) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Seven characters are '#' and three digit pairs, nine add alpha. The digits are checked
        // here because stoi stops quietly at the first bad one, reading "1g" as 1.
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok)
            throw FieldError("a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        // Scales the two digits at i to 0..1: "#ff8000" gives 255, 128 and 0, so 1, about 0.502
        // and 0.
        auto channel = [&](std::size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
        f = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        throw FieldError("a colour [r, g, b] or [r, g, b, a], got " + JsonKind(v));
    // Alpha stays 1 when the data has only three numbers.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number())
            throw FieldError("a colour [r, g, b] or [r, g, b, a] of numbers");
        c[i] = v[i].get<float>();
    }
    f = {c[0], c[1], c[2], c[3]};
}
void FieldCodec<Color>::Write(const Color& f, Json& out) {
    // Written as four numbers even if it was read from a "#rrggbb" string; Read takes both.
    out = Json::array({f.r, f.g, f.b, f.a});
}

void FieldCodec<std::vector<bool>>::Read(std::vector<bool>& f, const Json& v, FieldReadContext& ctx) {
    if (!v.is_array())
        throw FieldError("a list, got " + JsonKind(v));
    f.assign(v.size(), false);
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Elements of the packed list are proxies, to which the bool& of the codec cannot bind,
        // hence the local.
        bool b = false;
        FieldCodec<bool>::Read(b, v[i], ctx);
        f[i] = b;
    }
}
void FieldCodec<std::vector<bool>>::Write(const std::vector<bool>& f, Json& out) {
    out = Json::array();
    for (bool b : f)
        out.push_back(b);
}

std::string JsonKind(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::number_float:
        return "a number";
    // Signed and unsigned integers both end up here.
    default:
        return "an integer";
    }
}

void RefToJson(const Object* target, Json& out) {
    if (!target) {
        // The reference codec reads null back as an empty reference.
        out = nullptr;
        return;
    }
    if (auto* o = dynamic_cast<const SceneObject*>(target)) {
        out = Json{{"ref", o->Path()}};
        return;
    }
    // Unchecked cast: whatever is not a scene object must be a component, so another class derived
    // from Object needs its own branch above.
    auto* c = static_cast<const Component*>(target);
    out = Json{{"ref", c->Owner().Path()}, {"component", c->ClassName()}};
}

} // namespace bg
