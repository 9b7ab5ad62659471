// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_conversion.h"
#include "engine/block_converter.h"
#include "support/block_model.h"
#include "support/iconv_oracle.h"
#include "support/print_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace brindel::engine;
using brindel::test::iconvConvert;
using brindel::test::modelConversion;
using brindel::test::positionOf;
using Bytes = std::vector<unsigned char>;

Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// The bytes of repertoire position i in a code page.
Bytes letterIn(CodePage page, std::size_t i)
{
    if (page == CodePage::U) {
        const auto sequence = utf8Of(kCzechRepertoire[i]);
        return {sequence[0], sequence[1]};
    }
    return {(*charTable(page))[i]};
}

// Runs a whole input through a converter as one block (plus what finish() still writes).
Bytes convertWhole(BlockConverter& converter, Bytes input)
{
    const auto out = converter.convert(input);
    Bytes result(out.begin(), out.end());
    const auto rest = converter.finish();
    result.insert(result.end(), rest.begin(), rest.end());
    return result;
}

Bytes convertWhole(const Conversion& conversion, Bytes input)
{
    BlockConverter converter(conversion);
    return convertWhole(converter, std::move(input));
}

std::string rowName(const testing::TestParamInfo<Conversion>& info)
{
    return std::string(info.param.code);
}

class EveryConversion : public testing::TestWithParam<Conversion>
{
};

TEST_P(EveryConversion, fortyLetters_becomeTheTargetsLetters)
{
    const Conversion& row = GetParam();
    Bytes input;
    Bytes expected;
    for (std::size_t i = 0; i < kRepertoireSize; ++i) {
        const Bytes from = letterIn(row.source, i);
        const Bytes to = letterIn(row.target, i);
        input.insert(input.end(), from.begin(), from.end());
        expected.insert(expected.end(), to.begin(), to.end());
    }
    EXPECT_EQ(convertWhole(row, input), expected);
}

// All 256 byte values in one block: a letter of the source becomes the target's letter, every
// other byte (all below 0x80 among them) stays. For a UTF-8 source no two adjacent byte values
// form a letter, so every byte stays.
TEST_P(EveryConversion, all256ByteValues_onlyLettersChange)
{
    const Conversion& row = GetParam();
    Bytes input(256);
    Bytes expected;
    for (std::size_t b = 0; b < 256; ++b) {
        input[b] = static_cast<unsigned char>(b);
        const auto position =
            row.source == CodePage::U ? std::nullopt : positionOf(*charTable(row.source), input[b]);
        if (position) {
            const Bytes to = letterIn(row.target, *position);
            expected.insert(expected.end(), to.begin(), to.end());
        } else {
            expected.push_back(input[b]);
        }
    }
    EXPECT_EQ(convertWhole(row, input), expected);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryConversion, testing::ValuesIn(kCatalogue), rowName);

// Conversions between the published code pages, checked byte by byte against iconv: a byte
// that iconv reads as one of the 40 letters must become iconv's byte for that letter in the
// target; any other byte must pass unchanged.
const char* iconvName(CodePage page)
{
    switch (page) {
    case CodePage::W:
        return "CP1250";
    case CodePage::L:
        return "CP852";
    case CodePage::I:
        return "ISO-8859-2";
    case CodePage::M:
        return "MAC-CENTRALEUROPE";
    case CodePage::U:
        return "UTF-8";
    default:
        return nullptr;
    }
}

bool isRepertoireLetter(const Bytes& utf8)
{
    for (std::size_t i = 0; i < kRepertoireSize; ++i) {
        if (letterIn(CodePage::U, i) == utf8) {
            return true;
        }
    }
    return false;
}

std::vector<Conversion> publishedConversions()
{
    std::vector<Conversion> rows;
    std::copy_if(kCatalogue.begin(), kCatalogue.end(), std::back_inserter(rows),
                 [](const Conversion& row) {
                     return iconvName(row.source) != nullptr && iconvName(row.target) != nullptr;
                 });
    return rows;
}

class PublishedConversion : public testing::TestWithParam<Conversion>
{
};

