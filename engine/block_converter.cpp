// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/block_converter.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#include <tmmintrin.h>
#endif

namespace brindel::engine {

namespace {

// Eight bytes at a time: a word without any high bit is plain ASCII, which no conversion
// touches. Czech prose is mostly ASCII, so most words skip the per-byte lookups.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

inline std::uint64_t loadWord(const unsigned char* p) noexcept
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline void storeWord(unsigned char* p, std::uint64_t word) noexcept
{
    std::memcpy(p, &word, sizeof word);
}

constexpr int kNoPosition = -1;

// The repertoire position (0-39) of each byte from 0x80 up that `table` holds, kNoPosition for
// every other byte. Where the table holds a byte twice the lower position wins, exactly as the
// linear search from position 1 finds it; every lookup table below is derived from this.
constexpr std::array<int, 256> positionsIn(const CharTable& table) noexcept
{
    std::array<int, 256> positions{};
    positions.fill(kNoPosition);
    for (std::size_t i = kRepertoireSize; i-- > 0;) {
        if (table[i] >= 0x80) {
            positions[table[i]] = static_cast<int>(i);
        }
    }
    return positions;
}

// The remap table of one pair of CharTables: each letter of `from` becomes the letter at the
// same position of `to`; every other byte stays.
constexpr ByteMap buildRemapTable(const CharTable& from, const CharTable& to) noexcept
{
    const std::array<int, 256> positions = positionsIn(from);
    ByteMap map{};
    for (std::size_t b = 0; b < map.size(); ++b) {
        map[b] = positions[b] == kNoPosition ? static_cast<unsigned char>(b)
                                             : to[static_cast<std::size_t>(positions[b])];
    }
    return map;
}

static_assert(buildRemapTable(kCharTableL, kCharTableW)[0x96] == 0xBE); // ľ
static_assert(buildRemapTable(kCharTableL, kCharTableW)[0x41] == 0x41);
static_assert(buildRemapTable(kCharTableW, kCharTableUS)[0x9A] == 's');
static_assert(buildRemapTable(kCharTableW, kCharTableUS)[0x84] == 0x84); // „ is no letter

constexpr unsigned char kFirstLead = 0xC3;
constexpr unsigned char kLastLead = 0xC5;

inline bool isLead(unsigned char b) noexcept
{
    return static_cast<unsigned char>(b - kFirstLead) <= kLastLead - kFirstLead;
}

} // namespace

ByteMap makeRemapTable(const CharTable& from, const CharTable& to) noexcept
{
    return buildRemapTable(from, to);
}

#if defined(__x86_64__) || defined(__i386__)
#define BRINDEL_REMAP_SSSE3 1

namespace {

// Sixteen bytes at a time with no branch per byte: the map's upper half is eight 16-entry
// tables, one per high nibble 8-F, each looked up by the low nibble with one shuffle; a byte
// below 0x80 matches none and keeps its value. Returns how many bytes it rewrote (a multiple
// of 16). Needs SSSE3, which the caller checks.
__attribute__((target("ssse3"))) std::size_t remapChunksSsse3(unsigned char* p, std::size_t n,
                                                               const ByteMap& map) noexcept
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

bool hasSsse3() noexcept
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// The same lookup 32 bytes at a time, for processors with AVX2 (a shuffle looks up within each
// 16-byte half, so each table stands in both halves).
__attribute__((target("avx2"))) std::size_t remapChunksAvx2(unsigned char* p, std::size_t n,
                                                             const ByteMap& map) noexcept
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

bool hasAvx2() noexcept
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

} // namespace
#endif

void remapBlock(std::span<unsigned char> block, const ByteMap& map) noexcept
{
    unsigned char* p = block.data();
    const std::size_t n = block.size();
    std::size_t i = 0;
#if defined(BRINDEL_REMAP_SSSE3)
    if (hasAvx2()) {
        i = remapChunksAvx2(p, n, map);
    }
    if (hasSsse3()) {
        i += remapChunksSsse3(p + i, n - i, map);
    }
#endif
    for (; i + 8 <= n; i += 8) {
        if ((loadWord(p + i) & kHighBits) == 0) {
            continue;
        }
        for (std::size_t k = 0; k < 8; ++k) {
            p[i + k] = map[p[i + k]];
        }
    }
    for (; i < n; ++i) {
        p[i] = map[p[i]];
    }
}

Utf8Encoder::Utf8Encoder(const CharTable& from) noexcept
{
    const std::array<int, 256> positions = positionsIn(from);
    for (std::size_t b = 0; b < m_sequences.size(); ++b) {
        m_sequences[b] = positions[b] == kNoPosition
                             ? std::array<unsigned char, 2>{static_cast<unsigned char>(b), 0}
                             : utf8Of(kCzechRepertoire[static_cast<std::size_t>(positions[b])]);
    }
}

std::size_t Utf8Encoder::encode(std::span<const unsigned char> in,
                                std::span<unsigned char> out) const noexcept
{
    const unsigned char* s = in.data();
    unsigned char* d = out.data();
    const std::size_t n = in.size();
    std::size_t i = 0;
    std::size_t o = 0;
    // Every step writes both bytes of an entry and advances by one or two: no branch on the
    // letter. The second byte of a copied byte is overwritten by the next step; `out` holds
    // 2 * n bytes and o <= 2 * i, so it always has room.
    const auto step = [&](unsigned char b) {
        const auto& sequence = m_sequences[b];
        d[o] = sequence[0];
        d[o + 1] = sequence[1];
        o += sequence[1] != 0 ? 2u : 1u;
    };
#if defined(__SSE2__)
    // Sixteen bytes at a time. The bytes between two bytes from 0x80 up are copied with one
    // 16-byte store each, which may run past them: what follows is written next. All positions
    // come from one mask per chunk, so no load waits for the one before. Room: pos <= i + 15
    // and o <= 2 * pos, so with i + 32 <= n every load ends within `in` and every store within
    // 2 * n bytes of `out`.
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
            step(s[k]);
            pos = k + 1;
        }
        copyFrom(pos);
        o += i + 16 - pos;
        i += 16;
    }
