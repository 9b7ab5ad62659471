// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built brindel-convert as a process, on real files in a temporary directory.
#include "engine/catalogue.h"
#include "engine/converter.h"
#include "support/recording_host.h"
#include "support/shell_quote.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using brindel::test::readBytes;
using brindel::test::TempDir;
using brindel::test::writeBytes;
using brindel::test::writeText;
using Bytes = std::vector<unsigned char>;

using brindel::test::shellQuoted;

// Holds the result of one run of the tool. status is the tool's exit code, or -1 when the shell
// did not end by a normal exit. The two output streams are captured separately.
struct Result
{
    int status;
    // Kept as raw bytes, because converted output need not be valid text and is compared byte for
    // byte.
    Bytes out;
    std::string err;
};

// Runs the tool in `dir` with standard input from `input` (a file name in `dir`, or empty for
// /dev/null).
Result runTool(const TempDir& dir, const std::vector<std::string>& arguments,
               const std::string& input = "")
{
    // The capture files sit beside the temporary directory rather than inside it, so they never
    // show up among the files being compared or converted in place. For example, a directory
    // /tmp/x gets /tmp/x.out and /tmp/x.err.
    const fs::path out = dir.path().parent_path() / (dir.path().filename().string() + ".out");
    const fs::path err = dir.path().parent_path() / (dir.path().filename().string() + ".err");
    // Appended word by word: GCC 12 at -O3 reports false -Wrestrict overlaps for
    // `"literal" + std::string&&`.
    std::string command = "cd ";
    // Every word, the directory and the binary path included, is passed through shellQuoted. Names
    // with spaces or quotes therefore reach the tool unchanged, and only the fixed shell operators
    // are added unquoted.
    const auto append = [&command](const std::string& separator, const std::string& word) {
        command += separator;
        command += shellQuoted(word);
    };
    // The shell changes into the directory first, so that relative names in the arguments and in
    // the input redirection resolve inside it.
    append("", dir.path().string());
    append(" && ", BRINDEL_CONVERT_BINARY);
    for (const std::string& argument : arguments) {
        append(" ", argument);
    }
    // With no input file, standard input comes from /dev/null. A run that reads standard input
    // then sees end of file at once, instead of waiting on the test's own input.
    if (input.empty()) {
        command += " < /dev/null";
    } else {
        append(" < ", input);
    }
    append(" > ", out.string());
    append(" 2> ", err.string());
    const int status = std::system(command.c_str());
    // std::system returns a wait status, and WEXITSTATUS is valid only when WIFEXITED holds. A run
    // ended by a signal is therefore reported as -1 rather than as a misleading code.
    Result result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(out), {}};
    const Bytes errBytes = readBytes(err);
    result.err.assign(errBytes.begin(), errBytes.end());
    // The captures are removed after reading, so nothing is left beside the temporary directory
    // when the test ends.
    fs::remove(out);
    fs::remove(err);
    return result;
}

// What the engine's Converter writes for `source` into a target named `targetName`, run
// directly, as the window program runs it.
Bytes convertWithEngine(const TempDir& dir, const std::string& code, const std::string& source,
                        const std::string& targetName, brindel::engine::DbaseChoices choices = {})
{
    brindel::test::RecordingHost host;
    auto converter = std::make_unique<brindel::engine::Converter>(host);
    converter->setDbaseChoices(choices);
    // The code string, for example "LW", is turned into the engine's conversion number before the
    // file pair is opened.
    converter->setConversionNumber(brindel::engine::SelectConversionFromCommandLine(code));
    const std::string target = dir.file(targetName);
    // EXPECT is used rather than ASSERT, because gtest's ASSERT cannot be used in a function that
    // returns a value. A failed open still runs on and yields bytes that will not match.
    EXPECT_EQ(converter->OpenFilePair(dir.file(source), target), brindel::engine::PairOpening::Opened);
    converter->RunConversion();
    converter->CloseFilePair();
    // The target is read back only after CloseFilePair.
    Bytes bytes = readBytes(target);
    // The reference file is removed, so a later call with the same target name starts from
    // nothing.
    fs::remove(target);
    return bytes;
}

