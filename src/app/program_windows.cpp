// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <functional>

#include "analysis/item_analysis_guard.h"
#include "analysis/item_analysis_window.h"
#include "app/main_window.h"
#include "app/own_sessions.h"
#include "app/program_state.h"
#include "classroom/class_guard.h"
#include "classroom/class_link.h"
#include "classroom/class_window.h"
#include "classroom/server/class_address.h"
#include "exchange/exchange_actions.h"
#include "exports/export_actions.h"
#include "help/about_window.h"
#include "help/help_window.h"
#include "paper/editor_window.h"
#include "paper/generator_dialog.h"
#include "paper/generator_guard.h"
#include "paper/too_few_tasks_message.h"
#include "password/edit_guard.h"
#include "password/export_guard.h"
#include "password/journal_view_guard.h"
#include "password/password_change_dialog.h"
#include "password/password_guard.h"
#include "password/password_messages.h"
#include "results/journal_guard.h"
#include "results/journal_window.h"
#include "results/statistics_guard.h"
#include "results/statistics_window.h"
#include "settings/settings_dialog.h"
#include "settings/settings_error_message.h"
#include "settings/settings_guard.h"
#include "system/calendar.h"
#include "system/services.h"
#include "testing/student_name_dialog.h"
#include "testing/testing_window.h"
#include "topics/test_name_dialog.h"
#include "topics/topics_guard.h"
#include "topics/topics_window.h"
#include "widgets/event_handler.h"
#include "widgets/window_stacking.h"

