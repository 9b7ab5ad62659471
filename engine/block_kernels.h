// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The vector paths of the block routines, one set per instruction-set level. Each converts a
// prefix of its input and says how far it got; block_converter.cpp finishes the rest with the
// portable code and chooses the level. Only that file includes this header.

#include <array>
#include <cstddef>

namespace brindel::engine::kernels {

using ByteTable = std::array<unsigned char, 256>;
// For each byte: its two UTF-8 bytes, or {b, 0} for a byte that is copied.
using Utf8Sequences = std::array<std::array<unsigned char, 2>, 256>;
// For lead bytes C3, C4, C5 and each continuation byte 0x80-0xBF: the decoded byte, or 0 when
// the pair is no repertoire letter.
using LetterPairs = std::array<std::array<unsigned char, 64>, 3>;

// The encoder's tables for the 64-byte path, for bytes 0x80-0xFF: `leads` holds the first output
// byte (the lead byte of a letter, else the byte itself), `continuations` the second (a
// letter's continuation byte, else 0); 128 bytes each, aligned to 64.
// How much of the input a path consumed and how much output it wrote.
struct Progress
{
    std::size_t in;
    std::size_t out;
};

// Remapping in place: each returns how many leading bytes of p it rewrote.
std::size_t remapSsse3(unsigned char* p, std::size_t n, const ByteTable& map) noexcept;
std::size_t remapAvx2(unsigned char* p, std::size_t n, const ByteTable& map) noexcept;
std::size_t remapAvx512(unsigned char* p, std::size_t n, const ByteTable& map) noexcept;

// Encoding: `d` holds 2 * n bytes. The 16-byte path needs only SSE2.
Progress encodeSse2(const unsigned char* s, std::size_t n, unsigned char* d,
                    const Utf8Sequences& sequences) noexcept;
Progress encodeAvx512(const unsigned char* s, std::size_t n, unsigned char* d,
                      const unsigned char* leads, const unsigned char* continuations) noexcept;

// Decoding: `d` holds n bytes. A path stops at a byte that starts a character (never on the
// continuation byte of a letter it decoded) and leaves at least one byte of the input to the
// caller, which decides about a lead byte at the very end.
Progress decodeSse2(const unsigned char* s, std::size_t n, unsigned char* d,
                    const LetterPairs& pairs) noexcept;
Progress decodeAvx512(const unsigned char* s, std::size_t n, unsigned char* d,
                      const LetterPairs& pairs) noexcept;

} // namespace brindel::engine::kernels
