/*
 * Holds the NF-e settings whose setters derive or convert a value. The CSC and its key change
 * together: the setter writes both and the getter needs both.
 */
#include "nfe/engine/geral_conf_nfe.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/str_crypt.h"
#include "nfe/model/nfe_writer.h"

#include <QRandomGenerator>

TGeralConfNFe::TGeralConfNFe(TConfiguracoes &AConfiguracoes)
    : TGeralConf(AConfiguracoes), ForcarGerarTagRejeicao938(pcnConversao::fgtNunca)
{
}

void TGeralConfNFe::SetModeloDF(pcnConversao::TpcnModeloDF value)
{
    FModeloDF = value;
    FModeloDFCodigo = value == pcnConversao::moNFCe ? 65 : 55;
}

void TGeralConfNFe::SetIdCSC(const QString &value)
{
    if (value == FIdCSC)
        return;
    FIdCSC = FisUtil::IntToStrZero(StrToIntDef(value, 0), 6);
}

QString TGeralConfNFe::CSC() const
{
    // The same StrCrypt call scrambles and unscrambles, given the same key.
    return QString::fromUtf8(FisUtil::StrCrypt(FCSC, FK));
}

void TGeralConfNFe::SetCSC(const QString &value)
{
    if (value == CSC())
        return;
    // A fresh key for every value; the clear text is kept nowhere.
    FK = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    // FK must already hold the new key here, or CSC() could not recover the text.
    FCSC = FisUtil::StrCrypt(value.trimmed().toUtf8(), FK);
}