// Text with every byte value and the 40 letters in UTF-8, over several blocks, so that block
// ends cut sequences at different places.
Bytes mixedInput()
{
    const std::string letters = "áéěíóúůýžščřďťň ÁÉĚÍÓÚŮÝŽŠČŘĎŤŇ ľôŕäĺ ĽÔŔÄĹ\r\n";
    Bytes bytes;
    // The rounds vary the text in two ways. round % 3 drops 0, 1 or 2 bytes from the end of the
    // letters: nothing, the LF, or the whole CR LF. This shifts every following byte against any
    // block boundary.
    for (int round = 0; bytes.size() < 100000; ++round) {
        bytes.insert(bytes.end(), letters.begin(), letters.end() - round % 3);
        // The step 1 + round % 5 runs from 1 to 5. Round 0 appends all 256 byte values, round 1
        // appends 128 of them, round 2 appends 86, and round 4 appends 52.
        for (int b = 0; b < 256; b += 1 + round % 5) {
            bytes.push_back(static_cast<unsigned char>(b));
        }
    }
    return bytes;
}

// The tests expect an L-to-W conversion of this string to give exactly kPangram1250. The literal
// is split after \xA0 and \xA2 because a hex escape would otherwise swallow the following b or d
// as hex digits.
const std::string kPangram852 =
    "P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5 \xA3p\xD8l \xD4\xA0"
    "belsk\x82 \xA2"
    "dy\n";
// This literal is split in the same way, after \xE1 and \xF3, so that b and d stay letters.
const std::string kPangram1250 =
    "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
    "belsk\xE9 \xF3"
    "dy\n";

// Turns text into the same byte vector type that readBytes returns, so the two compare directly.
Bytes bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

// For each of seven codes, the tool run in both of its modes must give exactly the bytes of the
// engine run directly on the same input: reading standard input into standard output, and reading
// a named file into an -o target.
TEST(Binary, pipeAndOutputFileEqualTheEngineRunDirectly)
{
    TempDir dir;
    writeBytes(dir.file("input"), mixedInput());
    for (const std::string code : {"LW", "KU", "UW", "UI", "WUS", "K8M", "MU"}) {
        const Bytes expected = convertWithEngine(dir, code, "input", "reference");

        const Result piped = runTool(dir, {"-c", code}, "input");
        EXPECT_EQ(piped.status, 0) << code << piped.err;
        // EXPECT_TRUE on == is used rather than EXPECT_EQ, so that a mismatch does not print both
        // vectors of about 100000 bytes.
        EXPECT_TRUE(piped.out == expected) << code;

        const Result output = runTool(dir, {"-c", code, "-o", "out.txt", "input"});
        EXPECT_EQ(output.status, 0) << code << output.err;
        // With -o given, nothing at all may go to standard output.
        EXPECT_TRUE(output.out.empty());
        EXPECT_TRUE(readBytes(dir.file("out.txt")) == expected) << code;
    }
}

