// Request of the voiding of a range of document numbers (inutNFe). The Id
// is "ID" + state + two-digit year + CNPJ + model + series + first and
// last number; the voiding service signs infInut. Bad values become alert
// lines.
//
//   TinutNFe i;
//   i.tpAmb = pcnConversao::taHomologacao;
//   i.cUF = 35; i.ano = 2021; i.CNPJ = "11.222.333/0001-81";
//   i.modelo = 65; i.serie = 1; i.nNFIni = 10; i.nNFFin = 12;
//   i.xJust = "Falha no sistema ao emitir";
//   i.Versao = "4.00";
//   i.GerarXML();   // i.ID == "ID35211122233300018165001000000010000000012", i.ano == 21
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/xml/signature.h"
#include "fiscal/xml/xml_reader.h"
#include "fiscal/xml/xml_writer.h"
#include "nfe/engine/ret_inut_nfe.h"

#include <QString>

class TinutNFe {
public:
    // Computes ID and writes the request into Gerador.ArquivoFormatoXML;
    // true when no alert was raised.
    bool GerarXML();

    pcnGerador::TGerador Gerador;
    pcnLeitor::TLeitor Leitor;
    pcnConversao::TpcnTipoAmbiente tpAmb = pcnConversao::taProducao;
    int cUF = 0;
    // Four or two digits; GerarXML keeps the two-digit form.
    int ano = 0;
    // Punctuation allowed.
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QString xJust;
    QString ID;
    QString Versao;
    TRetInutNFe RetInutNFe;
    // Signature values of a stored request; written when URI is set.
    pcnSignature::TSignature signature;
    // Stored request text.
    QString XML;
};
