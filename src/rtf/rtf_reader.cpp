// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtf_reader.h"

#include <QByteArrayView>
#include <QTextDocument>

#include <new>

#include "core/run_time_error.h"
#include "rtf/rtf_parser.h"

namespace rtf_reader {

bool looksLikeRtf(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);  // a UTF-8 byte order mark some editors put first
    return view.trimmed().startsWith("{\\rtf");
}

void readRtf(const QByteArray& rtf, QTextDocument& document) {
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    try {
        document.clear();
        rtf_detail::parseRtf(rtf, document);
    } catch (const std::bad_alloc&) {
        // What was read so far stays in the document; the teacher is told it is not all.
        document.setUndoRedoEnabled(undo);
        throw RunTimeError(QStringLiteral(
            "Не хватает памяти, чтобы прочитать документ целиком: загружено только его начало."));
    }
    document.setUndoRedoEnabled(undo);
}

}  // namespace rtf_reader