TEST_P(PublishedConversion, everySourceCharacter_agreesWithIconv)
{
    const Conversion& row = GetParam();
    // The source's characters: 256 single bytes, or every two-byte UTF-8 character.
    std::vector<Bytes> characters;
    if (row.source == CodePage::U) {
        for (char32_t c = 0x80; c < 0x800; ++c) {
            const auto sequence = utf8Of(c);
            characters.push_back({sequence[0], sequence[1]});
        }
    } else {
        for (int b = 0; b < 256; ++b) {
            characters.push_back({static_cast<unsigned char>(b)});
        }
    }
    for (const Bytes& character : characters) {
        const auto asUtf8 = iconvConvert(iconvName(row.source), "UTF-8", character);
        Bytes expected = character;
        if (asUtf8 && isRepertoireLetter(*asUtf8)) {
            const auto inTarget = iconvConvert("UTF-8", iconvName(row.target), *asUtf8);
            ASSERT_TRUE(inTarget.has_value());
            expected = *inTarget;
        }
        // Framed by ASCII, so the fast paths and the byte-wise paths both see it.
        const Bytes frame = bytesOf("text ");
        Bytes input = frame;
        input.insert(input.end(), character.begin(), character.end());
        input.insert(input.end(), frame.begin(), frame.end());
        Bytes framed = frame;
        framed.insert(framed.end(), expected.begin(), expected.end());
        framed.insert(framed.end(), frame.begin(), frame.end());
        EXPECT_EQ(convertWhole(row, input), framed)
            << "character " << testing::PrintToString(character);
    }
}

INSTANTIATE_TEST_SUITE_P(Iconv, PublishedConversion, testing::ValuesIn(publishedConversions()),
                         rowName);

TEST(RoundTrip, singleBytePagesBothWays_giveTheLettersBack)
{
    int pairs = 0;
    for (const Conversion& there : kCatalogue) {
        const int back = conversionNumber(there.target, there.source);
        if (back == 0) {
            continue;
        }
        ++pairs;
        Bytes letters;
        for (std::size_t i = 0; i < kRepertoireSize; ++i) {
            const Bytes letter = letterIn(there.source, i);
            letters.insert(letters.end(), letter.begin(), letter.end());
        }
        EXPECT_EQ(convertWhole(*findConversion(back), convertWhole(there, letters)), letters)
            << there.code;
    }
    EXPECT_EQ(pairs, 2 * 10 + 2 * 2); // W L I K M pairwise, W-U and I-U, each way
}

TEST(RoundTrip, czechAndSlovakProse_survivesUtf8AndBack)
{
    const Bytes prose = bytesOf("Příliš žluťoučký kůň úpěl ďábelské ódy. PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ "
                                "ÚPĚL ĎÁBELSKÉ ÓDY. Ľúbostný ôsmy kŕč, päť, Ĺ, Ľ, Ô, Ŕ, Ä.\n");
    for (const char* code : {"W", "I"}) {
        const int decode = conversionNumberForCode(std::string("U") + code);
        const int encode = conversionNumberForCode(std::string(code) + "U");
        const Bytes single = convertWhole(*findConversion(decode), prose);
        EXPECT_EQ(iconvConvert(iconvName(*findCodePage(code)), "UTF-8", single), prose) << code;
        EXPECT_EQ(convertWhole(*findConversion(encode), single), prose) << code;
    }
}

struct DecodeCase
{
    const char* name;
    Bytes input;
    Bytes expected; // into Windows-1250
};