#endif
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t word = loadWord(s + i);
        if ((word & kHighBits) == 0) {
            storeWord(d + o, word);
            o += 8;
            continue;
        }
        for (std::size_t k = 0; k < 8; ++k) {
            step(s[i + k]);
        }
    }
    for (; i < n; ++i) {
        step(s[i]);
    }
    return o;
}

Utf8Decoder::Utf8Decoder(const CharTable& to) noexcept
{
    for (std::size_t i = 0; i < kRepertoireSize; ++i) {
        const auto sequence = utf8Of(kCzechRepertoire[i]);
        unsigned char& entry = m_pairs[sequence[0] - kFirstLead][sequence[1] - 0x80u];
        if (entry == 0) {
            entry = to[i];
        }
    }
}

std::size_t Utf8Decoder::decode(std::span<const unsigned char> in,
                                std::span<unsigned char> out) noexcept
{
    const unsigned char* s = in.data();
    unsigned char* d = out.data();
    const std::size_t n = in.size();
    std::size_t i = 0;
    std::size_t o = 0;

    // The decoded byte of a lead byte and the byte after it; 0 when the two are no letter.
    const auto letter = [this](unsigned char lead, unsigned char next) -> unsigned char {
        const unsigned offset = static_cast<unsigned>(next) - 0x80u;
        return offset < 0x40u ? m_pairs[lead - kFirstLead][offset] : 0;
    };

    if (m_heldLead >= 0 && n > 0) {
        const auto lead = static_cast<unsigned char>(m_heldLead);
        m_heldLead = -1;
        const unsigned char decoded = letter(lead, s[0]);
        if (decoded != 0) {
            d[o++] = decoded;
            i = 1;
        } else {
            d[o++] = lead;
        }
    }

    // One byte, with the byte after it known to be in the block.
    const auto step = [&]() {
        const unsigned char b = s[i];
        if (isLead(b)) {
            const unsigned char decoded = letter(b, s[i + 1]);
            if (decoded != 0) {
                d[o++] = decoded;
                i += 2;
                return;
            }
        }
        d[o++] = b;
        ++i;
    };

#if defined(__SSE2__)
    // Sixteen bytes at a time. The bytes between two lead bytes (C3, C4, C5) are copied with one
    // 16-byte store each, which may run past them: what follows is written next. All positions
    // come from one mask per chunk, so no load waits for the one before. A letter whose lead
    // byte ends the chunk takes the first byte of the next. Room: pos <= i + 16 and
    // o <= pos + 1, so with i + 32 <= n every load ends within `in` and every store within
    // n + 1 bytes of `out`.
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
            const unsigned char decoded = letter(s[k], s[k + 1]);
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
#endif
    // Nine bytes ahead: the eighth byte of a word may need the byte after it.
    while (i + 9 <= n) {
        const std::uint64_t word = loadWord(s + i);
        if ((word & kHighBits) == 0) {
            storeWord(d + o, word);
            i += 8;
            o += 8;
            continue;
        }
        const std::size_t end = i + 8;
        while (i < end) {
            step();
        }
    }
    while (i + 1 < n) {
        step();
    }
    if (i < n) {
        // The last byte of the block has no byte after it here: a lead byte waits for the
        // next block, anything else is written as it is.
        const unsigned char b = s[i];
        if (isLead(b)) {
            m_heldLead = b;
        } else {
            d[o++] = b;
        }
    }
    return o;
}

