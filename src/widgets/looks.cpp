#include "widgets/looks.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace looks {

QFont tahoma(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void applyWindowLooks(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, skyBlue());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(tahoma(11));
}

QString hintText(const QString& hint) {
    QString text = hint;
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

}  // namespace looks
