// The layouts of the Sintegra type-88 records, one table each: 88EC, 88SF,
// 88EAN, 88SME and 88SMS (from record 10), 88C, 88D, 88E, 88T, and the four
// of other lengths that are written unchecked: 88SP02 (157), 88SP03 (144),
// 88STES (79) and 88STITNF (237).
//
//   BuildLine(sintegra.Registro10, r88SME::Layout)   // "88SME" + CNPJ + "Sem Movimento de Entradas" ...
#pragma once

#include "sintegra/sintegra_record_layout.h"
#include "sintegra/sintegra_records.h"

namespace Sintegra {

namespace r88EC {
using R = TRegistro88EC;
// Each table describes one line from left to right, a row giving start, width, source and format
// word. A row starts where the one before it ends (5 + 39 = 44 here), and the last one ends at the
// length named in the Layout below it, so a changed width means moving the rows after it and
// checking that length. The R alias ties a table to the record whose properties it reads. Values
// come straight from those properties, except for fixed texts, fills and the one computed field,
// the bar code version of 88EAN.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 4, "88EC"),
    SIN_FIELD(5, 39, NomeContabilista, "txt"),
    SIN_FIELD(44, 11, CPFContabilista, "txt-~"),
    SIN_FIELD(55, 10, CRCContabilista, "txt"),
    SIN_FIELD(65, 11, TelefoneContabilista, "txt"),
    SIN_FIELD(76, 50, EmailContabilista, "txt"),
    SIN_FIELD(126, 1, AlteraContabilista, "dec"), // 10 or more makes the line too long
};
// The length agrees with the last row: position 126, one character wide.
inline constexpr TSintegraLayout<R> Layout{u"88EC", 126, Fields};
} // namespace r88EC

namespace r88SF {
using R = TRegistro88SF;
// From position 65 on, the widths and words match those of 88EC; before that, a 14-character CNPJ
// stands ahead of the CPF. The last row takes a single digit, since dec neither pads nor cuts.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 4, "88SF"),
    SIN_FIELD(5, 35, NomeEmpresa, "txt"),
    SIN_FIELD(40, 14, CNPJEmpresa, "txt-~"),
    SIN_FIELD(54, 11, CPFTecnico, "txt-~"),
    SIN_FIELD(65, 11, TelefoneEmpresa, "txt"),
    SIN_FIELD(76, 50, EmailEmpresa, "txt"),
    SIN_FIELD(126, 1, AlteraEmpresa, "dec"),
};
inline constexpr TSintegraLayout<R> Layout{u"88SF", 126, Fields};
} // namespace r88SF

namespace r88Ean {
using R = TRegistro88Ean;
// "08", "12", "13", "14"; an undefined version follows the bar code's length
// (8, 12 and 14 characters; any other "13").
inline QString VersaoEan(const R &r)
{
    // A version set on the record wins, even when the bar code has another length; only an
    // undefined one leaves this switch and goes on to the length.
    switch (r.VersaoEan) {
    case ean8:
        return QStringLiteral("08");
    case ean12:
        return QStringLiteral("12");
    case ean13:
        return QStringLiteral("13");
    case ean14:
        return QStringLiteral("14");
    case eanIndefinido:
        break;
    }
    // The length is that of the stored text, blanks included: 13 digits and a trailing blank count
    // as 14 and give "14". An empty bar code gives "13".
    switch (r.CodigoBarras.size()) {
    case 8:
        return QStringLiteral("08");
    case 12:
        return QStringLiteral("12");
    case 14:
        return QStringLiteral("14");
    default:
        return QStringLiteral("13");
    }
}
// The version is the text VersaoEan returns, written unchanged, so that function must return
// exactly two characters. The product code is a number filled with zeros on the left, while the
// bar code is text filled on the right: an 8-character code is followed by six blanks.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 5, "88EAN"),
    SIN_RULE(6, 2, VersaoEan, "code", VersaoEan),
    SIN_FIELD(8, 14, Codigo, "intz"),
    SIN_FIELD(22, 53, Descricao, "txt"),
    SIN_FIELD(75, 6, Unidade, "txt"),
    SIN_FIELD(81, 14, CodigoBarras, "txt"),
    SIN_FILL(95, 32, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"88EAN", 126, Fields};
} // namespace r88Ean

