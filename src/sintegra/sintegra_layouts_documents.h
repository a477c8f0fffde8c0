// The layouts of the Sintegra master and document records: 10, 11, 50, 51,
// 53, 54, 55 and 56, one table each (positions, width, property, format word).
//
//   BuildLine(sintegra.Registro10, r10::Layout)   // "10" + CNPJ + ... (126 characters)
#pragma once

#include "sintegra/sintegra_record_layout.h"
#include "sintegra/sintegra_records.h"

namespace Sintegra {

namespace r10 {
using R = TRegistro10;
// Each table lays out one 126-character line as adjoining rows, read from the record type named by
// R, and its Layout joins the literal, the length and the rows for BuildLine. The choice of word
// decides what an oversized value does: txt cuts it, num and zer write it whole so that the line
// grows, and val raises an error. Changing a word can therefore turn a wrong length into silently
// lost characters, or the reverse.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "10"),
    SIN_FIELD(3, 14, CNPJ, "num"),
    SIN_FIELD(17, 14, Inscricao, "txt-~"),
    SIN_FIELD(31, 35, RazaoSocial, "txt"),
    SIN_FIELD(66, 30, Cidade, "txt"),
    SIN_FIELD(96, 2, Estado, "txt"),
    SIN_FIELD(98, 10, Telefone, "left0-"), // digits only, cut to ten: never too long
    SIN_FIELD(108, 8, DataInicial, "date"),
    SIN_FIELD(116, 8, DataFinal, "date"),
    SIN_FIELD(124, 1, CodigoConvenio, "txt"),
    SIN_FIELD(125, 1, NaturezaInformacoes, "txt"),
    SIN_FIELD(126, 1, FinalidadeArquivo, "txt"),
};
inline constexpr TSintegraLayout<R> Layout{u"10", 126, Fields};
} // namespace r10

namespace r11 {
using R = TRegistro11;
// The house number goes through num, so "S/N" is written "000SN" and six digits would take the
// line to 127 characters. The telephone is also num, with 12 positions: ten digits get two zeros
// in front, and one of more than 12 is not cut as it is in record 10.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "11"),
    SIN_FIELD(3, 34, Endereco, "txt"),
    SIN_FIELD(37, 5, Numero, "num"),
    SIN_FIELD(42, 22, Complemento, "txt"),
    SIN_FIELD(64, 15, Bairro, "txt"),
    SIN_FIELD(79, 8, Cep, "num"),
    SIN_FIELD(87, 28, Responsavel, "txt"),
    SIN_FIELD(115, 12, Telefone, "num"),
};
inline constexpr TSintegraLayout<R> Layout{u"11", 126, Fields};
} // namespace r11

namespace r50 {
using R = TRegistro50;
// The rate has four positions with two implied decimals: 18 gives "1800", and 100 would need five
// digits and raises std::domain_error. The document number keeps only its last six characters, so
// a longer one never widens the line.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "50"),
    SIN_FIELD(3, 14, CPFCNPJ, "num"),
    SIN_FIELD(17, 14, Inscricao, "txt-"),
    SIN_FIELD(31, 8, DataDocumento, "date"),
    SIN_FIELD(39, 2, UF, "txt"),
    SIN_FIELD(41, 2, Modelo, "zer"),
    SIN_FIELD(43, 3, Serie, "txt"),
    SIN_FIELD(46, 6, Numero, "last6"),
    SIN_FIELD(52, 4, Cfop, "txt-"),
    SIN_FIELD(56, 1, EmissorDocumento, "txt"),
    SIN_FIELD(57, 13, ValorContabil, "val"),
    SIN_FIELD(70, 13, BasedeCalculo, "val"),
    SIN_FIELD(83, 13, Icms, "val"),
    SIN_FIELD(96, 13, Isentas, "val"),
    SIN_FIELD(109, 13, Outras, "val"),
    SIN_FIELD(122, 4, Aliquota, "val"),
    SIN_FIELD(126, 1, Situacao, "txt"),
};
inline constexpr TSintegraLayout<R> Layout{u"50", 126, Fields};
} // namespace r50

namespace r51 {
using R = TRegistro51;
// There is no model field, so the series starts at 41, two positions earlier than in record 50.
// Nor is there a rate; blanks fill 106 to 125 to bring the status to the last position.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "51"),
    SIN_FIELD(3, 14, CPFCNPJ, "num"),
    SIN_FIELD(17, 14, Inscricao, "txt-"),
    SIN_FIELD(31, 8, DataDocumento, "date"),
    SIN_FIELD(39, 2, Estado, "txt"),
    SIN_FIELD(41, 3, Serie, "txt"),
    SIN_FIELD(44, 6, Numero, "last6"),
    SIN_FIELD(50, 4, CFOP, "txt-"),
    SIN_FIELD(54, 13, ValorContabil, "val"),
    SIN_FIELD(67, 13, ValorIpi, "val"),
    SIN_FIELD(80, 13, ValorIsentas, "val"),
    SIN_FIELD(93, 13, ValorOutras, "val"),
    SIN_FILL(106, 20, "blank"),
    SIN_FIELD(126, 1, Situacao, "txt"),
};
inline constexpr TSintegraLayout<R> Layout{u"51", 126, Fields};
} // namespace r51

