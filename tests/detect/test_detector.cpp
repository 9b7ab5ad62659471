// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "detect/detector.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using brindel::detect::countMarkers;
using brindel::detect::Detection;
using brindel::detect::readSample;
using brindel::detect::statisticsText;
using brindel::engine::CodePage;

std::vector<unsigned char> bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

struct DetectionCase
{
    const char* name;
    std::string sample;
    std::array<int, 7> counts; // K, L, W, I, K8, M, U
    std::optional<CodePage> winner;
};

void PrintTo(const DetectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class CountMarkers : public testing::TestWithParam<DetectionCase>
{
};

TEST_P(CountMarkers, countsEachMarkerSetAndPicksTheWinner)
{
    const DetectionCase& c = GetParam();
    const Detection detection = countMarkers(bytesOf(c.sample));
    EXPECT_EQ(detection.counts, c.counts);
    EXPECT_EQ(detection.winner, c.winner);
}

// The pangram "Příliš žluťoučký kůň úpěl ďábelské ódy" in several code pages.
INSTANTIATE_TEST_SUITE_P(
    Samples, CountMarkers,
    testing::Values(
        DetectionCase{"empty", "", {0, 0, 0, 0, 0, 0, 0}, std::nullopt},
        DetectionCase{"sevenBit", "Prilis zlutoucky kun\r\n", {0, 0, 0, 0, 0, 0, 0}, std::nullopt},
        // One byte of every marker set: the first in the order wins every tie.
        DetectionCase{
            "allTied", "\x86\x9C\x8A\xAB\xC6\x99\xA0", {1, 1, 1, 1, 1, 1, 1}, CodePage::K},
        DetectionCase{"tieKandL", "\xAA\xFC", {1, 1, 0, 0, 0, 0, 0}, CodePage::K},
        DetectionCase{"tieMandU", "\xDB\xC4", {0, 0, 0, 0, 0, 1, 1}, CodePage::M},
        DetectionCase{"tieWandI", "\xBC\xBE", {0, 0, 1, 1, 0, 0, 0}, CodePage::W},
        DetectionCase{"laterStrictlyGreater", "\x86\xBB\xBB", {1, 0, 0, 2, 0, 0, 0}, CodePage::I},
        // ř in UTF-8 (C5 99) counts once for UTF-8 and once for Mac: Mac wins the tie.
        DetectionCase{"utf8RWithCaron",
                      "mo\xC5\x99"
                      "e \xC5\x99"
                      "eka",
                      {0, 0, 0, 0, 0, 2, 2},
                      CodePage::M},
        // é in UTF-8 (C3 A9): both bytes count for UTF-8.
        DetectionCase{"utf8EAcute", "k\xC3\xA9l", {0, 0, 0, 0, 0, 0, 2}, CodePage::U},
        // A byte-order mark before 7-bit text: BB is a marker of ISO 8859-2.
        DetectionCase{
            "utf8ByteOrderMark", "\xEF\xBB\xBFplain text", {0, 0, 0, 1, 0, 0, 0}, CodePage::I},
        // Windows-1250 letters outside every marker set: á é í ý č ř ě ů ú.
        DetectionCase{"windowsWithoutMarkers",
                      "\xE1\xE9\xED\xFD\xE8\xF8\xEC\xF9\xFA",
                      {0, 0, 0, 0, 0, 0, 0},
                      std::nullopt},
        // á in 852 is A0, a UTF-8 marker.
        DetectionCase{"latin2OnlyAAcute", "m\xA0m\xA0", {0, 0, 0, 0, 0, 0, 2}, CodePage::U},
        // The edges of the marker range: 85 and FD mark nothing, 86 and FC do.
        DetectionCase{"rangeEdges", "\x85\x86\xFC\xFD\xFF\x80", {1, 1, 0, 0, 0, 0, 0}, CodePage::K},
        DetectionCase{"pangramWindows1250",
                      "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
                      "belsk\xE9 \xF3"
                      "dy",
                      {0, 0, 3, 0, 0, 0, 0},
                      CodePage::W},
        DetectionCase{"pangramLatin2",
                      "P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5 \xA3p\xD8l \xD4\xA0"
                      "belsk\x82 \xA2"
                      "dy",
                      {1, 3, 0, 0, 1, 0, 1},
                      CodePage::L},
        DetectionCase{"pangramIso88592",
                      "P\xF8\xEDli\xB9 \xBElu\xBBou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
                      "belsk\xE9 \xF3"
                      "dy",
                      {0, 0, 0, 3, 0, 0, 0},
                      CodePage::I},
        // The Mac text is taken for Windows-1250: the count is all the detection looks at.
        DetectionCase{"pangramMac",
                      "P\xDE\x92li\xE4 \xEClu\xE9ou\x8Bk\xF9 k\xF3\xCB \x9Cp\x9El \x93\x87"
                      "belsk\x8E \x97"
                      "dy",
                      {0, 1, 2, 0, 0, 0, 0},
                      CodePage::W},
        DetectionCase{"pangramUtf8",
                      "Příliš žluťoučký kůň úpěl ďábelské ódy",
                      {2, 0, 1, 1, 0, 3, 16},
                      CodePage::U}),
    [](const testing::TestParamInfo<DetectionCase>& row) { return row.param.name; });

TEST(CountMarkers, everyByteValueCountsForAtMostOneCodePage)
{
    std::vector<unsigned char> all(256);
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<unsigned char>(i);
    }
    const Detection detection = countMarkers(all);
    EXPECT_EQ(detection.counts, (std::array<int, 7>{11, 8, 7, 5, 13, 4, 5}));
    EXPECT_EQ(detection.winner, CodePage::K8);
}

