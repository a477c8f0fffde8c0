// A range of numbers voided at the authority, and what its answer means:
// 102 voided now, 563 voided before (the same range already registered:
// the numbers are voided all the same, with no protocol of this request);
// any other answer, or none, leaves them not voided.
//
//   const TRespostaInutilizacao r = InutilizaFaixa(ws, {cnpj, motivo, 2026, 65, 1, 42, 42});
//   r.inutilizada;   // 102 or 563
//   r.registro;      // "563 - Rejeicao: Ja existe pedido ..." as the log keeps it
#pragma once

#include <QString>

class TWebServices;

struct TFaixaInutilizacao {
    QString cnpj, justificativa;
    int ano, modelo, serie, inicial, final_;
};

struct TRespostaInutilizacao {
    bool inutilizada = false;
    bool jaInutilizada = false;   // 563
    int cStat = 0;                // 0: no answer
    QString protocolo;
    QString registro;             // code and reason (and protocol), or the failure
};

// True for the answers that leave the range voided (102, 563).
bool fFaixaInutilizada(int cStat);

// Sends the voiding; never raises: a failure is an answer not voided.
TRespostaInutilizacao InutilizaFaixa(TWebServices &ws, const TFaixaInutilizacao &faixa);
