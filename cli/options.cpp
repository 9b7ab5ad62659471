// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include "engine/ascii.h"
#include "engine/catalogue.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace brindel::cli {

namespace {

using engine::CodePage;

// Compared without regard to ASCII letter case, so "AUTO" and "Auto" also select detection.
constexpr std::string_view kAuto = "auto";

// The letter codes a user can give, sources first and the target-only ones after them, as
// "W L I K K8 M U, US as a target".
std::string letterCodeList()
{
    // Each code page goes into one of two blank-separated lists by its targetOnly flag, keeping
    // the table's order within each list.
    std::string sources;
    std::string targetsOnly;
    for (const engine::CodePageInfo& info : engine::kCodePages) {
        std::string& list = info.targetOnly ? targetsOnly : sources;
        list += list.empty() ? "" : " ";
        list += info.letterCode;
    }
    return sources + ", " + targetsOnly + " as a target";
}

// The first name of every code page a conversion starts from: "cp1250, cp852, ...".
std::string exampleNames()
{
    std::string list;
    // Only the first name of each source page is used, joined by ", ".
    for (const CodePage page : engine::kSourceCodePages) {
        list += list.empty() ? "" : ", ";
        list += engine::names(page).front();
    }
    return list;
}

CodePage requireCodePage(const std::string& name, std::string_view option)
{
    // Names are matched in any letter case. A failure throws a UsageError that names the option
    // and lists every accepted letter code.
    if (const auto page = codePageByName(name)) {
        return *page;
    }
    throw UsageError("unknown code page " + inQuotes(name) + " for " + std::string(option) +
                     "; use a letter code (" + letterCodeList() + ") or a name such as " +
                     exampleNames() + " (see --help)");
}

// The conversion of `-c CODE`, in any letter case. A code made of two known letter codes
// without a conversion gets the message that names the reachable targets.
int requireConversionCode(const std::string& code)
{
    // A nonzero number means the code names a conversion. Zero falls through to the diagnosis
    // below.
    if (const int number = engine::SelectConversionFromCommandLine(code)) {
        return number;
    }
    const std::string upper = engine::upperAscii(code);
    // Tries every split point of the upper-cased code. "K8W" fails at "K"/"8W" and succeeds at
    // "K8"/"W". The first split where both halves are known code pages throws the message about
    // the missing combination.
    for (std::size_t split = 1; split < upper.size(); ++split) {
        const auto source = engine::findCodePage(std::string_view(upper).substr(0, split));
        const auto target = engine::findCodePage(std::string_view(upper).substr(split));
        if (source && target) {
            throw UsageError(undefinedCombinationMessage(*source, *target));
        }
    }
    // No split gives two known code pages, so the code itself is unknown.
    throw UsageError("unknown conversion code " + inQuotes(code) +
                     " for -c; it is a source and a target letter code such as LW (see --list)");
}

// The letter codes of the code pages whose target sets a dBase mark: "W|L|K".
std::string dbaseMarkCodes()
{
    std::string list;
    for (const engine::CodePageInfo& info : engine::kCodePages) {
        // Only pages whose mark is not Keep can be chosen for --dbf-mark. The same filter is used
        // in dbaseMarkChoices and requireDbaseMark, so the help and the check agree.
        if (info.dbaseMark != engine::DbaseMark::Keep) {
            list += list.empty() ? "" : "|";
            list += info.letterCode;
        }
    }
    return list;
}

// The same with the bytes they write: "W (0x57), L (0x1F) or K (0x20)".
std::string dbaseMarkChoices()
{
    std::vector<std::string> marks;
    for (const engine::CodePageInfo& info : engine::kCodePages) {
        if (info.dbaseMark != engine::DbaseMark::Keep) {
            constexpr std::string_view kHex = "0123456789ABCDEF";
            const unsigned byte = engine::dbaseMarkByte(info.dbaseMark);
            // Two hex digits from the high and low nibbles: byte 0x1F gives '1' then 'F'.
            marks.push_back(std::string(info.letterCode) + " (0x" + kHex[byte >> 4] +
                            kHex[byte & 0xFU] + ')');
        }
    }
    std::string list;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // Separators: none before the first entry, " or " before the last, and ", " elsewhere. Two
        // marks give "A or B", and one mark stands alone.
        list += i == 0 ? "" : i + 1 == marks.size() ? " or " : ", ";
        list += marks[i];
    }
    return list;
}