TEST(StatisticsText, joinsTheSevenCountsInOrder)
{
    Detection detection;
    detection.counts = {1, 22, 0, 4, 5, 6, 3000};
    EXPECT_EQ(statisticsText(detection), "Autodetekce: kameník-1 latin 852-22 win 1250-0 "
                                         "iso 8859_2-4 KOI8-5 mac-6 utf8-3000");
    EXPECT_EQ(statisticsText(countMarkers({})),
              "Autodetekce: kameník-0 latin 852-0 win 1250-0 iso 8859_2-0 KOI8-0 mac-0 utf8-0");
}

TEST(ReadSample, readsTheWholeOfASmallFile)
{
    brindel::test::TempDir dir;
    const std::string path = dir.file("small.txt");
    brindel::test::writeText(path, "k\xC3\xA9l");
    EXPECT_EQ(*readSample(path), bytesOf("k\xC3\xA9l"));
    brindel::test::writeText(path, "");
    EXPECT_EQ(*readSample(path), std::vector<unsigned char>{});
}

TEST(ReadSample, onlyTheFirst3000BytesCount)
{
    brindel::test::TempDir dir;
    const std::string path = dir.file("long.txt");
    std::string text(3000, 'a');
    text += std::string(5000, '\x9C'); // 852 markers beyond the sample
    brindel::test::writeText(path, text);
    const auto sample = readSample(path);
    ASSERT_TRUE(sample.hasValue());
    EXPECT_EQ(sample->size(), 3000u);
    EXPECT_FALSE(countMarkers(*sample).winner.has_value());

    text[2999] = '\xE7'; // the last byte of the sample is an 852 marker
    brindel::test::writeText(path, text);
    EXPECT_EQ(countMarkers(*readSample(path)).winner, CodePage::L);
}

TEST(ReadSample, whatCannotBeOpenedGivesTheReason)
{
    brindel::test::TempDir dir;
    EXPECT_EQ(readSample(dir.file("missing.txt")).error().reason(), "No such file or directory");
    EXPECT_EQ(readSample(dir.path().string()).error().reason(), "Is a directory");
    EXPECT_FALSE(readSample(""));
}

TEST(ReadSample, fifoWithoutWriterIsNotWaitedFor)
{
    brindel::test::TempDir dir;
    const std::string path = dir.file("pipe");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    auto result = std::async(std::launch::async, [&] { return readSample(path); });
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "readSample blocked on a FIFO";
    EXPECT_EQ(result.get().error().reason(), "not a regular file");
}

TEST(ReadSample, unreadableFileGivesNothing)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads any file";
    }
    brindel::test::TempDir dir;
    const std::string path = dir.file("locked.txt");
    brindel::test::writeText(path, "\x9C\x9C");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    EXPECT_EQ(readSample(path).error().reason(), "Permission denied");
}

} // namespace
