// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The x86 vector paths of the block routines. Each function carries its own target attribute,
// so the rest of the program stays runnable on any x86-64 processor; block_converter.cpp calls
// a path only when the processor has it.
#include "engine/block_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace brindel::engine::kernels {

#if defined(__x86_64__) || defined(__i386__)

#define BRINDEL_TARGET_AVX512 \
    __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2,popcnt")))

namespace {

constexpr unsigned char kFirstLead = 0xC3;
constexpr unsigned char kLastLead = 0xC5;

// The decoded byte of a lead byte (C3-C5) and the byte after it; 0 when the two are no letter.
inline unsigned char letterOf(const LetterPairs& pairs, unsigned char lead,
                              unsigned char next) noexcept
{
    const unsigned offset = static_cast<unsigned>(next) - 0x80u;
    return offset < 0x40u ? pairs[lead - kFirstLead][offset] : 0;
}

// Interleaving indices for the encoder: output pair k takes the lead byte of input byte k (from
// the first operand, indices 0-63) and its continuation byte (from the second, 64-127). The
// first table covers input bytes 0-31, the second 32-63.
constexpr std::array<unsigned char, 64> interleave(unsigned char first)
{
    std::array<unsigned char, 64> indices{};
    for (unsigned k = 0; k < 32; ++k) {
        indices[2 * k] = static_cast<unsigned char>(first + k);
        indices[2 * k + 1] = static_cast<unsigned char>(64 + first + k);
    }
    return indices;
}
alignas(64) constexpr std::array<unsigned char, 64> kInterleaveFirst = interleave(0);
alignas(64) constexpr std::array<unsigned char, 64> kInterleaveSecond = interleave(32);
constexpr unsigned long long kEvenBytes = 0x5555555555555555ULL;
constexpr unsigned long long kOddBytes = ~kEvenBytes;
constexpr unsigned long long kLowHalf = 0xFFFFFFFFULL;

} // namespace

// Sixteen bytes at a time with no branch per byte: the map's upper half is eight 16-entry
// tables, one per high nibble 8-F, each looked up by the low nibble with one shuffle; a byte
// below 0x80 matches none and keeps its value.
__attribute__((target("ssse3"))) std::size_t remapSsse3(unsigned char* p, std::size_t n,
                                                         const ByteTable& map) noexcept
{
    constexpr std::size_t kTables = 8;
    __m128i tables[kTables];
    for (std::size_t h = 0; h < kTables; ++h) {
        tables[h] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map.data() + 0x80 + 16 * h));
    }
    const __m128i lowNibble = _mm_set1_epi8(0x0F);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(chunk) == 0) {
            continue;
        }
        const __m128i low = _mm_and_si128(chunk, lowNibble);
        const __m128i high = _mm_and_si128(_mm_srli_epi16(chunk, 4), lowNibble);
        __m128i result = chunk;
        for (std::size_t h = 0; h < kTables; ++h) {
            const __m128i select =
                _mm_cmpeq_epi8(high, _mm_set1_epi8(static_cast<char>(8 + h)));
            const __m128i mapped = _mm_shuffle_epi8(tables[h], low);
            result = _mm_or_si128(_mm_andnot_si128(select, result), _mm_and_si128(select, mapped));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), result);
    }
    return i;
}

// The same lookup 32 bytes at a time (a shuffle looks up within each 16-byte half, so each
// table stands in both halves).
__attribute__((target("avx2"))) std::size_t remapAvx2(unsigned char* p, std::size_t n,
                                                       const ByteTable& map) noexcept
{
    constexpr std::size_t kTables = 8;
    __m256i tables[kTables];
    for (std::size_t h = 0; h < kTables; ++h) {
        tables[h] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(map.data() + 0x80 + 16 * h)));
    }
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        if (_mm256_movemask_epi8(chunk) == 0) {
            continue;
        }
        const __m256i low = _mm256_and_si256(chunk, lowNibble);
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(chunk, 4), lowNibble);
        __m256i result = chunk;
        for (std::size_t h = 0; h < kTables; ++h) {
            const __m256i select =
                _mm256_cmpeq_epi8(high, _mm256_set1_epi8(static_cast<char>(8 + h)));
            result = _mm256_blendv_epi8(result, _mm256_shuffle_epi8(tables[h], low), select);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), result);
    }
    return i;
}

