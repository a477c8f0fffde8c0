// Realistic NF-e/NFC-e documents for the writer's tests and benchmark, and
// the check of written XML against the official NF-e 4.00 schema (xmllint).
//
//   TNFe nfe;
//   NFeFixtures::NFCeDinheiroCartao(nfe);
//   TNFeW w(nfe);
//   w.GerarXml();                                   // no alert
//   NFeFixtures::ValidateWithXsd(w.Gerador.ArquivoFormatoXML);   // "" when valid
//
// A fixture of one's own: Base(nfe, 65), then NovoItem for each product
// (its taxes left to the caller), then Fechar to sum the totals, add the
// payment and the placeholder signature.
#pragma once

#include "fiscal/core/date_time.h"

#include <QString>

class TNFe;
struct TDetCollectionItem;
struct TveicProd;
struct TComb;

namespace NFeFixtures {

// Issue date-time of every fixture: 2024-03-15 10:30:00.
TDateTime DataEmissao();

// A layout 4.00 document of model 55 or 65 issued in São Paulo: ide, emit
// (Simples Nacional for 65, regime normal for 55) and, for 55, a recipient
// company of the same state; numeric code fixed so that the key is known.
void Base(TNFe &nfe, int modelo);
// Appends an item with a valid product (GTIN, NCM, CFOP of the model, unit,
// quantity, unit value, total); its taxes are the caller's.
TDetCollectionItem &NovoItem(TNFe &nfe, int quantidade, double valorUnitario);
// Sums the items into ICMSTot (vProd, vBC, vICMS, vIPI, vPIS, vCOFINS,
// vTotTrib; vNF = vProd + vIPI).
void SomarTotais(TNFe &nfe);
// SomarTotais, then adds one cash payment of vNF when there is
// none (transport mode "no transport" for model 65) and the placeholder
// signature; for model 65 also the QR-Code supplement of the document's key.
void Fechar(TNFe &nfe);
// The Simples Nacional item taxes of an NFC-e (CSOSN 102, PIS/COFINS 07).
void ImpostosSimples(TDetCollectionItem &item);
// The regime-normal item taxes of an NF-e: ICMS 00 at 18%, IPI 50 at 5%,
// PIS 01 at 1.65%, COFINS 01 at 7.6%.
void ImpostosNormal(TDetCollectionItem &item);
// A new car of the chassis 9BWZZZ377VT004251 (1600 cm3, petrol and ethanol,
// five seats, finished); the operation, colour and power are the caller's.
void Veiculo(TveicProd &veic);
// LPG (ANP 210203001) of São Paulo with its CIDE and the pump's meter readings.
void Combustivel(TComb &comb);
// Placeholder values in the signature block (valid Base64).
void AssinaturaFicticia(TNFe &nfe);

// An NFC-e of three items paid with cash and a credit card, with change.
void NFCeDinheiroCartao(TNFe &nfe);
// An NF-e to a company with carrier, vehicle, volumes with seals, invoice
// and three instalments, additional information and an authorised reader.
void NFeCompleta(TNFe &nfe);
// Documents of n items for the benchmark: an NFC-e as above, an NF-e as NFeCompleta.
void NFCeItens(TNFe &nfe, int itens);
void NFeItens(TNFe &nfe, int itens);

// Validates the XML with `xmllint --noout --schema .../nfe_v4.00.xsd`;
// answers xmllint's messages, empty when the document is valid.
QString ValidateWithXsd(const QString &xml);
// The same against the schema package `pacote` of the shared schemas
// ("PL_009_V4", or "PL_010e_v1.01" with the tax reform's groups).
QString ValidateWithXsd(const QString &xml, const QString &pacote);

} // namespace NFeFixtures
