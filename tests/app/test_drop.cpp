// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the input window and on the source name field, driven with synthesised
// drag-and-drop events.
#include "app/brindel_u.h"
#include "app/toolkit/application.h"
#include "support/qt_controls.h"
#include "support/qt_main_window.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using brindel::test::BoxKind;
using brindel::test::control;
using brindel::test::MainWindowFixture;

namespace {

// What the window's drop targets are offered: file URLs, or other URLs, or text.
std::unique_ptr<QMimeData> urlData(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> fileData(const QString& path)
{
    // QUrl::fromLocalFile turns the path into a file URL, so a name with spaces and non-ASCII
    // letters, like the test file's name, travels encoded inside the URL.
    return urlData({QUrl::fromLocalFile(path)});
}

// Sends a drag entering `target`, moving over it and, when `drop`, dropping there, as the
// window system delivers them. Returns whether the target accepted the drag's entry; a drag
// refused at its entry is not dropped, as the window system would not drop it there either.
bool dragOnto(QWidget& target, const QMimeData& data, bool drop = true)
{
    // Every event is aimed at the target's centre, given in the target's own coordinates, so a
    // point that is accepted at entry is the same point at the move and the drop.
    const QPoint centre = target.rect().center();
    // All three actions are offered, so the target chooses the action itself; the checks below
    // then expect it to have chosen copy.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(centre, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(centre, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    // This is a warning rather than a failure, so the test goes on and the refusal shows up in the
    // test log.
    if (!move.isAccepted())
        qWarning("an accepted drag was refused while it moved");
    if (drop) {
        // QDropEvent takes a QPointF position, while the enter and move events above take a
        // QPoint.
        QDropEvent dropped(QPointF(centre), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &dropped);
        if (!dropped.isAccepted())
            qWarning("an accepted drag was refused at its drop");
        // The action the target set or kept for the drop; anything other than copy is reported.
        if (dropped.dropAction() != Qt::CopyAction)
            qWarning("a drop that would not copy");
    }
    return true;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // qFatal ends the whole run at once, because every test relies on the file holding exactly
    // these bytes. A short write counts as a failure as well as a failed open.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

// QtTest calls init before and cleanup after each test function and each data row, so every row
// starts from a fresh window holding the known texts.
class TestDrop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void inputWindow_dropOfAFile_loadsItAsNactiDoes();
    void inputWindow_dropOfAnUnreadableFile_givesTheMessageOfNacti();
    void sourceField_dropInEachMode_data();
    void sourceField_dropInEachMode();
    void refusedDrags_changeNothing_data();
    void refusedDrags_changeNothing();
    void textDrags_areLeftToTheFields();

private:
    // Selects a mode as the user does; its dialog is cancelled, then the name fields and the
    // input window get known texts.
    void selectMode(const char* button);

    // The temporary directory lives as long as the test object, so all tests share it, and init
    // rewrites the file before each one.
    QTemporaryDir m_dir;
    // The file's name contains a space and non-ASCII letters, so drops exercise URL encoding.
    QString m_file;
    // The fixture is rebuilt by init, so nothing a drop changes carries over into the next row.
    std::unique_ptr<MainWindowFixture> m_fixture;
    // These pointers lead into the fixture's window. They dangle once cleanup resets the fixture,
    // until init sets them again.
    QPlainTextEdit* m_memo1 = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_edit2 = nullptr;
};

void TestDrop::init()
{
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("dopis č. 1.txt"));
    // The lines end in CR LF, so the drop test can check that they show as plain newlines and that
    // saving gives the same bytes back.
    writeFile(m_file, QByteArray("Žluťoučký kůň\r\núpěl ďábelské ódy\r\n"));
    // This subdirectory serves the rows that drop a directory.
    QDir(m_dir.path()).mkpath(QStringLiteral("podzložka"));
    m_fixture = std::make_unique<MainWindowFixture>();
    m_memo1 = control<QPlainTextEdit>(m_fixture->window, "Memo1");
    m_edit1 = control<QLineEdit>(m_fixture->window, "Edit1");
    m_edit2 = control<QLineEdit>(m_fixture->window, "Edit2");
    // These known texts let every test tell whether a drop changed anything.
    m_memo1->setPlainText(QStringLiteral("vstupní text"));
    m_edit1->setText(QStringLiteral("/old/source.txt"));
    m_edit2->setText(QStringLiteral("/old/target.txt"));
}

void TestDrop::cleanup()
{
    // The fixture is destroyed first, so its windows are gone before the check below runs.
    m_fixture.reset();
    // Any top-level window still visible here means a test left a window or a box open.
    QCOMPARE(brindel::test::visibleTopLevelWindows(), QStringList());
}

void TestDrop::selectMode(const char* button)
{
    brindel::app::toolkit::selectRadioButton(*control<QRadioButton>(m_fixture->window, button));
    // The texts are set again after the mode's handler has run, because that handler may have
    // changed them.
    m_memo1->setPlainText(QStringLiteral("vstupní text"));
    m_edit1->setText(QStringLiteral("/old/source.txt"));
    m_edit2->setText(QStringLiteral("/old/target.txt"));
}

void TestDrop::inputWindow_dropOfAFile_loadsItAsNactiDoes()
{
    // The drop goes to the viewport, because a QPlainTextEdit, like any scroll area, receives drag
    // events through its viewport widget.
    QVERIFY(dragOnto(*m_memo1->viewport(), *fileData(m_file)));
    const QString dropped = m_memo1->toPlainText();
    // Each CR LF pair from the file comes out as a single newline.
    QCOMPARE(dropped, QStringLiteral("Žluťoučký kůň\núpěl ďábelské ódy\n"));

    // "&Načti" of the same file shows the same, and both save back the file's own bytes.
    MainWindowFixture other;
    // The queued name answers the next file dialog that this window opens.
    other.dialogs.queueFileDialog(m_file);
    QTest::mouseClick(control<QPushButton>(other.window, "Button1"), Qt::LeftButton);
    QCOMPARE(control<QPlainTextEdit>(other.window, "Memo1")->toPlainText(), dropped);
    const QString saved = m_dir.filePath(QStringLiteral("uloženo.txt"));
    // Saving from the first window, whose text came from the drop, must bring back the CR LF line
    // ends.
    m_fixture->dialogs.queueFileDialog(saved);
    QTest::mouseClick(control<QPushButton>(m_fixture->window, "Button2"), Qt::LeftButton);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("Žluťoučký kůň\r\núpěl ďábelské ódy\r\n"));
    // Neither the drop, the load nor the save showed a message box.
    QVERIFY(m_fixture->dialogs.boxes().empty());
    // The name fields are not the input window's business.
    QCOMPARE(m_edit1->text(), QStringLiteral("/old/source.txt"));
}

