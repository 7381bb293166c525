// SPDX-License-Identifier: GPL-3.0-or-later
#include "kill_steps.h"

#include <string>

#include "bank/question_bank.h"
#include "core/run_time_error.h"
#include "settings/settings_files.h"
#include "system/calendar.h"
#include "system/random_source.h"
#include "testing/session.h"
#include "topics/topic_library.h"
#include "topics/topic_list.h"

namespace {

// Generation g: 2 to 6 questions whose texts carry g, so that a bank and its line count from
// different saves never match by chance.
std::vector<QuestionRecord> generation(const std::string& g, int count) {
    std::vector<QuestionRecord> records;
    for (int i = 0; i < count; ++i) {
        const std::string tag = g + "/" + std::to_string(i);
        records.push_back({"Q " + tag, "a " + tag, "b " + tag, "c " + tag, "d " + tag, 1, "n"});
    }
    return records;
}

// The session's draws from the steps' own stream, so that a replay draws the same.
class StepRandom : public RandomSource {
public:
    explicit StepRandom(std::mt19937& engine) : engine_(engine) {}
    int uniform(int low, int high) override {
        return std::uniform_int_distribution<int>(low, std::max(low, high))(engine_);
    }

private:
    std::mt19937& engine_;
};

class FixedDay : public Calendar {
public:
    QDate today() const override { return {2026, 12, 22}; }
    QString todayShortDate() const override { return QStringLiteral("22.12.2026"); }
    QChar decimalSeparator() const override { return QLatin1Char(','); }
};

// One student sits the active test, answering at random, and the finish records the session.
void sitSession(const WorkFolder& folder, const std::string& g, std::mt19937& engine) {
    const session::StartCheck check = session::checkStart(folder);
    if (check.refusal != session::StartRefusal::None) {
        return;
    }
    StepRandom random(engine);
    SessionState state;
    state.studentName = "S" + g;
    state.sessionDate = "22.12.2026";
    session::begin(state, check.plan, random);
    while (session::currentQuestion(state) != nullptr) {
        session::prepareCurrentQuestion(state);
        session::answer(state, random.uniform(1, 4));
    }
    session::finish(state, folder, FixedDay(), {[] {}, [] {}, [](const std::string&) {}, {}});
}

}  // namespace

void KillSteps::step(int index) {
    const std::string g = std::to_string(seed_) + "." + std::to_string(index);
    try {
        if (nameTheMerge_) {
            nameTheMerge_ = false;
            topic_library::enterNewTopic(folder_, "M" + g);
            return;
        }
        const auto names = topic_list::names(folder_);
        const std::uint32_t pick = random_();
        switch (random_() % 6) {
            case 0: {
                const int count = 2 + static_cast<int>(pick % 5);
                question_bank::writeBankAndLineCount(folder_, generation(g, count), 7 * count);
                break;
            }
            case 1:
                topic_library::enterNewTopic(folder_, "T" + g);
                break;
            case 2:
                if (!names.empty()) {
                    topic_library::addToActive(folder_, names[pick % names.size()]);
                    nameTheMerge_ = true;
                }
                break;
            case 3:
                if (!names.empty()) {
                    topic_library::chooseTopic(folder_, names[pick % names.size()]);
                }
                break;
            case 4:
                settings_files::saveTestSettings(
                    folder_, {std::to_string(1 + pick % 2), "2-2", "1-1", "0-0", "0-0"});
                break;
            default:
                sitSession(folder_, g, random_);
                break;
        }
    } catch (const RunTimeError&) {
        // A step that the folder refuses (a listed test whose file is gone) changes nothing;
        // the replay meets the same refusal.
    }
}
