// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/question_statistics.h"

#include <QtEndian>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "core/cp1251.h"
#include "results/percent.h"

namespace question_statistics {

namespace {

// Texts are read in blocks of 16 bytes straight from the record, the last block with the bytes
// past the text's end as zero: the caller guarantees that the 16 bytes after the text's last
// whole block may be read. Stored texts are padded with zeros to length / 16 + 1 blocks.
constexpr std::size_t kBlock = 16;

inline std::size_t storedWords(std::size_t length) {
    return 2 * (length / kBlock + 1);
}

// The hash adds, for each block, the products of its 32-bit halves paired after adding a key of
// their position (32 x 32 -> 64 bits, modulo 2^64): the products do not depend on one another,
// and SSE2 makes two of them at once. The sum is folded once more for the top bits that pick the
// slot. The portable form gives the same hash.
constexpr std::size_t kKeyCount = 64;  // 32-bit keys for the 256 bytes of the longest text
constexpr std::array<std::uint32_t, kKeyCount> kKeys = [] {
    std::array<std::uint32_t, kKeyCount> keys{};
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    for (std::uint32_t& key : keys) {  // splitmix64
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        key = static_cast<std::uint32_t>(z ^ (z >> 31));
    }
    return keys;
}();

__extension__ using Wide = unsigned __int128;

inline std::uint32_t finish(std::uint64_t sum, std::size_t length) {
    const Wide product =
        static_cast<Wide>(sum ^ (length * 0xa0761d6478bd642fULL)) * 0xe7037ed1a0b428dbULL;
    return static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64)) >> 32);
}

#if defined(__SSE2__)

// 16 bytes of 0xFF then 16 of zero: the 16 bytes at kTailMask + 16 - n keep the first n bytes.
alignas(16) constexpr unsigned char kTailMask[2 * kBlock] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline __m128i loadBlock(const void* at) {
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

inline __m128i tailBlock(const char* text, std::size_t length) {
    const std::size_t rest = length % kBlock;
    return _mm_and_si128(loadBlock(text + (length - rest)), loadBlock(kTailMask + kBlock - rest));
}

inline __m128i keyBlock(std::size_t block) {
    return loadBlock(kKeys.data() + 4 * (block % (kKeyCount / 4)));
}

// Lanes 0 and 1 of the block's products: (x0 + k0)(x1 + k1) and (x2 + k2)(x3 + k3).
inline __m128i products(__m128i block, std::size_t index) {
    const __m128i keyed = _mm_add_epi32(block, keyBlock(index));
    return _mm_mul_epu32(keyed, _mm_srli_epi64(keyed, 32));
}

std::uint32_t hashText(const char* text, std::size_t length) {
    const std::size_t whole = length / kBlock;
    __m128i sum = products(tailBlock(text, length), whole);
    for (std::size_t i = 0; i < whole; ++i) {
        sum = _mm_add_epi64(sum, products(loadBlock(text + kBlock * i), i));
    }
    sum = _mm_add_epi64(sum, _mm_unpackhi_epi64(sum, sum));
    return finish(static_cast<std::uint64_t>(_mm_cvtsi128_si64(sum)), length);
}

inline bool sameText(const std::uint64_t* stored, const char* text, std::size_t length) {
    const std::size_t whole = length / kBlock;
    __m128i difference = _mm_xor_si128(loadBlock(stored + 2 * whole), tailBlock(text, length));
    for (std::size_t i = 0; i < whole; ++i) {
        difference = _mm_or_si128(
            difference, _mm_xor_si128(loadBlock(stored + 2 * i), loadBlock(text + kBlock * i)));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(difference, _mm_setzero_si128())) == 0xFFFF;
}

#else

inline std::uint32_t loadHalf(const void* at) {
    return qFromLittleEndian<quint32>(at);
}

// The block at `at` with only its first `bytes` bytes, as four little-endian halves.
inline std::array<std::uint32_t, 4> halves(const char* at, std::size_t bytes) {
    unsigned char block[kBlock] = {};
    std::memcpy(block, at, bytes);
    return {loadHalf(block), loadHalf(block + 4), loadHalf(block + 8), loadHalf(block + 12)};
}

inline std::uint64_t products(const std::array<std::uint32_t, 4>& block, std::size_t index) {
    const std::uint32_t* key = kKeys.data() + 4 * (index % (kKeyCount / 4));
    const auto keyed = [&](int i) { return std::uint64_t{std::uint32_t(block[i] + key[i])}; };
    return keyed(0) * keyed(1) + keyed(2) * keyed(3);
}

std::uint32_t hashText(const char* text, std::size_t length) {
    const std::size_t whole = length / kBlock;
    std::uint64_t sum = products(halves(text + kBlock * whole, length % kBlock), whole);
    for (std::size_t i = 0; i < whole; ++i) {
        sum += products(halves(text + kBlock * i, kBlock), i);
    }
    return finish(sum, length);
}

inline bool sameText(const std::uint64_t* stored, const char* text, std::size_t length) {
    return std::memcmp(stored, text, length) == 0;
}

#endif

}  // namespace

