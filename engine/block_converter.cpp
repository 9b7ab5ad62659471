// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/block_converter.h"

// Not written yet.
