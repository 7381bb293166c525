// SPDX-License-Identifier: GPL-3.0-or-later
// temy.dat and fat.dat as the topic list and the active test read them.

#include "fuzz_support.h"
#include "topics/active_test.h"
#include "topics/topic_list.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WorkFolder& folder = fuzz::freshFolder();
    // The part before the separator becomes the topic list; without a separator there is no
    // fat.dat.
    fuzz::writeParts(fuzz::splitParts(data, size, 2),
                     {topic_list::kListFile, QStringLiteral("fat.dat")});
    fuzz::runStep([&] {
        const std::vector<TopicRecord> records = topic_list::read(folder);
        // The result is dropped: the call is made only to see that it survives any list that could
        // be read.
        topic_list::nextNumber(records);
        for (const TopicRecord& record : records) {
            topic_list::isTopicFileName(record.fileName);
            // The name comes from the list itself, so both searches must find it. Equal names may
            // occur, and then the first index is smaller than the last.
            const auto first = topic_list::firstWithName(records, record.name);
            const auto last = topic_list::lastWithName(records, record.name);
            if (!first || !last || *first > *last) {
                fuzz::fail("a listed name is not found in the list");
            }
        }
    });
    // Separate steps, so an unreadable list does not keep fat.dat from being read.
    fuzz::runStep([&] { topic_list::names(folder); });
    fuzz::runStep([&] { active_test::readName(folder); });
    return 0;
}