// No movement of entries / of exits: lines of the informant's record 10.
namespace r88SME {
using R = TRegistro10;
// The sentence has 25 characters, so txt adds nine blanks to reach position 53, and the fill
// covers 54 to 126.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 5, "88SME"),
    SIN_FIELD(6, 14, CNPJ, "num"),
    SIN_TEXT(20, 34, "Sem Movimento de Entradas", "txt"),
    SIN_FILL(54, 73, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"88SME", 126, Fields};
} // namespace r88SME

namespace r88SMS {
using R = TRegistro10;
// Differs from 88SME only in the literal and the sentence. This one has 23 characters, the
// accented letter taking one position, and gets 11 blanks.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 5, "88SMS"),
    SIN_FIELD(6, 14, CNPJ, "num"),
    SIN_TEXT(20, 34, "Sem Movimento de Saídas", "txt"),
    SIN_FILL(54, 73, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"88SMS", 126, Fields};
} // namespace r88SMS

namespace r88C {
using R = TRegistro88C;
// The document number keeps its last six characters ("12345678" gives "345678"), but the item
// number goes through int and keeps its first three digits, so 1234 would become "123"; items must
// stay below 1000 to remain distinct. The quantity has three implied decimals in 11 positions, at
// most 99999999.999, and the amounts two in 12, at most 9999999999.99. A larger value raises
// std::domain_error.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 3, "88C"),
    SIN_FIELD(4, 14, CPFCNPJ, "num"),
    SIN_FIELD(18, 2, Modelo, "zer"),
    SIN_FIELD(20, 3, Serie, "txt"),
    SIN_FIELD(23, 6, Numero, "last6"),
    SIN_FIELD(29, 4, CFOP, "txt-"),
    SIN_FIELD(33, 3, NumeroItem, "int"),
    SIN_FIELD(36, 14, Codigo, "txt"),
    SIN_FIELD(50, 11, Quantidade, "qty"),
    SIN_FIELD(61, 12, BaseST, "val"),
    SIN_FIELD(73, 12, ValorIcmsSTRepassar, "val"),
    SIN_FIELD(85, 12, ValorIcmsSTComplementar, "val"),
    SIN_FIELD(97, 12, BasedeCalculoRetencao, "val"),
    SIN_FIELD(109, 12, ValorParcelaImpostoRetido, "val"),
    SIN_FILL(121, 6, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"88C", 126, Fields};
} // namespace r88C

namespace r88D {
using R = TRegistro88D;
// Two places follow the document data, each as CNPJ, state and registration: the exit at 62 to 91
// and the delivery at 92 to 121. An empty CNPJ comes out as 14 zeros, because num fills with "0",
// whereas an empty registration comes out as 14 blanks. A date left at zero is written as
// 18991230.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 3, "88D"),
    SIN_FIELD(4, 14, CPFCNPJ, "num"),
    SIN_FIELD(18, 14, Inscricao, "txt-"),
    SIN_FIELD(32, 2, UF, "txt"),
    SIN_FIELD(34, 2, Modelo, "zer"),
    SIN_FIELD(36, 3, Serie, "txt"),
    SIN_FIELD(39, 6, Numero, "last6"),
    SIN_FIELD(45, 1, EmissorDocumento, "txt"),
    SIN_FIELD(46, 8, DataDocumento, "date"),
    SIN_FIELD(54, 8, DataSaidaEntrada, "date"),
    SIN_FIELD(62, 14, CNPJLocalSaida, "num"),
    SIN_FIELD(76, 2, UFLocalSaida, "txt"),
    SIN_FIELD(78, 14, IeLocalSaida, "txt-"),
    SIN_FIELD(92, 14, CNPJLocalEntrega, "num"),
    SIN_FIELD(106, 2, UFLocalEntrega, "txt"),
    SIN_FIELD(108, 14, IeLocalEntrega, "txt-"),
    SIN_FILL(122, 5, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"88D", 126, Fields};
} // namespace r88D

