/*
 * Builds the text of the box in three steps: which sale it is, where it stands, and what the
 * buttons do. The contingency test is made once and steers both the state and the choices, so the
 * two always agree.
 */
#include "app/counter/pending_sale.h"

namespace {

// The fields before it take 2 + 4 + 14 + 2 + 3 + 9 = 34 digits, so counted from 0 it sits at index
// 34.
constexpr int kPosicaoTpEmis = 34;   // cUF AAMM CNPJ mod serie nNF, then tpEmis

// Padded with zeros to six digits: 42 gives "000042", and a longer number stays whole.
QString Numero(int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }

} // namespace

bool ImpressaEmContingencia(const QString &chave)
{
    // The length is tested first, so an empty or short key is never indexed past its end.
    return chave.size() == 44 && chave[kPosicaoTpEmis] == u'9';
}

QString TextoVendaPendente(const TVendaPendente &v)
{
    QString t = QStringLiteral("NFCE Anterior Pendente!\rVENDA %1 DE %2, TOTAL %3\r").arg(v.codigo).arg(v.data, v.total);
    const bool contingencia = ImpressaEmContingencia(v.chave);
    if (v.numero <= 0)
        t += QStringLiteral("AINDA SEM NÚMERO DE NFC-e");
    else
        t += QStringLiteral("NFC-e %1, SÉRIE %2, %3")
                 .arg(Numero(v.numero), v.serie.trimmed(),
                      contingencia           ? QStringLiteral("IMPRESSA EM CONTINGÊNCIA E RECUSADA PELA SEFAZ")
                      : v.retorno.isEmpty() ? QStringLiteral("AINDA NÃO ENVIADA")
                                             : QStringLiteral("NÃO AUTORIZADA"));
    if (!v.retorno.isEmpty())
        t += QStringLiteral("\rÚLTIMA RESPOSTA: ") + v.retorno;
    if (contingencia)
        return t + QStringLiteral("\r\rSIM: ENVIAR NOVAMENTE, COM A MESMA CHAVE (CORRIJA ANTES O QUE A SEFAZ "
                                  "RECUSOU)\rCANCELAR: DECIDIR DEPOIS");
    return t + QStringLiteral("\r\rSIM: ENVIAR NOVAMENTE\rNÃO: DESCARTAR A VENDA") +
           (v.numero > 0 ? QStringLiteral(" E INUTILIZAR O NÚMERO ") + Numero(v.numero) : QString()) +
           QStringLiteral("\rCANCELAR: DECIDIR DEPOIS");
}

