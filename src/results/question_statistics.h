// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question side of the statistics window: tallying statistika2.dat into the per-question
// table, ordering the table by percentage and the lines that list it.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>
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
    // add() of each of `count` statistika2.dat records of StatisticsRecord::kSize bytes at data.
    void addRecords(const char* data, std::size_t count);
    // Adds the counts of a tally of records that follow this one's, its new texts after this
    // one's in their order, as if its records had been added here; `later` is left empty.
    void absorb(Tally&& later);
    // The table with its percentages; the tally is left empty.
    QuestionTable take();

private:
    // The entries live one after another in chunks of words, in order of first occurrence: a
    // header word with the text's length, a word of counts (right in the low half, wrong in the
    // high half), then the text's bytes in length / 16 + 1 blocks of 16, padded with zeros.
    // Chunks are never moved or copied as the tally grows. An entry is named by
    // chunk * kChunkWords + its first word; word 0 is unused, so that 0 marks an empty slot.
    static constexpr std::size_t kHeaderWords = 2;
    static constexpr std::size_t kLineWords = 8;  // a 64-byte cache line
    static constexpr std::size_t kChunkShift = 13;
    static constexpr std::size_t kChunkWords = std::size_t{1} << kChunkShift;  // 64 KiB
    static constexpr std::uint64_t kRight = 1;
    static constexpr std::uint64_t kWrong = std::uint64_t{1} << 32;

    // An open-addressed table of entries by text hash, at most 3/4 full: a look-up is one probe
    // or two in one small array and one comparison with the entry's text, with no node to
    // follow. The slot index is the top bits of the hash.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;  // the entry's first word; 0 when the slot is empty
    };

    std::size_t slotOf(std::uint32_t hash) const { return hash >> shift_; }
    std::uint64_t* entryAt(std::uint32_t entry) const {
        return chunks_[entry >> kChunkShift].words.get() + (entry & (kChunkWords - 1));
    }
    // The counts word of the entry of this text, added when it is new. The 16 bytes from the
    // end of the text's last whole block of 16 on may be read.
    std::uint64_t& counts(const char* text, std::size_t length, std::uint32_t hash);
    std::uint64_t& insert(const char* text, std::size_t length, std::uint32_t hash, std::size_t at);
    void grow();

    struct Chunk {
        std::unique_ptr<std::uint64_t[]> words;
        std::size_t used = 0;
    };
    std::vector<Chunk> chunks_;
    std::size_t entries_ = 0;
    std::vector<Slot> slots_ = std::vector<Slot>(64);  // a power of two
    int shift_ = 32 - 6;                               // 32 - log2 of the number of slots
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
