// XML declaration and encoding helpers and the XML entity coding of texts.
//
//   FisUtil::XmlEhUTF8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>")   // true
//   FisUtil::ObtemDeclaracaoXML("<?xml version=\"1.0\"?><a/>")            // "<?xml version=\"1.0\"?>"
//   FisUtil::ParseText("a<b", false)                                       // "a&lt;b"
#pragma once

#include <QByteArray>
#include <QString>

namespace FisUtil {

// The first 50 characters declare an encoding, and "utf-8" follows it.
bool XmlEhUTF8(const QString &xml);
// A UTF-8 XML is returned as it is; any other gets the UTF-8 declaration
// (in place of its own leading one) followed by its UTF-8 bytes, each byte
// as one ANSI character.
QString ConverteXMLtoUTF8(const QString &xml);
// The reverse: a UTF-8 XML back to text, without its declaration.
QString ConverteXMLtoNativeString(const QString &xml);
// The first "<?" ... "?>", or empty.
QString ObtemDeclaracaoXML(const QString &xml);
// The text without that declaration.
QString RemoverDeclaracaoXML(const QString &xml);

// Encodes (decode false: the bytes read as ANSI, then & < > " ' as entities)
// or decodes (the bytes read as UTF-8 or ANSI, then the XML and Portuguese
// letter entities replaced, "&amp;" first).
QString ParseText(const QByteArray &text, bool decode = true, bool isUtf8 = true);

} // namespace FisUtil
