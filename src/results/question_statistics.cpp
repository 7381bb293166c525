#include "results/question_statistics.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "core/cp1251.h"
#include "results/percent.h"

namespace question_statistics {

void Tally::add(std::string_view questionText, std::string_view outcome) {
    const std::size_t hash = std::hash<std::string_view>{}(questionText);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].position != kEmpty &&
           (slots_[at].hash != hash ||
            table_.entries[slots_[at].position].questionText != questionText)) {
        at = (at + 1) & mask;
    }
    std::size_t position = slots_[at].position;
    if (position == kEmpty) {
        position = table_.entries.size();
        table_.entries.push_back(QuestionTally{std::string(questionText)});
        slots_[at] = {hash, position};
        if (2 * table_.entries.size() > slots_.size()) {
            grow();
        }
    }
    QuestionTally& entry = table_.entries[position];
    if (outcome == "y") {
        ++entry.rightTotal;
    } else if (outcome == "n") {
        ++entry.wrongTotal;
    }
}

void Tally::grow() {
    std::vector<Slot> larger(2 * slots_.size());
    const std::size_t mask = larger.size() - 1;
    for (const Slot& slot : slots_) {
        if (slot.position != kEmpty) {
            std::size_t at = slot.hash & mask;
            while (larger[at].position != kEmpty) {
                at = (at + 1) & mask;
            }
            larger[at] = slot;
        }
    }
    slots_ = std::move(larger);
}

QuestionTable Tally::take() {
    for (QuestionTally& entry : table_.entries) {
        entry.percentRight =
            percent::halfEven(entry.rightTotal, std::int64_t{entry.rightTotal} + entry.wrongTotal);
    }
    slots_.assign(64, Slot{});
    return std::exchange(table_, {});
}

QuestionTable tally(const std::vector<StatisticsRecord>& records) {
    Tally tally;
    for (const StatisticsRecord& record : records) {
        tally.add(record.questionText, record.outcome);
    }
    return tally.take();
}

namespace {

// Minimum percentages over the positions of the table, to find the first position from a given
// one on whose percentage is below a bound in logarithmic time.
class MinimumTree {
public:
    explicit MinimumTree(const std::vector<int>& values) : size_(values.size()) {
        while (leaves_ < size_) {
            leaves_ *= 2;
        }
        minimum_.assign(2 * leaves_, std::numeric_limits<int>::max());
        std::copy(values.begin(), values.end(),
                  minimum_.begin() + static_cast<std::ptrdiff_t>(leaves_));
        for (std::size_t node = leaves_ - 1; node > 0; --node) {
            minimum_[node] = std::min(minimum_[2 * node], minimum_[2 * node + 1]);
        }
    }

    void set(std::size_t position, int value) {
        std::size_t node = position + leaves_;
        minimum_[node] = value;
        for (node /= 2; node > 0; node /= 2) {
            const int lower = std::min(minimum_[2 * node], minimum_[2 * node + 1]);
            if (minimum_[node] == lower) {
                break;
            }
            minimum_[node] = lower;
        }
    }

    // The first position at or after `from` whose value is below `bound`; size() when none is.
    // Climbs from the leaf to the first subtree on its right that holds such a value, then goes
    // down its leftmost branch that does: the cost grows with the log of the distance found.
    std::size_t firstBelow(std::size_t from, int bound) const {
        if (from >= size_) {
            return size_;
        }
        std::size_t node = from + leaves_;
        if (minimum_[node] >= bound) {
            for (;;) {
                if (node % 2 == 0 && minimum_[node + 1] < bound) {
                    ++node;
                    break;
                }
                node /= 2;
                if (node <= 1) {
                    return size_;
                }
            }
            while (node < leaves_) {
                node *= 2;
                if (minimum_[node] >= bound) {
                    ++node;
                }
            }
        }
        return node - leaves_;
    }

private:
    std::size_t size_;
    std::size_t leaves_ = 1;
    std::vector<int> minimum_;
};

}  // namespace

// Pass i of the exchange sort compares entry i with each later entry and swaps on a strictly
// greater percentage, so only the later entries below the current one at i matter: each is the
// first entry below the last one swapped in. The tree finds each such entry directly, and as the
// percentage at i falls with every swap, a pass makes at most one swap per distinct percentage.
void orderByPercent(QuestionTable& table) {
    auto& entries = table.entries;
    const std::size_t count = entries.size();
    if (count < 2) {
        return;
    }
    std::vector<int> percents(count);
    std::vector<std::size_t> order(count);
    for (std::size_t k = 0; k < count; ++k) {
        percents[k] = entries[k].percentRight;
        order[k] = k;
    }
    MinimumTree tree(percents);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        for (std::size_t j = tree.firstBelow(i + 1, percents[i]); j < count;
             j = tree.firstBelow(j + 1, percents[i])) {
            std::swap(percents[i], percents[j]);
            std::swap(order[i], order[j]);
            tree.set(j, percents[j]);
        }
    }
    std::vector<QuestionTally> ordered;
    ordered.reserve(count);
    for (const std::size_t k : order) {
        ordered.push_back(std::move(entries[k]));
    }
    entries = std::move(ordered);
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

QString periodHeading(std::string_view firstDate, std::string_view lastDate) {
    return QStringLiteral("Статистика ответов на вопросы с  ") + cp1251::decode(firstDate) +
           QStringLiteral("  по  ") + cp1251::decode(lastDate);
}

QString periodHeading(const std::vector<StatisticsRecord>& records) {
    return periodHeading(records.front().sessionDate, records.back().sessionDate);
}

}  // namespace question_statistics
