#pragma once
// The class registry: every scene class with its fields, static fields and button operations,
// described in one list. The class's header declares the description (with RegistryFwd.h) and
// its .cpp gives it:
//
//   void Door::Describe(ClassBuilder<Door>& c) {
//       c.Field("openSound", &Door::openSound).Operation("Open", &Door::Open);
//   }
//   registry.Add<Door>("Door");
//
// Serves the scene loader, copies, button bindings, the automation console and state dumps.

#include "platform/core/Component.h"
#include "platform/core/FieldType.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace bg {

struct FieldInfo {
    std::string name;
    const TypeOps* type;
    /// Address of the field in an object of the described type (ignored for static fields).
    std::function<void*(void* self)> address;
    bool isStatic = false;
};

struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view fieldName) const;
};

struct OperationInfo {
    std::string name;
    bool takesString;
    std::function<void(void* self, const std::string& argument)> call;
};

struct ClassInfo : RecordInfo {
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    /// Converts a component of this class to the `self` pointer that fields and operations take.
    void* (*self)(Component*) = nullptr;
    std::vector<OperationInfo> operations;
    const OperationInfo* FindOperation(std::string_view operationName) const;
};

/// The whole number in an operation's argument; throws FieldError for anything else.
int ParseIntArgument(const std::string& argument);

/// Fills a RecordInfo (or ClassInfo) for type T. `Self` is what the chained calls return.
template <typename T, typename Info, typename Self> class RecordBuilder {
    using Chain = std::conditional_t<std::is_void_v<Self>, RecordBuilder, Self>;

public:
    explicit RecordBuilder(Info& info) : m_info(info) {}

    /// A scene field stored in member `member` (of T or one of its bases).
    template <typename M, typename C>
    requires std::derived_from<T, C> Chain& Field(std::string name, M C::*member) {
        m_info.fields.push_back({std::move(name), &TypeOf<M>(), [member](void* self) -> void* {
                                     return &(static_cast<T*>(self)->*member);
                                 }});
        return static_cast<Chain&>(*this);
    }
    /// A static field, reachable by registry paths (`@Class.field`) but not stored in scenes.
    template <typename M> Chain& Static(std::string name, M* address) {
        m_info.fields.push_back(
            {std::move(name), &TypeOf<M>(), [address](void*) -> void* { return address; }, true});
        return static_cast<Chain&>(*this);
    }

protected:
    Info& m_info;
};

template <typename T> class ClassBuilder : public RecordBuilder<T, ClassInfo, ClassBuilder<T>> {
public:
    using RecordBuilder<T, ClassInfo, ClassBuilder<T>>::RecordBuilder;

    /// A button operation without argument.
    template <typename C>
    requires std::derived_from<T, C> ClassBuilder& Operation(std::string name, void (C::*fn)()) {
        this->m_info.operations.push_back({std::move(name), false, [fn](void* self, const std::string&) {
                                               (static_cast<T*>(self)->*fn)();
                                           }});
        return *this;
    }
    /// A button operation taking the button's selection string.
    template <typename C, typename S>
    requires std::derived_from<T, C> && std::constructible_from<S, const std::string&> ClassBuilder&
    Operation(std::string name, void (C::*fn)(S)) {
        this->m_info.operations.push_back({std::move(name), true, [fn](void* self, const std::string& arg) {
                                               (static_cast<T*>(self)->*fn)(arg);
                                           }});
        return *this;
    }
    /// A button operation taking a whole number, given as the button's string ("2").
    template <typename C>
    requires std::derived_from<T, C> ClassBuilder& Operation(std::string name, void (C::*fn)(int)) {
        this->m_info.operations.push_back({std::move(name), true, [fn](void* self, const std::string& arg) {
                                               (static_cast<T*>(self)->*fn)(ParseIntArgument(arg));
                                           }});
        return *this;
    }
    /// Inherits the fields and operations registered for base class B.
    template <typename B>
    requires std::derived_from<T, B> ClassBuilder& Base() {
        const std::size_t firstField = this->m_info.fields.size();
        const std::size_t firstOperation = this->m_info.operations.size();
        ClassBuilder<B> base(this->m_info);
        B::Describe(base);
        // B's entries take a B*; ours are handed a T*, which may sit at another address.
        auto toBase = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
        for (std::size_t i = firstField; i < this->m_info.fields.size(); ++i)
            if (!this->m_info.fields[i].isStatic)
                this->m_info.fields[i].address = [inner = this->m_info.fields[i].address,
                                                  toBase](void* self) { return inner(toBase(self)); };
        for (std::size_t i = firstOperation; i < this->m_info.operations.size(); ++i)
            this->m_info.operations[i].call = [inner = this->m_info.operations[i].call,
                                               toBase](void* self, const std::string& arg) {
                inner(toBase(self), arg);
            };
        return *this;
    }
};

