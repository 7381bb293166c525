// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A published test: the active test's bank and line count, its settings with the grade ranges
// and the time limit, the pictures its questions name, its name, an id and the format version.
// The data files travel as their bytes, so that a station draws, times and grades a session
// exactly as the teacher's own computer does.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include "classroom/class_names.h"

class WorkFolder;

struct PublishedPicture {
    QString name;  // the picture's file name in the working folder
    QByteArray contents;
    bool operator==(const PublishedPicture&) const = default;
};

struct Publication {
    // kFewerAnswersFormatVersion when a question has fewer than four answers.
    int formatVersion = class_names::kFormatVersion;
    QString id;
    std::string testName;     // CP1251, the active test's name
    QByteArray bank;          // danye.dat
    QByteArray lineCount;     // kv.dat
    QByteArray testSettings;  // fn.dat: the question count and the grade ranges
    QByteArray timeSettings;  // timdat.dat
    std::vector<PublishedPicture> pictures;

    bool operator==(const Publication&) const = default;
};

namespace publication {

// The active test of the working folder as a publication with the given id. Throws a
// RunTimeError with a message for the teacher when no test is active, the bank is empty or
// damaged, or the settings do not hold (as a start of testing would refuse them). A picture a
// question names that is missing is left out, as a missing picture is shown as missing.
Publication gather(const WorkFolder& folder, const QString& id);

// The publication as one self-describing file, in its format version.
QByteArray encode(const Publication& publication);
// Throws a RunTimeError naming what is wrong: not a publication of this program, another
// format version, damaged or cut short, a picture name that is not a plain file name.
Publication decode(const QByteArray& bytes);

// The publication as a station of a class that keeps the keys gets it: each question's right
// answers are replaced by a placeholder of the same kind, the lowest answer it has for a
// question of one right answer (or none), its two lowest for one of several, so that a station
// shows radio buttons or check boxes as the real key would. Everything else is unchanged; a
// trailing fragment of the bank, which no station reads, is left out.
Publication withoutKeys(const Publication& publication);

// Lays the publication's files into folder, a station's own copy (replacing what is there),
// with empty results files so that a session can start there. Throws a RunTimeError when a
// file cannot be written.
void layInto(const Publication& publication, const WorkFolder& folder);

}  // namespace publication
