// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/catalogue.h"
#include "engine/char_tables.h"
#include "engine/simd_level.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>

namespace brindel::engine {

// Size of one block of the file conversion loop.
inline constexpr std::size_t kBlockSize = 31440;

// A 256-entry byte map: byte b becomes map[b].
using ByteMap = std::array<unsigned char, 256>;

// The map that rewrites every byte of `from` into the byte at the same position of `to`, the
// lower position winning where `from` holds a byte twice; every other byte (all below 0x80)
// maps to itself. Exactly the result of the design's linear search, in one lookup.
[[nodiscard]] ByteMap makeRemapTable(const CharTable& from, const CharTable& to) noexcept;

// Rewrites `block` in place through `map`, with the vector path of `level` (which the processor
// must support).
void remapBlock(std::span<unsigned char> block, const ByteMap& map,
                SimdLevel level = bestSimdLevel()) noexcept;

// Encodes one block into UTF-8: each byte that is one of the 40 letters of `from` becomes the
// letter's two-byte UTF-8 sequence; every other byte is copied. `out` must hold at least
// 2 * in.size() bytes. Returns the number of bytes written to `out`.
class Utf8Encoder
{
public:
    explicit Utf8Encoder(const CharTable& from, SimdLevel level = bestSimdLevel()) noexcept;
    [[nodiscard]] std::size_t encode(std::span<const unsigned char> in,
                                     std::span<unsigned char> out) const noexcept;

private:
    SimdLevel m_level;
    // For each byte: its two output bytes, or {b, 0} for a byte that is copied.
    std::array<std::array<unsigned char, 2>, 256> m_sequences{};
    // The same for bytes 0x80-0xFF, as two 128-byte halves for the 64-byte path.
    alignas(64) std::array<unsigned char, 128> m_leads{};
    alignas(64) std::array<unsigned char, 128> m_continuations{};
};

// Decodes UTF-8 into a single-byte code page: a two-byte sequence that encodes one of the 40
// letters becomes the letter's byte in `to`; every other byte passes unchanged (a lone lead
// byte, a lead byte whose continuation is no repertoire letter, longer sequences). A lead byte
// at the end of a block is held back and decoded with the next block; finish() writes it out
// unchanged when no block follows.
class Utf8Decoder
{
public:
    explicit Utf8Decoder(const CharTable& to, SimdLevel level = bestSimdLevel()) noexcept;

    // `out` must hold at least in.size() + 1 bytes. Returns the number of bytes written.
    [[nodiscard]] std::size_t decode(std::span<const unsigned char> in,
                                     std::span<unsigned char> out) noexcept;
    // Writes a held-back lead byte, if any (at most one byte). Returns the number written.
    [[nodiscard]] std::size_t finish(std::span<unsigned char> out) noexcept;

private:
    SimdLevel m_level;
    // For lead bytes C3, C4, C5 and each continuation byte 0x80-0xBF: the decoded byte, or 0
    // when the pair is no repertoire letter.
    std::array<std::array<unsigned char, 64>, 3> m_pairs{};
    int m_heldLead = -1;
};

// One conversion of the catalogue applied block after block, with its own output buffers
// (fixed for the converter's life, none allocated per block).
class BlockConverter
{
public:
    explicit BlockConverter(const Conversion& conversion, SimdLevel level = bestSimdLevel());
    ~BlockConverter();
    BlockConverter(const BlockConverter&) = delete;
    BlockConverter& operator=(const BlockConverter&) = delete;
    BlockConverter(BlockConverter&&) noexcept;
    BlockConverter& operator=(BlockConverter&&) noexcept;

    // The three routines from their CharTables, for callers that hold the tables rather than a
    // catalogue row.
    [[nodiscard]] static BlockConverter remap(const CharTable& from, const CharTable& to,
                                              SimdLevel level = bestSimdLevel());
    [[nodiscard]] static BlockConverter decoding(const CharTable& to,
                                                 SimdLevel level = bestSimdLevel());
    [[nodiscard]] static BlockConverter encoding(const CharTable& from,
                                                 SimdLevel level = bestSimdLevel());

    // Converts one block (remapping rewrites `block` in place) and returns the bytes to write;
    // the view stays valid until the next call. Blocks of at most kBlockSize bytes never
    // allocate; a longer one grows the output buffer once.
    [[nodiscard]] std::span<const unsigned char> convert(std::span<unsigned char> block);
    // The bytes still to write at the end of the input (a held-back UTF-8 lead byte).
    [[nodiscard]] std::span<const unsigned char> finish();
    // True when convert() returns the block it was given, rewritten in place (remapping).
    [[nodiscard]] bool convertsInPlace() const noexcept;

    // For the conversions that do not work in place: the same as convert() and finish(), but
    // written straight into `out`, which must hold outputBound(block.size()) bytes. Return the
    // number of bytes written.
    [[nodiscard]] std::size_t outputBound(std::size_t size) const noexcept;
    [[nodiscard]] std::size_t convertInto(std::span<const unsigned char> block,
                                          std::span<unsigned char> out);
    [[nodiscard]] std::size_t finishInto(std::span<unsigned char> out);

private:
    struct Impl;
    explicit BlockConverter(std::unique_ptr<Impl> impl) noexcept;
    std::unique_ptr<Impl> m_impl;
};

} // namespace brindel::engine
