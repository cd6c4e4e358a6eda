#pragma once

#include <QDialog>
#include <QUrl>

class QTextBrowser;

namespace tessarin::gui {

// The help pages' window: one page of the HTML help (one page per window of the component),
// with its links, back and forward, the contents page and Esc to close. It stands beside the
// window it was opened from and takes input while that window is modal.
class HelpBrowser : public QDialog {
    Q_OBJECT
public:
    HelpBrowser(const QUrl& contents, QWidget* parent);

    void Show(const QUrl& page);
    QUrl Page() const;
    QTextBrowser* Browser() const { return browser_; }

private:
    QUrl contents_;
    QTextBrowser* browser_;
};

// The folder of the HTML help that stands for a help file: beside it, named as the file
// without its suffix ("…/Help/库存管理.chm" has its pages in "…/Help/库存管理/").
QString HelpPagesFolder(const QString& helpFile);
// The contents page of the help pages, "index.html" in that folder.
QString HelpContentsOf(const QString& helpFile);
// The page of a window (its form name) in that folder, else the contents page ("index.html"),
// else empty when there are no pages.
QString HelpPageOf(const QString& helpFile, const QString& formName);

}  // namespace tessarin::gui
