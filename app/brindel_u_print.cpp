// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the text windows.
#include "app/brindel_u.h"

void TForm1::Button4Click() {}

void TForm1::Button7Click() {}

void TForm1::PrintMemo(QPlainTextEdit* /*memo*/) {}
