// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/conversion_host.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <ranges>
#include <span>
#include <string_view>

namespace brindel::engine {

// The eight code pages the program knows. US (7-bit ASCII without diacritics) is a target only.
enum class CodePage
{
    W,  // Windows-1250
    L,  // code page 852 (Latin II)
    I,  // ISO 8859-2
    K,  // Kamenicky (KEYBCS2)
    K8, // KOI8-CS
    M,  // Mac OS Central European
    US, // 7-bit ASCII, target only
    U,  // UTF-8
};

// Everything the program says about one code page. The window's buttons, the command line's
// names, help and lists, and the dBase choices are all made from these rows.
struct CodePageInfo
{
    CodePage page;
    // "W", "K8", ...: upper-case ASCII.
    std::string_view letterCode;
    // The caption of its radio buttons, UTF-8 ("KAMENÍK 895, 867").
    std::string_view caption;
    // The names people type besides the letter code, lower case; unused places are empty.
    std::array<std::string_view, 2> names;
    // A short English name, UTF-8 ("code page 852"), and the same with its other name where it
    // has one ("code page 852 (Latin II)").
    std::string_view description;
    std::string_view fullDescription;
    // No conversion starts from it.
    bool targetOnly;
    // The dBase language-driver mark a target in it sets; Keep for none.
    DbaseMark dbaseMark;
};

// The rows, in the order of CodePage (the order the window's buttons show them).
// clang-format off
inline constexpr std::array<CodePageInfo, 8> kCodePages{{
    {CodePage::W, "W", "WINDOWS 1250", {"cp1250", "windows-1250"},
     "Windows-1250", "Windows-1250", false, DbaseMark::Windows1250},
    {CodePage::L, "L", "LATIN II 852", {"cp852", "ibm852"},
     "code page 852", "code page 852 (Latin II)", false, DbaseMark::Latin2},
    {CodePage::I, "I", "ISO 8859-2", {"iso-8859-2", "latin2"},
     "ISO 8859-2", "ISO 8859-2", false, DbaseMark::Keep},
    {CodePage::K, "K", "KAMENÍK 895, 867", {"kamenicky", "keybcs2"},
     "Kamenický (KEYBCS2)", "Kamenický (KEYBCS2)", false, DbaseMark::Kamenicky},
    {CodePage::K8, "K8", "KOI8CS", {"koi8-cs", ""},
     "KOI8-CS", "KOI8-CS", false, DbaseMark::Keep},
    {CodePage::M, "M", "MAC", {"mac-ce", "maccentraleurope"},
     "Mac Central European", "Mac Central European", false, DbaseMark::Keep},
    {CodePage::US, "US", "US 437, ASCII, 7 BIT.", {"ascii", ""},
     "7-bit ASCII", "7-bit ASCII without diacritics", true, DbaseMark::Keep},
    {CodePage::U, "U", "UNICODE UTF-8", {"utf-8", "utf8"},
     "UTF-8", "UTF-8", false, DbaseMark::Keep},
}};
// clang-format on

static_assert(std::ranges::all_of(kCodePages,
                                  [](const CodePageInfo& info) {
                                      return &info - kCodePages.data() ==
                                             static_cast<std::ptrdiff_t>(info.page);
                                  }),
              "kCodePages is indexed by CodePage");

[[nodiscard]] constexpr const CodePageInfo& codePageInfo(CodePage page) noexcept
{
    return kCodePages[static_cast<std::size_t>(page)];
}

// All eight code pages, in the order of CodePage.
inline constexpr auto kAllCodePages = [] {
    std::array<CodePage, kCodePages.size()> pages{};
    std::ranges::transform(kCodePages, pages.begin(), &CodePageInfo::page);
    return pages;
}();

// The code pages a conversion can start from, in the order of CodePage (all but US): the
// window's source buttons.
inline constexpr auto kSourceCodePages = [] {
    std::array<CodePage, std::ranges::count(kCodePages, false, &CodePageInfo::targetOnly)> pages{};
    std::ranges::copy(kCodePages | std::views::filter([](const CodePageInfo& info) {
                          return !info.targetOnly;
                      }) | std::views::transform(&CodePageInfo::page),
                      pages.begin());
    return pages;
}();

// The letter code: "W", "L", "I", "K", "K8", "M", "US", "U".
[[nodiscard]] constexpr std::string_view letterCode(CodePage page) noexcept
{
    return codePageInfo(page).letterCode;
}

// The caption of the code page's radio buttons, UTF-8 ("WINDOWS 1250", "KAMENÍK 895, 867", ...).
[[nodiscard]] constexpr std::string_view caption(CodePage page) noexcept
{
    return codePageInfo(page).caption;
}

// The names besides the letter code (none of them empty), lower case.
[[nodiscard]] constexpr std::span<const std::string_view> names(CodePage page) noexcept
{
    const auto& all = codePageInfo(page).names;
    return {all.data(), static_cast<std::size_t>(std::ranges::count_if(
                            all, [](std::string_view name) { return !name.empty(); }))};
}

// The dBase language-driver byte a mark writes into header byte 29; 0 for Keep, which writes
// nothing.
[[nodiscard]] constexpr unsigned char dbaseMarkByte(DbaseMark mark) noexcept
{
    switch (mark) {
    case DbaseMark::Windows1250:
        return 0x57;
    case DbaseMark::Latin2:
        return 0x1F;
    case DbaseMark::Kamenicky:
        return 0x20;
    case DbaseMark::Keep:
        break;
    }
    return 0;
}

// The code page of an exact, upper-case letter code; nullopt for anything else.
[[nodiscard]] std::optional<CodePage> findCodePage(std::string_view letterCode) noexcept;

// The code page of a letter code or a name, in any ASCII letter case ("k8", "Windows-1250");
// nullopt for anything else (blanks are not trimmed).
[[nodiscard]] std::optional<CodePage> findCodePageByName(std::string_view name) noexcept;

} // namespace brindel::engine
