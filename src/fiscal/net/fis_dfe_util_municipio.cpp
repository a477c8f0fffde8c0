#include "fiscal/net/fis_dfe_util_municipio.h"

#include "fiscal/net/fis_ibge.h"
#include "fiscal/util/fis_util_file.h"

#include <QFileInfo>

#include <memory>

namespace FisDFeUtil {

TFisIBGE &GetFisIBGE(const QString &PathArquivoMunicipios)
{
    static std::unique_ptr<TFisIBGE> fisIBGE;
    if (!fisIBGE)
        fisIBGE = std::make_unique<TFisIBGE>();

    QString nome = QFileInfo(fisIBGE->CacheArquivo()).fileName();
    if (nome.isEmpty())
        nome = QStringLiteral("FisIBGE.txt");
    const QString pasta = PathArquivoMunicipios.isEmpty() ? FisUtil::ApplicationPath() : PathArquivoMunicipios;
    fisIBGE->SetCacheArquivo(FisUtil::PathWithDelim(pasta) + nome);
    return *fisIBGE;
}

QString ObterNomeMunicipio(const QString &xUF, int cMun, const QString &PathArquivoMunicipios)
{
    Q_UNUSED(xUF);
    TFisIBGE &ibge = GetFisIBGE(PathArquivoMunicipios);
    if (ibge.BuscarPorCodigo(cMun) > 0)
        return ibge.Cidades()[0].Municipio;
    return QString();
}

int ObterCodigoMunicipio(const QString &xMun, const QString &xUF, const QString &PathArquivoMunicipios)
{
    TFisIBGE &ibge = GetFisIBGE(PathArquivoMunicipios);
    ibge.BuscarPorNome(xMun, xUF, false);
    // The search also gives the name at which it starts when that one does
    // not begin with the text; only a name that does counts here.
    const QString texto = ibge.IndiceNome(xMun);
    for (const TFisIBGECidade &cidade : ibge.Cidades())
        if (cidade.MunicipioIdx.startsWith(texto))
            return cidade.CodMunicipio;
    return 0;
}

} // namespace FisDFeUtil
