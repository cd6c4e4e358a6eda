#pragma once

// Runs the built tessarin-admin as a user runs it, on an account of each backend.

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include "support/Backends.h"

namespace tessarin::test {

struct AdminRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built tessarin-admin from the folder of this test program.
inline AdminRun Admin(const QStringList& args) {
    const QString program = QCoreApplication::applicationDirPath() + "/tessarin-admin";
    AdminRun run;
    if (!QFileInfo(program).isExecutable()) {
        ADD_FAILURE() << "build the target tessarin-admin first: " << program.toStdString();
        return run;
    }
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "tessarin-admin did not finish: " << p.errorString().toStdString()
                      << " (signal " << p.exitCode() << ")\n"
                      << p.readAllStandardError().toStdString();
        return run;
    }
    run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// The last line a run wrote, without what Qt itself may have said before it.
inline QString LastLine(const QString& text) {
    return text.trimmed().split(u'\n').last();
}

class AdminProgramTest : public BackendTest {
protected:
    bool MigrateOnSetUp() const override { return false; }
    // The location as a user may type it: on PostgreSQL with a password (the test server
    // trusts its socket, so any password is accepted), which must never be shown.
    QString TypedLocation() const {
        if (!IsPostgreSQL()) return Location();
        QString url = Location();
        const QString user = "postgresql://" + ServerDatabase() + "@";
        return url.replace(user, "postgresql://" + ServerDatabase() + ":Geheim-Wort-3@");
    }
};

}  // namespace tessarin::test
