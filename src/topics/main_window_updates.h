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

// Saved questions were left without a name: no test is active, so the topic label and the
// title are empty and Корректировать is disabled (it would write them over another test).
void showUnnamedTest(MainWindowControls& main);

}  // namespace main_window_updates
