#pragma once

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace tessarin::gui {

// The page set-up of a print: paper and orientation, for any printer, a PDF file's included
// (Qt's own page set-up dialog serves only the system's printers). Answers whether the user
// accepted; then the printer has the chosen paper and orientation.
bool EditPageSetup(QPrinter& printer, QWidget* parent);

// Makes the preview's page set-up action (named 页面设置) open EditPageSetup and show the pages
// again on what was chosen.
void UsePageSetupIn(QPrintPreviewDialog& preview, QPrinter& printer);

}  // namespace tessarin::gui
