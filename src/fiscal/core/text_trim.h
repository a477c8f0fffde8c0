// The platform's trimming: drops characters up to U+0020 (blanks and
// control characters) from the ends; other white space such as U+00A0 stays.
//
//   Trim(" \tabc\r\n") == "abc"
#pragma once

#include <QString>

QString Trim(const QString &s);
QString TrimLeft(const QString &s);
QString TrimRight(const QString &s);
