#pragma once
// The typed message boxes: plain, information and confirmation, with the toolkit's captions and
// buttons. None has a parent, so they work while the main window is disabled.

#include <QString>

namespace message_boxes {

// No icon, one OK button.
void showPlainMessage(const QString& text);
// "Information" with OK.
void showInformation(const QString& text);
// "Confirm" with Yes and No (Escape and the close box count as No); true only for Yes.
bool confirm(const QString& text, bool yesByDefault = true);
// A question before an action that cannot be taken back: "Да" and "Нет", with "Нет" the default
// (Escape and the close box count as "Нет"); true only for "Да".
bool confirmDestructive(const QString& text);
enum class UnsavedChoice { Save, Discard, Cancel };
// Asks what to do with unsaved work: "Сохранить", "Не сохранять" or "Отмена" (the default,
// and what Escape and the close box give).
UnsavedChoice askAboutUnsaved(const QString& text);
// "Confirm" with a single Yes button.
void confirmYesOnly(const QString& text);

}  // namespace message_boxes
