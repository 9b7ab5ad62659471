// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/unit2.h"

#include "app/brindel_icon.h"
#include "brindel_version.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

namespace {

// The code pages the program knows, with their letter codes. The last line ends with a blank.
const QStringList kCodePageLines = {
    QStringLiteral("Seznam českých kódů:"),
    QString(),
    QStringLiteral("1. KAMENÍK 895, 867 (K) - starší ale své doby docela dobrá čeština, též KEYBCS2"),
    QStringLiteral("2. LATIN II 852 (L) - čeština pod MS-WINDOWS pro aplikace DOS (nádhera co?)"),
    QStringLiteral("3. WINDOWS 1250 (W) - čeština používaná MS-WINDOWS pro aplikace WINDOWS (např. "
                   "MSWORD ap.)"),
    QStringLiteral("4. ISO 8859-2 (I) - středoevropská latinka ISO (UNIX), asi od r. 2000 všechny "
                   "rozumné OS přešly na UTF-8, tedy i LINUX"),
    QStringLiteral("5. KOI8CS (K8) - stará norma CS. Trochu archaické, ale snad to někdo ještě "
                   "použije."),
    QStringLiteral("6. MAC (M) - kódování pro MACINTOSH"),
    QStringLiteral("7. US FORMAT (US) - standard USA, také ASCII, 7 bit. formát"),
    QStringLiteral("8. UNICODE UTF-8 (U) - perspektivní formát, umí všechno "),
};

} // namespace

TForm2::TForm2(QWidget* parent)
    // A fixed dialog frame whose title bar has no buttons: the box closes with OK only.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("O programu"));
    setWindowIcon(brindel::app::brindelIcon());
    // The dialog keeps one fixed size, and every child below is placed by absolute pixel geometry
    // inside it. A change to one text or size means checking that the others still fit.
    setFixedSize(629, 290);
    move(306, 122);

    Label1 = new QLabel(QStringLiteral("Program Brindel pro převod českých znaků\n"
                                       " v různých kódových stránkách"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 6, 560, 34);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(589, 6, 32, 32);
    // The icon is drawn at 32 by 32 pixels, the same size as the label's geometry.
    Image1->setPixmap(brindel::app::brindelIcon().pixmap(32, 32));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(6, 44, 616, 208);
    // With both scroll bars off and wrapping at the widget width, long lines wrap. The list has to
    // fit in the 616 by 208 box, since no scroll bar can reach lines below it.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The lines are joined with "\n", so the text has no line break after its last line, and that
    // line's trailing blank stays.
    Memo1->setPlainText(kCodePageLines.join(QLatin1Char('\n')));

    // BRINDEL_VERSION is joined to the neighbouring literals at compile time, so it has to expand
    // to a string literal.
    Label2 = new QLabel(QStringLiteral("Brindel " BRINDEL_VERSION " © 2026 The Brindel developers, "
                                       "licence GNU GPL verze 3 nebo novější"),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 262, 520, 20);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(547, 259, 75, 25);
    // As the default button, OK answers the Enter key.
    Button1->setDefault(true);
    // A click runs Button1Click, which accepts the dialog.
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::Button1Click()
{
    // Ends the modal showing and hides the box; it stays alive for the next request.
    accept();
}
