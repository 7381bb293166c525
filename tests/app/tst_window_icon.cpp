// SPDX-License-Identifier: GPL-3.0-or-later
// The window icon is decoded without the toolkit's image reader: its pixels must be the ones
// that reader gives for the same resource.

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtTest>

#include "app/window_icon.h"

class WindowIconTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void iconHasTheReadersPixels();
};

void WindowIconTest::iconHasTheReadersPixels() {
    // Both through a pixmap, which keeps its pixels premultiplied by their alpha.
    const QImage expected = QPixmap::fromImage(QImage(QStringLiteral(":/icons/zachet.png")))
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!expected.isNull());
    window_icon::install();
    const QIcon icon = QApplication::windowIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>{expected.size()});
    QCOMPARE(icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32),
             expected);
}

QTEST_MAIN(WindowIconTest)
#include "tst_window_icon.moc"
