// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include "engine/catalogue.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>

namespace brindel::cli {

namespace {

using engine::CodePage;

struct CodePageName
{
    std::string_view name; // lower case
    CodePage page;
};

constexpr std::array<CodePageName, 22> kCodePageNames{{
    {"w", CodePage::W},
    {"cp1250", CodePage::W},
    {"windows-1250", CodePage::W},
    {"l", CodePage::L},
    {"cp852", CodePage::L},
    {"ibm852", CodePage::L},
    {"i", CodePage::I},
    {"iso-8859-2", CodePage::I},
    {"latin2", CodePage::I},
    {"k", CodePage::K},
    {"kamenicky", CodePage::K},
    {"keybcs2", CodePage::K},
    {"k8", CodePage::K8},
    {"koi8-cs", CodePage::K8},
    {"m", CodePage::M},
    {"mac-ce", CodePage::M},
    {"maccentraleurope", CodePage::M},
    {"u", CodePage::U},
    {"utf-8", CodePage::U},
    {"utf8", CodePage::U},
    {"us", CodePage::US},
    {"ascii", CodePage::US},
}};

constexpr std::string_view kAuto = "auto";

char lowerAscii(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return lowerAscii(c); });
    return lower;
}

std::string upperAscii(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return upper;
}

CodePage requireCodePage(const std::string& name, std::string_view option)
{
    if (const auto page = codePageByName(name)) {
        return *page;
    }
    throw UsageError("unknown code page " + inQuotes(name) + " for " + std::string(option) +
                     "; use a letter code (W L I K K8 M U, US as a target) or a name such as "
                     "cp1250, cp852, latin2, kamenicky, koi8-cs, mac-ce, utf-8 (see --help)");
}

// The conversion of `-c CODE`, in any letter case. A code made of two known letter codes
// without a conversion gets the message that names the reachable targets.
int requireConversionCode(const std::string& code)
{
    if (const int number = engine::SelectConversionFromCommandLine(code)) {
        return number;
    }
    const std::string upper = upperAscii(code);
    for (std::size_t split = 1; split < upper.size(); ++split) {
        const auto source = engine::findCodePage(std::string_view(upper).substr(0, split));
        const auto target = engine::findCodePage(std::string_view(upper).substr(split));
        if (source && target) {
            throw UsageError(undefinedCombinationMessage(*source, *target));
        }
    }
    throw UsageError("unknown conversion code " + inQuotes(code) +
                     " for -c; it is a source and a target letter code such as LW (see --list)");
}

engine::DbaseMark requireDbaseMark(const std::string& mark)
{
    const std::string upper = upperAscii(mark);
    if (upper == "W") {
        return engine::DbaseMark::Windows1250;
    }
    if (upper == "L") {
        return engine::DbaseMark::Latin2;
    }
    if (upper == "K") {
        return engine::DbaseMark::Kamenicky;
    }
    throw UsageError("unknown dBase mark " + inQuotes(mark) +
                     " for --dbf-mark; use W (0x57), L (0x1F) or K (0x20)");
}

constexpr std::string_view kFooter = R"(Code pages (any letter case):
  W   cp1250, windows-1250        Windows-1250
  L   cp852, ibm852               code page 852 (Latin II)
  I   iso-8859-2, latin2          ISO 8859-2
  K   kamenicky, keybcs2          Kamenický (KEYBCS2)
  K8  koi8-cs                     KOI8-CS
  M   mac-ce, maccentraleurope    Mac Central European
  U   utf-8, utf8                 UTF-8
  US  ascii                       7-bit ASCII without diacritics (target only)
Only the 40 Czech and Slovak accented letters are rewritten; every other byte passes
unchanged. --list shows the 39 conversions.

Without FILE, standard input is converted to standard output. --in-place keeps each file's
original content under its name with the extension .bak and never replaces an existing file.
A target whose name ends in .dbf keeps the source's dBase header unconverted.

Exit status: 0 success, 1 a file failed or its code page could not be told, 2 usage error.

