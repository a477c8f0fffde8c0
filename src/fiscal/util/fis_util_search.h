// Search and extraction in texts and XML fragments, and splitting of
// delimited texts. Positions count from 1; 0 means not found.
//
//   FisUtil::RetornarConteudoEntre("x[abc]y", "[", "]")          // "abc"
//   FisUtil::SeparaDados("<ns:cStat>100</ns:cStat>", "cStat")    // "100"
//   FisUtil::Split(u';', "a;\"b;c\"")                            // {"a", "b;c"}
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

namespace FisUtil {

using TSplitResult = QStringList;

// Occurrences of subStr, overlapping ones counted; 0 for an empty subStr.
int CountStr(const QString &text, const QString &subStr);
// Position of subStr in s from offset (1-based).
int PosExA(const QByteArray &subStr, const QByteArray &s, int offset = 1);
// Position of the last occurrence of subStr.
int PosLast(const QString &subStr, const QString &s);

// The text between the first `start` and the first `end` after it (with
// both markers when includeMarkers); empty when either is missing.
QString RetornarConteudoEntre(const QString &text, const QString &start, const QString &end,
                              bool includeMarkers = false);
// Content of the first "<tag>" (no attributes) up to its "</tag>", or to
// the end of the XML when not closed; empty when the tag is absent.
QString LerTagXML(const QString &xml, const QString &tag, bool ignoreCase = true);
// Content of the element `name` (case-insensitive), or the whole element
// with keepTags; with allowPrefix a namespace prefix ("ns:name") is found.
QString SeparaDados(const QString &text, const QString &name, bool keepTags = false, bool allowPrefix = true);
// SeparaDados for each name in order: the first result not blank, trimmed.
QString SeparaDadosArray(const QStringList &names, const QString &text, bool keepTags = false,
                         bool allowPrefix = true);

// The first of the candidates (";,|" when empty) found in the text, or a
// blank.
QChar FindDelimiterInText(const QString &text, const QString &delimiters = QString());
// Splits at delimiter (strictly: blanks do not split), honouring quote;
// appends the pieces to list and returns their number.
int AddDelimitedTextToList(const QString &text, QChar delimiter, QStringList &list, QChar quote = u'"');
// The pieces of AddDelimitedTextToList with the double quote.
TSplitResult Split(QChar delimiter, const QString &text);

} // namespace FisUtil
