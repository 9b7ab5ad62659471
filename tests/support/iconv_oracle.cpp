// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/iconv_oracle.h"

#include <iconv.h>

namespace brindel::test {

// Converts the whole input in one iconv call and returns the output only when no input is left; an
// unknown charset pair or an unconvertible sequence gives nullopt.
std::optional<std::vector<unsigned char>> iconvConvert(const std::string& from,
                                                       const std::string& to,
                                                       const std::vector<unsigned char>& bytes)
{
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::vector<char> in(bytes.begin(), bytes.end());
    // Room for four output bytes per input byte plus 16, so 10 input bytes get a 56-byte buffer.
    // Output that needs more stops iconv with input left, and the check below then returns
    // nullopt.
    std::vector<char> out(bytes.size() * 4 + 16);
    char* inPointer = in.data();
    std::size_t inLeft = in.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(cd, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    // The result is the bytes from the start of the buffer up to where iconv left outPointer.
    return std::vector<unsigned char>(out.data(), outPointer);
}

} // namespace brindel::test