void Tally::add(std::string_view questionText, std::string_view outcome) {
    // The text copied with zeros after it, so that it reads as a record's text does.
    constexpr std::size_t kLocal = 256;
    char local[kLocal + 16] = {};
    std::string longer;
    const char* text = local;
    if (questionText.size() <= kLocal) {
        std::copy(questionText.begin(), questionText.end(), local);
    } else {
        longer.assign(questionText);
        longer.append(16, '\0');
        text = longer.data();
    }
    const std::size_t length = questionText.size();
    std::uint64_t& entry = counts(text, length, hashText(text, length));
    entry += (outcome == "y" ? kRight : 0) + (outcome == "n" ? kWrong : 0);
}

void Tally::addRecords(const char* data, std::size_t count) {
    constexpr std::size_t kSize = StatisticsRecord::kSize;
    constexpr std::size_t kText = StatisticsRecord::kQuestionTextField + 1;
    constexpr std::size_t kOutcome = StatisticsRecord::kOutcomeField;
    // A length byte cannot exceed the field, and reading the text in whole blocks of 16 and one
    // more stays inside the record.
    static_assert(StatisticsRecord::kQuestionTextMax == 255);
    static_assert(kText + 256 <= kSize);

    const auto length = [&](std::size_t i) {
        return static_cast<std::size_t>(static_cast<unsigned char>(data[i * kSize + kText - 1]));
    };
    const auto text = [&](std::size_t i) { return data + i * kSize + kText; };

    // A pipeline, so that the cache misses of the look-ups overlap instead of following one
    // another: record i + 2 * kAhead is hashed and its slot prefetched, the slot of record
    // i + kAhead is read and its entry prefetched, and record i is counted.
    constexpr std::size_t kAhead = 8;
    constexpr std::size_t kRing = 32;  // a power of two above 2 * kAhead
    static_assert(kRing > 2 * kAhead && (kRing & (kRing - 1)) == 0);
    std::uint32_t hashes[kRing];
    const auto hashAhead = [&](std::size_t i) {
        hashes[i % kRing] = hashText(text(i), length(i));
        __builtin_prefetch(&slots_[slotOf(hashes[i % kRing])]);
    };
    const auto prefetchEntry = [&](std::size_t i) {
        const std::uint32_t entry = slots_[slotOf(hashes[i % kRing])].entry;
        if (entry != 0) {
            const std::uint64_t* words = entryAt(entry);
            __builtin_prefetch(words);
            __builtin_prefetch(words + kLineWords);
        }
    };
    for (std::size_t i = 0; i < std::min(2 * kAhead, count); ++i) {
        hashAhead(i);
    }
    for (std::size_t i = 0; i < std::min(kAhead, count); ++i) {
        prefetchEntry(i);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count) {
            hashAhead(i + 2 * kAhead);
        }
        if (i + kAhead < count) {
            prefetchEntry(i + kAhead);
        }
        std::uint64_t& entry = counts(text(i), length(i), hashes[i % kRing]);
        // The outcome is "y" or "n" when its length byte is 1.
        const char* outcome = data + i * kSize + kOutcome;
        const bool one = outcome[0] == 1;
        entry += (one && outcome[1] == 'y' ? kRight : 0) + (one && outcome[1] == 'n' ? kWrong : 0);
    }
}

std::uint64_t& Tally::counts(const char* text, std::size_t length, std::uint32_t hash) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = slotOf(hash);; at = (at + 1) & mask) {
        const Slot slot = slots_[at];
        if (slot.entry == 0) {
            return insert(text, length, hash, at);
        }
        if (slot.hash == hash) {
            std::uint64_t* entry = entryAt(slot.entry);
            if (entry[0] == length && sameText(entry + kHeaderWords, text, length)) {
                return entry[1];
            }
        }
    }
}

