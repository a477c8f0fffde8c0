// The layouts of the Sintegra fiscal-printer and summary records: 60M, 60A,
// 60D, 60I, 60R, 61 and 61R, one table each.
//
//   BuildLine(reducao, r60M::Layout)   // "60M20210601ECF0001 ..." (126 characters)
#pragma once

#include "sintegra/sintegra_record_layout.h"
#include "sintegra/sintegra_records.h"

namespace Sintegra {

namespace r60M {
using R = TRegistro60M;
// These tables share an opening where a printer is concerned: in 60M, 60A, 60D and 60I the date
// stands at 4 and the serial number at 12, trimmed and then filled to 20, so stray blanks around
// the number do not make the lines of one printer differ. The summaries 60R and 61R start with
// month and year instead, and 61 with blanks. In each table the rows adjoin and end at position
// 126.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 3, "60M"),
    SIN_FIELD(4, 8, Emissao, "date"),
    SIN_FIELD(12, 20, NumSerie, "txt~"),
    SIN_FIELD(32, 3, NumOrdem, "intz"),
    SIN_FIELD(35, 2, ModeloDoc, "asis"), // exactly two characters, else the line is refused
    SIN_FIELD(37, 6, CooInicial, "intz"),
    SIN_FIELD(43, 6, CooFinal, "intz"),
    SIN_FIELD(49, 6, CRZ, "intz"),
    SIN_FIELD(55, 3, CRO, "intz"),
    SIN_FIELD(58, 16, VendaBruta, "val"),
    SIN_FIELD(74, 16, ValorGT, "val"),
    SIN_FILL(90, 37, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"60M", 126, Fields};
} // namespace r60M

namespace r60A {
using R = TRegistro60A;
// The tax situation is text, not a number: "18.00" loses its dot and gives "1800", and a letter
// code such as "F" is followed by three blanks.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 3, "60A"),
    SIN_FIELD(4, 8, Emissao, "date"),
    SIN_FIELD(12, 20, NumSerie, "txt~"),
    SIN_FIELD(32, 4, StAliquota, "txt-"),
    SIN_FIELD(36, 12, Valor, "val"),
    SIN_FILL(48, 79, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"60A", 126, Fields};
} // namespace r60A

namespace r60D {
using R = TRegistro60D;
// Totals of the day have 16 positions, but the ICMS amount 13, so its limit is 99999999999.99.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 3, "60D"),
    SIN_FIELD(4, 8, Emissao, "date"),
    SIN_FIELD(12, 20, NumSerie, "txt~"),
    SIN_FIELD(32, 14, Codigo, "txt"),
    SIN_FIELD(46, 13, Quantidade, "qty"),
    SIN_FIELD(59, 16, Valor, "val"),
    SIN_FIELD(75, 16, BaseDeCalculo, "val"),
    SIN_FIELD(91, 4, StAliquota, "txt-"),
    SIN_FIELD(95, 13, ValorIcms, "val"),
    SIN_FILL(108, 19, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"60D", 126, Fields};
} // namespace r60D

namespace r60I {
using R = TRegistro60I;
// Unlike in 60M, a model shorter than two characters is filled with blanks here. The base and the
// ICMS have 12 positions, one fewer than the item's value, so the base reaches its limit first, at
// 9999999999.99.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 3, "60I"),
    SIN_FIELD(4, 8, Emissao, "date"),
    SIN_FIELD(12, 20, NumSerie, "txt~"),
    SIN_FIELD(32, 2, ModeloDoc, "txt~"),
    SIN_FIELD(34, 6, Cupom, "zer"),
    SIN_FIELD(40, 3, Item, "intz"),
    SIN_FIELD(43, 14, Codigo, "txt"),
    SIN_FIELD(57, 13, Quantidade, "qty"),
    SIN_FIELD(70, 13, Valor, "val"),
    SIN_FIELD(83, 12, BaseDeCalculo, "val"),
    SIN_FIELD(95, 4, StAliquota, "txt-"),
    SIN_FIELD(99, 12, ValorIcms, "val"),
    SIN_FILL(111, 16, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"60I", 126, Fields};
} // namespace r60I

namespace r60R {
using R = TRegistro60R;
// Aliquota is text here: "18" is written "18  ", so the implied decimals must already be in the
// stored text, as in "1800".
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 3, "60R"),
    SIN_FIELD(4, 6, MesAno, "left0"),
    SIN_FIELD(10, 14, Codigo, "txt"),
    SIN_FIELD(24, 13, Qtd, "qty"),
    SIN_FIELD(37, 16, Valor, "val"),
    SIN_FIELD(53, 16, BaseDeCalculo, "val"),
    SIN_FIELD(69, 4, Aliquota, "txt-"),
    SIN_FILL(73, 54, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"60R", 126, Fields};
} // namespace r60R

namespace r61 {
using R = TRegistro61;
// The order numbers keep their last six digits (1234567 gives "234567"), so a counter past 999999
// does not widen the line, though the first number may then look greater than the last. The ICMS
// amount has 12 positions between neighbours of 13.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "61"),
    SIN_FILL(3, 28, "blank"),
    SIN_FIELD(31, 8, Emissao, "date"),
    SIN_FIELD(39, 2, Modelo, "zer"),
    SIN_FIELD(41, 3, Serie, "txt"),
    SIN_FIELD(44, 2, SubSerie, "txt"),
    SIN_FIELD(46, 6, NumOrdemInicial, "intr"),
    SIN_FIELD(52, 6, NumOrdemFinal, "intr"),
    SIN_FIELD(58, 13, Valor, "val"),
    SIN_FIELD(71, 13, BaseDeCalculo, "val"),
    SIN_FIELD(84, 12, ValorIcms, "val"),
    SIN_FIELD(96, 13, Isentas, "val"),
    SIN_FIELD(109, 13, Outras, "val"),
    SIN_FIELD(122, 4, Aliquota, "val"),
    SIN_FILL(126, 1, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"61", 126, Fields};
} // namespace r61

namespace r61R {
using R = TRegistro61R;
// The positions are those of 60R, but the rate is a number put through val, so 18 becomes "1800"
// without preparation. The two tables cannot share that row.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 3, "61R"),
    SIN_FIELD(4, 6, MesAno, "left0"),
    SIN_FIELD(10, 14, Codigo, "txt"),
    SIN_FIELD(24, 13, Qtd, "qty"),
    SIN_FIELD(37, 16, Valor, "val"),
    SIN_FIELD(53, 16, BaseDeCalculo, "val"),
    SIN_FIELD(69, 4, Aliquota, "val"),
    SIN_FILL(73, 54, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"61R", 126, Fields};
} // namespace r61R

} // namespace Sintegra
