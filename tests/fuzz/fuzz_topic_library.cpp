// SPDX-License-Identifier: GPL-3.0-or-later
// The topics window's operations (enter, write back, choose, delete, add) in an order and with
// names taken from the input, on a folder whose danye.dat, kv.dat, temy.dat, fat.dat and first
// topic file come from the input too.

#include <fuzzer/FuzzedDataProvider.h>

#include "bank/question_bank.h"
#include "fuzz_support.h"
#include "topics/active_test.h"
#include "topics/topic_library.h"
#include "topics/topic_list.h"

namespace {

// Limits the operations on files that one input can cause, so long inputs stay quick.
constexpr int kMaxSteps = 12;

// Gives an empty name when fat.dat cannot be read, so callers need no error handling of their own.
std::string activeName(const WorkFolder& folder) {
    std::string name;
    fuzz::runStep([&] { name = active_test::readName(folder); });
    return name;
}

// A name of the list (when the input asks for one and there is one), else a typed one.
std::string pickName(FuzzedDataProvider& input, const WorkFolder& folder) {
    // An unreadable or empty list falls through to the typed name. The emptiness test also
    // protects the index range below, where size() - 1 would wrap around for an empty list.
    if (input.ConsumeBool()) {
        std::vector<std::string> names;
        fuzz::runStep([&] { names = topic_list::names(folder); });
        if (!names.empty()) {
            return names[input.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
        }
    }
    return input.ConsumeRandomLengthString(300);
}

// Works inside a runStep as well, because fail() aborts instead of throwing and so cannot be
// swallowed as a RunTimeError.
void checkActive(const WorkFolder& folder, const std::string& expected) {
    if (activeName(folder) != expected) {
        fuzz::fail("the active test is not the one just entered or chosen");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WorkFolder& folder = fuzz::freshFolder();
    const std::vector<QByteArray> parts = fuzz::splitParts(data, size, 6);
    fuzz::writeParts(
        parts, {question_bank::kBankFile, question_bank::kLineCountFile, topic_list::kListFile,
                QStringLiteral("fat.dat"), QStringLiteral("dannye1.dat")});
    // The script is the sixth part; with fewer parts it is empty and no operation runs. The
    // conditional makes a copy whose life the reference extends, which matters because the
    // provider reads from this memory without owning it.
    const QByteArray& script = parts.size() == 6 ? parts.back() : QByteArray();
    FuzzedDataProvider input(reinterpret_cast<const std::uint8_t*>(script.constData()),
                             static_cast<std::size_t>(script.size()));

    // Ends after 12 steps or when the script is used up, whichever comes first.
    for (int step = 0; step < kMaxSteps && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 4)) {
            case 0: {
                const std::string typed = input.ConsumeRandomLengthString(300);
                fuzz::runStep([&] {
                    // The comparison uses the returned name, not the typed one, so the library may
                    // store it in another form.
                    const std::string stored = topic_library::enterNewTopic(folder, typed);
                    checkActive(folder, stored);
                });
                break;
            }
            case 1:
                // The active name is read anew at each step, since earlier steps may have changed
                // it.
                fuzz::runStep(
                    [&] { topic_library::writeBackCorrection(folder, activeName(folder)); });
                break;
            case 2: {
                const std::string name = pickName(input, folder);
                fuzz::runStep([&] {
                    const std::string chosen = topic_library::chooseTopic(folder, name);
                    checkActive(folder, chosen);
                });
                break;
            }
            case 3: {
                const std::string name = pickName(input, folder);
                // The name may be that of the active test, so deleting the active topic is covered
                // too. No result is checked here.
                fuzz::runStep(
                    [&] { topic_library::deleteTopic(folder, name, activeName(folder), {}); });
                break;
            }
            default: {
                const std::string name = pickName(input, folder);
                // May add the active topic to itself, as nothing excludes its name from the
                // choice.
                fuzz::runStep([&] { topic_library::addToActive(folder, name); });
                break;
            }
        }
    }
    return 0;
}
