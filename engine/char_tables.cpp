// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/char_tables.h"

namespace brindel::engine {

namespace {

// A code-page table holds only bytes from 0x80 up, none of them twice: otherwise a lookup
// could rewrite plain ASCII or give one byte two letters.
constexpr bool isCodePageTable(const CharTable& table)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i] < 0x80) {
            return false;
        }
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            if (table[i] == table[j]) {
                return false;
            }
        }
    }
    return true;
}

constexpr bool isSevenBit(const CharTable& table)
{
    for (unsigned char b : table) {
        if (b >= 0x80 || b == 0) {
            return false;
        }
    }
    return true;
}

// KOI8-CS as written here: each upper-case letter is its lower-case letter plus 0x20
// (positions 16-30 against 1-15, 36-40 against 31-35).
constexpr bool koi8CaseRuleHolds()
{
    for (std::size_t i = 0; i < 15; ++i) {
        if (kCharTableK8[i + 15] != kCharTableK8[i] + 0x20) {
            return false;
        }
    }
    for (std::size_t i = 30; i < 35; ++i) {
        if (kCharTableK8[i + 5] != kCharTableK8[i] + 0x20) {
            return false;
        }
    }
    return true;
}

constexpr bool utf8TablesMatchRepertoire()
{
    for (std::size_t i = 0; i < kCzechLetterCount; ++i) {
        const auto sequence = utf8Of(kCzechRepertoire[i]);
        if (kUtf8Sequences[i] != sequence || kUtf8SecondBytes[i] != sequence[1]) {
            return false;
        }
    }
    for (std::size_t i = kCzechLetterCount; i < kRepertoireSize; ++i) {
        // Placeholders 0x01-0x0A: below 0x80, so they never match a continuation byte.
        if (kUtf8SecondBytes[i] != i - kCzechLetterCount + 1) {
            return false;
        }
    }
    return true;
}

// Every letter of the repertoire is a two-byte UTF-8 character with lead byte C3, C4 or C5;
// the decoder relies on it.
constexpr bool repertoireIsTwoByteUtf8()
{
    for (char32_t codePoint : kCzechRepertoire) {
        const auto sequence = utf8Of(codePoint);
        if (codePoint < 0x80 || codePoint >= 0x800 || sequence[0] < 0xC3 || sequence[0] > 0xC5) {
            return false;
        }
    }
    return true;
}

static_assert(isCodePageTable(kCharTableW));
static_assert(isCodePageTable(kCharTableL));
static_assert(isCodePageTable(kCharTableI));
static_assert(isCodePageTable(kCharTableK));
static_assert(isCodePageTable(kCharTableK8));
static_assert(isCodePageTable(kCharTableM));
static_assert(isSevenBit(kCharTableUS));
static_assert(koi8CaseRuleHolds());
static_assert(utf8TablesMatchRepertoire());
static_assert(repertoireIsTwoByteUtf8());

} // namespace

const CharTable* charTable(CodePage page) noexcept
{
    switch (page) {
    case CodePage::W:
        return &kCharTableW;
    case CodePage::L:
        return &kCharTableL;
    case CodePage::I:
        return &kCharTableI;
    case CodePage::K:
        return &kCharTableK;
    case CodePage::K8:
        return &kCharTableK8;
    case CodePage::M:
        return &kCharTableM;
    case CodePage::US:
        return &kCharTableUS;
    case CodePage::U:
        break;
    }
    return nullptr;
}

} // namespace brindel::engine