namespace r88E {
using R = TRegistro88E;
// Both product codes are text kept to their first 14 characters, so two longer codes that differ
// only after that point are written alike.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 3, "88E"),
    SIN_FIELD(4, 14, CPFCNPJ, "num"),
    SIN_FIELD(18, 14, Inscricao, "txt-"),
    SIN_FIELD(32, 14, CodigoInformate, "txt"),
    SIN_FIELD(46, 14, CodigoSefaz, "txt"),
    SIN_FILL(60, 67, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"88E", 126, Fields};
} // namespace r88E

namespace r88T {
using R = TRegistro88T;
// Modal goes through int in one position, so 10 is written "1" and the line keeps its length,
// unlike the dec fields of 88EC and 88SF. The plates use txt, which removes no punctuation:
// "ABC-1234" would be cut to "ABC-123", so a plate has to arrive as seven plain characters. Unused
// second and third plates become blanks.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 3, "88T"),
    SIN_FIELD(4, 14, CPFCNPJ, "num"),
    SIN_FIELD(18, 8, DataDocumento, "date"),
    SIN_FIELD(26, 2, UF, "txt"),
    SIN_FIELD(28, 2, Modelo, "zer"),
    SIN_FIELD(30, 3, Serie, "txt"),
    SIN_FIELD(33, 6, Numero, "last6"),
    SIN_FIELD(39, 1, EmissorDocumento, "txt"),
    SIN_FIELD(40, 1, CifFob, "txt"),
    SIN_FIELD(41, 14, CPFCNPJFrete, "num"),
    SIN_FIELD(55, 2, UFFrete, "txt"),
    SIN_FIELD(57, 14, IeFrete, "txt-"),
    SIN_FIELD(71, 1, Modal, "int"),
    SIN_FIELD(72, 7, Placa1, "txt"),
    SIN_FIELD(79, 2, UFPlaca1, "txt"),
    SIN_FIELD(81, 7, Placa2, "txt"),
    SIN_FIELD(88, 2, UFPlaca2, "txt"),
    SIN_FIELD(90, 7, Placa3, "txt"),
    SIN_FIELD(97, 2, UFPlaca3, "txt"),
    SIN_FILL(99, 28, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"88T", 126, Fields};
} // namespace r88T

namespace r88SP02 {
using R = TRegistro88SP02;
// The quantity carries three implied decimals but the unit value two, so a unit price of 1.005 is
// written as 101 hundredths. Product codes are filled with blanks on the right here, not with
// zeros as in 88STES.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 6, "88SP02"),
    SIN_FIELD(7, 8, DataEstoque, "date"),
    SIN_FIELD(15, 14, CodProduto, "txt"),
    SIN_FIELD(29, 53, Descricao, "txt"),
    SIN_FIELD(82, 6, UnidadeMedida, "txt"),
    SIN_FIELD(88, 13, Quantidade, "qty"),
    SIN_FIELD(101, 13, ValorUnitario, "val"),
    SIN_FIELD(114, 13, ValorTotal, "val"),
    SIN_FIELD(127, 1, CodigoPosse, "txt"),
    SIN_FIELD(128, 14, Cnpj, "num"),
    SIN_FIELD(142, 14, Ie, "txt-"),
    SIN_FIELD(156, 2, Uf, "txt"),
};
// 157 is where the last row ends: position 156, two characters wide.
inline constexpr TSintegraLayout<R> Layout{u"88SP02", 157, Fields};
} // namespace r88SP02

