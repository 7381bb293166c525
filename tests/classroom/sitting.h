// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the class drivers share: one student's session through the real session code with
// random answers, and bounded waits that keep the event loop running.

#include <QString>
#include <functional>
#include <string>

#include "testing/finished_session.h"

class RandomSource;
class WorkFolder;

namespace sitting {

// Sits one session in folder as the testing window runs it: the start checks, the draw, a
// random choice for every question (ticks or a radio button, sometimes none), the finish with
// its records going to record. betweenAnswers runs after each answer. Throws a
// std::runtime_error when the start is refused; whatever record throws goes through.
void sitOnce(const WorkFolder& folder, const std::string& student,
             RandomSource& random, const std::function<void(const FinishedSession&)>& record,
             const std::function<void()>& betweenAnswers);

// Runs the event loop for about milliseconds.
void pause(int milliseconds);
// Runs the event loop until done() holds or milliseconds have passed; returns done().
bool waitUntil(const std::function<bool()>& done, int milliseconds);

// One line on stdout, flushed at once, so that a process killed right after has said it.
void say(const QString& line);

}  // namespace sitting
