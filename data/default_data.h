// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files a new working folder starts with: empty bank, topics, settings and results files,
// the "no password" record, an all-zero time settings record and the two pictures. Written
// through the program's own record writers. Needs a QGuiApplication (the pictures).

class WorkFolder;

namespace default_data {

void write(const WorkFolder& folder);

}  // namespace default_data
