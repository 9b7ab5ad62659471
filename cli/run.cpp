// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run.h"

#include "cli/detection.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "detect/detector.h"
#include "detect/statistical.h"
#include "engine/batch_conversion.h"
#include "engine/block_converter.h"
#include "engine/catalogue.h"
#include "engine/converter.h"
#include "engine/file_error.h"
#include "engine/in_place.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace brindel::cli {

namespace {

using engine::FileError;

constexpr std::string_view kVersionText = "brindel-convert 6.1\n";
constexpr std::string_view kStandardInput = "standard input";

std::span<const unsigned char> bytesOf(std::string_view text)
{
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Why a file that detect::readSample could not open can't be opened.
std::string openFailure(const std::string& path)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0) {
        return "cannot open " + inQuotes(path) + ": " + std::strerror(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return "cannot open " + inQuotes(path) + ": " +
               (S_ISDIR(status.st_mode) ? "Is a directory" : "not a regular file");
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return "cannot open " + inQuotes(path) + ": " + std::strerror(errno);
    }
    ::close(fd);
    return "cannot open " + inQuotes(path);
}

std::string joinPath(const std::string& directory, const std::string& name)
{
    return directory.empty() || directory.back() == '/' ? directory + name : directory + "/" + name;
}

// The window the engine reports to, on a terminal: the per-file progress becomes the progress
// bar; the status line and the title have no place here. The engine's only message (source and
// target are one file) is kept for the caller to report.
class TerminalHost final : public engine::ConversionHost
{
public:
    TerminalHost(engine::DbaseChoices choices, ProgressBar& bar) : m_choices(choices), m_bar(bar) {}

    void setStatusText(std::string_view /*text*/) override {}
    void setProgressPosition(int position) override
    {
        m_position = std::clamp(position, 0, 100);
        m_bar.show(m_position);
    }
    [[nodiscard]] int progressPosition() const override { return m_position; }
    void setApplicationTitle(std::string_view /*title*/) override {}
    void processMessages() override {}
    [[nodiscard]] engine::DbaseChoices dbaseChoices() const override { return m_choices; }
    void showInformation(std::string_view text) override { m_message = text; }
    void closeMainWindow() override {}

    [[nodiscard]] const std::string& message() const noexcept { return m_message; }

private:
    engine::DbaseChoices m_choices;
    ProgressBar& m_bar;
    int m_position = 0;
    std::string m_message;
};

class Runner
{
public:
    Runner(const Request& request, ByteReader& in, ByteWriter& out, std::ostream& err,
           bool errIsTerminal)
        : m_request(request), m_in(in), m_out(out), m_err(err), m_terminal(errIsTerminal)
    {
    }

    int convertToStandardOutput();
    int convertToOutputFile();
    int convertInPlace();
    int detect();
    int list();

private:
    void fail(std::string_view message);
    std::optional<int> detectConversion(const std::string& name,
                                        std::span<const unsigned char> sample, bool inPlace);
    std::optional<int> conversionForFile(const std::string& path, std::string_view onFailure,
                                         bool inPlace = false);
    void warnIfConverted(const std::string& name, std::span<const unsigned char> sample);
    bool skipAsConverted(const std::string& path);
    void convertStream(ByteReader& in, const std::string& name);
    bool convertFile(const std::string& source, const std::string& target, int number);
    void convertFileInPlace(const std::string& path);