void TestDrop::inputWindow_dropOfAnUnreadableFile_givesTheMessageOfNacti()
{
    // This file is never created.
    const QString missing = m_dir.filePath(QStringLiteral("chybí.txt"));
    // Entry is still accepted, because whether the file can be read is only found out at the drop.
    QVERIFY(dragOnto(*m_memo1->viewport(), *fileData(missing)));
    // The same missing name then goes through the load button, giving a second box to compare with
    // the first.
    m_fixture->dialogs.queueFileDialog(missing);
    QTest::mouseClick(control<QPushButton>(m_fixture->window, "Button1"), Qt::LeftButton);

    const auto& boxes = m_fixture->dialogs.boxes();
    // There are two boxes: the first from the drop, the second from the button.
    QCOMPARE(boxes.size(), std::size_t{2});
    QCOMPARE(boxes[0].kind, BoxKind::UnhandledError);
    QVERIFY2(boxes[0].text.contains(missing), qPrintable(boxes[0].text));
    // The box from the drop must equal the box from the button.
    QCOMPARE(boxes[0], boxes[1]);
    // A failed read leaves the input window as it was.
    QCOMPARE(m_memo1->toPlainText(), QStringLiteral("vstupní text"));
}

void TestDrop::sourceField_dropInEachMode_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("dropped"); // relative to the test's directory; "/" the root
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("edit1"); // relative; empty: unchanged
    QTest::addColumn<QString>("edit2");

    // In the file mode the target field gets the source name with "2" appended.
    QTest::newRow("Soubor, a file")
        << QByteArray("RadioButton16") << "dopis č. 1.txt" << true << "dopis č. 1.txt"
        << "dopis č. 1.txt2";
    // In the directory mode both fields get the directory's path ending in a slash.
    QTest::newRow("Adresář, a directory")
        << QByteArray("RadioButton18") << "podzložka" << true << "podzložka/"
        << "podzložka/";
    // A name that already ends in a slash still gets only one slash.
    QTest::newRow("Adresář, a directory named with its slash")
        << QByteArray("RadioButton18") << "podzložka/" << true << "podzložka/"
        << "podzložka/";
    // When the root is dropped, the expected "//" keeps its leading slash through inDir, so both
    // fields must read "//".
    QTest::newRow("Adresář, the root") << QByteArray("RadioButton18") << "/" << true << "//"
                                       << "//";
    // The row expects the source field to take a directory when the output group's directory
    // button has been chosen.
    QTest::newRow("Adresář chosen in the output group")
        << QByteArray("RadioButton21") << "podzložka" << true << "podzložka/"
        << "podzložka/";
    // In the rows from here on, the kind of item does not fit the mode. The drag is refused at its
    // entry and both fields keep their old texts.
    QTest::newRow("Soubor, a directory")
        << QByteArray("RadioButton16") << "podzložka" << false << QString() << QString();
    QTest::newRow("Adresář, a file")
        << QByteArray("RadioButton18") << "dopis č. 1.txt" << false << QString() << QString();
    QTest::newRow("Vstup. okno, a file")
        << QByteArray("RadioButton17") << "dopis č. 1.txt" << false << QString() << QString();
}

