#pragma once

#include <string>
#include <string_view>

namespace bg {

/// `$XDG_DATA_HOME/busgame/<fileName>`, else `$HOME/.local/share/busgame/<fileName>`.
std::string UserDataPath(std::string_view fileName);

} // namespace bg
