// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/station_windows.h"

#include <QDialog>
#include <QEvent>

#include "classroom/station_link.h"
#include "core/cp1251.h"
#include "settings/settings_dialog.h"
#include "system/services.h"
#include "testing/student_name_dialog.h"
#include "testing/testing_window.h"
#include "widgets/event_handler.h"
#include "widgets/message_boxes.h"

namespace {

constexpr int kProgressMilliseconds = 1000;

const QString kNoTest = QStringLiteral(
    "Тест, опубликованный учителем, не годится для тестирования на этом компьютере. "
    "Обратитесь к учителю.");

}  // namespace

StationWindows::StationWindows(StationLink& link, Services& services)
    : link_(link),
      services_(services),
      state_(link.testFolder()),
      closeGuard_([this] { return state_.session.phase == SessionPhase::Answering; }) {
    settingsDialog_ = std::make_unique<SettingsDialog>(state_.folder, state_,
                                                       SettingsDialog::StartLoad{});
    studentNameDialog_ = std::make_unique<StudentNameDialog>(state_, services_.calendar);
    testingWindow_ = std::make_unique<TestingWindow>(state_.folder, state_, state_, services_);
    settingsDialog_->setCountdownTickHandler([this] { testingWindow_->tickCountdown(); });
    testingWindow_->setRequests({
        .askStudentName =
            [this] { return studentNameDialog_->exec() == QDialog::Accepted; },
        .loadTimeSettings = [this] { settingsDialog_->loadTimeSettings(); },
        // A station has no settings of its own to offer: the publication's do not hold.
        .showSettingsThroughGuard =
            [](const QStringList&) { message_boxes::showInformation(kNoTest); },
        .startCountdownTimer = [this] { settingsDialog_->startCountdownTimer(); },
        .stopCountdownTimer = [this] { settingsDialog_->stopCountdownTimer(); },
        .refuseStart =
            [this] {
                QString refusal;
                return link_.prepareStart(refusal) ? QString() : refusal;
            },
        .recordSession =
            [this](const FinishedSession& finished) {
                lastSessionId_ = link_.sessionFinished(finished);
                reportProgress();
            },
        .gradedElsewhere = link_.gradesOnServer(),
    });
    testingWindow_->setWindowTitle(
        QStringLiteral("Зачёт — класс: %1").arg(link_.computer()));
    QObject::connect(&link_, &StationLink::statusChanged, testingWindow_.get(),
                     [this](const QString& text) { testingWindow_->setStatusText(text); });
    QObject::connect(&link_, &StationLink::sendFailed, testingWindow_.get(),
                     [this](bool failed) { testingWindow_->setSendFailed(failed); });
    QObject::connect(&link_, &StationLink::verdictArrived, testingWindow_.get(),
                     [this](const QString& sessionId, const SessionVerdict& verdict) {
                         if (sessionId != lastSessionId_) {
                             return;  // an earlier student's, sent late: for the journal only
                         }
                         runHandler([&] {
                             testingWindow_->showVerdict(verdict.grade, verdict.keys, verdict.rights);
                             reportProgress();
                         });
                     });
    QObject::connect(&link_, &StationLink::sessionRefused, testingWindow_.get(),
                     [this](const QString& sessionId) {
                         if (sessionId == lastSessionId_) {
                             runHandler([&] {
                                 testingWindow_->showRefusal();
                                 reportProgress();
                             });
                         }
                     });
    progressTimer_.setInterval(kProgressMilliseconds);
    QObject::connect(&progressTimer_, &QTimer::timeout, testingWindow_.get(),
                     [this] { reportProgress(); });
    progressTimer_.start();
    testingWindow_->installEventFilter(&closeGuard_);
    runHandler([this] { testingWindow_->showCurrentStep(); });
}

StationWindows::~StationWindows() = default;

bool StationWindows::CloseGuard::eventFilter(QObject* watched, QEvent* event) {
    // Closing the station's only window ends the station: not while a student answers, whose
    // session would be lost.
    if (event->type() == QEvent::Close && answering_()) {
        event->ignore();
        message_boxes::showInformation(QStringLiteral(
            "Сначала ответьте на вопросы теста: тестирование ещё не закончено."));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void StationWindows::reportProgress() {
    const SessionState& session = state_.session;
    StationProgress progress;
    progress.student = cp1251::decode(session.studentName);
    progress.questions = session.questionsPerStudent;
    switch (session.phase) {
        case SessionPhase::Answering:
            progress.state = StationProgress::State::Answering;
            progress.question = session.currentNumber;
            break;
        case SessionPhase::Reviewing:
        case SessionPhase::Idle:
            progress.state = session.gradeText.empty() && !testingWindow_->awaitsVerdict()
                                 ? StationProgress::State::Waiting
                                 : StationProgress::State::Finished;
            break;
    }
    progress.grade = cp1251::decode(session.gradeText);
    const TimeSettingsRecord& time = state_.currentTimeSettings;
    if (progress.state == StationProgress::State::Answering &&
        (time.timeLimitOn || time.minutes > 0)) {
        progress.secondsLeft = state_.remainingMinutes * 60 + state_.remainingSeconds;
    }
    link_.setProgress(progress);
}
