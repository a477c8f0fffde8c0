// The layouts of the Sintegra transport, inventory, product, service and
// export records: 70, 71, 74, 75, 76, 77, 85 and 86, one table each.
//
//   BuildLine(produto, r75::Layout)   // "75" + validity + code + NCM + description ... (126 characters)
#pragma once

#include "sintegra/sintegra_record_layout.h"
#include "sintegra/sintegra_records.h"

namespace Sintegra {

// One digit: trPropria "1", trTerceiros "2", trRessarcimento "3".
inline QString TipoReceitaCode(TTipoReceita t)
{
    // Depends on the enumerators counting from 0 in the order above: trRessarcimento is 2 and
    // gives "3". Inserting or reordering one changes the digit that records 76 and 77 write.
    return QString::number(int(t) + 1);
}

namespace r70 {
using R = TRegistro70;
// Each row gives first column, width, member and kind, and must start where the one before it
// ends: 56 with width 13 is followed by 69. ValorContabil is one column narrower than the four
// amounts after it. The series has a single column, so a longer one is cut, UNICA to U.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "70"),
    SIN_FIELD(3, 14, CPFCNPJ, "num"),
    SIN_FIELD(17, 14, Inscricao, "txt-"),
    SIN_FIELD(31, 8, DataDocumento, "date"),
    SIN_FIELD(39, 2, UF, "txt"),
    SIN_FIELD(41, 2, Modelo, "zer"),
    SIN_FIELD(43, 1, Serie, "txt"),
    SIN_FIELD(44, 2, SubSerie, "txt"),
    SIN_FIELD(46, 6, Numero, "last6"),
    SIN_FIELD(52, 4, Cfop, "txt-"),
    SIN_FIELD(56, 13, ValorContabil, "val"),
    SIN_FIELD(69, 14, BasedeCalculo, "val"),
    SIN_FIELD(83, 14, Icms, "val"),
    SIN_FIELD(97, 14, Isentas, "val"),
    SIN_FIELD(111, 14, Outras, "val"),
    SIN_FIELD(125, 1, CifFobOutros, "zer"),
    SIN_FIELD(126, 1, Situacao, "txt"),
};
// The code must equal the fixed text of the first row, and the length must equal the last column
// of the table. Widening a row therefore means moving all the rows after it.
inline constexpr TSintegraLayout<R> Layout{u"70", 126, Fields};
} // namespace r70

namespace r71 {
using R = TRegistro71;
// Two documents share the line: columns 31 to 51 describe the transport document and 52 to 114 the
// invoice. Their rows are not alike: the series has one column in the first and three in the
// second, and the first number is written as "last6", the second as "zer".
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "71"),
    SIN_FIELD(3, 14, CPFCNPJ, "num"),
    SIN_FIELD(17, 14, Inscricao, "txt-"),
    SIN_FIELD(31, 8, DataDocumento, "date"),
    SIN_FIELD(39, 2, UF, "txt"),
    SIN_FIELD(41, 2, Modelo, "zer"),
    SIN_FIELD(43, 1, Serie, "txt"),
    SIN_FIELD(44, 2, SubSerie, "txt"),
    SIN_FIELD(46, 6, Numero, "last6"),
    SIN_FIELD(52, 2, UFNF, "txt"),
    SIN_FIELD(54, 14, CPFCNPJNF, "num"),
    SIN_FIELD(68, 14, InscricaoNF, "txt-"),
    SIN_FIELD(82, 8, DataNF, "date"),
    SIN_FIELD(90, 2, ModeloNF, "zer"),
    SIN_FIELD(92, 3, SerieNF, "txt"),
    SIN_FIELD(95, 6, NumeroNF, "zer"),
    SIN_FIELD(101, 14, ValorNF, "val"),
    SIN_FILL(115, 12, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"71", 126, Fields};
} // namespace r71

