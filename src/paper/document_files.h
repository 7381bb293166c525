// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading and saving the editor's document: RTF for rich text, plain text for anything else.

#include <QString>

class QTextDocument;

namespace document_files {

// Replaces the document with the file's content; an unreadable file throws with its reason.
void loadDocument(const QString& fileName, QTextDocument& document);

// Replaces the file with the document atomically; a failed write throws with its reason and
// leaves any earlier file as it was.
void saveDocument(const QTextDocument& document, const QString& fileName);

}  // namespace document_files
