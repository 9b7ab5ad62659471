// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace brindel::engine {

// The last component of a path: what follows its last '/', the whole path when it has none.
[[nodiscard]] constexpr std::string_view fileNameOf(std::string_view path) noexcept
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The directory a path names its file in: what stands before its last '/'; "." for a bare
// name and "/" for a name in the root.
[[nodiscard]] inline std::string directoryOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

} // namespace brindel::engine