namespace r74 {
using R = TRegistro74;
// The data end at column 81; the 45 blanks from 82 bring the line to 126 (82 + 45 - 1).
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "74"),
    SIN_FIELD(3, 8, Data, "date"),
    SIN_FIELD(11, 14, Codigo, "txt"),
    SIN_FIELD(25, 13, Quantidade, "qty"),
    SIN_FIELD(38, 13, ValorProduto, "val"),
    SIN_FIELD(51, 1, CodigoPosse, "asis"),         // exactly one character, else the line is refused
    SIN_FIELD(52, 14, CNPJPossuidor, "zer"),       // punctuation kept
    SIN_FIELD(66, 14, InscricaoPossuidor, "txt"),  // punctuation kept
    SIN_FIELD(80, 2, UFPossuidor, "txt"),
    SIN_FILL(82, 45, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"74", 126, Fields};
} // namespace r74

namespace r75 {
using R = TRegistro75;
// The "txt~" of the description trims the text before cutting it to 53 characters, so blanks in
// front use up none of its columns. The unit follows at 94, whatever the length of the
// description.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "75"),
    SIN_FIELD(3, 8, DataInicial, "date"),
    SIN_FIELD(11, 8, DataFinal, "date"),
    SIN_FIELD(19, 14, Codigo, "txt"),
    SIN_FIELD(33, 8, NCM, "txt"),
    SIN_FIELD(41, 53, Descricao, "txt~"),
    SIN_FIELD(94, 6, Unidade, "txt"),
    SIN_FIELD(100, 5, AliquotaIpi, "val"),
    SIN_FIELD(105, 4, AliquotaICMS, "val"),
    SIN_FIELD(109, 5, Reducao, "val"),
    SIN_FIELD(114, 13, BaseST, "val"),
};
inline constexpr TSintegraLayout<R> Layout{u"75", 126, Fields};
} // namespace r75

namespace r76 {
using R = TRegistro76;
// Takes the whole record because SIN_RULE is given a function of it, not just the member. It must
// be declared before Fields, which refers to it.
inline QString TipoReceita(const R &r)
{
    return TipoReceitaCode(r.TipoReceita);
}
// In the TipoReceita row the first name is the field's and the last is the function above. The
// date stands after the revenue type, at 52, not at 31 as in 70 and 71. The rate is an "int" of
// two columns, whereas 75 writes its ICMS rate as "val" in four.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "76"),
    SIN_FIELD(3, 14, CPFCNPJ, "num"),
    SIN_FIELD(17, 14, Inscricao, "txt-"),
    SIN_FIELD(31, 2, Modelo, "int"),
    SIN_FIELD(33, 2, Serie, "txt"),
    SIN_FIELD(35, 2, SubSerie, "txt"),
    SIN_FIELD(37, 10, Numero, "int"),
    SIN_FIELD(47, 4, Cfop, "txt-"),
    SIN_RULE(51, 1, TipoReceita, "code", TipoReceita),
    SIN_FIELD(52, 8, DataDocumento, "date"),
    SIN_FIELD(60, 2, Uf, "txt"),
    SIN_FIELD(62, 13, ValorTotal, "val"),
    SIN_FIELD(75, 13, BasedeCalculo, "val"),
    SIN_FIELD(88, 12, Icms, "val"),
    SIN_FIELD(100, 12, Isentas, "val"),
    SIN_FIELD(112, 12, Outras, "val"),
    SIN_FIELD(124, 2, Aliquota, "int"),
    SIN_FIELD(126, 1, Situacao, "txt"),
};
inline constexpr TSintegraLayout<R> Layout{u"76", 126, Fields};
} // namespace r76

