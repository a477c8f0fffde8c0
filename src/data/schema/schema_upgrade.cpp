#include "data/schema/schema_upgrade.h"

#include "data/schema/column_type.h"
#include "data/schema/schema_steps.h"
#include "fiscal/core/convert_error.h"
#include "platform/db/db_error.h"
#include "platform/db/z_query.h"
#include "platform/ui/message_boxes.h"

#include <QRegularExpression>

#include <set>

QString MensagemErroPasso(int passo, const QString &texto)
{
    return QStringLiteral("Erro ao Executar SQL.: %1\r%2").arg(passo, 8, 10, QLatin1Char('0')).arg(texto);
}

QString MensagemImpedimentosPasso(int passo, const QStringList &impedimentos, const QString &texto)
{
    return QStringLiteral("Atualização %1 não executada: registros repetidos\r%2\r%3")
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

// A step that adds a constraint the table already has is done.
bool RestricaoJaPresente(TZQuery &qry, const QString &texto)
{
    static const QRegularExpression adiciona(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+CONSTRAINT\\s+(\\w+)\\s"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = adiciona.match(texto);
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

} // namespace

void pAtualizaFB(TZQuery &qryAtuBD, TMarcaAtualizacao &frmParametros)
{
    using uBancoFB::ComSql;
    uBancoFB::pCarregaSql();
    int n = StrToInt(frmParametros.edSeqAtuFB()) + 1;
    std::set<int> falhos;
    for (QString texto; n <= uBancoFB::kMaxPasso && !(texto = ComSql.Texto(n)).isEmpty(); ++n) {
        frmParametros.SetEdSeqAtuFB(QString::number(n));
        bool enviar = true;
        for (int anterior : ComSql.Requer(n))
            enviar = enviar && !falhos.count(anterior);
        bool ok = false;
        QStringList impedimentos;
        if (enviar) {
            try {
                impedimentos = Impedimentos(qryAtuBD, ComSql.Impedimentos(n));
            } catch (const EZSQLException &) {
                // A check that cannot run stops nothing: the step itself is
                // sent, and its own failure is reported below.
            }
        }
        if (!impedimentos.isEmpty()) {
            falhos.insert(n);
            ShowMessage(MensagemImpedimentosPasso(n, impedimentos, texto));
            continue;
        }
        if (enviar) {
            try {
                qryAtuBD.Close();
                qryAtuBD.SQL.Clear();
                qryAtuBD.SQL.Add(texto);
                qryAtuBD.ExecSQL();
                ok = true;
            } catch (const EZSQLException &) {
                ok = ColunaJaPresente(qryAtuBD, texto) || RestricaoJaPresente(qryAtuBD, texto);
            }
        }
        if (!ok) {
            falhos.insert(n);
            ShowMessage(MensagemErroPasso(n, texto));
        }
    }
    frmParametros.btnSalvarConfigClick();
}