Examples:
  brindel-convert -c LW < dos.txt > windows.txt
  brindel-convert -f auto -t utf-8 -o letter.utf8.txt letter.txt
  brindel-convert -f kamenicky -t cp1250 --in-place data/
  brindel-convert --detect *.txt

With -f auto each input's code page is guessed from its first 64 KB; when the two best
readings are too close to call, the input is not converted (exit status 1) unless --guess.
--in-place skips a file that reads clearly as the target already, unless --force.)";

} // namespace

std::string inQuotes(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::optional<CodePage> codePageByName(std::string_view name) noexcept
{
    constexpr std::size_t kLongestName = 16;
    if (name.size() > kLongestName) {
        return std::nullopt;
    }
    std::array<char, kLongestName> lower{};
    std::transform(name.begin(), name.end(), lower.begin(), [](char c) { return lowerAscii(c); });
    const std::string_view wanted(lower.data(), name.size());
    for (const CodePageName& entry : kCodePageNames) {
        if (entry.name == wanted) {
            return entry.page;
        }
    }
    return std::nullopt;
}

std::string_view description(CodePage page) noexcept
{
    switch (page) {
    case CodePage::W:
        return "Windows-1250";
    case CodePage::L:
        return "code page 852";
    case CodePage::I:
        return "ISO 8859-2";
    case CodePage::K:
        return "Kamenický (KEYBCS2)";
    case CodePage::K8:
        return "KOI8-CS";
    case CodePage::M:
        return "Mac Central European";
    case CodePage::US:
        return "7-bit ASCII";
    case CodePage::U:
        return "UTF-8";
    }
    return "";
}

std::string describe(CodePage page)
{
    return std::string(engine::letterCode(page)) + " (" + std::string(description(page)) + ")";
}

std::string undefinedCombinationMessage(CodePage source, CodePage target)
{
    std::string reachable;
    for (const CodePage page : engine::kAllCodePages) {
        if (engine::conversionNumber(source, page) != 0) {
            reachable += reachable.empty() ? "" : ", ";
            reachable += engine::letterCode(page);
        }
    }
    std::string message = "no conversion from " + describe(source) + " into " + describe(target);
    if (reachable.empty()) {
        message += "; " + std::string(engine::letterCode(source)) + " is a target only";
    } else {
        message += "; " + std::string(engine::letterCode(source)) + " converts into " + reachable;
    }
    return message + " (see --list)";
}

Request parseArguments(const std::vector<std::string>& arguments)
{
    CLI::App app{"Rewrites the Czech and Slovak accented letters of text between the code pages "
                 "of Czech computing.",
                 "brindel-convert"};
    app.footer(std::string(kFooter));
    app.get_formatter()->column_width(26);

    std::string from;
    std::string to;
    std::string code;
    std::string output;
    std::string dbaseMark;
    bool inPlace = false;
    bool detect = false;
    bool list = false;
    bool version = false;
    Request request;

    CLI::Option* fromOption =
        app.add_option("-f,--from", from, "source code page, or auto to detect it per input")
            ->type_name("SRC");
    CLI::Option* toOption = app.add_option("-t,--to", to, "target code page")->type_name("TGT");
    CLI::Option* codeOption =
        app.add_option("-c,--code", code, "conversion code: source and target letter codes (LW)")
            ->type_name("CODE");
    CLI::Option* outputOption =
        app.add_option("-o,--output", output, "write the converted FILE into OUT")
            ->type_name("OUT");
    app.add_flag("--in-place", inPlace,
                 "convert each FILE, and every file of each directory, in place with a .bak "
                 "backup");
    app.add_flag("--detect", detect,
                 "print each FILE's guessed code page, the margin over the runner-up and the "
                 "runner-up (-v: the seven marker counts)");
    CLI::Option* dbaseMarkOption =
        app.add_option("--dbf-mark", dbaseMark,
                       "dBase targets: set the language-driver byte 29 to W (0x57), L (0x1F) or "
                       "K (0x20)")
            ->type_name("W|L|K");
    app.add_flag("--clear-index", request.dbase.clearIndex,
                 "dBase targets: clear the production-index flag (byte 28)");
    app.add_flag("--guess", request.acceptGuess,
                 "with -f auto, convert from the best reading even when it is not clear");
    app.add_flag("--force", request.force,
                 "with --in-place, convert also files that read as the target already");
    app.add_flag("--json", request.json, "with --detect, print one JSON object per FILE");
    app.add_flag("-v,--verbose", request.verbose,
                 "report the detection statistics and each file converted in place");
    app.add_flag("--list", list, "list the 39 conversions");
    app.add_flag("-V,--version", version, "print the version");
    app.add_option("FILE", request.files, "input files (or directories with --in-place)")
        ->type_name("");

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        request.action = Action::Help;
        request.helpText = app.help();
        return request;
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }

    if (version) {
        request.action = Action::Version;
        return request;
    }
    const bool hasFrom = fromOption->count() > 0;
    const bool hasTo = toOption->count() > 0;
    const bool hasCode = codeOption->count() > 0;
    const bool hasOutput = outputOption->count() > 0;
    if (dbaseMarkOption->count() > 0) {
        request.dbase.mark = requireDbaseMark(dbaseMark);
    }
    if (int(list) + int(detect) + int(inPlace) > 1) {
        throw UsageError("--list, --detect and --in-place exclude one another");
    }
    const bool conversionGiven = hasFrom || hasTo || hasCode;
    if (request.json && !detect) {
        throw UsageError("--json goes with --detect");
    }
    if (request.acceptGuess && (!hasFrom || lowerAscii(from) != kAuto)) {
        throw UsageError("--guess goes with -f auto");
    }
    if (list || detect) {
        if (conversionGiven || hasOutput) {
            throw UsageError(std::string(list ? "--list" : "--detect") +
                             " converts nothing; leave out -f, -t, -c and -o");
        }
        if (list && !request.files.empty()) {
            throw UsageError("--list takes no FILE");
        }
        if (detect && request.files.empty()) {
            throw UsageError("--detect needs at least one FILE");
        }
        request.action = list ? Action::List : Action::Detect;
        return request;
    }

    if (hasCode && (hasFrom || hasTo)) {
        throw UsageError("give either -c CODE or -f SRC -t TGT, not both");
    }
    if (hasCode) {
        request.conversionNumber = requireConversionCode(code);
        const engine::Conversion& conversion = *engine::findConversion(request.conversionNumber);
        request.source = conversion.source;
        request.target = conversion.target;
    } else if (!hasFrom || !hasTo) {
        throw UsageError(conversionGiven
                             ? std::string(!hasFrom ? "missing -f SRC" : "missing -t TGT") +
                                   " (the source and the target code page)"
                             : "no conversion given; use -c CODE (such as LW) or "
                               "-f SRC -t TGT");
    } else {
        request.target = requireCodePage(to, "-t");
        if (lowerAscii(from) != kAuto) {
            request.source = requireCodePage(from, "-f");
            request.conversionNumber = engine::conversionNumber(*request.source, request.target);
            if (request.conversionNumber == 0) {
                throw UsageError(undefinedCombinationMessage(*request.source, request.target));
            }
        } else if (std::none_of(engine::kCatalogue.begin(), engine::kCatalogue.end(),
                                [&](const engine::Conversion& conversion) {
                                    return conversion.target == request.target;
                                })) {
            throw UsageError("no conversion leads into " + describe(request.target) +
                             " (see --list)");
        }
    }

    if (inPlace) {
        if (hasOutput) {
            throw UsageError("--in-place writes each file itself; leave out -o");
        }
        if (request.files.empty()) {
            throw UsageError("--in-place needs at least one FILE or directory");
        }
        request.action = Action::InPlace;
        return request;
    }
    if (hasOutput) {
        if (request.files.size() != 1) {
            throw UsageError("-o needs exactly one input FILE (standard output takes any "
                             "number)");
        }
        request.output = output;
    }
    request.action = Action::Convert;
    return request;
}

} // namespace brindel::cli
