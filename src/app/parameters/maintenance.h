// The maintenance operations of the parameters window on the whole
// database, each statement committed on its own; values are bound.
//
//   pAjustaPisCofins(dmConexao->conexFDB, 1.65, 7.6);
//   pMesclaProdutosDuplicados(dmConexao->conexFDB);   // returns the highest CODIG
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TZConnection;

// PIS and COFINS of the sold items whose rate is 0 or null, then the sale
// totals from their items.
void pAjustaPisCofins(TZConnection &con, double aliqPis, double aliqCofins);
// Clears key, model, series, send date and time and number of every sale
// marked "EXCLUIDA".
void pAjustaNFExcluida(TZConnection &con);
// Every barcode that more than one product carries stays on the first row
// the database returns and is cleared on the others.
void pAjustaCodBarraRepetido(TZConnection &con);
// Clears the barcode "SEM GTIN".
void pRetiraSemGtin(TZConnection &con);
// Merges the products of one description into the lowest code, moving the
// references of the stock, purchase, manual-movement, NF-e and NFC-e rows;
// returns the highest product code left.
int pMesclaProdutosDuplicados(TZConnection &con);
// Products of the sold items missing from ITENS, the newest sale first;
// each failed insert is passed to erro and the run goes on. A code that is
// not a number stops the run with EConvertError.
void pImportaProdutosVendas(TZConnection &con, const std::function<void(const QString &)> &erro);
// The products' descriptions in upper case without accents; progresso gets
// the row count first (with an empty text), then each code and old description.
void pRemoveAcentosProdutos(TZConnection &con, const std::function<void(int, const QString &)> &progresso);

// A product code right-aligned to 13 characters with leading blanks.
QString CodigoProduto13(const QString &codigo);
// The text in upper case without accents, as the US-ASCII best fit maps
// it; a character with no counterpart becomes "?".
QString SemAcentoMaiusculo(const QString &texto);
