// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/catalogue.h"

#include "engine/ascii.h"
#include "engine/char_tables.h"

namespace brindel::engine {

namespace {

// The rows are kept in number order: rowsAreConsistent requires row i to hold number i + 1, and
// findConversion depends on that to index by number - 1. Rows 32-33 read UTF-8 and rows 34-39
// write it.
constexpr std::array<Conversion, 39> kRows{{
    {1, "LK", CodePage::L, CodePage::K, Routine::Remap},
    {2, "KL", CodePage::K, CodePage::L, Routine::Remap},
    {3, "WK", CodePage::W, CodePage::K, Routine::Remap},
    {4, "WL", CodePage::W, CodePage::L, Routine::Remap},
    {5, "KW", CodePage::K, CodePage::W, Routine::Remap},
    {6, "LW", CodePage::L, CodePage::W, Routine::Remap},
    {7, "LUS", CodePage::L, CodePage::US, Routine::Remap},
    {8, "KUS", CodePage::K, CodePage::US, Routine::Remap},
    {9, "WUS", CodePage::W, CodePage::US, Routine::Remap},
    {10, "WI", CodePage::W, CodePage::I, Routine::Remap},
    {11, "IW", CodePage::I, CodePage::W, Routine::Remap},
    {12, "KI", CodePage::K, CodePage::I, Routine::Remap},
    {13, "IK", CodePage::I, CodePage::K, Routine::Remap},
    {14, "LI", CodePage::L, CodePage::I, Routine::Remap},
    {15, "IL", CodePage::I, CodePage::L, Routine::Remap},
    {16, "IUS", CodePage::I, CodePage::US, Routine::Remap},
    {17, "K8W", CodePage::K8, CodePage::W, Routine::Remap},
    {18, "K8US", CodePage::K8, CodePage::US, Routine::Remap},
    {19, "MW", CodePage::M, CodePage::W, Routine::Remap},
    {20, "WM", CodePage::W, CodePage::M, Routine::Remap},
    {21, "MUS", CodePage::M, CodePage::US, Routine::Remap},
    {22, "K8L", CodePage::K8, CodePage::L, Routine::Remap},
    {23, "ML", CodePage::M, CodePage::L, Routine::Remap},
    {24, "K8I", CodePage::K8, CodePage::I, Routine::Remap},
    {25, "MI", CodePage::M, CodePage::I, Routine::Remap},
    {26, "K8K", CodePage::K8, CodePage::K, Routine::Remap},
    {27, "MK", CodePage::M, CodePage::K, Routine::Remap},
    {28, "LM", CodePage::L, CodePage::M, Routine::Remap},
    {29, "IM", CodePage::I, CodePage::M, Routine::Remap},
    {30, "KM", CodePage::K, CodePage::M, Routine::Remap},
    {31, "K8M", CodePage::K8, CodePage::M, Routine::Remap},
    {32, "UW", CodePage::U, CodePage::W, Routine::DecodeUtf8},
    {33, "UI", CodePage::U, CodePage::I, Routine::DecodeUtf8},
    {34, "KU", CodePage::K, CodePage::U, Routine::EncodeUtf8},
    {35, "WU", CodePage::W, CodePage::U, Routine::EncodeUtf8},
    {36, "LU", CodePage::L, CodePage::U, Routine::EncodeUtf8},
    {37, "IU", CodePage::I, CodePage::U, Routine::EncodeUtf8},
    {38, "K8U", CodePage::K8, CodePage::U, Routine::EncodeUtf8},
    {39, "MU", CodePage::M, CodePage::U, Routine::EncodeUtf8},
}};

// Rows are numbered 1-39 in order, each code is its source's letter code followed by its
// target's, the routine fits the code pages (UTF-8 only on the side its routine reads or
// writes, the 7-bit page only as a target) and no code appears twice.
constexpr bool rowsAreConsistent()
{
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Conversion& row = kRows[i];
        if (row.number != static_cast<int>(i + 1)) {
            return false;
        }
        // Example: row 17 "K8W" gives source "K8" and target "W", so the code's length 3 equals 2
        // + 1, its first two characters are "K8", and the rest is "W".
        const std::string_view source = letterCode(row.source);
        const std::string_view target = letterCode(row.target);
        if (row.code.size() != source.size() + target.size() ||
            row.code.substr(0, source.size()) != source ||
            row.code.substr(source.size()) != target) {
            return false;
        }
        const bool fromUtf8 = row.source == CodePage::U;
        const bool toUtf8 = row.target == CodePage::U;
        // This rejects a Remap row that touches UTF-8, a UTF-8 routine on a row without UTF-8, a
        // row that starts from US, and a row whose source and target are the same page.
        if ((row.routine == Routine::DecodeUtf8) != fromUtf8 ||
            (row.routine == Routine::EncodeUtf8) != toUtf8 || codePageInfo(row.source).targetOnly ||
            row.source == row.target) {
            return false;
        }
        // The duplicate check compares every pair of rows. It runs only while compiling, so its
        // cost is no concern with 39 rows.
        for (std::size_t j = i + 1; j < kRows.size(); ++j) {
            if (kRows[j].code == row.code) {
                return false;
            }
        }
    }
    return true;
}
// A row that breaks any of these rules stops the build instead of misbehaving at run time.
static_assert(rowsAreConsistent());

// A code page that is not marked target-only starts at least one conversion.
constexpr bool everySourceStartsAConversion()
{
    // US is not in kSourceCodePages, so it needs no row. Both UTF-8 rows, UW and UI, count for U.
    return std::ranges::all_of(kSourceCodePages, [](CodePage page) {
        return std::ranges::any_of(kRows,
                                   [page](const Conversion& row) { return row.source == page; });
    });
}
static_assert(everySourceStartsAConversion());

} // namespace

