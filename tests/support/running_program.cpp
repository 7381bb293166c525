// SPDX-License-Identifier: GPL-3.0-or-later
#include "running_program.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/main_window.h"
#include "widget_lookup.h"
#include "widgets/panel_button.h"

void RunningProgram::click(Button button) const {
    panel(button).click();
}

bool RunningProgram::enabled(Button button) const {
    return panel(button).isEnabled();
}

PanelButton& RunningProgram::panel(Button button) const {
    return widget<PanelButton>(main(), MainWindow::buttonName(button));
}

QPlainTextEdit& RunningProgram::testText() const {
    return widget<QPlainTextEdit>(main(), "testText");
}

ProgramInFreshFolder::ProgramInFreshFolder() {
    work.writeQuestionCount(2);
    work.writeActiveTestNames({"Geo"});
    // Must exist before start, so that a dialog opened meanwhile is closed and recorded; its list
    // is copied out before it is destroyed.
    ModalDriver driver;
    program.start();
    program.forms();
    unexpectedAtStart = driver.unexpected;
}

ModalDriver::Answer typeName(const QString& name) {
    return [name](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("nameField"))->setText(name);
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    };
}
