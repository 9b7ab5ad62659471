// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Convert command and the code-page autodetection.
#include "app/brindel_u.h"

void TForm1::BitBtn1Click() {}

void TForm1::DetectCodePage(const QString& /*fileName*/) {}
