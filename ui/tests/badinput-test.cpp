// SPDX-License-Identifier: MIT

// What the user sees of bad files: every failure ends in the error box naming the file, the window stays
// usable after it, and every text that comes from a file is shown as the plain text it is.

#include "badinput-files.h"
#include "collection.h"
#include "components/bevelpanel.h"
#include "components/memo.h"
#include "components/resultlist.h"
#include "components/tiplist.h"
#include "dispatch/dispatch.h"
#include "shell/errorbox.h"
#include "startup/startup.h"
#include "tips/files.h"
#include "unprivileged.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windowstest.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPicture>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

using namespace ui::components;

using testsupport::AsUnprivilegedUser;
using ui::test::Collection;
using ui::test::frame;
using ui::test::parts;

// AddressSanitizer keeps memory of its own: under it, peak memory is reported, not checked.
#if defined(__SANITIZE_ADDRESS__)
#define VARNOK_UNDER_ASAN true
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNOK_UNDER_ASAN true
#endif
#endif
#ifndef VARNOK_UNDER_ASAN
#define VARNOK_UNDER_ASAN false
#endif
constexpr bool underAddressSanitizer = VARNOK_UNDER_ASAN;

namespace {

/// Puts in \a path's place the thing a test row names.
void make(const QString& kind, const std::string& path)
{
    namespace fs = std::filesystem;
    if (kind == QLatin1String("directory"))
        fs::create_directory(path);
    else if (badinput::systemKinds().contains(kind))
        badinput::makeSystemKind(kind, path);
    else if (kind == QLatin1String("text beyond the capacity")) {
        Collection::write(path, QByteArray(8 * 1024 * 1024 + 1, 'x'));
    } else if (kind == QLatin1String("sparse 2 GB")) {
        // Its size says two gigabytes, its bytes after the first line were never written: a hole of NULs.
        Collection::write(path, "Inizio\r\n");
        badinput::claimSize(path, std::uintmax_t(2) << 30);
    } else if (kind == QLatin1String("removed after loading")) {
        Collection::write(path, "presto tolto\r\n");
    } else {
        QFAIL(qPrintable(QStringLiteral("no such kind of file: ") + kind));
    }
}

/// The copy of the program "true" when it is a 64-bit little-endian ELF program: its text ends at the NUL
/// in its header.
QByteArray executable()
{
    QFile file(QStringLiteral("/bin/true"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return bytes.startsWith(QByteArray("\x7f"
                                       "ELF\x02\x01\x01\0",
                                       8))
               ? bytes
               : QByteArray();
}

/// Peak resident memory added while \a step runs, or nothing where the kernel can't reset the peak.
template <class Step> std::optional<qint64> peakResidentGrowth(Step&& step)
{
    const auto bytes = [](const char* field) {
        std::ifstream status("/proc/self/status");
        std::string key;
        qint64 kilobytes = 0;
        while (status >> key) {
            if (key == field && status >> kilobytes)
                return kilobytes * 1024;
            status.ignore(1 << 16, '\n');
        }
        return qint64(0);
    };
    // Writing 5 there sets the peak back to what is resident now.
    std::ofstream clearRefs("/proc/self/clear_refs");
    if (!(clearRefs << "5" << std::flush))
        return std::nullopt;
    const qint64 before = bytes("VmRSS:");
    step();
    return std::max<qint64>(0, bytes("VmHWM:") - before);
}

/// How wide the drawing in \a image is: from its first to its last column holding a pixel of another
/// colour than the most common one, the background.
int inkWidth(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (const auto& [colour, count] : counts)
        if (count > most)
            std::tie(background, most) = std::tie(colour, count);
    int first = image.width(), last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background) {
                first = std::min(first, x);
                last = x;
                break;
            }
    return last < first ? 0 : last - first + 1;
}

/// The columns of \a image inside \a frame where text in colour \a text on \a background is inked at least
/// half: the first and last.
std::pair<int, int> inkColumns(const QImage& image, const QRect& frame, QColor text, QColor background)
{
    // Fully hinted, a thin stem may cover no pixel whole: the text's share of the pixel counts, on the
    // channel where text and background differ most.
    const auto channels = [](QColor c) { return std::array<int, 3>{c.red(), c.green(), c.blue()}; };
    const auto t = channels(text), b = channels(background);
    std::size_t most = 0;
    for (std::size_t i = 1; i < 3; ++i)
        if (std::abs(t[i] - b[i]) > std::abs(t[most] - b[most]))
            most = i;
    const auto inked = [&](QColor pixel) {
        return 2 * (channels(pixel)[most] - b[most]) * (t[most] - b[most]) >=
               (t[most] - b[most]) * (t[most] - b[most]);
    };
    int first = image.width(), last = -1;
    for (int x = frame.left(); x <= frame.right(); ++x)
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            if (inked(image.pixelColor(x, y))) {
                first = std::min(first, x);
                last = x;
                break;
            }
    return {first, last};
}

/// \a markup with its angle brackets made square: the same text that no one would take for markup.
QByteArray harmless(QByteArray markup)
{
    return markup.replace('<', '[').replace('>', ']');
}

const QByteArray twoTitles = "01 - Primo\r\n02 - Secondo\r\n";

} // namespace

class BadInputTest final : public ui::test::WindowsTest {
    Q_OBJECT

public:
    BadInputTest()
        : WindowsTest(EachTest::CollectionAndProgram)
    {
    }

private slots:
    void cleanup();
    void badTipFileIsReportedAndTheWindowStaysUsable_data();
    void badTipFileIsReportedAndTheWindowStaysUsable();
    void badCatalogueIsReportedAndTheWindowStaysUsable_data();
    void badCatalogueIsReportedAndTheWindowStaysUsable();
    void sparseFilesAreReadAsFarAsTheirText();
    void oddBytesAreShownAsTheRulesSay_data();
    void oddBytesAreShownAsTheRulesSay();
    void titleOfAMegabyteIsDrawnCutAndTheListStaysUsable();
    void markupFromAFileIsShownAsPlainText_data();
    void markupFromAFileIsShownAsPlainText();
    void markupInAFailureIsShownAsPlainText_data();
    void markupInAFailureIsShownAsPlainText();
    void workingDirectoryNotNamedInUtf8IsNeverShown();
    void awkwardSearchStringsCountAsTheirCharactersSay_data();
    void awkwardSearchStringsCountAsTheirCharactersSay();
    void catalogueOfTenMillionLinesLoadsInBoundedMemory();

private:
    QImage row(int row) const;
    QString memoText() const { return parts(VNKForm)->Memo1->toPlainText(); }
};

void BadInputTest::cleanup()
{
    // What a bad file keeps hold of goes first, so that the collection's folder can go.
    badinput::releaseSystemKinds();
    WindowsTest::cleanup();
}

QImage BadInputTest::row(int row) const
{
    TipList* list = parts(VNKForm)->ListBox1;
    return list->viewport()->grab(list->visualRect(list->model()->index(row, 0))).toImage();
}

// --- Failures name the file, and the window goes on ---

void BadInputTest::badTipFileIsReportedAndTheWindowStaysUsable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("failure");
    const QString cannotOpen = QStringLiteral("Cannot open file ") + QString::fromStdString(tips::tipPath(2));
    const QStringList kinds = QStringList{QStringLiteral("directory")} + badinput::systemKinds() +
                              QStringList{QStringLiteral("removed after loading")};
    for (const QString& kind : kinds)
        QTest::addRow("%s", qPrintable(kind)) << kind << cannotOpen;
    QTest::addRow("text beyond the capacity")
        << QStringLiteral("text beyond the capacity") << QStringLiteral("Text exceeds memo capacity");
}

