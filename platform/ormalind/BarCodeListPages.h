#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <list>
#include <memory>
#include <unordered_map>

#include "ormalind/BarCodeTable.h"
#include "ormalind/TextRows.h"

namespace tessarin::ormalind {

class ServiceContext;

// The statements that read one list a page at a time, in the order of its key: each runs
// handed in (its condition came from outside), with the key and the row numbers as values.
struct ListPageStatements {
    QString count;    // the rows' count
    QString first;    // ? = rows: the first page
    QString from;     // ? = key, ? = rows: from a key on
    QString after;    // ? = key, ? = rows: after a key
    QString keyAt;    // ? = place: the key of the row at a place (from 0)
    QString keyBack;  // ? = key, ? = rows back: the key that many rows before a key
    QString keyField;
    QStringList tables;
};

// A list read as it is shown: the count first, then pages of rows fetched when a row of theirs
// is read, each over the key's index from a key already known (the page before or
// after one read); a page far from every page read finds its first key by counting over the
// key's index once. At most a given number of pages stay in memory, the least recently read going
// first. Rows added or removed by others while the list is shown move the rows that follow;
// the count stays that of the first reading.
class BarCodeListPages : public TextRows {
public:
    struct Size {
        int pageRows = 256;
        int pagesKept = 64;
    };

    // Counts the rows and reads the first page.
    BarCodeListPages(std::shared_ptr<ServiceContext> context, ListPageStatements statements,
                     Size size);

    int RowCount() const override { return count_; }
    int FieldCount() const override { return int(names_.size()); }
    QString FieldName(int field) const override { return names_.value(field); }
    int IndexOf(const QString& name) const override;
    // Fetches the row's page when it is not held; raises the database's error when that fails.
    QString Text(int row, int field) const override;

    // Pages held now, and the statements run for pages so far (count and first page included).
    int PagesHeld() const { return int(pages_.size()); }
    int StatementsRun() const { return statementsRun_; }

private:
    struct Held {
        std::shared_ptr<const BarCodeTable> rows;
        std::list<int>::iterator recent;
    };
    struct Bounds {
        QString first, last;
    };
    const BarCodeTable& Page(int page) const;
    BarCodeTable Fetch(int page) const;
    BarCodeTable Read(const QString& sql, const QVariantList& params) const;
    QString KeyOf(const QString& sql, const QVariantList& params) const;

    std::shared_ptr<ServiceContext> context_;
    ListPageStatements statements_;
    Size size_;
    int count_ = 0;
    QStringList names_;
    int keyField_ = -1;
    mutable std::unordered_map<int, Held> pages_;
    mutable std::list<int> recent_;                   // most recently read first
    mutable std::unordered_map<int, Bounds> bounds_;  // the first and last key of pages read
    mutable int lastPage_ = -1;
    mutable const BarCodeTable* lastRows_ = nullptr;
    mutable int statementsRun_ = 0;
};

}  // namespace tessarin::ormalind
