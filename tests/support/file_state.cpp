// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_state.h"

#include <fstream>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brindel::test {

namespace {

// The content of a file in one read (the tests compare files of several megabytes).
std::vector<unsigned char> contentOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(std::filesystem::file_size(path));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

} // namespace

DirectoryState directoryState(const std::filesystem::path& directory)
{
    DirectoryState state;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        state[name] = entry.is_regular_file() ? contentOf(entry.path())
                                              : std::vector<unsigned char>{'<', 'd', '>'};
    }
    return state;
}

std::optional<int> runAsUnprivileged(const std::function<int()>& body)
{
    if (::geteuid() != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        // No gtest assertion may run here: the child reports through its exit status only.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
            ::setuid(kUnprivilegedId) != 0) {
            ::_exit(125);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace brindel::test
