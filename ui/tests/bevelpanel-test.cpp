// SPDX-License-Identifier: MIT

// The bevelled panel, as the main window's title panel uses it: its caption centred with tabs expanded.

#include "components/bevelpanel.h"
#include "components/fonts.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstdlib>
#include <utility>

using namespace ui::components;

namespace {

/// The first and last column of \a area in \a image holding a pixel of another colour than \a background.
std::pair<int, int> inkColumns(const QImage& image, const QRect& area, QRgb background)
{
    // Both ends stay at -1 when the area holds no ink, and the test's check of first >= 0 relies
    // on that.
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (image.pixel(x, y) != background) {
                first = first < 0 ? x : first;
                last = x;
                // One inked pixel settles a column, so the scan goes on to the next; last keeps
                // moving right, while first stays where it was set.
                break;
            }
    return {first, last};
}

} // namespace

class BevelPanelTest final : public QObject {
    Q_OBJECT

private slots:
    void titlePanelCentresItsCaptionWithTabsExpanded_data();
    void titlePanelCentresItsCaptionWithTabsExpanded();
};

void BevelPanelTest::titlePanelCentresItsCaptionWithTabsExpanded_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addRow("one tab") << QStringLiteral("AAAA\tBBBB");
    QTest::addRow("tabs lining up a credit") << QStringLiteral("07 - Catturare lo schermo\t\t\tTratto da: X");
    // The "&" marks the access key and is not drawn, so the width must match what Qt gets with
    // TextShowMnemonic.
    QTest::addRow("tab after an access key") << QStringLiteral("&Uno\tDue");
}

void BevelPanelTest::titlePanelCentresItsCaptionWithTabsExpanded()
{
    QFETCH(QString, caption);
    BevelPanel panel;
    panel.setBevels(BevelPanel::Bevel::Raised, BevelPanel::Bevel::Lowered, 1);
    panel.setFont(pixelFont(comicSansMs, 16));
    panel.resize(800, 33);
    const QRgb background = panel.color().rgb();
    const int inset = panel.frameInset();
    // The bevels differ in colour from the background, so they are cut off here or they would
    // count as ink.
    const QRect inside = panel.rect().adjusted(inset, inset, -inset, -inset);
    // Each call leaves its text in the shared panel and renders it anew. RGB32 makes each pixel
    // opaque, which lets it be compared with the value from QColor::rgb().
    const auto drawnColumns = [&](const QString& text) {
        panel.setCaption(text);
        const QImage image = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return inkColumns(image, inside, background);
    };

    // The same caption drawn from the left, where Qt expands tabs to the font's tab stops.
    QImage reference(panel.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and without the fill they would be taken for ink.
    reference.fill(background);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&reference);
        painter.setFont(panel.font());
        painter.setPen(panel.palette().color(QPalette::WindowText));
        painter.drawText(reference.rect(),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextExpandTabs,
                         caption);
    }
    const auto [referenceFirst, referenceLast] = inkColumns(reference, reference.rect(), background);
    const auto [first, last] = drawnColumns(caption);
    QVERIFY(first >= 0);
    // Widths are compared, not positions, because the reference starts at the left edge and the
    // panel's caption does not.
    QVERIFY2(std::abs((last - first) - (referenceLast - referenceFirst)) <= 1,
             qPrintable(QStringLiteral("%1 pixels wide, from the left %2")
                            .arg(last - first)
                            .arg(referenceLast - referenceFirst)));
    // Tabs drawn as single spaces would make both captions equally wide, so a narrower one here
    // proves that the tabs were expanded. The copy keeps caption itself unchanged.
    const auto [spacedFirst, spacedLast] =
        drawnColumns(QString(caption).replace(QLatin1Char('\t'), QLatin1Char(' ')));
    QVERIFY(spacedLast - spacedFirst < last - first);
    // Centred: as much room on either side.
    const int left = first - inside.left();
    const int right = inside.right() - last;
    // A difference of 3 means at most 1.5 pixels off centre: 300 left and 303 right pass, 300 and
    // 304 fail.
    QVERIFY2(std::abs(left - right) <= 3,
             qPrintable(QStringLiteral("%1 pixels left, %2 right").arg(left).arg(right)));
}

QTEST_MAIN(BevelPanelTest)
#include "bevelpanel-test.moc"
