// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of a class folder. Every name is ASCII lower-case letters, digits and '-', at most
// 64 characters, so that FAT sticks and Windows or Samba servers take it. Publications,
// sessions and stations are named by ids of 128 random bits, written as 32 hexadecimal digits.

#include <QString>

namespace class_names {

// The class folder's format; a folder or file of another version is refused by name.
inline constexpr int kFormatVersion = 1;
// A publication holding a question with fewer than four answers: a station that knows only
// four-answer questions refuses it by its version instead of showing empty answers.
inline constexpr int kFewerAnswersFormatVersion = 2;

inline const QString kCurrentFile = QStringLiteral("current");
inline const QString kOwnerFile = QStringLiteral("owner");
inline const QString kInboxFolder = QStringLiteral("inbox");
inline const QString kProgressFolder = QStringLiteral("progress");
inline const QString kAsideFolder = QStringLiteral("aside");

inline const QString kPublicationPrefix = QStringLiteral("publication-");
inline const QString kSessionPrefix = QStringLiteral("session-");
inline const QString kStationPrefix = QStringLiteral("station-");
// A file being written; never read by anyone, and removed by whoever finds it old.
inline const QString kTemporaryPrefix = QStringLiteral("tmp-");

// 128 bits from the system's random source, as 32 lower-case hexadecimal digits.
QString newId();
bool isId(const QString& text);
// Whether name keeps to the class folder's rule for names.
bool isPortableName(const QString& name);

QString publicationFile(const QString& id);  // "publication-<id>"
QString sessionFile(const QString& id);      // "session-<id>"
QString stationFile(const QString& id);      // "station-<id>"
// The id in a file name with the given prefix, or an empty string when it is no such name.
QString idIn(const QString& fileName, const QString& prefix);

}  // namespace class_names