void BadInputTest::badTipFileIsReportedAndTheWindowStaysUsable()
{
    QFETCH(QString, kind);
    QFETCH(QString, failure);
    Collection::write("Lista.txt", twoTitles);
    Collection::writeTip(1, "Il primo\r\n");
    make(kind, tips::tipPath(2));
    start();
    if (kind == QLatin1String("removed after loading"))
        std::filesystem::remove(tips::tipPath(2));
    choose(0);
    QCOMPARE(memoText(), QStringLiteral("Il primo\n"));

    {
        const AsUnprivilegedUser nobody(kind == QLatin1String("unreadable"));
        if (!nobody.active())
            QSKIP("running as root and unable to become the user nobody: an unreadable file can't be made");
        choose(1);
    }
    QCOMPARE(m_failures, QStringList{failure});
    // The title panel already shows the new title; the text view keeps the tip shown before.
    QCOMPARE(parts(VNKForm)->Panel1->caption(), QStringLiteral("02 - Secondo"));
    QCOMPARE(memoText(), QStringLiteral("Il primo\n"));

    m_failures.clear();
    QTest::keyClick(parts(VNKForm)->ListBox1, Qt::Key_Up);
    QCOMPARE(parts(VNKForm)->Panel1->caption(), QStringLiteral("01 - Primo"));
    QCOMPARE(memoText(), QStringLiteral("Il primo\n"));
    QVERIFY(m_failures.isEmpty());
}

