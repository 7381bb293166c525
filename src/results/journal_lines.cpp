// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/journal_lines.h"

#include <algorithm>

#include "core/cp1251.h"
#include "testing/results_files.h"

namespace journal_lines {

namespace {

// Counted in bytes, which equals characters because CP1251 uses one byte for each.
constexpr std::size_t kNameWidth = 30;

}  // namespace

std::string line(const JournalRecord::View& record) {
    const std::string_view name = record.studentName.empty() ? "?? ??" : record.studentName;
    std::string text;
    // The 7 is the length of " ----- ".
    text.reserve(record.date.size() + 7 + std::max(name.size(), kNameWidth) + record.grade.size());
    text.append(record.date).append(" ----- ").append(name);
    if (name.size() < kNameWidth) {
        text.append(kNameWidth - name.size(), '-');
    }
    return text.append(record.grade);
}

std::string line(const JournalRecord& record) {
    return line(JournalRecord::View{record.date, record.studentName, record.grade});
}

QStringList lines(const std::vector<JournalRecord>& records) {
    QStringList result;
    result.reserve(static_cast<qsizetype>(records.size()));
    for (const JournalRecord& record : records) {
        result << cp1251::decode(line(record));
    }
    return result;
}

QString text(const WorkFolder& folder) {
    QString joined;
    bool first = true;
    results_files::scanJournal(folder, [&](const JournalRecord::View& record) {
        if (!first) {
            // The separator goes before every line but the first, so the text does not end in a
            // newline.
            joined += QLatin1Char('\n');
        }
        first = false;
        joined += cp1251::decode(line(record));
    });
    return joined;
}

}  // namespace journal_lines
