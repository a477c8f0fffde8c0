// The build road: a stored sale (NFCE_CAPA with its items and payments) or
// a stored note (ARQ_SAI with its items) into a document in the NF-e
// component's list, its XML generated; the sale takes its number first, and
// its items' tax figures are written back. Plain functions over the roads'
// context (conf/road_context.h); r.causaMontagem says why a build failed.
//
//   if (!Emissao::fGerarNFCe(r, codigo, false))
//       ShowMessage(r.causaMontagem);   // "CADASTRO DO PRODUTO NÃO ENCONTRADO! COD.: 7"
//   Emissao::fGerarNFe(r, 123, false);  // note "000123"; r.figuras.numero 123
#pragma once

#include "fiscal/core/date_time.h"
#include "issuing/conf/road_context.h"

#include <optional>

struct TContextoNFCe;
struct TContextoNFe;
struct TNumeroNFCe;
struct TVendaNFCe;

namespace Emissao {

// False when the build failed; r.causaMontagem then says why. With
// `emissao`, the document takes that emission time (a note printed in
// contingency built again under its key).
bool fGerarNFCe(TContextoEmissao &r, int NumNFe, bool contigencia, std::optional<TDateTime> emissao = std::nullopt);
// The document of the sale (row NumNFe) with its reserved number: built,
// written back; false on failure.
bool fMontaNFCe(TContextoEmissao &r, const TVendaNFCe &venda, int NumNFe, bool contigencia, const TNumeroNFCe &num,
                std::optional<TDateTime> emissao);
// What the NFC-e build takes from the service: issuer, number, clock, environment.
TContextoNFCe fContextoNFCe(const TContextoEmissao &r, const TNumeroNFCe &num, bool contigencia);
// What the NF-e build takes from the service: issuer, clock, environment.
TContextoNFe fContextoNFe(const TContextoEmissao &r, bool contigencia);
// The NF-e of note NumNFe into the list; false when it failed (r.causaMontagem says why).
bool fGerarNFe(TContextoEmissao &r, int NumNFe, bool contigencia);

} // namespace Emissao
