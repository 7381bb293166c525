// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader on any bytes, and the writer on what it read: writing, reading that back and
// writing again must give the same RTF.

#include <QTextDocument>

#include "fuzz_support.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    rtf_reader::looksLikeRtf(input);
    QTextDocument document;
    rtf_reader::readRtf(input, document);
    const QByteArray first = rtf_writer::toRtf(document);

    QTextDocument again;
    rtf_reader::readRtf(first, again);
    if (rtf_writer::toRtf(again) != first) {
        fuzz::fail("RTF written from a read document changes when read and written again");
    }
    return 0;
}
