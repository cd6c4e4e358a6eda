#include "ormalind/BarCodeImport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <optional>
#include <unordered_map>

#include "db/Connection.h"
#include "ormalind/BarCodeRows.h"
#include "ormalind/BarCodeStore.h"
#include "ormalind/Composition.h"
#include "ormalind/ImportColumns.h"
#include "ormalind/ImportSeen.h"
#include "ormalind/Refusal.h"
#include "ormalind/Rows.h"
#include "ormalind/SegmentText.h"
#include "ormalind/SerialNumbers.h"
#include "ormalind/StockRule.h"
#include "ormalind/StoreRetry.h"
#include "ormalind/Symbology.h"
#include "sheets/ReportWorkbook.h"
#include "sheets/SheetReader.h"

namespace tessarin::ormalind {

namespace {

constexpr std::size_t kRowsPerChunk = 500;
const QDate kSpreadsheetDayZero(1899, 12, 30);

using sheets::SheetCell;

// One data row of the file and what its check found.
struct FileRow {
    qint64 number = 0;
    std::vector<SheetCell> cells;
    QString fileReason;  // what the file alone tells (an inexact number, a repeated barcode)
    QString reason;      // why the row is refused; empty for a good row
    bool present = false;
    bool numberCell = false;  // the barcode came from a number cell, which keeps no leading zeros
    QString readText;         // the barcode as read, before its rule aligns it
    std::shared_ptr<BarCodeRule> rule;
    std::shared_ptr<BarCodeParts> parts;
    BarCodeSet set;
};

QString CellText(const std::vector<SheetCell>& cells, std::size_t column) {
    return column < cells.size() ? cells[column].text.trimmed() : QString();
}

bool IsBlankRow(const std::vector<SheetCell>& cells) {
    for (const SheetCell& c : cells)
        if (!c.text.trimmed().isEmpty()) return false;
    return true;
}

// A spreadsheet's way of showing a long number, which has lost its last digits.
bool IsShownInExponentForm(const QString& text) {
    static const QRegularExpression shown(QStringLiteral("^[0-9](\\.[0-9]+)?[eE]\\+[0-9]+$"));
    return shown.match(text).hasMatch();
}

// The date a cell holds as "yyyy-mm-dd", or empty when it holds none.
QString DateOfCell(const SheetCell& cell) {
    if (cell.number) {
        bool ok = false;
        const double serial = cell.text.toDouble(&ok);
        return ok ? IsoDateText(kSpreadsheetDayZero.addDays(qint64(serial))) : QString();
    }
    const QDate date = ParseDate(cell.text.trimmed());
    return date.isValid() ? IsoDateText(date) : QString();
}

bool SamePrice(const QString& a, const QString& b) {
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return a.trimmed().isEmpty() && b.trimmed().isEmpty();
    return PriceValue(a).toDouble() == PriceValue(b).toDouble();
}

// The names of the values, among those the file's columns give, in which a stored barcode
// differs from the row's (what the file does not give is not known to differ).
QStringList Differences(const BarCodeSet& stored, const BarCodeSet& row,
                        const std::vector<ImportColumn>& columns, const DataSourceTypes& types) {
    const BarCodeData& a = *stored.Data;
    const BarCodeData& b = *row.Data;
    QStringList differ;
    if (a.cInvCode != b.cInvCode) differ << QStringLiteral("存货编码");
    for (const ImportColumn& column : columns) {
        bool same = true;
        if (column.field == ImportField::Abandoned) {
            same = stored.abandoned == row.abandoned;
        } else if (column.field != ImportField::Value) {
            continue;
        } else if (column.typeCode == SourceCode::ShelfLife) {
            same = a.iMassDate == b.iMassDate;
        } else if (column.typeCode == SourceCode::UnitPrice) {
            same = SamePrice(a.fUnitCost, b.fUnitCost);
        } else {
            same = a.ValueOf(column.typeCode).trimmed() == b.ValueOf(column.typeCode).trimmed();
        }
        if (!same && !differ.contains(column.caption)) differ << column.caption;
    }
    return differ;
}

// One pass over the file: reads it a chunk of rows at a time, checks each chunk in one
// transaction and, when storing, stores its good rows in the same transaction.
class ImportPass {
public:
    ImportPass(const ServiceRoot& root, const QString& path, bool store, const QString& reportPath)
        : root_(root),
          context_(root.Context()),
          path_(path),
          store_(store),
          reportPath_(reportPath) {}

