// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/message_boxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace message_boxes {

void nameButtons(QMessageBox& box) {
    static const std::pair<QMessageBox::StandardButton, const char16_t*> kCaptions[] = {
        {QMessageBox::Ok, u"ОК"},          {QMessageBox::Yes, u"Да"},
        {QMessageBox::No, u"Нет"},         {QMessageBox::Cancel, u"Отмена"},
        {QMessageBox::Save, u"Сохранить"}, {QMessageBox::Discard, u"Не сохранять"},
    };
    for (const auto& [button, caption] : kCaptions) {
        // A box returns null for a standard button it does not have, so one table serves every
        // combination of buttons.
        if (QAbstractButton* shown = box.button(button)) {
            shown->setText(QString::fromUtf16(caption));
        }
    }
}

void showPlainMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kProgramCaption, text, QMessageBox::Ok);
    nameButtons(box);
    box.exec();
}

void showInformation(const QString& text) {
    QMessageBox box(QMessageBox::Information, kInformationCaption, text, QMessageBox::Ok);
    nameButtons(box);
    box.exec();
}

bool confirm(const QString& text, bool yesByDefault) {
    QMessageBox box(QMessageBox::Question, kConfirmCaption, text,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(yesByDefault ? QMessageBox::Yes : QMessageBox::No);
    // Closing the box without a choice gives No, even when Yes is the default button.
    box.setEscapeButton(QMessageBox::No);
    nameButtons(box);
    return box.exec() == QMessageBox::Yes;
}

bool confirmDestructive(const QString& text) {
    QMessageBox box(QMessageBox::Question, kConfirmCaption, text,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    nameButtons(box);
    return box.exec() == QMessageBox::Yes;
}

UnsavedChoice askAboutUnsaved(const QString& text) {
    QMessageBox box(QMessageBox::Warning, kConfirmCaption, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    nameButtons(box);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedChoice::Save;
        case QMessageBox::Discard:
            return UnsavedChoice::Discard;
        // Cancel and anything unexpected end here, so work is discarded only when that button was
        // really chosen.
        default:
            return UnsavedChoice::Cancel;
    }
}

void confirmYesOnly(const QString& text) {
    // With a single button, Escape and the close box count as that button too, so there is no
    // answer to return.
    QMessageBox box(QMessageBox::Question, kConfirmCaption, text, QMessageBox::Yes);
    nameButtons(box);
    box.exec();
}

}  // namespace message_boxes
