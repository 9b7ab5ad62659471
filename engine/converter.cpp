// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/converter.h"

#include "engine/ascii.h"
#include "engine/catalogue.h"
#include "engine/code_page.h"
#include "engine/path_name.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

namespace brindel::engine {

namespace {

// dBase header fields: the header length (little endian) and the two bytes the window's
// choices set.
constexpr std::size_t kHeaderLengthOffset = 8;
constexpr std::int64_t kIndexFlagOffset = 28;
constexpr std::int64_t kLanguageDriverOffset = 29;

} // namespace

Converter::Converter(ConversionHost& host) : m_host(host), m_blockBuffer(kBatchBlocks * kBlockSize)
{
}

bool Converter::isPairOpen() const noexcept
{
    return m_source.isOpen() && (m_targetFile.isOpen() || m_compareFile.isOpen());
}

void Converter::ShowStatus(std::string_view text)
{
    m_host.setStatusText(text);
    m_host.processMessages();
}

PairOpening Converter::OpenFilePair(const std::string& sourceName, const std::string& targetName)
{
    return OpenFilePair(sourceName, targetName, m_replaceOptions);
}

PairOpening Converter::OpenFilePair(const std::string& sourceName, const std::string& targetName,
                                    const ReplaceOptions& options)
{
    std::optional<ReadAhead> ahead = std::exchange(m_readAhead, std::nullopt);
    // No conversion selected: nothing would be written, so no target is created either.
    if (findConversion(m_conversionNumber) == nullptr) {
        return PairOpening::NoConversion;
    }
    m_sourceName = sourceName;
    m_targetName = targetName;
    // A pair left open by an abandoned run is closed before anything is opened anew.
    abandonPair();

    // Linux keeps no writer out of a file open for reading, so one file under two names (a
    // hard link, a symbolic link, "./a" and "a") must be recognised here, or writing through
    // the target would wipe the source.
    if (!options.atomicOnly && (sourceName == targetName || sameFile(sourceName, targetName))) {
        return PairOpening::SameFile;
    }
    m_source = ahead && ahead->stillIs(sourceName) ? SourceReader(std::move(*ahead))
                                                   : SourceReader(File::openForReading(sourceName));
    ReplacementFile target = ReplacementFile::create(targetName, options);
    // A target written through is compared with the open source before it is emptied: this
    // also catches a name that came to point at the source after the check above.
    if (!target.isAtomic()) {
        if (sameFile(m_source.file(), target.file())) {
            target.discard();
            m_source = SourceReader();
            return PairOpening::SameFile;
        }
        target.file().truncate();
    }
    m_targetFile = std::move(target);
    return PairOpening::Opened;
}

void Converter::CloseFilePair()
{
    m_source.close();
    m_targetFile.commit();
}

void Converter::abandonPair() noexcept
{
    m_source = SourceReader();
    m_targetFile.discard();
}

PairOpening Converter::convertPair(const std::string& sourceName, const std::string& targetName)
{
    return convertPair(sourceName, targetName, m_replaceOptions);
}

PairOpening Converter::convertPair(const std::string& sourceName, const std::string& targetName,
                                   const ReplaceOptions& options)
{
    // Abandons the pair on every way out but the last line.
    struct Guard
    {
        Converter& converter;
        bool done = false;
        ~Guard()
        {
            if (!done) {
                converter.abandonPair();
            }
        }
    } guard{*this};
    const PairOpening opening = OpenFilePair(sourceName, targetName, options);
    if (opening == PairOpening::Opened) {
        RunConversion();
        CloseFilePair();
    }
    guard.done = true;
    return opening;
}

void Converter::RunConversion()
{
    if (!isPairOpen()) {
        throw std::logic_error("RunConversion needs an open file pair");
    }
    m_processedBytes = 0;
    m_totalBytes = m_source.file().size();
    ShowStatus(kWorkingStatus);
    m_host.setProgressPosition(0);

    if (isDbaseName(m_targetName)) {
        copyDbaseHeader();
    }

    const Conversion* conversion = findConversion(m_conversionNumber);
    if (conversion == nullptr) {
        return;
    }
    switch (conversion->routine) {
    case Routine::Remap:
        RemapBlocks(*charTable(conversion->source), *charTable(conversion->target));
        break;
    case Routine::DecodeUtf8:
        DecodeUtf8(*charTable(conversion->target));
        break;
    case Routine::EncodeUtf8:
        EncodeUtf8(*charTable(conversion->source));
        break;
    }
}

bool Converter::targetMatches(const std::string& sourceName, const std::string& targetName)
{
    if (findConversion(m_conversionNumber) == nullptr) {
        return false;
    }
    abandonPair();
    m_sourceName = sourceName;
    m_targetName = targetName;
    struct Guard
    {
        Converter& converter;
        ~Guard()
        {
            converter.m_source = SourceReader();
            converter.m_compareFile = File();
        }
    } guard{*this};
    m_source = SourceReader(File::openForReading(sourceName));
    m_compareFile = File::openForReading(targetName);
    m_matches = true;
    RunConversion();
    if (m_matches) {
        std::array<unsigned char, 1> more{};
        m_matches = m_compareFile.read(more) == 0; // the target holds nothing beyond
    }
    return m_matches;
}

void Converter::writeTarget(std::span<const unsigned char> bytes)
{
    if (!m_compareFile.isOpen()) {
        m_targetFile.file().write(bytes);
        return;
    }
    if (!m_matches) {
        return;
    }
    m_compareBuffer.resize(bytes.size());
    const std::size_t count = m_compareFile.readFull(m_compareBuffer);
    m_matches =
        count == bytes.size() && std::equal(bytes.begin(), bytes.end(), m_compareBuffer.begin());
}

void Converter::copyDbaseHeader()
{
    const DbaseChoices choices = m_dbaseChoices;

    // The length bytes the source lacks count as 0.
    std::array<unsigned char, kHeaderLengthOffset + 2> start{};
    m_source.seek(0);
    const std::size_t startCount = m_source.readFull(start);
    m_headerLength =
        (startCount > kHeaderLengthOffset ? start[kHeaderLengthOffset] : 0) |
        (startCount > kHeaderLengthOffset + 1 ? start[kHeaderLengthOffset + 1] << 8 : 0);

    // The header is copied unconverted, in pieces when it is longer than a block (dBase 7
    // headers can be). Bytes 28 and 29 are set only where the source holds them.
    m_source.seek(0);
    std::int64_t offset = 0;
    while (offset < m_headerLength) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::int64_t>(m_headerLength - offset, kBlockSize));
        const std::size_t count = m_source.readFull(m_blockBuffer.span().first(wanted));
        const auto holds = [&](std::int64_t at) {
            return at >= offset && at < offset + static_cast<std::int64_t>(count);
        };
        if (choices.mark != DbaseMark::Keep && holds(kLanguageDriverOffset)) {
            m_blockBuffer[static_cast<std::size_t>(kLanguageDriverOffset - offset)] =
                dbaseMarkByte(choices.mark);
        }
        if (choices.clearIndex && holds(kIndexFlagOffset)) {
            m_blockBuffer[static_cast<std::size_t>(kIndexFlagOffset - offset)] = 0;
        }
        writeTarget(m_blockBuffer.span().first(count));
        offset += static_cast<std::int64_t>(count);
        if (count < wanted) {
            break; // the source ends inside its header
        }
    }
    m_source.seek(m_headerLength);
}

