// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brindel::test {

// Converts `bytes` from one charset into another with the system's iconv(3), an independent
// reference for the published code pages ("CP1250", "CP852", "ISO-8859-2",
// "MAC-CENTRALEUROPE", "UTF-8"). nullopt when iconv does not know a charset or cannot convert
// the bytes.
[[nodiscard]] std::optional<std::vector<unsigned char>>
iconvConvert(const std::string& from, const std::string& to,
             const std::vector<unsigned char>& bytes);

} // namespace brindel::test
