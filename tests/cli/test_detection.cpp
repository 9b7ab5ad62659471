// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/detection.h"
#include "cli/run.h"
#include "engine/file_faults.h"

#include "support/cli_runner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using brindel::test::readBytes;
using brindel::test::TempDir;
using brindel::test::writeText;
namespace fs = std::filesystem;

using Result = brindel::test::CliResult;
using brindel::test::runCli;

// Reads a whole file as a std::string, to compare directly with the text constants.
std::string contentOf(const std::string& path)
{
    const auto bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

// "Příliš žluťoučký kůň úpěl ďábelské ódy" in Windows-1250 and in UTF-8.
const std::string kPangram1250 =
    "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
    "belsk\xE9 \xF3"
    "dy\n";
const std::string kPangramUtf8 = "Příliš žluťoučký kůň úpěl ďábelské ódy\n";
// A single short word in ISO 8859-2, too short to tell from other readings: "Ťava" (its 0xAB
// is « in Windows-1250).
const std::string kShortIso = "\xAB" "ava\n";
// Without š ť ž Š Ť Ž ľ Ľ, Windows-1250 and ISO 8859-2 give the same bytes. "Dobrý den, milá paní, vítáme vás."
const std::string kSameInWindowsAndIso = "Dobr\xFD den, mil\xE1 pan\xED, v\xEDt\xE1me v\xE1s.\n";

// Each row gives a sample, a target page and the --guess and --in-place flags. It then gives the
// outcome, the source page and the start of the message that chooseSource must return for the
// sample's detection result.
TEST(AutoSource, choosesByKindClarityAndMode)
{
    using brindel::cli::AutoSource;
    using brindel::cli::chooseSource;
    using brindel::engine::CodePage;
    using Outcome = AutoSource::Outcome;
    struct Case
    {
        const char* name;
        std::string sample;
        CodePage target;
        bool acceptBest;
        bool inPlace;
        Outcome outcome;
        std::optional<CodePage> source;
        const char* message; // the start of it
    };
    // ASCII is copied when it goes elsewhere but skipped in place. Clear Windows-1250 text into U
    // converts with source W, but in place into W itself it is skipped. UTF-8 into L is refused
    // while still reporting U as the source. Binary is refused even when guessing is allowed.
    const Case cases[] = {
        {"asciiCopied", "plain\n", CodePage::U, false, false, Outcome::Copy, std::nullopt,
         "7-bit ASCII; nothing to convert"},
        {"asciiSkippedInPlace", "plain\n", CodePage::U, false, true, Outcome::Skip, std::nullopt,
         "7-bit ASCII"},
        {"unclearRefused", kShortIso, CodePage::U, false, false, Outcome::Refuse, std::nullopt,
         "cannot tell "},
        {"clearConverted", kPangram1250, CodePage::U, false, false, Outcome::Convert, CodePage::W,
         ""},
        {"targetSkippedInPlace", kPangram1250, CodePage::W, false, true, Outcome::Skip,
         CodePage::W, "already windows-1250"},
        {"noConversionRefused", kPangramUtf8, CodePage::L, false, false, Outcome::Refuse,
         CodePage::U, ""},
        {"binaryRefused", std::string("\0\1\2", 3), CodePage::U, true, false, Outcome::Refuse,
         std::nullopt, "binary or unknown"},
    };
    for (const Case& c : cases) {
        const auto bytes = std::span(reinterpret_cast<const unsigned char*>(c.sample.data()),
                                     c.sample.size());
        const AutoSource choice = chooseSource(brindel::detect::guessCodePage(bytes), c.target,
                                               c.acceptBest, c.inPlace);
        EXPECT_EQ(choice.outcome, c.outcome) << c.name;
        EXPECT_EQ(choice.source, c.source) << c.name;
        // rfind(start, 0) == 0 holds exactly when the message begins with the expected start. An
        // empty expected start, as in two rows, matches any message.
        EXPECT_EQ(choice.message.rfind(c.message, 0), 0U) << c.name << ": " << choice.message;
        // A conversion number is set only when something will be written, that is when converting
        // or when copying ASCII. Skips and refusals leave it at 0.
        EXPECT_EQ(choice.conversionNumber != 0,
                  c.outcome == Outcome::Convert || c.outcome == Outcome::Copy)
            << c.name;
    }
    // With --guess the unclear best reading is taken.
    const auto shortBytes = std::span(reinterpret_cast<const unsigned char*>(kShortIso.data()),
                                      kShortIso.size());
    const auto guess = brindel::detect::guessCodePage(shortBytes);
    const AutoSource taken = chooseSource(guess, CodePage::U, true, false);
    EXPECT_EQ(taken.outcome, Outcome::Convert);
    // The source becomes whatever page the detector ranked best.
    EXPECT_EQ(taken.source, guess.best);
}

TEST(AutoSource, refusesAnUnclearGuessUnlessToldToGuess)
{
    // The second argument of runCli is the text given on standard input.
    const Result refused = runCli({"-f", "auto", "-t", "utf-8"}, kShortIso);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("standard input: cannot tell "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("; give -f"), std::string::npos) << refused.err;

    const Result guessed = runCli({"-f", "auto", "-t", "utf-8", "--guess"}, kShortIso);
    EXPECT_EQ(guessed.status, 0) << guessed.err;
    // The best reading, right or not, is converted as if given with -f.
    const bool fromIso = guessed.err.find("detected I ") != std::string::npos;
    EXPECT_EQ(guessed.out, runCli({"-c", fromIso ? "IU" : "WU"}, kShortIso).out);
    EXPECT_NE(guessed.err.find("unclear; taken as asked by --guess"), std::string::npos);

    // --guess together with -c, where nothing is detected, is a usage error with status 2.
    const Result usage = runCli({"-c", "IU", "--guess"}, kShortIso);
    EXPECT_EQ(usage.status, 2);
}

TEST(AutoSource, refusesBinaryAndEmptyInputAndConvertsNothing)
{
    TempDir dir;
    writeText(dir.file("empty.txt"), "");
    // The literal is split after \x7F because E and F are hex digits and would otherwise be read
    // into the escape. A zero-length file and this short binary sample must both be refused.
    writeText(dir.file("binary.dat"), std::string("\x7F" "ELF\x02\x01\x01\x00\x00\xE1", 10));
    for (const char* name : {"empty.txt", "binary.dat"}) {
        const Result result =
            runCli({"-f", "auto", "-t", "W", "-o", dir.file("out.txt"), dir.file(name)});
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_NE(result.err.find("binary or unknown"), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(dir.file("out.txt"))) << name;
    }
}

TEST(InPlace, skipsAFileConvertedAlreadyUnlessForced)
{
    TempDir dir;
    writeText(dir.file("letter.txt"), kPangram1250);

    // Converted from 852 once: the file now reads as Windows-1250 and is not converted again.
    const Result twice = runCli({"-c", "LW", "--in-place", dir.file("letter.txt")});
    EXPECT_EQ(twice.status, 0) << twice.err;
    EXPECT_NE(twice.err.find("letter.txt: already windows-1250; left unchanged"),
              std::string::npos)
        << twice.err;
    EXPECT_EQ(contentOf(dir.file("letter.txt")), kPangram1250);
    // A file skipped as already converted gets no backup either.
    EXPECT_FALSE(fs::exists(dir.file("letter.bak")));

    // --force converts anyway. The backup then holds the input, and the file no longer equals it.
    const Result forced = runCli({"-c", "LW", "--in-place", "--force", dir.file("letter.txt")});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(contentOf(dir.file("letter.bak")), kPangram1250);
    EXPECT_NE(contentOf(dir.file("letter.txt")), kPangram1250);

    // UTF-8 converted again from Windows-1250 would become mojibake.
    writeText(dir.file("utf8.txt"), kPangramUtf8);
    const Result utf8 = runCli({"-c", "WU", "--in-place", dir.file("utf8.txt")});
    EXPECT_NE(utf8.err.find("already utf-8"), std::string::npos) << utf8.err;
    EXPECT_EQ(contentOf(dir.file("utf8.txt")), kPangramUtf8);

    // -f auto: a file that reads as the target is left as it is.
    const Result detected = runCli({"-f", "auto", "-t", "utf-8", "--in-place", dir.file("utf8.txt")});
    EXPECT_EQ(detected.status, 0) << detected.err;
    EXPECT_NE(detected.err.find("already utf-8; left unchanged"), std::string::npos);
    // The detected skip leaves no backup behind.
    EXPECT_FALSE(fs::exists(dir.file("utf8.bak")));
}

// Text that reads the same in Windows-1250 and in ISO 8859-2, and plain ASCII, are still converted
// in place by -c IW. Neither counts as already being in the target page.
TEST(InPlace, convertsWhenBothReadingsFit)
{
    TempDir dir;
    writeText(dir.file("same.txt"), kSameInWindowsAndIso);
    writeText(dir.file("plain.txt"), "plain text\n");
    const Result result =
        runCli({"-c", "IW", "--in-place", dir.file("same.txt"), dir.file("plain.txt")});
    EXPECT_EQ(result.status, 0) << result.err;
    // No "already" message may appear for either file.
    EXPECT_EQ(result.err.find("already"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::exists(dir.file("same.bak")));
    EXPECT_TRUE(fs::exists(dir.file("plain.bak")));
}

TEST(ExplicitSource, onlyWarnsAndConvertsAsAsked)
{
    TempDir dir;
    writeText(dir.file("letter.txt"), kPangram1250);
    const Result toFile = runCli({"-c", "LW", "-o", dir.file("out.txt"), dir.file("letter.txt")});
    EXPECT_EQ(toFile.status, 0);
    EXPECT_NE(toFile.err.find("warning: " + dir.file("letter.txt") + ": already windows-1250"),
              std::string::npos)
        << toFile.err;
    EXPECT_TRUE(fs::exists(dir.file("out.txt")));
    EXPECT_NE(contentOf(dir.file("out.txt")), kPangram1250); // the 852 reading, as asked

    const Result piped = runCli({"-c", "WU"}, kPangramUtf8);
    EXPECT_EQ(piped.status, 0);
    EXPECT_NE(piped.err.find("warning: standard input: already utf-8"), std::string::npos);
    // UTF-8 text converted as if it were Windows-1250 must differ from its input.
    EXPECT_NE(piped.out, kPangramUtf8);
}

// The start read for the detection is the start of the conversion: every way of converting a
// named file reads each of its bytes once, and the result is what the pipe gives.
TEST(ReadOnce, theDetectionSampleFeedsTheConversion)
{
    std::string text;
    // Whole pangrams are repeated until there are at least 300000 bytes.
    while (text.size() < 300000) {
        text += kPangram1250;
    }
    // The piped run gives the expected bytes. Both of these pages use one byte per letter, so the
    // size stays the same, as the next line checks.
    const std::string expected = runCli({"-c", "WL"}, text).out;
    ASSERT_EQ(expected.size(), text.size());
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments; // the file's name follows them
        const char* result;                 // the file that holds the conversion
    };
    const Case cases[] = {
        {"outputFile", {"-c", "WL", "-o", "OUT"}, "out.txt"},
        {"outputFileDetected", {"-f", "auto", "-t", "L", "-o", "OUT"}, "out.txt"},
        {"inPlace", {"-c", "WL", "--in-place"}, "in.txt"},
        {"inPlaceDetected", {"-f", "auto", "-t", "L", "--in-place"}, "in.txt"},
        {"inPlaceDirectory", {"-c", "WL", "--in-place", "DIR"}, "in.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeText(dir.file("in.txt"), text);
        std::vector<std::string> arguments;
        bool named = false;
        // OUT becomes the path of out.txt. DIR becomes the directory itself, which then names the
        // input instead of in.txt.
        for (const std::string& argument : c.arguments) {
            if (argument == "OUT") {
                arguments.push_back(dir.file("out.txt"));
            } else if (argument == "DIR") {
                arguments.push_back(dir.path().string());
                named = true;
            } else {
                arguments.push_back(argument);
            }
        }
        // When the directory is given, in.txt is found through it and is not named again.
        if (!named) {
            arguments.push_back(dir.file("in.txt"));
        }
        // The engine's byte counter is reset before each run and must end equal to the file's
        // size. Each byte is read once, the detection sample included.
        brindel::engine::resetBytesRead();
        const Result result = runCli(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(brindel::engine::bytesRead(), text.size());
        EXPECT_EQ(contentOf(dir.file(c.result)), expected);
    }
}

TEST(Detect, printsJsonObjectsAndTellsEqualReadings)
{
    TempDir dir;
    writeText(dir.file("same.txt"), kSameInWindowsAndIso);
    // The double quote in this file name tests the escaping of names in JSON.
    writeText(dir.file("quote\"d.txt"), "plain\n");
    const Result text = runCli({"--detect", dir.file("same.txt")});
    EXPECT_EQ(text.status, 0);
    const std::string start = dir.file("same.txt") + "\tW\twindows-1250\t";
    EXPECT_EQ(text.out.substr(0, start.size()), start) << text.out;
    EXPECT_TRUE(text.out.ends_with("\tI\n")) << text.out; // I reads it the same

    const Result json = runCli({"--detect", "--json", dir.file("same.txt"), dir.file("quote\"d.txt")});
    EXPECT_EQ(json.status, 0);
    // Only the fields up to margin are matched; the margin's value is left free.
    EXPECT_NE(json.out.find("{\"file\":\"" + dir.file("same.txt") +
                            "\",\"kind\":\"text\",\"code\":\"W\",\"name\":\"windows-1250\","
                            "\"clear\":true,\"margin\":"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"sameReading\":[\"I\"]"), std::string::npos);
    // For the ASCII file, code is null and the quote in its name appears escaped.
    EXPECT_NE(json.out.find("quote\\\"d.txt\",\"kind\":\"ascii\",\"code\":null"),
              std::string::npos)
        << json.out;

    // A name that is not UTF-8 still gives valid JSON.
    writeText(dir.file("k\xE1men.txt"), "plain\n");
    const Result latin = runCli({"--detect", "--json", dir.file("k\xE1men.txt")});
    EXPECT_NE(latin.out.find("k\\u00e1men.txt\""), std::string::npos) << latin.out;

    // --json without --detect is a usage error.
    EXPECT_EQ(runCli({"--json", dir.file("same.txt")}).status, 2);
}

} // namespace
