// The records of the Sintegra file and their lists: one plain class per
// record type, one property per field of its line, and for each repeating
// type its owning list (TRegistros50 holds TRegistro50). A new record holds
// empty texts, zero numbers and the zero date. The lists of 74, 75 and 88EAN
// keep the first record of a code; a 60M owns its own 60A, 60D and 60I lists.
//
//   TRegistros50 lista;
//   TRegistro50 *nota = lista.New();
//   nota->CPFCNPJ = u"12.345.678/0001-95"_s;
//   nota->ValorContabil = 1234.5;
#pragma once

#include "sintegra/sintegra_list.h"

#include "fiscal/core/date_time.h"

#include <QString>

#include <cstdint>

namespace Sintegra {

// Master, document and fiscal-printer records.

struct TRegistro10 {
    // CNPJ and Inscricao serve twice: Registros90 copies them into each 90 line, so they must be
    // set before the totals are made.
    QString CNPJ, Inscricao, RazaoSocial, Cidade, Estado, Telefone;
    TDateTime DataInicial, DataFinal;
    QString CodigoConvenio, NaturezaInformacoes, FinalidadeArquivo;
};

struct TRegistro11 {
    // Member order does not set the order of the line, because a layout row names its member. A
    // braced initialiser would depend on it, and a swap of two QStrings would still compile.
    QString Endereco, Numero, Complemento, Bairro, Cep, Responsavel, Telefone;
};

struct TRegistro50 {
    // SIN_FIELD turns a member's name into the field name of the reports. BuildLine looks for
    // "CNPJ" in that name, case-sensitively, before it reports letters in a "num" field, so a
    // rename here can silence that notice.
    QString CPFCNPJ, Inscricao;
    TDateTime DataDocumento;
    QString UF, Modelo, Serie, Numero, Cfop, EmissorDocumento;
    // Without the initialisers a plain `TRegistro50 r;` would leave the doubles indeterminate; a
    // QString constructs itself empty.
    double ValorContabil = 0, BasedeCalculo = 0, Icms = 0, Isentas = 0, Outras = 0, Aliquota = 0;
    QString Situacao;
};

struct TRegistro51 {
    QString CPFCNPJ, Inscricao;
    TDateTime DataDocumento;
    QString Estado, Serie, Numero, CFOP;
    // A double written through SIN_FIELD takes val or qty, and BuildLine throws on a negative
    // value or a NaN: -10.0 gives an exception and no line.
    double ValorContabil = 0, ValorIpi = 0, ValorOutras = 0, ValorIsentas = 0;
    QString Situacao;
};

struct TRegistro53 {
    QString CPFCNPJ, Inscricao;
    TDateTime DataDocumento;
    QString Estado, Modelo, Serie, Numero, CFOP, Emitente;
    double BaseST = 0, IcmsRetido = 0, Despesas = 0;
    QString Situacao, CodigoAntecipacao;
};

struct TRegistro54 {
    // The record holds no pointer to a TRegistro50; it repeats CPFCNPJ, Modelo, Serie and Numero
    // as texts, so a change to one of them in a note has to be made in its items too.
    QString CPFCNPJ, Modelo, Serie, Numero, CFOP, CST;
    int NumeroItem = 0;
    QString Codigo;
    QString Descricao; // held for the caller, not written
    double Quantidade = 0, Valor = 0, ValorDescontoDespesa = 0, BasedeCalculo = 0, BaseST = 0, ValorIpi = 0,
           Aliquota = 0;
};

struct TRegistro55 {
    QString CNPJ, Inscricao;
    TDateTime DataPagamento;
    QString UF, UFFavorecida;
    // An integer keeps no leading zeros: 0001 is stored as 1, and zeros in front have to come from
    // the row's format word.
    int Banco = 0, Agencia = 0;
    QString Numero;
    double Valor = 0;
    TDateTime Vencimento;
    QString MesAno, NumeroConvenio;
};

struct TRegistro56 {
    QString Cnpj, Modelo, Serie, Numero, Cfop, Cst;
    int NumeroItem = 0;
    QString Codigo, TipoOperacao, CnpjConcessionaria;
    double Ipi = 0;
    QString Chassi;
};

struct TRegistro60A {
    // Emissao and NumSerie stand in 60A, 60D, 60I and 60M alike: the day and the printer that say
    // which 60M a record belongs to.
    TDateTime Emissao;
    QString NumSerie, StAliquota;
    double Valor = 0;
};

struct TRegistro60D {
    TDateTime Emissao;
    QString NumSerie, Codigo;
    double Quantidade = 0, Valor = 0, BaseDeCalculo = 0;
    // Held as text, so its row needs a text word; val or qty would fail FormatAs's static_assert.
    QString StAliquota;
    double ValorIcms = 0;
};

struct TRegistro60I {
    TDateTime Emissao;
    QString NumSerie, ModeloDoc, Cupom;
    int Item = 0;
    QString Codigo;
    double Quantidade = 0, Valor = 0, BaseDeCalculo = 0;
    QString StAliquota;
    double ValorIcms = 0;
};

// Declared ahead of TRegistro60M, which holds the three lists by value and so needs their complete
// types.
class TRegistros60A : public TSintegraList<TRegistro60A> {};
class TRegistros60D : public TSintegraList<TRegistro60D> {};
class TRegistros60I : public TSintegraList<TRegistro60I> {};

// A reduction of a fiscal printer; it owns the 60A, 60D and 60I records of
// its printer and day once the writer has handed them over.
struct TRegistro60M {
    // Held by value, so the lists and the records they own go when the 60M is destroyed; a pointer
    // to a child record must not outlive it.
    TRegistros60A Regs60A;
    TRegistros60D Regs60D;
    TRegistros60I Regs60I;
    TDateTime Emissao;
    QString NumSerie;
    int NumOrdem = 0;
    QString ModeloDoc;
    int CooInicial = 0, CooFinal = 0, CRZ = 0, CRO = 0;
    double VendaBruta = 0, ValorGT = 0;
};

struct TRegistro60R {
    // MesAno is text, month before year: "062021" fills positions 4 to 9 of the line, and Codigo
    // follows from 10.
    QString MesAno, Codigo;
    double Qtd = 0, Valor = 0, BaseDeCalculo = 0;
    QString Aliquota;
};

struct TRegistro61 {
    TDateTime Emissao;
    QString Modelo, Serie, SubSerie;
    // The two ends of a range. Both start at 0, so setting one alone leaves a range that begins or
    // ends at 0.
    int NumOrdemInicial = 0, NumOrdemFinal = 0;
    double Valor = 0, BaseDeCalculo = 0, ValorIcms = 0, Isentas = 0, Outras = 0, Aliquota = 0;
};

struct TRegistro61R {
    QString MesAno, Codigo;
    // Aliquota is a double here, a QString in TRegistro60R and an int in TRegistro76. FormatAs
    // goes by the type, so a format word copied from one of these rows to another does not
    // compile.
    double Qtd = 0, Valor = 0, BaseDeCalculo = 0, Aliquota = 0;
};

// Transport, inventory, product, service and export records.

enum TTipoReceita { trPropria, trTerceiros, trRessarcimento };

struct TRegistro70 {
    QString CPFCNPJ, Inscricao;
    TDateTime DataDocumento;
    QString UF, Modelo, Serie, SubSerie, Numero, Cfop;
    double ValorContabil = 0, BasedeCalculo = 0, Icms = 0, Isentas = 0, Outras = 0;
    QString CifFobOutros, Situacao;
};

struct TRegistro71 {
    QString CPFCNPJ, Inscricao;
    TDateTime DataDocumento;
    // The members ending in NF describe a second document with its own date, model, series and
    // number. Their types match those of the first set, so the compiler does not notice a mix-up.
    QString Modelo, Serie, SubSerie, Numero, UF, CPFCNPJNF, InscricaoNF;
    TDateTime DataNF;
    QString ModeloNF, SerieNF, NumeroNF, UFNF;
    double ValorNF = 0;
};

struct TRegistro74 {
    TDateTime Data;
    // Codigo alone is the key of TRegistros74. Two records with code "P1" and different
    // CodigoPosse or Data are duplicates to the list, and the second is not kept.
    QString Codigo;
    double Quantidade = 0, ValorProduto = 0;
    QString CodigoPosse, CNPJPossuidor, InscricaoPossuidor, UFPossuidor;
};

struct TRegistro75 {
    TDateTime DataInicial, DataFinal;
    // Codigo is the key of TRegistros75, so the description, unit and rates of the first record of
    // a code stand, whatever a later one says.
    QString Codigo, NCM, Descricao, Unidade;
    double AliquotaIpi = 0, AliquotaICMS = 0, Reducao = 0, BaseST = 0;
};

struct TRegistro76 {
    QString CPFCNPJ, Inscricao;
    // Modelo and Numero are integers here, where TRegistro50 has texts: a model with a letter
    // cannot be held.
    int Modelo = 0;
    QString Serie, SubSerie;
    int Numero = 0;
    QString Cfop;
    // FormatAs takes no enum, since std::is_integral_v is false for it. The row therefore needs a
    // SIN_RULE whose function returns a text or an integer.
    TTipoReceita TipoReceita = trPropria;
    TDateTime DataDocumento;
    QString Uf;
    double ValorTotal = 0, BasedeCalculo = 0, Icms = 0, Isentas = 0, Outras = 0;
    int Aliquota = 0;
    QString Situacao;
};

struct TRegistro77 {
    QString CPFCNPJ;
    int Modelo = 0;
    QString Serie, SubSerie;
    int Numero = 0;
    QString Cfop;
    TTipoReceita TipoReceita = trPropria;
    int NumeroItem = 0;
    QString Codigo;
    double Quantidade = 0, ValorServico = 0, ValorDesconto = 0, BaseDeCalculo = 0;
    int Aliquota = 0;
    QString CNPJMF;
    int NumeroTerminal = 0;
};

struct TRegistro85 {
    QString Declaracao;
    // The dates of this record start as the zero date, and no flag beside them tells an unset date
    // from a set one.
    TDateTime DataDeclaracao;
    QString NaturezaExportacao, RegistroExportacao;
    TDateTime DataRegistro;
    QString Conhecimento;
    TDateTime DataConhecimento;
    QString TipoConhecimento, Pais;
    TDateTime DataAverbacao;
    QString NumeroNotaFiscal;
    TDateTime DataNotaFiscal;
    QString Modelo, Serie;
};

struct TRegistro86 {
    QString RegistroExportacao;
    TDateTime DataRegistro;
    QString CPFCNPJ, Inscricao, UF, NumeroNotaFiscal;
    TDateTime DataDocumento;
    QString Modelo, Serie, Codigo;
    double Quantidade = 0, ValorUnitario = 0, ValorTotalProduto = 0;
    QString Relacionamento;
};

// Type-88 records.

enum TVersaoEan { eanIndefinido, ean8, ean12, ean13, ean14 };

struct TRegistro88EC {
    QString NomeContabilista, CPFContabilista, CRCContabilista, TelefoneContabilista, EmailContabilista;
    int AlteraContabilista = 0;
};

struct TRegistro88SF {
    QString NomeEmpresa, CNPJEmpresa, CPFTecnico, TelefoneEmpresa, EmailEmpresa;
    int AlteraEmpresa = 0;
};

struct TRegistro88Ean {
    // The ordinal is not the number of digits: ean8 is 1 and ean13 is 3. What is written has to be
    // chosen by the enumerator, never by casting it.
    TVersaoEan VersaoEan = eanIndefinido;
    // The key of TRegistros88Ean, compared as a number: 7 and 007 are one code here but two in
    // TRegistros74, whose key is text. A signed 64-bit value also fits FormatAs's int64_t{value},
    // which rejects narrowing.
    int64_t Codigo = 0;
    // CodigoBarras stays text, which keeps the leading zeros an integer would lose.
    QString Descricao, Unidade, CodigoBarras;
};

struct TRegistro88C {
    QString CPFCNPJ, Modelo, Serie, Numero, CFOP;
    int NumeroItem = 0;
    QString Codigo;
    double Quantidade = 0, BaseST = 0, ValorIcmsSTRepassar = 0, ValorIcmsSTComplementar = 0,
           BasedeCalculoRetencao = 0, ValorParcelaImpostoRetido = 0;
};

struct TRegistro88D {
    QString CPFCNPJ, Inscricao, UF, Modelo, Serie, Numero, EmissorDocumento;
    TDateTime DataDocumento, DataSaidaEntrada;
    QString CNPJLocalSaida, UFLocalSaida, IeLocalSaida, CNPJLocalEntrega, UFLocalEntrega, IeLocalEntrega;
};

struct TRegistro88E {
    QString CPFCNPJ, Inscricao, CodigoInformate, CodigoSefaz;
};

struct TRegistro88T {
    QString CPFCNPJ;
    TDateTime DataDocumento;
    QString UF, Modelo, Serie, Numero, EmissorDocumento, CifFob, CPFCNPJFrete, UFFrete, IeFrete;
    int Modal = 0;
    // Each plate goes with the state of the same digit, Placa2 with UFPlaca2.
    QString Placa1, UFPlaca1, Placa2, UFPlaca2, Placa3, UFPlaca3;
};

struct TRegistro88SP02 {
    TDateTime DataEstoque;
    QString CodProduto, Descricao, UnidadeMedida;
    double Quantidade = 0, ValorUnitario = 0, ValorTotal = 0;
    QString CodigoPosse, Cnpj, Ie, Uf;
};

struct TRegistro88SP03 {
    QString Cnpj, Ie;
    TDateTime DataRecebimento;
    QString Uf, Modelo, Serie, Numero, Cfop, Emitente;
    double ValorTotal = 0, BaseCalculo = 0, ValorIcms = 0, Isentas = 0, Outras = 0, Aliquota = 0;
    QString Situacao, BeneficioFiscal;
    double AliquotaInterna = 0;
    TDateTime DataEmissao;
    QString MicroEmpresa;
};

struct TRegistro88STES {
    QString CNPJ;
    TDateTime DataInventario;
    QString CodigoProduto;
    double Quantidade = 0, VlrICMSST = 0, VlrICMSOP = 0;
};

struct TRegistro88STITNF {
    QString CNPJ, Modelo, Serie, Numero, CFOP, CST;
    int NumeroItem = 0;
    TDateTime DataEntrada;
    QString CodigoProduto;
    double Quantidade = 0, VlrProduto = 0, ValorDesconto = 0, BaseICMSOP = 0, BaseICMSST = 0, AliquotaICMSST = 0,
           AliquotaICMSOP = 0, VlrIPI = 0;
    // An NF-e access key has 44 digits, far beyond the 19 of a 64-bit integer, so it must stay
    // text.
    QString ChaveNFE;
};

// The lists of the repeating types (60A, 60D and 60I above).

class TRegistros50 : public TSintegraList<TRegistro50> {};
// A plain list does not look for duplicates: two records of the same document both stay and both
// become lines.
class TRegistros51 : public TSintegraList<TRegistro51> {};
class TRegistros53 : public TSintegraList<TRegistro53> {};
class TRegistros54 : public TSintegraList<TRegistro54> {};
class TRegistros55 : public TSintegraList<TRegistro55> {};
class TRegistros56 : public TSintegraList<TRegistro56> {};
class TRegistros60M : public TSintegraList<TRegistro60M> {};
class TRegistros60R : public TSintegraList<TRegistro60R> {};
class TRegistros61 : public TSintegraList<TRegistro61> {};
class TRegistros61R : public TSintegraList<TRegistro61R> {};
class TRegistros70 : public TSintegraList<TRegistro70> {};
class TRegistros71 : public TSintegraList<TRegistro71> {};
// The first record of a Codigo wins (exact, case-sensitive).
class TRegistros74 : public TSintegraUniqueList<TRegistro74, &TRegistro74::Codigo> {};
// The key is a pointer to member given as a template argument, so the type of Codigo decides how
// codes are compared, and renaming it means changing this line.
class TRegistros75 : public TSintegraUniqueList<TRegistro75, &TRegistro75::Codigo> {};
class TRegistros76 : public TSintegraList<TRegistro76> {};
class TRegistros77 : public TSintegraList<TRegistro77> {};
class TRegistros85 : public TSintegraList<TRegistro85> {};
class TRegistros86 : public TSintegraList<TRegistro86> {};
// The first record of a 64-bit Codigo wins.
class TRegistros88Ean : public TSintegraUniqueList<TRegistro88Ean, &TRegistro88Ean::Codigo> {};
class TRegistros88C : public TSintegraList<TRegistro88C> {};
class TRegistros88D : public TSintegraList<TRegistro88D> {};
class TRegistros88E : public TSintegraList<TRegistro88E> {};
class TRegistros88T : public TSintegraList<TRegistro88T> {};
// Not a unique list, though its records resemble those of 74: the same CodProduto may stand in it
// twice.
class TRegistros88SP02 : public TSintegraList<TRegistro88SP02> {};
class TRegistros88SP03 : public TSintegraList<TRegistro88SP03> {};
class TRegistros88STES : public TSintegraList<TRegistro88STES> {};
class TRegistros88STITNF : public TSintegraList<TRegistro88STITNF> {};

} // namespace Sintegra
