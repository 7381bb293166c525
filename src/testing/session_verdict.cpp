// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/session_verdict.h"

#include <QString>

#include "core/run_time_error.h"

namespace session {

namespace {

// The shown positions of the bank answers in bits, ascending; "0" when none is right.
std::string shownKey(const SessionQuestion& question, int bits) {
    std::string key;
    for (std::size_t position = 0; position < 4; ++position) {
        const int bank = question.bankNumbers[position];
        if (bank >= 1 && bank <= 4 && (bits & (1 << (bank - 1))) != 0) {
            key += static_cast<char>('1' + position);
        }
    }
    return key.empty() ? std::string("0") : key;
}

}  // namespace

void awaitVerdict(SessionState& state) {
    state.phase = SessionPhase::Idle;
    state.gradeText.clear();
    state.reviewPosition = 0;
}

void applyVerdict(SessionState& state, const std::string& grade, const std::vector<int>& keys,
                  const std::vector<bool>& rights) {
    const auto answered = static_cast<std::size_t>(state.answered);
    if (keys.size() != answered || state.drawn.size() < answered ||
        state.chosen.size() < answered) {
        throw RunTimeError(QStringLiteral("Сервер класса прислал оценку не этой работы: в ней "
                                          "%1 вопросов, а ответов было %2.")
                               .arg(keys.size())
                               .arg(answered));
    }
    // The class's own outcomes win: it never counts right an answer code that names an
    // answer twice, though the chosen answers match the key made of it.
    const bool classOutcomes = rights.size() == keys.size();
    state.rightCount = 0;
    state.wrongList.clear();
    for (std::size_t k = 0; k < answered; ++k) {
        const int position = state.drawn[k];
        SessionQuestion& question = state.table.at(static_cast<std::size_t>(position - 1));
        question.key = shownKey(question, keys[k]);
        const bool right = classOutcomes ? rights[k]
                                         : question.key != "0" && state.chosen[k] == question.key;
        if (right) {
            ++state.rightCount;
        } else {
            state.wrongList.push_back({position, std::string(), state.chosen[k]});
        }
    }
    state.gradeText = grade;
    state.reviewPosition = 0;
    state.phase = grade == "5" ? SessionPhase::Idle : SessionPhase::Reviewing;
}

}  // namespace session
