#include "results/question_statistics.h"

#include <unordered_map>
#include <utility>

#include "core/cp1251.h"
#include "results/percent.h"

namespace question_statistics {

QuestionTable tally(const std::vector<StatisticsRecord>& records) {
    QuestionTable table;
    std::unordered_map<std::string, std::size_t> positionOf;
    positionOf.reserve(records.size());
    for (const StatisticsRecord& record : records) {
        const auto [found, added] =
            positionOf.try_emplace(record.questionText, table.entries.size());
        if (added) {
            table.entries.push_back(QuestionTally{record.questionText});
        }
        QuestionTally& entry = table.entries[found->second];
        if (record.outcome == "y") {
            ++entry.rightTotal;
        } else if (record.outcome == "n") {
            ++entry.wrongTotal;
        }
    }
    for (QuestionTally& entry : table.entries) {
        entry.percentRight =
            percent::halfEven(entry.rightTotal, std::int64_t{entry.rightTotal} + entry.wrongTotal);
    }
    return table;
}

void orderByPercent(QuestionTable& table) {
    auto& entries = table.entries;
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            if (entries[i].percentRight > entries[j].percentRight) {
                std::swap(entries[i], entries[j]);
            }
        }
    }
}

QStringList listLines(const QuestionTable& table, int separatorLength) {
    const QString separator(separatorLength, QLatin1Char('_'));
    QStringList lines;
    for (const QuestionTally& entry : table.entries) {
        if (entry.wrongTotal == 0) {
            continue;
        }
        lines << cp1251::decode(entry.questionText)
              << QStringLiteral("Ответили  %1%").arg(entry.percentRight) << separator;
    }
    return lines;
}

QString periodHeading(const std::vector<StatisticsRecord>& records) {
    return QStringLiteral("Статистика ответов на вопросы с  ") +
           cp1251::decode(records.front().sessionDate) + QStringLiteral("  по  ") +
           cp1251::decode(records.back().sessionDate);
}

}  // namespace question_statistics
