// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brindel::test {

// Every entry of a directory (hidden ones included, no recursion) with its content, for
// comparing a directory before and after an operation that must leave it as it was.
using DirectoryState = std::map<std::string, std::vector<unsigned char>>;
[[nodiscard]] DirectoryState directoryState(const std::filesystem::path& directory);

// Runs `body` in a child process as an unprivileged user (nobody) and returns its exit status;
// nullopt when the process cannot switch users (it is not root).
[[nodiscard]] std::optional<int> runAsUnprivileged(const std::function<int()>& body);
// The unprivileged user's ids.
inline constexpr unsigned kUnprivilegedId = 65534;

} // namespace brindel::test
