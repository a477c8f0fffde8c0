/*
 * Pads, classifies, filters and rewraps text without keeping any state. The zero-filling functions
 * for numbers end in PadLeft, so its rule of cutting from the right holds for them too, while
 * TBStrZero stands apart and never cuts. Character tests look at single UTF-16 units and accept
 * ASCII only; the Str tests and the Only filters are built on them. The filters share one template
 * that returns the input itself when nothing has to go. AjustaLinhas works on bytes, so its widths
 * are byte counts.
 */
#include "fiscal/util/fis_util_text.h"

#include "fiscal/core/text_trim.h"

#include <algorithm>

namespace FisUtil {

namespace {

// The text itself (shared, not copied) when every character is kept.
template <typename Keep>
QString Filter(const QString &text, Keep keep)
{
    const QChar *begin = text.constData(), *end = begin + text.size();
    const QChar *first = std::find_if_not(begin, end, keep);
    if (first == end)
        return text;
    // The result cannot outgrow the text, so one buffer of full size is enough. "12.345-6" gets 8
    // units, of which 6 are written before the truncate; units never written are cut off there.
    QString out(text.size(), Qt::Uninitialized);
    QChar *d = std::copy(begin, first, out.data());
    // Starts after first, which is already known to be rejected.
    for (const QChar *c = first + 1; c < end; ++c)
        if (keep(*c))
            *d++ = *c;
    out.truncate(d - out.constData());
    return out;
}

} // namespace

QString FisStr(const QString &text) { return text; }

QString PadLeft(const QString &text, int width, QChar fill)
{
    if (width <= 0)
        return QString();
    // Cuts on the right even though the filling goes on the left: "12345" at 3 gives "123".
    if (text.size() >= width)
        return text.left(width);
    return QString(width - text.size(), fill) + text;
}

QString PadRight(const QString &text, int width, QChar fill)
{
    if (width <= 0)
        return QString();
    if (text.size() >= width)
        return text.left(width);
    return text + QString(width - text.size(), fill);
}

QString Poem_Zeros(const QString &text, int width) { return PadLeft(Trim(text), width, u'0'); }

QString Poem_Zeros(int64_t number, int width) { return IntToStrZero(number, width); }

// QString::number makes the argument a text, so this picks the text overload of Poem_Zeros. The
// number overload calls back here, and passing the number on would never end.
QString IntToStrZero(int64_t number, int width) { return Poem_Zeros(QString::number(number), width); }

QString TBStrZero(const QString &text, int width)
{
    // Also covers a width of 0 or less, so the count below is always positive.
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), u'0') + text;
}

QString Space(int count) { return count > 0 ? QString(count, u' ') : QString(); }

QString RemoveZerosEsquerda(const QString &text)
{
    qsizetype i = 0;
    // The size is signed, so an empty text compares against -1 and the loop does not run.
    while (i < text.size() - 1 && text[i] == u'0')
        ++i;
    return text.mid(i);
}

