/*
 * Decides when the Simples Nacional notice is due, from the regime and a date; it falls silent by
 * itself once InicioIbsCbsDoRegime returns a date for that regime.
 */
#include "issuing/builder/ibscbs_simples_notice.h"

#include "issuing/builder/ibscbs_item.h"

namespace {

// A regime whose IBS/CBS rules the texts at hand do not give.
bool SemRegras(int crt) { return (crt == 1 || crt == 2 || crt == 4) && InicioIbsCbsDoRegime(crt).isNull(); }

} // namespace

QString TextoAvisoIbsCbsSimples()
{
    return QStringLiteral("A partir de 04/01/2027 as notas das empresas do Simples Nacional só serão autorizadas "
                          "com o grupo IBS/CBS, cujas regras para este regime serão publicadas em nota técnica "
                          "futura e ainda não estão neste programa.");
}

QString AvisoIbsCbsNaPartida(int crt, QDate hoje)
{
    return SemRegras(crt) && hoje >= QDate(2026, 12, 15) ? TextoAvisoIbsCbsSimples() : QString();
}

QString AvisoIbsCbsAntesDoEnvio(int crt, QDate emissao)
{
    // The note's own date counts, not today's: one issued on 03/01/2027 gets no notice even if
    // sent later.
    return SemRegras(crt) && emissao >= QDate(2027, 1, 4) ? TextoAvisoIbsCbsSimples() : QString();
}
