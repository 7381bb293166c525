// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing a long RTF document of short paragraphs.
//
//   bench_rtf gen FILE PARAGRAPHS      writes an RTF of PARAGRAPHS short paragraphs
//   bench_rtf read FILE                times reading the file and turning it into a document
//   bench_rtf read-floor FILE          times reading the file's bytes
//   bench_rtf read-qt PARAGRAPHS       times QTextDocument::setPlainText of the paragraphs gen
//                                      writes: Qt's own cost of a document of that many blocks
//   bench_rtf write FILE PARAGRAPHS    times turning a document of PARAGRAPHS into RTF and
//                                      writing it
//   bench_rtf write-floor FROM FILE    times writing FROM's bytes (what write wrote) to FILE
//   bench_rtf idle                     starts and quits: the baseline of peak memory

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>
#include <string>

#include "bench_common.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

namespace {

// The text of paragraph `index` of the generated file, as the reader decodes it.
QChar generatedLetter(long long index) {
    return index % 4 != 3 ? QChar(static_cast<char16_t>('a' + index % 26))
                          : QChar(static_cast<char16_t>(0x0430 + index % 32));
}

// One letter or two per paragraph, cycling through the Cyrillic alphabet in CP1251.
QString paragraphText(long long index) {
    const QChar letter(0x0430 + static_cast<int>(index % 32));
    return index % 3 == 0 ? QString(letter) + letter : QString(letter);
}

// The texts of paragraphs 0 .. paragraphs - 1 joined by line breaks, as setPlainText takes them.
template <typename Text>
QString plainText(long long paragraphs, Text text) {
    QString joined;
    joined.reserve(paragraphs * 3);
    for (long long i = 0; i < paragraphs; ++i) {
        if (i > 0) {
            joined += QLatin1Char('\n');
        }
        joined += text(i);
    }
    return joined;
}

void generate(const std::string& path, long long paragraphs) {
    QByteArray rtf(
        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Times New Roman;}}"
        "\\f0\\fs24\n");
    rtf.reserve(paragraphs * 6 + 200);
    for (long long i = 0; i < paragraphs; ++i) {
        // Mostly plain letters, every fourth paragraph a \'xx escape, as word processors write.
        const char16_t letter = generatedLetter(i).unicode();
        if (letter < 0x80) {
            rtf.append(static_cast<char>(letter));
        } else {
            rtf.append("\\'").append(QByteArray::number(0xe0 + (letter - 0x0430), 16));
        }
        rtf.append("\\par\n");
    }
    rtf.append("}\n");
    bench::writeBytes(path, rtf.constData(), static_cast<std::size_t>(rtf.size()), false);
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "idle") {
        return 0;
    }
    if (argc < 3) {
        bench::fail("usage: bench_rtf MODE FILE ...");
    }
    const std::string path = argv[2];  // read-qt: the number of paragraphs

    if (mode == "gen" && argc == 4) {
        generate(path, bench::number(argv[3]));
    } else if (mode == "read") {
        QTextDocument document;
        const bench::Stopwatch clock;
        const auto bytes = bench::readWhole(path);
        rtf_reader::readRtf(
            QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), document);
        bench::reportStep(clock.seconds());
        bench::reportCount("paragraphs", document.blockCount());
    } else if (mode == "read-qt") {
        const QString text = plainText(bench::number(argv[2]), generatedLetter);
        QTextDocument document;
        document.setUndoRedoEnabled(false);
        const bench::Stopwatch clock;
        document.setPlainText(text);
        bench::reportStep(clock.seconds());
        bench::reportCount("paragraphs", document.blockCount());
    } else if (mode == "read-floor") {
        const bench::Stopwatch clock;
        const auto bytes = bench::readWhole(path);
        bench::reportStep(clock.seconds());
        bench::reportCount("bytes", static_cast<long long>(bytes.size()));
    } else if (mode == "write" && argc == 4) {
        QTextDocument document;
        document.setPlainText(plainText(bench::number(argv[3]), paragraphText));
        const bench::Stopwatch clock;
        const QByteArray rtf = rtf_writer::toRtf(document);
        bench::writeBytes(path, rtf.constData(), static_cast<std::size_t>(rtf.size()), false);
        bench::reportStep(clock.seconds());
        bench::reportCount("bytes", rtf.size());
    } else if (mode == "write-floor" && argc == 4) {
        const auto bytes = bench::readWhole(path);
        const bench::Stopwatch clock;
        bench::writeBytes(argv[3], bytes.data(), bytes.size(), false);
        bench::reportStep(clock.seconds());
        bench::reportCount("bytes", static_cast<long long>(bytes.size()));
    } else {
        bench::fail("unknown mode " + mode);
    }
    return 0;
}
