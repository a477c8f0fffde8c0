// Reader of the voiding answer (retInutNFe) and of a stored voiding
// (ProcInutNFe: the signed request, whose Id and justification it takes,
// followed by the answer). Never raises.
//
//   TRetInutNFe r;
//   r.Leitor.Arquivo = answer;
//   if (r.LerXml() && r.cStat == 102) protocol = r.nProt;
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/date_time.h"
#include "fiscal/xml/xml_reader.h"
#include "nfe/engine/ret_cabecalho.h"

#include <QString>

class TRetInutNFe : public TRetCabecalho {
public:
    bool LerXml();

    pcnLeitor::TLeitor Leitor;
    // The request's Id (stored voiding only).
    QString Id;
    // The request's justification (stored voiding only).
    QString xJust;
    int ano = 0;
    QString CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QString nProt;
};