    ImportSummary Run(const ImportProgress& progress) {
        auto reader = sheets::OpenSheet(path_);
        summary_.encoding = reader->Encoding();
        ReadCaptions(*reader);
        std::vector<FileRow> chunk;
        bool more = true;
        while (more) {
            chunk.clear();
            seen_.Begin();
            while (chunk.size() < kRowsPerChunk) {
                FileRow row;
                if (!reader->Next(row.cells)) {
                    more = false;
                    break;
                }
                if (IsBlankRow(row.cells)) continue;
                row.number = reader->RowNumber();
                ReadBarCode(row);
                chunk.push_back(std::move(row));
            }
            seen_.Commit();
            if (chunk.empty()) break;
            TransactionWithRetry(context_.Db(), [&] { CheckChunk(chunk); });
            Count(chunk);
            if (progress && !progress(summary_.rows) && more) {
                summary_.cancelled = true;
                break;
            }
        }
        if (report_) {
            report_->Close();
            summary_.reportPath = reportPath_;
        }
        return summary_;
    }

private:
    void ReadCaptions(sheets::SheetReader& reader) {
        std::vector<SheetCell> cells;
        while (reader.Next(cells) && IsBlankRow(cells)) {
        }
        if (IsBlankRow(cells))
            Refuse(QStringLiteral("文件“%1”中没有任何内容：第一行应是条码列表的栏目名称")
                       .arg(QDir::toNativeSeparators(path_)));
        for (const SheetCell& c : cells) captions_ << c.text.trimmed();
        columns_ = ImportColumnsOf(captions_, *context_.Types());
        const auto need = [&](ImportField field, const QString& caption) {
            const auto column = ColumnOf(columns_, field);
            if (!column)
                Refuse(QStringLiteral("文件“%1”的第%2行没有“%3”列：第一行应是条码列表的栏目名称")
                           .arg(QDir::toNativeSeparators(path_))
                           .arg(reader.RowNumber())
                           .arg(caption));
            return *column;
        };
        barCodeColumn_ = need(ImportField::BarCode, QStringLiteral("条形码"));
        stockColumn_ = need(ImportField::StockCode, QStringLiteral("存货编码"));
    }

    // The barcode as the cell holds it; a number stands for its exact digits.
    void ReadBarCode(FileRow& row) {
        const SheetCell cell =
            barCodeColumn_ < row.cells.size() ? row.cells[barCodeColumn_] : SheetCell{};
        QString text = cell.text.trimmed();
        if (cell.number && !text.isEmpty()) {
            const QString digits = sheets::ExactDigits(text);
            if (digits.isEmpty()) {
                row.fileReason = QStringLiteral(
                                     "条形码是数字单元格'%1'，不能确定它准确的每一位数字，"
                                     "请把条形码列设为文本后重新输入")
                                     .arg(text);
                return;
            }
            text = digits;
            row.numberCell = true;
        } else if (IsShownInExponentForm(text)) {
            row.fileReason = QStringLiteral(
                                 "条形码'%1'是科学计数法显示的数字，已经丢失了后面的数字，"
                                 "请把条形码列设为文本后重新导出")
                                 .arg(text);
            return;
        }
        if (text.isEmpty()) {
            row.fileReason = QStringLiteral("条形码不能为空");
            return;
        }
        row.set.barCode = row.readText = text;
        if (const auto earlier = seen_.Record(text, row.number))
            row.fileReason = QStringLiteral("条形码'%1'与第%2行重复").arg(text).arg(*earlier);
    }

    // The date a cell holds, remembered for the next cells of the same text: a file's rows
    // mostly share a few dates.
    QString DateText(const SheetCell& cell) {
        constexpr std::size_t kMostRemembered = 4096;
        const QString key = (cell.number ? QStringLiteral("#") : QString()) + cell.text;
        if (const auto known = dates_.find(key); known != dates_.end()) return known->second;
        if (dates_.size() >= kMostRemembered) dates_.clear();
        return dates_[key] = DateOfCell(cell);
    }

