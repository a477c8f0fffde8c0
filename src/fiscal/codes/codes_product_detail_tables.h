// The code tables behind codes_product_detail.h, and the list of their
// conversion pairs. Internal: include codes_product_detail.h to convert.
#pragma once

#include "fiscal/codes/codes_product_detail.h"
#include "fiscal/codes/conversion.h"

namespace pcnConversao::tables {

// Code and printed text.
inline constexpr CodeTextEntry<TpcnTipoOperacao> tpOP[] = {
    {toVendaConcessionaria, u"1", u"1-VENDA CONCESSIONÁRIA"},
    {toFaturamentoDireto, u"2", u"2-FAT. DIRETO CONS. FINAL"},
    {toVendaDireta, u"3", u"3-VENDA DIRETA"},
    {toOutros, u"0", u"0-OUTROS"},
};

// Code and printed text.
inline constexpr CodeTextEntry<TpcnCondicaoVeiculo> condVeic[] = {
    {cvAcabado, u"1", u"1-ACABADO"},
    {cvInacabado, u"2", u"2-INACABADO"},
    {cvSemiAcabado, u"3", u"3-SEMI-ACABADO"},
};

// Code and printed text.
inline constexpr CodeTextEntry<TpcnTipoArma> tpArma[] = {
    {taUsoPermitido, u"0", u"0-USO PERMITIDO"},
    {taUsoRestrito, u"1", u"1-USO RESTRITO"},
};

// The empty code stands last on purpose of the fallback: an unknown code takes the first row, so
// moving ieNenhum to the top would turn unknown codes from ieRelevante into ieNenhum.
inline constexpr CodeEntry<TpcnIndEscala> IndEscala[] = {
    {ieRelevante, u"S"}, {ieNaoRelevante, u"N"}, {ieNenhum, u""},
};

// The printed texts of numbered vehicle details.
struct NumberText {
    // Must be unique within a list, because the lookup stops at the first match.
    int number;
    // Printed as it stands, so it has to include its own number. It is a view of a string literal,
    // which lives as long as the program.
    QStringView text;
};

// Zero is a real entry here, meaning no restriction. Numbers 5 to 8 are absent and take the
// undefined text.
inline constexpr NumberText VeiculosRestricao[] = {
    {0, u"0-NÃO HÁ"}, {1, u"1-ALIENAÇÃO FIDUCIÁRIA"}, {2, u"2-RESERVA DE DOMICÍLIO"},
    {3, u"3-RESERVA DE DOMÍNIO"}, {4, u"4-PENHOR DE VEÍCULOS"}, {9, u"9-OUTRAS"},
};

// There must be no row for 0: VeiculosCorDENATRANStr turns text that is not a number into 0, and
// such a row would print it as a colour.
inline constexpr NumberText VeiculosCorDENATRAN[] = {
    {1, u"01-AMARELO"}, {2, u"02-AZUL"}, {3, u"03-BEGE"}, {4, u"04-BRANCA"},
    {5, u"05-CINZA"}, {6, u"06-DOURADA"}, {7, u"07-GRENÁ"}, {8, u"08-LARANJA"},
    {9, u"09-MARROM"}, {10, u"10-PRATA"}, {11, u"11-PRETA"}, {12, u"12-ROSA"},
    {13, u"13-ROXA"}, {14, u"14-VERDE"}, {15, u"15-VERMELHA"}, {16, u"16-FANTASIA"},
};

// The two-digit padding exists only in these texts. An unlisted 8 is formatted as a plain number
// and prints "8NÃO DEFINIDA".
inline constexpr NumberText VeiculosEspecie[] = {
    {1, u"01-PASSAGEIRO"}, {2, u"02-CARGA"}, {3, u"03-MISTO"}, {4, u"04-CORRIDA"},
    {5, u"05-TRAÇÃO"}, {6, u"06-ESPECIAL"}, {7, u"07-COLEÇÃO"},
};

// Row order does not affect the result, since the lookup compares numbers and does not index: 26
// finds "26-MOTOR-CASA", while 27 gives "27NÃO DEFINIDO".
inline constexpr NumberText VeiculosTipo[] = {
    {1, u"01-BICICLETA"}, {2, u"02-CICLOMOTOR"}, {3, u"03-MOTONETA"},
    {4, u"04-MOTOCICLETA"}, {5, u"05-TRICICLO"}, {6, u"06-AUTOMÓVEL"},
    {7, u"07-MICROONIBUS"}, {8, u"08-ONIBUS"}, {9, u"09-BONDE"}, {10, u"10-REBOQUE"},
    {11, u"11-SEMI-REBOQUE"}, {12, u"12-CHARRETE"}, {13, u"13-CAMIONETA"},
    {14, u"14-CAMINHÃO"}, {15, u"15-CARROÇA"}, {16, u"16-CARRO DE MÃO"},
    {17, u"17-CAMINHÃO TRATOR"}, {18, u"18-TRATOR DE RODAS"},
    {19, u"19-TRATOR DE ESTEIRAS"}, {20, u"20-TRATOR MISTO"}, {21, u"21-QUADRICICLO"},
    {22, u"22-CHASSI/PLATAFORMA"}, {23, u"23-CAMINHONETE"}, {24, u"24-SIDE-CAR"},
    {25, u"25-UTILITÁRIO"}, {26, u"26-MOTOR-CASA"},
};

// As with colours, 0 has to stay unlisted because it stands for unreadable text. A listed "16"
// prints "16-ÁLCOOL/GASOLINA", and "19" prints "19NÃO DEFINIDO".
inline constexpr NumberText VeiculosCombustivel[] = {
    {1, u"01-ÁLCOOL"}, {2, u"02-GASOLINA"}, {3, u"03-DIESEL"}, {4, u"04-GASOGÊNIO"},
    {5, u"05-GÁS METANO"}, {6, u"06-ELETRICO/F INTERNA"}, {7, u"07-ELETRICO/F EXTERNA"},
    {8, u"08-GASOLINA/GNC"}, {9, u"09-ÁLCOOL/GNC"}, {10, u"10-DIESEL / GNC"},
    {11, u"11-VIDE CAMPO OBSERVAÇÃO"}, {12, u"12-ÁLCOOL/GNV"}, {13, u"13-GASOLINA/GNV"},
    {14, u"14-DIESEL/GNV"}, {15, u"15-GÁS NATURAL VEICULAR"}, {16, u"16-ÁLCOOL/GASOLINA"},
    {17, u"17-GASOLINA/ÁLCOOL/GNV"}, {18, u"18-GASOLINA/ELÉTRICO"},
};

} // namespace pcnConversao::tables

// X(enumeration, value-to-code, code-to-value, table)
#define PCN_PRODUCT_DETAIL_CODE_PAIRS(X)                                             \
    X(TpcnTipoOperacao, tpOPToStr, StrTotpOP, tpOP)                                  \
    X(TpcnCondicaoVeiculo, condVeicToStr, StrTocondVeic, condVeic)                   \
    X(TpcnTipoArma, tpArmaToStr, StrTotpArma, tpArma)                                \
    X(TpcnIndEscala, IndEscalaToStr, StrToIndEscala, IndEscala)
