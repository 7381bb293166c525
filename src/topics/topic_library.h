// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the test-name dialog and the topics window do to the library's files: entering a new
// topic, writing a correction back, choosing, deleting and merging. Texts are CP1251.

#include <QByteArray>
#include <QString>
#include <functional>
#include <string>

class WorkFolder;

namespace topic_library {

// The error of a correction whose active test has no record (or no valid topic file) in
// temy.dat.
QString notInListMessage(const std::string& activeName);

// Enters the questions of danye.dat as a new topic with the next number: the topic file,
// temy.dat, fat.dat and kv.dat are replaced together (whole or not at all, a kill included).
// Returns the name as stored (cut to 255), which is now the active test name.
std::string enterNewTopic(const WorkFolder& folder, const std::string& typedName);

// Copies danye.dat over the topic file of the last record carrying activeName. Without such a
// record (or with a damaged file name in it) nothing is written and notInListMessage is thrown.
void writeBackCorrection(const WorkFolder& folder, const std::string& activeName);

// Copies the topic file of the last record carrying name over danye.dat, makes name the active
// test in fat.dat and writes kv.dat, the three together. A missing topic file throws "File not
// found" before anything is written. Returns the new active test name.
std::string chooseTopic(const WorkFolder& folder, const std::string& name);

struct DeletionSteps {
    // Shown before the active test is emptied.
    std::function<void()> confirmActive = [] {};
    // Runs once danye.dat and fat.dat are empty.
    std::function<void()> activeCleared = [] {};
};

// Removes the first record carrying name: the active test's files are emptied first when it is
// the one deleted, then temy.dat is rewritten with its last record in the gap, and only then is
// the topic file removed. An empty list leaves fat.dat empty as well.
void deleteTopic(const WorkFolder& folder, const std::string& name, const std::string& activeName,
                 const DeletionSteps& steps);

// Appends the questions of the last topic carrying name to danye.dat, all or none of them;
// kv.dat is not touched.
void addToActive(const WorkFolder& folder, const std::string& name);

// danye.dat as it stood before a merge's first addition: additions only append, so its size
// and any bytes past its last whole question are all a cancel has to put back.
struct BankBeforeMerge {
    qint64 wholeQuestionBytes = 0;
    QByteArray trailingFragment;
};
BankBeforeMerge bankBeforeMerge(const WorkFolder& folder);
// Cuts danye.dat back to what it held before the merge.
void cancelMerge(const WorkFolder& folder, const BankBeforeMerge& before);

}  // namespace topic_library
