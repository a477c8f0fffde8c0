// The code page of a legacy table, from the language-driver byte of its
// header: text of char and memo fields is decoded and encoded with it.
//
//   dbf::CodePage cp = dbf::CodePage::FromLanguageDriver(0x02);   // DOS 850
//   cp.Decode("A\x87\xC6o") == u"Ação";  cp.Encode(u"Ação") == "A\x87\xC6o"
#pragma once

#include <QByteArray>
#include <QString>

namespace dbf {

class CodePage {
public:
    enum Kind { Windows1252, Dos437, Dos850 };

    constexpr CodePage(Kind kind = Windows1252) : kind_(kind) {}
    // The drivers a table names: 0x01 DOS 437, 0x02 DOS 850, 0x03 and the
    // ANSI drivers 0x57 to 0x59 Windows-1252. A table with no driver (0x00)
    // or an unknown one takes fallback, the folder's code page.
    static CodePage FromLanguageDriver(unsigned char driver, CodePage fallback = Windows1252);

    Kind kind() const { return kind_; }
    QString Decode(const char *bytes, qsizetype size) const;
    QString Decode(const QByteArray &bytes) const { return Decode(bytes.constData(), bytes.size()); }
    // Characters the code page lacks become '?' (accents stripped where the
    // plain letter exists, for Windows-1252).
    QByteArray Encode(const QString &text) const;

private:
    Kind kind_;
};

} // namespace dbf
