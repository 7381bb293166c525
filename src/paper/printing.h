// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing through Qt PrintSupport, kept in a module of its own so that the print system loads at
// the first print rather than at start-up.

#include <functional>

class QString;
class QTextDocument;
class QWidget;

class Printing {
public:
    enum class Outcome { Printed, Cancelled, Failed };

    virtual ~Printing() = default;
    // Sends the later prints to a PDF file instead of a printer.
    virtual void printToPdfFile(const QString& fileName) = 0;
    // Called with the file the print dialog chose to print into, before anything is written;
    // it throws to refuse the file.
    using FileCheck = std::function<void(const QString& fileName)>;

    // Shows the print dialog and prints the document when it is accepted. The printer keeps the
    // dialog's settings between prints.
    virtual Outcome print(QTextDocument& document, QWidget* parent, const FileCheck& checkFile) = 0;
};

namespace printing_module {

// The module and its entry point: it returns a new printing the caller owns.
inline const char* const kName = "zachet_printing";
inline const char* const kEntry = "zachet_make_printing";
using MakePrinting = Printing* (*)();

}  // namespace printing_module
