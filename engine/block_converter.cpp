// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/block_converter.h"

#include "engine/block_kernels.h"
#include "engine/byte_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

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

void remapBlock(std::span<unsigned char> block, const ByteMap& map, SimdLevel level) noexcept
{
    unsigned char* p = block.data();
    const std::size_t n = block.size();
    std::size_t i = 0;
    switch (level) {
    case SimdLevel::Avx512:
        i = kernels::remapAvx512(p, n, map);
        break;
    case SimdLevel::Avx2:
        i = kernels::remapAvx2(p, n, map);
        i += kernels::remapSsse3(p + i, n - i, map);
        break;
    case SimdLevel::Ssse3:
        i = kernels::remapSsse3(p, n, map);
        break;
    case SimdLevel::Scalar:
        break;
    }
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

Utf8Encoder::Utf8Encoder(const CharTable& from, SimdLevel level) noexcept : m_level(level)
{
    const std::array<int, 256> positions = positionsIn(from);
    for (std::size_t b = 0; b < m_sequences.size(); ++b) {
        m_sequences[b] = positions[b] == kNoPosition
                             ? std::array<unsigned char, 2>{static_cast<unsigned char>(b), 0}
                             : utf8Of(kCzechRepertoire[static_cast<std::size_t>(positions[b])]);
    }
    for (std::size_t b = 0; b < m_leads.size(); ++b) {
        m_leads[b] = m_sequences[0x80 + b][0];
        m_continuations[b] = m_sequences[0x80 + b][1];
    }
}

std::size_t Utf8Encoder::encode(std::span<const unsigned char> in,
                                std::span<unsigned char> out) const noexcept
{
    const unsigned char* s = in.data();
    unsigned char* d = out.data();
    const std::size_t n = in.size();
    kernels::Progress done{0, 0};
    switch (m_level) {
    case SimdLevel::Avx512:
        done = kernels::encodeAvx512(s, n, d, m_leads.data(), m_continuations.data());
        break;
    case SimdLevel::Avx2:
    case SimdLevel::Ssse3:
        done = kernels::encodeSse2(s, n, d, m_sequences);
        break;
    case SimdLevel::Scalar:
        break;
    }
    std::size_t i = done.in;
    std::size_t o = done.out;
    // Every step writes both bytes of an entry and advances by one or two: no branch on the
    // letter. The second byte of a copied byte is overwritten by the next step; `out` holds
    // 2 * n bytes and o <= 2 * i, so it always has room.
    const auto step = [&](unsigned char b) {
        const auto& sequence = m_sequences[b];
        d[o] = sequence[0];
        d[o + 1] = sequence[1];
        o += sequence[1] != 0 ? 2u : 1u;
    };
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

Utf8Decoder::Utf8Decoder(const CharTable& to, SimdLevel level) noexcept : m_level(level)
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

    kernels::Progress done{0, 0};
    switch (m_level) {
    case SimdLevel::Avx512:
        done = kernels::decodeAvx512(s + i, n - i, d + o, m_pairs);
        break;
    case SimdLevel::Avx2:
    case SimdLevel::Ssse3:
        done = kernels::decodeSse2(s + i, n - i, d + o, m_pairs);
        break;
    case SimdLevel::Scalar:
        break;
    }
    i += done.in;
    o += done.out;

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
    SimdLevel level = SimdLevel::Scalar;
    ByteMap map{};
    std::optional<Utf8Encoder> encoder;
    std::optional<Utf8Decoder> decoder;
    // The output of convert(), made on its first use (the batch loop converts into a buffer
    // of its own).
    ByteBuffer out;

    // Room for the output of a block of `size` bytes: twice the block when encoding, one
    // more byte (a held-back lead) when decoding.
    std::span<unsigned char> outputFor(std::size_t size)
    {
        out.reserve(routine == Routine::EncodeUtf8 ? 2 * size : size + 1);
        return out.span();
    }
};

BlockConverter::BlockConverter(std::unique_ptr<Impl> impl) noexcept : m_impl(std::move(impl))
{
}

BlockConverter::BlockConverter(const Conversion& conversion, SimdLevel level)
{
    const CharTable* source = charTable(conversion.source);
    const CharTable* target = charTable(conversion.target);
    switch (conversion.routine) {
    case Routine::Remap:
        *this = remap(*source, *target, level);
        break;
    case Routine::DecodeUtf8:
        *this = decoding(*target, level);
        break;
    case Routine::EncodeUtf8:
        *this = encoding(*source, level);
        break;
    }
}

BlockConverter::~BlockConverter() = default;
BlockConverter::BlockConverter(BlockConverter&&) noexcept = default;
BlockConverter& BlockConverter::operator=(BlockConverter&&) noexcept = default;

BlockConverter BlockConverter::remap(const CharTable& from, const CharTable& to, SimdLevel level)
{
    auto impl = std::make_unique<Impl>();
    impl->routine = Routine::Remap;
    impl->map = makeRemapTable(from, to);
    impl->level = level;
    return BlockConverter(std::move(impl));
}

BlockConverter BlockConverter::decoding(const CharTable& to, SimdLevel level)
{
    auto impl = std::make_unique<Impl>();
    impl->routine = Routine::DecodeUtf8;
    impl->decoder.emplace(to, level);
    return BlockConverter(std::move(impl));
}

BlockConverter BlockConverter::encoding(const CharTable& from, SimdLevel level)
{
    auto impl = std::make_unique<Impl>();
    impl->routine = Routine::EncodeUtf8;
    impl->encoder.emplace(from, level);
    return BlockConverter(std::move(impl));
}

std::span<const unsigned char> BlockConverter::convert(std::span<unsigned char> block)
{
    Impl& impl = *m_impl;
    switch (impl.routine) {
    case Routine::Remap:
        remapBlock(block, impl.map, impl.level);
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

std::size_t BlockConverter::outputBound(std::size_t size) const noexcept
{
    // Encoding at most doubles a block; decoding adds at most a held-back lead byte.
    return m_impl->routine == Routine::EncodeUtf8 ? 2 * size : size + 1;
}

std::size_t BlockConverter::convertInto(std::span<const unsigned char> block,
                                        std::span<unsigned char> out)
{
    Impl& impl = *m_impl;
    switch (impl.routine) {
    case Routine::Remap:
        std::copy(block.begin(), block.end(), out.begin());
        remapBlock(out.first(block.size()), impl.map, impl.level);
        return block.size();
    case Routine::DecodeUtf8:
        return impl.decoder->decode(block, out);
    case Routine::EncodeUtf8:
        return impl.encoder->encode(block, out);
    }
    return 0;
}

std::size_t BlockConverter::finishInto(std::span<unsigned char> out)
{
    Impl& impl = *m_impl;
    return impl.routine == Routine::DecodeUtf8 ? impl.decoder->finish(out) : 0;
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
