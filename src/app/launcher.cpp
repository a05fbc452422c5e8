// The `brelplayer` command. The verbs run here, linked against the core library alone, so a
// script's "brelplayer upload" starts without loading the window libraries (Qt Gui, Widgets,
// WebEngine: over a hundred shared libraries, most of the start-up time of a short upload).
// Anything else is the window's: this process becomes the window program with the same
// arguments, so the process id, the single-instance lock and the hand-over stay as they were.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/CommandLine.h"

namespace {

// Beside the command in a build folder or a folder the program was unpacked into; installed,
// in the libexec folder (BREL_WINDOW_FROM_BINDIR, relative to the command's folder).
std::string windowProgram() {
    std::error_code error;
    // The real file, as Qt takes it to find the installation: a link to the command elsewhere
    // still finds the window program beside the command itself.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path& candidate :
         {folder / "brelplayer-window", folder / BREL_WINDOW_FROM_BINDIR}) {
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.lexically_normal().string();
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = RunCommandLine(argc, argv)) {
        return *status;
    }
    const std::string window = windowProgram();
    if (!window.empty()) {
        // argv[0] stays as the user typed it, so --help still names "brelplayer".
        execv(window.c_str(), argv);
    }
    std::fprintf(stderr, "brelplayer: cannot start the window program%s%s: %s\n",
                 window.empty() ? "" : " ", window.c_str(),
                 window.empty() ? "it is not installed beside this command" : std::strerror(errno));
    return 1;
}