engine::DbaseMark requireDbaseMark(const std::string& mark)
{
    // The mark is upper-cased and looked up as a letter code. A page whose mark is Keep is
    // rejected like an unknown one.
    const auto page = engine::findCodePage(engine::upperAscii(mark));
    if (page && engine::codePageInfo(*page).dbaseMark != engine::DbaseMark::Keep) {
        return engine::codePageInfo(*page).dbaseMark;
    }
    throw UsageError("unknown dBase mark " + inQuotes(mark) + " for --dbf-mark; use " +
                     dbaseMarkChoices());
}

// What the help says after its table of code pages.
constexpr std::string_view kFooterNotes =
    R"(Only the 40 Czech and Slovak accented letters are rewritten; every other byte passes
unchanged. --list shows the 39 conversions.

Without FILE, standard input is converted to standard output. --in-place keeps each file's
original content under its name with the extension .bak and never replaces an existing file.
A file is replaced only by its whole conversion: a failure leaves it and its name as they were.
--restore puts each .bak back under its file's name where the file is still exactly the
conversion of its .bak.
A target whose name ends in .dbf keeps the source's dBase header unconverted.

Exit status: 0 success, 1 a file failed or its code page could not be told, 2 usage error.

Examples:
  brindel-convert -c LW < dos.txt > windows.txt
  brindel-convert -f auto -t utf-8 -o letter.utf8.txt letter.txt
  brindel-convert -f kamenicky -t cp1250 --in-place data/
  brindel-convert -f kamenicky -t cp1250 --restore data/
  brindel-convert --detect *.txt

With -f auto each input's code page is guessed from its first 64 KB; when the two best
readings are too close to call, the input is not converted (exit status 1) unless --guess.
--in-place skips a file that reads clearly as the target already, unless --force.)";

// `text` followed by blanks up to `width` bytes, and by one blank at least.
std::string padded(std::string text, std::size_t width)
{
    // "W" at width 4 becomes "W   ". A 30-byte text at width 28 becomes 31 bytes, so the next
    // column never touches it.
    text.resize(std::max(width, text.size() + 1), ' ');
    return text;
}

// One line of the help's table of code pages: "  W   cp1250, windows-1250        Windows-1250".
std::string footerLine(const engine::CodePageInfo& info)
{
    std::string names;
    for (const std::string_view name : engine::names(info.page)) {
        names += names.empty() ? "" : ", ";
        names += name;
    }
    // The letter code fills 4 columns and the joined names 28, and the description follows.
    std::string line = "  " + padded(std::string(info.letterCode), 4) + padded(names, 28) +
                       std::string(info.fullDescription);
    if (info.targetOnly) {
        line += " (target only)";
    }
    return line + '\n';
}

// The help's footer: the code pages (those a conversion starts from first), then the notes.
std::string footer()
{
    std::string text = "Code pages (any letter case):\n";
    // Two passes over the table put the pages that a conversion starts from before the target-only
    // ones, each group in table order.
    for (const bool targetOnly : {false, true}) {
        for (const engine::CodePageInfo& info : engine::kCodePages) {
            if (info.targetOnly == targetOnly) {
                text += footerLine(info);
            }
        }
    }
    return text + std::string(kFooterNotes);
}

} // namespace

