// The header rules of the NF-e entry window that need no widget: codes
// written with leading zeros, the blocked customer, the exit date, the card
// brand (DBA) and presence-indicator lists, and the carrier search.
//
//   fComZeros("7", 5);                        // "00007"
//   fDataSaidaAceita("31/02/2026");           // false: "Erro na Data Informada"
//   fEscolhaDBA("06 - ELO");                  // "06"
//   fEscolhaInd(6).mensagem;                  // "Opção Invalida"
//   fBuscaTransportadora("ab").codigo;        // none: searched by name and CNPJ only
//   fBuscaTransportadora("123.456.789-09").documento;   // "12345678909": a CPF
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

inline const QString kClienteBloqueado = QStringLiteral("CLIENTE BLOQUEADO");
inline const QString kErroDataInformada = QStringLiteral("Erro na Data Informada");
inline const QString kTransportadoraPropria = QStringLiteral("O PROPRIO");
inline const QString kPlacaInvalida =
    QStringLiteral("PLACA / UF TRANSP. INVALIDA\rINFORME A PLACA COMO ABC-1234/SP OU ABC-1D23/SP");

// A text that reads as a whole number, written with `largura` digits and
// leading zeros ("00000", "00", "0"); none when it does not read as one.
std::optional<QString> fZerosAEsquerda(const QString &texto, int largura);
// The same, a text that is not a number staying as typed.
QString fComZeros(const QString &texto, int largura);

// ARQCLIC.TIPO "B" marks a blocked customer.
bool fClienteBloqueado(const QString &tipo);

// The exit date is left empty (the blank mask "  /  /    ") or reads as a
// day/month/year date.
bool fDataSaidaAceita(const QString &texto);

// The lines of the card-brand list `cbListaDBA` and of the presence-indicator
// list `cbListaInd`, whose seventh line is a note, not a choice.
QStringList fLinhasListaDBA();
QStringList fLinhasListaInd();

// The DBA field's text for a line of the brand list: its first two characters.
QString fEscolhaDBA(const QString &linha);

struct TEscolhaInd {
    bool aceita;
    QString valor;      // the indicator field's text when accepted
    QString mensagem;   // "Opção Invalida" when refused
};
// Line `indice` (from 0) of the indicator list: the seventh is refused; any
// other gives its first two characters, trimmed (the field takes digits).
TEscolhaInd fEscolhaInd(int indice);

// The carrier search of a non-empty text. A CPF (11 digits) or a CNPJ (14
// characters, letters allowed before its two check digits), punctuated or
// not, is `documento`: the rows whose CGC, without its punctuation, is it.
// Any other text: the ARQCLIT rows whose COMERC or CGC contain `contem`, and
// the row whose CODIGO is `codigo` when the text reads as a number of at
// most five digits (the width of a code).
struct TBuscaTransportadora {
    QString contem;
    std::optional<QString> codigo;
    std::optional<QString> documento;
};
TBuscaTransportadora fBuscaTransportadora(const QString &texto);