    const StockRule& StockRuleOf(const QString& code) {
        if (const auto known = stockRules_.find(code); known != stockRules_.end())
            return known->second;
        return stockRules_[code] = FindStockRule(root_, code);
    }

    // Takes the values of the file's columns, refusing one that says otherwise than the
    // barcode's segments.
    void TakeColumns(FileRow& row, BarCodeData& data, const BarCodeRule& rule,
                     const BarCodeParts& parts) {
        const DataSourceTypes& types = *context_.Types();
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const ImportColumn& column = columns_[c];
            const QString text = CellText(row.cells, c);
            if (text.isEmpty()) continue;
            if (column.field == ImportField::CreateDate) {
                row.set.createDate = DateText(row.cells[c]);
                if (row.set.createDate.isEmpty())
                    Refuse(column.caption + Quoted(text) + QStringLiteral("不是正确的日期值"));
                continue;
            }
            if (column.field == ImportField::Abandoned) {
                if (text != u"是" && text != u"否")
                    Refuse(column.caption + QStringLiteral("应是“是”或“否”，不能是") +
                           Quoted(text));
                row.set.abandoned = text == u"是";
                continue;
            }
            if (column.field != ImportField::Value) continue;
            const int code = column.typeCode;
            QString value = text;
            if (code == SourceCode::MadeDate || code == SourceCode::ExpiryDate) {
                value = DateText(row.cells[c]);
                if (value.isEmpty())
                    Refuse(column.caption + Quoted(text) + QStringLiteral("不是正确的日期值"));
            } else if (code == SourceCode::ShelfLife) {
                bool ok = false;
                const int days = text.toInt(&ok);
                if (!ok || days < 0)
                    Refuse(column.caption + Quoted(text) + QStringLiteral("不是正确的天数"));
                value = QString::number(days);
            } else if (code == SourceCode::UnitPrice) {
                PriceValue(text);
            }
            // The value must give the barcode's own segment (a date of a month-only segment
            // may name any day of that month).
            // A value equal to the one the segments gave agrees with them.
            if (data.ValueOf(code).trimmed() == value) continue;
            BarCodeData given = data;
            given.SetValueOf(code, value);
            for (std::size_t i = 0; i < rule.Items.size(); ++i) {
                if (rule.Items[i]->sourceType != code) continue;
                const QString segment = parts.Items[i].value.trimmed();
                if (ComposeSegment(*rule.Items[i], given, segment).trimmed() != segment)
                    Refuse(types.NameOf(code) + Quoted(text) + QStringLiteral("与条形码中的") +
                           Quoted(segment) + QStringLiteral("不一致"));
            }
            data.SetValueOf(code, value);
        }
    }

    // What the row leaves blank follows from the stock item, as on entry: its shelf life, and
    // from it the one of the two dates that the other gives.
    void FillFromStockItem(const FileRow& row, const StockRule& stock, BarCodeData& data) const {
        const auto given = [&](int code) {
            for (std::size_t c = 0; c < columns_.size(); ++c)
                if (columns_[c].field == ImportField::Value && columns_[c].typeCode == code &&
                    !CellText(row.cells, c).isEmpty())
                    return true;
            return false;
        };
        if (data.iMassDate <= 0 && !given(SourceCode::ShelfLife))
            data.iMassDate = stock.shelfLifeDays;
        if (data.iMassDate <= 0) return;
        const QDate made = ParseDate(data.dMDate.trimmed());
        const QDate expires = ParseDate(data.dVDate.trimmed());
        if (made.isValid() && data.dVDate.trimmed().isEmpty())
            data.dVDate = IsoDateText(made.addDays(data.iMassDate));
        else if (expires.isValid() && data.dMDate.trimmed().isEmpty())
            data.dMDate = IsoDateText(expires.addDays(-data.iMassDate));
    }

