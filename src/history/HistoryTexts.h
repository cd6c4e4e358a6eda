#pragma once

#include <QDate>
#include <QString>

namespace tessarin::history {

// A stored UTC time as the user reads it: local time "yyyy-MM-dd HH:mm:ss".
QString LocalTime(const QString& changedAt);
// The UTC text of the start of a local day, for a filter's bounds.
QString StartOfDayUtc(QDate day);
// A window as the user knows it: the form names of the component's windows by their titles,
// any other (a program) as stored.
QString WindowTitle(const QString& stored);
// An edit's changes on one line of the grid.
QString OneLine(const QString& changes);

}  // namespace tessarin::history
