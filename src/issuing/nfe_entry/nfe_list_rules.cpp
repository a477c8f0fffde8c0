/*
 * Decides things for the NF-e list without touching a window or a database. The query function
 * returns the SQL and its parameters for the caller to run, and the sending function receives the
 * question as a callback. Typed values reach the SQL only as bound parameters, each added together
 * with its condition.
 */
#include "issuing/nfe_entry/nfe_list_rules.h"

#include <QStringList>

TConsultaNFe fMontaConsultaNFe(const TFiltrosNFe &filtros)
{
    TConsultaNFe c;
    QStringList condicoes;
    if (!filtros.numero.trimmed().isEmpty()) {
        condicoes << QStringLiteral("NR_NF = :NR");
        c.parametros.emplace_back(QStringLiteral("NR"), filtros.numero);
    }
    if (!filtros.cnpj.trimmed().isEmpty()) {
        // Lower case as upper: a CNPJ may hold letters.
        QString digitos = filtros.cnpj.toUpper();
        digitos.remove(u'.').remove(u'/').remove(u'-');
        condicoes << QStringLiteral("CGC1 = :CGC");
        c.parametros.emplace_back(QStringLiteral("CGC"), digitos);
    }
    if (!filtros.nome.trimmed().isEmpty()) {
        condicoes << QStringLiteral("FIRMA like :NOME");
        // The wildcards go into the bound value, so a name like O'BRIEN needs no escaping.
        c.parametros.emplace_back(QStringLiteral("NOME"), u'%' + filtros.nome + u'%');
    }
    if (filtros.emissao.isValid()) {
        condicoes << QStringLiteral("DTEMI = :DT");
        c.parametros.emplace_back(QStringLiteral("DT"), filtros.emissao);
    }
    c.sql = QStringLiteral("select NR_NF, DTEMI, COD, CODIGO, FIRMA, CGC1, VR_CONT, TPRODU, HORAS, PROTO, CHAVE_NF from ARQ_SAI");
    if (!condicoes.isEmpty())
        c.sql += QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and "));
    c.sql += QStringLiteral(" order by NR_NF desc");
    return c;
}

bool fServicoEmOperacao(const QString &motivo)
{
    const QString m = motivo.trimmed();
    // The whole text must match, so a trailing full stop makes it a different reason.
    return m.compare(QStringLiteral("Serviço em Operação"), Qt::CaseInsensitive) == 0 ||
           m.compare(QStringLiteral("Servico em Operacao"), Qt::CaseInsensitive) == 0;
}

TEnvioNFe fEnvioNFe(const std::optional<QString> &motivo, const std::function<bool()> &pergunta)
{
    // A running service returns here, and the user is never asked.
    if (motivo && fServicoEmOperacao(*motivo))
        return {.enviar = true, .contingencia = false};
    const bool sim = pergunta();
    // Answering No still sends if the service gave a reason, but sends nothing if it was
    // unreachable.
    return {.enviar = sim || motivo.has_value(), .contingencia = sim};
}
