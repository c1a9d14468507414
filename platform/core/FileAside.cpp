/*
 * Swaps in new file content through a ".tmp" sibling, so the target path changes only in the final
 * rename.
 */
#include "platform/core/FileAside.h"

#include <filesystem>
#include <fstream>

namespace bg {

namespace fs = std::filesystem;

bool WriteFileAside(const std::string& path, std::string_view content, std::string& error) {
    std::error_code ec;
    const fs::path target(path);
    // The error code goes unchecked here: without the folder the stream cannot open, and the flush
    // test below reports that.
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    const fs::path temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

} // namespace bg
