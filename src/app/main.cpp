#include <QApplication>

#include "app/first_paint_exit.h"
#include "app/folder_lock.h"
#include "app/main_window.h"
#include "app/program_state.h"
#include "app/program_windows.h"
#include "app/start_mend.h"
#include "system/calendar.h"
#include "system/random_source.h"
#include "system/services.h"
#include "system/tone.h"
#include "system/word_launcher.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zachet"));
    QApplication::setQuitOnLastWindowClosed(false);

    // The folder is ours before anything in it is read, laid or mended.
    const WorkFolder folder = WorkFolder::current();
    const auto lock = folder_lock::take(folder.path());
    if (!lock) {
        message_boxes::showInformation(folder_lock::alreadyOpenMessage());
        return 1;
    }
    if (const QString mended = start_mend::run(folder); !mended.isEmpty()) {
        message_boxes::showInformation(mended);
    }

    ProgramState state(folder);
    AudioTone tone;
    SeededRandom random;
    SystemCalendar calendar;
    DesktopWordLauncher wordLauncher;
    Services services{tone, random, calendar, wordLauncher};

    ProgramWindows windows(state, services);
    first_paint_exit::watch(&windows.main());
    windows.main().show();
    looks::centreOnScreen(&windows.main());
    return application.exec();
}
