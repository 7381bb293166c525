// SPDX-License-Identifier: GPL-3.0-or-later
#include "exports/csv_export.h"

#include <QRegularExpression>
#include <cstddef>

#include "core/cp1251.h"
#include "core/work_folder.h"
#include "exports/export_file.h"
#include "results/question_table.h"
#include "results/statistics_report.h"
#include "system/calendar.h"
#include "testing/results_files.h"

namespace csv_export {

namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
const QString kLineEnd = QStringLiteral("\r\n");

// N is deduced from the array, so headers of different lengths need no separate count.
template <std::size_t N>
QString headerRow(const QString (&names)[N], QChar separator) {
    QString row;
    for (const QString& name : names) {
        // An empty row means that no name has been added yet; this works because the header names
        // are not empty.
        if (!row.isEmpty()) {
            row += separator;
        }
        row += field(name, separator);
    }
    return row + kLineEnd;
}

}  // namespace

QChar fieldSeparator(QChar decimalSeparator) {
    // Keeps the two apart: with a decimal comma, "0,67" fits between semicolons without quotes.
    return decimalSeparator == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
}

bool startsAFormula(const QString& text) {
    static const QRegularExpression kNumber(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+([.,][0-9]+)?")));
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.front();
    const bool marked = first == u'=' || first == u'+' || first == u'-' || first == u'@' ||
                        first == u'\t' || first == u'\r';
    return marked && !kNumber.match(text).hasMatch();
}

QString field(const QString& cell, QChar separator) {
    const QString text = startsAFormula(cell) ? QLatin1Char('\'') + cell : cell;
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
    // The remainder is padded to two digits, so 5 gives "0" and "05", not "0" and "5".
    return QString::number(percent / 100) + decimalSeparator +
           QStringLiteral("%1").arg(percent % 100, 2, 10, QLatin1Char('0'));
}

QString isoDate(const QString& text, bool monthBeforeDay) {
    static const QRegularExpression kDate(QRegularExpression::anchoredPattern(QStringLiteral(
        R"(\s*([0-9]{1,4})\s*([./-])\s*([0-9]{1,2})\s*[./-]\s*([0-9]{1,4})\s*\.?\s*)")));
    const QRegularExpressionMatch match = kDate.match(text);
    if (!match.hasMatch()) {
        return {};
    }
    const QString first = match.captured(1);
    const QString last = match.captured(4);
    int year = 0;
    int month = 0;
    int day = 0;
    if (first.size() == 4 && last.size() <= 2) {
        year = first.toInt();
        month = match.captured(3).toInt();
        day = last.toInt();
    } else if (first.size() <= 2 && (last.size() == 2 || last.size() == 4)) {
        year = last.size() == 2 ? 2000 + last.toInt() : last.toInt();
        const bool dayFirst = match.captured(2) != u"/" || !monthBeforeDay;
        day = (dayFirst ? first : match.captured(3)).toInt();
        month = (dayFirst ? match.captured(3) : first).toInt();
    }
    const QDate date(year, month, day);
    return date.isValid() && year > 0 ? date.toString(Qt::ISODate) : QString();
}

void writeJournal(const WorkFolder& folder, const Calendar& calendar, const QString& path) {
    const QChar separator = fieldSeparator(calendar.decimalSeparator());
    const bool monthBeforeDay = calendar.monthBeforeDay();
    ExportFile file(path);
    file.append(kByteOrderMark + headerRow(kJournalHeader, separator).toUtf8());
    QString row;
    results_files::scanJournal(folder, [&](const JournalRecord::View& record) {
        row.clear();
        const QString date = cp1251::decode(record.date);
        const QString iso = isoDate(date, monthBeforeDay);
        row += field(iso.isEmpty() ? date : iso, separator);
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
        // Times asked is right plus wrong, added in 64 bits: 7 right and 3 wrong give 10.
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
