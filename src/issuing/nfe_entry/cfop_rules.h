// The CFOP rules of the NF-e entry window: the first digit a note's (or an
// item's) CFOP must have for the customer's state, the pick list of codes
// that fit, and the check run when a CFOP field is left.
//
//   fDigitoCFOPEsperado("EX", "SP");                       // u'7'
//   fListaCodigosCFOP({"5102", "6102", "610"}, u'6');     // {"6102"}
//   fChecaCFOP("5102", u'6', cadastrada).mensagem;        // "CFOP para Fora deve começar com 6"
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

// "7" for a customer state "EX", "6" for another state than the issuer's,
// "5" for the issuer's own; both compared in upper case.
QChar fDigitoCFOPEsperado(const QString &ufCliente, const QString &ufEmpresa);

// The codes of exactly four characters beginning with `esperado`, in the
// order given (COD_FIS ordered by CODNO); codes are trimmed first.
QStringList fListaCodigosCFOP(const QStringList &codigos, QChar esperado);

// What leaving a CFOP field does.
enum class TAcaoCFOP {
    MostraLista,     // empty: the pick list of the expected digit opens
    Invalido,        // shorter than four characters
    NaoCadastrada,   // not in COD_FIS: both CFOP fields are cleared
    Recusada,        // registered, but its first digit does not fit the state
    Aceita,          // registered and fitting: the nature is copied
};

struct TChecagemCFOP {
    TAcaoCFOP acao;
    QString mensagem;   // the refusal shown; empty for MostraLista and Aceita
};

// `cadastrada` answers whether COD_FIS holds a CODNO; it is asked only for
// a text of four characters or more. The text is trimmed first.
TChecagemCFOP fChecaCFOP(const QString &texto, QChar esperado,
                         const std::function<bool(const QString &)> &cadastrada);