    // The checks of a barcode entered by hand, up to the account's own barcodes.
    void CheckRow(FileRow& row, BarCodeStore& store) {
        const QString stockCode = CellText(row.cells, stockColumn_);
        if (stockCode.isEmpty()) Refuse(QStringLiteral("存货编码不能为空"));
        const StockRule& stock = StockRuleOf(stockCode);
        if (!stock.refusal.isEmpty()) Refuse(stock.refusal);
        BarCodeData data;
        data.cInvCode = stockCode;
        if (row.numberCell)
            row.set.barCode = row.set.barCode.rightJustified(stock.rule->itemsLength(), u'0');
        DecodeBarCodeText(row.set.barCode, *stock.rule, data);
        auto parts = stock.rule->SplitBarCode(row.set.barCode);
        for (std::size_t i = 0; i < stock.rule->Items.size(); ++i)
            parts->Items[i].value =
                AlignedText(*stock.rule->Items[i], parts->Items[i].value.trimmed());
        row.set.barCode = parts->Text();
        row.set.createDate = context_.WorkDateText();
        TakeColumns(row, data, *stock.rule, *parts);
        FillFromStockItem(row, stock, data);
        CheckStoredText(*stock.rule, row.set.barCode);
        store.CompleteValues(data);
        *row.set.Data = data;
        row.set.ruleId = stock.rule->ruleId;
        row.set.assignmentId = stock.assignment->id;
        row.rule = stock.rule;
        row.parts = parts;
    }

    // The barcodes of the chunk stored already, by text.
    std::map<QString, std::shared_ptr<BarCodeSet>> StoredOf(const std::vector<FileRow>& chunk) {
        QStringList texts;
        for (const FileRow& row : chunk)
            if (row.reason.isEmpty()) texts << row.set.barCode;
        std::map<QString, std::shared_ptr<BarCodeSet>> stored;
        if (texts.isEmpty()) return stored;
        for (auto rs = context_.Db().Query(StoredStatement(texts.size()), StoredValues(texts));
             !rs->Eof(); rs->MoveNext()) {
            auto set = BarCodeSetFromRow(*rs);
            stored[set->barCode] = set;
        }
        return stored;
    }

    // The stored barcodes of a list of texts in one statement. On PostgreSQL the texts are one
    // array, so that the statement's plan, made once, does not depend on their number (a plan
    // made for a list of values while the table was small would read the whole table later).
    bool OnServer() const { return context_.Db().GetBackend() == db::Backend::PostgreSQL; }
    QString StoredStatement(qsizetype count) const {
        const QString select = QStringLiteral("SELECT ") + kBarCodeColumns +
                               QStringLiteral(" FROM InventoryBarCodeSet WHERE cBarCode ");
        if (OnServer()) return select + QStringLiteral("= ANY (CAST(? AS text[]))");
        QStringList marks;
        for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
        return select + QStringLiteral("IN (") + marks.join(u',') + u')';
    }
    QVariantList StoredValues(const QStringList& texts) const {
        if (!OnServer()) return QVariantList(texts.begin(), texts.end());
        // An array literal: each text quoted, its quotes and backslashes escaped.
        QStringList quoted;
        for (QString text : texts)
            quoted << u'"' +
                          text.replace(u'\\', QStringLiteral("\\\\"))
                              .replace(u'"', QStringLiteral("\\\"")) +
                          u'"';
        return {u'{' + quoted.join(u',') + u'}'};
    }

    void CheckChunk(std::vector<FileRow>& chunk) {
        BarCodeStore store(context_, HistoryAction::CreateByImport);
        for (FileRow& row : chunk) {
            row.reason = row.fileReason;
            row.present = false;
            if (!row.reason.isEmpty()) continue;
            try {
                CheckRow(row, store);
                // Read otherwise (a number cell without its leading zeros, a segment aligned),
                // it may be a barcode of an earlier row.
                if (row.set.barCode != row.readText)
                    if (const auto earlier = seen_.Record(row.set.barCode, row.number);
                        earlier && *earlier != row.number)
                        row.reason = QStringLiteral("条形码'%1'与第%2行重复")
                                         .arg(row.set.barCode.trimmed())
                                         .arg(*earlier);
            } catch (const ComponentError& e) {
                if (e.Source() != kOrmalindSource && e.Source() != QStringLiteral("Import")) throw;
                row.reason = e.Description();
            }
        }
        const auto stored = StoredOf(chunk);
        for (FileRow& row : chunk) {
            if (!row.reason.isEmpty()) continue;
            const auto found = stored.find(row.set.barCode);
            if (found == stored.end()) continue;
            const QStringList differ =
                Differences(*found->second, row.set, columns_, *context_.Types());
            if (differ.isEmpty())
                row.present = true;
            else
                row.reason = QStringLiteral("条形码") + Quoted(row.set.barCode.trimmed()) +
                             QStringLiteral("已经存在，") + differ.join(u'、') +
                             QStringLiteral("与文件中的不同");
        }
        if (!store_) return;
        // Each serial group's counter is raised once to the highest serial the chunk gives it,
        // in the order of the groups, so that two imports never wait for each other crosswise.
        std::map<std::pair<QString, QString>, std::pair<const BarCodeRule*, qint64>> highest;
        for (const FileRow& row : chunk) {
            if (!row.reason.isEmpty() || row.present || !HasSerial(*row.rule)) continue;
            const auto serial = SerialNumber(*row.rule, *row.parts);
            if (!serial) continue;
            auto& group = highest[{row.rule->ruleId, SerialGroup(*row.rule, *row.parts)}];
            group = {row.rule.get(), std::max(group.second, *serial)};
        }
        for (const auto& [key, group] : highest)
            RecordSerials(context_.Db(), *group.first, key.second, group.second);
        for (const FileRow& row : chunk)
            if (row.reason.isEmpty() && !row.present) store.Insert(*row.rule, row.set);
    }

