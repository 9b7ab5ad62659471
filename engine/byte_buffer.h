// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>

namespace brindel::engine {

// A buffer of bytes that starts undefined. A std::vector clears what it allocates, so every
// page of a large buffer is touched once before use; fresh pages are costly, and a conversion
// buffer is written before it is read, often only in part (a small file, a UTF-8 output that
// needs less than its bound). Here a page is touched only where it is written.
//
// The bytes start on a page boundary, as the file system's own pages do: the kernel copies
// whole cache lines between the two instead of splitting every one.
class ByteBuffer
{
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::size_t size)
        : m_bytes(static_cast<unsigned char*>(::operator new(size, kAlignment))), m_size(size)
    {
    }

    // Makes room for at least `size` bytes; what the buffer held is not kept when it grows.
    void reserve(std::size_t size)
    {
        if (size > m_size) {
            *this = ByteBuffer(size);
        }
    }

    [[nodiscard]] std::size_t size() const noexcept { return m_size; }
    [[nodiscard]] std::span<unsigned char> span() noexcept { return {m_bytes.get(), m_size}; }
    [[nodiscard]] unsigned char& operator[](std::size_t i) noexcept { return m_bytes.get()[i]; }

private:
    static constexpr std::align_val_t kAlignment{4096};
    struct Free
    {
        void operator()(unsigned char* bytes) const noexcept { ::operator delete(bytes, kAlignment); }
    };

    std::unique_ptr<unsigned char, Free> m_bytes;
    std::size_t m_size = 0;
};

} // namespace brindel::engine