namespace r77 {
using R = TRegistro77;
// The same rule as in r76, repeated because R is another record type in this namespace.
inline QString TipoReceita(const R &r)
{
    return TipoReceitaCode(r.TipoReceita);
}
// An item line with no date and no state. Codigo has 11 columns here against 14 in 74, 75 and 86,
// so a code that fits those records can be too long for this one.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "77"),
    SIN_FIELD(3, 14, CPFCNPJ, "num"),
    SIN_FIELD(17, 2, Modelo, "int"),
    SIN_FIELD(19, 2, Serie, "txt"),
    SIN_FIELD(21, 2, SubSerie, "txt"),
    SIN_FIELD(23, 10, Numero, "int"),
    SIN_FIELD(33, 4, Cfop, "txt-"),
    SIN_RULE(37, 1, TipoReceita, "code", TipoReceita),
    SIN_FIELD(38, 3, NumeroItem, "int"),
    SIN_FIELD(41, 11, Codigo, "txt"),
    SIN_FIELD(52, 13, Quantidade, "qty"),
    SIN_FIELD(65, 12, ValorServico, "val"),
    SIN_FIELD(77, 12, ValorDesconto, "val"),
    SIN_FIELD(89, 12, BaseDeCalculo, "val"),
    SIN_FIELD(101, 2, Aliquota, "int"),
    SIN_FIELD(103, 14, CNPJMF, "num"),
    SIN_FIELD(117, 10, NumeroTerminal, "int"),
};
inline constexpr TSintegraLayout<R> Layout{u"77", 126, Fields};
} // namespace r77

namespace r85 {
using R = TRegistro85;
// The eight zeros at 73 belong to no member; without them DataAverbacao and the rows after it
// would stand eight columns too early. Declaracao is reduced to its digits: 2101234567-8 fills the
// eleven columns as 21012345678.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "85"),
    SIN_FIELD(3, 11, Declaracao, "num"),
    SIN_FIELD(14, 8, DataDeclaracao, "date"),
    SIN_FIELD(22, 1, NaturezaExportacao, "txt"),
    SIN_FIELD(23, 12, RegistroExportacao, "txt"),
    SIN_FIELD(35, 8, DataRegistro, "date"),
    SIN_FIELD(43, 16, Conhecimento, "txt"),
    SIN_FIELD(59, 8, DataConhecimento, "date"),
    SIN_FIELD(67, 2, TipoConhecimento, "num"),
    SIN_FIELD(69, 4, Pais, "num"),
    SIN_FILL(73, 8, "zeros"),
    SIN_FIELD(81, 8, DataAverbacao, "date"),
    SIN_FIELD(89, 6, NumeroNotaFiscal, "zer"),
    SIN_FIELD(95, 8, DataNotaFiscal, "date"),
    SIN_FIELD(103, 2, Modelo, "zer"),
    SIN_FIELD(105, 3, Serie, "txt"),
    SIN_FILL(108, 19, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"85", 126, Fields};
} // namespace r85

namespace r86 {
using R = TRegistro86;
// RegistroExportacao and DataRegistro are the pair that record 85 also carries, at 23 and 35 there
// and at 3 and 15 here. Quantidade has 11 columns against 13 in 74 and 77, which puts
// ValorUnitario at 97.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "86"),
    SIN_FIELD(3, 12, RegistroExportacao, "txt"),
    SIN_FIELD(15, 8, DataRegistro, "date"),
    SIN_FIELD(23, 14, CPFCNPJ, "num"),
    SIN_FIELD(37, 14, Inscricao, "txt-"),
    SIN_FIELD(51, 2, UF, "txt"),
    SIN_FIELD(53, 6, NumeroNotaFiscal, "zer"),
    SIN_FIELD(59, 8, DataDocumento, "date"),
    SIN_FIELD(67, 2, Modelo, "zer"),
    SIN_FIELD(69, 3, Serie, "txt"),
    SIN_FIELD(72, 14, Codigo, "txt"),
    SIN_FIELD(86, 11, Quantidade, "qty"),
    SIN_FIELD(97, 12, ValorUnitario, "val"),
    SIN_FIELD(109, 12, ValorTotalProduto, "val"),
    SIN_FIELD(121, 1, Relacionamento, "txt"),
    SIN_FILL(122, 5, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"86", 126, Fields};
} // namespace r86

} // namespace Sintegra
