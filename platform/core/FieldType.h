#pragma once
// How each kind of scene field is read from scene data, written to state dumps, copied and
// remapped. A type becomes usable as a registered field by having a FieldCodec specialisation;
// the engine's folders add their own (materials, clips, ...) next to those types. A codec has
//
//   static void Read(T& field, const Json& value, FieldReadContext& ctx);  // throws FieldError
//   static void Write(const T& field, Json& out);
//
// Here Json is only declared, which keeps nlohmann/json out of every header that describes a
// class; the .cpp files that look into values include platform/core/detail/FieldJson.h.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <nlohmann/json_fwd.hpp>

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
    void (*write)(const void* field, Json& out);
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

void RefToJson(const Object* target, Json& out);
std::string JsonKind(const Json& v);

namespace detail {
// The JSON work behind the codec templates below, out of line so that headers need only the
// forward declaration of Json (the full type is in platform/core/detail/FieldJson.h).
bool IsNull(const Json& v);
void SetNull(Json& out);
/// Reads a JSON list: sizes the list through `resize`, then reads each element through `readAt`.
void ReadList(const Json& v, FieldReadContext& ctx, void* list, void (*resize)(void* list, std::size_t count),
              void (*readAt)(void* list, std::size_t index, const Json& element, FieldReadContext& ctx));
void WriteList(Json& out, const void* list, std::size_t count,
               void (*writeAt)(const void* list, std::size_t index, Json& element));
} // namespace detail

template <> struct FieldCodec<bool> {
    static constexpr const char* kName = "bool";
    static void Read(bool& f, const Json& v, FieldReadContext& ctx);
    static void Write(const bool& f, Json& out);
};
/// Whole numbers in data may be written as floats without a fraction (2.0).
template <> struct FieldCodec<int> {
    static constexpr const char* kName = "int";
    static void Read(int& f, const Json& v, FieldReadContext& ctx);
    static void Write(const int& f, Json& out);
};
template <> struct FieldCodec<float> {
    static constexpr const char* kName = "float";
    static void Read(float& f, const Json& v, FieldReadContext& ctx);
    static void Write(const float& f, Json& out);
};
template <> struct FieldCodec<std::string> {
    static constexpr const char* kName = "string";
    static void Read(std::string& f, const Json& v, FieldReadContext& ctx);
    static void Write(const std::string& f, Json& out);
};
template <> struct FieldCodec<Vector2> {
    static constexpr const char* kName = "Vector2";
    static void Read(Vector2& f, const Json& v, FieldReadContext& ctx);
    static void Write(const Vector2& f, Json& out);
};
template <> struct FieldCodec<Vector3> {
    static constexpr const char* kName = "Vector3";
    static void Read(Vector3& f, const Json& v, FieldReadContext& ctx);
    static void Write(const Vector3& f, Json& out);
};
template <> struct FieldCodec<Vector4> {
    static constexpr const char* kName = "Vector4";
    static void Read(Vector4& f, const Json& v, FieldReadContext& ctx);
    static void Write(const Vector4& f, Json& out);
};

/// Rotations are Euler degrees in data.
template <> struct FieldCodec<Quaternion> {
    static constexpr const char* kName = "rotation";
    static void Read(Quaternion& f, const Json& v, FieldReadContext& ctx);
    static void Write(const Quaternion& f, Json& out);
};

/// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <> struct FieldCodec<Color> {
    static constexpr const char* kName = "colour";
    static void Read(Color& f, const Json& v, FieldReadContext& ctx);
    static void Write(const Color& f, Json& out);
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
    static void Write(const E& f, Json& out) { FieldCodec<int>::Write(static_cast<int>(f), out); }
};

template <typename T> struct FieldCodec<Ref<T>> {
    static constexpr const char* kName = "reference";
    static void Read(Ref<T>& f, const Json& v, FieldReadContext& ctx) {
        if (detail::IsNull(v)) {
            f = {};
            return;
        }
        ctx.DeferRef(
            v, [&f](SceneObject& object, const std::string& component) { return Bind(f, object, component); },
            Expected());
    }
    static void Write(const Ref<T>& f, Json& out) { RefToJson(f.Get(), out); }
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
        detail::ReadList(
            v, ctx, &f,
            [](void* list, std::size_t count) { static_cast<std::vector<T>*>(list)->assign(count, T{}); },
            [](void* list, std::size_t index, const Json& element, FieldReadContext& c) {
                FieldCodec<T>::Read((*static_cast<std::vector<T>*>(list))[index], element, c);
            });
    }
    static void Write(const std::vector<T>& f, Json& out) {
        detail::WriteList(out, &f, f.size(), [](const void* list, std::size_t index, Json& element) {
            FieldCodec<T>::Write((*static_cast<const std::vector<T>*>(list))[index], element);
        });
    }
};

template <> struct FieldCodec<std::vector<bool>> {
    static constexpr const char* kName = "list";
    static void Read(std::vector<bool>& f, const Json& v, FieldReadContext& ctx);
    static void Write(const std::vector<bool>& f, Json& out);
};

/// An optional value is null in data while unset.
template <typename T> struct FieldCodec<std::optional<T>> {
    static constexpr const char* kName = "optional";
    static void Read(std::optional<T>& f, const Json& v, FieldReadContext& ctx) {
        if (detail::IsNull(v)) {
            f.reset();
            return;
        }
        T value{};
        FieldCodec<T>::Read(value, v, ctx);
        f = std::move(value);
    }
    static void Write(const std::optional<T>& f, Json& out) {
        if (f)
            FieldCodec<T>::Write(*f, out);
        else
            detail::SetNull(out);
    }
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
template <typename T> void WriteDescribedRecord(const T& f, Json& out);
} // namespace detail

/// Plain records nested in classes: a JSON object of their own registered fields.
template <DescribedRecord T> struct FieldCodec<T> {
    static constexpr const char* kName = "record";
    static void Read(T& f, const Json& v, FieldReadContext& ctx) { detail::ReadDescribedRecord(f, v, ctx); }
    static void Write(const T& f, Json& out) { detail::WriteDescribedRecord(f, out); }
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
        o.write = [](const void* f, Json& out) { FieldCodec<T>::Write(*static_cast<const T*>(f), out); };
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
