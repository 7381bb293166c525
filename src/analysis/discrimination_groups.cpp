// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/discrimination_groups.h"

#include <algorithm>
#include <numeric>

namespace item_analysis {

namespace {

// a stands above b.
bool above(const Standing& a, const Standing& b) {
    return a.num * b.den > b.num * a.den;
}
bool tied(const Standing& a, const Standing& b) {
    return a.num * b.den == b.num * a.den;
}

Share lowestTerms(std::int64_t part, std::int64_t whole, std::int64_t scale) {
    const std::int64_t divisor = std::gcd(std::gcd(part, whole), scale);
    return {part / divisor, whole / divisor, scale / divisor};
}

// Walks the ranking from one end: the sessions not asked the question (others, skipping the
// askers) and the askers, both ordered from that end, merged into runs of tied standings. Whole
// runs within the group count fully; the run across the group's edge counts for the places
// left, m of its t sessions, each of them m/t.
template <typename Others, typename Askers, typename Ahead>
Share groupShare(Others other, Others othersEnd, Askers asker, Askers askersEnd,
                 const std::vector<unsigned char>& asked, qint64 size, Ahead ahead) {
    const auto skipAskers = [&] {
        while (other != othersEnd && asked[other->session] != 0) {
            ++other;
        }
    };
    skipAskers();
    std::int64_t placed = 0;
    std::int64_t right = 0;
    std::int64_t askedInGroup = 0;
    while (placed < size && (other != othersEnd || asker != askersEnd)) {
        const Standing run =
            asker == askersEnd || (other != othersEnd && !ahead(asker->withoutIt, other->standing))
                ? other->standing
                : asker->withoutIt;
        std::int64_t runLength = 0;
        std::int64_t runRight = 0;
        std::int64_t runAsked = 0;
        while (other != othersEnd && tied(other->standing, run)) {
            ++runLength;
            ++other;
            skipAskers();
        }
        while (asker != askersEnd && tied(asker->withoutIt, run)) {
            ++runLength;
            ++runAsked;
            runRight += asker->right ? 1 : 0;
            ++asker;
        }
        if (placed + runLength > size) {
            const std::int64_t places = size - placed;
            return lowestTerms(runLength * right + places * runRight,
                               runLength * askedInGroup + places * runAsked, runLength);
        }
        placed += runLength;
        right += runRight;
        askedInGroup += runAsked;
    }
    return lowestTerms(right, askedInGroup, 1);
}

}  // namespace

DiscriminationGroups::DiscriminationGroups(const std::vector<Standing>& sessions, qint64 size)
    : asked_(sessions.size(), 0), size_(size) {
    ranking_.reserve(sessions.size());
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        ranking_.push_back({sessions[i], i});
    }
    std::sort(ranking_.begin(), ranking_.end(),
              [](const Ranked& a, const Ranked& b) { return above(a.standing, b.standing); });
}

DiscriminationGroups::Shares DiscriminationGroups::sharesOf(const std::vector<Asking>& askings) {
    std::vector<Asking> ranked = askings;
    std::sort(ranked.begin(), ranked.end(),
              [](const Asking& a, const Asking& b) { return above(a.withoutIt, b.withoutIt); });
    for (const Asking& asking : ranked) {
        asked_[asking.session] = 1;
    }
    Shares shares;
    shares.top = groupShare(ranking_.cbegin(), ranking_.cend(), ranked.cbegin(), ranked.cend(),
                            asked_, size_, above);
    shares.bottom =
        groupShare(ranking_.crbegin(), ranking_.crend(), ranked.crbegin(), ranked.crend(), asked_,
                   size_, [](const Standing& a, const Standing& b) { return above(b, a); });
    for (const Asking& asking : ranked) {
        asked_[asking.session] = 0;
    }
    return shares;
}

}  // namespace item_analysis
