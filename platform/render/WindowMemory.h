#pragma once

#include <optional>
#include <string>

namespace bg {

/// How the player left the window: its size as a window (not while full screen) and whether it
/// filled the screen.
struct WindowPlacement {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

/// Keeps the window's placement across launches in a small JSON file beside the preference store
/// (never in it, so a damaged placement can never cost the player's progress).
class WindowMemory {
public:
    /// `<store without extension>.window.json` beside the preference store; "" for an in-memory store.
    static std::string PathBeside(const std::string& preferencesPath);

    /// `path` is "" to remember nothing.
    explicit WindowMemory(std::string path) : m_path(std::move(path)) {}

    /// The placement last saved; none when there is none or the file is unreadable (with a warning).
    std::optional<WindowPlacement> Load() const;
    /// Stores `placement`; a failure is logged as a warning and leaves the old file as it was.
    void Save(const WindowPlacement& placement) const;

private:
    std::string m_path;
};

} // namespace bg