namespace {

// Shows a window that is not modal, or brings it to the front when it is already open.
void showBeside(QWidget* window) {
    // On a window that is already visible show() changes nothing; raise() and activateWindow() are
    // what bring it forward and give it the keyboard. Unlike exec(), this returns at once.
    window->show();
    window->raise();
    window->activateWindow();
}

// Calls its handler for F1 pressed in any window of the program, before the focused control
// sees the key.
class HelpKey : public QObject {
public:
    explicit HelpKey(std::function<void()> showHelp) : showHelp_(std::move(showHelp)) {
        // Installed on the application object, the filter sees the events of every object in this
        // thread. Qt drops the filter by itself when this object is destroyed.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt delivers a key press first to the native window object and then to the widget.
        // Accepting only widgets lets the first delivery pass, so that one press does not open the
        // help twice.
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            auto* key = static_cast<QKeyEvent*>(event);
            // F1 together with Shift, Ctrl or Alt is not taken and goes on to the focused control.
            if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
                key->accept();
                runHandler(showHelp_);
                // Returning true ends the delivery, so neither the focused control nor its parents
                // receive this F1.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> showHelp_;
};

}  // namespace

const ProgramWindow kProgramWindows[kProgramWindowCount] = {
#define PROGRAM_WINDOW_ENTRY(Class, form, builder) \
    {#form, [](const Forms& forms) -> QWidget* { return forms.form; }},
    PROGRAM_WINDOWS(PROGRAM_WINDOW_ENTRY)
#undef PROGRAM_WINDOW_ENTRY
};

// At start only the main window is built. Of the other windows' creation handlers, what the
// teacher sees at start (a missing or damaged picture, the time settings) and their changes to
// the run's state happen here, in creation order; their work on their own widgets waits until
// the window is built.
ProgramWindows::ProgramWindows(ProgramState& state, Services& services)
    : state_(state), services_(services) {
    mainWindow_ = std::make_unique<MainWindow>(state.folder, state, state);
    runHandler([this] { mainWindow_->readStartFiles(); });
    runHandler([this] {
        AboutWindow::checkPicture(state_.folder);
        schoolPictureFound_ = true;
    });
    runHandler([this] {
        SettingsDialog::loadClockAndTimeSettings(state_.folder, state_, settingsStartLoad_);
    });
    forms_.clearTimeoutNotice = [this] {
        // Without the testing window no session runs, so there is no notice to clear.
        if (testingWindow_) {
            testingWindow_->withdrawTimeLimit();
        }
    };

    mainWindow_->setRequests({
        .askEditPassword =
            [this] {
                editGuard().exec();
                return state_.editGuardAccepted;
            },
        .nameSavedTest =
            [this] {
                testNameDialog().prepareAfterSave();
                testNameDialog().exec();
            },
        .changePassword = [this] { passwordChangeDialog().exec(); },
        .showJournal = [this] { journalViewGuard().exec(); },
        .refreshTopicList = [this] { topicsWindow().refreshList(); },
        .askTopicsPassword = [this] { topicsGuard().exec(); },
        .showTestingWindow =
            [this](const QString& title) {
                testingWindow().setWindowTitle(title);
                showBeside(&testingWindow());
            },
        .showAboutWindow = [this] { showBeside(&aboutWindow()); },
        .showGenerator =
            [this] {
                generatorDialog().prepareTasks();
                generatorGuard().exec();
            },
        .showStatistics =
            [this] {
                statisticsWindow().prepareForShowing();
                statisticsWindow().exec();
            },
        .showSettings = [this] { settingsDialog().openFromMainWindow(); },
        .showHelpWindow = [this] { showHelp(); },
        .importTest =
            [this](QPlainTextEdit* testText) {
                exchange_actions::importTestInto(mainWindow_.get(), testText);
            },
        .exportTest = [this] { exportGuard().exec(); },
        .showClass = [this] { classGuard().exec(); },
    });
    ownSessions_ = std::make_unique<OwnSessions>(state_.folder);
    helpKey_ = std::make_unique<HelpKey>([this] { showHelp(); });
}

// Defaulted here and not in the header, because unique_ptr can delete the windows only where their
// types are complete, as the includes above make them.
ProgramWindows::~ProgramWindows() = default;

Forms& ProgramWindows::forms() {
#define PROGRAM_WINDOW_BUILD(Class, form, builder) forms_.form = &builder();
    PROGRAM_WINDOWS(PROGRAM_WINDOW_BUILD)
#undef PROGRAM_WINDOW_BUILD
    return forms_;
}

MainWindow& ProgramWindows::mainWindow() {
    return *mainWindow_;
}

JournalGuard& ProgramWindows::journalGuard() {
    if (!journalGuard_) {
        journalGuard_ = std::make_unique<JournalGuard>(state_.folder, services_);
        journalGuard_->setShowWrongPasswordMessage([this] { wrongPasswordMessage().exec(); });
        journalGuard_->setRequests({.clearJournalList = [this] { journalWindow().clearList(); }});
    }
    return *journalGuard_;
}

EditGuard& ProgramWindows::editGuard() {
    if (!editGuard_) {
        editGuard_ = std::make_unique<EditGuard>(state_.folder, state_, services_);
        editGuard_->setShowWrongPasswordMessage([this] { wrongPasswordMessage().exec(); });
        editGuard_->setRequests({.clearTestText = [this] { mainWindow_->clearAndDisableText(); }});
    }
    return *editGuard_;
}

PasswordChangeDialog& ProgramWindows::passwordChangeDialog() {
    if (!passwordChangeDialog_) {
        passwordChangeDialog_ =
            std::make_unique<PasswordChangeDialog>(state_.folder, services_.tone);
        passwordChangeDialog_->setRequests({
            .showPasswordMismatchMessage = [this] { passwordMismatchMessage().exec(); },
            .showCurrentPasswordMessage = [this] { currentPasswordMessage().exec(); },
        });
    }
    return *passwordChangeDialog_;
}

TestingWindow& ProgramWindows::testingWindow() {
    if (!testingWindow_) {
        testingWindow_ = std::make_unique<TestingWindow>(state_.folder, state_, state_, services_);
        testingWindow_->setRequests({
            .askStudentName = [this] { return studentNameDialog().exec() == QDialog::Accepted; },
            .loadTimeSettings = [this] { settingsDialog().loadTimeSettings(); },
            .showSettingsThroughGuard =
                [this](const QStringList& lines) { settingsDialog().showThroughGuard(lines); },
            .startCountdownTimer = [this] { settingsDialog().startCountdownTimer(); },
            .stopCountdownTimer = [this] { settingsDialog().stopCountdownTimer(); },
            .refuseStart =
                [this] {
                    ownSessions_->recordKept();
                    return QString();
                },
            .recordSession =
                [this](const FinishedSession& finished) { ownSessions_->record(finished); },
        });
        runHandler([this] { testingWindow_->showCurrentStep(); });
    }
    return *testingWindow_;
}

StudentNameDialog& ProgramWindows::studentNameDialog() {
    if (!studentNameDialog_) {
        studentNameDialog_ = std::make_unique<StudentNameDialog>(state_, services_.calendar);
    }
    return *studentNameDialog_;
}

AboutWindow& ProgramWindows::aboutWindow() {
    if (!aboutWindow_) {
        aboutWindow_ = std::make_unique<AboutWindow>(state_.folder);
        runHandler([this] { aboutWindow_->fillContents(); });
        // The program builds this window only to show it: its picture is decoded now.
        if (schoolPictureFound_) {
            runHandler([this] { aboutWindow_->showPicture(); });
        }
    }
    return *aboutWindow_;
}

MessageDialog& ProgramWindows::wrongPasswordMessage() {
    if (!wrongPasswordMessage_) {
        wrongPasswordMessage_ = std::make_unique<MessageDialog>(password_messages::wrongPassword());
    }
    return *wrongPasswordMessage_;
}

JournalWindow& ProgramWindows::journalWindow() {
    if (!journalWindow_) {
        journalWindow_ = std::make_unique<JournalWindow>(state_.folder);
        journalWindow_->setRequests({
            .askPasswordToClear = [this] { journalGuard().exec(); },
            .exportCsv =
                [this] {
                    result_exports::exportJournal(journalWindow_.get(), state_.folder,
                                                  services_.calendar, result_exports::Format::Csv);
                },
            .exportPdf =
                [this] {
                    result_exports::exportJournal(journalWindow_.get(), state_.folder,
                                                  services_.calendar, result_exports::Format::Pdf);
                },
        });
    }
    return *journalWindow_;
}

StatisticsWindow& ProgramWindows::statisticsWindow() {
    if (!statisticsWindow_) {
        statisticsWindow_ =
            std::make_unique<StatisticsWindow>(state_.folder, state_, services_.calendar);
        statisticsWindow_->setRequests({
            .askPasswordToClear = [this] { statisticsGuard().exec(); },
            .showItemAnalysis = [this] { itemAnalysisGuard().exec(); },
            .exportCsv =
                [this] {
                    result_exports::exportStatistics(statisticsWindow_.get(), state_.folder,
                                                     services_.calendar,
                                                     result_exports::Format::Csv);
                },
            .exportPdf =
                [this] {
                    result_exports::exportStatistics(statisticsWindow_.get(), state_.folder,
                                                     services_.calendar,
                                                     result_exports::Format::Pdf);
                },
        });
        runHandler([this] { statisticsWindow_->showJournalHeading(); });
    }
    return *statisticsWindow_;
}

ItemAnalysisWindow& ProgramWindows::itemAnalysisWindow() {
    if (!itemAnalysisWindow_) {
        itemAnalysisWindow_ = std::make_unique<ItemAnalysisWindow>(
            state_.folder, services_.calendar.decimalSeparator());
    }
    return *itemAnalysisWindow_;
}

StatisticsGuard& ProgramWindows::statisticsGuard() {
    if (!statisticsGuard_) {
        statisticsGuard_ = std::make_unique<StatisticsGuard>(state_.folder, services_);
        statisticsGuard_->setShowWrongPasswordMessage([this] { wrongPasswordMessage().exec(); });
        statisticsGuard_->setRequests(
            {.showStatisticsCleared = [this] { statisticsWindow().showStatisticsCleared(); }});
    }
    return *statisticsGuard_;
}

SettingsDialog& ProgramWindows::settingsDialog() {
    if (!settingsDialog_) {
        settingsDialog_ =
            std::make_unique<SettingsDialog>(state_.folder, state_, settingsStartLoad_);
        settingsDialog_->setRequests({
            .askPasswordToOpen = [this] { settingsGuard().exec(); },
            .showEntriesRejected = [this] { settingsErrorMessage().exec(); },
            .clearTimeoutNotice =
                [this] {
                    if (forms_.clearTimeoutNotice) {
                        forms_.clearTimeoutNotice();
                    }
                },
        });
        // Ticks come only once the testing window has started the countdown.
        settingsDialog_->setCountdownTickHandler([this] { testingWindow().tickCountdown(); });
    }
    return *settingsDialog_;
}

MessageDialog& ProgramWindows::settingsErrorMessage() {
    if (!settingsErrorMessage_) {
        settingsErrorMessage_ = std::make_unique<MessageDialog>(settings_messages::entriesRejected());
    }
    return *settingsErrorMessage_;
}

SettingsGuard& ProgramWindows::settingsGuard() {
    if (!settingsGuard_) {
        settingsGuard_ = std::make_unique<SettingsGuard>(state_.folder, services_);
        settingsGuard_->setShowWrongPasswordMessage([this] { wrongPasswordMessage().exec(); });
        settingsGuard_->setRequests({.openSettings = [this] { settingsDialog().exec(); }});
    }
    return *settingsGuard_;
}

EditorWindow& ProgramWindows::editorWindow() {
    if (!editorWindow_) {
        editorWindow_ =
            std::make_unique<EditorWindow>(state_, services_.wordLauncher, state_.folder);
    }
    return *editorWindow_;
}

GeneratorDialog& ProgramWindows::generatorDialog() {
    if (!generatorDialog_) {
        generatorDialog_ = std::make_unique<GeneratorDialog>(state_.folder, services_);
        generatorDialog_->setRequests({
            .appendEditorLine = [this](const QString& line) { editorWindow().appendLine(line); },
            .clearEditorText = [this] { editorWindow().clearText(); },
            .showEditor = [this] { editorWindow().showEditor(); },
            .showTooFewTasksMessage = [this] { tooFewTasksMessage().exec(); },
        });
    }
    return *generatorDialog_;
}

GeneratorGuard& ProgramWindows::generatorGuard() {
    if (!generatorGuard_) {
        generatorGuard_ = std::make_unique<GeneratorGuard>(state_.folder, services_);
        generatorGuard_->setShowWrongPasswordMessage([this] { wrongPasswordMessage().exec(); });
        generatorGuard_->setRequests({.openGenerator = [this] { generatorDialog().exec(); }});
    }
    return *generatorGuard_;
}

TooFewTasksMessage& ProgramWindows::tooFewTasksMessage() {
    if (!tooFewTasksMessage_) {
        tooFewTasksMessage_ = std::make_unique<TooFewTasksMessage>();
    }
    return *tooFewTasksMessage_;
}

HelpWindow& ProgramWindows::helpWindow() {
    if (!helpWindow_) {
        helpWindow_ = std::make_unique<HelpWindow>();
    }
    return *helpWindow_;
}

// Picks the help's modality from what is open at the moment. With no modal window the help is
// non-modal and the program stays usable beside it. Over a dialog run by exec() it must be
// application-modal, since that dialog would otherwise block all input to it.
void ProgramWindows::showHelp() {
    HelpWindow& help = helpWindow();
    // Gives the topmost modal window, or null when there is none. It can be the help itself, after
    // an earlier F1 over a dialog.
    const QWidget* modal = QApplication::activeModalWidget();
    // F1 in the help itself leaves it as it is.
    const Qt::WindowModality wanted = modal == &help ? help.windowModality()
                                      : modal        ? Qt::ApplicationModal
                                                     : Qt::NonModal;
    // Suppose the help is open non-modally, a dialog is then opened and F1 pressed: wanted becomes
    // ApplicationModal, so the help is hidden, switched and shown again. When the modality already
    // fits, it is only brought to the front.
    if (help.windowModality() != wanted) {
        // A window takes a new modality only while it is hidden.
        help.hide();
        help.setWindowModality(wanted);
    }
    showBeside(&help);
}

MessageDialog& ProgramWindows::currentPasswordMessage() {
    if (!currentPasswordMessage_) {
        currentPasswordMessage_ = std::make_unique<MessageDialog>(password_messages::wrongCurrentPassword());
    }
    return *currentPasswordMessage_;
}

MessageDialog& ProgramWindows::passwordMismatchMessage() {
    if (!passwordMismatchMessage_) {
        passwordMismatchMessage_ = std::make_unique<MessageDialog>(password_messages::confirmationMismatch());
    }
    return *passwordMismatchMessage_;
}

TestNameDialog& ProgramWindows::testNameDialog() {
    if (!testNameDialog_) {
        testNameDialog_ = std::make_unique<TestNameDialog>(state_.folder, state_);
        // The main window is disabled while this and the topics windows are open; they are
        // kept above it so that a click on it never hides what it waits for.
        window_stacking::keepAbove(testNameDialog_.get(), mainWindow_.get());
        testNameDialog_->setRequests({
            .refreshTopicList = [this] { topicsWindow().refreshList(); },
            .showChosenTest = [this](const QString& name) { mainWindow_->showChosenTest(name); },
            .showTestName = [this](const QString& name) { mainWindow_->showTestName(name); },
            .showUnnamedTest = [this] { mainWindow_->showUnnamedTest(); },
        });
    }
    return *testNameDialog_;
}

TopicsWindow& ProgramWindows::topicsWindow() {
    if (!topicsWindow_) {
        topicsWindow_ = std::make_unique<TopicsWindow>(state_.folder, state_);
        window_stacking::keepAbove(topicsWindow_.get(), mainWindow_.get());
        topicsWindow_->setRequests({
            .nameMergedTest = [this] { testNameDialog().exec(); },
            .showChosenTest = [this](const QString& name) { mainWindow_->showChosenTest(name); },
            .showActiveTestDeleted = [this] { mainWindow_->showActiveTestDeleted(); },
            .enableMainWindow = [this] { mainWindow_->setMainWindowEnabled(true); },
        });
        runHandler([this] { topicsWindow_->finishCreation(); });
    }
    return *topicsWindow_;
}

TopicsGuard& ProgramWindows::topicsGuard() {
    if (!topicsGuard_) {
        topicsGuard_ = std::make_unique<TopicsGuard>(state_.folder, services_);
        window_stacking::keepAbove(topicsGuard_.get(), mainWindow_.get());
        topicsGuard_->setShowWrongPasswordMessage([this] { wrongPasswordMessage().exec(); });
        topicsGuard_->setRequests({
            .showTopicsWindow = [this] { showBeside(&topicsWindow()); },
            .enableMainWindow = [this] { mainWindow_->setMainWindowEnabled(true); },
        });
    }
    return *topicsGuard_;
}

// The answer key and the class's grades stay behind the password while a session runs, since the
// main window stays usable beside the testing window.
ItemAnalysisGuard& ProgramWindows::itemAnalysisGuard() {
    if (!itemAnalysisGuard_) {
        itemAnalysisGuard_ = std::make_unique<ItemAnalysisGuard>(state_.folder, services_);
        itemAnalysisGuard_->setShowWrongPasswordMessage([this] { wrongPasswordMessage().exec(); });
        itemAnalysisGuard_->setRequests({.open = [this] {
            itemAnalysisWindow().refresh();
            itemAnalysisWindow().exec();
        }});
    }
    return *itemAnalysisGuard_;
}

ExportGuard& ProgramWindows::exportGuard() {
    if (!exportGuard_) {
        exportGuard_ = std::make_unique<ExportGuard>(state_.folder, services_);
        exportGuard_->setShowWrongPasswordMessage([this] { wrongPasswordMessage().exec(); });
        exportGuard_->setRequests({.open = [this] {
            exchange_actions::exportActiveTest(mainWindow_.get(), state_.folder,
                                               state_.activeTestName);
        }});
    }
    return *exportGuard_;
}

// Журнал: a missing journal file ends the handler before the window is shown.
JournalViewGuard& ProgramWindows::journalViewGuard() {
    if (!journalViewGuard_) {
        journalViewGuard_ = std::make_unique<JournalViewGuard>(state_.folder, services_);
        journalViewGuard_->setShowWrongPasswordMessage([this] { wrongPasswordMessage().exec(); });
        journalViewGuard_->setRequests({.open = [this] {
            journalWindow().fill();
            journalWindow().exec();
        }});
    }
    return *journalViewGuard_;
}

// Класс: the link takes its sessions into the working folder's results files, which the journal,
// the statistics and the question analysis read afresh each time they are opened or computed.
ClassWindow& ProgramWindows::classWindow() {
    if (!classWindow_) {
        auto link = std::make_unique<ClassLink>(
            state_.folder, [](const QString& address) {
                return class_address::openTransport(address, class_address::Role::Teacher);
            });
        classWindow_ = std::make_unique<ClassWindow>(std::move(link));
    }
    return *classWindow_;
}

ClassGuard& ProgramWindows::classGuard() {
    if (!classGuard_) {
        classGuard_ = std::make_unique<ClassGuard>(state_.folder, services_);
        classGuard_->setShowWrongPasswordMessage([this] { wrongPasswordMessage().exec(); });
        classGuard_->setRequests({.open = [this] { showBeside(&classWindow()); }});
    }
    return *classGuard_;
}
