/*
 * Shows HTML help in a dialog around a QTextBrowser and works out which page belongs to a help
 * file. The path functions turn the help file's name into a folder and probe it for pages, while
 * the dialog itself deals only in URLs. Show is the way in for callers and for the contents button
 * alike. The browser's own signals keep the history buttons and the window title in step with the
 * page.
 */
#include "HelpBrowser.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tessarin::gui {

namespace {
const QString kContentsPage = QStringLiteral("index.html");
}

HelpBrowser::HelpBrowser(const QUrl& contents, QWidget* parent)
    : QDialog(parent), contents_(contents), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpBrowser"));
    setWindowTitle(QStringLiteral("帮助"));
    // Closing deletes the dialog, so it must be created with new and a holder needs a pointer that
    // notices the deletion.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    browser_->setObjectName(QStringLiteral("helpText"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* back = buttons->addButton(QStringLiteral("后退"), QDialogButtonBox::ActionRole);
    QPushButton* forward = buttons->addButton(QStringLiteral("前进"), QDialogButtonBox::ActionRole);
    QPushButton* home = buttons->addButton(QStringLiteral("目录"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    // Push buttons in a QDialog are auto-default; left so, Enter could press one of them while the
    // reader is in the text.
    for (QPushButton* b : {back, forward, home, close}) b->setAutoDefault(false);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(home, &QPushButton::clicked, this, [this] { Show(contents_); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("帮助")
                                       : QStringLiteral("帮助 - ") + title);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(720, 640);
}

void HelpBrowser::Show(const QUrl& page) {
    browser_->setSource(page);
    show();
    raise();
    activateWindow();
}

QUrl HelpBrowser::Page() const {
    return browser_->source();
}

QString HelpPagesFolder(const QString& helpFile) {
    // "Help\stock.v2.chm" is first read as "Help/stock.v2.chm". completeBaseName drops only the
    // last suffix, so the folder is "Help/stock.v2", made absolute from the working directory.
    const QFileInfo file(QString(helpFile).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return QDir(file.absolutePath()).filePath(file.completeBaseName());
}

QString HelpContentsOf(const QString& helpFile) {
    return QDir(HelpPagesFolder(helpFile)).filePath(kContentsPage);
}

QString HelpPageOf(const QString& helpFile, const QString& formName) {
    const QDir folder(HelpPagesFolder(helpFile));
    QStringList candidates;
    // An empty form name goes straight to the contents page; otherwise a file called ".html" would
    // be looked for first.
    if (!formName.isEmpty()) candidates << formName + QStringLiteral(".html");
    candidates << kContentsPage;
    for (const QString& name : candidates)
        if (QFileInfo(folder.filePath(name)).isFile()) return folder.filePath(name);
    return {};
}

}  // namespace tessarin::gui
