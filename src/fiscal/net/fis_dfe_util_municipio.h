// The municipality lookup shared by the document routines: one TFisIBGE for
// the process, created on first use, and the name and code queries of the
// NF-e writer's municipality normalisation.
//
//   QString nome = FisDFeUtil::ObterNomeMunicipio(QStringLiteral("SP"), 3550308, QString());
//   int cod = FisDFeUtil::ObterCodigoMunicipio(QStringLiteral("Sao Paulo"), QStringLiteral("SP"), dir);
#pragma once

#include <QString>

class TFisIBGE;

namespace FisDFeUtil {

// The shared lookup; its cache file is put in `PathArquivoMunicipios` (the
// program folder when empty), keeping the file name ("FisIBGE.txt").
TFisIBGE &GetFisIBGE(const QString &PathArquivoMunicipios);

// The name of the municipality of that code, or an empty text. `xUF` is not used.
QString ObterNomeMunicipio(const QString &xUF, int cMun, const QString &PathArquivoMunicipios);
// The code of the first municipality of the state whose name begins with
// `xMun`, or 0.
int ObterCodigoMunicipio(const QString &xMun, const QString &xUF, const QString &PathArquivoMunicipios);

} // namespace FisDFeUtil
