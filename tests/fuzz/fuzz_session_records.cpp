// SPDX-License-Identifier: GPL-3.0-or-later
// sessions.dat as the item analysis reads it. A whole record is 38,819 bytes, longer than most
// inputs, so an input is either the file itself (first byte 0) or a few whole empty records with
// patches written over them: record, offset, length, bytes. Every record the damage check
// passes must re-encode to its own bytes, and the analysis's figures must stay in range. Answer
// fields left empty are the missing answers of questions with two or three answers; they are
// never listed. The whole records in reverse order must give the same figures, as the order of
// sitting may not matter.

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "analysis/item_analysis.h"
#include "core/short_string.h"
#include "fuzz_support.h"
#include "testing/results_files.h"
#include "testing/session_record.h"

namespace {

// Distance between two neighbouring text fields: one length byte followed by room for kTextMax
// characters. The four answers of a question lie one after another at this step.
constexpr int kTextFieldSize = static_cast<int>(SessionRecord::kTextMax) + 1;

// The file an input stands for.
QByteArray fileOf(const std::uint8_t* data, std::size_t size) {
    // An empty input stands for an empty file. Otherwise the leading 0 is only a selector and is
    // dropped, so the bytes 00 41 42 give a file of two bytes, 41 42.
    if (size == 0 || data[0] == 0) {
        return QByteArray(reinterpret_cast<const char*>(data) + (size == 0 ? 0 : 1),
                          static_cast<qsizetype>(size == 0 ? 0 : size - 1));
    }
    // data[0]: the number of records (1 to 8) and a fragment of 0 to 31 bytes at the end.
    const int records = 1 + (data[0] & 0x07);
    // The upper five bits give the fragment. With data[0] = 0x0A there are 1 + 2 = 3 records and a
    // fragment of 1 byte, so the file has 3 * 38,819 + 1 = 116,458 bytes. No fragment is long
    // enough to make another record.
    const int fragment = data[0] >> 3;
    QByteArray file(records * SessionRecord::kSize + fragment, '\0');
    for (int r = 0; r < records; ++r) {
        // The mark is the one field an empty record gets; the rest stays zero. The fragment gets
        // no mark, and patches cannot reach it either, because they are confined to the records.
        file[r * SessionRecord::kSize + SessionRecord::kMarkField] =
            static_cast<char>(SessionRecord::kMark);
    }
    std::size_t at = 1;
    // A patch begins with four bytes, the record and a three-byte offset, and the loop ends when
    // fewer are left. A pass moves at by five or more, so the loop terminates on any input.
    while (at + 4 <= size) {
        const int record = data[at] % records;
        // The offset is little-endian and wrapped into the record: the bytes 01 00 01 give 65,537,
        // and 65,537 % 38,819 = 26,718. The record number is wrapped the same way, so 5 with three
        // records means record 2.
        const int offset = (data[at + 1] | (data[at + 2] << 8) | ((data[at + 3] & 0x7F) << 16)) %
                           SessionRecord::kSize;
        at += 4;
        // The length is the smallest of three: the length byte (0 when the input has ended), the
        // input bytes after it and the room left in the record. At offset 38,817 a length byte of
        // 10 therefore copies 2 bytes at most. The inner min keeps the subtraction from wrapping
        // below zero.
        const std::size_t length =
            std::min<std::size_t>({at < size ? data[at] : 0u, size - std::min(size, at + 1),
                                   static_cast<std::size_t>(SessionRecord::kSize - offset)});
        ++at;
        std::memcpy(file.data() + record * SessionRecord::kSize + offset, data + at, length);
        at += length;
    }
    return file;
}

// Copies the length byte and the characters it counts, hence length + 1; a text of 3 characters
// moves 4 bytes. What lies behind the text stays as kept has it, which is zero here.
void keepText(const char* record, QByteArray& kept, int field, std::size_t maxLength) {
    const std::size_t length = short_string::view(record + field, maxLength).size();
    std::memcpy(kept.data() + field, record + field, length + 1);
}

// The record's bytes with every byte the fields do not use set to 0, as encode() leaves them.
QByteArray usedBytes(const char* record) {
    QByteArray kept(SessionRecord::kSize, '\0');
    kept[SessionRecord::kMarkField] = record[SessionRecord::kMarkField];
    keepText(record, kept, SessionRecord::kDateField, SessionRecord::kDateMax);
    keepText(record, kept, SessionRecord::kStudentField, SessionRecord::kStudentMax);
    keepText(record, kept, SessionRecord::kTestNameField, SessionRecord::kTextMax);
    keepText(record, kept, SessionRecord::kGradeField, SessionRecord::kGradeMax);
    kept[SessionRecord::kPerStudentField] = record[SessionRecord::kPerStudentField];
    kept[SessionRecord::kAskedField] = record[SessionRecord::kAskedField];
    // Read as unsigned, because a plain char may be signed: a count of 200 would turn into -56 and
    // the loop would copy no question.
    const int asked = static_cast<unsigned char>(record[SessionRecord::kAskedField]);
    // Slots past the asked count stay zero, so leftovers in them do not count as a difference. The
    // second bound keeps the slots inside the record whatever the count byte says.
    for (int i = 0; i < asked && i < SessionRecord::kMaxQuestions; ++i) {
        const int slot = SessionRecord::kQuestionsField + i * SessionRecord::kSlotSize;
        keepText(record, kept, slot + SessionRecord::kSlotQuestion, SessionRecord::kTextMax);
        for (int k = 0; k < 4; ++k) {
            keepText(record, kept, slot + SessionRecord::kSlotAnswers + k * kTextFieldSize,
                     SessionRecord::kTextMax);
        }
        for (const int field :
             {SessionRecord::kSlotChosen, SessionRecord::kSlotKey, SessionRecord::kSlotRight}) {
            kept[slot + field] = record[slot + field];
        }
    }
    return kept;
}

void checkShare(const item_analysis::Share& share, qint64 groupSize) {
    if (share.part < 0 || share.part > share.whole) {
        fuzz::fail("a group's share of right answers is outside 0..1");
    }
    if (share.scale < 1 || share.whole > groupSize * share.scale) {
        fuzz::fail("more sessions of a group asked a question than the group holds");
    }
}

void checkAnalysis(const item_analysis::Analysis& analysis, qint64 whole, qint64 damaged) {
    if (analysis.sessions != whole || analysis.damaged != damaged) {
        fuzz::fail("the analysis counts other sessions or damaged records than the reading");
    }
    if (analysis.groupSize != item_analysis::groupSize(whole) ||
        (whole > 0 && (analysis.groupSize < 1 || analysis.groupSize > whole))) {
        fuzz::fail("the group size is out of range");
    }
    if (whole == 0 && !analysis.questions.empty()) {
        fuzz::fail("the analysis has questions without sessions");
    }
    for (const item_analysis::QuestionFigures& question : analysis.questions) {
        if (question.asked < 1 || question.asked > whole) {
            fuzz::fail("a question was asked more often than there are sessions");
        }
        if (question.right < 0 || question.right > question.asked) {
            fuzz::fail("a question was answered right more often than it was asked");
        }
        checkShare(question.topRight, analysis.groupSize);
        checkShare(question.bottomRight, analysis.groupSize);
        if (const std::optional<double> index = question.discrimination();
            index && (*index < -1.0 || *index > 1.0)) {
            fuzz::fail("a discrimination index is outside -1..1");
        }
        if (question.forReview() && !question.discrimination()) {
            fuzz::fail("a question without an index is marked for review");
        }
        if (question.answers.size() > 4 * std::size_t(question.asked)) {
            fuzz::fail("a question has more answers than its askings showed");
        }
        for (const item_analysis::AnswerFigures& answer : question.answers) {
            if (answer.text.empty()) {
                fuzz::fail("a missing answer is listed");
            }
            if (answer.chosenBy < 0 || answer.chosenBy > question.asked) {
                fuzz::fail("an answer was chosen by more students than were asked the question");
            }
        }
        for (std::size_t a = 0; a < question.answers.size(); ++a) {
            for (std::size_t b = a + 1; b < question.answers.size(); ++b) {
                if (question.answers[a].text == question.answers[b].text) {
                    fuzz::fail("one answer text is listed twice for a question");
                }
            }
        }
    }
    for (std::size_t a = 0; a < analysis.questions.size(); ++a) {
        for (std::size_t b = a + 1; b < analysis.questions.size(); ++b) {
            if (analysis.questions[a].question == analysis.questions[b].question) {
                fuzz::fail("one question text is listed twice");
            }
        }
    }
}

// What of a question's figures the order of the sessions may not change: the answers' right
// marks follow the last asking, and the lists follow the first.
using OrderFree =
    std::tuple<int, int, item_analysis::Share, item_analysis::Share, std::map<std::string, int>>;

std::map<std::string, OrderFree> orderFree(const item_analysis::Analysis& analysis) {
    std::map<std::string, OrderFree> figures;
    for (const item_analysis::QuestionFigures& question : analysis.questions) {
        std::map<std::string, int> chosen;
        for (const item_analysis::AnswerFigures& answer : question.answers) {
            chosen[answer.text] = answer.chosenBy;
        }
        figures[question.question] = {question.asked, question.right, question.topRight,
                                      question.bottomRight, chosen};
    }
    return figures;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WorkFolder& folder = fuzz::freshFolder();
    const QByteArray file = fileOf(data, size);
    fuzz::writeFile(results_files::kSessionsFile, file);
    const qint64 records = file.size() / SessionRecord::kSize;
    const bool fragment = file.size() % SessionRecord::kSize != 0;

    qint64 whole = 0;
    std::vector<qint64> damaged;
    std::vector<SessionRecord> decoded;
    results_files::scanSessions(
        folder,
        [&](const SessionRecord::View& view) {
            ++whole;
            const SessionRecord record = SessionRecord::decode(view.data);
            const QByteArray again = record.encode();
            if (again != usedBytes(view.data)) {
                fuzz::fail("a record that passes the damage check re-encodes to other bytes");
            }
            if (!SessionRecord::isWhole(again.constData()) ||
                SessionRecord::decode(again.constData()) != record) {
                fuzz::fail("a re-encoded record reads differently");
            }
            if (view.rightCount() < 0 || view.rightCount() > view.asked ||
                view.asked > view.questionsPerStudent) {
                fuzz::fail("a whole record's counts are out of range");
            }
            decoded.push_back(record);
        },
        [&](qint64 number) {
            if (number < 1 || number > records + 1 ||
                (!damaged.empty() && number <= damaged.back())) {
                fuzz::fail("a damaged record's number is out of order or past the file");
            }
            damaged.push_back(number);
        });
    if (whole + static_cast<qint64>(damaged.size()) != records + (fragment ? 1 : 0)) {
        fuzz::fail("whole and damaged records do not add up to the file");
    }

    std::vector<SessionRecord> read;
    const bool readWhole = fuzz::runStep([&] { read = results_files::readSessions(folder); });
    if (readWhole != damaged.empty() || (readWhole && read != decoded)) {
        fuzz::fail("readSessions disagrees with scanSessions");
    }

    const item_analysis::Analysis analysis = item_analysis::analyse(folder);
    checkAnalysis(analysis, whole, static_cast<qint64>(damaged.size()));

    QByteArray reversed;
    for (auto record = decoded.rbegin(); record != decoded.rend(); ++record) {
        reversed += record->encode();
    }
    fuzz::writeFile(results_files::kSessionsFile, reversed);
    if (orderFree(item_analysis::analyse(folder)) != orderFree(analysis)) {
        fuzz::fail("the order of the sessions changes the figures");
    }
    return 0;
}
