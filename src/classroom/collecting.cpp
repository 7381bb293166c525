// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/collecting.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "classroom/class_names.h"
#include "classroom/class_transport.h"
#include "core/cp1251.h"
#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/work_folder.h"
#include "testing/results_files.h"

namespace collecting {

namespace {

constexpr int kTakenRecordSize = 32;
const QString kTeacherIdFile = QStringLiteral("class-teacher-id");

QString publicationPath(const WorkFolder& folder, const QString& id) {
    return QDir(folder.file(kPublicationsFolder))
        .absoluteFilePath(class_names::publicationFile(id));
}

Verdict setAside(Verdict verdict, const QString& reason) {
    verdict.kind = Verdict::Kind::SetAside;
    verdict.reason = reason;
    return verdict;
}

}  // namespace

QString teacherId(const WorkFolder& folder) {
    const QString path = folder.file(kTeacherIdFile);
    if (QFileInfo(path).isFile()) {
        const QString kept = QString::fromLatin1(whole_file::read(path)).trimmed();
        if (class_names::isId(kept)) {
            return kept;
        }
    }
    const QString id = class_names::newId();
    whole_file::rewrite(path, id.toLatin1());
    return id;
}

void keepPublication(const WorkFolder& folder, const Publication& publication) {
    if (!class_names::isId(publication.id)) {
        throw RunTimeError(QStringLiteral("Неверный номер публикации: %1").arg(publication.id));
    }
    const QString folderPath = folder.file(kPublicationsFolder);
    if (!QDir().mkpath(folderPath)) {
        throw RunTimeError(QStringLiteral("Не удалось создать папку %1.")
                               .arg(QDir::toNativeSeparators(folderPath)));
    }
    whole_file::rewrite(publicationPath(folder, publication.id), publication::encode(publication));
}

std::optional<Publication> ownPublication(const WorkFolder& folder, const QString& id) {
    if (!class_names::isId(id)) {
        return std::nullopt;
    }
    const QString path = publicationPath(folder, id);
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    Publication publication = publication::decode(whole_file::read(path));
    if (publication.id != id) {
        return std::nullopt;
    }
    return publication;
}

std::set<QString> takenIds(const WorkFolder& folder) {
    const QString path = folder.file(kTakenFile);
    const QFileInfo info(path);
    std::set<QString> ids;
    if (!info.exists() && !info.isSymLink()) {
        return ids;
    }
    if (!info.isFile() || info.size() % kTakenRecordSize != 0) {
        throw RunTimeError(
            QStringLiteral("Файл %1 повреждён: его длина (%2 байт) не кратна длине записи "
                           "(%3 байт).\nПереименуйте его или перенесите из рабочей папки.")
                .arg(kTakenFile)
                .arg(info.size())
                .arg(kTakenRecordSize));
    }
    record_file::forEachRecord(path, kTakenRecordSize, [&](const char* data) {
        ids.insert(QString::fromLatin1(data, kTakenRecordSize));
    });
    return ids;
}

std::vector<Fetched> fetch(ClassTransport& transport, int max, const std::set<QString>& skip) {
    std::vector<QString> ids = transport.waitingSessions();
    std::sort(ids.begin(), ids.end());
    std::vector<Fetched> fetched;
    qint64 bytes = 0;
    for (const QString& id : ids) {
        // A batch held in memory stays small, however large the files students leave.
        if (static_cast<int>(fetched.size()) >= max || bytes >= kBatchBytes) {
            break;
        }
        if (skip.count(id) != 0) {
            continue;
        }
        try {
            fetched.push_back({id, transport.readSession(id)});
            bytes += fetched.back().bytes.size();
        } catch (const RunTimeError&) {
            // Left in the class: the next collecting tries it again.
        }
    }
    return fetched;
}

std::vector<Verdict> record(const WorkFolder& folder, const std::vector<Fetched>& sessions,
                            bool classIsOurs) {
    const std::set<QString> taken = takenIds(folder);
    std::set<QString> takenNow;
    std::vector<Verdict> verdicts;
    std::vector<ClassSession> good;
    for (const Fetched& fetched : sessions) {
        Verdict verdict;
        verdict.id = fetched.id;
        ClassSession session;
        try {
            session = class_session::decode(fetched.bytes);
        } catch (const RunTimeError& error) {
            verdicts.push_back(setAside(verdict, error.message()));
            continue;
        }
        verdict.student = cp1251::decode(session.finished.journal.studentName);
        verdict.computer = session.computer;
        if (session.id != fetched.id || !class_names::isId(session.id)) {
            verdicts.push_back(setAside(verdict, QStringLiteral("номер сеанса не совпадает с "
                                                                "именем его файла")));
            continue;
        }
        if (taken.count(session.id) != 0 || takenNow.count(session.id) != 0) {
            verdict.kind = Verdict::Kind::AlreadyTaken;
            verdicts.push_back(verdict);
            continue;
        }
        std::optional<Publication> own;
        try {
            own = ownPublication(folder, session.publicationId);
        } catch (const RunTimeError& error) {
            verdicts.push_back(
                setAside(verdict, QStringLiteral("копия публикации %1 не читается: %2")
                                      .arg(session.publicationId, error.message())));
            continue;
        }
        if (!own) {
            const QString reason =
                QStringLiteral("публикация %1 не этого учителя").arg(session.publicationId);
            if (classIsOurs) {
                verdicts.push_back(setAside(verdict, reason));
            } else {
                verdict.kind = Verdict::Kind::NotOurs;
                verdict.reason = reason;
                verdicts.push_back(verdict);
            }
            continue;
        }
        if (const QString reason = mismatch(*own, session); !reason.isEmpty()) {
            verdicts.push_back(setAside(verdict, reason));
            continue;
        }
        takenNow.insert(session.id);
        verdicts.push_back(verdict);
        good.push_back(std::move(session));
    }
    if (good.empty()) {
        return verdicts;
    }
    results_files::SessionRecording recording(folder);
    QByteArray ids;
    for (const ClassSession& session : good) {
        recording.appendStatistics(session.finished.statistics);
        recording.appendJournalEntry(session.finished.journal);
        recording.appendSession(session.finished.session);
        ids += session.id.toLatin1();
    }
    recording.appendRecords(kTakenFile, kTakenRecordSize, ids);
    recording.commit();
    return verdicts;
}

void settle(ClassTransport& transport, const std::vector<Verdict>& verdicts) {
    QString firstError;
    for (const Verdict& verdict : verdicts) {
        try {
            if (verdict.kind == Verdict::Kind::NotOurs) {
                continue;
            }
            if (verdict.kind == Verdict::Kind::SetAside) {
                transport.setAside(verdict.id);
            } else {
                transport.removeSession(verdict.id);
            }
        } catch (const RunTimeError& error) {
            if (firstError.isEmpty()) {
                firstError = error.message();
            }
        }
    }
    // Every verdict was tried; the first failure is told, and the rest waits for the next try.
    if (!firstError.isEmpty()) {
        throw RunTimeError(firstError);
    }
}

}  // namespace collecting
