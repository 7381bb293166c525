// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The typed message boxes: plain, information and confirmation, with Russian captions and
// buttons whatever language Qt itself speaks. None has a parent, so they work while the main
// window is disabled.

#include <QString>

class QMessageBox;

namespace message_boxes {

inline const QString kErrorCaption = QStringLiteral("Ошибка");
inline const QString kConfirmCaption = QStringLiteral("Подтверждение");
inline const QString kInformationCaption = QStringLiteral("Информация");
// The program's name as its Russian users know it, the caption of plain message boxes.
inline const QString kProgramCaption = QStringLiteral("Зачёт");

// Gives the box's standard buttons their Russian captions ("Да", "Нет", "ОК", "Отмена", ...).
void nameButtons(QMessageBox& box);

// "Зачёт", no icon, one OK button.
void showPlainMessage(const QString& text);
// "Информация" with OK.
void showInformation(const QString& text);
// "Подтверждение" with "Да" and "Нет" (Escape and the close box count as "Нет"); true only
// for "Да".
bool confirm(const QString& text, bool yesByDefault = true);
// A question before an action that cannot be taken back: "Да" and "Нет", with "Нет" the default
// (Escape and the close box count as "Нет"); true only for "Да".
bool confirmDestructive(const QString& text);
enum class UnsavedChoice { Save, Discard, Cancel };
// Asks what to do with unsaved work: "Сохранить", "Не сохранять" or "Отмена" (the default,
// and what Escape and the close box give).
UnsavedChoice askAboutUnsaved(const QString& text);
// "Подтверждение" with a single "Да" button.
void confirmYesOnly(const QString& text);

}  // namespace message_boxes
