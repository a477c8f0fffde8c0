// Escaping of the attribute values inside a start-tag text handed to the XML
// writer ("obsCont xCampo=\"A&B\"" becomes "obsCont xCampo=\"A&amp;B\"").
// A value ends at the quote that is followed by the end of the tag, a
// closing "/" or "?", or the next name="..." pair, so a stray quote inside a
// user text is escaped rather than taken as the end.
//
//   pcnGerador::EscaparAtributos(u"obsCont xCampo=\"x<y\""_s)  // "obsCont xCampo=\"x&lt;y\""
#pragma once

#include <QList>
#include <QString>

namespace pcnGerador {

struct AtributoXML {
    QString Nome;
    QString Valor; // as given, unescaped
};

// The tag text with "<", ">", the value's own quote and every "&" that does
// not start a predefined or numeric character reference escaped in each
// attribute value; the rest is kept as it stands. The attributes found are
// added to `atributos` when given. Without `comNomeDaTag` the text is a bare
// list of pairs (`versao="1.00" Id="x"`).
QString EscaparAtributos(const QString &tagTexto, QList<AtributoXML> *atributos = nullptr, bool comNomeDaTag = true);
// The same text appended to `saida`.
void AnexarAtributosEscapados(QString &saida, const QString &tagTexto, QList<AtributoXML> *atributos = nullptr,
                              bool comNomeDaTag = true);

} // namespace pcnGerador
