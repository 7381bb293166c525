// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moodle's Aiken format: the question on one line, answers "A. ...", "A) ..." or "A)..." below
// it, then "ANSWER: B"; two or more answers, one right, no pictures.

#include <QString>
#include <vector>

#include "exchange/foreign_question.h"

namespace aiken_format {

// The questions of a file's text in file order; a question the format cannot describe
// completely (no ANSWER line, a letter no answer has) carries its fault.
std::vector<ForeignQuestion> read(const QString& text);

// Why the question cannot be written so that reading it gives it back, or empty.
QString writeRefusalOf(const ForeignQuestion& question);

// The file text of questions that writeRefusalOf() accepts.
QString write(const std::vector<ForeignQuestion>& questions);

}  // namespace aiken_format