// The target starts out much longer than the result. Any x left over after the converted text
// would show that the old content was not replaced whole.
TEST(Binary, outputFileIsReplacedWhole)
{
    TempDir dir;
    writeText(dir.file("in.txt"), kPangram852);
    writeText(dir.file("out.txt"), std::string(100000, 'x'));
    // -f and -t name the source and the target separately, here by a code-page name (ibm852) and
    // by a letter (W), instead of a single -c code.
    const Result result = runTool(dir, {"-f", "ibm852", "-t", "W", "-o", "out.txt", "in.txt"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes(dir.file("out.txt")), bytesOf(kPangram1250));
}

TEST(Binary, inPlaceKeepsBackupsAndNeverReplacesOne)
{
    TempDir dir;
    const fs::path data = dir.path() / "data";
    // The tree mixes files to convert with things that must be left alone. These are a
    // sub-directory (inner.txt stays as it is), a file that is already a backup, a file whose
    // backup name is taken, a FIFO and a symlink.
    fs::create_directories(data / "sub");
    writeText(data / "notes.txt", kPangram852);
    writeText(data / "README", kPangram852);
    writeText(data / "old.bak", kPangram852);   // a backup: not converted
    writeText(data / "taken.txt", kPangram852); // its backup name exists already
    writeText(data / "taken.bak", "keep me");
    writeText(data / "sub" / "inner.txt", kPangram852);
    // The FIFO must still be a FIFO after the run.
    ASSERT_EQ(::mkfifo((data / "pipe").c_str(), 0600), 0);
    // The symlink points at notes.txt. It must stay a symlink and get no link.bak, so notes.txt is
    // converted only through its own name.
    fs::create_symlink("notes.txt", data / "link.txt");
    writeText(dir.file("single.txt"), kPangram852);

    // Two files fail: taken.txt, whose backup name exists, and missing.txt, which does not exist.
    // The run still converts the rest and ends with status 1.
    const Result result =
        runTool(dir, {"-c", "LW", "--in-place", "data", "single.txt", "missing.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("brindel-convert: error: \"data/taken.bak\" exists already; "
                              "\"data/taken.txt\" left unchanged"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("\"missing.txt\""), std::string::npos) << result.err;

    for (const fs::path& converted :
         {data / "notes.txt", data / "README", dir.path() / "single.txt"}) {
        EXPECT_EQ(readBytes(converted), bytesOf(kPangram1250)) << converted;
    }
    for (const fs::path& backup :
         {data / "notes.bak", data / "README.bak", dir.path() / "single.bak"}) {
        EXPECT_EQ(readBytes(backup), bytesOf(kPangram852)) << backup;
    }
    for (const fs::path& unchanged :
         {data / "old.bak", data / "taken.txt", data / "sub" / "inner.txt"}) {
        EXPECT_EQ(readBytes(unchanged), bytesOf(kPangram852)) << unchanged;
    }
    // The existing backup keeps its own content: a run writes no backup over it.
    EXPECT_EQ(readBytes(data / "taken.bak"), bytesOf("keep me"));
    EXPECT_FALSE(fs::exists(data / "old.bak.bak"));
    EXPECT_FALSE(fs::exists(data / "link.bak"));
    EXPECT_FALSE(fs::exists(data / "sub.bak"));
    EXPECT_TRUE(fs::is_symlink(data / "link.txt"));
    EXPECT_TRUE(fs::is_fifo(data / "pipe"));

    // A second run converts nothing twice: every backup name is taken now.
    const Result again = runTool(dir, {"-c", "LW", "--in-place", "data"});
    // Status 1 again, because every converted file now has its backup name in use. notes.txt keeps
    // the result of its first conversion and is not converted a second time.
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(readBytes(data / "notes.txt"), bytesOf(kPangram1250));
    EXPECT_EQ(readBytes(data / "notes.bak"), bytesOf(kPangram852));
}

TEST(Binary, inPlaceFailureKeepsTheOriginalInTheBackup)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into read-only directories";
    }
    TempDir dir;
    writeText(dir.file("notes.txt"), kPangram852);
    // The directory refuses the rename: the file stays as it was.
    fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::remove);
    const Result result = runTool(dir, {"-c", "LW", "--in-place", "notes.txt"});
    // Write permission is restored straight after the run, so the temporary directory can be
    // removed at the end of the test whatever the checks find.
    fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("left unchanged"), std::string::npos) << result.err;
    // The original bytes are still under the original name.
    EXPECT_EQ(readBytes(dir.file("notes.txt")), bytesOf(kPangram852));
}

