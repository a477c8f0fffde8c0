// Test support for the text layout reader: a document of a layout version
// from its record lines, read into a model.
//
//   TNFe nfe;
//   ASSERT_TRUE(LerTXT(nfe, "4.00", {"H|1|", "I|001|..."}));
#pragma once

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_txt_reader.h"

#include <QStringList>

#include <initializer_list>

// Id of the test documents: "NFe" and a 44-digit key.
inline constexpr const char *kIdTXT = "NFe35190612345678000195550010000000011123456789";

// The header, record A of `versao` and the given records.
inline QStringList DocumentoTXT(const char *versao, std::initializer_list<const char *> registros)
{
    QStringList l{QStringLiteral("NOTAFISCAL|1|"),
                  QStringLiteral("A|") + QString::fromLatin1(versao) + u'|' + QString::fromLatin1(kIdTXT) + u'|'};
    for (const char *r : registros)
        l.append(QString::fromUtf8(r));
    return l;
}

inline bool LerLinhasTXT(TNFe &nfe, const QStringList &linhas)
{
    TNFeRTXT leitor(nfe);
    leitor.ConteudoArquivo = linhas;
    return leitor.LerTxt();
}

inline bool LerTXT(TNFe &nfe, const char *versao, std::initializer_list<const char *> registros)
{
    return LerLinhasTXT(nfe, DocumentoTXT(versao, registros));
}
