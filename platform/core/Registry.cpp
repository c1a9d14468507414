/*
 * Stores class descriptions and uses them to reach the fields of a live object without knowing its
 * C++ type. Insert keeps the descriptions and indexes them by name and by type; Create builds
 * components through them. LocateField turns a path into an address, and MemberAt goes the other
 * way. Reading, writing and reference visits recurse through TypeOps, since a field's type may
 * lead to a nested record or to a list's element type. Paths and JSON that do not fit a
 * description raise FieldError.
 */
#include "platform/core/Registry.h"

#include "platform/core/detail/FieldJson.h"

#include <cxxabi.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace bg {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the name with malloc, hence the free below, which accepts the null
    // of a failed call.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    // Only a leading namespace goes: "bg::Door" becomes "Door", while a "bg::" inside template
    // arguments stays.
    if (out.rfind("bg::", 0) == 0)
        out.erase(0, 4);
    return out;
}

int ParseIntArgument(const std::string& argument) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good number.
    errno = 0;
    const long value = std::strtol(argument.c_str(), &end, 10);
    // "2x" fails because `end` stops at the x. The INT range is tested as well as errno because
    // long may be wider than int.
    if (argument.empty() || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX)
        throw FieldError("a whole number as the argument, got \"" + argument + "\"");
    return static_cast<int>(value);
}

// The result points into `fields`, so it holds only until that vector changes.
const FieldInfo* RecordInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName)
            return &f;
    return nullptr;
}

// The first match wins, so an operation listed before `Base<B>()` hides one of the same name
// inherited from B.
const OperationInfo* ClassInfo::FindOperation(std::string_view operationName) const {
    for (const OperationInfo& o : operations)
        if (o.name == operationName)
            return &o;
    return nullptr;
}

// Built on the first call, so it can be used even while other statics are being initialised.
Registry& Registry::Global() {
    static Registry registry;
    return registry;
}

ClassInfo& Registry::Insert(std::unique_ptr<ClassInfo> info) {
    ClassInfo& ref = *info;
    if (auto it = m_byName.find(ref.name); it != m_byName.end()) {
        // Registering twice (tests set up the registry per fixture) replaces the description.
        *it->second = std::move(ref);
        m_byType[it->second->type] = it->second;
        return *it->second;
    }
    // Both maps hold plain pointers to the description. They stay valid when `m_classes` grows,
    // because the vector moves the owning pointers and not the objects.
    m_byName.emplace(ref.name, &ref);
    m_byType[ref.type] = &ref;
    m_classes.push_back(std::move(info));
    return ref;
}

