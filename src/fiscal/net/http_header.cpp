/*
 * Keeps header lines in the list itself and looks them up by prefix. Lookups by name go through
 * GetHeaderIndex, so the first matching line decides both what GetHeaderValue reads and what
 * AddHeader overwrites. Text and SetText convert between the list and one block of text.
 */
#include "fiscal/net/http_header.h"

#include "fiscal/core/text_trim.h"

int THttpHeader::GetHeaderIndex(const QString &AHeader) const
{
    if (AHeader.isEmpty())
        return -1;
    for (qsizetype i = 0; i < size(); ++i)
        if (at(i).startsWith(AHeader))
            return int(i);
    return -1;
}

QString THttpHeader::GetHeaderValue(const QString &AHeader) const
{
    return GetHeaderValue(GetHeaderIndex(AHeader));
}

QString THttpHeader::GetHeaderValue(int AIndex) const
{
    if (AIndex < 0 || AIndex >= size())
        return QString();
    const QString &line = at(AIndex);
    // The first colon splits, so later ones stay in the value: "Date: 10:00" gives "10:00".
    const qsizetype colon = line.indexOf(u':');
    return colon < 0 ? QString() : Trim(line.mid(colon + 1));
}

int THttpHeader::AddHeader(const QString &AHeader, const QString &AValue)
{
    const QString line = AHeader + QStringLiteral(": ") + AValue;
    const int index = GetHeaderIndex(AHeader);
    if (index >= 0) {
        replace(index, line);
        return index;
    }
    append(line);
    return int(size() - 1);
}

QString THttpHeader::Text() const
{
    QString text;
    for (const QString &line : *this)
        text.append(line).append(QStringLiteral("\r\n"));
    return text;
}

void THttpHeader::SetText(const QString &text)
{
    clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        append(text.mid(start, end - start));
        // Takes CR LF as one line end; otherwise its LF would add an empty line.
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}
