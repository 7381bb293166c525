// SPDX-License-Identifier: GPL-3.0-or-later
#include "sitting.h"

#include <unistd.h>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <stdexcept>

#include "fakes.h"
#include "testing/session.h"

namespace sitting {

void sitOnce(const WorkFolder& folder, const std::string& student,
             RandomSource& random, const std::function<void(const FinishedSession&)>& record,
             const std::function<void()>& betweenAnswers) {
    const session::StartCheck check = session::checkStart(folder);
    if (check.refusal != session::StartRefusal::None) {
        throw std::runtime_error("the start was refused");
    }
    SessionState state;
    state.studentName = student;
    state.sessionDate = "02.01.2027";
    session::begin(state, check.plan, random);
    for (;;) {
        session::prepareCurrentQuestion(state);
        if (!session::currentQuestion(state)) {
            break;
        }
        int radio = 0;
        if (session::isMultiAnswer(state)) {
            for (int box = 1; box <= 4; ++box) {
                if (random.uniform(0, 1) == 1) {
                    session::setTicked(state, box, true);
                }
            }
        } else {
            radio = random.uniform(0, 4);  // 0: nothing chosen
        }
        session::answer(state, radio);
        betweenAnswers();
    }
    FixedCalendar calendar;
    session::FinishSteps steps;
    steps.stopCountdown = [] {};
    steps.closeAnswers = [] {};
    steps.showGrade = [](const std::string&) {};
    steps.record = record;
    session::finish(state, folder, calendar, steps);
}

void pause(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitUntil(const std::function<bool()>& done, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) {
            return done();
        }
        pause(20);
    }
    return true;
}

void say(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // One write, unbuffered: the line is in the pipe before anything else happens.
    if (::write(STDOUT_FILENO, bytes.constData(), static_cast<std::size_t>(bytes.size())) !=
        bytes.size()) {
        ::_exit(1);
    }
}

}  // namespace sitting
