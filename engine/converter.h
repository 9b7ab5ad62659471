// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/batch_conversion.h"
#include "engine/block_converter.h"
#include "engine/char_tables.h"
#include "engine/conversion_host.h"
#include "engine/file.h"
#include "engine/replace_file.h"
#include "engine/source_reader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindel::engine {

// The message shown when source and target are one file.
inline constexpr std::string_view kSameNameMessage =
    " Cilovy soubor nesmi mit stejne jmeno jako zdrojovy!";
// The status text while a conversion runs.
inline constexpr std::string_view kWorkingStatus = "Pracuji, cekej...";
// Appended to the progress percentage in the application title ("37% převádění").
inline constexpr std::string_view kProgressTitleSuffix = "% převádění";

// What opening a pair came to.
enum class PairOpening
{
    Opened,
    NoConversion, // no conversion selected: nothing opened or created
    SameFile,     // source and target are one file: nothing opened or created
};

// The one conversion that can run at a time: the file pair, the block buffer, the counters and
// the selected ConversionNumber. Reports to the window only through its ConversionHost.
//
// convertPair opens, runs and closes a pair in one call. The steps are also there one by one:
// set the ConversionNumber, then OpenFilePair; only when that opened the pair, RunConversion
// and CloseFilePair. I/O failures throw FileError; the target's name keeps its old content (see
// ReplacementFile), and a pair left open by a failure is abandoned by the next OpenFilePair,
// by abandonPair or by the converter's end, which removes the new file.
class Converter
{
public:
    explicit Converter(ConversionHost& host);

    void setConversionNumber(int number) noexcept { m_conversionNumber = number; }
    [[nodiscard]] int conversionNumber() const noexcept { return m_conversionNumber; }
    // The dBase header choices, read by the pairs opened from now on.
    void setDbaseChoices(DbaseChoices choices) noexcept { m_dbaseChoices = choices; }
    // How targets are written (flushed or not), for the pairs opened from now on.
    void setReplaceOptions(ReplaceOptions options) { m_replaceOptions = std::move(options); }
    [[nodiscard]] const ReplaceOptions& replaceOptions() const noexcept { return m_replaceOptions; }
    // The start of the next source, already read (for the detection): the next OpenFilePair
    // takes it instead of opening and reading the file again, when its source is still that
    // file (ReadAhead::stillIs). Any other OpenFilePair drops it.
    void setReadAhead(ReadAhead ahead) { m_readAhead = std::move(ahead); }

    // Puts `text` into the status line and lets the window process pending messages.
    void ShowStatus(std::string_view text);

    // Opens the pair. NoConversion without touching any file when no conversion is selected
    // (ConversionNumber outside 1-39). SameFile when the names are equal or name one file (same
    // device and inode); nothing is created or truncated, and the caller shows kSameNameMessage.
    // Otherwise opens the source for reading, then the target's replacement (a new file that
    // takes the target's name at CloseFilePair), and returns Opened; a failure throws FileError
    // (a source that cannot be opened leaves the target untouched).
    //
    // With `options.atomicOnly` (the in-place conversion, whose source is a second name of its
    // target) the target is always replaced by a new file and never refused as the source.
    [[nodiscard]] PairOpening OpenFilePair(const std::string& sourceName,
                                           const std::string& targetName);
    [[nodiscard]] PairOpening OpenFilePair(const std::string& sourceName,
                                           const std::string& targetName,
                                           const ReplaceOptions& options);
    // Closes the source, then puts the target's new content under its name.
    void CloseFilePair();
    // Closes an open pair without keeping the new target (after a failure). Never fails.
    void abandonPair() noexcept;
    // OpenFilePair, RunConversion and CloseFilePair; when any of them fails, the pair is
    // abandoned before the error goes on.
    [[nodiscard]] PairOpening convertPair(const std::string& sourceName,
                                          const std::string& targetName);
    [[nodiscard]] PairOpening convertPair(const std::string& sourceName,
                                          const std::string& targetName,
                                          const ReplaceOptions& options);

    // Runs the selected conversion over the open pair: status "Pracuji, cekej...", progress 0,
    // the dBase header rule for a ".DBF" target, then the block loop with ReportProgress after
    // every block. The dBase header is copied unconverted however long it is; length bytes the
    // source lacks count as 0. Throws std::logic_error when the pair is not open.
    void RunConversion();
    // True when `targetName` holds exactly what converting `sourceName` with the selected
    // conversion gives (the dBase header rule included); nothing is written. False when no
    // conversion is selected. Reports its progress as a run does; a failure throws FileError.
    [[nodiscard]] bool targetMatches(const std::string& sourceName, const std::string& targetName);
    // The progress step after a block that wrote `written` bytes.
    void ReportProgress(std::int64_t written);

    [[nodiscard]] const std::string& sourceName() const noexcept { return m_sourceName; }
    [[nodiscard]] const std::string& targetName() const noexcept { return m_targetName; }
    [[nodiscard]] std::int64_t processedBytes() const noexcept { return m_processedBytes; }
    [[nodiscard]] std::int64_t totalBytes() const noexcept { return m_totalBytes; }
    [[nodiscard]] std::int64_t headerLength() const noexcept { return m_headerLength; }
    [[nodiscard]] bool isPairOpen() const noexcept;

private:
    void copyDbaseHeader();
    // Writes to the target, or compares with it while targetMatches runs.
    void writeTarget(std::span<const unsigned char> bytes);
    void convertBlocks(BlockConverter& converter);
    void RemapBlocks(const CharTable& from, const CharTable& to);
    void DecodeUtf8(const CharTable& to);
    void EncodeUtf8(const CharTable& from);

    ConversionHost& m_host;
    std::string m_sourceName;
    std::string m_targetName;
    SourceReader m_source;
    std::optional<ReadAhead> m_readAhead;
    ReplacementFile m_targetFile;
    // The file targetMatches compares the output with, and whether all of it matched so far.
    File m_compareFile;
    bool m_matches = true;
    std::vector<unsigned char> m_compareBuffer;
    // kBatchBlocks blocks, read and written together (see convertBlocks), and the converted
    // output of a batch for the UTF-8 routines, which cannot convert in place. Allocated once
    // per converter, never per block.
    ByteBuffer m_blockBuffer;
    ByteBuffer m_outputBuffer;
    std::int64_t m_processedBytes = 0;
    std::int64_t m_totalBytes = 0;
    std::int64_t m_headerLength = 0;
    int m_conversionNumber = 0;
    DbaseChoices m_dbaseChoices;
    ReplaceOptions m_replaceOptions;
};

// True when the extension of `targetName` (from the last dot of its last path component) is
// ".DBF" in any letter case.
[[nodiscard]] bool isDbaseName(std::string_view targetName) noexcept;

// The progress position for `processed` of `total` bytes: processed * 100 / total rounded to
// the nearest integer, halves to the even neighbour (not yet clamped to 0..100).
[[nodiscard]] std::int64_t progressPercent(std::int64_t processed, std::int64_t total) noexcept;

} // namespace brindel::engine
