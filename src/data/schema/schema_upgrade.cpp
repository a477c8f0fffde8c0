#include "data/schema/schema_upgrade.h"

#include "data/schema/column_type.h"
#include "data/schema/schema_steps.h"
#include "fiscal/core/convert_error.h"
#include "platform/db/db_error.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "platform/ui/message_boxes.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <set>

QString MensagemErroPasso(int passo, const QString &texto)
{
    return QStringLiteral("Erro ao Executar SQL.: %1\r%2").arg(passo, 8, 10, QLatin1Char('0')).arg(texto);
}

QString MensagemImpedimentosPasso(int passo, const QStringList &impedimentos, const QString &texto)
{
    return QStringLiteral("Atualização %1 não executada: registros repetidos\r%2\r"
                          "Renumere ou exclua os registros repetidos acima, deixando um de cada; a atualização "
                          "será executada no próximo início do programa ou em \"ATUALIZAR FB\".\r%3")
        .arg(passo, 8, 10, QLatin1Char('0'))
        .arg(impedimentos.join(QStringLiteral("\r")), texto);
}

namespace {

// What the step's query lists as standing in its way (empty: nothing, or
// no query).
QStringList Impedimentos(TZQuery &qry, const QString &consulta)
{
    QStringList linhas;
    if (consulta.isEmpty())
        return linhas;
    qry.Close();
    qry.SQL.Clear();
    qry.SQL.Add(consulta);
    qry.Open();
    for (qry.First(); !qry.Eof(); qry.Next())
        linhas << qry.FieldByName(qry.FieldNames().value(0)).AsString().trimmed();
    qry.Close();
    return linhas;
}

// A step that adds a column the table already has, with that type, is done.
bool ColunaJaPresente(TZQuery &qry, const QString &texto)
{
    const auto coluna = ColunaAdicionada(texto);
    try {
        return coluna && TipoDaColuna(qry, coluna->tabela, coluna->coluna) == coluna->tipo;
    } catch (const EZSQLException &) {
        return false;
    }
}

// The table and constraint names of a step that adds a constraint.
QRegularExpressionMatch RestricaoAdicionada(const QString &texto)
{
    static const QRegularExpression adiciona(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+CONSTRAINT\\s+(\\w+)\\s"),
                                             QRegularExpression::CaseInsensitiveOption);
    return adiciona.match(texto);
}

// A step that adds a constraint the table already has is done.
bool RestricaoJaPresente(TZQuery &qry, const QString &texto)
{
    const QRegularExpressionMatch m = RestricaoAdicionada(texto);
    if (!m.hasMatch())
        return false;
    try {
        qry.Close();
        qry.SQL.Clear();
        qry.SQL.Add(QStringLiteral("select count(*) as N from RDB$RELATION_CONSTRAINTS "
                                   "where RDB$RELATION_NAME = :T and RDB$CONSTRAINT_NAME = :C"));
        qry.ParamByName(QStringLiteral("T")).SetAsString(m.captured(1).toUpper());
        qry.ParamByName(QStringLiteral("C")).SetAsString(m.captured(2).toUpper());
        qry.Open();
        return qry.FieldByName(QStringLiteral("N")).AsInteger() > 0;
    } catch (const EZSQLException &) {
        return false;
    }
}

// What a step that adds a constraint or a column names and the database
// lacks after it ("a restrição UNQ_X da tabela T"); empty when it is there
// or the step adds neither.
QString Ausente(TZQuery &qry, const QString &texto)
{
    if (const QRegularExpressionMatch m = RestricaoAdicionada(texto); m.hasMatch())
        return RestricaoJaPresente(qry, texto) ? QString()
                                               : QStringLiteral("a restrição %1 da tabela %2")
                                                     .arg(m.captured(2).toUpper(), m.captured(1).toUpper());
    if (const auto coluna = ColunaAdicionada(texto)) {
        QString tipo;
        try {
            tipo = TipoDaColuna(qry, coluna->tabela, coluna->coluna);
        } catch (const EZSQLException &) {
            return QString();   // the catalogue cannot be read: the step's own result stands
        }
        return tipo.isEmpty() ? QStringLiteral("a coluna %1 da tabela %2").arg(coluna->coluna, coluna->tabela)
                              : QString();
    }
    return QString();
}

// One run of the steps: each step sent (or held back) and reported.
class TExecucao {
public:
    explicit TExecucao(TZQuery &qry) : qry_(qry) {}

