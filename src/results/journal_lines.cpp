#include "results/journal_lines.h"

#include "core/cp1251.h"

namespace journal_lines {

namespace {

constexpr std::size_t kNameWidth = 30;

}  // namespace

std::string line(const JournalRecord& record) {
    std::string name = record.studentName.empty() ? std::string("?? ??") : record.studentName;
    if (name.size() < kNameWidth) {
        name.append(kNameWidth - name.size(), '-');
    }
    return record.date + " ----- " + name + record.grade;
}

QStringList lines(const std::vector<JournalRecord>& records) {
    QStringList result;
    result.reserve(static_cast<qsizetype>(records.size()));
    for (const JournalRecord& record : records) {
        result << cp1251::decode(line(record));
    }
    return result;
}

}  // namespace journal_lines