    const Request& m_request;
    ByteReader& m_in;
    ByteWriter& m_out;
    std::ostream& m_err;
    bool m_terminal;
    int m_status = kExitSuccess;
};

void Runner::fail(std::string_view message)
{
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

// In place with a source given: true (after a report) when the file reads clearly as the
// target already and is left unchanged; --force converts it all the same.
bool Runner::skipAsConverted(const std::string& path)
{
    if (!m_request.source || m_request.force) {
        return false;
    }
    const auto sample = detect::readGuessSample(path);
    if (!sample) {
        return false; // the conversion reports the failure to open it
    }
    const detect::Guess guess = detect::guessCodePage(*sample);
    const auto already = alreadyConverted(guess, *sample, *m_request.source, m_request.target);
    if (already) {
        m_err << "brindel-convert: " << path << ": " << *already
              << "; left unchanged (--force converts it)\n";
    }
    return already.has_value();
}

// The conversion for a named file: the one asked for, or with -f auto the one its sample
// suggests. nullopt after an error (ending in `onFailure`) when the file cannot be opened or
// nothing is recognised; a failing read throws.
std::optional<int> Runner::conversionForFile(const std::string& path, std::string_view onFailure,
                                             bool inPlace)
{
    if (m_request.source) {
        return m_request.conversionNumber;
    }
    const auto sample = detect::readGuessSample(path);
    if (!sample) {
        fail(openFailure(path) + std::string(onFailure));
        return std::nullopt;
    }
    return detectConversion(path, *sample, inPlace);
}

// Converts one input to standard output block by block, through the same batch loop as the
// window program's file conversion; memory stays at a few blocks whatever the input's size.
void Runner::convertStream(ByteReader& in, const std::string& name)
{
    std::vector<unsigned char> batch(engine::kBatchBlocks * engine::kBlockSize);
    // The first batch is read before the conversion is chosen, for the detection to look at.
    const std::size_t firstCount = in.readFull(batch);
    int number = m_request.conversionNumber;
    const auto sample = std::span(batch).first(std::min(firstCount, detect::kGuessSampleSize));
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
    std::vector<unsigned char> output;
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
            if (error.operation() == "write") {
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

// Converts a named source into a named target through the engine, as the window program
// does: the dBase header rule applies to a target called *.dbf. Returns false (after an
// error) when the engine refuses the pair; I/O failures throw FileError.
bool Runner::convertFile(const std::string& source, const std::string& target, int number)
{
    ProgressBar bar(m_err, m_terminal, source, engine::SizeOfFile(source));
    TerminalHost host(m_request.dbase, bar);
    const auto converter = std::make_unique<engine::Converter>(host);
    converter->setConversionNumber(number);
    if (!converter->OpenFilePair(source, target)) {
        fail(inQuotes(source) + " and " + inQuotes(target) +
             " are the same file; the source is never the target");
        return false;
    }
    converter->RunConversion();
    converter->CloseFilePair();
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
        if (m_request.source) {
            if (const auto sample = detect::readGuessSample(source)) {
                warnIfConverted(source, *sample);
            }
        }
        if (const auto number = conversionForFile(source, {})) {
            (void)convertFile(source, target, *number);
        }
    } catch (const FileError& error) {
        fail(error.what());
    }
    return m_status;
}

// The window program's rule for a file of a directory: the file is renamed to its backup name
// (never replacing an existing file), then the backup is converted into a new file under the
// file's own name. A failed conversion leaves the original content in the backup.
void Runner::convertFileInPlace(const std::string& path)
{
    int number = 0;
    try {
        const auto chosen = conversionForFile(path, "; left unchanged", true);
        if (!chosen || skipAsConverted(path)) {
            return;
        }
        number = *chosen;
    } catch (const FileError& error) {
        fail(std::string(error.what()) + "; left unchanged");
        return;
    }

    const std::string backup = engine::backupName(path);
    try {
        if (!engine::renameNoReplace(path, backup)) {
            fail(inQuotes(backup) + " exists already; " + inQuotes(path) + " left unchanged");
            return;
        }
    } catch (const FileError& error) {
        fail(std::string(error.what()) + "; left unchanged");
        return;
    }
    try {
        if (convertFile(backup, path, number) && m_request.verbose) {
            m_err << "brindel-convert: converted " << inQuotes(path) << ", original in "
                  << inQuotes(backup) << '\n';
        }
    } catch (const FileError& error) {
        fail(std::string(error.what()) + "; the original content of " + inQuotes(path) + " is in " +
             inQuotes(backup));
    }
}

int Runner::convertInPlace()
{
    for (const std::string& argument : m_request.files) {
        struct stat status
        {
        };
        if (::lstat(argument.c_str(), &status) != 0) {
            fail("cannot convert " + inQuotes(argument) + " in place: " + std::strerror(errno));
            continue;
        }
        // A symbolic link to a directory is followed; a link to anything else is not converted
        // (the rename would move the link and leave the file it points to as it was).
        if (S_ISLNK(status.st_mode)) {
            struct stat linked
            {
            };
            if (::stat(argument.c_str(), &linked) != 0 || !S_ISDIR(linked.st_mode)) {
                fail(inQuotes(argument) +
                     " is a symbolic link; give the file it points to; left unchanged");
                continue;
            }
            status = linked;
        }
        if (S_ISREG(status.st_mode)) {
            if (engine::backupName(argument) == argument) {
                fail(inQuotes(argument) + " is a backup (.bak); it is not converted in place");
            } else {
                convertFileInPlace(argument);
            }
            continue;
        }
        if (!S_ISDIR(status.st_mode)) {
            fail(inQuotes(argument) + " is neither a regular file nor a directory; left unchanged");
            continue;
        }
        std::vector<engine::DirectoryEntry> entries;
        try {
            entries = engine::listDirectory(argument);
        } catch (const FileError& error) {
            fail(error.what());
            continue;
        }
        // Subdirectories, symbolic links, FIFOs, sockets and devices are skipped unopened, and
        // so are the backups themselves.
        for (const engine::DirectoryEntry& entry : entries) {
            const std::string path = joinPath(argument, entry.name);
            if (entry.kind == engine::EntryKind::RegularFile && engine::backupName(path) != path) {
                convertFileInPlace(path);
            }
        }
    }
    return m_status;
}

int Runner::detect()
{
    for (const std::string& name : m_request.files) {
        std::optional<std::vector<unsigned char>> sample;
        try {
            sample = detect::readGuessSample(name);
        } catch (const FileError& error) {
            fail(error.what());
            continue;
        }
        if (!sample) {
            fail(openFailure(name));
            continue;
        }
        const detect::Guess guess = detect::guessCodePage(*sample);
        // The window's marker rule looks at the first 3000 bytes only.
        const detect::Detection markers = detect::countMarkers(
            std::span(*sample).first(std::min(sample->size(), detect::kSampleSize)));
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