class DecodeUtf8Case : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeUtf8Case, intoWindows1250)
{
    BlockConverter converter = BlockConverter::decoding(kCharTableW);
    EXPECT_EQ(convertWhole(converter, GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, DecodeUtf8Case,
    testing::Values(DecodeCase{"slovakLetters",
                               {0xC4, 0xBE, 0xC3, 0xB4, 0xC5, 0x95, 0xC3, 0xA4, 0xC4, 0xBA,
                                0xC4, 0xBD, 0xC3, 0x94, 0xC5, 0x94, 0xC3, 0x84, 0xC4, 0xB9},
                               {0xBE, 0xF4, 0xE0, 0xE4, 0xE5, 0xBC, 0xD4, 0xC0, 0xC4, 0xC5}},
                    DecodeCase{"sharedContinuationBytes",
                               {0xC3, 0xA1, 0xC5, 0xA1, 0xC4, 0x8D, 0xC3, 0x8D, 0xC3, 0xBD, 0xC5,
                                0xBD, 0xC4, 0x9A, 0xC3, 0x9A},
                               {0xE1, 0x9A, 0xE8, 0xCD, 0xFD, 0x8E, 0xCC, 0xDA}},
                    DecodeCase{"loneLeadBeforeAscii", {0xC5, 'a'}, {0xC5, 'a'}},
                    DecodeCase{"loneLeadAtTheEnd", {'a', 0xC5}, {'a', 0xC5}},
                    DecodeCase{"leadBeforeALetter", {0xC5, 0xC5, 0xA1}, {0xC5, 0x9A}},
                    DecodeCase{"onlyLeadBytes", {0xC3, 0xC4, 0xC5}, {0xC3, 0xC4, 0xC5}},
                    DecodeCase{"otherLetterOfLeadC3", {0xC3, 0xBC}, {0xC3, 0xBC}},
                    DecodeCase{"noBreakSpace", {0xC2, 0xA0}, {0xC2, 0xA0}},
                    DecodeCase{"dash", {0xE2, 0x80, 0x93}, {0xE2, 0x80, 0x93}},
                    DecodeCase{"euroAndByteOrderMark",
                               {0xE2, 0x82, 0xAC, 0xEF, 0xBB, 0xBF},
                               {0xE2, 0x82, 0xAC, 0xEF, 0xBB, 0xBF}},
                    DecodeCase{"strayContinuation", {'x', 0xA1, 0x9A}, {'x', 0xA1, 0x9A}},
                    DecodeCase{"windows1250TextAlready", {0x9A, 0xE1}, {0x9A, 0xE1}},
                    DecodeCase{"empty", {}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Utf8, encodeSlovakLettersAndOtherBytes)
{
    BlockConverter converter = BlockConverter::encoding(kCharTableW);
    // ľ, the quotation mark „ (no letter), Ĺ, and a W byte that is a UTF-8 lead byte (Ă).
    EXPECT_EQ(convertWhole(converter, {0xBE, 0x84, 0xC5, 0xC3}),
              (Bytes{0xC4, 0xBE, 0x84, 0xC4, 0xB9, 0xC3}));
}

TEST(Utf8, fullBlockOfLetters_encodesToTwiceItsSize)
{
    Bytes block(kBlockSize, kCharTableW[9]); // š
    BlockConverter converter = BlockConverter::encoding(kCharTableW);
    const auto out = converter.convert(block);
    ASSERT_EQ(out.size(), 2 * kBlockSize);
    for (std::size_t i = 0; i < out.size(); i += 2) {
        ASSERT_EQ(out[i], 0xC5);
        ASSERT_EQ(out[i + 1], 0xA1);
    }
}

// Czech text with every letter, mixed with ASCII runs of varying length, UTF-8 lead bytes that
// start no letter, and stray continuation bytes.
Bytes mixedUtf8(std::mt19937& random, std::size_t length)
{
    Bytes text;
    while (text.size() < length) {
        switch (random() % 6) {
        case 0:
        case 1:
            text.insert(text.end(), random() % 12, static_cast<unsigned char>('a' + random() % 26));
            break;
        case 2:
        case 3: {
            const Bytes letter = letterIn(CodePage::U, random() % kRepertoireSize);
            text.insert(text.end(), letter.begin(), letter.end());
            break;
        }
        case 4:
            text.push_back(static_cast<unsigned char>(0xC3 + random() % 3));
            break;
        default:
            text.push_back(static_cast<unsigned char>(0x80 + random() % 0x80));
            break;
        }
    }
    text.resize(length);
    return text;
}

// The same for the decoder on its own: a letter cut by a block end comes out whole.
TEST(Utf8, letterCutByABlockEnd_decodesWhole)
{
    for (std::size_t i = 0; i < kRepertoireSize; ++i) {
        const Bytes letter = letterIn(CodePage::U, i);
        Utf8Decoder decoder(kCharTableW);
        Bytes out(4);
        const Bytes first{'a', letter[0]};
        const Bytes second{letter[1], 'b'};
        std::size_t count = decoder.decode(first, out);
        ASSERT_EQ(count, 1u);
        count += decoder.decode(second, std::span(out).subspan(count));
        count += decoder.finish(std::span(out).subspan(count));
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count)),
                  (Bytes{'a', kCharTableW[i], 'b'}))
            << "position " << i + 1;
    }
}

// Every vector path the processor has, against the byte-by-byte model. A path the processor
// lacks is skipped with a message.
class EveryLevel : public testing::TestWithParam<SimdLevel>
{
protected:
    void SetUp() override
    {
        if (!cpuSupports(GetParam())) {
            GTEST_SKIP() << "this processor cannot run the " << simdLevelName(GetParam())
                         << " path";
        }
    }