bool CharIsAlpha(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool CharIsNum(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

bool CharIsAlphaNum(QChar c) { return CharIsAlpha(c) || CharIsNum(c); }

// "=" is left out because it is valid only as trailing padding, which StrIsBase64 strips first.
bool CharIsBase64(QChar c) { return CharIsAlphaNum(c) || c == u'+' || c == u'/'; }

bool StrIsNumber(const QString &text)
{
    // Without this check an empty text would pass, as the loop would find nothing to reject.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!CharIsNum(c))
            return false;
    return true;
}

bool StrIsAlphaNum(const QString &text)
{
    for (QChar c : text)
        if (!CharIsAlphaNum(c))
            return false;
    return true;
}

bool StrIsBase64(const QString &text)
{
    qsizetype len = text.size();
    if (len == 0 || len % 4 != 0)
        return false;
    // At least 4 characters are present here, so the index stays in range. A third "=" is left for
    // the loop below, which rejects it.
    for (int pad = 0; pad < 2 && text[len - 1] == u'='; ++pad)
        --len;
    for (qsizetype i = 0; i < len; ++i)
        if (!CharIsBase64(text[i]))
            return false;
    return true;
}

bool EstaVazio(const QString &text) { return text.isEmpty(); }
bool NaoEstaVazio(const QString &text) { return !text.isEmpty(); }
// An exact comparison with no tolerance: -0.0 counts as zero, 1e-300 does not.
bool EstaZerado(double value) { return value == 0.0; }
bool EstaZerado(int value) { return value == 0; }
bool EstaZerado(int64_t value) { return value == 0; }
bool NaoEstaZerado(double value) { return value != 0.0; }

bool MatchText(const QString &text, const QStringList &values) { return values.contains(text, Qt::CaseSensitive); }

QString AsciiUpperCase(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

bool AsciiSameText(const QString &a, const QString &b) { return AsciiUpperCase(a) == AsciiUpperCase(b); }

QString AsciiLowerCase(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

QString OnlyNumber(const QString &text)
{
    return Filter(text, [](QChar c) { return CharIsNum(c); }); // inlined, unlike a pointer
}

QString OnlyAlphaNum(const QString &text) { return Filter(text, CharIsAlphaNum); }

QString TiraPontos(const QString &text)
{
    return Filter(text, [](QChar c) {
        switch (c.unicode()) {
        case u' ': case u'(': case u')': case u',': case u'-': case u'.': case u'/':
            return false;
        default:
            return true;
        }
    });
}

QString RemoveString(const QString &subStr, const QString &text)
{
    if (subStr.isEmpty())
        return text;
    QString out = text;
    return out.remove(subStr, Qt::CaseSensitive);
}

QString ChangeLineBreak(const QString &text, const QString &newLineBreak)
{
    if (Trim(text).isEmpty())
        return text;
    QString out = text;
    // Pairs must go first; replacing the lone CR before them would turn each CR LF into two
    // breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    if (newLineBreak != QStringLiteral("\n"))
        out.replace(QStringLiteral("\n"), newLineBreak);
    return out;
}

QByteArray AjustaLinhas(const QByteArray &text, int columns, int maxLines, bool pad)
{
    // At least one column, so that every line takes something from the text.
    const qsizetype width = std::max(columns, 1);
    QByteArray rest = text;
    rest.replace("\r\n", "\n");
    QByteArray out;
    int lines = 0;
    // Once maxLines is reached, the remaining text is dropped.
    while (!rest.isEmpty() && (maxLines <= 0 || lines < maxLines)) {
        // p: 1-based position just after the line.
        qsizetype p = rest.indexOf('\n') + 1;
        if (p == 0)
            p = std::min(rest.size(), width) + 1;
        else if (p > width + 1)
            p = width + 1;
        // A cut just after "<" or "</" moves on by two bytes. "ab<b>cd" at 3 has p = 4, which
        // becomes 6, so the line is "ab<b>". p may now lie past the end, which left and mid
        // tolerate.
        if ((p >= 2 && rest[p - 2] == '<') || (p >= 3 && rest[p - 3] == '<' && rest[p - 2] == '/'))
            p += 2;
        QByteArray line = rest.left(p - 1);
        // The size test comes first because p can be beyond the last byte.
        const bool skipLf = p <= rest.size() && rest[p - 1] == '\n';
        if (pad) {
            if (line.size() > width)
                line.truncate(width);
            else
                line.append(QByteArray(width - line.size(), ' '));
        }
        out += line;
        out += '\n';
        // Drops the line feed that ended this line, so that it does not produce an empty line on
        // the next pass.
        rest = rest.mid(p - 1 + (skipLf ? 1 : 0));
        ++lines;
    }
    // Only an empty text gets here without output; it still gives one line.
    if (out.isEmpty()) {
        if (pad)
            out.append(QByteArray(width, ' '));
        out += '\n';
    }
    return out;
}

} // namespace FisUtil
