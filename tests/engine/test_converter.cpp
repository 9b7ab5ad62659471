// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/converter.h"

#include "engine/catalogue.h"
#include "engine/file_error.h"
#include "engine/file_faults.h"
#include "engine/source_reader.h"
#include "support/print_conversion.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace brindel::engine;
using brindel::test::readBytes;
using brindel::test::RecordingHost;
using brindel::test::TempDir;
using brindel::test::writeBytes;
using Bytes = std::vector<unsigned char>;

// Catalogue numbers for L to W and U to W, as in the catalogue matrix (row L, column W is 6; row
// U, column W is 32).
constexpr int kLW = 6;
constexpr int kUW = 32;
constexpr unsigned char kSmallLInL = 0x96; // ľ in code page 852
constexpr unsigned char kSmallLInW = 0xBE; // ľ in Windows-1250

// The window title the host gets after each block, e.g. title(38) is "38% převádění".
std::string title(int percent)
{
    return std::to_string(percent) + "% převádění";
}

// Each test gets a fresh temporary directory, a recording host and a converter bound to that host;
// host is declared before converter, so it is built first and outlives it.
class ConverterTest : public testing::Test
{
protected:
    // Converts `source` (written to in.txt) into `targetName` with conversion `number` and
    // returns the target's bytes.
    Bytes convert(int number, const Bytes& source, const std::string& targetName = "out.txt")
    {
        // Writes the source, then walks the full order the converter needs: number, OpenFilePair,
        // RunConversion, CloseFilePair; the target is read back only after the pair is closed.
        writeBytes(dir.file("in.txt"), source);
        converter.setConversionNumber(number);
        EXPECT_EQ(converter.OpenFilePair(dir.file("in.txt"), dir.file(targetName)),
                  brindel::engine::PairOpening::Opened);
        converter.RunConversion();
        converter.CloseFilePair();
        return readBytes(dir.file(targetName));
    }

    TempDir dir;
    RecordingHost host;
    Converter converter{host};
};

// The bytes of repertoire position i in a code page.
Bytes letterIn(CodePage page, std::size_t i)
{
    // U must be handled first because charTable gives null for it; its letters are two UTF-8
    // bytes, every other page's letter is one byte of its table.
    if (page == CodePage::U) {
        const auto sequence = utf8Of(kCzechRepertoire[i]);
        return {sequence[0], sequence[1]};
    }
    return {(*charTable(page))[i]};
}

// Runs once per catalogue row, each with its own fixture, so converter state never carries over
// between rows.
class EveryConversionOnFiles : public ConverterTest, public testing::WithParamInterface<Conversion>
{
};

// All 40 letters, over and over, behind a one-byte prefix so that block ends fall inside UTF-8
// sequences: three blocks and a bit through the real file loop.
TEST_P(EveryConversionOnFiles, manyBlocksOfLetters_convertExactly)
{
    // Source and expected grow in step: letter i in the source page, letter i in the target page,
    // each followed by a blank, cycling through the repertoire until the source passes 3 * 31440 +
    // 100 bytes.
    const Conversion& row = GetParam();
    Bytes source{'#'};
    Bytes expected{'#'};
    for (std::size_t i = 0; source.size() < 3 * kBlockSize + 100; i = (i + 1) % kRepertoireSize) {
        const Bytes from = letterIn(row.source, i);
        const Bytes to = letterIn(row.target, i);
        source.insert(source.end(), from.begin(), from.end());
        expected.insert(expected.end(), to.begin(), to.end());
        source.push_back(' ');
        expected.push_back(' ');
    }
    EXPECT_EQ(convert(row.number, source), expected);
    // totalBytes counts source bytes and processedBytes counts written bytes, which differ when
    // one side is UTF-8 (two bytes per letter against one).
    EXPECT_EQ(converter.totalBytes(), static_cast<std::int64_t>(source.size()));
    EXPECT_EQ(converter.processedBytes(), static_cast<std::int64_t>(expected.size()));
    // Three full blocks and the remainder give four titles, one per block.
    EXPECT_EQ(host.titles.size(), 4u);
}

// Test names are the rows' letter codes, e.g. "LW" or "K8US".
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryConversionOnFiles, testing::ValuesIn(kCatalogue),
                         [](const auto& row) { return std::string(row.param.code); });

struct BlockCase
{
    const char* name;
    std::size_t size;
    std::vector<int> positions; // held by the bar: the initial 0, then one per block
};