class Registry {
public:
    /// The registry the game's folders fill at start-up (see app/).
    static Registry& Global();

    /// Registers component class T under `name`, described by `T::Describe(ClassBuilder<T>&)` when present.
    template <typename T> ClassInfo& Add(std::string name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        if constexpr (std::is_default_constructible_v<T>)
            info->create = [] { return std::make_unique<T>(); };
        info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (requires(ClassBuilder<T> & b) { T::Describe(b); }) {
            ClassBuilder<T> builder(*info);
            T::Describe(builder);
        }
        return Insert(std::move(info));
    }

    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* Find(std::type_index type) const;
    const std::vector<std::unique_ptr<ClassInfo>>& Classes() const { return m_classes; }

    /// Builds a new, unattached component of the named class, or null when unknown.
    std::unique_ptr<Component> Create(std::string_view name) const;

private:
    ClassInfo& Insert(std::unique_ptr<ClassInfo> info);

    std::vector<std::unique_ptr<ClassInfo>> m_classes; // registration order
    std::map<std::string, ClassInfo*, std::less<>> m_byName;
    std::map<std::type_index, ClassInfo*> m_byType;
};

/// Where a registry path (`field.sub[2].leaf`) leads inside an object.
struct FieldLocation {
    const TypeOps* type = nullptr;
    void* address = nullptr;
};
/// Follows `path` from `self` (an object described by `record`); throws FieldError naming the
/// first part that does not exist.
FieldLocation LocateField(const RecordInfo& record, void* self, std::string_view path);
/// Name of the registered member (with record and index parts) of `self` stored at `address`, or "".
std::string MemberAt(const RecordInfo& record, void* self, const void* address);
/// Calls `visit` for every Ref stored in the object's registered fields (statics excluded).
void ForEachRef(const RecordInfo& record, void* self,
                const std::function<void(const TypeOps&, void*)>& visit);

// ---- codec parts that need the registry ---------------------------------------------------

namespace detail {
template <typename T> const RecordInfo* RecordFor() {
    static const RecordInfo info = [] {
        RecordInfo r;
        r.name = DemangledName(typeid(T));
        RecordBuilder<T> builder(r);
        T::Describe(builder);
        return r;
    }();
    return &info;
}
void ReadRecord(const RecordInfo& record, void* self, const Json& v, FieldReadContext& ctx);
void WriteRecord(const RecordInfo& record, const void* self, Json& out);

template <typename T> void ReadDescribedRecord(T& f, const Json& v, FieldReadContext& ctx) {
    ReadRecord(*RecordFor<T>(), &f, v, ctx);
}
template <typename T> void WriteDescribedRecord(const T& f, Json& out) {
    WriteRecord(*RecordFor<T>(), &f, out);
}
} // namespace detail

template <typename T>
bool FieldCodec<Ref<T>>::Bind(Ref<T>& f, SceneObject& object, const std::string& component) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        f = &object;
        return component.empty();
    } else {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            Component& c = object.ComponentAt(i);
            if (!component.empty() && c.ClassName() != component)
                continue;
            if (auto* t = dynamic_cast<T*>(&c)) {
                f = t;
                return true;
            }
        }
        return false;
    }
}

} // namespace bg
