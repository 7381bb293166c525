// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/read_only_note.h"

#include <QPlainTextEdit>

#include "widgets/looks.h"

QPlainTextEdit* makeReadOnlyNote(QWidget* parent, const QString& objectName) {
    auto* note = new QPlainTextEdit(parent);
    note->setObjectName(objectName);
    note->setReadOnly(true);
    note->setFrameShape(QFrame::NoFrame);
    QPalette palette = note->palette();
    palette.setColor(QPalette::Base, looks::skyBlue());
    note->setPalette(palette);
    return note;
}
