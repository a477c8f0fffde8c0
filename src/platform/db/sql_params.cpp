/*
 * Rewrites ":NAME" parameters as "?" in one pass from left to right. Quoted text and comments are
 * copied whole, so a colon inside them is never taken for a parameter. Statements with a
 * procedural body are returned before the scan, with no names.
 */
#include "platform/db/sql_params.h"

#include <QRegularExpression>

namespace {

bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

bool HasProceduralBody(const QString &sql)
{
    // Anchored at the start, so these words further on in an ordinary statement do not count.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*((create\s+or\s+alter|create|alter|recreate)\s+(trigger|procedure|function|package)|execute\s+block)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

} // namespace

SqlParams ParseSqlParams(const QString &sql)
{
    SqlParams r;
    if (HasProceduralBody(sql)) {
        r.text = sql;
        return r;
    }
    r.text.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') { // quoted text or identifier, doubled quote inside
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote stays inside the text: 'it''s :no' is one piece.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Includes the closing quote; an unclosed one runs to the end of the statement.
            j = qMin(j + 1, n);
            r.text += sql.mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') { // line comment
            qsizetype j = sql.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            r.text += sql.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') { // block comment
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            r.text += sql.mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && IsNameChar(sql[i + 1]) && !(i > 0 && sql[i - 1] == u':')) {
            // In "a::integer" the first colon has no name after it and the second follows a colon,
            // so neither gets here.
            qsizetype j = i + 1;
            while (j < n && IsNameChar(sql[j]))
                ++j;
            // A repeated name is listed again, so names and "?" stay paired by position.
            r.names << sql.mid(i + 1, j - i - 1).toUpper();
            r.text += u'?';
            i = j;
        } else {
            r.text += c;
            ++i;
        }
    }
    return r;
}