// Sixty-four bytes at a time with one 128-entry byte permute: the map's upper half looked up by
// the low seven bits, kept where the byte is from 0x80 up. The tail is done with masked loads
// and stores, so the whole block is rewritten here.
BRINDEL_TARGET_AVX512 std::size_t remapAvx512(unsigned char* p, std::size_t n,
                                               const ByteTable& map) noexcept
{
    const __m512i lower = _mm512_loadu_si512(map.data() + 0x80);
    const __m512i upper = _mm512_loadu_si512(map.data() + 0xC0);
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m512i chunk = _mm512_loadu_si512(p + i);
        const __mmask64 high = _mm512_movepi8_mask(chunk);
        if (high == 0) {
            continue;
        }
        const __m512i mapped = _mm512_permutex2var_epi8(lower, chunk, upper);
        _mm512_storeu_si512(p + i, _mm512_mask_mov_epi8(chunk, high, mapped));
    }
    if (i < n) {
        const __mmask64 tail = (1ULL << (n - i)) - 1;
        const __m512i chunk = _mm512_maskz_loadu_epi8(tail, p + i);
        const __mmask64 high = _mm512_movepi8_mask(chunk);
        _mm512_mask_storeu_epi8(p + i, high, _mm512_permutex2var_epi8(lower, chunk, upper));
        i = n;
    }
    return i;
}

#if defined(__SSE2__)
// Sixteen bytes at a time. The bytes between two bytes from 0x80 up are copied with one 16-byte
// store each, which may run past them: what follows is written next. All positions come from
// one mask per chunk, so no load waits for the one before. Room: pos <= i + 15 and o <= 2 * pos,
// so with i + 32 <= n every load ends within the input and every store within 2 * n bytes.
Progress encodeSse2(const unsigned char* s, std::size_t n, unsigned char* d,
                    const Utf8Sequences& sequences) noexcept
{
    std::size_t i = 0;
    std::size_t o = 0;
    const auto copyFrom = [&](std::size_t from) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + o),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from)));
    };
    while (i + 32 <= n) {
        auto high = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))));
        std::size_t pos = i;
        while (high != 0) {
            const std::size_t k = i + static_cast<std::size_t>(__builtin_ctz(high));
            high &= high - 1;
            copyFrom(pos);
            o += k - pos;
            const auto& sequence = sequences[s[k]];
            d[o] = sequence[0];
            d[o + 1] = sequence[1];
            o += sequence[1] != 0 ? 2u : 1u;
            pos = k + 1;
        }
        copyFrom(pos);
        o += i + 16 - pos;
        i += 16;
    }
    return {i, o};
}

// Sixteen bytes at a time. The bytes between two lead bytes (C3, C4, C5) are copied with one
// 16-byte store each, as in encodeSse2. A letter whose lead byte ends the chunk takes the first
// byte of the next. Room: pos <= i + 16 and o <= pos, so with i + 32 <= n every load and every
// store ends within n bytes.
Progress decodeSse2(const unsigned char* s, std::size_t n, unsigned char* d,
                    const LetterPairs& pairs) noexcept
{
    std::size_t i = 0;
    std::size_t o = 0;
    const __m128i firstLead = _mm_set1_epi8(static_cast<char>(kFirstLead));
    const __m128i leadSpan = _mm_set1_epi8(static_cast<char>(kLastLead - kFirstLead));
    const auto copyFrom = [&](std::size_t from) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + o),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from)));
    };
    while (i + 32 <= n) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // b - C3 <= 2 as unsigned bytes: min(b - C3, 2) == b - C3.
        const __m128i offset = _mm_sub_epi8(chunk, firstLead);
        auto leads = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, leadSpan), offset)));
        std::size_t pos = i;
        while (leads != 0) {
            const std::size_t k = i + static_cast<std::size_t>(__builtin_ctz(leads));
            leads &= leads - 1;
            if (k < pos) {
                continue; // the continuation byte of the letter just decoded
            }
            copyFrom(pos);
            o += k - pos;
            const unsigned char decoded = letterOf(pairs, s[k], s[k + 1]);
            d[o++] = decoded != 0 ? decoded : s[k];
            pos = decoded != 0 ? k + 2 : k + 1;
        }
        if (pos < i + 16) {
            copyFrom(pos);
            o += i + 16 - pos;
            pos = i + 16;
        }
        i = pos;
    }
    return {i, o};
}
#else
Progress encodeSse2(const unsigned char*, std::size_t, unsigned char*,
                    const Utf8Sequences&) noexcept
{
    return {0, 0};
}

