/*
 * Gives receipt components their PDF folder, number formats and printer check. The constructor
 * creates the two sub-components with the report as their owner. The quantity and unit-price
 * methods read CasasDecimais at the moment of the call, so a changed setting applies from the next
 * number formatted.
 */
#include "receipt/base/fis_dfe_report.h"

#include "fiscal/util/fis_util_file.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/core/number_format.h"
#include "platform/report/output/printer_output.h"

#include <algorithm>
#include <cmath>

const QString TFisDFeReport::kSistemaPadrao = QStringLiteral("vnFiscor - Sistema Fiscal");

TCasasDecimais::TCasasDecimais(TComponent *AOwner) : TComponent(AOwner)
{
    SetName(QStringLiteral("CasasDecimais"));
    SetSubComponent(true);
}

void TCasasDecimais::SetqCom(int AValue)
{
    FqCom = std::clamp(AValue, 0, 4);
}

void TCasasDecimais::SetvUnCom(int AValue)
{
    FvUnCom = std::clamp(AValue, 0, 10);
}

TExpandeLogoMarcaConfig::TExpandeLogoMarcaConfig(TComponent *AOwner) : TComponent(AOwner)
{
    SetName(QStringLiteral("ExpandeLogoMarcaConfig"));
    SetSubComponent(true);
}

TFisDFeReport::TFisDFeReport(TComponent *AOwner)
    : TFisComponent(AOwner), FCasasDecimais(new TCasasDecimais(this)),
      FExpandeLogoMarcaConfig(new TExpandeLogoMarcaConfig(this))
{
}

QString TFisDFeReport::PathPDF()
{
    // A stored folder comes back trimmed, with no delimiter added unless UsaSeparadorPathPDF is
    // on. The default does end in one: a PastaPrograma of /opt/app gives /opt/app/pdf/.
    QString path = FPathPDF.trimmed();
    if (path.isEmpty())
        path = FisUtil::PathWithDelim(
            (PastaPrograma.isEmpty() ? FisUtil::ApplicationPath() : FisUtil::PathWithDelim(PastaPrograma)) +
            QStringLiteral("pdf"));
    if (UsaSeparadorPathPDF)
        path = FisUtil::PathWithDelim(GetSeparadorPathPDF(path));
    return path;
}

QString TFisDFeReport::GetSeparadorPathPDF(const QString &aInitialPath)
{
    return aInitialPath;
}

QString TFisDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais)
{
    const double fracao = dValor - std::trunc(dValor);
    // When decimals are not forced, 3 has no fraction and leaves here as "3", while 3.5 leaves 0.5
    // and goes on to the mask or the qCom decimals.
    if (!(fracao > 0) && !dForcarDecimais)
        return FloatToStr(dValor);
    if (CasasDecimais().Formato == tdetMascara)
        return FisUtil::FormatFloatBr(dValor, CasasDecimais().MaskqCom);
    return FisUtil::FormatFloatBr(dValor, FisUtil::FloatMask(CasasDecimais().qCom()));
}

QString TFisDFeReport::FormatarValorUnitario(double dValor)
{
    if (CasasDecimais().Formato == tdetMascara)
        return FisUtil::FormatFloatBr(dValor, CasasDecimais().MaskvUnCom);
    return FisUtil::FormatFloatBr(dValor, FisUtil::FloatMask(CasasDecimais().vUnCom()));
}

bool TFisDFeReport::ImpressoraDisponivel() const { return Report::ImpressoraDisponivel(Impressora); }
