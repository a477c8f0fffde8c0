#include "issuing/service/frm_conf_fis.h"

#include "data/dm_conexao.h"
#include "dfe/fis_mail_smtp.h"
#include "fiscal/core/currency_shares.h"
#include "issuing/service/frm_conf_fis_window.h"
#include "platform/ui/modal_windows.h"
#include "receipt/fis_nfe_danfe_fr.h"

#include <QApplication>

namespace {

const QStringList kUFs = {
    QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
    QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
    QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"),
    QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
    QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
    QStringLiteral("SE"), QStringLiteral("TO"),
};

// The value names of the enumerations, in ordinal order.
void Preencher(TValueCombo &lista, QStringList nomes)
{
    lista.Items = std::move(nomes);
    lista.ItemIndex = 0;
}

} // namespace

TfrmConfFIS::TfrmConfFIS(TdmConexao &dm, TFisNFeDANFEFR &danfe, QString arquivoIni, QString pastaPrograma)
    : FisMail(std::make_unique<TFisMailSmtp>(nullptr)), FDm(dm), FDanfe(danfe), FArquivoIni(std::move(arquivoIni)),
      FPastaPrograma(std::move(pastaPrograma))
{
    cbUF.Items = kUFs;
    rgTipoAmb.Items = {QStringLiteral("Produção"), QStringLiteral("Homologação")};
    rgTipoDanfe.Items = {QStringLiteral("Retrato"), QStringLiteral("Paisagem")};
    seTimeOut = {5000, 1000, 999999, 10};
    FormCreate();
}

TfrmConfFIS::TfrmConfFIS(TdmConexao &dm, QString arquivoIni, QString pastaPrograma)
    : TfrmConfFIS(dm, dm.fisDanfe, std::move(arquivoIni), std::move(pastaPrograma))
{
}

TfrmConfFIS::~TfrmConfFIS()
{
    if (FDm.FisNFCE.MAIL() == FisMail.get())
        FDm.FisNFCE.SetMAIL(nullptr);
    if (frmConfFIS == this)
        frmConfFIS = nullptr;
}

void TfrmConfFIS::FormCreate()
{
    Preencher(cbSSLLib, {QStringLiteral("libNone"), QStringLiteral("libOpenSSL"), QStringLiteral("libCapicom"),
                         QStringLiteral("libCapicomDelphiSoap"), QStringLiteral("libWinCrypt"), QStringLiteral("libCustom")});
    Preencher(cbCryptLib, {QStringLiteral("cryNone"), QStringLiteral("cryOpenSSL"), QStringLiteral("cryCapicom"),
                           QStringLiteral("cryWinCrypt")});
    Preencher(cbHttpLib, {QStringLiteral("httpNone"), QStringLiteral("httpWinINet"), QStringLiteral("httpWinHttp"),
                          QStringLiteral("httpOpenSSL"), QStringLiteral("httpIndy")});
    Preencher(cbXmlSignLib, {QStringLiteral("xsNone"), QStringLiteral("xsXmlSec"), QStringLiteral("xsMsXml"),
                             QStringLiteral("xsMsXmlCapicom"), QStringLiteral("xsLibXml2")});
    Preencher(cbSSLType, {QStringLiteral("LT_all"), QStringLiteral("LT_SSLv2"), QStringLiteral("LT_SSLv3"),
                          QStringLiteral("LT_TLSv1"), QStringLiteral("LT_TLSv1_1"), QStringLiteral("LT_TLSv1_2"),
                          QStringLiteral("LT_TLSv1_3"), QStringLiteral("LT_SSHv2")});
    Preencher(cbVersaoDF,
              {QStringLiteral("ve200"), QStringLiteral("ve300"), QStringLiteral("ve310"), QStringLiteral("ve400")});
    LerConfiguracao();
    FDm.FisNFCE.Configuracoes().WebServices().Salvar = true;
}

TFisNFe &TfrmConfFIS::FisNFe() const { return FDm.FisNFCE; }

void TfrmConfFIS::ShowModal()
{
    TfrmConfFISJanela janela(*this, QApplication::activeWindow());
    ShowModalWindow(janela);
}

double TfrmConfFIS::fCalculaRateio(double tVenda, double tProd, double tValor)
{
    return CurrencyShare(Currency::FromDouble(tVenda), Currency::FromDouble(tProd), Currency::FromDouble(tValor))
        .ToDouble();
}
