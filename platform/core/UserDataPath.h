#pragma once

#include <string>
#include <string_view>

namespace bg {

/// `$XDG_DATA_HOME/busgame/<fileName>`, else `$HOME/.local/share/busgame/<fileName>`.
/// (The browser: `/persist/<fileName>`, a file system the page keeps in IndexedDB.)
std::string UserDataPath(std::string_view fileName);
/// Makes what was written to the user's data files survive the page: the browser copies them to
/// IndexedDB in the background. Desktop files last as written, so there it does nothing.
void PersistUserData();

} // namespace bg
