// The menu entry an installation from the medium adds for the user: a desktop
// entry (freedesktop.org) written into the user's applications directory,
// from a template on the medium (the MENU_ENTRY setting) whose Exec, TryExec
// and Icon keys name a program and an icon; they are made to name the
// installed ones in the program directory. Desktop entries are UTF-8, and
// names in them are the file system's bytes.
#pragma once

#include <optional>
#include <string>

namespace atacor {

// The directory of the user's menu entries: $XDG_DATA_HOME/applications, or
// ~/.local/share/applications when it is not set (or not absolute); empty
// without a home.
std::string UserApplicationsDirectory(const std::string& xdgDataHome, const std::string& home);

// A path as one argument of an Exec key: quoted, with the characters desktop
// entries reserve there escaped, and "%" doubled.
std::string DesktopExecArgument(const std::string& path);

// The template with Exec and TryExec naming their program in
// programDirectory, and Icon naming iconFile when one is given. A program
// named by an absolute path is kept. None when a name holds a line break.
std::optional<std::string> MenuEntryFor(const std::string& templateText, const std::string& programDirectory,
                                        const std::string& iconFile);

// The icon name of a template's Icon key, and the program of its Exec key
// (empty when it has none).
std::string MenuEntryIcon(const std::string& templateText);
std::string MenuEntryProgram(const std::string& templateText);

}  // namespace atacor