void TestDrop::sourceField_dropInEachMode()
{
    QFETCH(QByteArray, mode);
    QFETCH(QString, dropped);
    QFETCH(bool, accepted);
    QFETCH(QString, edit1);
    QFETCH(QString, edit2);
    // Names starting with a slash are kept as they are, and others are put under the test
    // directory. For example, "podzložka/" becomes the directory's path followed by "/podzložka/".
    const auto inDir = [this](const QString& name) {
        return name.startsWith(QLatin1Char('/')) ? name : m_dir.path() + QLatin1Char('/') + name;
    };
    selectMode(mode.constData());
    // The input window's text as selectMode left it, for the check after the drop.
    const QString memo = m_memo1->toPlainText();

    // Whether the entry was accepted must match the row. A refused entry is never dropped, so the
    // fields must then stay unchanged.
    QCOMPARE(dragOnto(*m_edit1, *fileData(inDir(dropped))), accepted);
    // An empty expectation stands for the text that selectMode put in the field.
    QCOMPARE(m_edit1->text(), edit1.isEmpty() ? QStringLiteral("/old/source.txt") : inDir(edit1));
    QCOMPARE(m_edit2->text(), edit2.isEmpty() ? QStringLiteral("/old/target.txt") : inDir(edit2));
    // Only the name fields change, and no dialog is asked.
    QCOMPARE(m_memo1->toPlainText(), memo);
    QVERIFY(m_fixture->dialogs.boxes().empty());
}

void TestDrop::refusedDrags_changeNothing_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QList<QUrl>>("urls");

    const QUrl file = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("dopis č. 1.txt")));
    const QUrl directory = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("podzložka")));
    // This URL is not a file URL.
    const QUrl web(QStringLiteral("https://example.org/dopis.txt"));
    // Each refused offer is tried on both targets. Each target is put in a mode where a single
    // matching item would be accepted: the window mode for Memo1 and the file mode for Edit1.
    for (const char* target : {"Memo1", "Edit1"}) {
        const QByteArray mode = QByteArray(target) == "Memo1" ? "RadioButton17" : "RadioButton16";
        const auto row = [&](const char* name, const QList<QUrl>& urls) {
            const QString rowName =
                QStringLiteral("%1, %2").arg(QLatin1String(target), QString::fromUtf8(name));
            QTest::newRow(qPrintable(rowName)) << QByteArray(target) << mode << urls;
        };
        // Even two copies of one acceptable file are refused.
        row("two files", {file, file});
        row("a file and a directory", {file, directory});
        row("a web address", {web});
        row("no URL at all", {});
    }
    // The input window refuses a directory even in its own mode.
    QTest::newRow("Memo1, a directory")
        << QByteArray("Memo1") << QByteArray("RadioButton17") << QList<QUrl>{directory};
    // In the directory mode, two directories are refused just as two files are.
    QTest::newRow("Edit1 in Adresář, two directories")
        << QByteArray("Edit1") << QByteArray("RadioButton18") << QList<QUrl>{directory, directory};
}

void TestDrop::refusedDrags_changeNothing()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, mode);
    QFETCH(QList<QUrl>, urls);
    selectMode(mode.constData());
    auto data = urlData(urls);
    // Gives the offer the URL-list format with nothing in it, so the row tests an offer that
    // announces URLs but carries none.
    if (urls.isEmpty())
        data->setData(QStringLiteral("text/uri-list"), QByteArray());
    // Memo1 is driven through its viewport, as in the other tests. The cast gives both branches of
    // the conditional the type QWidget&.
    QWidget& receiver = target == "Memo1" ? *m_memo1->viewport() : static_cast<QWidget&>(*m_edit1);

    // The entry must be refused, and dragOnto then sends no drop.
    QVERIFY(!dragOnto(receiver, *data));
    // Dropped all the same (a window system that drops without asking first), nothing changes.
    QDropEvent dropped(QPointF(receiver.rect().center()), Qt::CopyAction, data.get(),
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&receiver, &dropped);
    // The drop itself must be ignored as well.
    QVERIFY(!dropped.isAccepted());
    // Every text keeps the value selectMode gave it, and no box was shown.
    QCOMPARE(m_memo1->toPlainText(), QStringLiteral("vstupní text"));
    QCOMPARE(m_edit1->text(), QStringLiteral("/old/source.txt"));
    QCOMPARE(m_edit2->text(), QStringLiteral("/old/target.txt"));
    QVERIFY(m_fixture->dialogs.boxes().empty());
}

void TestDrop::textDrags_areLeftToTheFields()
{
    // Text without URLs goes to the fields as before: they take it as text to insert.
    QMimeData text;
    text.setText(QStringLiteral("vložený text"));
    // With drop false, only entering and moving are checked. A real text drop would insert the
    // text, so the field's text is compared only because nothing was dropped.
    QVERIFY(dragOnto(*m_edit1, text, false));
    QVERIFY(dragOnto(*m_memo1->viewport(), text, false));
    QCOMPARE(m_edit1->text(), QStringLiteral("/old/source.txt"));
}

// QTEST_MAIN supplies main and creates the application object that the widgets need.
QTEST_MAIN(TestDrop)
#include "test_drop.moc"
