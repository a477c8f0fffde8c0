// Rules of the SPED Fiscal window that need no window: the layout version
// of a period, and the correction of a sale's item discounts so that they
// add up to the header's discount (written to NFCE_ITENS).
//
//   fVersaoSpeed(EncodeDate(2019, 12, 1), EncodeDate(2019, 12, 31))   // "013"
//   fVersaoSpeed(EncodeDate(2019, 12, 1), EncodeDate(2020, 1, 31))    // "": no version fits
//   fAvisoDoisLeiautes(EncodeDate(2019, 12, 1), EncodeDate(2020, 1, 31)) // "... abrange dois leiautes: ..."
//   fVersaoSpeed(EncodeDate(2026, 1, 1), EncodeDate(2026, 1, 31))     // "020"
//   fAvisoSemLeiaute(EncodeDate(2027, 1, 1), EncodeDate(2027, 1, 31)) // "... pede a versão 021 do leiaute ..."
//   pCorrigeDesconto(con, 17);   // DESC_VLR 1.00, items 0.33 each: the last becomes 0.34
#pragma once

#include "fiscal/core/date_time.h"

#include <QString>

class TZConnection;

// The code of the version whose days hold the whole period ("002" for 2009
// to "020" for 2026), or empty.
QString fVersaoSpeed(TDateTime ini, TDateTime fim);
// For a period whose first and last days belong to two layouts: the message
// that says so, to be shown before anything is generated; else empty.
QString fAvisoDoisLeiautes(TDateTime ini, TDateTime fim);
// For a period that ends after the last day of the newest version (020,
// 2026): the refusal naming the period and the version its end's year needs
// (one a year: 2027 needs 021), to be shown before anything is generated;
// else empty.
QString fAvisoSemLeiaute(TDateTime ini, TDateTime fim);

// The difference DESC_VLR less the sum of the items' VLR_DESC (in cents),
// added to the last item's (highest SEQ) discount when that discount is at
// least the difference and the result is not negative; a sale without items,
// or whose sums agree in cents, is left as it is. One
// bound statement on the connection, committed at once. True when written.
bool pCorrigeDesconto(TZConnection &con, int codigoVenda);
