// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace brindel::test {

TempDir::TempDir()
{
    // mkdtemp replaces the six X characters in place and creates the directory. On success,
    // pattern holds the final path.
    std::string pattern = (std::filesystem::temp_directory_path() / "brindel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    m_path = pattern;
}

TempDir::~TempDir()
{
    // Every filesystem call takes an error_code, so the destructor never throws, and each failure
    // is ignored.
    std::error_code ignored;
    // Tests may leave read-only files and folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // owner_all is added to the existing bits rather than replacing them. Each directory gets
        // it before increment descends into it, so a folder a test made unreadable can still be
        // entered. nofollow keeps a link's target untouched.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add |
                                         std::filesystem::perm_options::nofollow,
                                     ignored);
    }
    std::filesystem::remove_all(m_path, ignored);
}

// Only builds the path, and nothing is created.
std::string TempDir::file(std::string_view name) const
{
    return (m_path / name).string();
}

std::vector<unsigned char> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    // Reads every byte to the end of the file, unchanged by the binary mode.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    // trunc makes shorter content replace a longer file completely.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream failed, so this check covers both the open and the
    // write.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void writeText(const std::filesystem::path& path, std::string_view text)
{
    // The characters are copied as bytes, with no change of encoding.
    writeBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

} // namespace brindel::test
