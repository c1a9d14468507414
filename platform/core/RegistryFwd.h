#pragma once
// The registry's names for headers that only declare a class's description:
//
//   static void Describe(bg::ClassBuilder<Door>& c); // defined in Door.cpp, which includes Registry.h
//
// Keeps the registry, its builders and the field codecs out of every header that declares one.

namespace bg {

class Registry;
struct RecordInfo;
struct ClassInfo;
template <typename T, typename Info = RecordInfo, typename Self = void> class RecordBuilder;
template <typename T> class ClassBuilder;

} // namespace bg
