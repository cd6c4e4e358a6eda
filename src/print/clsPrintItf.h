#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "controls/Control.h"
#include "controls/Grid.h"
#include "print/PrintBodyHeader.h"
#include "print/PrintControl.h"

namespace tessarin {

// The print object of a list window. It describes a title label, labelled header fields and
// one grid as two XML texts, the data document and the style document, and hands both to the
// window's print control to print, preview or export. The bindings are plain references: every
// print reads the controls' current state.
class clsPrintItf {
public:
    // How hidden grid columns (width 0) print.
    static constexpr int kHiddenWithZeroWidth = 0;
    static constexpr int kHiddenWithDefaultWidth = 1;
    static constexpr int kHiddenLeftOut = 2;

    clsPrintItf();

    std::int32_t ColHiddenMode;
    bool PrintHiddenHeader;
    std::int32_t ColDefaultWidth;  // twips, for hidden columns in mode 1
    bool TextTrimmed;
    double TransRatio;
    QDate PrintDate;
    QString PrintUser;
    QString PrintCorp;

    // The documents, built afresh on every read.
    QString Data();
    QString Style();

    // Export column lists: built from the grid on the first read and then kept, even when the
    // grid's columns change; writing an empty text makes the next read build them again.
    QString TypeList();
    void SetTypeList(const QString& list) { typeList_ = list; }
    QString SizeList();
    void SetSizeList(const QString& list) { sizeList_ = list; }

    // Appends a header field: the control whose content prints, the label holding its caption
    // (or none) and a vertical offset in twips added to the field's top.
    void AddHeaderItem(controls::Control& value, controls::Control* name, std::int32_t offy);
    // Binds the title label, the grid, the print control and the grouped column header; any
    // may be none. Header fields stay.
    void BindControls(controls::Control* aTitle, controls::Grid* aGrid, PrintControl* prt,
                      PrintBodyHeader* bodyHeader);
    // Back to the state of a new object, except TypeList and SizeList.
    void Clear();

    // Without a bound print control these do nothing.
    void Doprint();
    void Preview();
    void ExportToFile();

private:
    struct HeaderItem {
        controls::Control* value;
        controls::Control* name;
        std::int32_t offy;
    };

    std::int32_t Units(double twips) const;
    bool IsColumnPrinted(int col) const;
    std::vector<int> PrintedColumns() const;
    bool IsHeaderPrinted(const HeaderItem& item) const;
    QString BuildColumnList(const QString& perColumn) const;
    // The data document's length when no text needs escaping or trimming: one allocation
    // holds the document of a list of plain texts.
    qsizetype DataSizeHint() const;
    void LoadDocuments();
    QString ExportHeaderText() const;

    // The parts of the data document, each appended to the document.
    void BuildTitleData(QString& out) const;
    void BuildHeaderData(QString& out) const;
    void BuildBodyData(QString& out) const;
    void BuildBodyHeaderData(QString& out) const;
    void BuildGroupedHeaderData(QString& out) const;
    void BuildFooterData(QString& out) const;
    void BuildPageFooterData(QString& out) const;
    QString BuildTitleStyle();
    QString BuildHeaderStyle();
    QString BuildBodyStyle() const;
    QString BuildFooterStyle() const;
    QString BuildPageFooterStyle() const;

    controls::Control* title_ = nullptr;
    controls::Grid* grid_ = nullptr;
    PrintControl* prt_ = nullptr;
    PrintBodyHeader* bodyHeader_ = nullptr;
    std::vector<HeaderItem> headerItems_;
    QString typeList_;
    QString sizeList_;
    std::int32_t runningY_ = 0;
};

}  // namespace tessarin
