/*
 * Stores the window's size and full-screen state as JSON in a file whose path is derived from the
 * preference store's. An empty path turns both Load and Save into no-ops, which is how an
 * in-memory store ends up remembering nothing. Load checks all three values before it returns, so
 * a caller gets a complete placement or none.
 */
#include "platform/render/WindowMemory.h"

#include "platform/core/FileAside.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace bg {
namespace {

constexpr const char* kMemory = ":memory:";
// Smaller than this a window shows nothing usable; larger is no window any screen has.
constexpr int kMinSide = 160;
constexpr int kMaxSide = 16384;

// False means the key is missing, not an integer (1280.0 is refused too) or out of range. `side`
// may already be overwritten by then, so Load drops the whole placement on false.
bool Side(const nlohmann::json& document, const char* key, int& side) {
    if (!document.contains(key) || !document[key].is_number_integer())
        return false;
    side = document[key].get<int>();
    return side >= kMinSide && side <= kMaxSide;
}

} // namespace

std::string WindowMemory::PathBeside(const std::string& preferencesPath) {
    if (preferencesPath.empty() || preferencesPath == kMemory)
        return "";
    // Replaces just the last extension: "saves/prefs.db" becomes "saves/prefs.window.json".
    return std::filesystem::path(preferencesPath).replace_extension(".window.json").string();
}

std::optional<WindowPlacement> WindowMemory::Load() const {
    std::error_code ec;
    if (m_path.empty() || !std::filesystem::exists(m_path, ec))
        return std::nullopt;
    std::ifstream in(m_path);
    // With exceptions turned off, bad JSON yields a discarded value. The is_object() test below
    // refuses it, so syntax faults and wrong types end in the same warning.
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    WindowPlacement placement;
    if (document.is_object() && Side(document, "width", placement.width) &&
        Side(document, "height", placement.height) && document.contains("fullscreen") &&
        document["fullscreen"].is_boolean()) {
        placement.fullscreen = document["fullscreen"].get<bool>();
        return placement;
    }
    Log::Warning("Window file {} is not readable (expected width and height of {} to {} pixels and "
                 "fullscreen true or false); the window opens at its default size",
                 m_path, kMinSide, kMaxSide);
    return std::nullopt;
}

void WindowMemory::Save(const WindowPlacement& placement) const {
    if (m_path.empty())
        return;
    const nlohmann::json document = {
        {"width", placement.width}, {"height", placement.height}, {"fullscreen", placement.fullscreen}};
    if (std::string error; !WriteFileAside(m_path, document.dump() + "\n", error))
        Log::Warning("Could not write window file {} ({}); the window's size is kept for this run only",
                     m_path, error);
}

} // namespace bg
