// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/document_files.h"

#include <QFileInfo>
#include <QTextDocument>

#include "core/plain_text_loader.h"
#include "core/record_file.h"
#include "core/run_time_error.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

namespace document_files {

// Decided by the content, as word processors do: a file that begins as RTF is rich text.
void loadDocument(const QString& fileName, QTextDocument& document) {
    const QByteArray bytes = whole_file::read(fileName);
    if (rtf_reader::looksLikeRtf(bytes)) {
        rtf_reader::readRtf(bytes, document);
    } else {
        document.setPlainText(plain_text_loader::decode(bytes));
    }
}

void saveDocument(const QTextDocument& document, const QString& fileName) {
    QString reason;
    if (!rtf_writer::writeRtfFile(document, fileName, &reason)) {
        throw RunTimeError::writeFailed(QFileInfo(fileName).fileName(), reason);
    }
}

}  // namespace document_files
