#pragma once
// The message boxes of the topics windows. None has a parent: the main window may be disabled
// while they are shown.

#include <QString>

namespace topic_boxes {

// No icon, one OK button.
void showPlainMessage(const QString& text);
// "Confirm" with Yes and No; true only for Yes.
bool confirm(const QString& text);
// "Confirm" with a single Yes button.
void confirmYesOnly(const QString& text);

}  // namespace topic_boxes
