// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/code_page.h"

namespace brindel::engine {

namespace {

// The captions, indexed by CodePage.
constexpr std::array<std::string_view, kAllCodePages.size()> kCaptions{
    "WINDOWS 1250", "LATIN II 852", "ISO 8859-2",           "KAMENÍK 895, 867",
    "KOI8CS",       "MAC",          "US 437, ASCII, 7 BIT.", "UNICODE UTF-8",
};

constexpr bool codePagesFollowEnum()
{
    for (std::size_t i = 0; i < kAllCodePages.size(); ++i) {
        if (static_cast<std::size_t>(kAllCodePages[i]) != i) {
            return false;
        }
    }
    return true;
}
static_assert(codePagesFollowEnum(), "tables are indexed by CodePage");

} // namespace

std::string_view caption(CodePage page) noexcept
{
    return kCaptions[static_cast<std::size_t>(page)];
}

std::optional<CodePage> findCodePage(std::string_view code) noexcept
{
    for (const CodePage page : kAllCodePages) {
        if (letterCode(page) == code) {
            return page;
        }
    }
    return std::nullopt;
}

} // namespace brindel::engine
