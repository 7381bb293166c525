// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/item_analysis.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "analysis/discrimination_groups.h"
#include "testing/results_files.h"
#include "testing/session_record.h"

namespace item_analysis {

namespace {

class Tally {
public:
    // The question's asking in a session, whose standing without it is given.
    void add(const SessionRecord::QuestionView& seen, std::size_t session,
             const Standing& withoutIt) {
        const std::size_t question = questionFor(seen.question);
        QuestionFigures& figures = questions_[question];
        ++figures.asked;
        figures.right += seen.right ? 1 : 0;
        askings_[question].push_back({session, seen.right, withoutIt});
        for (std::size_t k = 0; k < 4; ++k) {
            const std::string_view text = seen.answers[k];
            // A question with fewer than four answers keeps the missing ones empty.
            if (text.empty()) {
                continue;
            }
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

    // The figures with each question's group shares, for sessions of these standings.
    std::vector<QuestionFigures> take(const std::vector<Standing>& sessions, qint64 groupSize) {
        DiscriminationGroups groups(sessions, groupSize);
        for (std::size_t i = 0; i < questions_.size(); ++i) {
            const DiscriminationGroups::Shares shares = groups.sharesOf(askings_[i]);
            questions_[i].topRight = shares.top;
            questions_[i].bottomRight = shares.bottom;
        }
        askings_.clear();
        return std::move(questions_);
    }

private:
    std::size_t questionFor(std::string_view text) {
        const auto [found, added] = index_.try_emplace(std::string(text), questions_.size());
        if (added) {
            questions_.push_back({});
            questions_.back().question = found->first;
            askings_.emplace_back();
        }
        return found->second;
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
    std::vector<std::vector<Asking>> askings_;  // per question
};

// Each question of a session once, at its first asking, with the session's standing without
// it: every asking of its text left out, the unanswered rest of the session counted wrong. With
// no other question to stand by, the standing is 0.
void addSession(const SessionRecord::View& record, std::size_t session, Tally& tally) {
    const std::int64_t of = std::max(1, record.questionsPerStudent);
    const std::int64_t right = record.rightCount();
    std::vector<SessionRecord::QuestionView> firsts;
    std::vector<Standing> without;
    for (int i = 0; i < record.asked; ++i) {
        const SessionRecord::QuestionView seen = record.question(i);
        const auto first = std::find_if(firsts.begin(), firsts.end(),
                                        [&](const SessionRecord::QuestionView& other) {
                                            return other.question == seen.question;
                                        });
        Standing* standing = nullptr;
        if (first == firsts.end()) {
            firsts.push_back(seen);
            without.push_back({right, of});
            standing = &without.back();
        } else {
            standing = &without[static_cast<std::size_t>(first - firsts.begin())];
        }
        standing->num -= seen.right ? 1 : 0;
        standing->den -= 1;
    }
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        tally.add(firsts[i], session, without[i].den > 0 ? without[i] : Standing{0, 1});
    }
}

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
    // top/topAll - bottom/bottomAll < 1/5, in whole numbers wide enough for the products of
    // shares whose sessions count in part.
    __extension__ typedef __int128 Wide;
    const Wide difference =
        Wide{topRight.part} * bottomRight.whole - Wide{bottomRight.part} * topRight.whole;
    return kReviewBelowDenominator * difference < Wide{topRight.whole} * bottomRight.whole;
}

qint64 groupSize(qint64 sessions) {
    if (sessions <= 0) {
        return 0;
    }
    return std::max<qint64>(1, (27 * sessions + 50) / 100);
}

Analysis analyse(const WorkFolder& folder) {
    Analysis analysis;
    std::vector<Standing> sessions;
    Tally tally;
    results_files::scanSessions(
        folder,
        [&](const SessionRecord::View& record) {
            addSession(record, sessions.size(), tally);
            sessions.push_back({record.rightCount(), std::max(1, record.questionsPerStudent)});
        },
        [&](qint64) { ++analysis.damaged; });
    analysis.sessions = static_cast<qint64>(sessions.size());
    analysis.groupSize = groupSize(analysis.sessions);
    analysis.questions = tally.take(sessions, analysis.groupSize);
    return analysis;
}

}  // namespace item_analysis