void Converter::convertBlocks(BlockConverter& converter)
{
    // The conversion, the progress step and the message processing run once per block; the
    // reads and writes take kBatchBlocks blocks at a time.
    convertBatches(
        converter, m_blockBuffer.span(), m_outputBuffer,
        [this](std::span<unsigned char> batch) { return m_source.readFull(batch); },
        [this](std::span<const unsigned char> bytes) { writeTarget(bytes); },
        [this](std::size_t written) { ReportProgress(static_cast<std::int64_t>(written)); });
}

void Converter::RemapBlocks(const CharTable& from, const CharTable& to)
{
    BlockConverter converter = BlockConverter::remap(from, to);
    convertBlocks(converter);
}

void Converter::DecodeUtf8(const CharTable& to)
{
    BlockConverter converter = BlockConverter::decoding(to);
    convertBlocks(converter);
}

void Converter::EncodeUtf8(const CharTable& from)
{
    BlockConverter converter = BlockConverter::encoding(from);
    convertBlocks(converter);
}

void Converter::ReportProgress(std::int64_t written)
{
    m_processedBytes += written;
    const std::int64_t percent = progressPercent(m_processedBytes, m_totalBytes);
    m_host.setProgressPosition(
        static_cast<int>(std::clamp<std::int64_t>(percent, INT_MIN, INT_MAX)));
    // The title shows what the bar holds, which stays within 0-100 when the percentage runs
    // past 100 (a UTF-8 target writes more than the source holds).
    m_host.setApplicationTitle(std::to_string(m_host.progressPosition()) +
                               std::string(kProgressTitleSuffix));
    m_host.processMessages();
}

bool isDbaseName(std::string_view targetName) noexcept
{
    const std::string_view component = fileNameOf(targetName);
    const std::size_t dot = component.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    return equalIgnoringAsciiCase(component.substr(dot), ".DBF");
}

std::int64_t progressPercent(std::int64_t processed, std::int64_t total) noexcept
{
    if (total <= 0) {
        // Nothing to measure against (a source whose size is unknown): all done once anything
        // was written.
        return processed > 0 ? 100 : 0;
    }
    // processed * 100 / total, rounded half to even, in exact integer arithmetic; split so
    // that no product can overflow for any file size.
    const std::int64_t whole = processed / total;
    const std::int64_t rest = processed % total;
    std::int64_t percent = whole * 100 + rest * 100 / total;
    const std::int64_t remainder = rest * 100 % total;
    if (2 * remainder > total || (2 * remainder == total && percent % 2 != 0)) {
        ++percent;
    }
    return percent;
}

} // namespace brindel::engine
