// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window's Статистика button on files bench_statistics generated: from the click
// until the question list is filled and the window has handled what the click queued.
//
//   bench_statistics_window FOLDER

#include <QApplication>
#include <QPlainTextEdit>
#include <string>

#include "bench_common.h"
#include "core/work_folder.h"
#include "results/results_state.h"
#include "results/statistics_window.h"
#include "system/calendar.h"
#include "widgets/panel_button.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        bench::fail("usage: bench_statistics_window FOLDER");
    }
    const WorkFolder folder(QString::fromLocal8Bit(argv[1]));
    ResultsState results;
    SystemCalendar calendar;
    StatisticsWindow window(folder, results, calendar);
    window.show();
    QApplication::processEvents();
    // The window keeps its widgets; the bench finds them by name, as the tests do.
    auto* computeButton = window.findChild<PanelButton*>(QStringLiteral("computeButton"));
    auto* questionList = window.findChild<QPlainTextEdit*>(QStringLiteral("questionList"));
    if (computeButton == nullptr || questionList == nullptr) {
        bench::fail("the statistics window has no computeButton or questionList");
    }

    const bench::Stopwatch clock;
    computeButton->click();
    QApplication::processEvents();
    bench::reportStep(clock.seconds());
    // Three lines per listed question.
    bench::reportCount("lines", questionList->blockCount());
    return 0;
}
