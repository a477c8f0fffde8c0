// The one Windows-1252 codec: the ANSI code page of the fiscal files and of
// the byte strings the document engine passes around.
//
//   QByteArray b = ToCp1252(u"Ação"_s);   // "A\xE7\xE3o"
//   QString t = FromCp1252(b);             // u"Ação"
#pragma once

#include <QByteArray>
#include <QString>

// Characters the code page lacks become a similar letter where one exists
// (the accents stripped), else '?'.
QByteArray ToCp1252(const QString &text);
QString FromCp1252(const QByteArray &bytes);
// One character: the byte, or 0 when the code page lacks it.
unsigned char Cp1252Byte(char32_t c);
