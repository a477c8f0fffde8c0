// The sale left pending at the counter (stored, or sent and not
// authorised) as the "NFCE Anterior Pendente!" box names it, and what can be
// done with it from there: sent again (Yes) or discarded with its number
// voided (No); Cancel leaves it. A sale printed in contingency can only be
// sent again: its key is on the customer's receipt.
//
//   TVendaPendente v{12, "PENDENTE", 42, "1", "05/03/2026", "10,00", chave, "Rejeição: ..."};
//   MessageBox(TextoVendaPendente(v), ApplicationTitle(), mtWarning, {mbYes, mbNo, mbCancel});
#pragma once

#include <QString>

struct TVendaPendente {
    int codigo = 0;
    QString status;    // NFCE_CAPA's STATUS_NF: "GERADA" (stored) or "PENDENTE" (sent)
    int numero = 0;    // its NFC-e number, 0 when none was given yet
    QString serie;
    QString data;      // dd/MM/yyyy
    QString total;     // as the counter shows amounts
    QString chave;     // empty until built
    QString retorno;   // the last send's answer logged, empty when never sent
};

// Its key says it was printed in contingency (tpEmis 9): it cannot be
// discarded, only sent again.
bool ImpressaEmContingencia(const QString &chave);

// The box: which sale, where it stands, and what each button does.
QString TextoVendaPendente(const TVendaPendente &v);