std::uint64_t& Tally::insert(const char* text, std::size_t length, std::uint32_t hash,
                             std::size_t at) {
    const std::size_t size = kHeaderWords + storedWords(length);
    if (chunks_.empty() || chunks_.back().used + size > kChunkWords) {
        if (chunks_.size() >= (std::size_t{1} << (32 - kChunkShift))) {
            throw std::length_error("question tally too large");
        }
        // A text too long for a chunk gets a chunk of its own, its entry at the start. The line
        // after an entry's first is prefetched, so a chunk has one line more than it fills.
        const std::size_t first = chunks_.empty() ? 1 : 0;
        chunks_.push_back({std::make_unique_for_overwrite<std::uint64_t[]>(
                               std::max(first + size, kChunkWords) + kLineWords),
                           first});
    }
    Chunk& chunk = chunks_.back();
    std::uint64_t* entry = chunk.words.get() + chunk.used;
    const auto name =
        static_cast<std::uint32_t>(((chunks_.size() - 1) << kChunkShift) + chunk.used);
    chunk.used += size;
    entry[0] = length;
    entry[1] = 0;
    entry[kHeaderWords + storedWords(length) - 2] = 0;
    entry[kHeaderWords + storedWords(length) - 1] = 0;
    std::memcpy(entry + kHeaderWords, text, length);
    slots_[at] = {hash, name};
    if (4 * ++entries_ > 3 * slots_.size()) {
        grow();
    }
    return entry[1];
}

void Tally::grow() {
    std::vector<Slot> larger(2 * slots_.size());
    --shift_;
    const std::size_t mask = larger.size() - 1;
    for (const Slot& slot : slots_) {
        if (slot.entry != 0) {
            std::size_t at = slotOf(slot.hash);
            while (larger[at].entry != 0) {
                at = (at + 1) & mask;
            }
            larger[at] = slot;
        }
    }
    slots_ = std::move(larger);
}

void Tally::absorb(Tally&& later) {
    for (std::size_t index = 0; index < later.chunks_.size(); ++index) {
        const Chunk& chunk = later.chunks_[index];
        for (std::size_t at = index == 0 ? 1 : 0; at < chunk.used;) {
            // A stored text is padded with zeros to whole blocks, as a look-up reads it.
            const std::uint64_t* entry = chunk.words.get() + at;
            const std::size_t length = entry[0];
            const char* text = reinterpret_cast<const char*>(entry + kHeaderWords);
            counts(text, length, hashText(text, length)) += entry[1];
            at += kHeaderWords + storedWords(length);
        }
    }
    later = Tally();
}

QuestionTable Tally::take() {
    QuestionTable table;
    table.entries.reserve(entries_);
    for (std::size_t index = 0; index < chunks_.size(); ++index) {
        Chunk& chunk = chunks_[index];
        for (std::size_t at = index == 0 ? 1 : 0; at < chunk.used;) {
            const std::uint64_t* entry = chunk.words.get() + at;
            const std::size_t length = entry[0];
            QuestionTally tally{
                std::string(reinterpret_cast<const char*>(entry + kHeaderWords), length),
                static_cast<int>(static_cast<std::uint32_t>(entry[1])),
                static_cast<int>(static_cast<std::uint32_t>(entry[1] >> 32))};
            tally.percentRight = percent::halfEven(
                tally.rightTotal, std::int64_t{tally.rightTotal} + tally.wrongTotal);
            table.entries.push_back(std::move(tally));
            at += kHeaderWords + storedWords(length);
        }
        // Freed as soon as it is copied, so that the texts' copies can reuse its memory.
        chunk.words.reset();
    }
    *this = Tally();
    return table;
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
    // A percentage is a whole number from 0 to 100: the line of each is made once and shared.
    std::array<QString, 101> answered;
    const auto answeredLine = [&](int percent) {
        if (percent < 0 || percent >= static_cast<int>(answered.size())) {
            return QStringLiteral("Ответили  %1%").arg(percent);
        }
        QString& line = answered[static_cast<std::size_t>(percent)];
        if (line.isNull()) {
            line = QStringLiteral("Ответили  %1%").arg(percent);
        }
        return line;
    };
    const auto listed =
        std::count_if(table.entries.begin(), table.entries.end(),
                      [](const QuestionTally& entry) { return entry.wrongTotal != 0; });
    QStringList lines;
    lines.reserve(3 * static_cast<qsizetype>(listed));
    for (const QuestionTally& entry : table.entries) {
        if (entry.wrongTotal == 0) {
            continue;
        }
        lines << cp1251::decode(entry.questionText) << answeredLine(entry.percentRight)
              << separator;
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