void BadInputTest::badCatalogueIsReportedAndTheWindowStaysUsable_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString& kind : QStringList{QStringLiteral("directory")} + badinput::systemKinds())
        QTest::addRow("%s", qPrintable(kind)) << kind;
}

void BadInputTest::badCatalogueIsReportedAndTheWindowStaysUsable()
{
    QFETCH(QString, kind);
    make(kind, "Lista.txt");
    Collection::writeTip(1, "Il primo\r\n");
    {
        const AsUnprivilegedUser nobody(kind == QLatin1String("unreadable"));
        if (!nobody.active())
            QSKIP("running as root and unable to become the user nobody: an unreadable file can't be made");
        start();
    }
    QCOMPARE(m_failures, QStringList{QStringLiteral("Cannot open file Lista.txt")});
    QVERIFY(VNKForm->isVisible());
    QCOMPARE(parts(VNKForm)->ListBox1->count(), 0);

    // Once the catalogue is put right (a program holding it has let go), reloading shows it and the first
    // tip.
    m_failures.clear();
    badinput::releaseSystemKinds();
    std::filesystem::remove_all("Lista.txt");
    Collection::write("Lista.txt", twoTitles);
    parts(VNKForm)->Ricarica1->trigger();
    QVERIFY(m_failures.isEmpty());
    QCOMPARE(parts(VNKForm)->ListBox1->count(), 2);
    QCOMPARE(parts(VNKForm)->Panel1->caption(), QStringLiteral("01 - Primo"));
    QCOMPARE(memoText(), QStringLiteral("Il primo\n"));
}

// A catalogue of 64 GiB and a tip of 2 GB whose text ends where a hole of NULs begins: what they hold is
// read, whatever size they claim, at start-up as on F3.
void BadInputTest::sparseFilesAreReadAsFarAsTheirText()
{
    QByteArray titles;
    for (int n = 1; n <= 20000; ++n)
        titles += QByteArray::number(n) + " - Un titolo qualunque\r\n";
    Collection::write("Lista.txt", titles);
    badinput::claimSize("Lista.txt", std::uintmax_t(64) << 30);
    make(QStringLiteral("sparse 2 GB"), tips::tipPath(2));
    start();
    QVERIFY(m_failures.isEmpty());
    QCOMPARE(parts(VNKForm)->ListBox1->count(), 20000);
    choose(1);
    QVERIFY(m_failures.isEmpty());
    QCOMPARE(parts(VNKForm)->Panel1->caption(), QStringLiteral("2 - Un titolo qualunque"));
    QCOMPARE(memoText(), QStringLiteral("Inizio\n"));

    parts(VNKForm)->Ricarica1->trigger();
    QVERIFY(m_failures.isEmpty());
    QCOMPARE(parts(VNKForm)->ListBox1->count(), 20000);
    QCOMPARE(parts(VNKForm)->ListBox1->currentRow(), 1);
    QCOMPARE(parts(VNKForm)->ListBox1->rowText(19999), QStringLiteral("20000 - Un titolo qualunque"));
}

// --- Odd bytes, as the catalogue and as a tip ---

