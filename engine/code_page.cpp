// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/code_page.h"

#include "engine/ascii.h"

namespace brindel::engine {

namespace {

// Letter codes are upper case, names lower case, and no two rows share one, so that a name
// typed in any letter case finds one code page.
constexpr bool namesAreUnique()
{
    std::array<std::string_view, kCodePages.size() * 3> all{};
    std::size_t count = 0;
    for (const CodePageInfo& info : kCodePages) {
        if (std::ranges::any_of(info.letterCode, [](char c) { return upperAscii(c) != c; })) {
            return false;
        }
        all[count++] = info.letterCode;
        for (const std::string_view name : names(info.page)) {
            if (std::ranges::any_of(name, [](char c) { return lowerAscii(c) != c; })) {
                return false;
            }
            all[count++] = name;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            if (equalIgnoringAsciiCase(all[i], all[j])) {
                return false;
            }
        }
    }
    return true;
}
static_assert(namesAreUnique(), "every letter code and name stands for one code page");

// Every code page has a name besides its letter code (the command line's messages show the
// first), and unused places come last, so that names() holds no empty name.
static_assert(std::ranges::all_of(kCodePages, [](const CodePageInfo& info) {
    return !info.names.front().empty() &&
           std::ranges::none_of(names(info.page),
                                [](std::string_view name) { return name.empty(); });
}));

} // namespace

std::optional<CodePage> findCodePage(std::string_view code) noexcept
{
    for (const CodePageInfo& info : kCodePages) {
        if (info.letterCode == code) {
            return info.page;
        }
    }
    return std::nullopt;
}

std::optional<CodePage> findCodePageByName(std::string_view name) noexcept
{
    for (const CodePageInfo& info : kCodePages) {
        if (equalIgnoringAsciiCase(info.letterCode, name)) {
            return info.page;
        }
        for (const std::string_view known : names(info.page)) {
            if (equalIgnoringAsciiCase(known, name)) {
                return info.page;
            }
        }
    }
    return std::nullopt;
}

} // namespace brindel::engine
