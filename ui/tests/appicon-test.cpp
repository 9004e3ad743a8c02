// SPDX-License-Identifier: MIT

// The application's icon, made without Qt's image format plugins: still the resource's image.

#include "shell/appicon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

class AppIconTest final : public QObject {
    Q_OBJECT

private slots:
    void iconIsTheResourceImage();
};

void AppIconTest::iconIsTheResourceImage()
{
    // Made from the drawing without reading the PNG, it must still be the PNG's image, pixel for pixel.
    const QImage resource = QImage(QStringLiteral(":/varnok.png")).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!resource.isNull());
    QCOMPARE(ui::shell::applicationPixmap().toImage().convertToFormat(QImage::Format_ARGB32), resource);
    QCOMPARE(ui::shell::applicationIcon().availableSizes(), QList<QSize>{resource.size()});
}

QTEST_MAIN(AppIconTest)
#include "appicon-test.moc"