void BadInputTest::oddBytesAreShownAsTheRulesSay_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows"); // read as the catalogue
    QTest::addColumn<QString>("shown");    // read as a tip, in the text view

    const QByteArray line(1 << 20, 'x');
    // clang-format off
    QTest::addRow("empty")            << QByteArray()                     << QStringList()  << QString();
    QTest::addRow("NUL byte first")   << QByteArray("\0abc\r\n", 6)       << QStringList()  << QString();
    QTest::addRow("only CR breaks")   << QByteArray("a\rb\rc\r")          << QStringList{"a", "b", "c"}     << QStringLiteral("a\nb\nc\n");
    QTest::addRow("LF CR pairs")      << QByteArray("a\n\rb\n\r")         << QStringList{"a", "", "b", ""}  << QStringLiteral("a\n\nb\n\n");
    QTest::addRow("CR at the end")    << QByteArray("a\r\nb\r")           << QStringList{"a", "b"}          << QStringLiteral("a\nb\n");
    QTest::addRow("invalid UTF-8 mixed with Windows-1252")
        << QByteArray("Perch\xE9 caf\xC3\xA9\r\n")
        << QStringList{QStringLiteral(u"Perché cafÃ©")} << QStringLiteral(u"Perché cafÃ©\n");
    QTest::addRow("one line of 1 MB") << line << QStringList{QString::fromLatin1(line)} << QString::fromLatin1(line);
    // clang-format on
    if (const QByteArray program = executable(); !program.isEmpty()) {
        const QString header = QString::fromLatin1("\x7f"
                                                   "ELF\x02\x01\x01");
        QTest::addRow("executable") << program << QStringList{header} << header;
    }
}

void BadInputTest::oddBytesAreShownAsTheRulesSay()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QString, shown);

    Collection::write("Lista.txt", bytes);
    start();
    QStringList got;
    for (int r = 0; r < parts(VNKForm)->ListBox1->count(); ++r)
        got << parts(VNKForm)->ListBox1->rowText(r);
    QCOMPARE(got, rows);

    Collection::write("Lista.txt", "Il tip\r\n");
    Collection::writeTip(1, bytes);
    parts(VNKForm)->Ricarica1->trigger();
    choose(0);
    QVERIFY(m_failures.isEmpty());
    QCOMPARE(memoText(), shown);
}

// --- A title of a megabyte ---

void BadInputTest::titleOfAMegabyteIsDrawnCutAndTheListStaysUsable()
{
    QByteArray title = "01 - Inizio";
    while (title.size() < (1 << 20))
        title += " abcdefghij";
    QByteArray rest;
    for (int n = 2; n <= 30; ++n) {
        rest += QByteArray::number(n).rightJustified(2, '0') + " - Tip\r\n";
        Collection::writeTip(n, "Testo " + QByteArray::number(n) + "\r\n");
    }
    Collection::writeTip(1, "Testo 1\r\n");
    Collection::write("Lista.txt", title + "\r\n" + rest);
    start();
    choose(0);
    QVERIFY(m_failures.isEmpty());
    QCOMPARE(parts(VNKForm)->Panel1->caption(), QString::fromLatin1(title)); // kept whole, only drawn cut
    QCOMPARE(memoText(), QStringLiteral("Testo 1\n"));

    // Painting lays out only what can show: a recording of the list's or the panel's painting holds a
    // part of the title, never the megabyte, however often they are painted.
    QPicture list;
    parts(VNKForm)->ListBox1->viewport()->render(&list);
    QVERIFY2(list.size() < 256 * 1024,
             qPrintable(QStringLiteral("the list painted %1 bytes").arg(list.size())));
    QPicture panel;
    parts(VNKForm)->Panel1->render(&panel);
    QVERIFY2(panel.size() < 256 * 1024,
             qPrintable(QStringLiteral("the panel painted %1 bytes").arg(panel.size())));

    // The title panel centres the title, so a wide one is cut on both sides: its text reaches both edges.
    const QImage caption = parts(VNKForm)->Panel1->grab().toImage();
    const int inset = parts(VNKForm)->Panel1->frameInset();
    const auto [first, last] = inkColumns(caption, caption.rect().adjusted(inset, inset, -inset, -inset),
                                          parts(VNKForm)->Panel1->palette().color(QPalette::WindowText),
                                          parts(VNKForm)->Panel1->color());
    QVERIFY2(
        first <= inset + 12 && last >= caption.width() - inset - 13,
        qPrintable(QStringLiteral("text from x = %1 to %2 of %3").arg(first).arg(last).arg(caption.width())));

    // The row is cut at its right edge: it looks just as a row whose title holds only what shows.
    const QImage drawn = row(0);
    Collection::write("Lista.txt", title.left(400) + "\r\n" + rest);
    parts(VNKForm)->Ricarica1->trigger();
    choose(0);
    QCOMPARE(row(0), drawn);

    // Moving through the list goes on as ever, to the big title and away from it.
    Collection::write("Lista.txt", title + "\r\n" + rest);
    parts(VNKForm)->Ricarica1->trigger();
    QTest::keyClick(parts(VNKForm)->ListBox1, Qt::Key_Down);
    QCOMPARE(parts(VNKForm)->Panel1->caption(), QStringLiteral("02 - Tip"));
    QCOMPARE(memoText(), QStringLiteral("Testo 2\n"));
    QTest::keyClick(parts(VNKForm)->ListBox1, Qt::Key_Up);
    QCOMPARE(parts(VNKForm)->Panel1->caption().size(), title.size());
    QCOMPARE(memoText(), QStringLiteral("Testo 1\n"));
    QTest::keyClick(parts(VNKForm)->ListBox1, Qt::Key_End);
    QCOMPARE(parts(VNKForm)->Panel1->caption(), QStringLiteral("30 - Tip"));
    QVERIFY(m_failures.isEmpty());
}

