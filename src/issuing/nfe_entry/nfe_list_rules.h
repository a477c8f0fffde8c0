// The rules of the NF-e list that need no window: the list's statement from
// its filters, whether the status service's reason means the authority is
// running, and how "ENVIAR NFe" sends after the status service answered.
//
//   fMontaConsultaNFe({.cnpj = "11.222.333/0001-81"}).parametros;   // {"CGC", "11222333000181"}
//   fServicoEmOperacao(" servico em operacao ");                // true
//   fEnvioNFe(std::nullopt, [] { return false; }).enviar;      // false: unreachable and No
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The filters as typed; a blank one (an invalid date) does not apply.
struct TFiltrosNFe {
    QString numero = {};
    QString cnpj = {};
    QString nome = {};
    QDate emissao = {};
};

struct TConsultaNFe {
    QString sql;
    std::vector<std::pair<QString, QVariant>> parametros;   // name, value (text or date)
};
// ARQ_SAI's rows that match every filter that applies, highest NR_NF first:
// the number compared as text, the CNPJ or CPF by its digits (".", "/" and
// "-" removed), the name as a pattern with "%" around it, the emission date.
TConsultaNFe fMontaConsultaNFe(const TFiltrosNFe &filtros);

// "Serviço em Operação" or "Servico em Operacao", letter case aside, blanks
// around it trimmed.
bool fServicoEmOperacao(const QString &motivo);

inline const QString kPerguntaContingenciaNFe = QStringLiteral("Deseja Enviar NFe em Contigencia?");

struct TEnvioNFe {
    bool enviar;
    bool contingencia;
};
// The send after the status service: `motivo` is its reason, none when it
// could not be reached. Running: a normal send. Another reason: the question,
// Yes in contingency, No normally. Unreachable: the question, Yes in
// contingency, No sends nothing. `pergunta` asks it (true for Yes).
TEnvioNFe fEnvioNFe(const std::optional<QString> &motivo, const std::function<bool()> &pergunta);