// findConversion returns pointers into this array of static storage, so a returned row stays valid
// for the whole run.
const std::array<Conversion, 39> kCatalogue = kRows;

int conversionNumberForCode(std::string_view code) noexcept
{
    // The match is exact and case-sensitive: "LW" gives 6, but "lw" gives 0.
    for (const Conversion& row : kRows) {
        if (row.code == code) {
            return row.number;
        }
    }
    return 0;
}

int SelectConversionFromCommandLine(std::string_view argument) noexcept
{
    // No code is longer than four characters; a longer argument cannot match.
    constexpr std::size_t kLongestCode = 4;
    if (argument.size() > kLongestCode) {
        return 0;
    }
    // Only the first argument.size() characters are filled and read. For example, "k8us" becomes
    // "K8US" and gives 18. An empty argument makes an empty view, which matches no code, so the
    // result is 0.
    std::array<char, kLongestCode> upper{};
    for (std::size_t i = 0; i < argument.size(); ++i) {
        upper[i] = upperAscii(argument[i]);
    }
    return conversionNumberForCode(std::string_view(upper.data(), argument.size()));
}

int conversionNumber(CodePage source, CodePage target) noexcept
{
    // The search returns the first row with this pair. A pair without a row gives 0; for example,
    // (U, K) gives 0, because only UW and UI start from U.
    for (const Conversion& row : kRows) {
        if (row.source == source && row.target == target) {
            return row.number;
        }
    }
    return 0;
}

const Conversion* findConversion(int number) noexcept
{
    // The 0 that the lookups return for "not found" lands here and gives nullptr. A caller can
    // therefore pass their result straight in.
    if (number < 1 || number > static_cast<int>(kRows.size())) {
        return nullptr;
    }
    // Number 6 reads index 5, the row "LW". The static_assert on rowsAreConsistent guarantees that
    // this position holds that number.
    return &kCatalogue[static_cast<std::size_t>(number - 1)];
}

} // namespace brindel::engine