const ClassInfo* Registry::Find(std::string_view name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

const ClassInfo* Registry::Find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

// Also null for a class that is known but not default constructible, as Add leaves its `create`
// empty.
std::unique_ptr<Component> Registry::Create(std::string_view name) const {
    const ClassInfo* info = Find(name);
    return info && info->create ? info->create() : nullptr;
}

namespace {

// Splits "a.b[2].c" into the next part: a name, or an index.
struct PathPart {
    std::string_view name;
    // Stays -1 for a name; LocateField tells the two kinds apart by the sign.
    long index = -1;
};

// Cuts the part it returns off the front of `path`. "a.b[2].c" yields a, b, index 2 and c, leaving
// ".b[2].c", "[2].c", ".c" and nothing.
PathPart NextPart(std::string_view& path) {
    if (!path.empty() && path.front() == '.')
        path.remove_prefix(1);
    if (!path.empty() && path.front() == '[') {
        const auto close = path.find(']');
        if (close == std::string_view::npos)
            throw FieldError("a closing ']' in the path");
        // Copied because strtol needs a terminated string, which a view into the path is not.
        const std::string digits(path.substr(1, close - 1));
        char* end = nullptr;
        // A number too large for long comes back as LONG_MAX and is left to LocateField's bounds
        // check.
        const long index = std::strtol(digits.c_str(), &end, 10);
        if (digits.empty() || *end != '\0' || index < 0)
            throw FieldError("a non-negative index in [" + digits + "]");
        path.remove_prefix(close + 1);
        return {{}, index};
    }
    const auto stop = path.find_first_of(".[");
    PathPart part{path.substr(0, stop)};
    path = stop == std::string_view::npos ? std::string_view{} : path.substr(stop);
    return part;
}

} // namespace

FieldLocation LocateField(const RecordInfo& record, void* self, std::string_view path) {
    const RecordInfo* rec = &record;
    // A null type means no step has been taken yet: the address is the object itself, described by
    // `record`.
    FieldLocation at{nullptr, self};
    while (!path.empty()) {
        const PathPart part = NextPart(path);
        if (part.index >= 0) {
            if (!at.type || !at.type->element)
                throw FieldError("a list before [" + std::to_string(part.index) + "]");
            const std::size_t n = at.type->count(at.address);
            if (static_cast<std::size_t>(part.index) >= n)
                throw FieldError("an index below " + std::to_string(n) + ", got " +
                                 std::to_string(part.index));
            at = {at.type->element, at.type->at(at.address, static_cast<std::size_t>(part.index))};
        } else {
            // After the first step the record comes from the type just reached; it is null for a
            // type without fields, so a further name is refused.
            if (at.type)
                rec = at.type->record;
            if (!rec)
                throw FieldError("a record before ." + std::string(part.name));
            const FieldInfo* f = rec->FindField(part.name);
            if (!f)
                throw FieldError("a field of " + rec->name + " named '" + std::string(part.name) + "'");
            at = {f->type, f->address(at.address)};
        }
    }
    // Reached without a type only when the path was empty.
    if (!at.type)
        throw FieldError("a field name");
    return at;
}

namespace {

// Declared ahead because records and members search each other in turn.
bool FindMember(const TypeOps& type, void* field, const void* address, std::string& out);

bool FindInRecord(const RecordInfo& record, void* self, const void* address, std::string& out) {
    for (const FieldInfo& f : record.fields) {
        void* field = f.address(self);
        std::string inner;
        if (FindMember(*f.type, field, address, inner)) {
            out = f.name + inner;
            return true;
        }
    }
    return false;
}

// The path is put together on the way back out: for a.b[2].c, `out` grows from "" through "c",
// ".c", "[2].c" and "b[2].c" to the full path.
bool FindMember(const TypeOps& type, void* field, const void* address, std::string& out) {
    // Tested before looking inside, so a record whose first field shares its address is reported
    // as the record, not as that field.
    if (field == address)
        return true;
    if (type.record) {
        std::string inner;
        if (FindInRecord(*type.record, field, address, inner)) {
            out = "." + inner;
            return true;
        }
    }
    if (type.element)
        for (std::size_t i = 0, n = type.count(field); i < n; ++i) {
            std::string inner;
            if (FindMember(*type.element, type.at(field, i), address, inner)) {
                out = "[" + std::to_string(i) + "]" + inner;
                return true;
            }
        }
    return false;
}

// A type with `remap` is handed to `visit` whole; other records and lists are searched for such
// types at any depth.
void VisitRefs(const TypeOps& type, void* field, const std::function<void(const TypeOps&, void*)>& visit) {
    if (type.remap)
        visit(type, field);
    else if (type.record)
        for (const FieldInfo& f : type.record->fields)
            if (!f.isStatic)
                VisitRefs(*f.type, f.address(field), visit);
    if (type.element)
        for (std::size_t i = 0, n = type.count(field); i < n; ++i)
            VisitRefs(*type.element, type.at(field, i), visit);
}

} // namespace

std::string MemberAt(const RecordInfo& record, void* self, const void* address) {
    std::string out;
    return FindInRecord(record, self, address, out) ? out : std::string{};
}

void ForEachRef(const RecordInfo& record, void* self,
                const std::function<void(const TypeOps&, void*)>& visit) {
    for (const FieldInfo& f : record.fields)
        if (!f.isStatic)
            VisitRefs(*f.type, f.address(self), visit);
}

namespace detail {

// Fields absent from the JSON keep their present values. Reading stops at the first error, and
// fields read before it stay changed.
void ReadRecord(const RecordInfo& record, void* self, const Json& v, FieldReadContext& ctx) {
    if (!v.is_object())
        throw FieldError("an object with the fields of " + record.name + ", got " + JsonKind(v));
    for (const auto& [key, value] : v.items()) {
        const FieldInfo* f = record.FindField(key);
        if (!f || f->isStatic)
            throw FieldError("a field of " + record.name + ", got unknown field '" + key + "'");
        try {
            f->type->read(f->address(self), value, ctx);
        } catch (const FieldError& e) {
            // Each nesting level puts its key in front, so an error in `leaf` of `sub` starts with
            // "sub: leaf: ".
            throw FieldError(key + ": " + e.what());
        }
    }
}

// Statics are left out, matching ReadRecord, which refuses them as keys. The const_cast is there
// because `address` takes a mutable pointer.
void WriteRecord(const RecordInfo& record, const void* self, Json& out) {
    out = Json::object();
    for (const FieldInfo& f : record.fields)
        if (!f.isStatic)
            f.type->write(f.address(const_cast<void*>(self)), out[f.name]);
}

} // namespace detail

} // namespace bg