// --- Text is text ---

void BadInputTest::markupFromAFileIsShownAsPlainText_data()
{
    QTest::addColumn<QByteArray>("markup");
    QTest::addRow("bold") << QByteArray("<b>x</b>");
    QTest::addRow("image") << QByteArray("<img src=\"qrc:/varnok.png\" width=1 height=1>");
    QTest::addRow("heading") << QByteArray("<h1>x</h1>");
    QTest::addRow("line break") << QByteArray("uno<br>due<br>tre");
    QTest::addRow("table") << QByteArray("<table><tr><td>a</td><td>b</td></tr></table>");
}

void BadInputTest::markupFromAFileIsShownAsPlainText()
{
    // Drawn as plain text, markup is about as wide as the same characters with square brackets; read as
    // rich text, each of these would shrink to a fraction of that.
    QFETCH(QByteArray, markup);
    const QByteArray plain = harmless(markup);
    const auto sameWidth = [](int got, int expected) {
        return got > expected * 6 / 10 && got < expected * 2;
    };

    // Rows 1 and 2, away from the focus mark that the first row carries.
    Collection::write("Lista.txt", "00 - Primo\r\n" + markup + "\r\n" + plain + "\r\n");
    Collection::writeTip(2, markup + "\r\n");
    Collection::writeTip(3, plain + "\r\n");
    start();
    QCOMPARE(parts(VNKForm)->ListBox1->rowText(1), QString::fromLatin1(markup));
    const int listMarkup = inkWidth(row(1)), listPlain = inkWidth(row(2));
    QVERIFY2(sameWidth(listMarkup, listPlain),
             qPrintable(QStringLiteral("list row %1 px, plain %2 px").arg(listMarkup).arg(listPlain)));

    const auto panelAndText = [this] {
        return std::pair{inkWidth(parts(VNKForm)->Panel1->grab().toImage()),
                         inkWidth(parts(VNKForm)->Memo1->viewport()->grab().toImage())};
    };
    choose(2);
    const auto [panelPlain, textPlain] = panelAndText();
    choose(1);
    const auto [panelMarkup, textMarkup] = panelAndText();
    QCOMPARE(parts(VNKForm)->Panel1->caption(), QString::fromLatin1(markup));
    QVERIFY2(sameWidth(panelMarkup, panelPlain),
             qPrintable(QStringLiteral("title panel %1 px, plain %2 px").arg(panelMarkup).arg(panelPlain)));
    QVERIFY2(sameWidth(textMarkup, textPlain),
             qPrintable(QStringLiteral("text view %1 px, plain %2 px").arg(textMarkup).arg(textPlain)));

    // Found by the search, and shown from its result entry the same way.
    choose(2);
    parts(VNKForm)->TrovaTip1->trigger();
    parts(TrovaForm)->Edit1->setText(QString::fromLatin1(markup.mid(markup.indexOf('<'), 3)));
    parts(TrovaForm)->RadioButton1->setChecked(true);
    parts(TrovaForm)->BitBtn1->click();
    QCOMPARE(parts(TrovaForm)->FindBox->count(), 1);
    QCOMPARE(parts(TrovaForm)->FindBox->rowText(0), QStringLiteral("Tip #2"));
    const ResultList* results = parts(TrovaForm)->FindBox;
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      results->visualRect(results->model()->index(0, 0)).center());
    QCOMPARE(parts(VNKForm)->Panel1->caption(), QString::fromLatin1(markup));
    QCOMPARE(panelAndText(), std::pair(panelMarkup, textMarkup));
    QVERIFY(m_failures.isEmpty());
}