Progress decodeSse2(const unsigned char*, std::size_t, unsigned char*, const LetterPairs&) noexcept
{
    return {0, 0};
}
#endif

// Sixty-four bytes at a time with no branch per letter. Two 128-entry permutes give each byte's
// first and second output byte (the second is 0 for a byte that is copied); for each 32-byte
// half with a letter, one more interleaves them into 64 bytes of pairs, and compression drops
// the second bytes of non-letters (the bits to keep are the letter mask spread onto the odd
// positions). A half without a letter is copied as it is. Room: o <= 2 * i, and each of the two
// 64-byte stores ends within 2 * (i + 64) <= 2 * n.
BRINDEL_TARGET_AVX512 Progress encodeAvx512(const unsigned char* s, std::size_t n,
                                            unsigned char* d, const unsigned char* leads,
                                            const unsigned char* continuations) noexcept
{
    const __m512i leadsLower = _mm512_load_si512(leads);
    const __m512i leadsUpper = _mm512_load_si512(leads + 64);
    const __m512i continuationsLower = _mm512_load_si512(continuations);
    const __m512i continuationsUpper = _mm512_load_si512(continuations + 64);
    const __m512i interleaveFirst = _mm512_load_si512(kInterleaveFirst.data());
    const __m512i interleaveSecond = _mm512_load_si512(kInterleaveSecond.data());
    std::size_t i = 0;
    std::size_t o = 0;
    for (; i + 64 <= n; i += 64) {
        const __m512i chunk = _mm512_loadu_si512(s + i);
        const __mmask64 high = _mm512_movepi8_mask(chunk);
        const __m512i seconds =
            _mm512_maskz_permutex2var_epi8(high, continuationsLower, chunk, continuationsUpper);
        const __mmask64 letters = _mm512_test_epi8_mask(seconds, seconds);
        if (letters == 0) {
            _mm512_storeu_si512(d + o, chunk);
            o += 64;
            continue;
        }
        const __m512i firsts = _mm512_mask_mov_epi8(
            chunk, letters, _mm512_permutex2var_epi8(leadsLower, chunk, leadsUpper));
        // A half of the chunk without a letter is copied with one store (of 64 bytes: what
        // follows is written next); only a half with letters is interleaved and compressed.
        if ((letters & kLowHalf) == 0) {
            _mm512_storeu_si512(d + o, chunk);
            o += 32;
        } else {
            const __m512i first = _mm512_permutex2var_epi8(firsts, interleaveFirst, seconds);
            const __mmask64 keepFirst = kEvenBytes | _pdep_u64(letters, kOddBytes);
            _mm512_storeu_si512(d + o, _mm512_maskz_compress_epi8(keepFirst, first));
            o += static_cast<std::size_t>(__builtin_popcountll(keepFirst));
        }
        if ((letters >> 32) == 0) {
            _mm512_storeu_si512(d + o, _mm512_maskz_shuffle_i64x2(0xFF, chunk, chunk, 0xEE));
            o += 32;
        } else {
            const __m512i second = _mm512_permutex2var_epi8(firsts, interleaveSecond, seconds);
            const __mmask64 keepSecond = kEvenBytes | _pdep_u64(letters >> 32, kOddBytes);
            _mm512_storeu_si512(d + o, _mm512_maskz_compress_epi8(keepSecond, second));
            o += static_cast<std::size_t>(__builtin_popcountll(keepSecond));
        }
    }
    return {i, o};
}