class BlockBoundaries : public ConverterTest, public testing::WithParamInterface<BlockCase>
{
};

// Every seventh byte is ľ in 852 and the rest 'a', so each block holds letters to remap and the
// output shows any byte lost or doubled at a block end.
TEST_P(BlockBoundaries, progressAfterEveryBlock)
{
    const BlockCase& c = GetParam();
    Bytes source(c.size, 'a');
    for (std::size_t i = 0; i < source.size(); i += 7) {
        source[i] = kSmallLInL;
    }
    Bytes expected = source;
    std::replace(expected.begin(), expected.end(), kSmallLInL, kSmallLInW);
    EXPECT_EQ(convert(kLW, source), expected);
    // heldPositions is what the bar shows after clamping: the 0 set before the first block, then
    // one value per block.
    EXPECT_EQ(host.heldPositions, c.positions);
    std::vector<std::string> titles;
    for (std::size_t i = 1; i < c.positions.size(); ++i) {
        titles.push_back(title(c.positions[i]));
    }
    // Titles come one per block and match positions after the initial 0.
    EXPECT_EQ(host.titles, titles);
    EXPECT_EQ(host.statusTexts, std::vector<std::string>{"Pracuji, cekej..."});
    // One message pump before the first block and one after each block, hence one per held
    // position.
    EXPECT_EQ(host.processMessagesCount, static_cast<int>(c.positions.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Converter, BlockBoundaries,
    testing::Values(BlockCase{"oneByte", 1, {0, 100}}, BlockCase{"oneBlock", kBlockSize, {0, 100}},
                    // 31440 of 31441 bytes is 99.997 %: already 100.
                    BlockCase{"oneBlockAndAByte", kBlockSize + 1, {0, 100, 100}},
                    // 12.5 rounds to 12 and 37.5 to 38, halves to the even neighbour.
                    BlockCase{"eightBlocks", 8 * kBlockSize, {0, 12, 25, 38, 50, 62, 75, 88, 100}}),
    [](const auto& row) { return std::string(row.param.name); });

// The status text and a pump come before position 0; each block then sets the position, the title
// and pumps again.
TEST_F(ConverterTest, runStartsWithStatusThenPositionZero)
{
    convert(kLW, Bytes{'x'});
    const std::vector<std::string> expected{
        "status:Pracuji, cekej...", "process", "position:0", "position:100",
        "title:100% převádění",     "process"};
    EXPECT_EQ(host.events, expected);
}

// With no bytes no block runs, so neither a later position nor a title follows position 0.
TEST_F(ConverterTest, emptySource_writesNothingAndLeavesTheTitle)
{
    EXPECT_TRUE(convert(kLW, {}).empty());
    const std::vector<std::string> expected{"status:Pracuji, cekej...", "process", "position:0"};
    EXPECT_EQ(host.events, expected);
}

// The first block ends after 0xC5, the lead byte of š; the converter carries it into the next
// block and writes the single Windows-1250 byte 0x9A, so the output is one byte shorter than the
// source.
TEST_F(ConverterTest, utf8LetterCutAtTheBlockEnd_decodesWhole)
{
    Bytes source(kBlockSize - 1, 'a');
    source.insert(source.end(), {0xC5, 0xA1, 'b'}); // š across the end of the first block
    Bytes expected(kBlockSize - 1, 'a');
    expected.insert(expected.end(), {0x9A, 'b'});
    EXPECT_EQ(convert(kUW, source), expected);
    EXPECT_EQ(converter.processedBytes(), static_cast<std::int64_t>(expected.size()));
}

// Sizes end the lone lead byte inside a block, at a block end, one byte past a block, and at the
// end of a batch; each time the trailing 0xC4 has no continuation and is copied as it is, and the
// bar still ends at 100.
TEST_F(ConverterTest, loneLeadByteAtTheEnd_isWrittenUnchanged)
{
    // The last size ends exactly on a batch of blocks read together.
    for (std::size_t size :
         {std::size_t{2}, kBlockSize, kBlockSize + 1, kBatchBlocks * kBlockSize}) {
        Bytes source(size - 1, 'a');
        source.push_back(0xC4);
        EXPECT_EQ(convert(kUW, source), source) << size;
        EXPECT_EQ(host.heldPositions.back(), 100) << size;
    }
}

// A UTF-8 target writes more bytes than the source holds: the bar stays at 100.
TEST_F(ConverterTest, progressPast100_isHeldAt100)
{
    // 100 one-byte letters become 200 UTF-8 bytes, so the converter asks for position 200 against
    // a total of 100, while the bar and the title stay at 100.
    Bytes source(100, kSmallLInL);
    convert(conversionNumberForCode("LU"), source);
    EXPECT_EQ(host.requestedPositions, (std::vector<int>{0, 200}));
    EXPECT_EQ(host.titles, std::vector<std::string>{title(100)});
}

struct PercentCase
{
    std::int64_t processed;
    std::int64_t total;
    std::int64_t expected;
};

class ProgressPercent : public testing::TestWithParam<PercentCase>
{
};

// Worked cases: 1/8 is 12.5, giving 12; 3/8 is 37.5, giving 38; 3/200 is 1.5, giving 2; 1/200 is
// 0.5, giving 0. 2/1 gives 200 with no clamp here, 0/0 gives 0 and any bytes over a zero total
// give 100.
TEST_P(ProgressPercent, roundsHalvesToEven)
{
    EXPECT_EQ(progressPercent(GetParam().processed, GetParam().total), GetParam().expected);
}

// Sizes built from kGiB overflow 32-bit arithmetic, so these cases catch a narrower type anywhere
// in the percent computation.
constexpr std::int64_t kGiB = std::int64_t{1} << 30;

// 5.5 GiB of 16 GiB is 34.375, giving 34; one byte short of 4 GiB still rounds up to 100.
INSTANTIATE_TEST_SUITE_P(
    Converter, ProgressPercent,
    testing::Values(PercentCase{1, 8, 12}, PercentCase{3, 8, 38}, PercentCase{5, 8, 62},
                    PercentCase{7, 8, 88}, PercentCase{1, 200, 0}, PercentCase{3, 200, 2},
                    PercentCase{37, 100, 37}, PercentCase{1, 3, 33}, PercentCase{2, 3, 67},
                    PercentCase{31440, 31441, 100}, PercentCase{2, 1, 200}, PercentCase{0, 0, 0},
                    PercentCase{5, 0, 100},
                    // Sizes past 2 and 4 GiB.
                    PercentCase{3 * kGiB, 6 * kGiB, 50}, PercentCase{7 * kGiB, 8 * kGiB, 88},
                    PercentCase{5 * kGiB + kGiB / 2, 16 * kGiB, 34}, PercentCase{1, 4 * kGiB, 0},
                    PercentCase{4 * kGiB - 1, 4 * kGiB, 100}));

// headerLength is stored little-endian in bytes 8 and 9; copied is how many leading bytes the
// converter must pass through untouched.
struct DbaseCase
{
    const char* name;
    std::string targetName;
    std::size_t size;
    unsigned headerLength; // written to bytes 8 and 9 where the source has them
    DbaseChoices choices;
    std::size_t copied; // bytes copied unconverted
};

class DbaseHeader : public ConverterTest, public testing::WithParamInterface<DbaseCase>
{
};

// The source is ľ (852) throughout but for its length bytes; what the header copies stays 96,
// what is converted becomes BE, and bytes 28 and 29 change only inside the copied header.
TEST_P(DbaseHeader, copiesTheHeaderAndConvertsTheRest)
{
    // Every byte starts as ľ (0x96), so a copied byte stays 0x96 and a converted one becomes 0xBE,
    // which shows exactly where the header ends.
    const DbaseCase& c = GetParam();
    converter.setDbaseChoices(c.choices);
    Bytes source(c.size, kSmallLInL);
    if (source.size() > 8) {
        source[8] = static_cast<unsigned char>(c.headerLength & 0xFF);
    }
    if (source.size() > 9) {
        source[9] = static_cast<unsigned char>(c.headerLength >> 8);
    }
    Bytes expected = source;
    for (std::size_t i = c.copied; i < expected.size(); ++i) {
        if (expected[i] == kSmallLInL) {
            expected[i] = kSmallLInW;
        }
    }
    // Byte 29 gets the mark of the chosen target (0x57, 0x1F or 0x20, as the code page registry
    // gives) and byte 28 is cleared, but only where the copied header reaches those bytes; Keep
    // leaves 29 alone.
    if (c.copied > 29 && c.choices.mark != DbaseMark::Keep) {
        expected[29] = c.choices.mark == DbaseMark::Windows1250 ? 0x57
                       : c.choices.mark == DbaseMark::Latin2    ? 0x1F
                                                                : 0x20;
    }
    if (c.copied > 28 && c.choices.clearIndex) {
        expected[28] = 0;
    }
    // Needed for the "x.dbf/out" case, whose target lies in a folder named like a dBase file.
    std::filesystem::create_directories(
        std::filesystem::path(dir.file(c.targetName)).parent_path());
    EXPECT_EQ(convert(kLW, source, c.targetName), expected);
    // The header bytes are copied, not converted, so they are left out of processedBytes.
    EXPECT_EQ(converter.processedBytes(), static_cast<std::int64_t>(c.size - c.copied));
    // No block runs when the header holds the whole source.
    EXPECT_EQ(host.titles.empty(), c.copied == c.size);
}

constexpr DbaseChoices kWindowsAndClear{DbaseMark::Windows1250, true};

// Cases cover the header length against the file size (zero, equal, above, over one and two
// blocks) and names that are or are not dBase files; a header longer than the file copies the
// whole file, and a non-dBase name copies nothing whatever bytes 8 and 9 say.
INSTANTIATE_TEST_SUITE_P(
    Converter, DbaseHeader,
    testing::Values(
        DbaseCase{"header0x0141", "out.dbf", 1000, 0x0141, kWindowsAndClear, 0x0141},
        DbaseCase{
            "upperCaseExtension", "OUT.DBF", 1000, 0x0141, {DbaseMark::Latin2, false}, 0x0141},
        DbaseCase{
            "mixedCaseExtension", "out.Dbf", 1000, 0x0141, {DbaseMark::Kamenicky, true}, 0x0141},
        DbaseCase{"keepMark", "out.dbf", 1000, 0x0141, {DbaseMark::Keep, false}, 0x0141},
        DbaseCase{"headerZero", "out.dbf", 1000, 0, kWindowsAndClear, 0},
        DbaseCase{"headerAtFileSize", "out.dbf", 500, 500, kWindowsAndClear, 500},
        DbaseCase{"headerAboveFileSize", "out.dbf", 300, 0x0141, kWindowsAndClear, 300},
        DbaseCase{"headerLongerThanABlock", "out.dbf", 3 * kBlockSize, 40000, kWindowsAndClear,
                  40000},
        DbaseCase{"headerOfTwoFullBlocks", "out.dbf", 3 * kBlockSize, 2 * 31440, kWindowsAndClear,
                  2 * 31440},
        // 29 bytes hold byte 28 but not byte 29.
        DbaseCase{"headerWithoutByte29", "out.dbf", 100, 29, kWindowsAndClear, 29},
        // A 9-byte source: the header length is its byte 8.
        DbaseCase{"nineByteSource", "out.dbf", 9, 5, kWindowsAndClear, 5},
        DbaseCase{"fiveByteSource", "out.dbf", 5, 0, kWindowsAndClear, 0},
        DbaseCase{"backupOfADbaseFile", "out.dbf.bak", 1000, 0x0141, kWindowsAndClear, 0},
        DbaseCase{"textFile", "out.txt", 1000, 0x0141, kWindowsAndClear, 0},
        DbaseCase{"dbaseFolder", "x.dbf/out", 1000, 0x0141, kWindowsAndClear, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// The start of a source read ahead (for the detection) is the start of the conversion: the
// output is what a fresh read gives, the dBase header included whether it ends inside or
// beyond the bytes read ahead, and no byte of the file is read twice.
TEST_F(ConverterTest, readAheadStart_feedsTheConversionWithoutReadingTwice)
{
    // A byte pattern that varies with position, so a byte read from the wrong offset changes the
    // output; bytes 8 and 9 then set a 0x0141-byte dBase header.
    Bytes source(3 * kBlockSize + 777);
    for (std::size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<unsigned char>(i * 7 + i / 256);
    }
    source[8] = 0x41; // a dBase header of 0x0141 bytes
    source[9] = 0x01;
    struct Case
    {
        std::size_t readAhead;
        const char* target;
    };
    // Read-aheads of nothing, a few bytes, part of the file and more than the file, against text
    // and dBase targets; for dBase they end before, at and after the header's end.
    const Case cases[] = {{0, "out.txt"},    {7, "out.txt"},    {65536, "out.txt"},
                          {200000, "out.txt"}, {7, "out.dbf"}, {0x0141, "out.dbf"},
                          {1000, "out.dbf"},   {65536, "out.dbf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.readAhead) + " " + c.target);
        // A conversion without read-ahead gives the expected output, and bytesRead is reset only
        // after it.
        const Bytes expected = convert(kLW, source, c.target);
        resetBytesRead();
        auto ahead = readAhead(dir.file("in.txt"), c.readAhead);
        ASSERT_TRUE(ahead);
        // readAhead holds at most the file's size, however much is asked.
        EXPECT_EQ(ahead->bytes.size(), std::min(c.readAhead, source.size()));
        converter.setReadAhead(std::move(*ahead));
        ASSERT_EQ(converter.convertPair(dir.file("in.txt"), dir.file(c.target)),
                  PairOpening::Opened);
        EXPECT_EQ(readBytes(dir.file(c.target)), expected);
        // The dBase header's length is read before the header is copied from the start: a
        // read-ahead too short to hold it has those bytes read again.
        if (c.readAhead >= 10 || !isDbaseName(c.target)) {
            // Every byte of the source is read once in total; a dBase read-ahead shorter than 10
            // bytes lacks bytes 8 and 9 and is not checked here.
            EXPECT_EQ(bytesRead(), source.size());
        }
    }
}

// A file written after its start was read ahead is read anew, as are the names of other files.
TEST_F(ConverterTest, readAheadOfAChangedOrOtherFile_isNotUsed)
{
    // The file is rewritten after its start was read ahead, so converting the stale bytes would
    // give 0xBE instead of 'a'.
    writeBytes(dir.file("in.txt"), Bytes(1000, kSmallLInL));
    auto ahead = readAhead(dir.file("in.txt"), 65536);
    ASSERT_TRUE(ahead);
    writeBytes(dir.file("in.txt"), Bytes(900, 'a'));
    converter.setReadAhead(std::move(*ahead));
    converter.setConversionNumber(kLW);
    ASSERT_EQ(converter.convertPair(dir.file("in.txt"), dir.file("out.txt")), PairOpening::Opened);
    EXPECT_EQ(readBytes(dir.file("out.txt")), Bytes(900, 'a'));

    // The second read-ahead belongs to in.txt, so converting other.txt must read other.txt itself
    // and ignore it.
    writeBytes(dir.file("other.txt"), Bytes(10, kSmallLInL));
    ahead = readAhead(dir.file("in.txt"), 65536);
    ASSERT_TRUE(ahead);
    converter.setReadAhead(std::move(*ahead));
    ASSERT_EQ(converter.convertPair(dir.file("other.txt"), dir.file("out.txt")),
              PairOpening::Opened);
    EXPECT_EQ(readBytes(dir.file("out.txt")), Bytes(10, kSmallLInW));
}

// The first run leaves a header length of 0x0141; a five-byte source has no bytes 8 and 9, so the
// length must fall to 0 and all five bytes are converted rather than copied.
TEST_F(ConverterTest, shortDbaseSource_getsNoHeaderLengthFromAnEarlierRun)
{
    Bytes first(1000, kSmallLInL);
    first[8] = 0x41;
    first[9] = 0x01;
    convert(kLW, first, "a.dbf");
    ASSERT_EQ(converter.headerLength(), 0x0141);
    const Bytes shortSource(5, kSmallLInL);
    EXPECT_EQ(convert(kLW, shortSource, "b.dbf"), Bytes(5, kSmallLInW));
    EXPECT_EQ(converter.headerLength(), 0);
}

// The header is not counted: 37 of 100 bytes converted behind a 63-byte header.
TEST_F(ConverterTest, dbaseHeader_isNotCountedInProgress)
{
    // 37 bytes are converted behind the 63-byte header; the bar is measured against all 100 source
    // bytes, so it ends at 37, not 100.
    Bytes source(100, 'a');
    source[8] = 63;
    source[9] = 0;
    convert(kLW, source, "out.dbf");
    EXPECT_EQ(host.titles, std::vector<std::string>{"37% převádění"});
    EXPECT_EQ(host.progressPosition(), 37);
}

TEST_F(ConverterTest, runWithoutAnOpenPair_isRefused)
{
    // RunConversion without an open pair throws logic_error.
    converter.setConversionNumber(kLW);
    EXPECT_THROW(converter.RunConversion(), std::logic_error);
}

TEST_F(ConverterTest, existingLongerTarget_isTruncated)
{
    // Opening the target truncates it, so none of the 5000 old bytes remain after the two new
    // ones.
    writeBytes(dir.file("out.txt"), Bytes(5000, 'z'));
    EXPECT_EQ(convert(kLW, Bytes{'a', kSmallLInL}), (Bytes{'a', kSmallLInW}));
}

TEST_F(ConverterTest, readOnlySource_converts)
{
    // With the source readable only by its owner, opening it still succeeds, since the source is
    // only read.
    writeBytes(dir.file("in.txt"), Bytes{kSmallLInL});
    std::filesystem::permissions(dir.file("in.txt"), std::filesystem::perms::owner_read);
    converter.setConversionNumber(kLW);
    ASSERT_EQ(converter.OpenFilePair(dir.file("in.txt"), dir.file("out.txt")),
              brindel::engine::PairOpening::Opened);
    converter.RunConversion();
    converter.CloseFilePair();
    EXPECT_EQ(readBytes(dir.file("out.txt")), Bytes{kSmallLInW});
}

TEST_F(ConverterTest, conversionNumberOutsideTheCatalogue_touchesNoFile)
{
    // 0, -1 and 40 fall outside the catalogue's 1 to 39; OpenFilePair rejects them before touching
    // any file: the new target is not created, the old one keeps its bytes, the host hears nothing
    // and no pair is open.
    writeBytes(dir.file("in.txt"), Bytes{'a'});
    writeBytes(dir.file("old.txt"), Bytes{'k', 'e', 'e', 'p'});
    for (int number : {0, -1, 40}) {
        converter.setConversionNumber(number);
        EXPECT_EQ(converter.OpenFilePair(dir.file("in.txt"), dir.file("new.txt")),
                  brindel::engine::PairOpening::NoConversion);
        EXPECT_EQ(converter.OpenFilePair(dir.file("in.txt"), dir.file("old.txt")),
                  brindel::engine::PairOpening::NoConversion);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.txt")));
    EXPECT_EQ(readBytes(dir.file("old.txt")), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(host.events.empty());
    EXPECT_FALSE(converter.isPairOpen());
}

struct SameFileCase
{
    const char* name;
    // Makes a second name for `path` (creating a link where needed) and returns it.
    std::function<std::string(const TempDir&, const std::string&)> secondName;
};

class SameFile : public ConverterTest, public testing::WithParamInterface<SameFileCase>
{
};

// Opening a file as its own target would truncate the source before it is read; each second name
// must be refused as SameFile with the content intact and no host event.
TEST_P(SameFile, isRefusedAndTheSourceStaysIntact)
{
    const Bytes content{'d', 'a', 't', 'a', kSmallLInL};
    const std::string source = dir.file("a.txt");
    writeBytes(source, content);
    const std::string target = GetParam().secondName(dir, source);
    converter.setConversionNumber(kLW);
    EXPECT_EQ(converter.OpenFilePair(source, target), brindel::engine::PairOpening::SameFile);
    EXPECT_TRUE(host.events.empty());
    EXPECT_FALSE(converter.isPairOpen());
    EXPECT_EQ(readBytes(source), content);
}

// The second name is the same string, a hard link, a symbolic link, or a path with a "."
// component.
INSTANTIATE_TEST_SUITE_P(
    Converter, SameFile,
    testing::Values(SameFileCase{"equalNames",
                                 [](const TempDir&, const std::string& path) { return path; }},
                    SameFileCase{"hardLink",
                                 [](const TempDir& d, const std::string& path) {
                                     std::filesystem::create_hard_link(path, d.file("b.txt"));
                                     return d.file("b.txt");
                                 }},
                    SameFileCase{"symbolicLink",
                                 [](const TempDir& d, const std::string& path) {
                                     std::filesystem::create_symlink(path, d.file("b.txt"));
                                     return d.file("b.txt");
                                 }},
                    SameFileCase{"dotSlash",
                                 [](const TempDir& d, const std::string&) {
                                     return (d.path() / "." / "a.txt").string();
                                 }}),
    [](const auto& row) { return std::string(row.param.name); });

// The source is opened before the target, so a missing source throws before the target exists; the
// error carries the operation, the path, the system's reason and a message built from the three.
TEST_F(ConverterTest, missingSource_throwsNamingItAndCreatesNoTarget)
{
    converter.setConversionNumber(kLW);
    const std::string source = dir.file("missing.txt");
    try {
        (void)converter.OpenFilePair(source, dir.file("out.txt"));
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_EQ(error.operation(), brindel::engine::FileOperation::Open);
        EXPECT_EQ(error.path(), source);
        EXPECT_EQ(error.reason(), "No such file or directory");
        EXPECT_EQ(std::string(error.what()),
                  "cannot open \"" + source + "\": No such file or directory");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));
}

// A directory opens as a source on some systems, so it must be refused with "Is a directory",
// again before the target is created.
TEST_F(ConverterTest, directoryAsSource_throwsBeforeTheTargetIsCreated)
{
    std::filesystem::create_directory(dir.file("folder"));
    converter.setConversionNumber(kLW);
    try {
        (void)converter.OpenFilePair(dir.file("folder"), dir.file("out.txt"));
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_EQ(error.operation(), brindel::engine::FileOperation::Open);
        EXPECT_EQ(error.path(), dir.file("folder"));
        EXPECT_EQ(error.reason(), "Is a directory");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));
}

// A failed target creation leaves the converter closed, so the next OpenFilePair succeeds.
TEST_F(ConverterTest, uncreatableTarget_throwsNamingIt)
{
    writeBytes(dir.file("in.txt"), Bytes{'a'});
    converter.setConversionNumber(kLW);
    const std::string target = dir.file("no-such-folder/a.txt");
    try {
        (void)converter.OpenFilePair(dir.file("in.txt"), target);
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot create \"" + target + "\": No such file or directory");
    }
    // The pair can be opened again afterwards.
    ASSERT_EQ(converter.OpenFilePair(dir.file("in.txt"), dir.file("out.txt")),
              brindel::engine::PairOpening::Opened);
    converter.CloseFilePair();
}

// /dev/full accepts the open but fails every write, so the error surfaces in RunConversion as a
// Write naming the target; systems without it skip the test.
TEST_F(ConverterTest, failingWrite_throwsNamingTheTarget)
{
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    writeBytes(dir.file("in.txt"), Bytes(100, 'a'));
    converter.setConversionNumber(kLW);
    ASSERT_EQ(converter.OpenFilePair(dir.file("in.txt"), "/dev/full"),
              brindel::engine::PairOpening::Opened);
    try {
        converter.RunConversion();
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_EQ(error.operation(), brindel::engine::FileOperation::Write);
        EXPECT_EQ(error.path(), "/dev/full");
    }
}

// SizeOfFile gives 0 for a missing path, a directory and a FIFO, and a 64-bit size for a sparse
// file of 5 GiB + 3 bytes.
TEST(SizeOfFile, measuresRegularFilesOnly)
{
    TempDir dir;
    writeBytes(dir.file("a.txt"), Bytes(1234, 'a'));
    EXPECT_EQ(SizeOfFile(dir.file("a.txt")), 1234);
    EXPECT_EQ(SizeOfFile(dir.file("missing")), 0);
    EXPECT_EQ(SizeOfFile(dir.path().string()), 0);
    // Opening a FIFO would block; measuring it must not.
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_EQ(SizeOfFile(dir.file("fifo")), 0);
    // A sparse file past 4 GiB.
    writeBytes(dir.file("big"), {});
    std::filesystem::resize_file(dir.file("big"), static_cast<std::uintmax_t>(5 * kGiB + 3));
    EXPECT_EQ(SizeOfFile(dir.file("big")), 5 * kGiB + 3);
}

struct DbaseNameCase
{
    std::string name;
    bool expected;
};

class DbaseName : public testing::TestWithParam<DbaseNameCase>
{
};

// Only the last path component's extension counts, in any case: ".dbf" alone qualifies, while
// "a.dbf.bak", "x.dbf/a", a trailing slash and the empty name do not.
TEST_P(DbaseName, extensionOfTheLastComponent)
{
    EXPECT_EQ(isDbaseName(GetParam().name), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Converter, DbaseName,
    testing::Values(DbaseNameCase{"a.dbf", true}, DbaseNameCase{"A.DBF", true},
                    DbaseNameCase{"a.Dbf", true}, DbaseNameCase{"dir/x.y.dbF", true},
                    DbaseNameCase{".dbf", true}, DbaseNameCase{"a.dbf.bak", false},
                    DbaseNameCase{"a.txt", false}, DbaseNameCase{"adbf", false},
                    DbaseNameCase{"a.dbfx", false}, DbaseNameCase{"x.dbf/a", false},
                    DbaseNameCase{"x.dbf/", false}, DbaseNameCase{"", false}));

} // namespace
