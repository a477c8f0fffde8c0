// The counter's computations on number texts, with the separators of the
// given format settings (the window passes the workstation's regional ones).
// Amounts are read into Currency by the windows' reader (ReadCurrency); a
// value "rounded to n decimals" is the text's decimal value rounded half away
// from zero at the n-th decimal (a typed "1,005" gives "1,01"); products and
// quotients are rounded once, from their exact value. Texts that are not
// numbers raise EConvertError naming the text.
//
//   TFormatSettings fs;                              // "," decimal separator
//   Counter::TotalLinha("2,5", "3,99", fs)           // "9,98"
//   Counter::Arredonda("9,00001", 3, fs)             // "9,000"
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/core/line_value.h"

#include <QString>

class TClientDataSet;

namespace Counter {

// A number text read (to four decimals), and a value written, with fs.
Currency Numero(const QString &text, const TFormatSettings &fs);
QString Texto(Currency value, int decimals, const TFormatSettings &fs);
// The text rounded to n decimals (0 to 4), as text; an empty text stays empty.
QString Arredonda(const QString &text, int decimals, const TFormatSettings &fs);
Currency Arredondado(const QString &text, int decimals, const TFormatSettings &fs);

// (quant rounded to 4) x (valor rounded to 4), rounded to 2; the value, and
// its text, empty when either text is empty.
Currency ValorLinha(const QString &quant, const QString &valor, const TFormatSettings &fs);
QString TotalLinha(const QString &quant, const QString &valor, const TFormatSettings &fs);
// The sum of the line values of every row of the item list (QUANT, VALOR):
// the subtotal, exact to the cent.
Currency SubTotalItens(TClientDataSet &cdsItens, const TFormatSettings &fs);
// The sum of the TOTAL texts of every row of the item list.
Currency SomaTotaisItens(TClientDataSet &cdsItens, const TFormatSettings &fs);
// The sum of the VALOR texts of every row of the payment list.
Currency SomaPagamentos(TClientDataSet &cdsFormaPgto, const TFormatSettings &fs);

// The closing: the discount edits as the final computation leaves them and
// the three totals, each with 2 decimals.
struct TCalculoFinal {
    QString descValor, descPerc, total, recebido, troco;
};
// altDesconto "V": the percentage follows the value; "P": the value follows
// the percentage; empty: both stay. A subtotal of zero gives a percentage
// of zero (such a sale is never storable). The change is received less the
// exact total (in "P" that of the unrounded discount).
TCalculoFinal CalculoFinal(const QString &altDesconto, const QString &subTotal, const QString &descValor,
                           const QString &descPerc, Currency recebido, const TFormatSettings &fs);

// Bars to kilograms (ConverteBarrasEmQuilos) from the typed price and
// quantity of bars and the product's kilograms per bar. Raises
// EConvertError naming the cause when they cannot be converted.
TConversaoBarras ConverteBarras(const QString &preco, const QString &quant, Currency quilos,
                                const TFormatSettings &fs);

// The ICMS rates a cashier may type.
bool AliquotaValida(int aliquota);

} // namespace Counter
