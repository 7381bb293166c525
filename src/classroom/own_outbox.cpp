// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/own_outbox.h"

#include <QCryptographicHash>
#include <QDir>

#include "classroom/class_names.h"
#include "classroom/class_session.h"
#include "classroom/collecting.h"
#include "classroom/outbox.h"
#include "core/run_time_error.h"
#include "core/work_folder.h"
#include "testing/results_files.h"

namespace own_outbox {

namespace {

constexpr int kNameDigits = 32;

// How a failed recording's message ends; a kept session says instead that it waits.
const QString kNotRecorded = QStringLiteral("\nРезультат этого тестирования не записан.");

QString stateHome() {
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured)) {
        return configured;
    }
    return QDir::home().absoluteFilePath(QStringLiteral(".local/state"));
}

}  // namespace

QString folderFor(const WorkFolder& folder) {
    const QByteArray digest = QCryptographicHash::hash(QDir::cleanPath(folder.path()).toUtf8(),
                                                       QCryptographicHash::Sha256)
                                  .toHex();
    return QDir(stateHome())
        .absoluteFilePath(QStringLiteral("zachet/own/") +
                          QString::fromLatin1(digest.left(kNameDigits)));
}

void recordOrKeep(const WorkFolder& folder, Outbox& box, const FinishedSession& finished) {
    try {
        results_files::record(folder, finished);
    } catch (const RunTimeError& error) {
        ClassSession kept;
        kept.formatVersion = class_names::kFormatVersion;
        kept.id = class_names::newId();
        kept.finished = finished;
        try {
            box.keep(kept);
        } catch (const RunTimeError&) {
            throw error;
        }
        QString message = error.message();
        if (message.endsWith(kNotRecorded)) {
            message.chop(kNotRecorded.size());
        }
        throw RunTimeError(message +
                           QStringLiteral("\nРезультат этого тестирования пока не записан: он "
                                          "сохранён и будет записан в рабочую папку, когда она "
                                          "снова станет доступна."));
    }
}

int recordKept(const WorkFolder& folder, Outbox& box) {
    int recorded = 0;
    for (const QString& id : box.ids()) {
        const QByteArray bytes = box.read(id);
        if (bytes.isEmpty()) {
            continue;
        }
        ClassSession kept;
        try {
            kept = class_session::decode(bytes);
        } catch (const RunTimeError&) {
            continue;  // stays in the outbox, where the teacher can still find it
        }
        if (!class_names::isId(kept.id)) {
            continue;
        }
        // The id goes into the taken list in the same change, so that a kill before the
        // outbox copy is removed does not record the session a second time.
        try {
            if (collecting::takenIds(folder).count(kept.id) == 0) {
                results_files::SessionRecording recording(folder);
                recording.appendStatistics(kept.finished.statistics);
                recording.appendJournalEntry(kept.finished.journal);
                recording.appendSession(kept.finished.session);
                recording.appendRecords(collecting::kTakenFile, kept.id.size(), kept.id.toLatin1());
                recording.commit();
                ++recorded;
            }
        } catch (const RunTimeError&) {
            return recorded;
        }
        box.remove(id);
    }
    return recorded;
}

}  // namespace own_outbox
