// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/file.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>

namespace brindel::cli {

// Where run() reads standard input: the real descriptor in the program, a string stream in
// tests. Failures throw engine::FileError.
class ByteReader
{
public:
    virtual ~ByteReader() = default;
    // Fills `buffer` as far as the input goes; returns the count (less only at the end).
    [[nodiscard]] virtual std::size_t readFull(std::span<unsigned char> buffer) = 0;
    // The input's size when it is a regular file; 0 when unknown.
    [[nodiscard]] virtual std::int64_t knownSize() const { return 0; }
    // The open file behind the input, if any (to recognise it as the output).
    [[nodiscard]] virtual const engine::File* file() const { return nullptr; }
};

// Where run() writes standard output. Failures throw engine::FileError.
class ByteWriter
{
public:
    virtual ~ByteWriter() = default;
    virtual void write(std::span<const unsigned char> bytes) = 0;
    // Pushes out what is buffered; a failure throws.
    virtual void flush() {}
    // True when the output is the regular file `input` is open on (appending to the file
    // being read would never end).
    [[nodiscard]] virtual bool isFile(const engine::File& /*input*/) const { return false; }
};

// Standard input or an input file, read through its descriptor.
class FileReader : public ByteReader
{
public:
    explicit FileReader(engine::File file) noexcept : m_file(std::move(file)) {}
    [[nodiscard]] std::size_t readFull(std::span<unsigned char> buffer) override;
    [[nodiscard]] std::int64_t knownSize() const override;
    [[nodiscard]] const engine::File* file() const override { return &m_file; }

private:
    engine::File m_file;
};

// Standard output, written through its descriptor without buffering of its own: every block
// goes out in one write.
class FileWriter : public ByteWriter
{
public:
    explicit FileWriter(engine::File file) noexcept : m_file(std::move(file)) {}
    void write(std::span<const unsigned char> bytes) override;
    [[nodiscard]] bool isFile(const engine::File& input) const override;

private:
    engine::File m_file;
};

class IstreamReader : public ByteReader
{
public:
    explicit IstreamReader(std::istream& in) noexcept : m_in(in) {}
    [[nodiscard]] std::size_t readFull(std::span<unsigned char> buffer) override;

private:
    std::istream& m_in;
};

class OstreamWriter : public ByteWriter
{
public:
    explicit OstreamWriter(std::ostream& out) noexcept : m_out(out) {}
    void write(std::span<const unsigned char> bytes) override;
    void flush() override;

private:
    std::ostream& m_out;
};

} // namespace brindel::cli