    Bytes convertAtLevel(const Conversion& row, const Bytes& input) const
    {
        BlockConverter converter(row, GetParam());
        return convertWhole(converter, input);
    }
};

// All 256 byte values, forwards and backwards, behind every prefix length up to 64: each value
// meets every position of a 16-, 32- and 64-byte chunk and the scalar tail. For the UTF-8
// sources every lead byte meets every byte after it further down.
TEST_P(EveryLevel, everyConversion_allByteValuesAtEveryAlignment_matchModel)
{
    Bytes values(256);
    for (std::size_t b = 0; b < 256; ++b) {
        values[b] = static_cast<unsigned char>(b);
    }
    for (const Conversion& row : kCatalogue) {
        for (std::size_t prefix = 0; prefix <= 64; ++prefix) {
            Bytes input(prefix, 'a');
            input.insert(input.end(), values.begin(), values.end());
            input.insert(input.end(), values.rbegin(), values.rend());
            ASSERT_EQ(convertAtLevel(row, input), modelConversion(row, input))
                << row.code << " behind " << prefix << " bytes";
        }
    }
}

// Every pair of byte values side by side, starting at even and at odd positions: every lead
// byte before every possible next byte, at every position of a chunk, its last included.
TEST_P(EveryLevel, utf8Decoding_everyPairOfBytes_matchesModel)
{
    for (const char* code : {"UW", "UI"}) {
        const Conversion& row = *findConversion(conversionNumberForCode(code));
        for (std::size_t shift = 0; shift < 2; ++shift) {
            Bytes input(shift, 'x');
            for (std::size_t pair = 0; pair < 256 * 256; ++pair) {
                input.push_back(static_cast<unsigned char>(pair >> 8));
                input.push_back(static_cast<unsigned char>(pair & 0xFF));
            }
            ASSERT_EQ(convertAtLevel(row, input), modelConversion(row, input))
                << code << " shifted by " << shift;
        }
    }
}

// Random text of every length up to 200 (letters at every alignment, chunks cut anywhere).
TEST_P(EveryLevel, randomTextOfEveryLength_matchesModel)
{
    std::mt19937 random(31440);
    const Conversion& lw = *findConversion(conversionNumberForCode("LW"));
    const Conversion& ku = *findConversion(conversionNumberForCode("KU"));
    const Conversion& uw = *findConversion(conversionNumberForCode("UW"));
    for (std::size_t length = 0; length <= 200; ++length) {
        for (int round = 0; round < 10; ++round) {
            Bytes text(length);
            for (auto& b : text) {
                b = random() % 3 == 0 ? static_cast<unsigned char>(0x80 + random() % 0x80)
                                      : static_cast<unsigned char>('a' + random() % 26);
            }
            ASSERT_EQ(convertAtLevel(lw, text), modelConversion(lw, text)) << length;
            ASSERT_EQ(convertAtLevel(ku, text), modelConversion(ku, text)) << length;
            const Bytes utf8 = mixedUtf8(random, length);
            ASSERT_EQ(convertAtLevel(uw, utf8), modelConversion(uw, utf8)) << length;
        }
    }
}

// Decoding in pieces, cut anywhere (a lead byte at the end of a piece included, an empty piece
// between), gives exactly what decoding the whole gives.
TEST_P(EveryLevel, utf8DecodingCutAnywhere_equalsDecodingTheWhole)
{
    std::mt19937 random(2026);
    for (int round = 0; round < 40; ++round) {
        const Bytes text = mixedUtf8(random, 1 + random() % 160);
        BlockConverter whole = BlockConverter::decoding(kCharTableI, GetParam());
        const Bytes expected = convertWhole(whole, text);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            BlockConverter pieces = BlockConverter::decoding(kCharTableI, GetParam());
            Bytes first(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(cut));
            Bytes second(text.begin() + static_cast<std::ptrdiff_t>(cut), text.end());
            Bytes empty;
            Bytes result;
            for (Bytes* piece : {&first, &empty, &second}) {
                const auto out = pieces.convert(*piece);
                result.insert(result.end(), out.begin(), out.end());
            }
            const auto rest = pieces.finish();
            result.insert(result.end(), rest.begin(), rest.end());
            ASSERT_EQ(result, expected) << "cut at " << cut;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Simd, EveryLevel, testing::ValuesIn(kSimdLevels),
                         [](const auto& row) { return std::string(simdLevelName(row.param)); });

// The batch loop over text whose UTF-8 letters are cut by every block end, two and a half
// batches long, and exactly two batches long with a lone lead byte at its end (held back and
// written after the last batch): the output is the model's, and the counts reported per block
// add up to it.
TEST(BatchLoop, severalBatches_giveTheModelsOutput)
{
    const Bytes letter = letterIn(CodePage::U, 9); // š: C5 A1
    for (const bool endsOnABatch : {false, true}) {
        std::mt19937 random(8);
        Bytes text = mixedUtf8(random, kBatchBlocks * kBlockSize * (endsOnABatch ? 4 : 5) / 2);
        for (std::size_t end = kBlockSize; end < text.size(); end += kBlockSize) {
            text[end - 1] = letter[0];
            text[end] = letter[1];
        }
        if (endsOnABatch) {
            text.back() = letter[0];
        }
        for (const char* code : {"UW", "WU", "LW"}) {
            SCOPED_TRACE(std::string(code) + (endsOnABatch ? " ending on a batch" : ""));
            const Conversion& row = *findConversion(conversionNumberForCode(code));
            BlockConverter converter(row);
            Bytes batch(kBatchBlocks * kBlockSize);
            ByteBuffer output;
            Bytes result;
            std::size_t at = 0;
            std::size_t counted = 0;
            std::size_t blocks = 0;
            convertBatches(
                converter, batch, output,
                [&](std::span<unsigned char> buffer) {
                    const std::size_t count = std::min(buffer.size(), text.size() - at);
                    std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(at), count,
                                buffer.begin());
                    at += count;
                    return count;
                },
                [&](std::span<const unsigned char> bytes) {
                    // A UTF-8 routine's writes but the last start and end on a page of the
                    // target; remapping writes each batch as it was read.
                    EXPECT_EQ(result.size() % (converter.convertsInPlace()
                                                   ? kBatchBlocks * kBlockSize
                                                   : kWritePage),
                              0U);
                    result.insert(result.end(), bytes.begin(), bytes.end());
                },
                [&](std::size_t written) {
                    counted += written;
                    ++blocks;
                });
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(output.span().data()) % kWritePage, 0U);
            EXPECT_EQ(result, modelConversion(row, text));
            EXPECT_EQ(counted, result.size());
            // The held-back lead byte is a step of its own.
            const bool heldLead = endsOnABatch && row.routine == Routine::DecodeUtf8;
            EXPECT_EQ(blocks, (text.size() + kBlockSize - 1) / kBlockSize + (heldLead ? 1 : 0));
        }
    }
}

TEST(BlockRoutines, remapTable_lowerPositionWins)
{
    // A from-table holding one byte at two positions: the first position's target counts, and
    // bytes below 0x80 are never looked up.
    CharTable from = kCharTableW;
    from[20] = from[3]; // Ú's slot holds í's byte
    from[0] = 'a';
    const ByteMap map = makeRemapTable(from, kCharTableL);
    EXPECT_EQ(map[kCharTableW[3]], kCharTableL[3]);
    EXPECT_EQ(map['a'], 'a');
}

} // namespace
