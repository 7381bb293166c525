#pragma once
// How the main window follows the active test when the topics subsystem changes it.

#include <string>

class MainWindowControls;

namespace main_window_updates {

// A chosen (or newly merged) test: its name as topic label and title, and every button that
// works on a test enabled again.
void showChosenTest(MainWindowControls& main, const std::string& activeName);

// The active test was deleted: the topic label is emptied (the title stays) and only Создать,
// Темы, Справка and Выход keep working.
void showActiveTestDeleted(MainWindowControls& main);

}  // namespace main_window_updates
