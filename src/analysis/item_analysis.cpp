// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/item_analysis.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "testing/results_files.h"
#include "testing/session_record.h"

namespace item_analysis {

namespace {

// A session's score as right answers over the questions it was to ask.
struct Score {
    std::int64_t right = 0;
    std::int64_t of = 1;
};

constexpr unsigned char kTop = 1;
constexpr unsigned char kBottom = 2;

// Each session's membership of the top and bottom groups, in file order.
std::vector<unsigned char> groups(const std::vector<Score>& scores, qint64 size) {
    std::vector<std::size_t> ranking(scores.size());
    std::iota(ranking.begin(), ranking.end(), std::size_t{0});
    // Stable, so that equal scores stay in file order.
    std::stable_sort(ranking.begin(), ranking.end(), [&](std::size_t a, std::size_t b) {
        return scores[a].right * scores[b].of > scores[b].right * scores[a].of;
    });
    std::vector<unsigned char> membership(scores.size(), 0);
    const auto count = static_cast<std::size_t>(size);
    for (std::size_t i = 0; i < count && i < ranking.size(); ++i) {
        membership[ranking[i]] |= kTop;
        membership[ranking[ranking.size() - 1 - i]] |= kBottom;
    }
    return membership;
}

class Tally {
public:
    void add(const SessionRecord::QuestionView& seen, unsigned char group) {
        QuestionFigures& figures = questionFor(seen.question);
        ++figures.asked;
        figures.right += seen.right ? 1 : 0;
        if ((group & kTop) != 0) {
            ++figures.topRight.whole;
            figures.topRight.part += seen.right ? 1 : 0;
        }
        if ((group & kBottom) != 0) {
            ++figures.bottomRight.whole;
            figures.bottomRight.part += seen.right ? 1 : 0;
        }
        for (std::size_t k = 0; k < 4; ++k) {
            const std::string_view text = seen.answers[k];
            // Answers with one text are one answer: its bits are those of all its places,
            // met at its first place.
            unsigned places = 0;
            for (std::size_t other = 0; other < 4; ++other) {
                if (seen.answers[other] == text) {
                    if (other < k) {
                        places = 0;
                        break;
                    }
                    places |= 1U << other;
                }
            }
            if (places == 0) {
                continue;
            }
            AnswerFigures& answer = answerFor(figures, text);
            answer.right = (seen.key & places) != 0;
            answer.chosenBy += (seen.chosen & places) != 0 ? 1 : 0;
        }
    }

    std::vector<QuestionFigures> take() { return std::move(questions_); }

private:
    QuestionFigures& questionFor(std::string_view text) {
        const auto [found, added] = index_.try_emplace(std::string(text), questions_.size());
        if (added) {
            questions_.push_back({});
            questions_.back().question = found->first;
        }
        return questions_[found->second];
    }

    // Two answers of one question with the same text are one answer to the student too.
    static AnswerFigures& answerFor(QuestionFigures& figures, std::string_view text) {
        const auto found =
            std::find_if(figures.answers.begin(), figures.answers.end(),
                         [&](const AnswerFigures& answer) { return answer.text == text; });
        if (found != figures.answers.end()) {
            return *found;
        }
        figures.answers.push_back({std::string(text), false, 0});
        return figures.answers.back();
    }

    std::unordered_map<std::string, std::size_t> index_;
    std::vector<QuestionFigures> questions_;
};

}  // namespace

std::optional<double> QuestionFigures::discrimination() const {
    if (topRight.whole == 0 || bottomRight.whole == 0) {
        return std::nullopt;
    }
    return topRight.value() - bottomRight.value();
}

bool QuestionFigures::forReview() const {
    if (topRight.whole == 0 || bottomRight.whole == 0) {
        return false;
    }
    // top/topAll - bottom/bottomAll < 1/5, in whole numbers.
    const std::int64_t difference =
        topRight.part * bottomRight.whole - bottomRight.part * topRight.whole;
    return kReviewBelowDenominator * difference < topRight.whole * bottomRight.whole;
}

qint64 groupSize(qint64 sessions) {
    if (sessions <= 0) {
        return 0;
    }
    return std::max<qint64>(1, (27 * sessions + 50) / 100);
}

Analysis analyse(const WorkFolder& folder) {
    Analysis analysis;
    std::vector<Score> scores;
    results_files::scanSessions(
        folder,
        [&](const SessionRecord::View& record) {
            scores.push_back({record.rightCount(), std::max(1, record.questionsPerStudent)});
        },
        [&](qint64) { ++analysis.damaged; });
    analysis.sessions = static_cast<qint64>(scores.size());
    analysis.groupSize = groupSize(analysis.sessions);
    const std::vector<unsigned char> membership = groups(scores, analysis.groupSize);

    Tally tally;
    std::size_t index = 0;
    results_files::scanSessions(
        folder,
        [&](const SessionRecord::View& record) {
            // A session recorded between the two readings is not in the ranking.
            if (index >= membership.size()) {
                return;
            }
            const unsigned char group = membership[index++];
            // A text asked again in one session is the same question to the student: only its
            // first asking counts, so that no count passes the sessions.
            std::vector<std::string_view> asked;
            for (int i = 0; i < record.asked; ++i) {
                const SessionRecord::QuestionView seen = record.question(i);
                if (std::find(asked.begin(), asked.end(), seen.question) != asked.end()) {
                    continue;
                }
                asked.push_back(seen.question);
                tally.add(seen, group);
            }
        },
        [](qint64) {});
    analysis.questions = tally.take();
    return analysis;
}

}  // namespace item_analysis