namespace r88SP03 {
using R = TRegistro88SP03;
// Model and CFOP use plain txt here, unlike the 88C and 88D tables: model "1" gives "1 " and not
// "01", and a dotted "5.102" would be cut to "5.10", so the CFOP must come without its dot. Numero
// is filled to six with zeros, but a longer one is written whole and makes the line longer. The
// two dates stand far apart, receipt at 35 and issue at 136.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 6, "88SP03"),
    SIN_FIELD(7, 14, Cnpj, "num"),
    SIN_FIELD(21, 14, Ie, "txt-"),
    SIN_FIELD(35, 8, DataRecebimento, "date"),
    SIN_FIELD(43, 2, Uf, "txt"),
    SIN_FIELD(45, 2, Modelo, "txt"),
    SIN_FIELD(47, 3, Serie, "txt"),
    SIN_FIELD(50, 6, Numero, "zer"),
    SIN_FIELD(56, 4, Cfop, "txt"),
    SIN_FIELD(60, 1, Emitente, "txt"),
    SIN_FIELD(61, 13, ValorTotal, "val"),
    SIN_FIELD(74, 13, BaseCalculo, "val"),
    SIN_FIELD(87, 13, ValorIcms, "val"),
    SIN_FIELD(100, 13, Isentas, "val"),
    SIN_FIELD(113, 13, Outras, "val"),
    SIN_FIELD(126, 4, Aliquota, "val"),
    SIN_FIELD(130, 1, Situacao, "txt"),
    SIN_FIELD(131, 1, BeneficioFiscal, "txt"),
    SIN_FIELD(132, 4, AliquotaInterna, "val"),
    SIN_FIELD(136, 8, DataEmissao, "date"),
    SIN_FIELD(144, 1, MicroEmpresa, "txt"),
};
inline constexpr TSintegraLayout<R> Layout{u"88SP03", 144, Fields};
} // namespace r88SP03

namespace r88STES {
using R = TRegistro88STES;
// Through val a quantity of 1.5 ends in 150; qty would write 1500, which reads as ten times as
// much in a field of two decimals.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 6, "88STES"),
    SIN_FIELD(7, 14, CNPJ, "num"),
    SIN_FIELD(21, 8, DataInventario, "date"),
    SIN_FIELD(29, 14, CodigoProduto, "zer"),
    SIN_FIELD(43, 13, Quantidade, "val"), // two implied decimals, not qty
    SIN_FIELD(56, 12, VlrICMSST, "val"),
    SIN_FIELD(68, 12, VlrICMSOP, "val"),
};
inline constexpr TSintegraLayout<R> Layout{u"88STES", 79, Fields};
} // namespace r88STES

namespace r88STITNF {
using R = TRegistro88STITNF;
// The product code has 60 positions filled with zeros on the left, so "123" is preceded by 57 of
// them. Item and document numbers longer than their fields are written whole: item 1000 takes four
// positions and moves what follows by one. The access key loses blanks and punctuation before it
// is measured against its 44 positions.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 8, "88STITNF"),
    SIN_FIELD(9, 14, CNPJ, "num"),
    SIN_FIELD(23, 2, Modelo, "txt"),
    SIN_FIELD(25, 3, Serie, "txt"),
    SIN_FIELD(28, 9, Numero, "zer"),
    SIN_FIELD(37, 4, CFOP, "txt"),
    SIN_FIELD(41, 3, CST, "txt"),
    SIN_FIELD(44, 3, NumeroItem, "intz"),
    SIN_FIELD(47, 8, DataEntrada, "date"),
    SIN_FIELD(55, 60, CodigoProduto, "zer"),
    SIN_FIELD(115, 11, Quantidade, "val"), // two implied decimals
    SIN_FIELD(126, 12, VlrProduto, "val"),
    SIN_FIELD(138, 12, ValorDesconto, "val"),
    SIN_FIELD(150, 12, BaseICMSOP, "val"),
    SIN_FIELD(162, 12, BaseICMSST, "val"),
    SIN_FIELD(174, 4, AliquotaICMSOP, "val"), // the operation's rate first
    SIN_FIELD(178, 4, AliquotaICMSST, "val"),
    SIN_FIELD(182, 12, VlrIPI, "val"),
    SIN_FIELD(194, 44, ChaveNFE, "num"),
};
// The last row starts at 194 and takes 44 positions, which gives 237.
inline constexpr TSintegraLayout<R> Layout{u"88STITNF", 237, Fields};
} // namespace r88STITNF

} // namespace Sintegra
