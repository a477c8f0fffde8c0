// The record fillers of the Sintegra window: goods receipts into 50, 54 and
// their 75, the NF-e the shop issued into 50, 54 with their 75 and, for an
// IPI taxpayer, 51; authorised NFC-e sales into 61, 61R and their 75, read
// from the program's database for a period (both days included). A CRT 1
// shop's CSOSN 101, 102, 103, 300, 400 and 500 items carry no ICMS (own_icms.h).
//
//   Sintegra::TFisSintegra sintegra;
//   SintegraFill::pGerarRegistro54(dmConexao->conexFDB, sintegra, ini, fim);
//   SintegraFill::pGerarRegistro50NFe(NFeEmitidas::DoPeriodo(con, emitente, ini, fim), sintegra, emitente.emitCRT);
//   SintegraFill::CstSintegra(u"60"_s)          // "060"
#pragma once

#include "fiscalfiles/issued_nfe.h"
#include "fiscal/core/date_time.h"

#include <QString>

#include <vector>

class TZConnection;

namespace Sintegra {
class TFisSintegra;
}

namespace SintegraFill {

// A two-character CST as its three-digit form ("60" -> "060"); any other
// text as stored. Raises EConvertError for two characters that are no number.
QString CstSintegra(const QString &cst);

// One 50 per receipt, CFOP and ICMS rate.
void pGerarRegistro50(TZConnection &con, Sintegra::TFisSintegra &s, TDateTime ini, TDateTime fim);
// One 54 per item of a registered product, numbered within its receipt, and its 75.
void pGerarRegistro54(TZConnection &con, Sintegra::TFisSintegra &s, TDateTime ini, TDateTime fim);
// One 61 per send date, model, series and rate, one 61R per product and
// rate and its 75; authorised sales only (Registro10's dates must be set).
// The rate, base and ICMS of an item without ICMS of its own (crt) are zero.
void pGerarRegistro61(TZConnection &con, Sintegra::TFisSintegra &s, TDateTime ini, TDateTime fim,
                      const QString &crt = QString());

// The NF-e issued: one 50 per note, CFOP and rate, emitted by the informant
// ("P"): a regular one with its values, a cancelled one "S" without; one 54
// per item (and 991, 992, 999 for the note's freight, insurance and other
// charges) with its 75; one 51 per note and CFOP with its IPI. The notes left
// out are not written (their lines come from NFeEmitidas::LinhaFora).
void pGerarRegistro50NFe(const std::vector<NFeEmitidas::TNota> &notas, Sintegra::TFisSintegra &s, const QString &crt);
void pGerarRegistro51NFe(const std::vector<NFeEmitidas::TNota> &notas, Sintegra::TFisSintegra &s);
void pGerarRegistro54NFe(const std::vector<NFeEmitidas::TNota> &notas, Sintegra::TFisSintegra &s, const QString &crt);

} // namespace SintegraFill
