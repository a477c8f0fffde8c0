/*
 * Finds substrings, cuts content out of marked or tagged text, and splits delimited lists.
 * Position results add 1 to Qt's 0-based index, so a failed search of -1 becomes 0; SeparaDados
 * counts the same way inside. Case is ignored by searching an upper-cased copy of equal length and
 * slicing the untouched text at the indexes found there. SeparaDadosArray tries SeparaDados name
 * by name, and Split hands its work to AddDelimitedTextToList.
 */
#include "fiscal/util/fis_util_search.h"

#include "fiscal/util/fis_util_text.h"
#include "fiscal/core/text_trim.h"

namespace FisUtil {

namespace {

// Upper case one UTF-16 unit at a time, so positions stay those of the text.
QString UpperSameLength(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (!c.isSurrogate())
            c = c.toUpper();
    return out;
}

// 0-based index of what in text from `from`, -1 when absent or empty.
qsizetype Find(const QString &text, const QString &what, qsizetype from = 0)
{
    // Qt finds an empty string at the start position, which would pass for a real marker, hence
    // the check.
    return what.isEmpty() ? -1 : text.indexOf(what, from);
}

} // namespace

int CountStr(const QString &text, const QString &subStr)
{
    if (subStr.isEmpty())
        return 0;
    int n = 0;
    // Stepping by one instead of by the length of subStr is what counts overlaps: "aa" in "aaaa"
    // is found at 0, 1 and 2.
    for (qsizetype i = text.indexOf(subStr); i >= 0; i = text.indexOf(subStr, i + 1))
        ++n;
    return n;
}

int PosExA(const QByteArray &subStr, const QByteArray &s, int offset)
{
    // An offset of 0 would reach indexOf as -1, which Qt takes as the last byte, so it is refused
    // here.
    if (subStr.isEmpty() || offset < 1 || offset > s.size())
        return 0;
    return static_cast<int>(s.indexOf(subStr, offset - 1) + 1);
}

int PosLast(const QString &subStr, const QString &s)
{
    if (subStr.isEmpty())
        return 0;
    return static_cast<int>(s.lastIndexOf(subStr) + 1);
}

QString RetornarConteudoEntre(const QString &text, const QString &start, const QString &end, bool includeMarkers)
{
    const qsizetype s = Find(text, start);
    if (s < 0)
        return QString();
    const qsizetype contentStart = s + start.size();
    // Searching from contentStart skips an end marker that stands before the start or inside it:
    // "a]b[c]d[e]" gives "c".
    const qsizetype e = Find(text, end, contentStart);
    if (e < 0)
        return QString();
    if (includeMarkers)
        return text.mid(s, e + end.size() - s);
    return text.mid(contentStart, e - contentStart);
}

QString LerTagXML(const QString &xml, const QString &tag, bool ignoreCase)
{
    const QString open = u'<' + tag + u'>';
    const QString close = QStringLiteral("</") + tag + u'>';
    // Only a to z change here, so an index in where is also valid in xml, and the result keeps its
    // original case.
    const QString where = ignoreCase ? AsciiUpperCase(xml) : xml;
    const qsizetype s = where.indexOf(ignoreCase ? AsciiUpperCase(open) : open);
    if (s < 0)
        return QString();
    const qsizetype contentStart = s + open.size();
    const qsizetype e = where.indexOf(ignoreCase ? AsciiUpperCase(close) : close, contentStart);
    return e < 0 ? xml.mid(contentStart) : xml.mid(contentStart, e - contentStart);
}

QString SeparaDados(const QString &text, const QString &name, bool keepTags, bool allowPrefix)
{
    const QString upperText = UpperSameLength(text);
    const QString upperName = UpperSameLength(name);
    // 1-based positions, 0 when not found.
    auto pos = [&](const QString &what, qsizetype from = 0) { return upperText.indexOf(what, from) + 1; };
    // The ">" is left out of the search so that an opening tag with attributes is found too.
    qsizetype start = pos(u'<' + upperName);
    qsizetype end = 0;
    if (start > 0) {
        if (keepTags) {
            const qsizetype slash = pos(u'/' + upperName);
            if (slash > 0)
                end = slash + upperName.size() + 3;
        } else {
            const qsizetype gt = pos(QStringLiteral(">"), start - 1);
            start = gt > 0 ? gt + 1 : start;
            // end is the position of "/", so the length below also drops the "<" before it. For
            // "<a x="1">v</a>" start is 10 and end 12, which leaves one character.
            end = pos(u'/' + upperName + u'>');
        }
    }
    // Reached when either the opening or the closing tag was not found.
    if (end == 0) {
        if (!allowPrefix)
            return QString();
        qsizetype colon = text.indexOf(u':' + name) + 1;
        if (colon <= 1)
            return QString();
        QString prefix;
        // Walks back from the colon to the "<" to collect the prefix, "ns" for "<ns:cStat>".
        while (colon > 1 && text[colon - 2] != u'<') {
            prefix.prepend(text[colon - 2]);
            --colon;
        }
        // Passing false for allowPrefix limits the recursion to one level.
        return SeparaDados(text, prefix + u':' + name, keepTags, false);
    }
    const qsizetype length = end - start - 1;
    return length > 0 ? text.mid(start - 1, length) : QString();
}

QString SeparaDadosArray(const QStringList &names, const QString &text, bool keepTags, bool allowPrefix)
{
    for (const QString &name : names) {
        const QString found = Trim(SeparaDados(text, name, keepTags, allowPrefix));
        // A blank element counts as not found, so a later name can still supply the value.
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QChar FindDelimiterInText(const QString &text, const QString &delimiters)
{
    const QString candidates = delimiters.isEmpty() ? QStringLiteral(";,|") : delimiters;
    // The order of the candidates decides, not their place in the text: "a|b;c" gives ";".
    for (QChar c : candidates)
        if (text.contains(c))
            return c;
    return u' ';
}

int AddDelimitedTextToList(const QString &text, QChar delimiter, QStringList &list, QChar quote)
{
    const qsizetype n = text.size();
    int added = 0;
    qsizetype p = 0;
    while (p < n) {
        QString piece;
        // A quote has this meaning only as the first character of a piece; further in, it is
        // ordinary text.
        if (text[p] == quote) {
            // Quoted: doubled quotes stand for one; ends at the lone quote.
            ++p;
            while (p < n) {
                if (text[p] == quote) {
                    if (p + 1 < n && text[p + 1] == quote) {
                        piece += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                piece += text[p++];
            }
        } else {
            const qsizetype from = p;
            while (p < n && text[p] != delimiter)
                ++p;
            piece = text.mid(from, p - from);
        }
        list.append(piece);
        ++added;
        if (p < n && text[p] == delimiter) {
            ++p;
            // A delimiter at the very end still opens an empty last piece, so "a;" gives two. An
            // empty text never enters the loop and gives none.
            if (p == n) {
                list.append(QString());
                ++added;
            }
        }
    }
    return added;
}

TSplitResult Split(QChar delimiter, const QString &text)
{
    TSplitResult out;
    AddDelimitedTextToList(text, delimiter, out, u'"');
    return out;
}

} // namespace FisUtil
