#include "data/schema/schema_upgrade.h"

#include "data/schema/schema_steps.h"
#include "fiscal/core/convert_error.h"
#include "platform/db/db_error.h"
#include "platform/db/z_query.h"
#include "platform/ui/message_boxes.h"

#include <set>

QString MensagemErroPasso(int passo, const QString &texto)
{
    return QStringLiteral("Erro ao Executar SQL.: %1\r%2").arg(passo, 8, 10, QLatin1Char('0')).arg(texto);
}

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
        if (enviar) {
            try {
                qryAtuBD.Close();
                qryAtuBD.SQL.Clear();
                qryAtuBD.SQL.Add(texto);
                qryAtuBD.ExecSQL();
                ok = true;
            } catch (const EZSQLException &) {
                // Reported below; the run goes on.
            }
        }
        if (!ok) {
            falhos.insert(n);
            ShowMessage(MensagemErroPasso(n, texto));
        }
    }
    frmParametros.btnSalvarConfigClick();
}
