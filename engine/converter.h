// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/batch_conversion.h"
#include "engine/block_converter.h"
#include "engine/char_tables.h"
#include "engine/conversion_host.h"
#include "engine/file.h"

#include <array>
#include <cstdint>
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

// The one conversion that can run at a time: the file pair, the block buffer, the counters and
// the selected ConversionNumber. Reports to the window only through its ConversionHost.
//
// Calling order: set the ConversionNumber, then OpenFilePair; only when that returns true,
// RunConversion and CloseFilePair. I/O failures throw FileError and leave the pair open until
// the next OpenFilePair or the converter's end.
class Converter
{
public:
    explicit Converter(ConversionHost& host);

    void setConversionNumber(int number) noexcept { m_conversionNumber = number; }
    [[nodiscard]] int conversionNumber() const noexcept { return m_conversionNumber; }

    // Puts `text` into the status line and lets the window process pending messages.
    void ShowStatus(std::string_view text);

    // Opens the pair. Returns false without touching any file when no conversion is selected
    // (ConversionNumber outside 1-39). When the names are equal, or name one file (same device
    // and inode), shows kSameNameMessage, closes the main window and returns false; nothing is
    // created or truncated. Otherwise opens the source for reading, then creates or truncates
    // the target, and returns true; a failure throws FileError (a source that cannot be opened
    // leaves the target untouched).
    [[nodiscard]] bool OpenFilePair(const std::string& sourceName, const std::string& targetName);
    // Closes the source, then the target.
    void CloseFilePair();

    // Runs the selected conversion over the open pair: status "Pracuji, cekej...", progress 0,
    // the dBase header rule for a ".DBF" target, then the block loop with ReportProgress after
    // every block. The dBase header is copied unconverted however long it is; length bytes the
    // source lacks count as 0. Throws std::logic_error when the pair is not open.
    void RunConversion();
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
    void convertBlocks(BlockConverter& converter);
    void RemapBlocks(const CharTable& from, const CharTable& to);
    void DecodeUtf8(const CharTable& to);
    void EncodeUtf8(const CharTable& from);

    ConversionHost& m_host;
    std::string m_sourceName;
    std::string m_targetName;
    File m_sourceFile;
    File m_targetFile;
    // kBatchBlocks blocks, read and written together (see convertBlocks), and the converted
    // output of a batch for the UTF-8 routines, which cannot convert in place. Allocated once
    // per converter, never per block.
    std::vector<unsigned char> m_blockBuffer;
    std::vector<unsigned char> m_outputBuffer;
    std::int64_t m_processedBytes = 0;
    std::int64_t m_totalBytes = 0;
    std::int64_t m_headerLength = 0;
    int m_conversionNumber = 0;
};

// True when the extension of `targetName` (from the last dot of its last path component) is
// ".DBF" in any letter case.
[[nodiscard]] bool isDbaseName(std::string_view targetName) noexcept;

// The progress position for `processed` of `total` bytes: processed * 100 / total rounded to
// the nearest integer, halves to the even neighbour (not yet clamped to 0..100).
[[nodiscard]] std::int64_t progressPercent(std::int64_t processed, std::int64_t total) noexcept;

} // namespace brindel::engine
