#pragma once
// The question side of the statistics window: tallying statistika2.dat into the per-question
// table, ordering the table by percentage and the lines that list it.

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "results/question_table.h"
#include "testing/results_records.h"

namespace question_statistics {

// Separator lines under each listed question, after Статистика and after Упорядочить.
constexpr int kTallySeparatorLength = 215;
constexpr int kOrderSeparatorLength = 213;

inline const QString kNoData = QStringLiteral("    Нет данных опроса");

// One entry per distinct question text (compared byte for byte), in order of first occurrence,
// counting every record of that text, built one record at a time: its memory grows with the
// number of distinct texts, not of records.
class Tally {
public:
    void add(std::string_view questionText, std::string_view outcome);
    // The table with its percentages; the tally is left empty.
    QuestionTable take();

private:
    // An open-addressed table of entry positions by text hash: a look-up is one hash of the
    // text, a probe or two in one array and one comparison, with no division and no node to
    // follow, which is most of the work of a tally of millions of records.
    struct Slot {
        std::size_t hash = 0;
        std::size_t position = kEmpty;
    };
    static constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);

    void grow();

    QuestionTable table_;
    std::vector<Slot> slots_ = std::vector<Slot>(64);  // a power of two, at most half full
};

// The tally of these records. Linear in the number of records.
QuestionTable tally(const std::vector<StatisticsRecord>& records);

// Sorts the entries by percentRight, lowest first, with the exchange sort the window has always
// used: for each i, for each later j, swap when entry i has a strictly greater percentage. The
// order of equal percentages is exactly what this procedure leaves.
void orderByPercent(QuestionTable& table);

// Three lines for each entry with at least one wrong answer: the text, "Ответили  N%" and the
// separator of separatorLength underscores.
QStringList listLines(const QuestionTable& table, int separatorLength);

// "Статистика ответов на вопросы с  <first date>  по  <last date>", dates in CP1251.
QString periodHeading(std::string_view firstDate, std::string_view lastDate);
// The heading for the first and the last record; records must not be empty.
QString periodHeading(const std::vector<StatisticsRecord>& records);

}  // namespace question_statistics