void BadInputTest::markupInAFailureIsShownAsPlainText_data()
{
    markupFromAFileIsShownAsPlainText_data();
}

void BadInputTest::markupInAFailureIsShownAsPlainText()
{
    QFETCH(QByteArray, markup);
    // The real error box, read while it is up.
    const auto boxTextWidth = [](const QByteArray& message) {
        int width = -1;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* box = qobject_cast<ui::shell::ErrorBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                width = inkWidth(label->grab().toImage());
            box->accept();
        });
        poll.start();
        ui::dispatch::setFailureSink({});
        ui::dispatch::reportFailure(message.toStdString());
        return width;
    };
    const int markupWidth = boxTextWidth(markup);
    const int plainWidth = boxTextWidth(harmless(markup));
    QVERIFY2(plainWidth > 0, "the box's text was found");
    QVERIFY2(markupWidth > plainWidth * 6 / 10 && markupWidth < plainWidth * 2,
             qPrintable(QStringLiteral("error box %1 px, plain %2 px").arg(markupWidth).arg(plainWidth)));
}

// --- Where the program runs ---

void BadInputTest::workingDirectoryNotNamedInUtf8IsNeverShown()
{
    // "Perché" in Windows-1252 and a byte no encoding of names uses: the program builds relative paths
    // only, so the folder's name is neither converted nor shown.
    const std::string odd = "Perch\xE9-\xFF";
    std::filesystem::create_directory(odd);
    std::error_code entered;
    std::filesystem::current_path(odd, entered);
    QVERIFY2(!entered, entered.message().c_str());
    std::filesystem::create_directory(tips::tipFolderName);
    Collection::write("Lista.txt", twoTitles);
    Collection::writeTip(1, "Il primo\r\n");
    start();
    QCOMPARE(parts(VNKForm)->ListBox1->count(), 2);
    choose(0);
    QCOMPARE(memoText(), QStringLiteral("Il primo\n"));
    choose(1);
    QCOMPARE(m_failures,
             QStringList{QStringLiteral("Cannot open file ") + QString::fromStdString(tips::tipPath(2))});

    m_failures.clear();
    parts(VNKForm)->TrovaTip1->trigger();
    parts(TrovaForm)->Edit1->setText(QStringLiteral("PRIMO"));
    parts(TrovaForm)->RadioButton2->setChecked(true);
    parts(TrovaForm)->BitBtn1->click();
    QCOMPARE(m_failures,
             QStringList{QStringLiteral("Cannot open file ") + QString::fromStdString(tips::tipPath(2))});
    QCOMPARE(parts(TrovaForm)->FindBox->count(), 1);
}

// --- Search strings ---

void BadInputTest::awkwardSearchStringsCountAsTheirCharactersSay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("windows1252"); // the collection's encoding, else UTF-8
    QTest::addColumn<bool>("bodies");      // the mode, else titles
    QTest::addColumn<int>("count");

    struct Case {
        const char* tag;
        QString typed;
        int inUtf8, inWindows1252;
    };
    // Titles and texts alike: "Perché", "PERCHÉ", "5 € e ß", and "Ω" (in UTF-8) or "Omega".
    const Case cases[] = {
        {"empty", QString(), 0, 0},
        {"one character", QStringLiteral("E"), 3, 4},
        {"longer than every text", QStringLiteral(u"Perché Perché"), 0, 0},
        {"non-ASCII small letter", QStringLiteral(u"é"), 1, 1},
        {"non-ASCII capital", QStringLiteral(u"É"), 1, 1},
        {"euro sign", QStringLiteral(u"€"), 1, 1},
        {"not in Windows-1252", QStringLiteral(u"Ω"), 1, 0},
        {"partly not in Windows-1252", QStringLiteral(u"PerchéΩ"), 0, 0},
    };
    for (const Case& c : cases)
        for (const bool windows1252 : {false, true})
            for (const bool bodies : {false, true})
                QTest::addRow("%s, %s, %s", c.tag, windows1252 ? "Windows-1252" : "UTF-8",
                              bodies ? "texts" : "titles")
                    << c.typed << windows1252 << bodies << (windows1252 ? c.inWindows1252 : c.inUtf8);
}