    void Count(const std::vector<FileRow>& chunk) {
        for (const FileRow& row : chunk) {
            ++summary_.rows;
            if (row.present) {
                ++summary_.present;
            } else if (row.reason.isEmpty()) {
                ++summary_.good;
            } else {
                ++summary_.bad;
                Report(row);
            }
        }
    }

    void Report(const FileRow& row) {
        if (store_ || reportPath_.isEmpty()) return;
        if (!report_) {
            QStringList captions = {QStringLiteral("行号")};
            captions << captions_ << QStringLiteral("原因");
            report_ = std::make_unique<sheets::ReportWorkbook>(
                reportPath_, QStringLiteral("错误报告"), captions);
        }
        QStringList cells = {QString::number(row.number)};
        for (qsizetype c = 0; c < captions_.size(); ++c)
            cells << (std::size_t(c) < row.cells.size() ? row.cells[c].text : QString());
        cells << row.reason;
        report_->AddRow(cells);
    }

    const ServiceRoot& root_;
    const ServiceContext& context_;
    QString path_;
    bool store_;
    QString reportPath_;
    QStringList captions_;
    std::vector<ImportColumn> columns_;
    std::size_t barCodeColumn_ = 0;
    std::size_t stockColumn_ = 0;
    ImportSeen seen_;
    std::map<QString, StockRule> stockRules_;
    std::unordered_map<QString, QString> dates_;
    std::unique_ptr<sheets::ReportWorkbook> report_;
    ImportSummary summary_;
};

}  // namespace

QString ImportSummary::Text(bool imported) const {
    QString text;
    if (imported)
        text = QStringLiteral("已导入%1个条码，已经存在%2个，有错误未导入%3行。")
                   .arg(good)
                   .arg(present)
                   .arg(bad);
    else
        text = QStringLiteral("共%1行：可以导入%2个条码，已经存在%3个，有错误%4行。")
                   .arg(rows)
                   .arg(good)
                   .arg(present)
                   .arg(bad);
    if (cancelled) text = QStringLiteral("已取消：在取消前读了%1行。").arg(rows) + text;
    if (!reportPath.isEmpty())
        text += QStringLiteral("错误报告：%1").arg(QDir::toNativeSeparators(reportPath));
    return text;
}

BarCodeImport::BarCodeImport(const ServiceRoot& root, QString path)
    : root_(root), path_(std::move(path)) {}

QString BarCodeImport::DefaultReportPath(const QString& path) {
    const QFileInfo file(path);
    return file.dir().filePath(file.completeBaseName() + QStringLiteral("-错误报告.xlsx"));
}

ImportSummary BarCodeImport::Pass(bool store, const QString& reportPath,
                                  const ImportProgress& progress) {
    ImportPass pass(root_, path_, store, reportPath);
    return pass.Run(progress);
}

ImportSummary BarCodeImport::Check(const QString& reportPath, const ImportProgress& progress) {
    return Pass(false, reportPath, progress);
}

ImportSummary BarCodeImport::Import(const ImportProgress& progress) {
    return Pass(true, {}, progress);
}

}  // namespace tessarin::ormalind
