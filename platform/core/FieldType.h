#pragma once
// How each kind of scene field is read from scene data, written to state dumps, copied and
// remapped. A type becomes usable as a registered field by having a FieldCodec specialisation;
// the engine's folders add their own (materials, clips, ...) next to those types.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <nlohmann/json.hpp>

#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace bg {

class SceneObject;
class Component;
struct RecordInfo;

using Json = nlohmann::json;

/// A value in scene data that does not fit its field. `What` says what was expected; the reader
/// that caught it adds file, object and field.
class FieldError : public std::runtime_error {
public:
    explicit FieldError(std::string expected) : std::runtime_error(std::move(expected)) {}
};

/// What field readers need from whoever fills fields from data (the scene loader, the console).
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    /// Binds a reference once every object exists. `bind` gets the target object and the
    /// component class named in the data ("" if none) and returns false when no component fits.
    virtual void DeferRef(const Json& value, std::function<bool(SceneObject&, const std::string&)> bind,
                          std::string expected) = 0;
    /// A shared asset by kind ("material", "texture", "audio") and name; throws FieldError when unknown.
    virtual std::shared_ptr<void> Asset(std::string_view kind, const std::string& name) = 0;
};

/// Template objects mapped to their copies, for references inside a copied tree.
using RemapTable = std::unordered_map<const Object*, Object*>;

/// Operations on one C++ field type, type-erased.
struct TypeOps {
    std::string name;
    void (*read)(void* field, const Json& value, FieldReadContext& ctx);
    Json (*write)(const void* field);
    void (*copy)(void* dst, const void* src);
    /// Set for Ref types: repoints the reference through a RemapTable.
    void (*remap)(void* field, const RemapTable& table) = nullptr;
    /// Set for Ref types: the current target (null when empty or gone).
    Object* (*target)(const void* field) = nullptr;
    /// Set for nested records.
    const RecordInfo* record = nullptr;
    /// Set for lists and arrays.
    const TypeOps* element = nullptr;
    std::size_t (*count)(const void* field) = nullptr;
    void* (*at)(void* field, std::size_t index) = nullptr;
};

template <typename T> struct FieldCodec;
template <typename T> const TypeOps& TypeOf();

Json RefToJson(const Object* target);
std::string JsonKind(const Json& v);

template <> struct FieldCodec<bool> {
    static constexpr const char* kName = "bool";
    static void Read(bool& f, const Json& v, FieldReadContext&) {
        if (!v.is_boolean())
            throw FieldError("a boolean (true or false), got " + JsonKind(v));
        f = v.get<bool>();
    }
    static Json Write(const bool& f) { return f; }
};

template <> struct FieldCodec<int> {
    static constexpr const char* kName = "int";
    static void Read(int& f, const Json& v, FieldReadContext&) {
        if (!v.is_number_integer() &&
            !(v.is_number_float() && v.get<double>() == static_cast<int>(v.get<double>())))
            throw FieldError("an integer, got " + JsonKind(v));
        f = v.get<int>();
    }
    static Json Write(const int& f) { return f; }
};

template <> struct FieldCodec<float> {
    static constexpr const char* kName = "float";
    static void Read(float& f, const Json& v, FieldReadContext&) {
        if (!v.is_number())
            throw FieldError("a number, got " + JsonKind(v));
        f = v.get<float>();
    }
    static Json Write(const float& f) { return f; }
};

template <> struct FieldCodec<std::string> {
    static constexpr const char* kName = "string";
    static void Read(std::string& f, const Json& v, FieldReadContext&) {
        if (!v.is_string())
            throw FieldError("a string, got " + JsonKind(v));
        f = v.get<std::string>();
    }
    static Json Write(const std::string& f) { return f; }
};

template <int N, typename V> struct VectorCodec {
    static void Read(V& f, const Json& v, FieldReadContext&) {
        if (!v.is_array() || v.size() != N)
            throw FieldError("an array of " + std::to_string(N) + " numbers, got " + JsonKind(v));
        for (int i = 0; i < N; ++i) {
            if (!v[i].is_number())
                throw FieldError("an array of " + std::to_string(N) + " numbers, got " + JsonKind(v[i]) +
                                 " at " + std::to_string(i));
            f[i] = v[i].get<float>();
        }
    }
    static Json Write(const V& f) {
        Json out = Json::array();
        for (int i = 0; i < N; ++i)
            out.push_back(f[i]);
        return out;
    }
};
template <> struct FieldCodec<Vector2> : VectorCodec<2, Vector2> {
    static constexpr const char* kName = "Vector2";
};
template <> struct FieldCodec<Vector3> : VectorCodec<3, Vector3> {
    static constexpr const char* kName = "Vector3";
};
template <> struct FieldCodec<Vector4> : VectorCodec<4, Vector4> {
    static constexpr const char* kName = "Vector4";
};

/// Rotations are Euler degrees in data.
template <> struct FieldCodec<Quaternion> {
    static constexpr const char* kName = "rotation";
    static void Read(Quaternion& f, const Json& v, FieldReadContext& ctx) {
        Vector3 e;
        FieldCodec<Vector3>::Read(e, v, ctx);
        f = EulerDegrees(e);
    }
    static Json Write(const Quaternion& f) { return FieldCodec<Vector3>::Write(ToEulerDegrees(f)); }
};

/// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <> struct FieldCodec<Color> {
    static constexpr const char* kName = "colour";
    static void Read(Color& f, const Json& v, FieldReadContext& ctx);
    static Json Write(const Color& f) { return Json::array({f.r, f.g, f.b, f.a}); }
};