    // Runs step n; false when it failed or was held back.
    bool Executar(int n, const QString &texto)
    {
        using uBancoFB::ComSql;
        bool enviar = true;
        for (int anterior : ComSql.Requer(n))
            enviar = enviar && !falhos_.count(anterior);
        QStringList impedimentos;
        bool ok = false;
        QString erro;
        if (enviar) {
            try {
                // The check of a step and the step itself in one transaction:
                // rows stored by another computer in between are counted at
                // the commit, whose failure fails the step.
                std::optional<TZTransaction> transacao;
                if (!ComSql.Impedimentos(n).isEmpty() && qry_.Connection && !qry_.Connection->InTransaction())
                    transacao.emplace(*qry_.Connection);
                try {
                    impedimentos = Impedimentos(qry_, ComSql.Impedimentos(n));
                } catch (const EZSQLException &) {
                    // A check that cannot run stops nothing: the step itself is
                    // sent, and its own failure is reported below.
                }
                if (impedimentos.isEmpty()) {
                    qry_.Close();
                    qry_.SQL.Clear();
                    qry_.SQL.Add(texto);
                    qry_.ExecSQL();
                    if (transacao)
                        transacao->Commit();
                    ok = true;
                }
            } catch (const EZSQLException &e) {
                erro = e.Message();
                ok = ColunaJaPresente(qry_, texto) || RestricaoJaPresente(qry_, texto);
            }
        }
        if (!impedimentos.isEmpty()) {
            falhos_.insert(n);
            ShowMessage(MensagemImpedimentosPasso(n, impedimentos, texto));
            return false;
        }
        // What the step made is there: a driver that reports a success the
        // database never made (a constraint over repeated rows) fails the step.
        QString ausente;
        if (ok && erro.isEmpty())
            ausente = Ausente(qry_, texto);
        if (!ausente.isEmpty()) {
            falhos_.insert(n);
            ShowMessage(MensagemErroPasso(n, texto) +
                        QStringLiteral("\rO banco de dados aceitou o comando, mas %1 não existe depois dele").arg(ausente));
            return false;
        }
        if (!ok) {
            falhos_.insert(n);
            ShowMessage(MensagemErroPasso(n, texto));
        }
        return ok;
    }

    // A step at or before the mark that rows held back (it has a check, its
    // table is there and its constraint is not): not done, so it runs again.
    bool Retido(int n, const QString &texto)
    {
        const QRegularExpressionMatch m = RestricaoAdicionada(texto);
        if (uBancoFB::ComSql.Impedimentos(n).isEmpty() || !m.hasMatch() || RestricaoJaPresente(qry_, texto))
            return false;
        try {
            qry_.Close();
            qry_.SQL.Clear();
            qry_.SQL.Add(QStringLiteral("select count(*) as N from RDB$RELATIONS where RDB$RELATION_NAME = :T"));
            qry_.ParamByName(QStringLiteral("T")).SetAsString(m.captured(1).toUpper());
            qry_.Open();
            return qry_.FieldByName(QStringLiteral("N")).AsInteger() > 0;
        } catch (const EZSQLException &) {
            return false;
        }
    }

private:
    TZQuery &qry_;
    std::set<int> falhos_;
};

} // namespace

void pAtualizaFB(TZQuery &qryAtuBD, TMarcaAtualizacao &frmParametros)
{
    using uBancoFB::ComSql;
    uBancoFB::pCarregaSql();
    const int marca = StrToInt(frmParametros.edSeqAtuFB());
    TExecucao execucao(qryAtuBD);
    // Steps held back by rows in their way are not done: each run tries
    // them again, the mark staying where it is.
    for (int n = 1; n <= std::min(marca, uBancoFB::kUltimoPasso); ++n)
        if (const QString texto = ComSql.Texto(n); !texto.isEmpty() && execucao.Retido(n, texto))
            execucao.Executar(n, texto);
    int n = marca + 1;
    for (QString texto; n <= uBancoFB::kMaxPasso && !(texto = ComSql.Texto(n)).isEmpty(); ++n) {
        frmParametros.SetEdSeqAtuFB(QString::number(n));
        execucao.Executar(n, texto);
    }
    frmParametros.btnSalvarConfigClick();
}
