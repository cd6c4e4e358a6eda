#include "PageSetupDialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

namespace tessarin::gui {

namespace {
// The papers a clerk chooses from, in the order offered.
constexpr QPageSize::PageSizeId kPapers[] = {QPageSize::A4, QPageSize::A3, QPageSize::A5,
                                             QPageSize::B5, QPageSize::Letter};

QString PaperName(QPageSize::PageSizeId id) {
    switch (id) {
        case QPageSize::Letter:
            return QStringLiteral("Letter（信纸，216×279 毫米）");
        default: {
            const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
            return QStringLiteral("%1（%2×%3 毫米）")
                .arg(QPageSize(id).key())
                .arg(qRound(mm.width()))
                .arg(qRound(mm.height()));
        }
    }
}

// A preview action by its text, as the preview names it in the user's language.
QAction* PreviewAction(QPrintPreviewDialog& preview, const char* text) {
    const QString wanted = QCoreApplication::translate("QPrintPreviewDialog", text);
    for (QAction* action : preview.findChildren<QAction*>())
        if (action->text() == wanted) return action;
    return nullptr;
}
}  // namespace

bool EditPageSetup(QPrinter& printer, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PageSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("页面设置"));
    auto* paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("cmbPaper"));
    const QPageSize current = printer.pageLayout().pageSize();
    for (QPageSize::PageSizeId id : kPapers) paper->addItem(PaperName(id), int(id));
    int index = paper->findData(int(current.id()));
    if (index < 0) {
        paper->addItem(current.name(), int(current.id()));
        index = paper->count() - 1;
    }
    paper->setCurrentIndex(index);

    auto* portrait = new QRadioButton(QStringLiteral("纵向(&P)"), &dialog);
    portrait->setObjectName(QStringLiteral("optPortrait"));
    auto* landscape = new QRadioButton(QStringLiteral("横向(&L)"), &dialog);
    landscape->setObjectName(QStringLiteral("optLandscape"));
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? landscape : portrait)
        ->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    orientation->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("纸张(&S)："), paper);
    form->addRow(QStringLiteral("方向："), orientation);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;

    const QPageSize chosen = paper->currentData().toInt() == int(current.id())
                                 ? current
                                 : QPageSize(QPageSize::PageSizeId(paper->currentData().toInt()));
    printer.setPageLayout(
        QPageLayout(chosen, landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0)));
    return true;
}

void UsePageSetupIn(QPrintPreviewDialog& preview, QPrinter& printer) {
    QAction* pageSetup = PreviewAction(preview, "Page setup");
    if (!pageSetup) return;
    pageSetup->setText(QStringLiteral("页面设置"));
    pageSetup->setToolTip(QStringLiteral("页面设置：纸张和方向"));
    QObject::disconnect(pageSetup, &QAction::triggered, &preview, nullptr);
    QObject::connect(pageSetup, &QAction::triggered, &preview, [&preview, &printer] {
        if (!EditPageSetup(printer, &preview)) return;
        const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        if (QAction* shown = PreviewAction(preview, landscape ? "Landscape" : "Portrait"))
            shown->setChecked(true);
        if (auto* pages = preview.findChild<QPrintPreviewWidget*>()) pages->updatePreview();
    });
}

}  // namespace tessarin::gui
