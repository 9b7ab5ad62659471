// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "detect/detector.h"
#include "detect/statistical.h"
#include "engine/code_page.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brindel::cli {

// The name scripts and iconv know a code page by: "windows-1250", "cp852", "iso-8859-2",
// "kamenicky", "koi8-cs", "mac-ce", "utf-8", "ascii".
[[nodiscard]] std::string_view codePageName(engine::CodePage page) noexcept;

// The --detect line of one file, tab-separated and ending in a newline: the name, the letter
// code (- when there is nothing to convert from), the code page's name (or ascii, empty,
// binary, unknown, utf-16), the margin in bits over the runner-up (- when there is none), the
// runner-up's letter code (or -), and the letter codes of the pages that read the file exactly
// as the first one does, joined by commas (or -). With `markers` the marker counts follow as
// "K=1 L=3 W=0 I=0 K8=1 M=0 U=1".
[[nodiscard]] std::string detectLine(const std::string& name, const detect::Guess& guess,
                                     const detect::Detection* markers);

// The same as one JSON object on one line, the marker counts always included.
[[nodiscard]] std::string detectJson(const std::string& name, const detect::Guess& guess,
                                     const detect::Detection& markers);

// What -f auto does with one input.
struct AutoSource
{
    enum class Outcome
    {
        Convert, // by `conversionNumber`, from `source`
        Copy,    // 7-bit text: converted by `conversionNumber`, which leaves it as it is
        Skip,    // in place: left unchanged, `message` says why; not an error
        Refuse,  // nothing converted, an error; `message` says why
    };
    Outcome outcome = Outcome::Refuse;
    std::optional<engine::CodePage> source;
    int conversionNumber = 0;
    std::string message; // for Copy, Skip and Refuse: "7-bit ASCII; nothing to convert",
                         // "already utf-8", "cannot tell cp852 from kamenicky; give -f"
};

// The source for `-f auto ... -t target`: the best reading when it is clear (or `acceptBest`,
// --guess), preferring among equal readings one from which a conversion leads into `target`.
// Refused when no conversion leads from it into the target. `inPlace`: 7-bit text, and text
// that reads clearly as the target already, are skipped.
[[nodiscard]] AutoSource chooseSource(const detect::Guess& guess, engine::CodePage target,
                                      bool acceptBest, bool inPlace);

// The margin in bits from which a file counts as converted already: stricter than a clear
// guess, since a skipped file is one the user asked to convert.
inline constexpr double kAlreadyConvertedMargin = 10.0;

// "already windows-1250" when `sample` reads clearly as `target` and clearly not as `source`,
// so that converting it from `source` would convert it a second time. nullopt when the file
// may well be `source` text, and when both readings are the same (7-bit text; W and I without
// š ť ž Š Ť Ž ľ Ľ).
[[nodiscard]] std::optional<std::string> alreadyConverted(const detect::Guess& guess,
                                                          std::span<const unsigned char> sample,
                                                          engine::CodePage source,
                                                          engine::CodePage target);

} // namespace brindel::cli
