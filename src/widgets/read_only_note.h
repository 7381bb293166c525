// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A borderless read-only text on the sky-blue background, for what the teacher reads but never
// types into: a message, the previous settings, the terms of use.

class QPlainTextEdit;
class QString;
class QWidget;

QPlainTextEdit* makeReadOnlyNote(QWidget* parent, const QString& objectName);
