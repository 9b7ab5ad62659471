// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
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

inline constexpr std::array kAllCodePages{CodePage::W,  CodePage::L, CodePage::I,  CodePage::K,
                                          CodePage::K8, CodePage::M, CodePage::US, CodePage::U};

// The letter code: "W", "L", "I", "K", "K8", "M", "US", "U".
[[nodiscard]] constexpr std::string_view letterCode(CodePage page) noexcept
{
    constexpr std::array<std::string_view, kAllCodePages.size()> kLetterCodes{
        "W", "L", "I", "K", "K8", "M", "US", "U"};
    return kLetterCodes[static_cast<std::size_t>(page)];
}

// The caption of the code page's radio buttons, UTF-8 ("WINDOWS 1250", "KAMENÍK 895, 867", ...).
[[nodiscard]] std::string_view caption(CodePage page) noexcept;

// The code page of an exact, upper-case letter code; nullopt for anything else.
[[nodiscard]] std::optional<CodePage> findCodePage(std::string_view letterCode) noexcept;

} // namespace brindel::engine
