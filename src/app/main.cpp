#include <QApplication>

#include "app/first_paint_exit.h"
#include "app/main_window.h"
#include "app/program_state.h"
#include "app/program_windows.h"
#include "system/calendar.h"
#include "system/random_source.h"
#include "system/services.h"
#include "system/tone.h"
#include "system/word_launcher.h"
#include "widgets/looks.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zachet"));
    QApplication::setQuitOnLastWindowClosed(false);

    ProgramState state(WorkFolder::current());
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