// Sixty-four bytes at a time with no branch per letter. Each byte is looked up with the byte
// after it (a second load one byte on) in the table of its lead byte; a lead byte whose pair is
// a letter takes the decoded byte, and compression drops the continuation bytes behind them.
// A continuation byte is never a lead byte, so letters never overlap. A letter whose lead byte
// ends the chunk takes the first byte of the next, which that chunk then drops: the chunks
// stay 64 bytes apart, so no load waits for the letters of the chunk before. Room: o <= i, and
// every load and store ends within i + 65 <= n.
BRINDEL_TARGET_AVX512 Progress decodeAvx512(const unsigned char* s, std::size_t n,
                                            unsigned char* d, const LetterPairs& pairs) noexcept
{
    const __m512i pairsC3 = _mm512_loadu_si512(pairs[0].data());
    const __m512i pairsC4 = _mm512_loadu_si512(pairs[1].data());
    const __m512i pairsC5 = _mm512_loadu_si512(pairs[2].data());
    const __m512i leadC3 = _mm512_set1_epi8(static_cast<char>(kFirstLead));
    const __m512i leadC4 = _mm512_set1_epi8(static_cast<char>(kFirstLead + 1));
    const __m512i leadC5 = _mm512_set1_epi8(static_cast<char>(kLastLead));
    const __m512i leadSpan = _mm512_set1_epi8(static_cast<char>(kLastLead - kFirstLead));
    const __m512i firstNonContinuation = _mm512_set1_epi8(static_cast<char>(0xC0));
    const __m512i tableC4 = _mm512_set1_epi8(0x40);
    std::size_t i = 0;
    std::size_t o = 0;
    unsigned long long carried = 0; // 1 when the chunk's first byte ended the last letter
    for (; i + 65 <= n; i += 64) {
        const __m512i chunk = _mm512_loadu_si512(s + i);
        // b - C3 <= 2 as unsigned bytes.
        const __mmask64 leads =
            _mm512_cmple_epu8_mask(_mm512_sub_epi8(chunk, leadC3), leadSpan);
        if ((leads | carried) == 0) {
            _mm512_storeu_si512(d + o, chunk);
            o += 64;
            continue;
        }
        const __mmask64 atC4 = _mm512_cmpeq_epi8_mask(chunk, leadC4);
        const __mmask64 atC5 = _mm512_cmpeq_epi8_mask(chunk, leadC5);
        const __m512i next = _mm512_loadu_si512(s + i + 1);
        // Continuation bytes 0x80-0xBF are exactly the signed bytes below -64 (0xC0).
        const __mmask64 continuation = _mm512_cmplt_epi8_mask(next, firstNonContinuation);
        // A continuation byte's low seven bits index the C3 table (0-63); with bit 6 set they
        // index the C4 table (64-127) of the same 128-entry permute.
        const __m512i index = _mm512_mask_mov_epi8(next, atC4, _mm512_or_si512(next, tableC4));
        const __m512i decoded = _mm512_mask_permutexvar_epi8(
            _mm512_permutex2var_epi8(pairsC3, index, pairsC4), atC5, next, pairsC5);
        const __mmask64 letters =
            _mm512_mask_test_epi8_mask(leads & continuation, decoded, decoded);
        const __m512i result = _mm512_mask_mov_epi8(chunk, letters, decoded);
        const __mmask64 keep = ~((letters << 1) | carried);
        _mm512_storeu_si512(d + o, _mm512_maskz_compress_epi8(keep, result));
        o += static_cast<std::size_t>(__builtin_popcountll(keep));
        carried = letters >> 63;
    }
    return {i + carried, o};
}

#else

std::size_t remapSsse3(unsigned char*, std::size_t, const ByteTable&) noexcept { return 0; }
std::size_t remapAvx2(unsigned char*, std::size_t, const ByteTable&) noexcept { return 0; }
std::size_t remapAvx512(unsigned char*, std::size_t, const ByteTable&) noexcept { return 0; }
Progress encodeSse2(const unsigned char*, std::size_t, unsigned char*,
                    const Utf8Sequences&) noexcept
{
    return {0, 0};
}
Progress encodeAvx512(const unsigned char*, std::size_t, unsigned char*, const unsigned char*,
                      const unsigned char*) noexcept
{
    return {0, 0};
}
Progress decodeSse2(const unsigned char*, std::size_t, unsigned char*, const LetterPairs&) noexcept
{
    return {0, 0};
}
Progress decodeAvx512(const unsigned char*, std::size_t, unsigned char*,
                      const LetterPairs&) noexcept
{
    return {0, 0};
}

#endif

} // namespace brindel::engine::kernels
