// Reader of the service-status answer (retConsStatServ). Never raises:
// LerXml answers false when the element is absent (fields unchanged) or
// reading fails.
//
//   TRetConsStatServ r(QString());
//   r.Leitor.Arquivo = answer;
//   if (r.LerXml() && r.cStat == 107) { /* in operation */ }
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/date_time.h"
#include "fiscal/xml/xml_reader.h"
#include "nfe/engine/ret_cabecalho.h"

#include <QString>

class TRetConsStatServ : public TRetCabecalho {
public:
    explicit TRetConsStatServ(const QString &AtagGrupoMsg) : tagGrupoMsg(AtagGrupoMsg) {}

    bool LerXml();

    pcnLeitor::TLeitor Leitor;
    // Suffix of the root name; empty for NF-e.
    QString tagGrupoMsg;
    // Mean processing time, in seconds.
    int tMed = 0;
    TDateTime dhRetorno;
    QString xObs;
};
