/*
 * Runs modal message boxes: a call returns once its box is closed. Both question boxes get their
 * captions from one shared helper.
 */
#include "topics/topic_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace topic_boxes {

namespace {

// button() gives null for a button the box lacks, so this serves the Yes/No box and the Yes-only
// one alike.
void nameButtons(QMessageBox& box) {
    if (QAbstractButton* yes = box.button(QMessageBox::Yes)) {
        yes->setText(QStringLiteral("&Yes"));
    }
    if (QAbstractButton* no = box.button(QMessageBox::No)) {
        no->setText(QStringLiteral("&No"));
    }
}

}  // namespace

void showPlainMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok);
    box.exec();
}

bool confirm(const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as No, so confirm returns false.
    box.setEscapeButton(QMessageBox::No);
    nameButtons(box);
    return box.exec() == QMessageBox::Yes;
}

void confirmYesOnly(const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::Yes);
    nameButtons(box);
    box.exec();
}

}  // namespace topic_boxes
