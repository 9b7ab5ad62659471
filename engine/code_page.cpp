// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/code_page.h"

namespace brindel::engine {

namespace {

struct CodePageNames
{
    CodePage page;
    std::string_view letterCode;
    std::string_view caption;
};

constexpr std::array<CodePageNames, 8> kNames{{
    {CodePage::W, "W", "WINDOWS 1250"},
    {CodePage::L, "L", "LATIN II 852"},
    {CodePage::I, "I", "ISO 8859-2"},
    {CodePage::K, "K", "KAMENÍK 895, 867"},
    {CodePage::K8, "K8", "KOI8CS"},
    {CodePage::M, "M", "MAC"},
    {CodePage::US, "US", "US 437, ASCII, 7 BIT."},
    {CodePage::U, "U", "UNICODE UTF-8"},
}};

constexpr bool namesFollowEnum()
{
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i].page != kAllCodePages[i] || static_cast<std::size_t>(kNames[i].page) != i) {
            return false;
        }
    }
    return true;
}
static_assert(namesFollowEnum(), "kNames is indexed by CodePage");

} // namespace

std::string_view letterCode(CodePage page) noexcept
{
    return kNames[static_cast<std::size_t>(page)].letterCode;
}

std::string_view caption(CodePage page) noexcept
{
    return kNames[static_cast<std::size_t>(page)].caption;
}

std::optional<CodePage> findCodePage(std::string_view code) noexcept
{
    for (const CodePageNames& names : kNames) {
        if (names.letterCode == code) {
            return names.page;
        }
    }
    return std::nullopt;
}

} // namespace brindel::engine
