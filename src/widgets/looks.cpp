// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/looks.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QWidget>

#include "widgets/font_warm_up.h"

namespace looks {

namespace {

const QColor kFieldWhite(255, 255, 255);
const QColor kButtonFace(240, 240, 240);
const QColor kText(0, 0, 0);
// Dark enough for 4.5 : 1 on sky blue, on white and on the button face.
const QColor kDimText(72, 72, 72);
const QColor kHighlight(0, 0, 128);
const QColor kDisabledHighlight(100, 100, 100);

}  // namespace

QString fontFamily() {
    // The family is found on the first call and kept until the program ends. The wait has to come
    // before the first query of the font database.
    static const QString family = [] {
        font_warm_up::wait();
        const QString tahoma = QStringLiteral("Tahoma");
        return QFontDatabase::hasFamily(tahoma)
                   ? tahoma
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont uiFont(qreal pointSize, bool bold) {
    QFont font(fontFamily());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// A height of 11 pixels becomes 11 * 0.75 = 8.25 points; the size is passed as a qreal, so the
// fraction is kept.
QFont tahoma(int pixelSize, bool bold) {
    // 96 pixels to the inch, 72 points to the inch.
    return uiFont(pixelSize * 0.75, bold);
}

QPalette windowPalette() {
    // Derives the bevel shades (light, midlight, mid, dark, shadow) from the button face.
    QPalette palette(kButtonFace, skyBlue());
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, skyBlue());
        palette.setColor(group, QPalette::WindowText, kText);
        palette.setColor(group, QPalette::Button, kButtonFace);
        palette.setColor(group, QPalette::ButtonText, kText);
        // A disabled field keeps its white, so its text reads as well as anywhere else.
        palette.setColor(group, QPalette::Base, kFieldWhite);
        palette.setColor(group, QPalette::AlternateBase, kButtonFace);
        palette.setColor(group, QPalette::Text, kText);
        palette.setColor(group, QPalette::BrightText, kFieldWhite);
        palette.setColor(group, QPalette::PlaceholderText, kDimText);
        palette.setColor(group, QPalette::Highlight, kHighlight);
        palette.setColor(group, QPalette::HighlightedText, kFieldWhite);
        palette.setColor(group, QPalette::ToolTipBase, kFieldWhite);
        palette.setColor(group, QPalette::ToolTipText, kText);
        palette.setColor(group, QPalette::Link, QColor(0, 0, 192));
        palette.setColor(group, QPalette::LinkVisited, QColor(96, 0, 128));
    }
    // Disabled texts, selections and links are dimmed; everything else stays as it is.
    const auto disabled = QPalette::Disabled;
    // This has to follow the loop above, which gives the disabled group the normal text colours
    // too.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText,
                                           QPalette::Text, QPalette::Link, QPalette::LinkVisited}) {
        palette.setColor(disabled, role, kDimText);
    }
    palette.setColor(disabled, QPalette::Highlight, kDisabledHighlight);
    return palette;
}

void useProgramStyle() {
    // Fusion is built into Qt Widgets: no style plugin is loaded for it.
    const QString fusion = QStringLiteral("fusion");
    if (QApplication::style()->name() != fusion) {
        QApplication::setStyle(fusion);
    }
}

void applyWindowLooks(QWidget* window) {
    useProgramStyle();
    window->setPalette(windowPalette());
    window->setAutoFillBackground(true);
    window->setFont(tahoma(11));
}

// Works on a copy of the widget's present palette, so a palette set afterwards replaces the red.
// The disabled group is left out, which lets a disabled widget keep its dimmed text.
void setAlertColour(QWidget* widget) {
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, alertRed());
        palette.setColor(group, QPalette::Text, alertRed());
    }
    widget->setPalette(palette);
}

void showPasswordStars(QLineEdit* field) {
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    field->setPalette(windowPalette());
}

void applyHintLooks() {
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, kFieldWhite);
    palette.setColor(QPalette::ToolTipText, kText);
    QToolTip::setPalette(palette);
}

QString hintText(const QString& hint) {
    QString text = hint;
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void resizeWithinScreen(QWidget* window, QSize wanted) {
    const QSize frameAllowance(16, 48);
    // With 1024 x 768 available, a wish for 1200 x 700 becomes 1008 x 700. The layout's minimum is
    // applied last, so it wins even where the screen is smaller.
    if (const QScreen* shown = window->screen()) {
        wanted = wanted.boundedTo(shown->availableGeometry().size() - frameAllowance);
    }
    window->resize(wanted.expandedTo(window->minimumSizeHint()));
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    // Both frameGeometry() and move() count the window frame, so the whole window is centred and
    // not just its contents. A 400 x 200 frame on an available area of 1920 x 1040 at the origin
    // goes to 760, 420.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

}  // namespace looks