namespace r53 {
using R = TRegistro53;
// The series is trimmed before it is padded: " 1" gives "1  " here, but " 1 " through the plain
// txt of record 50.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "53"),
    SIN_FIELD(3, 14, CPFCNPJ, "num"),
    SIN_FIELD(17, 14, Inscricao, "txt-"),
    SIN_FIELD(31, 8, DataDocumento, "date"),
    SIN_FIELD(39, 2, Estado, "txt"),
    SIN_FIELD(41, 2, Modelo, "zer"),
    SIN_FIELD(43, 3, Serie, "txt~"),
    SIN_FIELD(46, 6, Numero, "last6"),
    SIN_FIELD(52, 4, CFOP, "txt-"),
    SIN_FIELD(56, 1, Emitente, "txt"),
    SIN_FIELD(57, 13, BaseST, "val"),
    SIN_FIELD(70, 13, IcmsRetido, "val"),
    SIN_FIELD(83, 13, Despesas, "val"),
    SIN_FIELD(96, 1, Situacao, "txt"),
    SIN_FIELD(97, 1, CodigoAntecipacao, "txt"),
    SIN_FILL(98, 29, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"53", 126, Fields};
} // namespace r53

namespace r54 {
using R = TRegistro54;
// Items above 990 (freight, insurance and other totals) carry no product code.
inline QString Codigo(const R &r)
{
    // The limit itself still has its code: item 990 keeps it, while 991 returns an empty text that
    // txt turns into 14 blanks.
    return r.NumeroItem > 990 ? QString() : r.Codigo;
}
// The code column takes its text from the function above, not from the property directly. The item
// number keeps its first three digits, but the function compares the full number, so 1234 is
// written "123" and has a blank code.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "54"),
    SIN_FIELD(3, 14, CPFCNPJ, "num"),
    SIN_FIELD(17, 2, Modelo, "zer"),
    SIN_FIELD(19, 3, Serie, "txt"),
    SIN_FIELD(22, 6, Numero, "last6"),
    SIN_FIELD(28, 4, CFOP, "txt-"),
    SIN_FIELD(32, 3, CST, "txt"),
    SIN_FIELD(35, 3, NumeroItem, "int"),
    SIN_RULE(38, 14, Codigo, "txt", Codigo),
    SIN_FIELD(52, 11, Quantidade, "qty"),
    SIN_FIELD(63, 12, Valor, "val"),
    SIN_FIELD(75, 12, ValorDescontoDespesa, "val"),
    SIN_FIELD(87, 12, BasedeCalculo, "val"),
    SIN_FIELD(99, 12, BaseST, "val"),
    SIN_FIELD(111, 12, ValorIpi, "val"),
    SIN_FIELD(123, 4, Aliquota, "val"),
};
inline constexpr TSintegraLayout<R> Layout{u"54", 126, Fields};
} // namespace r54

namespace r55 {
using R = TRegistro55;
// Month and year are text: "62021" gets its leading zero and becomes "062021". Bank 1 becomes
// "001", but an agency number of five digits is written whole and lengthens the line.
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "55"),
    SIN_FIELD(3, 14, CNPJ, "num"),
    SIN_FIELD(17, 14, Inscricao, "txt-"),
    SIN_FIELD(31, 8, DataPagamento, "date"),
    SIN_FIELD(39, 2, UF, "txt"),
    SIN_FIELD(41, 2, UFFavorecida, "txt"),
    SIN_FIELD(43, 3, Banco, "intz"),
    SIN_FIELD(46, 4, Agencia, "intz"),
    SIN_FIELD(50, 20, Numero, "txt"),
    SIN_FIELD(70, 13, Valor, "val"),
    SIN_FIELD(83, 8, Vencimento, "date"),
    SIN_FIELD(91, 6, MesAno, "left0"),
    SIN_FIELD(97, 30, NumeroConvenio, "txt"),
};
inline constexpr TSintegraLayout<R> Layout{u"55", 126, Fields};
} // namespace r55

namespace r56 {
using R = TRegistro56;
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "56"),
    SIN_FIELD(3, 14, Cnpj, "num"),
    SIN_FIELD(17, 2, Modelo, "zer"),
    SIN_FIELD(19, 3, Serie, "txt"),
    SIN_FIELD(22, 6, Numero, "zer"), // padded whole, unlike the 54's last six
    SIN_FIELD(28, 4, Cfop, "txt-"),
    SIN_FIELD(32, 3, Cst, "txt"),
    SIN_FIELD(35, 3, NumeroItem, "int"),
    SIN_FIELD(38, 14, Codigo, "txt"),
    SIN_FIELD(52, 1, TipoOperacao, "txt"),
    SIN_FIELD(53, 14, CnpjConcessionaria, "num"),
    SIN_FIELD(67, 4, Ipi, "val"),
    SIN_FIELD(71, 17, Chassi, "num"),
    SIN_FILL(88, 39, "blank"),
};
inline constexpr TSintegraLayout<R> Layout{u"56", 126, Fields};
} // namespace r56

} // namespace Sintegra
