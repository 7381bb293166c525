// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtf_writer.h"

#include <QIODevice>

#include <new>

#include "core/atomic_write.h"
#include "core/system_error_text.h"
#include "rtf/rtf_document_writer.h"

namespace rtf_writer {

QByteArray toRtf(const QTextDocument& document) {
    try {
        return rtf_detail::documentToRtf(document);
    } catch (const std::bad_alloc&) {
        return {};  // writeRtf reports it; an RTF document is never empty
    }
}

bool writeRtf(const QTextDocument& document, QIODevice& device, QString* error) {
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!device.isOpen() || !device.isWritable())
        return fail(QStringLiteral("The device is not open for writing"));
    const QByteArray rtf = toRtf(document);
    if (rtf.isEmpty())
        return fail(QStringLiteral("недостаточно памяти для записи документа"));
    // A short write counts as failure too, though part of the document may already have reached
    // the device.
    if (device.write(rtf) != rtf.size())
        return fail(device.errorString());
    return true;
}

bool writeRtfFile(const QTextDocument& document, const QString& fileName, QString* error) {
    const QByteArray rtf = toRtf(document);
    if (rtf.isEmpty()) {
        if (error)
            *error = QStringLiteral("недостаточно памяти для записи документа");
        return false;
    }
    // A failure object that tests true means the file was not replaced; its code supplies the
    // reason.
    if (const atomic_write::Failure failure = atomic_write::replace(fileName, rtf)) {
        if (error)
            *error = system_error_text::reason(failure.errorCode);
        return false;
    }
    return true;
}

}  // namespace rtf_writer
