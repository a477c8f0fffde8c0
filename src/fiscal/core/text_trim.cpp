/*
 * Moves an index inward from the ends past the dropped characters, then cuts once.
 */
#include "fiscal/core/text_trim.h"

namespace {

bool IsTrimmed(QChar c) { return c.unicode() <= u' '; }

} // namespace

QString Trim(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsTrimmed(s[b]))
        ++b;
    // Stopping at b leaves an empty range, not a negative length, when all is blank.
    while (e > b && IsTrimmed(s[e - 1]))
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

QString TrimLeft(const QString &s)
{
    qsizetype b = 0;
    while (b < s.size() && IsTrimmed(s[b]))
        ++b;
    return b == 0 ? s : s.mid(b);
}

QString TrimRight(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && IsTrimmed(s[e - 1]))
        --e;
    return e == s.size() ? s : s.left(e);
}
