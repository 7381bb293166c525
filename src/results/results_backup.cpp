#include "results/results_backup.h"

#include <QByteArray>
#include <QFileInfo>

#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/work_folder.h"
#include "testing/results_files.h"
#include "testing/results_records.h"

namespace results_backup {

namespace {

// A dangling symbolic link counts as taken too: writing there would replace it.
bool taken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A regular file with at least one byte; anything else leaves nothing to keep.
bool holdsData(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

}  // namespace

QString copyName(const WorkFolder& folder, const QString& fileName, const QDate& day) {
    const QFileInfo file(fileName);
    const QString dotSuffix =
        file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    const QString dated = file.completeBaseName() + QLatin1Char('-') + day.toString(Qt::ISODate);
    QString name = dated + dotSuffix;
    for (int n = 2; taken(folder.file(name)); ++n) {
        name = dated + QLatin1Char('-') + QString::number(n) + dotSuffix;
    }
    return name;
}

Clearing plan(const WorkFolder& folder, ResultsFile kind, const QDate& day) {
    Clearing clearing;
    clearing.kind = kind;
    const bool journal = kind == ResultsFile::Journal;
    clearing.fileName = journal ? results_files::kJournalFile : results_files::kStatisticsFile;
    const QString path = folder.file(clearing.fileName);
    clearing.hasData = holdsData(path);
    if (clearing.hasData) {
        clearing.records =
            record_file::count(path, journal ? JournalRecord::kSize : StatisticsRecord::kSize);
    }
    clearing.copyName = copyName(folder, clearing.fileName, day);
    return clearing;
}

QString recordCount(qint64 count) {
    const qint64 lastTwo = count % 100;
    const qint64 last = count % 10;
    const char* word = "записей";
    if (last == 1 && lastTwo != 11) {
        word = "запись";
    } else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
        word = "записи";
    }
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(word);
}

QString question(const Clearing& clearing) {
    const QString text = clearing.kind == ResultsFile::Journal
                             ? QStringLiteral(
                                   "Удалить из журнала оценок %1?\n"
                                   "Копия журнала останется в файле %2.")
                             : QStringLiteral(
                                   "Удалить из статистики %1 об ответах на вопросы?\n"
                                   "Копия статистики останется в файле %2.");
    return text.arg(recordCount(clearing.records), clearing.copyName);
}

void keepCopyAndEmpty(const WorkFolder& folder, const QString& fileName, const QString& copyName) {
    const QString path = folder.file(fileName);
    if (holdsData(path)) {
        try {
            whole_file::copy(path, folder.file(copyName));
        } catch (const RunTimeError& error) {
            throw RunTimeError(error.message() +
                               QStringLiteral("\nФайл %1 не очищен.").arg(fileName));
        }
    }
    whole_file::rewrite(path, QByteArray());
}

}  // namespace results_backup
