// The voiding of a range of unused note numbers, for the receipts (model
// 65) from the counter and for the NF-e (model 55) from the main menu: the
// first and last number and the reason asked one after the other, the
// range sent to the authority under the company's CNPJ and this year, its
// answer shown as code and reason.
//
//   pInutilizaNumeracao(55, 1);   // INUTILIZAR > NFe
#pragma once

void pInutilizaNumeracao(int modelo, int serie);