template <typename E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static constexpr const char* kName = "enum";
    static void Read(E& f, const Json& v, FieldReadContext& ctx) {
        int i = 0;
        FieldCodec<int>::Read(i, v, ctx);
        f = static_cast<E>(i);
    }
    static Json Write(const E& f) { return static_cast<int>(f); }
};

template <typename T> struct FieldCodec<Ref<T>> {
    static constexpr const char* kName = "reference";
    static void Read(Ref<T>& f, const Json& v, FieldReadContext& ctx) {
        if (v.is_null()) {
            f = {};
            return;
        }
        ctx.DeferRef(
            v, [&f](SceneObject& object, const std::string& component) { return Bind(f, object, component); },
            Expected());
    }
    static Json Write(const Ref<T>& f) { return RefToJson(f.Get()); }
    static bool Bind(Ref<T>& f, SceneObject& object, const std::string& component);
    // Demangling is slow and scenes hold thousands of references: name the type once.
    static const std::string& Expected() {
        static const std::string text = "a reference to " + DemangledName(typeid(T));
        return text;
    }
};

template <typename T> struct FieldCodec<std::vector<T>> {
    static constexpr const char* kName = "list";
    static void Read(std::vector<T>& f, const Json& v, FieldReadContext& ctx) {
        if (!v.is_array())
            throw FieldError("a list, got " + JsonKind(v));
        f.assign(v.size(), T{});
        for (std::size_t i = 0; i < v.size(); ++i) {
            try {
                FieldCodec<T>::Read(f[i], v[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError(std::string(e.what()) + " (element " + std::to_string(i) + ")");
            }
        }
    }
    static Json Write(const std::vector<T>& f) {
        Json out = Json::array();
        for (const T& e : f)
            out.push_back(FieldCodec<T>::Write(e));
        return out;
    }
};

template <> struct FieldCodec<std::vector<bool>> {
    static constexpr const char* kName = "list";
    static void Read(std::vector<bool>& f, const Json& v, FieldReadContext& ctx) {
        if (!v.is_array())
            throw FieldError("a list, got " + JsonKind(v));
        f.assign(v.size(), false);
        for (std::size_t i = 0; i < v.size(); ++i) {
            bool b = false;
            FieldCodec<bool>::Read(b, v[i], ctx);
            f[i] = b;
        }
    }
    static Json Write(const std::vector<bool>& f) {
        Json out = Json::array();
        for (bool b : f)
            out.push_back(b);
        return out;
    }
};

/// An optional value is null in data while unset.
template <typename T> struct FieldCodec<std::optional<T>> {
    static constexpr const char* kName = "optional";
    static void Read(std::optional<T>& f, const Json& v, FieldReadContext& ctx) {
        if (v.is_null()) {
            f.reset();
            return;
        }
        T value{};
        FieldCodec<T>::Read(value, v, ctx);
        f = std::move(value);
    }
    static Json Write(const std::optional<T>& f) { return f ? FieldCodec<T>::Write(*f) : Json(nullptr); }
};

template <typename T>
concept DescribedRecord = requires(T t) {
    T::Describe;
}
&&!std::derived_from<T, Component>;

namespace detail {
// Defined in Registry.h, which knows how records are described. The codec's members stay inline:
// some compilers reject out-of-line members of a constrained partial specialisation.
template <typename T> void ReadDescribedRecord(T& f, const Json& v, FieldReadContext& ctx);
template <typename T> Json WriteDescribedRecord(const T& f);
} // namespace detail

/// Plain records nested in classes: a JSON object of their own registered fields.
template <DescribedRecord T> struct FieldCodec<T> {
    static constexpr const char* kName = "record";
    static void Read(T& f, const Json& v, FieldReadContext& ctx) { detail::ReadDescribedRecord(f, v, ctx); }
    static Json Write(const T& f) { return detail::WriteDescribedRecord(f); }
};

namespace detail {
template <typename T> struct IsRef : std::false_type {};
template <typename T> struct IsRef<Ref<T>> : std::true_type {};
template <typename T> struct IsVector : std::false_type {};
template <typename T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <typename T> const RecordInfo* RecordFor();
} // namespace detail

template <typename T> const TypeOps& TypeOf() {
    static const TypeOps ops = [] {
        TypeOps o;
        o.name = FieldCodec<T>::kName;
        o.read = [](void* f, const Json& v, FieldReadContext& c) {
            FieldCodec<T>::Read(*static_cast<T*>(f), v, c);
        };
        o.write = [](const void* f) { return FieldCodec<T>::Write(*static_cast<const T*>(f)); };
        o.copy = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
        if constexpr (detail::IsRef<T>::value) {
            o.remap = [](void* f, const RemapTable& table) {
                T& ref = *static_cast<T*>(f);
                if (auto* target = ref.Get())
                    if (auto it = table.find(target); it != table.end())
                        ref = T(static_cast<decltype(target)>(it->second));
            };
            o.target = [](const void* f) -> Object* { return static_cast<const T*>(f)->Get(); };
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            // std::vector<bool> packs its bits: whole-list reads and writes only, no element paths.
            if constexpr (!std::is_same_v<E, bool>) {
                o.element = &TypeOf<E>();
                o.count = [](const void* f) { return static_cast<const T*>(f)->size(); };
                o.at = [](void* f, std::size_t i) -> void* { return &(*static_cast<T*>(f))[i]; };
            }
        } else if constexpr (DescribedRecord<T>) {
            o.record = detail::RecordFor<T>();
        }
        return o;
    }();
    return ops;
}

} // namespace bg