TEST(Binary, autoDetectsEachFileAndDetectListsThem)
{
    TempDir dir;
    writeText(dir.file("852.txt"), kPangram852);
    writeText(dir.file("utf8.txt"), "Příliš žluťoučký kůň úpěl ďábelské ódy\n");
    writeText(dir.file("plain.txt"), "plain\n");

    const Result converted =
        runTool(dir, {"-f", "auto", "-t", "cp1250", "-o", "out.txt", "852.txt"});
    EXPECT_EQ(converted.status, 0) << converted.err;
    // With -o, the one line on standard error is the detection report naming the file and the code
    // page it chose.
    EXPECT_EQ(converted.err, "brindel-convert: 852.txt: detected L (code page 852)\n");
    EXPECT_EQ(readBytes(dir.file("out.txt")), bytesOf(kPangram1250));

    // -v adds the detector's scores for each reading to standard error. The line is matched
    // exactly as the tool writes it.
    const Result verbose = runTool(dir, {"-f", "auto", "-t", "W", "-v", "utf8.txt"});
    EXPECT_EQ(verbose.status, 0);
    EXPECT_EQ(verbose.out, bytesOf(kPangram1250));
    EXPECT_NE(verbose.err.find("utf8.txt: Autodetekce: kameník-2 latin 852-0 win 1250-1 "
                               "iso 8859_2-1 KOI8-0 mac-3 utf8-16\n"),
              std::string::npos)
        << verbose.err;

    // Four bytes including NUL and 0xFF. Detection reports them as binary or unknown, the run
    // fails with status 1, and the -o target is never created.
    writeText(dir.file("binary.dat"), std::string("\x00\x01\x02\xFF", 4));
    const Result unknown = runTool(dir, {"-f", "auto", "-t", "W", "-o", "none.txt", "binary.dat"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("binary.dat: binary or unknown"), std::string::npos) << unknown.err;
    EXPECT_FALSE(fs::exists(dir.file("none.txt")));

    const Result detect = runTool(dir, {"--detect", "852.txt", "utf8.txt", "plain.txt"});
    EXPECT_EQ(detect.status, 0) << detect.err;
    const std::string text(detect.out.begin(), detect.out.end());
    // The first two columns are those of earlier versions; -v appends the marker counts.
    for (const char* start : {"852.txt\tL\tcp852\t", "utf8.txt\tU\tutf-8\t",
                              "plain.txt\t-\tascii\t-\t-\t-\n"}) {
        EXPECT_NE(text.find(start), std::string::npos) << start << " in " << text;
    }
    const Result counts = runTool(dir, {"--detect", "-v", "852.txt"});
    const std::string countsText(counts.out.begin(), counts.out.end());
    // With -v, the line for each file ends with one marker count per code page, tab-separated from
    // the earlier columns.
    EXPECT_NE(countsText.find("\tK=1 L=3 W=0 I=0 K8=1 M=0 U=1\n"), std::string::npos) << countsText;
}

// A dBase table: a header of 65 bytes (length at offset 8) with the index flag (28) set and
// the language driver (29) 0x65, then records holding 852 letters.
Bytes dbaseTable()
{
    // The buffer is filled with spaces, so only the bytes set below differ. The records start at
    // offset 65, the header length stored little-endian in bytes 8 and 9 as 65 and 0.
    Bytes table(65 + kPangram852.size(), 0x20);
    std::copy(kPangram852.begin(), kPangram852.end(), table.begin() + 65);
    table[0] = 0x03;
    table[8] = 65;
    table[9] = 0;
    table[28] = 0x01;
    table[29] = 0x65;
    table[40] = 0xA0; // an 852 letter inside the header: copied, never converted
    return table;
}

// For each target name ending in dbf, in any letter case, the header must come through as it was
// apart from bytes 28 and 29. Only the records after byte 65 are converted.
TEST(Binary, dbaseTargetsKeepTheirHeaderWithTheChosenMarks)
{
    struct Case
    {
        std::vector<std::string> options;
        std::string target;
        unsigned char indexFlag;
        unsigned char languageDriver;
    };
    TempDir dir;
    writeBytes(dir.file("table.old"), dbaseTable());
    // With no option, both marks are kept. --dbf-mark W, l or K writes 0x57, 0x1F or 0x20 into
    // byte 29, and the lower-case l is accepted as well. --clear-index writes 0 into byte 28.
    for (const Case& c :
         {Case{{}, "out.dbf", 0x01, 0x65}, Case{{"--dbf-mark", "W"}, "out.DBF", 0x01, 0x57},
          Case{{"--dbf-mark", "l", "--clear-index"}, "out.Dbf", 0x00, 0x1F},
          Case{{"--dbf-mark", "K"}, "out.dbf", 0x01, 0x20},
          Case{{"--clear-index"}, "out.dbf", 0x00, 0x65}}) {
        std::vector<std::string> arguments{"-c", "LW", "-o", c.target, "table.old"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Result result = runTool(dir, arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        const Bytes converted = readBytes(dir.file(c.target));
        fs::remove(dir.file(c.target));
        // ASSERT on the size first, so the indexing below never runs past the end of a short file.
        ASSERT_EQ(converted.size(), dbaseTable().size());
        EXPECT_EQ(converted[28], c.indexFlag) << c.target;
        EXPECT_EQ(converted[29], c.languageDriver) << c.target;
        EXPECT_EQ(converted[40], 0xA0);
        EXPECT_EQ(Bytes(converted.begin() + 65, converted.end()), bytesOf(kPangram1250));
        // The same as the engine writes for the same choices.
        brindel::engine::DbaseChoices choices;
        // The engine's choices are rebuilt from the expected bytes. A zero index flag means
        // clearIndex, each driver byte maps back to its DbaseMark, and 0x65 means Keep.
        choices.clearIndex = c.indexFlag == 0;
        choices.mark = c.languageDriver == 0x57   ? brindel::engine::DbaseMark::Windows1250
                       : c.languageDriver == 0x1F ? brindel::engine::DbaseMark::Latin2
                       : c.languageDriver == 0x20 ? brindel::engine::DbaseMark::Kamenicky
                                                  : brindel::engine::DbaseMark::Keep;
        // The engine's target is named .dbf too, so both sides write the same kind of target.
        EXPECT_EQ(converted, convertWithEngine(dir, "LW", "table.old", "ref.dbf", choices));
    }
    // Any other target name converts the whole file, header included.
    const Result text = runTool(dir, {"-c", "LW", "--dbf-mark", "W", "-o", "out.txt", "table.old"});
    EXPECT_EQ(text.status, 0);
    const Bytes whole = readBytes(dir.file("out.txt"));
    EXPECT_EQ(whole[29], 0x65);
    EXPECT_EQ(whole[40], 0xE1);
}

TEST(Binary, runsThatCannotSucceedCreateNothing)
{
    TempDir dir;
    writeText(dir.file("in.txt"), kPangram852);
    struct Case
    {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // Usage faults (an unknown code, an impossible pair, an unknown page, a target that is the
    // source) exit 2. Files that cannot be opened exit 1, including in.txt/, whose trailing slash
    // asks for a directory. In each case in.txt stays as it was, and no target or backup appears.
    for (const Case& c :
         {Case{{"-c", "LX", "-o", "out.txt", "in.txt"}, 2, "unknown conversion code \"LX\""},
          Case{{"-f", "L", "-t", "K8", "-o", "out.txt", "in.txt"},
               2,
               "no conversion from L (code page 852) into K8 (KOI8-CS); L converts into W, I, "
               "K, M, US, U"},
          Case{{"-f", "L", "-t", "nonsense", "--in-place", "in.txt"}, 2, "unknown code page"},
          Case{{"-c", "LW", "-o", "out.txt", "missing.txt"},
               1,
               "cannot open \"missing.txt\": No such file or directory"},
          Case{{"-c", "LW", "-o", "out.txt", "in.txt/"}, 1, "\"in.txt/\""},
          Case{{"-c", "LW", "-o", "./in.txt", "in.txt"}, 2, "are the same file"},
          Case{{"-c", "LW", "-o", "in.txt", "in.txt"}, 2, "are the same file"},
          Case{{"-c", "LW", "-o", "hard.txt", "in.txt"}, 2, "are the same file"},
          Case{{"-c", "LW", "-o", "soft.txt", "in.txt"}, 2, "are the same file"}}) {
        // The links are made once, before the first run. Both hard.txt and soft.txt reach in.txt,
        // so the last two cases must be recognised as the same file by what they point to rather
        // than by name.
        if (!fs::exists(dir.file("hard.txt"))) {
            fs::create_hard_link(dir.file("in.txt"), dir.file("hard.txt"));
            fs::create_symlink("in.txt", dir.file("soft.txt"));
        }
        const Result result = runTool(dir, c.arguments);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_NE(result.err.find("brindel-convert: error: "), std::string::npos);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(dir.file("out.txt"))) << c.message;
        EXPECT_FALSE(fs::exists(dir.file("in.bak")));
        EXPECT_EQ(readBytes(dir.file("in.txt")), bytesOf(kPangram852)) << c.message;
    }
}

#ifdef BRINDEL_APP_BINARY
// The window program converting with three arguments and the command-line tool give the same
// bytes: one engine, one set of tables, one set of mended behaviours. A ".dbf" target included,
// where the window program keeps the header's marks as they are.
TEST(Binary, outputEqualsTheWindowProgramsThreeArgumentMode)
{
    TempDir dir;
    writeBytes(dir.file("input"), mixedInput());
    for (const std::string code : {"LW", "kl", "WUS", "K8I", "MU", "UW", "UI", "KU"}) {
        for (const std::string target : {"window.txt", "window.dbf"}) {
            // QT_QPA_PLATFORM=offscreen lets the Qt program start without a display. timeout 60
            // ends a program that never exits, and it then fails the status check with a non-zero
            // status.
            const std::string command =
                "cd " + shellQuoted(dir.path().string()) +
                " && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + shellQuoted(dir.path().string()) +
                " timeout 60 " + shellQuoted(BRINDEL_APP_BINARY) + " input " + target + " " + code +
                " > app.out 2>&1";
            const int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << code << " " << status;
            // app.out collects both of the program's streams, so any message, a warning included,
            // fails the case.
            EXPECT_TRUE(readBytes(dir.file("app.out")).empty()) << code;

            // The tool's target takes the extension of the window program's target, for example
            // window.dbf gives cli.dbf, so both runs treat the target alike.
            const std::string cliTarget = "cli" + target.substr(target.find('.'));
            const Result cli = runTool(dir, {"-c", code, "-o", cliTarget, "input"});
            EXPECT_EQ(cli.status, 0) << code << cli.err;
            EXPECT_TRUE(readBytes(dir.file(target)) == readBytes(dir.file(cliTarget)))
                << code << " " << target;
            // Both targets are removed, so the next code starts with neither file present.
            fs::remove(dir.file(target));
            fs::remove(dir.file(cliTarget));
        }
    }
}
#endif

} // namespace
