#pragma once

#include <QString>
#include <QTemporaryDir>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace tessarin::ormalind {

// The barcode texts of a file read so far, with the row each was first seen in. They are kept
// in a scratch database on disk, so that a file of any length takes the same memory.
class ImportSeen {
public:
    ImportSeen();
    ~ImportSeen();
    ImportSeen(const ImportSeen&) = delete;
    ImportSeen& operator=(const ImportSeen&) = delete;

    // Records the text for the row; answers the earlier row that had it, if any.
    std::optional<qint64> Record(const QString& text, qint64 row);
    // Groups the records of a chunk of rows into one write.
    void Begin();
    void Commit();

private:
    void Run(const char* sql);

    QTemporaryDir folder_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* find_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

}  // namespace tessarin::ormalind
