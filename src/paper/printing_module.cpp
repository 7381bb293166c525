// SPDX-License-Identifier: GPL-3.0-or-later
// The printer and the print dialog of the editor.

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include "paper/printing.h"

namespace {

class PrintSupportPrinting : public Printing {
public:
    PrintSupportPrinting() : printer_(QPrinter::HighResolution) {}

    void printToPdfFile(const QString& fileName) override {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(fileName);
    }

    Outcome print(QTextDocument& document, QWidget* parent, const FileCheck& checkFile) override {
        QPrintDialog dialog(&printer_, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return Outcome::Cancelled;
        }
        if (!printer_.outputFileName().isEmpty()) {
            checkFile(printer_.outputFileName());
        }
        printer_.setDocName(QString());
        document.print(&printer_);
        return printer_.printerState() == QPrinter::Error ? Outcome::Failed : Outcome::Printed;
    }

private:
    // One printer serves all prints of this object, which is why a PDF target set once stays in
    // force.
    QPrinter printer_;
};

}  // namespace

// C linkage keeps the symbol unmangled, so it can be looked up by the plain name in kEntry.
extern "C" Q_DECL_EXPORT Printing* zachet_make_printing() {
    return new PrintSupportPrinting;
}
