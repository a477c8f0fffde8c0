// The issuer's data of the fiscal-file windows: the fields of the issuing
// service (frmConfFIS), loaded from the company row at start-up.
//
//   const TIssuingService &emitente = FiscalFiles::Emitente();   // raises before the login
//   sintegra.Registro10.CNPJ = emitente.emitCNPJ;
#pragma once

class TIssuingService;

namespace FiscalFiles {

// Raises std::runtime_error while there is no issuing service.
const TIssuingService &Emitente();

} // namespace FiscalFiles
