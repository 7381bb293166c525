// SPDX-License-Identifier: GPL-3.0-or-later
#include "exports/csv_export.h"

#include <cstddef>

#include "core/cp1251.h"
#include "core/work_folder.h"
#include "exports/export_file.h"
#include "results/question_table.h"
#include "results/statistics_report.h"
#include "testing/results_files.h"

namespace csv_export {

namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
const QString kLineEnd = QStringLiteral("\r\n");

template <std::size_t N>
QString headerRow(const QString (&names)[N], QChar separator) {
    QString row;
    for (const QString& name : names) {
        if (!row.isEmpty()) {
            row += separator;
        }
        row += field(name, separator);
    }
    return row + kLineEnd;
}

}  // namespace

QChar fieldSeparator(QChar decimalSeparator) {
    return decimalSeparator == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
}

QString field(const QString& text, QChar separator) {
    const bool quoted = text.contains(separator) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quoted) {
        return text;
    }
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString share(int percent, QChar decimalSeparator) {
    return QString::number(percent / 100) + decimalSeparator +
           QStringLiteral("%1").arg(percent % 100, 2, 10, QLatin1Char('0'));
}

void writeJournal(const WorkFolder& folder, QChar decimalSeparator, const QString& path) {
    const QChar separator = fieldSeparator(decimalSeparator);
    ExportFile file(path);
    file.append(kByteOrderMark + headerRow(kJournalHeader, separator).toUtf8());
    QString row;
    results_files::scanJournal(folder, [&](const JournalRecord::View& record) {
        row.clear();
        row += field(cp1251::decode(record.date), separator);
        row += separator;
        row += field(cp1251::decode(record.studentName), separator);
        row += separator;
        row += field(cp1251::decode(record.grade), separator);
        row += kLineEnd;
        file.append(row.toUtf8());
    });
    file.commit();
}

void writeStatistics(const WorkFolder& folder, QChar decimalSeparator, const QString& path) {
    const QChar separator = fieldSeparator(decimalSeparator);
    ExportFile file(path);
    QuestionTable table;
    statistics_report::questions(folder, table);
    file.append(kByteOrderMark + headerRow(kStatisticsHeader, separator).toUtf8());
    for (const QuestionTally& entry : table.entries) {
        if (entry.wrongTotal == 0) {
            continue;
        }
        const QString row = field(cp1251::decode(entry.questionText), separator) + separator +
                            QString::number(qint64{entry.rightTotal} + entry.wrongTotal) +
                            separator + QString::number(entry.rightTotal) + separator +
                            field(share(entry.percentRight, decimalSeparator), separator) +
                            kLineEnd;
        file.append(row.toUtf8());
    }
    file.commit();
}

}  // namespace csv_export