std::string inQuotes(std::string_view text)
{
    std::string quoted;
    // Room for the text and its two quotation marks.
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::optional<CodePage> codePageByName(std::string_view name) noexcept
{
    return engine::findCodePageByName(name);
}

std::string_view description(CodePage page) noexcept
{
    return engine::codePageInfo(page).description;
}

std::string describe(CodePage page)
{
    return std::string(engine::letterCode(page)) + " (" + std::string(description(page)) + ")";
}

std::string undefinedCombinationMessage(CodePage source, CodePage target)
{
    std::string reachable;
    // Collects every page the source converts into. An empty result means the source starts no
    // conversion, and the message says it is a target only.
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
    // The program's description and the name shown in its usage line.
    CLI::App app{"Rewrites the Czech and Slovak accented letters of text between the code pages "
                 "of Czech computing.",
                 "brindel-convert"};
    app.footer(footer());
    // The width of the option column in the generated help.
    app.get_formatter()->column_width(26);

    std::string from;
    std::string to;
    std::string code;
    std::string output;
    std::string dbaseMark;
    bool inPlace = false;
    bool restore = false;
    bool sync = false;
    bool noSync = false;
    bool detect = false;
    bool list = false;
    bool version = false;
    Request request;

    // The option pointers are kept so that count() can tell later whether an option was given,
    // even with an empty value.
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
    app.add_flag("--restore", restore,
                 "undo --in-place: put each FILE.bak back where FILE is still its conversion");
    app.add_flag("--sync", sync, "with -o: flush the output file to disk before it takes its name");
    app.add_flag("--no-sync", noSync,
                 "with --in-place: do not flush each file to disk before it takes its name");
    app.add_flag("--detect", detect,
                 "print each FILE's guessed code page, the margin over the runner-up and the "
                 "runner-up (-v: the seven marker counts)");
    CLI::Option* dbaseMarkOption =
        app.add_option("--dbf-mark", dbaseMark,
                       "dBase targets: set the language-driver byte 29 to " + dbaseMarkChoices())
            ->type_name(dbaseMarkCodes());
    // Some flags write straight into the request. The others go into locals that are checked and
    // combined below.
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

    // CLI11's vector overload of parse takes the arguments in reverse order, last one first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        request.action = Action::Help;
        request.helpText = app.help();
        return request;
    } catch (const CLI::ParseError& error) {
        // Every other parse error becomes a UsageError with CLI11's message.
        throw UsageError(error.what());
    }

    // Version is answered before any of the checks below, so -V with conflicting options still
    // succeeds.
    if (version) {
        request.action = Action::Version;
        return request;
    }
    const bool hasFrom = fromOption->count() > 0;
    const bool hasTo = toOption->count() > 0;
    const bool hasCode = codeOption->count() > 0;
    const bool hasOutput = outputOption->count() > 0;
    // An invalid --dbf-mark throws even before the checks for options that exclude one another.
    if (dbaseMarkOption->count() > 0) {
        request.dbase.mark = requireDbaseMark(dbaseMark);
    }
    // At most one of the four modes may be given. The flags are counted as integers.
    if (int(list) + int(detect) + int(inPlace) + int(restore) > 1) {
        throw UsageError("--list, --detect, --in-place and --restore exclude one another");
    }
    if (sync && noSync) {
        throw UsageError("--sync and --no-sync exclude one another");
    }
    const bool conversionGiven = hasFrom || hasTo || hasCode;
    if (request.json && !detect) {
        throw UsageError("--json goes with --detect");
    }
    // --guess needs -f to be given with the value auto, in any letter case.
    if (request.acceptGuess && (!hasFrom || !engine::equalIgnoringAsciiCase(from, kAuto))) {
        throw UsageError("--guess goes with -f auto");
    }
    // --list and --detect return here, before any conversion options are looked at.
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
        // requireConversionCode returned a nonzero number, so a catalogue entry for it exists.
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
        // The target is checked before the source, so "-f bad -t bad" reports -t.
        request.target = requireCodePage(to, "-t");
        // Given an explicit source, the pair must have a conversion. With -f auto, source stays
        // empty and conversionNumber stays 0.
        if (!engine::equalIgnoringAsciiCase(from, kAuto)) {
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

    if (restore) {
        if (hasOutput) {
            throw UsageError("--restore writes no output; leave out -o");
        }
        // Restore needs a named source, which -f auto does not give.
        if (!request.source) {
            throw UsageError("--restore needs the conversion that --in-place ran; give -f SRC, "
                             "not -f auto");
        }
        if (request.files.empty()) {
            throw UsageError("--restore needs at least one FILE or directory");
        }
        request.action = Action::Restore;
        return request;
    }
    if (inPlace) {
        // Sync is on by default in place and only --no-sync turns it off.
        request.sync = !noSync;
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
        // -o needs exactly one FILE: none or two both throw.
        if (request.files.size() != 1) {
            throw UsageError("-o needs exactly one input FILE (standard output takes any "
                             "number)");
        }
        request.output = output;
        request.sync = sync;
    }
    // Conversion to standard output, or into OUT with -o.
    request.action = Action::Convert;
    return request;
}

} // namespace brindel::cli
