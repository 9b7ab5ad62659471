// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run.h"

#include "cli/detection.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "brindel_version.h"
#include "detect/detector.h"
#include "detect/statistical.h"
#include "engine/batch_conversion.h"
#include "engine/block_converter.h"
#include "engine/catalogue.h"
#include "engine/converter.h"
#include "engine/file_error.h"
#include "engine/in_place.h"
#include "engine/in_place_conversion.h"
#include "engine/source_reader.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

namespace brindel::cli {

namespace {

using engine::FileError;

constexpr std::string_view kVersionText = "brindel-convert " BRINDEL_VERSION "\n";
constexpr std::string_view kStandardInput = "standard input";

std::span<const unsigned char> bytesOf(std::string_view text)
{
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// The window the engine reports to, on a terminal: the per-file progress becomes a progress
// bar for each file; the status line and the title have no place here.
class TerminalHost final : public engine::ConversionHost
{
public:
    TerminalHost(std::ostream& err, bool terminal) : m_err(err), m_terminal(terminal) {}

    // A new bar for the file converted next.
    void startFile(const std::string& label, std::int64_t size)
    {
        m_bar.reset();
        m_bar = std::make_unique<ProgressBar>(m_err, m_terminal, label, size);
        m_position = 0;
    }
    // Erases the bar, before a message or at the end.
    void endFile() { m_bar.reset(); }

    void setStatusText(std::string_view /*text*/) override {}
    void setProgressPosition(int position) override
    {
        m_position = std::clamp(position, 0, 100);
        if (m_bar) {
            m_bar->show(m_position);
        }
    }
    [[nodiscard]] int progressPosition() const override { return m_position; }
    void setApplicationTitle(std::string_view /*title*/) override {}
    void processMessages() override {}

private:
    std::ostream& m_err;
    bool m_terminal;
    std::unique_ptr<ProgressBar> m_bar;
    int m_position = 0;
};

class Runner
{
public:
    Runner(const Request& request, ByteReader& in, ByteWriter& out, std::ostream& err,
           bool errIsTerminal)
        : m_request(request), m_in(in), m_out(out), m_err(err), m_terminal(errIsTerminal),
          m_host(err, errIsTerminal)
    {
    }

    int convertToStandardOutput();
    int convertToOutputFile();
    int convertInPlace();
    int restore();
    int detect();
    int list();

private:
    void fail(std::string_view message);
    std::optional<int> detectConversion(const std::string& name,
                                        std::span<const unsigned char> sample, bool inPlace);
    std::optional<int> conversionForFile(const std::string& path,
                                         const engine::OrFileError<engine::ReadAhead>& start,
                                         std::string_view onFailure, bool inPlace = false);
    void warnIfConverted(const std::string& name, std::span<const unsigned char> sample);
    bool skipAsConverted(const std::string& path, std::span<const unsigned char> sample);
    void convertStream(ByteReader& in, const std::string& name);
    bool convertFile(const std::string& source, const std::string& target, int number,
                     std::optional<engine::ReadAhead> start);
    std::unique_ptr<engine::Converter> makeConverter(const std::string& source, int number);
    bool convertInPlaceArgument(const std::string& argument);

    const Request& m_request;
    ByteReader& m_in;
    ByteWriter& m_out;
    std::ostream& m_err;
    bool m_terminal;
    TerminalHost m_host;
    int m_status = kExitSuccess;
    // The files converted before, and left after, a failure that stopped --in-place.
    std::size_t m_convertedBeforeStop = 0;
    std::size_t m_leftAtStop = 0;
};

void Runner::fail(std::string_view message)
{
    m_host.endFile();
    m_err << "brindel-convert: error: " << message << '\n';
    m_status = kExitFileFailure;
}

// For -f auto: the source of one input from its sample. Reports the guess (and with -v the
// statistics); nullopt after an error when the code page cannot be told or no conversion leads
// from it into the target. In place, 7-bit text and text that reads as the target already are
// left unchanged without an error.
std::optional<int> Runner::detectConversion(const std::string& name,
                                            std::span<const unsigned char> sample, bool inPlace)
{
    const detect::Guess guess = detect::guessCodePage(sample);
    if (m_request.verbose) {
        const detect::Detection markers =
            detect::countMarkers(sample.first(std::min(sample.size(), detect::kSampleSize)));
        m_err << "brindel-convert: " << name << ": " << detect::statisticsText(markers) << '\n';
    }
    const AutoSource choice =
        chooseSource(guess, m_request.target, m_request.acceptGuess, inPlace);
    if (choice.source) {
        m_err << "brindel-convert: " << name << ": detected " << describe(*choice.source)
              << (detect::isClear(guess) ? "" : " (unclear; taken as asked by --guess)") << '\n';
    }
    switch (choice.outcome) {
    case AutoSource::Outcome::Convert:
        return choice.conversionNumber;
    case AutoSource::Outcome::Copy:
        m_err << "brindel-convert: " << name << ": " << choice.message << "; copied unchanged\n";
        return choice.conversionNumber;
    case AutoSource::Outcome::Skip:
        m_err << "brindel-convert: " << name << ": " << choice.message << "; left unchanged\n";
        return std::nullopt;
    case AutoSource::Outcome::Refuse:
        break;
    }
    fail(name + ": " +
         (choice.source ? undefinedCombinationMessage(*choice.source, m_request.target)
                        : choice.message));
    return std::nullopt;
}

// With a source given: a warning when the input reads clearly as the target already. The
// conversion still runs as asked.
void Runner::warnIfConverted(const std::string& name, std::span<const unsigned char> sample)
{
    if (!m_request.source) {
        return;
    }
    const detect::Guess guess = detect::guessCodePage(sample);
    if (const auto already = alreadyConverted(guess, sample, *m_request.source, m_request.target)) {
        m_err << "brindel-convert: warning: " << name << ": " << *already
              << "; converted from " << codePageName(*m_request.source) << " as asked\n";
    }
}

// In place with a source given: true (after a report) when the file, whose start is `sample`,
// reads clearly as the target already and is left unchanged; --force converts it all the same.
bool Runner::skipAsConverted(const std::string& path, std::span<const unsigned char> sample)
{
    if (!m_request.source || m_request.force) {
        return false;
    }
    const detect::Guess guess = detect::guessCodePage(sample);
    const auto already = alreadyConverted(guess, sample, *m_request.source, m_request.target);
    if (already) {
        m_err << "brindel-convert: " << path << ": " << *already
              << "; left unchanged (--force converts it)\n";
    }
    return already.has_value();
}

// The conversion for a named file whose start was read into `start`: the one asked for, or
// with -f auto the one its start suggests. nullopt after an error (ending in `onFailure`) when
// the file could not be opened or nothing is recognised.
std::optional<int> Runner::conversionForFile(const std::string& path,
                                             const engine::OrFileError<engine::ReadAhead>& start,
                                             std::string_view onFailure, bool inPlace)
{
    if (m_request.source) {
        return m_request.conversionNumber;
    }
    if (!start) {
        fail(start.error().what() + std::string(onFailure));
        return std::nullopt;
    }
    return detectConversion(path, start->bytes, inPlace);
}

// Converts one input to standard output block by block, through the same batch loop as the
// window program's file conversion; memory stays at a few blocks whatever the input's size.
void Runner::convertStream(ByteReader& in, const std::string& name)
{
    engine::ByteBuffer batchBuffer(engine::kBatchBlocks * engine::kBlockSize);
    const std::span<unsigned char> batch = batchBuffer.span();
    // The first batch is read before the conversion is chosen, for the detection to look at.
    const std::size_t firstCount = in.readFull(batch);
    int number = m_request.conversionNumber;
    const auto sample = batch.first(std::min(firstCount, detect::kGuessSampleSize));
    if (!m_request.source) {
        const auto detected = detectConversion(name, sample, false);
        if (!detected) {
            return;
        }
        number = *detected;
    } else {
        warnIfConverted(name, sample);
    }
    engine::BlockConverter converter(*engine::findConversion(number));
    const std::int64_t total = in.knownSize();
    ProgressBar bar(m_err, m_terminal, name, total);
    std::int64_t done = 0;
    bool first = true;
    engine::ByteBuffer output;
    engine::convertBatches(
        converter, batch, output,
        [&](std::span<unsigned char> buffer) {
            if (first) {
                first = false;
                return firstCount;
            }
            return in.readFull(buffer);
        },
        [&](std::span<const unsigned char> bytes) { m_out.write(bytes); },
        [&](std::size_t written) {
            done += static_cast<std::int64_t>(written);
            bar.show(engine::progressPercent(done, total));
        });
}

int Runner::convertToStandardOutput()
{
    if (m_request.files.empty()) {
        if (m_in.file() != nullptr && m_out.isFile(*m_in.file())) {
            fail("standard input and standard output are the same file");
            return m_status;
        }
        try {
            convertStream(m_in, std::string(kStandardInput));
            m_out.flush();
        } catch (const FileError& error) {
            fail(error.what());
        }
        return m_status;
    }
    for (const std::string& name : m_request.files) {
        try {
            FileReader input(engine::File::openForReading(name));
            if (m_out.isFile(*input.file())) {
                fail(inQuotes(name) + " is the standard output; it is not converted into itself");
                continue;
            }
            convertStream(input, name);
        } catch (const FileError& error) {
            fail(error.what());
            if (error.operation() == engine::FileOperation::Write) {
                break; // standard output is gone: the other files have nowhere to go
            }
        }
    }
    try {
        m_out.flush();
    } catch (const FileError& error) {
        fail(error.what());
    }
    return m_status;
}

// A converter for `source` with the selected conversion, the dBase choices and the sync
// choice of the command line, reporting to a progress bar of its own.
std::unique_ptr<engine::Converter> Runner::makeConverter(const std::string& source, int number)
{
    m_host.startFile(source, engine::SizeOfFile(source));
    auto converter = std::make_unique<engine::Converter>(m_host);
    converter->setConversionNumber(number);
    converter->setDbaseChoices(m_request.dbase);
    engine::ReplaceOptions options;
    options.sync = m_request.sync;
    converter->setReplaceOptions(options);
    return converter;
}

// Converts a named source into a named target through the engine, as the window program
// does: the dBase header rule applies to a target called *.dbf, and the target's name holds
// its old content until the whole conversion is there. Returns false (after an error) when the
// engine refuses the pair; I/O failures throw FileError.
bool Runner::convertFile(const std::string& source, const std::string& target, int number,
                         std::optional<engine::ReadAhead> start)
{
    const auto converter = makeConverter(source, number);
    if (start) {
        converter->setReadAhead(std::move(*start));
    }
    if (converter->convertPair(source, target) == engine::PairOpening::SameFile) {
        fail(inQuotes(source) + " and " + inQuotes(target) +
             " are the same file; the source is never the target");
        return false;
    }
    m_host.endFile();
    return true;
}

int Runner::convertToOutputFile()
{
    const std::string& source = m_request.files.front();
    const std::string& target = *m_request.output;
    // Refused before anything is opened, so the target is not even created.
    if (source == target || engine::sameFile(source, target)) {
        m_err << "brindel-convert: error: " << inQuotes(source) << " and " << inQuotes(target)
              << " are the same file; the source is never the target\n";
        return kExitUsage;
    }
    try {
        // The start of the file is read once: the detection looks at it, and the conversion
        // goes on from there. A source that is no regular file is opened by the conversion.
        engine::OrFileError<engine::ReadAhead> start =
            engine::readAhead(source, detect::kGuessSampleSize);
        if (start) {
            warnIfConverted(source, start->bytes);
        }
        if (const auto number = conversionForFile(source, start, {})) {
            (void)convertFile(source, target, *number,
                              start ? std::optional(std::move(*start)) : std::nullopt);
        }
    } catch (const FileError& error) {
        fail(error.what());
    }
    return m_status;
}

namespace {

std::string filesText(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

// How brindel-convert words the in-place conversion of one directory's or one argument's files.
class InPlaceWording final : public engine::InPlaceReport
{
public:
    // `choose` gives the conversion of a file (the asked one, or the detected one), nullopt
    // after reporting why there is none; `fail` reports an error.
    InPlaceWording(engine::Converter& converter, TerminalHost& host, bool verbose,
                   std::ostream& err, std::function<std::optional<int>(const std::string&)> choose,
                   std::function<void(std::string_view)> fail)
        : m_converter(converter), m_host(host), m_verbose(verbose), m_err(err),
          m_choose(std::move(choose)), m_fail(std::move(fail))
    {
    }

    bool starting(const engine::InPlaceStep& step) override
    {
        if (step.backup == step.path) {
            return false; // a backup of a directory is not converted, and not mentioned
        }
        const auto number = m_choose(step.path);
        if (number) {
            m_converter.setConversionNumber(*number);
            m_host.startFile(step.path, step.size);
        }
        return number.has_value();
    }

    void finished(const engine::InPlaceStep& step, engine::InPlaceOutcome outcome) override
    {
        m_host.endFile();
        switch (outcome) {
        case engine::InPlaceOutcome::Converted:
            ++converted;
            if (m_verbose) {
                m_err << "brindel-convert: converted " << inQuotes(step.path) << ", original in "
                      << inQuotes(step.backup) << '\n';
            }
            break;
        case engine::InPlaceOutcome::BackupExists:
            m_fail(inQuotes(step.backup) + " exists already; " + inQuotes(step.path) +
                   " left unchanged");
            break;
        case engine::InPlaceOutcome::IsBackup:
            m_fail(inQuotes(step.path) + " is a backup (.bak); it is not converted in place");
            break;
        case engine::InPlaceOutcome::NoConversion:
            break;
        }
    }

    bool failed(const engine::InPlaceStep& step, const FileError& error) override
    {
        m_fail(std::string(error.what()) + "; " + inQuotes(step.path) + " left unchanged");
        if (!error.endsARun()) {
            return true;
        }
        // A full disk, an exceeded quota or an I/O error would meet every further file.
        stoppedWithLeft = step.filesAfter + 1;
        return false;
    }

    std::size_t converted = 0;
    std::optional<std::size_t> stoppedWithLeft; // the files left when a failure stopped the run

private:
    engine::Converter& m_converter;
    TerminalHost& m_host;
    bool m_verbose;
    std::ostream& m_err;
    std::function<std::optional<int>(const std::string&)> m_choose;
    std::function<void(std::string_view)> m_fail;
};

} // namespace

// Converts one argument of --in-place, a file or a directory; false when a failure stopped the
// whole run (after reporting it).
bool Runner::convertInPlaceArgument(const std::string& argument)
{
    // Shared by every file of the argument; with -f auto the conversion is set per file.
    const auto converter = makeConverter(argument, m_request.conversionNumber);
    m_host.endFile();
    InPlaceWording wording(
        *converter, m_host, m_request.verbose, m_err,
        [this, &converter](const std::string& path) -> std::optional<int> {
            // Converting exactly as asked needs no look at the file.
            if (m_request.source && m_request.force) {
                return m_request.conversionNumber;
            }
            // The start of the file is read once, for the detection and the conversion. A
            // failing read goes on to the wording's failed(), which may stop the run.
            engine::OrFileError<engine::ReadAhead> start =
                engine::readAhead(path, detect::kGuessSampleSize);
            const auto chosen = conversionForFile(path, start, "; left unchanged", true);
            if (!chosen || !start) {
                return chosen; // the conversion reports a file it cannot open
            }
            // A file whose backup exists is left to the conversion, which reports it as such.
            const bool backupExists =
                static_cast<bool>(engine::inPlaceKind(engine::backupName(path)));
            if (!backupExists && skipAsConverted(path, start->bytes)) {
                return std::nullopt;
            }
            converter->setReadAhead(std::move(*start));
            return chosen;
        },
        [this](std::string_view message) { fail(message); });

    const auto kind = engine::inPlaceKind(argument);
    if (!kind) {
        fail("cannot convert " + inQuotes(argument) + " in place: " + kind.error().reason());
        return true;
    }
    switch (*kind) {
    case engine::PathKind::SymbolicLink:
        // The new file would replace the link and leave the file it points to as it was.
        fail(inQuotes(argument) +
             " is a symbolic link; give the file it points to; left unchanged");
        return true;
    case engine::PathKind::Other:
        fail(inQuotes(argument) + " is neither a regular file nor a directory; left unchanged");
        return true;
    case engine::PathKind::RegularFile: {
        engine::InPlaceStep step{argument, engine::backupName(argument),
                                 engine::SizeOfFile(argument), 0};
        if (step.backup == step.path) {
            wording.finished(step, engine::InPlaceOutcome::IsBackup);
            return true;
        }
        try {
            if (!wording.starting(step)) {
                return true;
            }
            wording.finished(step, engine::convertFileInPlace(*converter, argument));
        } catch (const FileError& error) {
            (void)wording.failed(step, error);
        }
        break;
    }
    case engine::PathKind::Directory:
        try {
            (void)engine::convertDirectoryInPlace(*converter, argument, wording);
        } catch (const FileError& error) {
            fail(error.what());
        }
        break;
    }
    if (wording.stoppedWithLeft) {
        m_convertedBeforeStop += wording.converted;
        m_leftAtStop = *wording.stoppedWithLeft;
        return false;
    }
    m_convertedBeforeStop += wording.converted;
    return true;
}

int Runner::convertInPlace()
{
    for (std::size_t i = 0; i < m_request.files.size(); ++i) {
        if (!convertInPlaceArgument(m_request.files[i])) {
            const std::size_t argumentsLeft = m_request.files.size() - i - 1;
            std::string message = "stopped: " + filesText(m_convertedBeforeStop) + " converted, " +
                                  filesText(m_leftAtStop) + " left unchanged";
            if (argumentsLeft > 0) {
                message += ", " + std::to_string(argumentsLeft) + " more " +
                           (argumentsLeft == 1 ? "argument" : "arguments") + " not visited";
            }
            fail(message);
            break;
        }
    }
    return m_status;
}

int Runner::restore()
{
    const auto restoreFile = [this](engine::Converter& converter, const std::string& path,
                                    bool named) {
        try {
            switch (engine::restoreFromBackup(converter, path)) {
            case engine::RestoreOutcome::Restored:
                if (m_request.verbose) {
                    m_err << "brindel-convert: restored " << inQuotes(path) << " from "
                          << inQuotes(engine::backupName(path)) << '\n';
                }
                break;
            case engine::RestoreOutcome::Edited:
                fail(inQuotes(path) + " is not the conversion of " +
                     inQuotes(engine::backupName(path)) + " (changed since?); both left alone");
                break;
            case engine::RestoreOutcome::NoBackup:
                if (named) {
                    fail("no backup " + inQuotes(engine::backupName(path)) + " of " +
                         inQuotes(path) + "; left alone");
                }
                break;
            case engine::RestoreOutcome::IsBackup:
                if (named) {
                    fail(inQuotes(path) + " is a backup (.bak); give the file it belongs to");
                }
                break;
            }
        } catch (const FileError& error) {
            fail(std::string(error.what()) + "; " + inQuotes(path) + " left alone");
        }
    };
    for (const std::string& argument : m_request.files) {
        const auto converter = makeConverter(argument, m_request.conversionNumber);
        m_host.endFile();
        const auto kind = engine::inPlaceKind(argument);
        if (!kind) {
            fail("cannot restore " + inQuotes(argument) + ": " + kind.error().reason());
            continue;
        }
        if (*kind == engine::PathKind::RegularFile) {
            restoreFile(*converter, argument, true);
            continue;
        }
        if (*kind != engine::PathKind::Directory) {
            fail(inQuotes(argument) + " is neither a regular file nor a directory; left alone");
            continue;
        }
        try {
            for (const engine::DirectoryEntry& entry : engine::listDirectory(argument)) {
                if (entry.kind == engine::EntryKind::RegularFile) {
                    restoreFile(*converter, engine::joinPath(argument, entry.name), false);
                }
            }
        } catch (const FileError& error) {
            fail(error.what());
        }
    }
    return m_status;
}

int Runner::detect()
{
    for (const std::string& name : m_request.files) {
        std::vector<unsigned char> sample;
        try {
            auto read = detect::readGuessSample(name);
            if (!read) {
                fail(read.error().what());
                continue;
            }
            sample = std::move(*read);
        } catch (const FileError& error) {
            fail(error.what());
            continue;
        }
        const detect::Guess guess = detect::guessCodePage(sample);
        // The window's marker rule looks at the first 3000 bytes only.
        const detect::Detection markers = detect::countMarkers(
            std::span(sample).first(std::min(sample.size(), detect::kSampleSize)));
        const std::string line = m_request.json ? detectJson(name, guess, markers)
                                                : detectLine(name, guess,
                                                             m_request.verbose ? &markers : nullptr);
        m_out.write(bytesOf(line));
    }
    m_out.flush();
    return m_status;
}

// The display width of UTF-8 text: one column per character.
std::size_t columns(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string padded(std::string_view text, std::size_t width)
{
    const std::size_t used = columns(text);
    return std::string(text) + std::string(width > used ? width - used : 0, ' ');
}

int Runner::list()
{
    constexpr std::size_t kNameWidth = 22;
    std::string table = " No  Code  " + padded("Source", kNameWidth) + "Target\n";
    for (const engine::Conversion& conversion : engine::kCatalogue) {
        const std::string number = std::to_string(conversion.number);
        table += std::string(3 - number.size(), ' ') + number + "  " + padded(conversion.code, 6) +
                 padded(description(conversion.source), kNameWidth) +
                 std::string(description(conversion.target)) + '\n';
    }
    m_out.write(bytesOf(table));
    m_out.flush();
    return m_status;
}

} // namespace

int run(const std::vector<std::string>& arguments, ByteReader& in, ByteWriter& out,
        std::ostream& err, bool errIsTerminal)
{
    Request request;
    try {
        request = parseArguments(arguments);
    } catch (const UsageError& error) {
        err << "brindel-convert: error: " << error.what()
            << "\nTry 'brindel-convert --help' for more information.\n";
        return kExitUsage;
    }
    try {
        Runner runner(request, in, out, err, errIsTerminal);
        switch (request.action) {
        case Action::Help:
            out.write(bytesOf(request.helpText));
            out.flush();
            return kExitSuccess;
        case Action::Version:
            out.write(bytesOf(kVersionText));
            out.flush();
            return kExitSuccess;
        case Action::List:
            return runner.list();
        case Action::Detect:
            return runner.detect();
        case Action::InPlace:
            return runner.convertInPlace();
        case Action::Restore:
            return runner.restore();
        case Action::Convert:
            return request.output ? runner.convertToOutputFile() : runner.convertToStandardOutput();
        }
    } catch (const std::exception& error) {
        err << "brindel-convert: error: " << error.what() << '\n';
    }
    return kExitFileFailure;
}

int run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
        std::ostream& err)
{
    IstreamReader reader(in);
    OstreamWriter writer(out);
    return run(arguments, reader, writer, err, false);
}

} // namespace brindel::cli
