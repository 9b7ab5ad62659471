// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/code_page.h"

#include <array>
#include <string_view>

namespace brindel::engine {

// How a conversion of the catalogue rewrites its bytes.
enum class Routine
{
    Remap,      // single byte to single byte through two CharTables
    DecodeUtf8, // UTF-8 source, CharTable of the target
    EncodeUtf8, // CharTable of the source, UTF-8 target
};

// One row of the catalogue. `number` is the ConversionNumber (1-39), `code` the ConversionCode.
struct Conversion
{
    int number;
    std::string_view code;
    CodePage source;
    CodePage target;
    Routine routine;
};

// The 39 conversions, in the order of their numbers (kCatalogue[n - 1].number == n).
extern const std::array<Conversion, 39> kCatalogue;

// The number of an exact ConversionCode ("LW" -> 6); 0 when the code is not in the catalogue.
[[nodiscard]] int conversionNumberForCode(std::string_view code) noexcept;

// The number for the command line's third argument: ASCII letters are upper-cased, nothing
// else is touched (blanks stay and make the code unknown); 0 when it is not in the catalogue.
[[nodiscard]] int SelectConversionFromCommandLine(std::string_view argument) noexcept;

// The number of the conversion from `source` into `target`; 0 when none exists.
[[nodiscard]] int conversionNumber(CodePage source, CodePage target) noexcept;

// The catalogue row of a number 1-39; nullptr for any other number.
[[nodiscard]] const Conversion* findConversion(int number) noexcept;

} // namespace brindel::engine
