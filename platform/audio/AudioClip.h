#pragma once

#include "platform/core/FieldType.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bg {

/// A sound file, shared by every source that plays it. Clips are process-wide and found by name
/// in the build's audio folder (assets/audio/<name>.ogg, else .wav). A clip knows its length from the
/// file's headers, so sources can keep their playing state with no sound device at all.
class AudioClip {
public:
    /// A clip of a known length; Find and Load are the usual ways to get one.
    AudioClip(std::string name, std::filesystem::path file, double lengthSeconds);

    /// The shared clip `name` (no folder, no extension), loaded on first use; null when no
    /// readable file has that name. Fits SceneLoader::SetAssetResolver("audio", &AudioClip::Find).
    static std::shared_ptr<AudioClip> Find(const std::string& name);
    /// Reads a clip from a .ogg (Vorbis) or .wav file outside the shared set; null when unreadable.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    /// The files of the shared clips something besides the shared set still holds (a scene's
    /// sources, a behaviour's field).
    static std::vector<std::filesystem::path> HeldFiles();

    const std::string& Name() const { return m_name; }
    const std::filesystem::path& File() const { return m_file; }
    double Length() const { return m_length; }

private:
    std::string m_name;
    std::filesystem::path m_file;
    double m_length;
};

/// Audio clip fields hold a clip name in scene data (null for none), resolved through the
/// loader's "audio" asset kind.
template <> struct FieldCodec<std::shared_ptr<AudioClip>> {
    static constexpr const char* kName = "audio clip";
    static void Read(std::shared_ptr<AudioClip>& f, const Json& v, FieldReadContext& ctx);
    static void Write(const std::shared_ptr<AudioClip>& f, Json& out);
};

} // namespace bg
