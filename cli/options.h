// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/code_page.h"
#include "engine/conversion_host.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brindel::cli {

// What the command line asks for.
enum class Action
{
    Convert, // standard input, or each FILE, to standard output; one FILE with -o into OUT
    InPlace, // --in-place FILE|DIR...
    Restore, // --restore FILE|DIR...
    Detect,  // --detect FILE...
    List,    // --list
    Help,    // --help
    Version, // --version
};

// A checked command line. The conversion is known except for `-f auto`, where `source` is
// empty and each input's source is detected.
struct Request
{
    Action action = Action::Convert;
    std::optional<engine::CodePage> source; // empty for -f auto
    engine::CodePage target = engine::CodePage::U;
    int conversionNumber = 0; // 1-39; 0 for -f auto
    std::vector<std::string> files;
    std::optional<std::string> output; // -o OUT
    // Flush each written file to disk before it takes its name: on by default for --in-place
    // (--no-sync turns it off), off for -o (--sync turns it on).
    bool sync = false;
    engine::DbaseChoices dbase;
    bool verbose = false;
    bool acceptGuess = false; // --guess: with -f auto, take the best reading even when unclear
    bool force = false;       // --force: convert in place even what reads as converted already
    bool json = false;        // --json: --detect prints JSON objects
    std::string helpText; // for Action::Help
};

// A command line that cannot be carried out; what() says why and suggests a fix.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Parses and checks the arguments (without the program name). Throws UsageError; touches no
// file.
[[nodiscard]] Request parseArguments(const std::vector<std::string>& arguments);

// The code page of a name as people type it, in any letter case: the letter codes (W L I K K8
// M U US) and the names cp1250, windows-1250, cp852, ibm852, iso-8859-2, latin2, kamenicky,
// keybcs2, koi8-cs, mac-ce, maccentraleurope, utf-8, utf8, ascii. nullopt for anything else.
[[nodiscard]] std::optional<engine::CodePage> codePageByName(std::string_view name) noexcept;

// A short English description of a code page ("code page 852", "Kamenický (KEYBCS2)"), UTF-8.
[[nodiscard]] std::string_view description(engine::CodePage page) noexcept;

// "L (code page 852)".
[[nodiscard]] std::string describe(engine::CodePage page);

// The message for a source and target without a conversion, naming the targets the source
// can reach: "no conversion from U (UTF-8) into L (code page 852); U converts into W, I".
[[nodiscard]] std::string undefinedCombinationMessage(engine::CodePage source,
                                                      engine::CodePage target);

// `text` between double quotation marks, as messages name files and codes.
[[nodiscard]] std::string inQuotes(std::string_view text);

} // namespace brindel::cli
