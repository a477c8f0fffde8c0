// Typed shortcuts over the XML reader for the answer readers of the service
// messages: each reads one field of the reader's current group.
//
//   pcnLeitor::TLeitor &l = Leitor;
//   l.rExtrai(1, "retConsStatServ");
//   cStat = MessageFields::Int(l, "cStat");
//   tpAmb = MessageFields::TpAmb(l);
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "fiscal/xml/xml_reader.h"

#include <QString>

#include <cstdint>

namespace MessageFields {

// Text with the XML escapes undone; empty when the field is absent.
QString Str(pcnLeitor::TLeitor &l, const QString &tag);
// Integer; 0 when absent or not a number.
int Int(pcnLeitor::TLeitor &l, const QString &tag);
// A 64-bit integer from the field's digits (batch numbers run to 15 digits);
// 0 when absent.
int64_t Int64(pcnLeitor::TLeitor &l, const QString &tag);
// Date-time of the layout form at the machine's clock (10:00-03:00 reads
// 13:00 on a UTC machine; one without an offset as written); 0 when absent.
TDateTime DataHora(pcnLeitor::TLeitor &l, const QString &tag);
// Decimal number; 0 when absent.
double Decimal(pcnLeitor::TLeitor &l, const QString &tag);
Currency Valor(pcnLeitor::TLeitor &l, const QString &tag);
// Field tpAmb by the environment table (an unknown code: taProducao).
pcnConversao::TpcnTipoAmbiente TpAmb(pcnLeitor::TLeitor &l);
// The attribute versao of the current group's element.
QString Versao(pcnLeitor::TLeitor &l, const QString &tag);

} // namespace MessageFields
