/*
 * Keeps one shared clip per name and turns clip names in scene data into clips and back. Find
 * answers from the shelf first and goes to the audio folder only for a name it lacks, where Load
 * measures the file. The shelf is a static map with no lock, so Find and HeldFiles must not run on
 * two threads at once.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/detail/FieldJson.h"

#include "platform/audio/ClipLength.h"
#include "platform/core/Log.h"

#include <map>

namespace bg {
namespace {

std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Shelf() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    return clips;
}

// A name from scene data must stay inside the audio folder.
bool IsClipName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

} // namespace

AudioClip::AudioClip(std::string name, std::filesystem::path file, double lengthSeconds)
    : m_name(std::move(name)), m_file(std::move(file)), m_length(lengthSeconds) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    const std::optional<double> length = ReadClipLength(file);
    if (!length) {
        Log::Warning("audio: '{}' is not a readable .wav or Ogg Vorbis file", file.string());
        return nullptr;
    }
    return std::make_shared<AudioClip>(file.stem().string(), file, *length);
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
    auto& shelf = Shelf();
    if (auto it = shelf.find(name); it != shelf.end())
        return it->second;
    if (!IsClipName(name))
        return nullptr;
    for (const char* extension : {".ogg", ".wav"}) {
        // The first extension that exists decides the result: when the .ogg is there but cannot be
        // read, the answer is null and the .wav is not tried. Only loaded clips go on the shelf,
        // so a name that failed is looked up on disk again at the next call.
        const std::filesystem::path file =
            std::filesystem::path(BUSGAME_ASSET_DIR) / "audio" / (name + extension);
        if (!std::filesystem::exists(file))
            continue;
        std::shared_ptr<AudioClip> clip = Load(file);
        if (clip)
            shelf.emplace(name, clip);
        return clip;
    }
    return nullptr;
}

std::vector<std::filesystem::path> AudioClip::HeldFiles() {
    std::vector<std::filesystem::path> files;
    // The shelf itself holds one reference to each clip, so a count of 2 or more means that
    // something else holds it too.
    for (const auto& [name, clip] : Shelf())
        if (clip.use_count() > 1)
            files.push_back(clip->File());
    return files;
}

void FieldCodec<std::shared_ptr<AudioClip>>::Read(std::shared_ptr<AudioClip>& f, const Json& v,
                                                  FieldReadContext& ctx) {
    if (v.is_null()) {
        f.reset();
        return;
    }
    if (!v.is_string())
        throw FieldError("an audio clip name or null, got " + JsonKind(v));
    // The cast is unchecked: whatever resolves the "audio" kind has to hand back AudioClip
    // objects.
    f = std::static_pointer_cast<AudioClip>(ctx.Asset("audio", v.get<std::string>()));
}

void FieldCodec<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& f, Json& out) {
    out = f ? Json(f->Name()) : Json(nullptr);
}

} // namespace bg
