// The filter that turns a free text into an XML value, and its reverse.
//
//   pcnAuxiliar::FiltrarTextoXML(true, u"  Ação  & \"preço\"\r\nfim"_s, true, true, u";"_s)
//       // "Acao &amp; &quot;preco&quot;;fim"
//   pcnAuxiliar::ReverterFiltroTextoXML(u"caf&#xE9; &amp;amp;"_s)   // "café &amp;"
#pragma once

#include <QString>

namespace pcnAuxiliar {

// In this order: accents removed (when asked), Windows-1252 round trip and
// entity coding of & < > " ', runs of blanks collapsed (when asked), line
// breaks replaced by `quebraDeLinha` (when asked), blanks and control
// characters trimmed at both ends.
QString FiltrarTextoXML(bool retirarEspacos, const QString &texto, bool retirarAcentos = true,
                        bool substituirQuebrasLinha = true, const QString &quebraDeLinha = QStringLiteral(";"));
// A CDATA section loses its first markers; otherwise &amp; &lt; &gt; &quot;
// &#39; are decoded (in this order, each once) and every "&#x...;" becomes
// its character. The result is trimmed.
QString ReverterFiltroTextoXML(const QString &texto);

} // namespace pcnAuxiliar
