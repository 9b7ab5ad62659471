// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/catalogue.h"

#include <ostream>

namespace brindel::engine {

// Names a catalogue row by its code in test output ("LW" rather than a dump of its bytes).
inline void PrintTo(const Conversion& conversion, std::ostream* out)
{
    *out << conversion.code;
}

} // namespace brindel::engine
