// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The buttons of the two text windows, the mode switches and the menu "Pomoc".
#include "app/brindel_u.h"

void TForm1::Button1Click() {}
void TForm1::Button2Click() {}
void TForm1::Button3Click() {}
void TForm1::Button5Click() {}
void TForm1::Button6Click() {}
void TForm1::RadioButton16Click() {}
void TForm1::RadioButton17Click() {}
void TForm1::RadioButton18Click() {}
void TForm1::RadioButton19Click() {}
void TForm1::RadioButton20Click() {}
void TForm1::RadioButton21Click() {}
void TForm1::NapovedaClick() {}
void TForm1::oprogramuClick() {}
