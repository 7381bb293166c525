/*
 * Converts a text document to RTF in memory, then hands the bytes to a device or a file.
 * writeRtfFile goes through writeRtf, which goes through toRtf, so conversion finishes before any
 * output is written. Failures come back as false with a reason in error.
 */
#include "platform/rtf_writer.h"

#include <QIODevice>
#include <QSaveFile>

#include <new>

#include "platform/rtf_document_writer.h"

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
        // error may be null; the caller then learns only that writing failed.
        if (error)
            *error = reason;
        return false;
    };
    if (!device.isOpen() || !device.isWritable())
        return fail(QStringLiteral("The device is not open for writing"));
    const QByteArray rtf = toRtf(document);
    if (rtf.isEmpty())
        return fail(QStringLiteral("Not enough memory to write the document"));
    // A short write counts as failure too, not just the -1 of an outright error.
    if (device.write(rtf) != rtf.size())
        return fail(device.errorString());
    return true;
}

bool writeRtfFile(const QTextDocument& document, const QString& fileName, QString* error) {
    // QSaveFile collects the output in a temporary file and replaces the target only on commit, so
    // a failed write leaves an existing file intact.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!writeRtf(document, file, error)) {
        // writeRtf has already filled in error, so only the pending output is dropped here.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace rtf_writer
