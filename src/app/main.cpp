#include <QApplication>

#include "app/Unit1_8.h"
#include "app/main_windows.h"
#include "platform/calendar.h"
#include "platform/looks.h"
#include "platform/program_state.h"
#include "platform/random_source.h"
#include "platform/services.h"
#include "platform/tone.h"
#include "platform/word_launcher.h"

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

    MainWindows windows(state, services);
    windows.main().show();
    looks::centreOnScreen(&windows.main());
    return application.exec();
}