void BadInputTest::awkwardSearchStringsCountAsTheirCharactersSay()
{
    QFETCH(QString, typed);
    QFETCH(bool, windows1252);
    QFETCH(bool, bodies);
    QFETCH(int, count);
    const QList<QByteArray> titles =
        windows1252
            ? QList<QByteArray>{"Perch\xE9", "PERCH\xC9", "5 \x80 e \xDF", "Omega"}
            : QList<QByteArray>{"Perch\xC3\xA9", "PERCH\xC3\x89", "5 \xE2\x82\xAC e \xC3\x9F", "\xCE\xA9"};
    Collection::write("Lista.txt", titles.join("\r\n") + "\r\n");
    for (int n = 1; n <= titles.size(); ++n)
        Collection::writeTip(n, titles[n - 1] + "\r\n");
    start();
    parts(VNKForm)->TrovaTip1->trigger();
    parts(TrovaForm)->Edit1->setText(typed);
    (bodies ? parts(TrovaForm)->RadioButton2 : parts(TrovaForm)->RadioButton1)->setChecked(true);
    parts(TrovaForm)->BitBtn1->click();
    QVERIFY(m_failures.isEmpty());
    QCOMPARE(parts(TrovaForm)->Edit2->text(), QString::number(count));
}

// --- A catalogue of ten million lines ---

void BadInputTest::catalogueOfTenMillionLinesLoadsInBoundedMemory()
{
    if (qgetenv("CI") != "true")
        QSKIP("set CI=true to load a catalogue of 10,000,000 lines (about 450 MB on disk)");
    // Titles as long as a real collection's, about 45 bytes: the bound is set for those.
    constexpr int lines = 10'000'000;
    {
        std::ofstream out("Lista.txt", std::ios::binary);
        std::string chunk;
        for (int n = 1; n <= lines; ++n) {
            chunk += std::to_string(n);
            chunk += " - Come si scrive il programma numero ";
            chunk += std::to_string(n);
            chunk += "\r\n";
            if (chunk.size() > (1 << 20) || n == lines) {
                out.write(chunk.data(), std::streamsize(chunk.size()));
                chunk.clear();
            }
        }
        QVERIFY(out.good());
    }
    Collection::writeTip(lines, "L'ultimo\r\n");
    const qint64 fileSize = qint64(std::filesystem::file_size("Lista.txt"));

    const std::optional<qint64> growth = peakResidentGrowth([this] {
        start();
        parts(VNKForm)->ListBox1->viewport()->grab();
    });
    QVERIFY(m_failures.isEmpty());
    QCOMPARE(parts(VNKForm)->ListBox1->count(), lines);
    if (!growth) {
        qInfo("peak memory not measured: /proc/self/clear_refs can't be written");
    } else {
        const QString figures =
            QStringLiteral("peak %1 MB above the program before showing, for a file of %2 MB")
                .arg(*growth >> 20)
                .arg(fileSize >> 20);
        qInfo("%s", qPrintable(figures));
        if (!underAddressSanitizer)
            QVERIFY2(*growth <= fileSize * 3 / 2, qPrintable(figures));
    }

    // Still usable: the last row is chosen with one key and shows its tip.
    parts(VNKForm)->ListBox1->setFocus();
    QTest::keyClick(parts(VNKForm)->ListBox1, Qt::Key_End);
    QCOMPARE(parts(VNKForm)->Panel1->caption(),
             QStringLiteral("10000000 - Come si scrive il programma numero 10000000"));
    QCOMPARE(memoText(), QStringLiteral("L'ultimo\n"));
    QVERIFY(m_failures.isEmpty());
}

QTEST_MAIN(BadInputTest)
#include "badinput-test.moc"
