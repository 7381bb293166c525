// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

namespace {

// The directory is removed when the static is destroyed at a normal exit. abort() skips
// destructors, so after a finding the directory stays on disk.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    if (!dir.isValid()) {
        fail("no temporary working folder");
    }
    return dir;
}

}  // namespace

std::vector<QByteArray> splitParts(const std::uint8_t* data, std::size_t size,
                                   std::size_t maxParts) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view separator(kPartSeparator);
    std::vector<QByteArray> parts;
    std::size_t start = 0;
    // Stops one part early to leave room for the rest: "a::file::b::file::c" with maxParts 2 gives
    // "a" and "b::file::c".
    while (parts.size() + 1 < maxParts) {
        const std::size_t found = input.find(separator, start);
        if (found == std::string_view::npos) {
            break;
        }
        parts.emplace_back(input.data() + start, static_cast<qsizetype>(found - start));
        start = found + separator.size();
    }
    // Added in any case, so the result has at least one part; it is empty when the input is empty
    // or ends in a separator.
    parts.emplace_back(input.data() + start, static_cast<qsizetype>(size - start));
    return parts;
}

void startApplication(bool gui) {
    // Static because Qt keeps references to argc and argv for as long as the application lives.
    static int argc = 1;
    static char name[] = "zachet_fuzz";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process and never destroyed: libFuzzer leaves through exit(),
    // when Qt's own globals may already be gone.
    static QCoreApplication* application = nullptr;
    if (application != nullptr) {
        return;
    }
    if (gui) {
        // Qt picks its platform while the application is constructed, so the variable must be set
        // before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = new QGuiApplication(argc, argv);
    } else {
        application = new QCoreApplication(argc, argv);
    }
}

const WorkFolder& freshFolder() {
    static const WorkFolder folder(scratch().path());
    QDir dir(scratch().path());
    for (const QString& entry :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // remove() deletes files but not directories, so a failure leads to the recursive removal.
        if (!dir.remove(entry) && !QDir(dir.filePath(entry)).removeRecursively()) {
            fail("could not empty the working folder");
        }
    }
    return folder;
}

void writeFile(const QString& name, const QByteArray& contents) {
    QFile file(QDir(scratch().path()).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        fail("could not write a file of the input");
    }
}

QByteArray readFile(const QString& name) {
    QFile file(QDir(scratch().path()).filePath(name));
    // A missing file and an empty one give the same empty result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeParts(const std::vector<QByteArray>& parts, const std::vector<QString>& names) {
    for (std::size_t i = 0; i < parts.size() && i < names.size(); ++i) {
        writeFile(names[i], parts[i]);
    }
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

}  // namespace fuzz