std::size_t Utf8Decoder::finish(std::span<unsigned char> out) noexcept
{
    if (m_heldLead < 0) {
        return 0;
    }
    out[0] = static_cast<unsigned char>(m_heldLead);
    m_heldLead = -1;
    return 1;
}

struct BlockConverter::Impl
{
    Routine routine = Routine::Remap;
    ByteMap map{};
    std::optional<Utf8Encoder> encoder;
    std::optional<Utf8Decoder> decoder;
    std::vector<unsigned char> out;

    // Room for the output of a block of `size` bytes: twice the block when encoding, one
    // more byte (a held-back lead) when decoding.
    std::span<unsigned char> outputFor(std::size_t size)
    {
        const std::size_t needed = routine == Routine::EncodeUtf8 ? 2 * size : size + 1;
        if (out.size() < needed) {
            out.resize(needed);
        }
        return out;
    }
};

BlockConverter::BlockConverter(std::unique_ptr<Impl> impl) noexcept : m_impl(std::move(impl))
{
}

BlockConverter::BlockConverter(const Conversion& conversion)
{
    const CharTable* source = charTable(conversion.source);
    const CharTable* target = charTable(conversion.target);
    switch (conversion.routine) {
    case Routine::Remap:
        *this = remap(*source, *target);
        break;
    case Routine::DecodeUtf8:
        *this = decoding(*target);
        break;
    case Routine::EncodeUtf8:
        *this = encoding(*source);
        break;
    }
}

BlockConverter::~BlockConverter() = default;
BlockConverter::BlockConverter(BlockConverter&&) noexcept = default;
BlockConverter& BlockConverter::operator=(BlockConverter&&) noexcept = default;

BlockConverter BlockConverter::remap(const CharTable& from, const CharTable& to)
{
    auto impl = std::make_unique<Impl>();
    impl->routine = Routine::Remap;
    impl->map = makeRemapTable(from, to);
    return BlockConverter(std::move(impl));
}

BlockConverter BlockConverter::decoding(const CharTable& to)
{
    auto impl = std::make_unique<Impl>();
    impl->routine = Routine::DecodeUtf8;
    impl->decoder.emplace(to);
    impl->out.resize(kBlockSize + 1);
    return BlockConverter(std::move(impl));
}

BlockConverter BlockConverter::encoding(const CharTable& from)
{
    auto impl = std::make_unique<Impl>();
    impl->routine = Routine::EncodeUtf8;
    impl->encoder.emplace(from);
    impl->out.resize(2 * kBlockSize);
    return BlockConverter(std::move(impl));
}

std::span<const unsigned char> BlockConverter::convert(std::span<unsigned char> block)
{
    Impl& impl = *m_impl;
    switch (impl.routine) {
    case Routine::Remap:
        remapBlock(block, impl.map);
        return block;
    case Routine::DecodeUtf8: {
        const std::span<unsigned char> out = impl.outputFor(block.size());
        return out.first(impl.decoder->decode(block, out));
    }
    case Routine::EncodeUtf8: {
        const std::span<unsigned char> out = impl.outputFor(block.size());
        return out.first(impl.encoder->encode(block, out));
    }
    }
    return {};
}

bool BlockConverter::convertsInPlace() const noexcept
{
    return m_impl->routine == Routine::Remap;
}

std::span<const unsigned char> BlockConverter::finish()
{
    Impl& impl = *m_impl;
    if (impl.routine != Routine::DecodeUtf8) {
        return {};
    }
    const std::span<unsigned char> out = impl.outputFor(0);
    return out.first(impl.decoder->finish(out));
}

} // namespace brindel::engine
