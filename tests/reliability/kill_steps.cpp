#include "kill_steps.h"

#include <string>

#include "bank/question_bank.h"
#include "core/run_time_error.h"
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
        switch (random_() % 4) {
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
            default:
                if (!names.empty()) {
                    topic_library::chooseTopic(folder_, names[pick % names.size()]);
                }
                break;
        }
    } catch (const RunTimeError&) {
        // A step that the folder refuses (a listed test whose file is gone) changes nothing;
        // the replay meets the same refusal.
    }
}
